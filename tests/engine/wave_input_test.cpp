// Wave input: chunk search, format checks and the normalisation gain.
#include "engine/wave_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/wave_writer.h"

namespace pitchloom {
namespace {

using test::Chunk;
using test::FormatChunk;
using test::Riff;
using test::SampleBytes;

struct OpenCase {
    const char* name;
    std::string bytes;
    EngineError expected;
};

// gtest finds this overload by argument-dependent lookup and prints only the case name, not the
// whole file image.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Makes count 16-bit samples, each of value 100, so Samples(600) is a 1200-byte data body.
std::string Samples(int count) { return SampleBytes(std::vector<std::int16_t>(count, 100)); }

std::vector<OpenCase> OpenCases() {
    // FormatChunk() starts with its 8-byte chunk header; substr(8, 14) keeps 14 body bytes, fewer
    // than the 16 a format chunk needs.
    std::string shortFmt = FormatChunk().substr(8, 14);
    // The search skips a top-level chunk before the RIFF and unknown chunks around fmt and data,
    // and fmt must come before data. A fmt size of 0xFFFFFFF0, far past the file, is refused,
    // while an oversized RIFF size alone is accepted.
    return {
        {"Valid", Riff("WAVE", FormatChunk() + Chunk("data", Samples(600))), EngineError::None},
        {"ChunksBeforeAndBetween",
         Riff("WAVE", Chunk("LIST", "abc") + FormatChunk() + Chunk("fact", "1234") +
                          Chunk("data", Samples(600))),
         EngineError::None},
        {"SecondTopLevelChunkIsTheWave",
         Chunk("JUNK", "xyz") + Riff("WAVE", FormatChunk() + Chunk("data", Samples(8))),
         EngineError::None},
        {"Empty", "", EngineError::NotWave},
        {"NotRiff", "This is plainly a text file, not a recording.\n", EngineError::NotWave},
        {"OtherFormType", Riff("AVI ", FormatChunk() + Chunk("data", Samples(8))),
         EngineError::NotWave},
        {"DataBeforeFmt", Riff("WAVE", Chunk("data", Samples(8)) + FormatChunk()),
         EngineError::NotWave},
        {"NoFmt", Riff("WAVE", Chunk("data", Samples(8))), EngineError::NotWave},
        {"NoData", Riff("WAVE", FormatChunk()), EngineError::NotWave},
        {"FmtShorterThan16", Riff("WAVE", Chunk("fmt ", shortFmt) + Chunk("data", Samples(8))),
         EngineError::NotWave},
        {"FmtSizeNear4GiB",
         Riff("WAVE",
              Chunk("fmt ", FormatChunk().substr(8), 0xFFFFFFF0) + Chunk("data", Samples(8))),
         EngineError::NotWave},
        {"RiffSizeNear4GiB", Riff("WAVE", FormatChunk() + Chunk("data", Samples(8)), 0xFFFFFFFE),
         EngineError::None},
        {"Stereo", Riff("WAVE", FormatChunk(44100, 16, 2) + Chunk("data", Samples(8))),
         EngineError::UnsupportedFormat},
        {"EightBit", Riff("WAVE", FormatChunk(44100, 8, 1) + Chunk("data", Samples(8))),
         EngineError::UnsupportedFormat},
        {"Rate22050", Riff("WAVE", FormatChunk(22050, 16, 1) + Chunk("data", Samples(8))),
         EngineError::UnsupportedFormat},
    };
}

class OpenWaveDataTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenWaveDataTest, FindsTheSamplesOrNamesTheFault) {
    test::ScratchDir dir;
    const auto path = dir / "input.wav";
    test::WriteFile(path, GetParam().bytes);
    RiffReader reader;
    WaveFormat format;
    std::uint32_t dataBytes = 0;
    // Only the error is checked here; format and dataBytes are checked in the tests below.
    EXPECT_EQ(OpenWaveData(reader, path.string(), format, dataBytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenWaveDataTest, ::testing::ValuesIn(OpenCases()),
                         [](const auto& info) { return info.param.name; });

TEST(OpenWaveData, StoresTheFormatBeforeTestingIt) {
    test::ScratchDir dir;
    const auto path = dir / "stereo.wav";
    test::WriteFile(path, Riff("WAVE", FormatChunk(22050, 8, 2) + Chunk("data", Samples(8))));
    RiffReader reader;
    WaveFormat format;
    std::uint32_t dataBytes = 0;
    // 22050 Hz, 8 bits and two channels fail all three checks, yet the fields keep the values that
    // were read.
    ASSERT_EQ(OpenWaveData(reader, path.string(), format, dataBytes),
              EngineError::UnsupportedFormat);
    EXPECT_EQ(format.sampleRate, 22050);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(format.channels, 2);
}

TEST(OpenWaveData, StandsAtTheFirstSample) {
    test::ScratchDir dir;
    const auto path = dir / "wave.wav";
    // Samples 0x1234 and -2 take four bytes, and the reader is left at the data body, so the first
    // bytes read are 0x34 then 0x12, little-endian.
    test::WriteFile(path, Riff("WAVE", FormatChunk() + Chunk("data", SampleBytes({0x1234, -2}))));
    RiffReader reader;
    WaveFormat format;
    std::uint32_t dataBytes = 0;
    ASSERT_EQ(OpenWaveData(reader, path.string(), format, dataBytes), EngineError::None);
    EXPECT_EQ(dataBytes, 4u);
    unsigned char first[4];
    ASSERT_EQ(reader.Read(first, 4), 4u);
    EXPECT_EQ(first[0], 0x34);
    EXPECT_EQ(first[1], 0x12);
}

// A FIFO is refused at once instead of waiting for a writer.
TEST(OpenWaveData, MissingFileFolderAndFifoCannotBeOpened) {
    test::ScratchDir dir;
    const auto fifo = dir / "fifo.wav";
    // The pipe has no writer, so a blocking open would never return; getting OpenFailed here shows
    // the call does not wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RiffReader reader;
    WaveFormat format;
    std::uint32_t dataBytes = 0;
    // The same reader is used again after each failed open.
    for (const std::string& path :
         {(dir / "missing.wav").string(), dir.path().string(), fifo.string()}) {
        EXPECT_EQ(OpenWaveData(reader, path, format, dataBytes), EngineError::OpenFailed) << path;
    }
}

struct GainCase {
    std::int16_t positive;
    std::int16_t negative;
    int normalise;
    double expected;
};

TEST(NormalisationGain, BringsTheLouderSideTo99PercentAndNeverReduces) {
    // With normalise 1, a positive peak is scaled to 32767 * 0.99 = 32439.33 and a negative one to
    // 32768 * 0.99 = 32440.32, and the smaller of the two gains is taken; a gain below 1 becomes
    // 1. For example, 16384 gives 32439.33 / 16384 ≈ 1.98.
    const GainCase cases[] = {
        {16384, -8192, 1, 32439.329999999998 / 16384},
        {32440, -100, 1, 1.0},  // positive side already above 0.99
        {32439, -100, 1, 32439.329999999998 / 32439},
        {1000, -32441, 1, 1.0},  // negative side already above 0.99
        {0, -16384, 1, 32440.32 / 16384},
        {16384, 0, 1, 32439.329999999998 / 16384},
        {0, 0, 1, 1.0},  // digital silence
        {16384, -8192, 0, 1.0},
        {100, -100, 0, 1.0},
    };
    for (const GainCase& c : cases) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, enough for expected values
        // written as decimal quotients.
        EXPECT_DOUBLE_EQ(NormalisationGain({c.positive, c.negative}, c.normalise), c.expected)
            << c.positive << " / " << c.negative << " normalise " << c.normalise;
    }
}

TEST(TrackPeaks, KeepsTheLargestAndTheMostNegativeSample) {
    SamplePeaks peaks;
    const std::int16_t first[] = {5, -3, 7, 2};
    const std::int16_t second[] = {-9, 6, 0};
    // Peaks build up across calls: the second block's -9 replaces -3, while the first block's 7
    // stays.
    TrackPeaks(first, 4, peaks);
    TrackPeaks(second, 3, peaks);
    EXPECT_EQ(peaks.positive, 7);
    EXPECT_EQ(peaks.negative, -9);
}

}  // namespace
}  // namespace pitchloom
