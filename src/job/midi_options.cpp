/*
 * Applies the range rule field by field from a table that pairs each integer member pointer with
 * the range it is checked against. cleanNotes is a bool outside the table, so it passes through
 * unchanged.
 */
#include "job/midi_options.h"

namespace pitchloom {

namespace {

struct FieldRange {
    std::int32_t MidiOptions::*field;
    OptionRange range;
};

constexpr FieldRange kFieldRanges[] = {
    {&MidiOptions::Instrument, kInstrumentRange},
    {&MidiOptions::Channel, kChannelRange},
    {&MidiOptions::OnsetDetection, kOnsetDetectionRange},
    {&MidiOptions::pitchBendOn, kPitchBendOnRange},
    {&MidiOptions::volumeOn, kVolumeOnRange},
    {&MidiOptions::VolumeChange, kVolumeChangeRange},
    {&MidiOptions::Brightness, kBrightnessRange},
    {&MidiOptions::BrightnessGain, kBrightnessGainRange},
};

}  // namespace

MidiOptions ApplyRangeRule(const MidiOptions& stored) {
    MidiOptions options = stored;
    for (const FieldRange& f : kFieldRanges) {
        // Channel 20 becomes 0, while BrightnessGain 15 stays 15.
        options.*f.field = f.range.Apply(options.*f.field);
    }
    return options;
}

}  // namespace pitchloom
