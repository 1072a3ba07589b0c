// Per-frame analysis: peaks, silence gate, segment levels, envelope phases, spectral noise floors,
// voicing tests and the fundamental of one frame.
#include "engine/frame_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/analysis_state.h"
#include "engine/brightness.h"
#include "engine/envelope_phase.h"
#include "engine/fundamental_refinement.h"
#include "engine/fundamental_search.h"
#include "engine/pitch_math.h"
#include "engine/signal_layout.h"
#include "platform/dsp.h"

namespace pitchloom {

namespace {

constexpr int kWindowSamples = 2048;  // samples centred on the hop block for the level analysis
constexpr int kHopSamples = layout::kHop;
constexpr double kHzPerBin8192 = layout::HzPerBin(layout::kLargeFftSize);
constexpr double kBinsPerHz8192 = layout::BinsPerHz(layout::kLargeFftSize);
constexpr double kMinPitchHz = 26.0;  // below this a pitch counts as none

constexpr std::uint8_t kCentreBendLsb = 0;
constexpr std::uint8_t kCentreBendMsb = 64;
constexpr std::uint8_t kNeutralBrightness = 64;
constexpr double kLevelByteRange = 127.0;

// Everything one call reads from the analyser, as the analyser keeps it: no other read of the
// spectra's sizes comes within the call, and the samples are read again after the fundamental
// search, which reads samples of its own.
struct FrameInputs {
    LogSpectrum* s8192;
    LogSpectrum* s2048;
    LogSpectrum* s512;
    const double* samples;  // kWindowSamples of them
    double blockLevel;      // L0
    double floor;           // the analyser's noise floor for the whole file
};

bool ReadInputs(SpectrumAnalyzer& analyzer, int f, FrameInputs& in) {
    if (!(in.s8192 = analyzer.ReadLogSpectrum(f, layout::kLargeFftSize)) ||
        !(in.s2048 = analyzer.ReadLogSpectrum(f, layout::kMiddleFftSize)) ||
        !(in.s512 = analyzer.ReadLogSpectrum(f, layout::kSmallFftSize)) ||
        !(in.samples = analyzer.ReadSamples(f, kWindowSamples))) {
        return false;
    }
    in.blockLevel = analyzer.GetBlockLevel(f);
    in.floor = analyzer.GetNoiseFloor();
    return true;
}

// The maximum of spectrum[first ... last] into value and bin.
void PeakOver(LogSpectrum* spectrum, int first, int last, double& value, std::int32_t& bin) {
    int at = 0;
    value = spectrum->Peak(first, last, &at);
    bin = at;
}

void FindSpectralPeaks(const FrameInputs& in, FrameRecord& record) {
    PeakOver(in.s512, 3, 255, record.widePeak512, record.widePeakBin512);
    PeakOver(in.s512, 3, 63, record.peak512, record.peakBin512);
    PeakOver(in.s2048, 5, 255, record.peak2048, record.peakBin2048);
    PeakOver(in.s8192, 5, 1023, record.peak8192, record.peakBin8192);
}

struct SegmentLevels {
    double min;
    double max;
    double mean;
};

// 20 x ln of half the peak-to-peak amplitude of samples[0 ... n-1], counting 0.0 as both the
// lowest and the highest value to start from. Four lanes that each start from 0.0 and take only
// strictly lower or higher values end in the same extremes (and the same zeros) as one pass, and
// do not wait on each other.
double SegmentLevel(const double* samples, int n) {
    constexpr int kLanes = 4;
    // Lanes 0, 1 and 2, 3 as two pairs, the width every x86-64 processor compares at once; the
    // pair-wise choice is the same comparison per lane.
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    Pair low[2] = {{0.0, 0.0}, {0.0, 0.0}};
    Pair high[2] = {{0.0, 0.0}, {0.0, 0.0}};
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (int p = 0; p < 2; ++p) {
            Pair x;
            std::memcpy(&x, samples + i + 2 * p, sizeof x);
            low[p] = x < low[p] ? x : low[p];
            high[p] = x > high[p] ? x : high[p];
        }
    }
    double lo = low[0][0];
    double hi = high[0][0];
    const auto take = [&lo, &hi](double x) {
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    };
    for (; i < n; ++i) take(samples[i]);
    for (int j = 1; j < kLanes; ++j) {
        take(low[j / 2][j % 2]);
        take(high[j / 2][j % 2]);
    }
    return 20.0 * std::log((hi - lo) * 0.5);
}

// Levels of back-to-back segments around the hop block, each a whole number of periods of P Hz
// (one period for low voices, up to three for high ones) and about 512 samples long.
SegmentLevels AnalyzeSegmentLevels(double P, const double* W) {
    constexpr double kFewestPeriods = 1.0;
    constexpr double kMostPeriods = 3.0;
    const double period = layout::kSampleRate / P;
    const double periods = std::clamp(kHopSamples / period, kFewestPeriods, kMostPeriods);
    const int length = std::clamp(IntegerPart(periods * period), 1, kWindowSamples);
    const int count = std::max(kHopSamples / length, 1);
    const int start = (kWindowSamples - count * length) / 2;

    SegmentLevels levels = {0.0, -999.0, 0.0};
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double level = SegmentLevel(W + start + i * length, length);
        levels.min = std::min(levels.min, level);
        levels.max = std::max(levels.max, level);
        sum += level;
    }
    levels.mean = sum / count;
    return levels;
}

