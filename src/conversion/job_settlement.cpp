#include "conversion/job_settlement.h"

#include <new>

#include "conversion/midi_file_saving.h"
#include "midi/midi_file_builder.h"

namespace pitchloom {

JobSettlement SettleFinishedJob(IConversionEngine& engine, const ConversionJob& job,
                                EngineError result, const OutputSettings& output) {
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
        MidiFileBuilder builder;
        builder.WriteHeader(job.options);
        builder.WriteEvents(engine);
        const SavedMidiFile saved = SaveMidiFile(builder, job, output);
        settled.folder = saved.folder;
        settled.name = saved.name;
        if (saved.saved) {
            settled.outcome = JobOutcome::Saved;
        } else {
            settled.statusText = kStrCannotSave;
            settled.saveError = saved.error;
        }
    } catch (const std::bad_alloc&) {
        // The file is built in memory; a long recording may not fit. Nothing was written.
        settled.statusText = kStrMemoryAllocationFailure;
    }
    return settled;
}

}  // namespace pitchloom
