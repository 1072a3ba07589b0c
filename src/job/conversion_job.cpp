/*
 * Turns a wave path and stored options into a conversion job, and a job into the engine's start
 * options. The range rule is applied once, when the job is made, so EngineOptionsFor reads options
 * that are already inside their ranges.
 */
#include "job/conversion_job.h"

#include "job/instrument_names.h"

namespace pitchloom {

ConversionJob MakeConversionJob(std::string_view wavePath, const MidiOptions& options) {
    ConversionJob job;
    const std::size_t slash = wavePath.rfind('/');
    if (slash == std::string_view::npos) {
        job.waveFolder = "./";
        job.waveName = wavePath;
    } else {
        // The slash stays with the folder so that folder plus name joins back into the path:
        // "a/b.wav" splits into "a/" and "b.wav".
        job.waveFolder = wavePath.substr(0, slash + 1);
        job.waveName = wavePath.substr(slash + 1);
    }
    job.options = ApplyRangeRule(options);
    job.instrumentName = InstrumentName(job.options.Instrument);
    return job;
}

EngineStartOptions EngineOptionsFor(const ConversionJob& job, bool normalise) {
    EngineStartOptions start;
    start.wavePath = job.waveFolder + job.waveName;
    start.normalise = normalise;
    start.everyTransitionOnsets = job.options.EveryTransitionOnsets() != 0;
    start.transitionOnsets = job.options.TransitionOnsets() != 0;
    start.brightnessGain = job.options.BrightnessGain;
    start.cleanNotes = job.options.cleanNotes;
    return start;
}

}  // namespace pitchloom
