// The windows the main window opens besides its own: the Preference, MIDI Option, Tip of the Day
// and About dialogs, the help window and the conversion list window, behind small functions so
// that the main window and the start-up need not know their classes. Each dialog reads its
// settings when it opens and writes them only on OK (the tips, on Close).
#pragma once

#include <QString>

class QWidget;

namespace pitchloom {

class ConversionListModel;
class SettingsStore;

// The program's options (section Option); the language choice is offered only when
// `languageChoice` is true. True when closed with OK.
bool ShowPreferenceDialog(QWidget* parent, SettingsStore& settings, bool languageChoice = false);
// The options of new jobs (section MidiOption). True when closed with OK.
bool ShowMidiOptionDialog(QWidget* parent, SettingsStore& settings);
// A tip, continuing where the last opening stopped (section Tips).
void ShowTipOfTheDay(QWidget* parent, SettingsStore& settings);
void ShowAboutDialog(QWidget* parent);
// A page of the program's help ("index.html", "midioption.html", ...), with an optional
// "#anchor"; a missing page opens the help's contents.
void ShowHelpPage(QWidget* parent, const QString& page);
// The conversion list window over the list, placed and shown as ListInfo says. With the main
// window as `parent`, its Open button and dropped files go to the main window, and the main
// window's shortcuts work in it after its own.
QWidget* CreateListWindow(ConversionListModel& list, SettingsStore& settings, QWidget* parent);

}  // namespace pitchloom
