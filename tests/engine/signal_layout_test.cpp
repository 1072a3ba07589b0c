// The signal layout's conversions between Hz, spectrum bins and fractional MIDI pitch.
#include "engine/signal_layout.h"

#include <gtest/gtest.h>

namespace pitchloom::layout {
namespace {

TEST(SignalLayout, BinsAndHzFollowTheTransformSize) {
    EXPECT_EQ(kBlockBytes, 1024);
    EXPECT_EQ(HzPerBin(kSmallFftSize), 86.1328125);
    EXPECT_EQ(HzPerBin(kMiddleFftSize), 21.533203125);
    EXPECT_EQ(HzPerBin(kLargeFftSize), 5.38330078125);
    EXPECT_DOUBLE_EQ(BinsPerHz(kLargeFftSize) * HzPerBin(kLargeFftSize), 1.0);
    EXPECT_EQ(StoredBins(kSmallFftSize), 256);
    EXPECT_EQ(StoredBins(kMiddleFftSize), 1024);
    EXPECT_EQ(StoredBins(kLargeFftSize), 1024);
}

// 27.5 Hz is MIDI note 21 and 440 Hz note 69 in both forms of the pitch, whatever the transform
// size, and a pitch's bin leads back to the pitch.
TEST(SignalLayout, PitchesFollowTheEqualTemperedScale) {
    struct Case {
        double hz;
        double pitch;
    };
    const Case cases[] = {
        {27.5, 21.0}, {55.0, 33.0}, {440.0, 69.0}, {880.0, 81.0}, {4186.0, 108.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(HzToMidiPitch(c.hz), c.pitch, 1e-3) << c.hz;
        EXPECT_NEAR(HzToMidiPitchViaLn(c.hz), HzToMidiPitch(c.hz), 1e-12) << c.hz;
        for (const int size : {kSmallFftSize, kMiddleFftSize, kLargeFftSize}) {
            const double bin = c.hz * size / kSampleRate;
            EXPECT_NEAR(BinToMidiPitch(bin, size), HzToMidiPitch(c.hz), 1e-12) << size;
            EXPECT_NEAR(MidiPitchToBin(HzToMidiPitch(c.hz), size), bin, 1e-9) << size;
        }
    }
    EXPECT_EQ(MidiPitchToBin(kA0MidiPitch, kLargeFftSize), A0Bin(kLargeFftSize));
}

}  // namespace
}  // namespace pitchloom::layout
