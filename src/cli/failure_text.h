// The words of a failed conversion: the program's own text first ("Unsupported wave format",
// "Cannot read"), then in brackets what a user needs to act on it: the format found and the one
// needed, or the system's reason the file could not be read.
#pragma once

#include <string>
#include <system_error>

#include "conversion/job_settlement.h"
#include "engine/conversion_engine.h"

namespace pitchloom::cli {

// The problem to print after "FILE: " for a job that failed after a run on `engine` of the wave
// file at `wavePath`; `cause` is the system's reason the engine gave for the run's failure (a
// temporary store on a full disk), if any.
std::string FailureText(IConversionEngine& engine, const std::string& wavePath,
                        const JobSettlement& settled, const std::error_code& cause = {});

// Why the file at path cannot be read as a wave file ("No such file or directory", "Is a
// directory", "Permission denied", "not a regular file"); empty when nothing stands in the way.
std::string ReadProblem(const std::string& path);

// "48000 Hz, 2 channels, 24-bit".
std::string FormatDescription(int sampleRate, int channels, int bitsPerSample);

}  // namespace pitchloom::cli
