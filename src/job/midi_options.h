// MidiOptions: the per-job choices that shape the MIDI file and the engine's note decisions.
//
// Every field has a range and a default; a value read from storage (settings or a list row) that
// falls outside its range is replaced by its default (the range rule).
#pragma once

#include <cstdint>

namespace pitchloom {

// The allowed values of one option and the default that replaces anything else.
struct OptionRange {
    int low;
    int high;
    int fallback;

    constexpr bool Contains(int value) const { return value >= low && value <= high; }
    // The range rule for one value.
    constexpr int Apply(int value) const { return Contains(value) ? value : fallback; }
};

inline constexpr OptionRange kInstrumentRange{0, 127, 72};  // General MIDI program; 72 = Piccolo
inline constexpr OptionRange kChannelRange{0, 15, 0};       // shown to users as 1-16
inline constexpr OptionRange kOnsetDetectionRange{0, 2, 0};
inline constexpr OptionRange kPitchBendOnRange{0, 1, 1};
inline constexpr OptionRange kVolumeOnRange{0, 1, 1};
inline constexpr OptionRange kVolumeChangeRange{0, 1, 0};
inline constexpr OptionRange kBrightnessRange{0, 1, 0};
inline constexpr OptionRange kBrightnessGainRange{0, 15, 8};

struct MidiOptions {
    // General MIDI program number; its name is string 57431 + program.
    std::int32_t Instrument = kInstrumentRange.fallback;
    // MIDI channel of every event.
    std::int32_t Channel = kChannelRange.fallback;
    // 0: new notes only at strong volume attacks; 1: also at a volume and note transition
    // together; 2: also at every note transition.
    std::int32_t OnsetDetection = kOnsetDetectionRange.fallback;
    // Write the frames' pitch bend; 0 writes the centre value. Every job has 1.
    std::int32_t pitchBendOn = kPitchBendOnRange.fallback;
    // Write a volume controller per voiced frame. Every job has 1.
    std::int32_t volumeOn = kVolumeOnRange.fallback;
    // 0: controller 11 (expression); 1: controller 7 (channel volume).
    std::int32_t VolumeChange = kVolumeChangeRange.fallback;
    // Write the brightness controller (74) per voiced frame.
    std::int32_t Brightness = kBrightnessRange.fallback;
    // Handed to the engine, which stores it plus 1.
    std::int32_t BrightnessGain = kBrightnessGainRange.fallback;
    // Tidy the notes after the analysis (merge vibrato splits, end notes where the sound ends,
    // drop blips). Off by default; a choice of the run only, never stored in the settings or a
    // list row.
    bool cleanNotes = false;

    // The two onset flags the engine's Start takes.
    int EveryTransitionOnsets() const { return OnsetDetection == 2 ? 1 : 0; }
    int TransitionOnsets() const { return OnsetDetection != 0 ? 1 : 0; }

    bool operator==(const MidiOptions&) const = default;
};

// The range rule over all eight fields: each value outside its range becomes its default.
MidiOptions ApplyRangeRule(const MidiOptions& stored);

}  // namespace pitchloom
