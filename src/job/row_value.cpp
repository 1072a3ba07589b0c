/*
 * Packs the eight integer options into the low 21 bits of a list-row value and unpacks them again.
 * One table gives each field's member pointer, range, shift and width, and MakeRowValue places the
 * row index above those bits.
 */
#include "job/row_value.h"

namespace pitchloom {

namespace {

struct PackedField {
    std::int32_t MidiOptions::*field;
    OptionRange range;  // the fallback is the packing default
    int shift;
    int bits;
};

// The packing defaults equal the options' own except VolumeChange's, which packs as 1.
constexpr PackedField kPackedFields[] = {
    {&MidiOptions::Instrument, kInstrumentRange, 14, 7},
    {&MidiOptions::Channel, kChannelRange, 10, 4},
    {&MidiOptions::OnsetDetection, kOnsetDetectionRange, 8, 2},
    {&MidiOptions::pitchBendOn, kPitchBendOnRange, 7, 1},
    {&MidiOptions::volumeOn, kVolumeOnRange, 6, 1},
    {&MidiOptions::VolumeChange, {kVolumeChangeRange.low, kVolumeChangeRange.high, 1}, 5, 1},
    {&MidiOptions::Brightness, kBrightnessRange, 4, 1},
    {&MidiOptions::BrightnessGain, kBrightnessGainRange, 0, 4},
};

}  // namespace

std::uint32_t PackOptions(const MidiOptions& options) {
    std::uint32_t value = 0;
    for (const PackedField& f : kPackedFields) {
        // Applying the range before shifting keeps each value within its width, so the fields
        // never overlap: Channel 20 packs as 0. VolumeChange 5 packs as 1 here, where
        // ApplyRangeRule would give 0.
        value |= static_cast<std::uint32_t>(f.range.Apply(options.*f.field)) << f.shift;
    }
    return value;
}

MidiOptions UnpackOptions(std::uint32_t value) {
    MidiOptions options;
    for (const PackedField& f : kPackedFields) {
        // The mask takes exactly the field's width. A two-bit OnsetDetection of 3 fits but lies
        // outside 0-2, so the range rule below turns it into 0. cleanNotes keeps its default,
        // false.
        options.*f.field = static_cast<std::int32_t>((value >> f.shift) & ((1u << f.bits) - 1));
    }
    return ApplyRangeRule(options);
}

std::uint32_t MakeRowValue(int row, const MidiOptions& options) {
    // Shifting into 32 bits keeps only the row's low 11 bits, so row 2048 stores index 0.
    return (static_cast<std::uint32_t>(row) << kRowIndexShift) | PackOptions(options);
}

}  // namespace pitchloom
