#include "conversion/job_settlement.h"

#include <new>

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
        settled.folder = GetOutputFolder(job.waveFolder, output);
        settled.name = MakeMidiFileName(settled.folder, job.waveName, output);
        if (builder.Save(settled.MidiPath())) {
            settled.outcome = JobOutcome::Saved;
        } else {
            settled.statusText = kStrCannotSave;
            settled.saveError = builder.LastSaveError();
        }
    } catch (const std::bad_alloc&) {
        // The file is built in memory; a long recording may not fit. Nothing was written.
        settled.statusText = kStrMemoryAllocationFailure;
    }
    return settled;
}

}  // namespace pitchloom
