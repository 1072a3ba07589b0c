// The notes found in a conversion as a plain list for other programs: CSV with a header row, or
// JSON. Each note: onset and offset in seconds, MIDI note number and name, the mean deviation of
// the sung pitch from the note in cents, the note-on velocity and the mean volume-controller level.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "midi/note_list.h"

namespace pitchloom::cli {

std::string NotesText(const std::vector<FoundNote>& notes, NotesFormat format);

}  // namespace pitchloom::cli
