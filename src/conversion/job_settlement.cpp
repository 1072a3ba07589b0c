#include "conversion/job_settlement.h"

#include "midi/midi_file_builder.h"

namespace pitchloom {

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
    MidiFileBuilder builder;
    builder.WriteHeader(job.options);
    builder.WriteEvents(engine);
    if (destination.deliver) {
        settled.saveError = destination.deliver(builder.Bytes());
        if (settled.saveError) {
            settled.statusText = kStrCannotSave;
        } else {
            settled.outcome = JobOutcome::Saved;
        }
        return settled;
    }
    settled.folder = GetOutputFolder(job.waveFolder, output);
    settled.name = destination.fileName.empty()
                       ? MakeMidiFileName(settled.folder, job.waveName, output)
                       : MakeNumberedFileName(settled.folder, destination.fileName, output);
    if (builder.Save(settled.MidiPath())) {
        settled.outcome = JobOutcome::Saved;
    } else {
        settled.statusText = kStrCannotSave;
        settled.saveError = builder.LastSaveError();
    }
    return settled;
}

}  // namespace pitchloom
