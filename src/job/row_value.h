// The 32-bit value every row of the conversion list carries: the job's MidiOptions packed below
// the row's index.
//
//   bits 31-21  the row's index when the value was last written
//   bits 20-14  Instrument        bits 13-10  Channel        bits 9-8  OnsetDetection
//   bit  7      pitchBendOn       bit  6      volumeOn       bit  5    VolumeChange
//   bit  4      Brightness        bits 3-0    BrightnessGain
#pragma once

#include <cstdint>

#include "job/midi_options.h"

namespace pitchloom {

inline constexpr int kRowIndexShift = 21;
inline constexpr std::uint32_t kPackedOptionsMask = (1u << kRowIndexShift) - 1;

// The options in their bits, each out-of-range value first replaced by its packing default
// (Instrument 72, Channel 0, OnsetDetection 0, pitchBendOn, volumeOn and VolumeChange 1,
// Brightness 0, BrightnessGain 8).
std::uint32_t PackOptions(const MidiOptions& options);

// The options of a row value's low 21 bits, after the range rule (an OnsetDetection of 3 reads
// as 0).
MidiOptions UnpackOptions(std::uint32_t value);

// (row << 21) | PackOptions(options); the index wraps past row 2047.
std::uint32_t MakeRowValue(int row, const MidiOptions& options);

}  // namespace pitchloom
