/*
 * Holds the translatable Tip of the Day texts and returns tip n in the user's language. The array
 * entries are only marked with QT_TRANSLATE_NOOP under the "Tips" context, so translation tools
 * collect them while they stay untranslated in the program. TipText translates a tip through
 * QCoreApplication::translate with that same context each time it is called. As a result,
 * switching the installed translator changes the text of the next tip shown. Tip numbers start at
 * 1, while the array starts at 0.
 */
#include "app/dialogs/tip_texts.h"

#include <QCoreApplication>
#include <iterator>

namespace pitchloom {

namespace {

// This must equal the context given to every QT_TRANSLATE_NOOP below. With a different context,
// translate finds no entry and returns the source text unchanged.
constexpr char kTipContext[] = "Tips";

// In the order of their numbers, from string kStrFirstTip on.
constexpr const char* kTips[kTipCount] = {
    QT_TRANSLATE_NOOP("Tips",
                      "Tonquill Pitchloom turns recordings of one melody - a voice singing or "
                      "humming, one instrument playing - into MIDI files. It reads wave files of "
                      "44100 Hz, 16 bits, mono, and you can queue as many of them at once as you "
                      "like."),
    QT_TRANSLATE_NOOP("Tips",
                      "Drag wave files from your file manager and drop them onto the main window "
                      "or the conversion list to queue them. \"Always on Top\" keeps the small "
                      "main window above your other windows while you work."),
    QT_TRANSLATE_NOOP("Tips",
                      "Press Space to start converting. Press it again to pause the conversion, "
                      "and once more to resume it."),
    QT_TRANSLATE_NOOP("Tips",
                      "Double-click a converted MIDI file in the conversion list to play it with "
                      "your desktop's player. The LIST button of the main window shows and hides "
                      "the conversion list."),
    QT_TRANSLATE_NOOP("Tips",
                      "Double-click the instrument of a waiting or converted job in the "
                      "conversion list to choose another one. A converted job's MIDI file is "
                      "changed at once."),
    QT_TRANSLATE_NOOP("Tips",
                      "Right-click rows of the conversion list and choose MIDI Option to give "
                      "the selected waiting jobs their own channel, onset detection and "
                      "brightness, without changing the defaults for new jobs."),
    QT_TRANSLATE_NOOP("Tips", "Ctrl+L shows and hides the conversion list."),
    QT_TRANSLATE_NOOP("Tips",
                      "Alt+Del in the conversion list clears the jobs that failed. Double-click "
                      "the error icon of a failed job to read what went wrong and what you can "
                      "do about it."),
    QT_TRANSLATE_NOOP("Tips",
                      "Jobs are converted in the order of the list, from the top. Select jobs "
                      "and press Alt+Up or Alt+Down, or hold the Up and Down buttons below the "
                      "list, to change their turn."),
    QT_TRANSLATE_NOOP("Tips",
                      "JOBS on the main window counts the jobs in the list, DONE the converted "
                      "ones. The main window also shows the file being converted, its "
                      "instrument, the stage of the analysis and the time still needed."),
    QT_TRANSLATE_NOOP("Tips",
                      "Shift+Del in the conversion list, or Ctrl+E in the main window, empties "
                      "the list. A job being converted stays."),
    QT_TRANSLATE_NOOP("Tips", "Ctrl+Del in the conversion list clears the converted jobs."),
    QT_TRANSLATE_NOOP("Tips",
                      "The Brightness Effect writes the tone colour of the recording as "
                      "controller 74. Whether you hear it depends on your MIDI device or "
                      "synthesizer."),
    QT_TRANSLATE_NOOP("Tips",
                      "The brightness gain shifts the measured brightness. 8 suits the range of "
                      "the human voice; choose a lower value for high voices and instruments and "
                      "a higher one for low ones."),
    QT_TRANSLATE_NOOP("Tips",
                      "Onset detection decides where new notes begin. While notes stay "
                      "connected, the pitch is followed by pitch bend up to one octave up and "
                      "down, so slides and vibrato stay smooth; choose \"every note transition\" "
                      "for instruments with clearly separate notes."),
    QT_TRANSLATE_NOOP("Tips",
                      "Online Check Update in the Help menu tells you how to get a newer version "
                      "of Tonquill Pitchloom."),
    QT_TRANSLATE_NOOP("Tips",
                      "Online User's Forum in the Help menu leads you to answers to common "
                      "questions and to other users of Tonquill Pitchloom."),
};
static_assert(std::size(kTips) == kTipCount);

}  // namespace

// Nothing is cached: every call looks the text up again, so it follows whichever translator is
// installed at that moment.
QString TipText(int number) {
    // Number 0, negative numbers and anything past kTipCount all give an empty string. TipDialog
    // shows exactly this for a stored number out of range.
    if (number < 1 || number > kTipCount) {
        return QString();
    }
    // Subtracting 1 turns the tip number into the array index: tip 1 is kTips[0] and tip 17 is
    // kTips[16].
    return QCoreApplication::translate(kTipContext, kTips[number - 1]);
}

}  // namespace pitchloom
