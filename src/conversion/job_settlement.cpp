#include "conversion/job_settlement.h"

#include "conversion/midi_file_saving.h"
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
    const SavedMidiFile saved = SaveMidiFile(builder, job, output, destination.fileName);
    settled.folder = saved.folder;
    settled.name = saved.name;
    if (saved.saved) {
        settled.outcome = JobOutcome::Saved;
    } else {
        settled.statusText = kStrCannotSave;
        settled.saveError = saved.error;
    }
    return settled;
}

}  // namespace pitchloom
