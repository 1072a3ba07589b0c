// The README's pictures of the conversion list window and the dialogs, drawn offscreen at the
// device pixel ratio the platform gives (QT_SCALE_FACTOR=2 for the 2x pictures) into
// folder/<name>[@2x].png: list (rows in every status), list-paused, preference, midi-option,
// select-instrument, tip-of-the-day and about.
#pragma once

#include <QString>

namespace pitchloom {

class SettingsStore;

// `scratch` is a folder for the wave files the list names; the settings are the run's own.
// Returns false when a picture could not be written.
bool RenderListAndDialogScreenshots(SettingsStore& settings, const QString& scratch,
                                    const QString& folder);

}  // namespace pitchloom
