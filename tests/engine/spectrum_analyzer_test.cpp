#include "engine/spectrum_analyzer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "support/file_size_limit.h"

namespace pitchloom {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSampleRate = 44100.0;
constexpr int kBlock = 512;
constexpr double kToUnit = 1.0 / 32768.0;

using SampleFormula = std::function<double(long i)>;  // sample i, in -1 ... 1

std::int16_t Quantise(double x) { return static_cast<std::int16_t>(std::lround(x * 32767.0)); }

class SpectrumAnalyzerTest : public testing::Test {
  protected:
    void SetUp() override { Reset(); }

    // A fresh, empty analyser.
    void Reset() {
        analyzer_ = SpectrumAnalyzer::Create();
        ASSERT_NE(analyzer_, nullptr);
        samples_.clear();
    }

    // Stores `blocks` blocks of the formula's samples with the given gain.
    void AddBlocks(int blocks, const SampleFormula& formula, double gain = 1.0) {
        std::vector<std::int16_t> block(kBlock);
        for (int b = 0; b < blocks; ++b) {
            const long start = static_cast<long>(samples_.size());
            for (int i = 0; i < kBlock; ++i) {
                block[i] = Quantise(formula(start + i));
                samples_.push_back(block[i] * gain * kToUnit);
            }
            ASSERT_EQ(analyzer_->AddBlock(block.data(), kBlock, gain), start / kBlock + 1);
        }
    }

    void ComputeAllFrames() {
        for (int f = 0; f < analyzer_->GetBlockCount(); ++f) {
            ASSERT_EQ(analyzer_->ComputeFrame(f), f + 1);
        }
    }

    // The scaled sample at position i of the file, 0.0 outside it.
    double StoredSample(long i) const {
        return (i >= 0 && i < static_cast<long>(samples_.size())) ? samples_[i] : 0.0;
    }

    std::vector<double> Spectrum(int frame, int size) {
        const double* s = analyzer_->ReadSpectrum(frame, size);
        EXPECT_NE(s, nullptr) << "frame " << frame << " size " << size;
        if (!s) return {};
        return std::vector<double>(s, s + (size == 512 ? 256 : 1024));
    }