void StoreSegmentLevels(const SegmentLevels& levels, FrameRecord& record) {
    record.minLevel = levels.min;
    record.maxLevel = levels.max;
    record.meanLevel = levels.mean;
}

// A level scaled against the file's noise floor: 0 at the floor to 127 at full scale, at least 1.
std::uint8_t ScaledLevelByte(double v, double floor) {
    const int scaled = IntegerPart(RoundHalfUp((floor - v) * kLevelByteRange / floor));
    const auto byte = static_cast<std::uint8_t>(std::clamp(scaled, 0, 255));
    return byte == 0 ? 1 : byte;
}

void SetLevelBytes(FrameRecord& record, double floor) {
    record.levelByte = ScaledLevelByte(record.level, floor);
    record.minLevelByte = ScaledLevelByte(record.minLevel, floor);
    record.maxLevelByte = ScaledLevelByte(record.maxLevel, floor);
}

// The spectral noise floor of one spectrum: the mean of the 21st to 70th smallest of its first n
// bins, or the recent mean of these estimates when that is lower.
double SpectralNoiseFloor(LogSpectrum* spectrum, int n, NoiseFloorHistory& history) {
    constexpr int kFirstRank = 20;
    constexpr int kRanks = 50;
    double ranked[kRanks];
    spectrum->Ranks(n, kFirstRank, kRanks, ranked);
    const double estimate = Mean(ranked, kRanks);
    const double recent = history.Push(estimate);
    return estimate < recent ? estimate : recent;
}

void FindNoiseFloors(const FrameInputs& in, FrameRecord& record, AnalysisState& state) {
    constexpr int kFloorBins8192 = 1024;
    constexpr int kFloorBins2048 = 512;
    constexpr int kFloorBins512 = 192;
    record.noiseFloor8192 = SpectralNoiseFloor(in.s8192, kFloorBins8192, state.History(0));
    record.noiseFloor2048 = SpectralNoiseFloor(in.s2048, kFloorBins2048, state.History(1));
    record.noiseFloor512 = SpectralNoiseFloor(in.s512, kFloorBins512, state.History(2));
}

double SumOver(const double* v, int first, int last) {
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        sum += v[i];
    }
    return sum;
}

// The voicing tests in order: a voice carries more below 4.5 kHz than above, has a clear peak
// between 260 Hz and 5.4 kHz that is the strongest of the spectrum, and does not start weak.
bool PassesVoicingTests(const FrameInputs& in, const FrameRecord& record,
                        const FrameRecord* previous) {
    constexpr double kWeakPeak512 = 1.0;
    constexpr double kPeakOverFloor512 = 5.0;
    constexpr double kMinPeak2048 = 2.0;
    constexpr int kHighestSummedBin = 100;
    const double* s512 = in.s512->Prefix(kHighestSummedBin + 1);
    if (!(SumOver(s512, 3, 52) > SumOver(s512, 51, kHighestSummedBin))) {
        return false;
    }
    if (record.peak512 < kWeakPeak512 &&
        record.peak512 - record.noiseFloor512 < kPeakOverFloor512) {
        return false;
    }
    if (record.peak512 < 0.0 || record.peak512 < record.widePeak512 ||
        record.peak2048 < kMinPeak2048) {
        return false;
    }
    if (previous != nullptr && record.peak512 < kWeakPeak512 && previous->voiced == 0) {
        return false;
    }
    return true;
}

void Reject(FrameRecord& record, RejectReason reason) {
    record.phase = static_cast<std::uint8_t>(EnvelopePhase::None);
    record.rejectReason = static_cast<std::uint8_t>(reason);
}

// Frame f - 1 at the top of a rise or the bottom of a fall takes its extreme segment level.
void MarkPeakOrTrough(FrameRecord* records, int f) {
    auto b = [records](int k) -> int { return records[k].levelByte; };
    FrameRecord& previous = records[f - 1];
    if (b(f - 3) < b(f - 2) && b(f - 2) < b(f - 1) && b(f) < b(f - 1)) {
        previous.level = previous.maxLevel;
        previous.levelByte = previous.maxLevelByte;
    } else if (b(f - 3) > b(f - 2) && b(f - 2) > b(f - 1) && b(f - 1) < b(f)) {
        previous.level = previous.minLevel;
        previous.levelByte = previous.minLevelByte;
    }
}

