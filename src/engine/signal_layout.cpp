#include "engine/signal_layout.h"

#include <cmath>

namespace pitchloom::layout {

// The literals the analysis was first written with, so that a change of a formula's evaluation
// shows here before it shows in the output.
static_assert(BinsPerHz(kLargeFftSize) == 0.18575963718820862);
static_assert(HzPerBin(kLargeFftSize) == 5.38330078125);
static_assert(A0Bin(kLargeFftSize) == 5.108390022675737);
static_assert(A0Bin(kMiddleFftSize) == 1.2770975056689342);
static_assert(A0Bin(kSmallFftSize) == 0.31927437641723355);

double HzToMidiPitch(double hz) {
    return kSemitonesPerOctave * std::log2(hz / kA0Hz) + kA0MidiPitch;
}

double HzToMidiPitchViaLn(double hz) {
    return kSemitonesPerOctave * std::log(hz / kA0Hz) / std::log(2.0) + kA0MidiPitch;
}

double BinToMidiPitch(double bin, int fftSize) {
    return HzToMidiPitchViaLn(HzPerBin(fftSize) * bin);
}

double MidiPitchToBin(double pitch, int fftSize) {
    return std::exp2((pitch - kA0MidiPitch) / kSemitonesPerOctave) * A0Bin(fftSize);
}

}  // namespace pitchloom::layout
