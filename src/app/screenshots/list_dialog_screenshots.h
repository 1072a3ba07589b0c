// The README's pictures of the conversion list window and the dialogs, drawn offscreen at the
// device pixel ratio the platform gives (QT_SCALE_FACTOR=2 for the 2x pictures) into
// folder/<name>[@2x].png: list (rows in every status), list-paused, preference, midi-option,
// select-instrument, tip-of-the-day and about.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pitchloom {

class ConversionListModel;
class SettingsStore;

// Shows the window, lets it lay itself out and paint, and writes it to folder/<name>[@2x].png.
bool SaveScreenshot(QWidget& window, const QString& folder, const QString& name);

// Six jobs for the list's picture, named after `names` (without ".wav"; the files are made in
// scratch/Recordings): done, done, failed, converting (the current row), waiting, and waiting
// with its own instrument.
void FillScreenshotList(ConversionListModel& list, const QString& scratch,
                        const QStringList& names);

// `scratch` is a folder for the wave files the list names; the settings are the run's own.
// Returns false when a picture could not be written.
bool RenderListAndDialogScreenshots(SettingsStore& settings, const QString& scratch,
                                    const QString& folder);

}  // namespace pitchloom
