/*
 * Checks the packed row value: the row index sits from bit 21 upward and the program in bits 14 to
 * 20. Below them lie the channel (shift 10), the onset mode (shift 8), flags 0x80, 0x40, 0x20 and
 * 0x10, and the brightness gain in the low four bits. Out-of-range fields pack as defaults, and
 * unpacking applies the range rule.
 */
#include "job/row_value.h"

#include <gtest/gtest.h>

namespace pitchloom {
namespace {

TEST(RowValue, DefaultOptionsAtRowThree) {
    // 3 << 21 = 0x600000, 72 << 14 = 0x120000, and 0xC8 is pitch bend 0x80, volume 0x40 and gain
    // 8; PackOptions gives the same value without the index.
    EXPECT_EQ(MakeRowValue(3, MidiOptions{}), 0x7200C8u);  // (3 << 21) | (72 << 14) | 0xC8
    EXPECT_EQ(PackOptions(MidiOptions{}), 0x1200C8u);
}

TEST(RowValue, EveryFieldInItsBits) {
    MidiOptions o;
    o.Instrument = 127;
    o.Channel = 15;
    o.OnsetDetection = 2;
    o.pitchBendOn = 0;
    o.volumeOn = 1;
    o.VolumeChange = 1;
    o.Brightness = 1;
    o.BrightnessGain = 15;
    // 2047 is the largest index that fits in the 11 bits from bit 21 up.
    const std::uint32_t value = MakeRowValue(2047, o);
    EXPECT_EQ(value,
              (2047u << 21) | (127u << 14) | (15u << 10) | (2u << 8) | 0x40 | 0x20 | 0x10 | 15u);
    EXPECT_EQ(UnpackOptions(value), o);
}

TEST(RowValue, OutOfRangeFieldsPackAsTheirPackingDefaults) {
    struct Case {
        std::int32_t MidiOptions::*field;
        int value;
        std::uint32_t packed;  // with every other field at its default
    };
    const std::uint32_t defaults = PackOptions(MidiOptions{});
    // VolumeChange 2 sets its bit just as 1 does.
    const Case cases[] = {
        {&MidiOptions::Instrument, 128, defaults},
        {&MidiOptions::Channel, 16, defaults},
        {&MidiOptions::OnsetDetection, 3, defaults},
        {&MidiOptions::pitchBendOn, 2, defaults},
        {&MidiOptions::volumeOn, -1, defaults},
        {&MidiOptions::VolumeChange, 2, defaults | 0x20},  // packs as 1
        {&MidiOptions::Brightness, 2, defaults},
        {&MidiOptions::BrightnessGain, 16, defaults},
    };
    for (const Case& c : cases) {
        MidiOptions o;
        o.*c.field = c.value;
        EXPECT_EQ(PackOptions(o), c.packed) << c.value;
    }
}

TEST(RowValue, UnpackReadsTheLowBitsAfterTheRangeRule) {
    // Onset detection 3 reads as 0; the index bits are ignored.
    const std::uint32_t value = (5u << 21) | (10u << 14) | (3u << 8) | 0xC0 | 4u;
    // 0xC0 turns on the default pitch bend and volume flags, so only program 10 and gain 4 differ
    // from the defaults.
    MidiOptions expected;
    expected.Instrument = 10;
    expected.BrightnessGain = 4;
    EXPECT_EQ(UnpackOptions(value), expected);
}

}  // namespace
}  // namespace pitchloom
