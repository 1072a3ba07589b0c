/*
 * Renders the found notes as CSV with a header row or as a JSON object holding a "notes" array.
 * Every format other than Csv gives JSON. Both printf patterns take the same seven values, in the
 * same order, from FormatNote.
 */
#include "cli/notes_file.h"

#include <cstdio>

namespace pitchloom::cli {

namespace {

constexpr char kCsvHeader[] = "onset,offset,note,name,cents,velocity,level\n";

// One note's fields in `pattern`'s order: onset, offset, note, name, cents, velocity, level.
std::string FormatNote(const char* pattern, const FoundNote& note) {
    char line[256];
    // Onset and offset are converted from frame indices to seconds. The velocity is the same
    // kNoteOnVelocity for every note.
    std::snprintf(line, sizeof line, pattern, FrameSeconds(note.firstFrame),
                  FrameSeconds(note.endFrame), note.note, NoteName(note.note).c_str(),
                  note.meanCents, static_cast<int>(kNoteOnVelocity), note.meanLevel);
    return line;
}

}  // namespace

std::string NotesText(const std::vector<FoundNote>& notes, NotesFormat format) {
    if (format == NotesFormat::Csv) {
        std::string text = kCsvHeader;
        for (const FoundNote& note : notes) {
            text += FormatNote("%.6f,%.6f,%d,%s,%.1f,%d,%.1f\n", note);
        }
        return text;
    }
    std::string text = "{\"notes\": [";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The first note follows only a newline and indent, and later ones a comma as well. An
        // empty list gives {"notes": []}.
        text += i == 0 ? "\n  " : ",\n  ";
        text += FormatNote(
            "{\"onset\": %.6f, \"offset\": %.6f, \"note\": %d, \"name\": \"%s\", "
            "\"cents\": %.1f, \"velocity\": %d, \"level\": %.1f}",
            notes[i]);
    }
    text += notes.empty() ? "]}\n" : "\n]}\n";
    return text;
}

}  // namespace pitchloom::cli
