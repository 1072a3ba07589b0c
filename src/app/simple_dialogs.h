// The windows the main window opens besides its own: the Preference, MIDI Option, Tip of the Day
// and About dialogs, the help pages and the conversion list window. These are plain versions
// behind small factory functions; each dialog reads its settings when it opens and writes them
// only on OK (or, for the tips, on Close), under the same keys as the full dialogs.
#pragma once

#include <QString>

class QWidget;

namespace pitchloom {

class ConversionListModel;
class SettingsStore;

// The program's options (section Option). True when closed with OK.
bool ShowPreferenceDialog(QWidget* parent, SettingsStore& settings);
// The options of new jobs (section MidiOption). True when closed with OK.
bool ShowMidiOptionDialog(QWidget* parent, SettingsStore& settings);
// A tip, continuing where the last opening stopped (section Tips).
void ShowTipOfTheDay(QWidget* parent, SettingsStore& settings);
void ShowAboutDialog(QWidget* parent);
// A page of the program's help ("index.html", "midioption.html", ...), with an optional
// "#anchor"; a missing page opens the help's first page.
void ShowHelpPage(QWidget* parent, const QString& page);
// The conversion list window over the list; hidden until the Converting List command shows it.
QWidget* CreateListWindow(ConversionListModel& list, SettingsStore& settings, QWidget* parent);

}  // namespace pitchloom
