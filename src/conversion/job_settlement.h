// Settling a finished job: what every front end does with the engine's final report.
//
// After a complete run the MIDI file is built from the engine's frame records and the job's
// options, named in its output folder and saved; after a failure the job gets the engine error's
// text; after a stop it goes back to waiting. The desktop program's driver and the command-line
// converter both settle through SettleFinishedJob, so a job ends the same way in either.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>

#include "conversion/output_naming.h"
#include "engine/conversion_engine.h"
#include "job/conversion_job.h"
#include "job/string_table.h"

namespace pitchloom {

enum class JobOutcome {
    Saved,    // the MIDI file is written at folder + name
    Failed,   // statusText says why: the engine's error, "Cannot save", or memory ran out
    Stopped,  // stopped on request: the job waits again
};

struct JobSettlement {
    JobOutcome outcome = JobOutcome::Failed;
    // The string number of a failed job's status text; kStrNone for a saved or stopped job, and
    // for a failure code that has no text.
    int statusText = kStrNone;
    // Where the MIDI file was written, or was to be written when the save failed.
    std::string folder;
    std::string name;
    std::error_code saveError;  // why the save failed

    std::string MidiPath() const { return folder + name; }
};

// Where a saved job's MIDI file goes when not under the wave file's stem in the output folder.
struct MidiDestination {
    // The file's name in the output folder, numbered like the usual one when it is taken; empty:
    // the wave file's stem with ".mid".
    std::string fileName;
    // When set, the file's bytes are handed here instead of saved (standard output, say); it
    // returns why they could not be delivered.
    std::function<std::error_code(std::span<const std::uint8_t> bytes)> deliver;
};

// Settles `job` after the engine's run ended with `result`: on success builds the MIDI file from
// `engine`'s records, chooses its folder and a free name by `output` and saves it (or delivers
// it, by `destination`).
JobSettlement SettleFinishedJob(IConversionEngine& engine, const ConversionJob& job,
                                EngineError result, const OutputSettings& output,
                                const MidiDestination& destination = {});

}  // namespace pitchloom