    std::unique_ptr<SpectrumAnalyzer> analyzer_;
    std::vector<double> samples_;  // every stored scaled sample, in order
};

// The windows each frame is multiplied by, written out from their definitions.
double Hamming(int k, int n) { return 0.54 - 0.46 * std::cos(2.0 * kPi * k / (n - 1)); }

double CompositeWindow(int i) {
    if (i < 2048) return i * 3.90625e-05;
    if (i < 6144) return Hamming(i - 2048, 4096);
    return (2048 - (i - 6144)) * 3.90625e-05;
}

struct FrameLayout {
    int size;        // transform points
    int lead;        // samples of the frame before block f
    int storedBins;  // bins kept per frame
};
constexpr FrameLayout kLayouts[] = {{8192, 3840, 1024}, {2048, 768, 1024}, {512, 0, 256}};

// ln |X[k]| of the windowed frame by direct summation, for the stored bins.
std::vector<double> ReferenceSpectrum(const std::vector<double>& frame, int storedBins,
                                      const std::function<double(int)>& window) {
    const int n = static_cast<int>(frame.size());
    std::vector<std::complex<double>> twiddle(n);
    for (int m = 0; m < n; ++m) twiddle[m] = std::polar(1.0, -2.0 * kPi * m / n);
    std::vector<double> out(storedBins);
    for (int k = 0; k < storedBins; ++k) {
        std::complex<double> sum = 0.0;
        for (int j = 0; j < n; ++j) {
            sum += frame[j] * window(j) * twiddle[(static_cast<long>(k) * j) % n];
        }
        out[k] = std::log(std::abs(sum));
    }
    return out;
}

// The stored spectra of the first frame (whose longer windows start before the file), a middle
// frame and the last frame (whose windows run past the end) equal a direct transform of the
// windowed samples, with zeros outside the file.
TEST_F(SpectrumAnalyzerTest, SpectraEqualDirectTransformsOfTheWindowedFrame) {
    AddBlocks(24, [](long i) {
        return 0.6 * std::sin(2.0 * kPi * 523.3 * i / kSampleRate) +
               0.2 * std::sin(2.0 * kPi * 1570.0 * i / kSampleRate + 0.5) +
               0.05 * std::sin(7.7 * i * i);
    });
    ComputeAllFrames();
    for (int frame : {0, 11, 16, 17, 23}) {
        for (const FrameLayout& layout : kLayouts) {
            std::vector<double> samples(layout.size);
            for (int j = 0; j < layout.size; ++j) {
                samples[j] = StoredSample(static_cast<long>(kBlock) * frame - layout.lead + j);
            }
            const auto window = layout.size == 8192
                                    ? std::function<double(int)>(CompositeWindow)
                                    : [n = layout.size](int k) { return Hamming(k, n); };
            const auto expected = ReferenceSpectrum(samples, layout.storedBins, window);
            const auto stored = Spectrum(frame, layout.size);
            ASSERT_EQ(stored.size(), expected.size());
            for (std::size_t k = 0; k < stored.size(); ++k) {
                ASSERT_NEAR(stored[k], expected[k], 1e-7)
                    << "frame " << frame << " size " << layout.size << " bin " << k;
            }
        }
    }
}

// A sine that completes a whole number of cycles in every frame length stands on bin 80 of the
// 8192-point spectrum, bin 20 of the 2048-point one and bin 5 of the 512-point one, with the
// magnitude of half its amplitude times the window's sum.
TEST_F(SpectrumAnalyzerTest, SinePeaksAtItsBinsWithItsMagnitude) {
    constexpr double kAmplitude = 0.5;
    AddBlocks(40, [](long i) { return kAmplitude * std::sin(2.0 * kPi * 5.0 * i / 512.0); });
    ComputeAllFrames();
    struct Expectation {
        int size;
        int bin;
        int firstPeakBin;
        std::function<double(int)> window;
    };
    const Expectation expectations[] = {
        {8192, 80, 5, CompositeWindow},
        {2048, 20, 5, [](int k) { return Hamming(k, 2048); }},
        {512, 5, 3, [](int k) { return Hamming(k, 512); }},
    };
    const double amplitude = Quantise(kAmplitude) * kToUnit;
    for (const Expectation& e : expectations) {
        double windowSum = 0.0;
        for (int k = 0; k < e.size; ++k) windowSum += e.window(k);
        const auto spectrum = Spectrum(20, e.size);
        const auto peak = std::max_element(spectrum.begin() + e.firstPeakBin, spectrum.end());
        EXPECT_EQ(peak - spectrum.begin(), e.bin) << "size " << e.size;
        EXPECT_NEAR(*peak, std::log(amplitude / 2.0 * windowSum), 0.01) << "size " << e.size;
        EXPECT_EQ(analyzer_->GetPeakLogMagnitude(20, e.size), *peak) << "size " << e.size;
    }
}

// The sample window is centred like the frames; positions before and after the file are zeros.
TEST_F(SpectrumAnalyzerTest, ReadSamplesCentresTheWindowAndPadsWithZeros) {
    AddBlocks(
        10, [](long i) { return 0.3 * std::sin(0.01 * i) + 0.1; }, 1.5);
    struct Case {
        int frame;
        int length;
    };
    for (const Case c : {Case{0, 2048}, Case{0, 8192}, Case{5, 2048}, Case{9, 8192}, Case{9, 2048},
                         Case{12, 512}, Case{3, 100}}) {
        const double* window = analyzer_->ReadSamples(c.frame, c.length);
        ASSERT_NE(window, nullptr);
        const long first = static_cast<long>(kBlock) * c.frame - (c.length - kBlock) / 2;
        for (int j = 0; j < c.length; ++j) {
            ASSERT_EQ(window[j], StoredSample(first + j))
                << "frame " << c.frame << " length " << c.length << " at " << j;
        }
    }
    // (0, 2048): 768 zeros, then the first 1280 scaled samples.
    const double* window = analyzer_->ReadSamples(0, 2048);
    EXPECT_EQ(window[767], 0.0);
    EXPECT_EQ(window[768], samples_[0]);
    EXPECT_NE(samples_[0], 0.0);
    EXPECT_EQ(analyzer_->ReadSamples(0, 8193), nullptr);
    EXPECT_EQ(analyzer_->ReadSamples(0, -1), nullptr);
}

TEST_F(SpectrumAnalyzerTest, BlockLevelsFromHalfThePeakToPeakAmplitude) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        double level;
    };
    auto block = [](std::int16_t low, std::int16_t high) {
        std::vector<std::int16_t> b(kBlock, 0);
        b[100] = low;
        b[300] = high;
        return b;
    };
    const Case cases[] = {
        {"full scale", block(-32768, 32767), 20.0 * std::log((32767.0 + 32768.0) / 65536.0)},
        {"all positive", std::vector<std::int16_t>(kBlock, 8192), 20.0 * std::log(0.125)},
        {"all negative", std::vector<std::int16_t>(kBlock, -4096), 20.0 * std::log(0.0625)},
        {"one step up and one down", block(-1, 1), 20.0 * std::log(1.0 / 32768.0)},
        {"one step, below the floor", block(0, 1), -220.0},
        {"silence", std::vector<std::int16_t>(kBlock, 0), -220.0},
    };
    int count = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(analyzer_->AddBlock(c.samples.data(), kBlock, 1.0), ++count) << c.name;
        EXPECT_NEAR(analyzer_->GetBlockLevel(count - 1), c.level, 1e-12) << c.name;
    }
    EXPECT_EQ(analyzer_->GetBlockLevel(count), 0.0);
    EXPECT_EQ(analyzer_->GetBlockLevel(-1), 0.0);
}