// Refines the frame's own pitch and takes its brightness while the analyser still holds the
// frame's spectra, and keeps both for the pitch correction, which refines that same pitch for most
// sounding frames and would otherwise transform the frame again. Writes no field of the result.
void KeepOwnRefinement(const AnalysisContext& context, int f, FrameRecord& record) {
    const double c = record.pitchHz;
    if (!(c > 0.0)) return;
    const FundamentalRefinement found = RefineFrequency(context, f, c);
    if (found.outcome == RefinementOutcome::None) return;
    const int brightness = BrightnessOf(context, f, RefinedHz(c, found));
    if (brightness < 0) return;
    record.ownRefinement = static_cast<std::uint8_t>(found.outcome);
    record.ownBrightness = static_cast<std::uint8_t>(brightness);
    record.ownMid = found.fMid;
    record.ownHigh = found.fHigh;
}

}  // namespace

void AnalyzeFrame(const AnalysisContext& context, int f) {
    if (context.analyzer == nullptr || context.records == nullptr || f < 0 ||
        f >= context.frameCount) {
        return;
    }
    FrameRecord* records = context.records;
    FrameRecord& record = records[f];
    const FrameRecord* previous = f > 0 ? &records[f - 1] : nullptr;
    AnalysisState& state = AnalysisState::Process();

    record.bendLsb = kCentreBendLsb;
    record.bendMsb = kCentreBendMsb;
    record.brightness = kNeutralBrightness;

    FrameInputs in;
    if (!ReadInputs(*context.analyzer, f, in)) {
        return;
    }
    FindSpectralPeaks(in, record);
    if (!(in.blockLevel > in.floor)) {
        return;
    }

    // Levels with the previous frame's pitch, the best guess before this frame's own is known.
    if (previous == nullptr || previous->pitchHz < kMinPitchHz) {
        StoreSegmentLevels({in.blockLevel, in.blockLevel, in.blockLevel}, record);
    } else {
        StoreSegmentLevels(AnalyzeSegmentLevels(previous->pitchHz, in.samples), record);
    }
    if (record.minLevel <= in.floor) {
        record.level = record.minLevel;
        return;
    }
    record.level = record.meanLevel;
    SetLevelBytes(record, in.floor);

    UpdateEnvelopePhase(records, context.frameCount, f, PhasePass::Current,
                        state.ReleaseReference(PhasePass::Current));

    FindNoiseFloors(in, record, state);
    if (!PassesVoicingTests(in, record, previous)) {
        Reject(record, RejectReason::Unvoiced);
        return;
    }
    record.voiced = 1;

    const double* s8192 = in.s8192->All();
    double F8192[kSpectrumBins8192];
    for (int i = 0; i < kSpectrumBins8192; ++i) {
        F8192[i] = std::max(s8192[i] - record.noiseFloor8192, 0.0);
    }

    const double prevHz = previous != nullptr ? previous->pitchHz : 0.0;
    const double prevBin = prevHz * kBinsPerHz8192;
    double hz = FindFundamental(context, prevBin, f, F8192) * kHzPerBin8192;
    const EnvelopePhase phase = record.Phase();
    if (hz < kMinPitchHz && prevHz >= kMinPitchHz &&
        (phase == EnvelopePhase::Sustain || phase == EnvelopePhase::Release)) {
        std::fill(std::begin(record.candidateScores), std::end(record.candidateScores), 0.0);
        record.bestScore = 0.0;
        hz = ContinuePitch(prevBin, F8192) * kHzPerBin8192;
    }
    record.pitchHz = hz;
    if (hz == 0.0) {
        Reject(record, RejectReason::NoPitch);
        return;
    }
    KeepOwnRefinement(context, f, record);

    // Levels again with the frame's own pitch.
    if (!(in.samples = context.analyzer->ReadSamples(f, kWindowSamples))) {
        return;
    }
    StoreSegmentLevels(AnalyzeSegmentLevels(record.pitchHz, in.samples), record);
    if (record.minLevel <= in.floor) {
        record.level = record.minLevel;
        record.levelByte = 0;
        record.minLevelByte = 0;
        return;
    }
    record.level = record.meanLevel;
    SetLevelBytes(record, in.floor);

    if (f > 2) {
        MarkPeakOrTrough(records, f);
    }
    if (f > 1) {
        UpdateEnvelopePhase(records, context.frameCount, f - 1, PhasePass::Previous,
                            state.ReleaseReference(PhasePass::Previous));
    }
    UpdateEnvelopePhase(records, context.frameCount, f, PhasePass::Final,
                        state.ReleaseReference(PhasePass::Final));
}

}  // namespace pitchloom
