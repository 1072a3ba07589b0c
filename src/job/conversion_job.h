// ConversionJob: one wave file to convert, with the options of its MIDI file.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_codes.h"
#include "job/midi_options.h"

namespace pitchloom {

struct ConversionJob {
    std::string waveName;        // wave file name, without folder
    std::string waveFolder;      // folder of the wave file, ending in "/"
    std::string instrumentName;  // the name of options.Instrument
    MidiOptions options;

    bool operator==(const ConversionJob&) const = default;
};

// A job for the wave file at wavePath: split into folder and name (a bare name lies in "./"), with
// the options after the range rule and the name of their program.
ConversionJob MakeConversionJob(std::string_view wavePath, const MidiOptions& options);

// What the engine is started with for `job`: its wave file, the normalise setting and the
// options of the job that the analysis reads.
EngineStartOptions EngineOptionsFor(const ConversionJob& job, bool normalise);

}  // namespace pitchloom
