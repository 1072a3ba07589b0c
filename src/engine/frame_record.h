// FrameRecord: the per-frame analysis record and the engine's result.
//
// One record stands for one frame, the 512 samples 512*f ... 512*f + 511 at 44100 Hz. The engine
// owns a contiguous, zero-filled array of them; the per-frame analysis fills each record, the later
// passes revise it, and the MIDI file builder walks the array in frame order. A record of zero
// bytes is a silent frame: phase None, note 0, no pitch.
#pragma once

#include <cstdint>
#include <type_traits>

namespace pitchloom {

// Values of FrameRecord::phase. None is silent to the MIDI output; every other phase sounds.
enum class EnvelopePhase : std::uint8_t {
    None = 0,
    Attack = 1,       // the level is rising into a note
    Sustain = 2,      // the level holds
    Release = 3,      // the level dropped by more than 15 level-byte steps and stays low
    WeakSustain = 4,  // a Sustain frame whose bestScore is below 4.0
};

// Values of FrameRecord::rejectReason: why a frame is silent.
enum class RejectReason : std::uint8_t {
    None = 0,
    Unvoiced = 1,   // a voicing test failed
    TooShort = 2,   // the voiced run is shorter than four frames, or trails the last segment
    NotLouder = 3,  // turned voiced without being louder and stronger than the frame before
    NoPitch = 4,    // no fundamental was found
};

// Values of FrameRecord::ownRefinement: what the refinement of the frame's own pitch found.
enum class RefinementOutcome : std::uint8_t {
    None = 0,      // nothing kept: the refinement is made when it is needed
    Stays = 1,     // the estimate stays as it is
    Narrowed = 2,  // the fundamental lies in an interval with middle ownMid and upper bound ownHigh
};

inline constexpr int kCandidateCount = 16;  // candidateScores[k] for k = 1 ... 15; index 0 stays 0

struct FrameRecord {
    std::uint8_t phase;         // EnvelopePhase
    std::uint8_t rejectReason;  // RejectReason
    std::uint8_t voiced;        // 1 when the frame passed the voicing tests
    std::uint8_t levelByte;     // level scaled to 1 ... 127 against the noise floor; 0 = too quiet
    std::uint8_t minLevelByte;  // minLevel scaled the same way
    std::uint8_t maxLevelByte;  // maxLevel scaled the same way
    std::uint8_t onsetMark;     // 1 when a new note starts in this frame
    std::uint8_t midiNote;      // MIDI note of the frame's note
    std::uint8_t bendLsb;       // pitch-bend low 7 bits
    std::uint8_t bendMsb;       // pitch-bend high 7 bits
    std::uint8_t brightness;    // brightness controller value
    // The refinement of the frame's own pitchHz, made while the frame's spectra are at hand and
    // kept for the pitch correction, which refines that same pitch for most sounding frames (and
    // is the only pass that changes pitchHz after the analysis); not part of the result. The two
    // bytes take what was padding; ownMid and ownHigh come last.
    std::uint8_t ownRefinement;  // RefinementOutcome
    std::uint8_t ownBrightness;  // brightness with the refined pitch
    double pitchHz;              // fundamental frequency in Hz; 0 = none
    double midiPitch;            // fractional MIDI pitch
    double level;                // 20 * ln(half the peak-to-peak amplitude)
    double minLevel;             // lowest segment level of the level analysis
    double maxLevel;             // highest segment level
    double meanLevel;            // mean segment level
    double noiseFloor512;        // spectral noise floors of the three spectra
    double noiseFloor2048;
    double noiseFloor8192;
    double bestScore;             // score of the winning pitch candidate
    double widePeak512;           // maximum of the 512-point spectrum over bins 3 ... 255
    std::int32_t widePeakBin512;  // its argmax
    std::int32_t peakBin512;      // argmax of the 512-point spectrum over bins 3 ... 63
    std::int32_t peakBin2048;     // argmax of the 2048-point spectrum over bins 5 ... 255
    std::int32_t peakBin8192;     // argmax of the 8192-point spectrum over bins 5 ... 1023
    double peak512;               // the maxima over those ranges
    double peak2048;
    double peak8192;
    double refinedPitch;  // fractional MIDI pitch of the refined fundamental
    double pitchSpread;   // uncertainty of the refined fundamental
    double candidateScores[kCandidateCount];
    double ownMid;   // the refined interval's middle, in bins of the spectrum refined
    double ownHigh;  // and its upper bound

    EnvelopePhase Phase() const { return static_cast<EnvelopePhase>(phase); }
    bool IsSounding() const { return phase != 0; }
};

static_assert(std::is_trivially_copyable_v<FrameRecord>);
static_assert(std::is_standard_layout_v<FrameRecord>);

}  // namespace pitchloom
