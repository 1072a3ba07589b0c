/*
 * Turns the engine's final result into a JobSettlement. A stop or an engine error returns at once
 * with no file built. A success builds the MIDI file in memory from the engine's records and then
 * either hands the bytes to the destination's delivery function or saves them by the output naming
 * rules. An allocation failure anywhere in building or saving is caught here, so callers get a
 * settled job rather than an exception.
 */
#include "conversion/job_settlement.h"

#include <new>

#include "conversion/midi_file_saving.h"
#include "midi/midi_file_builder.h"

namespace pitchloom {

namespace {

// Builds and saves (or delivers) the finished job's file into `settled`.
void BuildAndSave(IConversionEngine& engine, const ConversionJob& job,
                  const OutputSettings& output, const MidiDestination& destination,
                  JobSettlement& settled) {
    MidiFileBuilder builder;
    builder.WriteHeader(job.options);
    builder.WriteEvents(engine);
    // Delivery bypasses naming, so folder and name stay empty and MidiPath() returns an empty
    // string.
    if (destination.deliver) {
        settled.saveError = destination.deliver(builder.Bytes());
        if (settled.saveError) {
            settled.statusText = kStrCannotSave;
        } else {
            settled.outcome = JobOutcome::Saved;
        }
        return;
    }
    const SavedMidiFile saved = SaveMidiFile(builder, job, output, destination.fileName);
    settled.folder = saved.folder;
    settled.name = saved.name;
    if (saved.saved) {
        settled.outcome = JobOutcome::Saved;
    } else {
        settled.statusText = kStrCannotSave;
        settled.saveError = saved.error;
    }
}

}  // namespace

JobSettlement SettleFinishedJob(IConversionEngine& engine, const ConversionJob& job,
                                EngineError result, const OutputSettings& output,
                                const MidiDestination& destination) {
    JobSettlement settled;
    if (result == EngineError::Stopped) {
        settled.outcome = JobOutcome::Stopped;
        return settled;
    }
    if (result != EngineError::None) {
        settled.statusText = EngineErrorStringId(result);
        return settled;
    }
    try {
        BuildAndSave(engine, job, output, destination, settled);
    } catch (const std::bad_alloc&) {
        // The file is built in memory; a long recording may not fit. Nothing was written.
        settled = JobSettlement{};
        settled.statusText = kStrMemoryAllocationFailure;
    }
    return settled;
}

}  // namespace pitchloom
