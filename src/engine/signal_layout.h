// The signal layout every part of the engine shares: 44100 Hz samples cut into frames of one
// 512-sample hop, three spectra per frame (8192, 2048 and 512 points) of which the lower bins are
// stored, and the conversions between Hz, spectrum bins and fractional MIDI pitch.
//
// The conversions keep the evaluation order the analysis was tuned with: Hz to bins as
// hz * size / 44100, bins to Hz as (44100 / size) * bin. A fractional MIDI pitch is
// 12 log2(hz / 27.5) + 21 (A0, 27.5 Hz, is note 21); the searches that compare pitch differences
// with thresholds take it as 12 ln(hz / 27.5) / ln 2 + 21, which can differ in the last bit, so
// each keeps its own form.
#pragma once

namespace pitchloom::layout {

inline constexpr int kSampleRate = 44100;  // samples per second; the only rate converted
inline constexpr int kHop = 512;           // samples per frame: frame f is samples 512 f ... + 511
inline constexpr int kBytesPerSample = 2;  // 16-bit mono
inline constexpr int kBlockBytes = kHop * kBytesPerSample;  // one frame of the wave data

// The three spectra of a frame, by points, and how many of their lowest bins are stored.
inline constexpr int kLargeFftSize = 8192;
inline constexpr int kMiddleFftSize = 2048;
inline constexpr int kSmallFftSize = 512;
inline constexpr int kStoredBins8192 = 1024;
inline constexpr int kStoredBins2048 = 1024;
inline constexpr int kStoredBins512 = 256;

// The stored bins of the spectrum of `fftSize` points.
constexpr int StoredBins(int fftSize) {
    return fftSize == kSmallFftSize ? kStoredBins512 : kStoredBins8192;
}

inline constexpr double kA0Hz = 27.5;
inline constexpr double kA0MidiPitch = 21.0;
inline constexpr double kSemitonesPerOctave = 12.0;

// Hz of one bin of the spectrum of `fftSize` points: 44100 / fftSize.
constexpr double HzPerBin(int fftSize) { return static_cast<double>(kSampleRate) / fftSize; }
// Bins of that spectrum per Hz: fftSize / 44100.
constexpr double BinsPerHz(int fftSize) { return static_cast<double>(fftSize) / kSampleRate; }
// A0 in bins of that spectrum: 27.5 * fftSize / 44100.
constexpr double A0Bin(int fftSize) { return kA0Hz * fftSize / kSampleRate; }

// The fractional MIDI pitch of hz: 12 log2(hz / 27.5) + 21.
double HzToMidiPitch(double hz);
// The same pitch taken as 12 ln(hz / 27.5) / ln 2 + 21, the form the pitch search, refinement
// and correction compare with their thresholds.
double HzToMidiPitchViaLn(double hz);
// The pitch of `bin` of the spectrum of `fftSize` points: HzToMidiPitchViaLn of
// (44100 / fftSize) * bin.
double BinToMidiPitch(double bin, int fftSize);
// The bin of the spectrum of `fftSize` points at a fractional MIDI pitch:
// 2^((pitch - 21) / 12) * A0Bin(fftSize).
double MidiPitchToBin(double pitch, int fftSize);

}  // namespace pitchloom::layout