// Levels as they were first computed, from the extremes of the scaled samples taken one by one,
// to the bit: random blocks, one-sided blocks, full scale, and gains so small that the scaled
// samples underflow to zeros of either sign.
TEST_F(SpectrumAnalyzerTest, BlockLevelsEqualThoseOfTheScaledSamplesToTheBit) {
    auto scaledLevel = [](const std::vector<std::int16_t>& samples, double gain) {
        double lowest = 0.0;
        double highest = 0.0;
        for (const std::int16_t s : samples) {
            const double x = s * gain * 3.0517578125e-05;
            if (x < lowest) {
                lowest = x;
            } else if (x > highest) {
                highest = x;
            }
        }
        const double level = 20.0 * std::log((highest - lowest) * 0.5);
        return level < -220.0 || std::isnan(level) ? -220.0 : level;
    };
    std::mt19937 random(3);
    const std::function<std::int16_t(int)> kinds[] = {
        [&](int) { return static_cast<std::int16_t>(random()); },
        [&](int) { return static_cast<std::int16_t>(random() % 200); },
        [&](int) { return static_cast<std::int16_t>(-static_cast<int>(random() % 3000)); },
        [](int i) { return static_cast<std::int16_t>(i % 2 ? 32767 : -32768); },
        [](int i) { return static_cast<std::int16_t>(i == 7 ? -1 : 0); },
    };
    int count = 0;
    for (const double gain : {1.0, 0.3711, 7.25, 1e-300, 4e-320}) {
        for (const auto& kind : kinds) {
            std::vector<std::int16_t> block(kBlock);
            for (int i = 0; i < kBlock; ++i) block[i] = kind(i);
            ASSERT_EQ(analyzer_->AddBlock(block.data(), kBlock, gain), ++count);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(analyzer_->GetBlockLevel(count - 1)),
                      std::bit_cast<std::uint64_t>(scaledLevel(block, gain)))
                << "gain " << gain << " block " << count;
        }
    }
}

