#include "conversion/job_settlement.h"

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
    return settled;
}

}  // namespace pitchloom