TEST_F(SpectrumAnalyzerTest, AddBlockRefusesBadArgumentsAndStoresNothing) {
    const std::vector<std::int16_t> samples(1024, 1000);
    struct Case {
        const char* name;
        const std::int16_t* samples;
        int n;
        double gain;
    };
    const Case cases[] = {
        {"null samples", nullptr, 512, 1.0},
        {"short block", samples.data(), 511, 1.0},
        {"long block", samples.data(), 1024, 1.0},
        {"gain 0", samples.data(), 512, 0.0},
        {"negative gain", samples.data(), 512, -1.0},
        {"NaN gain", samples.data(), 512, std::nan("")},
        {"infinite gain", samples.data(), 512, kInf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(analyzer_->AddBlock(c.samples, c.n, c.gain), -1) << c.name;
    }
    EXPECT_EQ(analyzer_->GetBlockCount(), 0);
    EXPECT_EQ(analyzer_->GetSampleFile()->Size(), 0);
    EXPECT_EQ(analyzer_->GetBlockLevel(0), 0.0);
}

// A silent stretch has level -220 and -infinity in every bin, and its 512-point maximum is
// -infinity, so it does not pull the noise floor down with its -220.
TEST_F(SpectrumAnalyzerTest, SilenceGivesMinusInfinitySpectraAndLeavesTheNoiseFloor) {
    AddBlocks(4, [](long i) { return 0.5 * std::sin(0.05 * i); });
    AddBlocks(30, [](long) { return 0.0; });
    ComputeAllFrames();
    constexpr int kSilentFrame = 20;  // its 8192-point window lies wholly in the silence
    EXPECT_EQ(analyzer_->GetBlockLevel(kSilentFrame), -220.0);
    for (int size : {512, 2048, 8192}) {
        for (double v : Spectrum(kSilentFrame, size)) ASSERT_EQ(v, -kInf) << "size " << size;
        EXPECT_EQ(analyzer_->GetPeakLogMagnitude(kSilentFrame, size), -kInf);
    }
    EXPECT_EQ(analyzer_->GetNoiseFloor(), -60.0);
}

// The noise floor is the lowest level among frames with a 512-point peak of at least 0.0, held
// within -90 ... -60: loud quiet parts leave it at -60, a part near -70 sets it, and a part below
// -90 that still peaks above 0.0 stops it at -90.
TEST_F(SpectrumAnalyzerTest, NoiseFloorStaysBetweenMinus90AndMinus60) {
    for (double amplitude : {0.5, 0.03, 0.01}) {
        Reset();
        AddBlocks(6, [](long i) { return 0.5 * std::sin(0.05 * i); });
        AddBlocks(12, [&](long i) { return amplitude * std::sin(0.3 * i); });
        ComputeAllFrames();
        double lowest = 0.0;
        for (int f = 0; f < analyzer_->GetBlockCount(); ++f) {
            ASSERT_GE(analyzer_->GetPeakLogMagnitude(f, 512), 0.0) << amplitude;
            lowest = std::min(lowest, analyzer_->GetBlockLevel(f));
        }
        const double floor = analyzer_->GetNoiseFloor();
        if (amplitude == 0.5) {
            EXPECT_EQ(floor, -60.0);
        } else if (amplitude == 0.03) {
            EXPECT_GT(floor, -90.0);
            EXPECT_LT(floor, -60.0);
            EXPECT_EQ(floor, lowest);
        } else {
            EXPECT_LT(lowest, -90.0);
            EXPECT_EQ(floor, -90.0);
        }
    }
}

TEST_F(SpectrumAnalyzerTest, OtherSizesAreRefused) {
    AddBlocks(2, [](long i) { return 0.1 * std::sin(0.2 * i); });
    ComputeAllFrames();
    for (int size : {1024, 4096, 0, -512}) {
        EXPECT_EQ(analyzer_->GetSpectrumFile(size), nullptr) << size;
        EXPECT_EQ(analyzer_->ReadSpectrum(0, size), nullptr) << size;
        EXPECT_EQ(analyzer_->GetPeakLogMagnitude(0, size), -10.0) << size;
    }
    for (int size : {512, 2048, 8192}) {
        EXPECT_EQ(analyzer_->GetSpectrumFile(size), nullptr) << size;  // computed, never stored
        EXPECT_EQ(analyzer_->GetPeakLogMagnitude(2, size), -10.0) << size;
        EXPECT_EQ(analyzer_->ReadSpectrum(2, size), nullptr) << size;
    }
}

// Frames are computed once each in order, reads may come in between, and a frame reads the same
// whenever it is read. Only the raw samples are stored: 1024 bytes a block.
TEST_F(SpectrumAnalyzerTest, FramesAreStoredInOrderOnceEach) {
    AddBlocks(3, [](long i) { return 0.4 * std::sin(0.07 * i); });
    EXPECT_EQ(analyzer_->ComputeFrame(1), -1);
    EXPECT_EQ(analyzer_->ComputeFrame(-1), -1);
    ASSERT_EQ(analyzer_->ComputeFrame(0), 1);
    EXPECT_EQ(analyzer_->ComputeFrame(0), -1);
    const auto frame0 = Spectrum(0, 8192);
    EXPECT_EQ(analyzer_->ReadSpectrum(1, 8192), nullptr);
    ASSERT_NE(analyzer_->ReadSamples(1, 8192), nullptr);
    ASSERT_EQ(analyzer_->ComputeFrame(1), 2);
    EXPECT_EQ(Spectrum(0, 8192), frame0);
    EXPECT_NE(Spectrum(1, 8192), frame0);

    EXPECT_EQ(Spectrum(1, 8192), Spectrum(1, 8192));
    EXPECT_EQ(Spectrum(0, 512), Spectrum(0, 512));

    EXPECT_EQ(analyzer_->GetSampleFile()->Size(), 3 * 512 * 2);
}

// Frames computed while blocks are still being added see the new blocks: after the first frame,
// every frame equals that of an analyser that had all blocks from the start.
TEST_F(SpectrumAnalyzerTest, BlocksAddedBetweenFramesAreSeen) {
    constexpr int kBlocks = 40;
    const SampleFormula tone = [](long i) { return 0.4 * std::sin(0.07 * i) + 0.1; };
    auto allSpectra = [&] {
        std::vector<std::vector<double>> spectra;
        for (int f = 1; f < kBlocks; ++f) {
            for (int size : {512, 2048, 8192}) spectra.push_back(Spectrum(f, size));
        }
        return spectra;
    };
    AddBlocks(kBlocks, tone);
    ComputeAllFrames();
    const auto expected = allSpectra();

    Reset();
    AddBlocks(3, tone);
    ASSERT_EQ(analyzer_->ComputeFrame(0), 1);
    AddBlocks(kBlocks - 3, tone);
    for (int f = 1; f < kBlocks; ++f) ASSERT_EQ(analyzer_->ComputeFrame(f), f + 1);
    EXPECT_TRUE(allSpectra() == expected);
}

// Spectra are computed again on every read that needs them, from a window of samples that slides
// along with the frames: reads in any order (backwards, repeated, far jumps, other sizes and
// sample reads in between) give the bits that reads in frame order give.
TEST_F(SpectrumAnalyzerTest, SpectraReadInAnyOrderEqualThoseReadInOrder) {
    constexpr int kBlocks = 60;
    AddBlocks(kBlocks, [](long i) {
        return 0.5 * std::sin(2.0 * kPi * 311.0 * i / kSampleRate) * std::sin(0.0007 * i) +
               0.02 * std::sin(3.3 * i * i);
    });
    ComputeAllFrames();
    const int sizes[] = {8192, 2048, 512};
    std::vector<std::vector<double>> inOrder;
    for (int f = 0; f < kBlocks; ++f) {
        for (int size : sizes) inOrder.push_back(Spectrum(f, size));
    }
    const int order[] = {59, 0, 30, 31, 31, 29, 47, 2, 18, 34, 33, 58, 1, 16, 17, 50, 3, 45, 46, 5};
    int step = 0;
    for (int f : order) {
        for (int k = 0; k < 3; ++k) {
            const int size = sizes[(k + step) % 3];
            ASSERT_EQ(Spectrum(f, size), inOrder[3 * f + (k + step) % 3])
                << "frame " << f << " size " << size << " at step " << step;
            if (step % 4 == 1) {
                ASSERT_NE(analyzer_->ReadSamples((f * 7) % kBlocks, 2048), nullptr);
            }
            if (step % 5 == 2) analyzer_->GetPeakLogMagnitude((f * 3) % kBlocks, 8192);
        }
        ++step;
    }
}

// A sample store that cannot take the blocks (a full file system) fails the analyser: the block
// or frame that finds out returns -1, and so does every block and frame after it.
TEST_F(SpectrumAnalyzerTest, AStoreThatCannotBeWrittenFailsBlocksAndFrames) {
    test::FileSizeLimit limit(8 * 1024);
    ASSERT_TRUE(limit.Active());
    const std::vector<std::int16_t> block(kBlock, 300);
    for (int b = 0; b < 20; ++b) ASSERT_EQ(analyzer_->AddBlock(block.data(), kBlock, 1.0), b + 1);
    EXPECT_EQ(analyzer_->ComputeFrame(0), -1);  // its read first writes the gathered blocks out
    EXPECT_EQ(analyzer_->ComputeFrame(0), -1);
    EXPECT_EQ(analyzer_->AddBlock(block.data(), kBlock, 1.0), -1);
    EXPECT_EQ(analyzer_->ReadSamples(0, 2048), nullptr);
    EXPECT_EQ(analyzer_->GetBlockCount(), 20);
}

}  // namespace
}  // namespace pitchloom
