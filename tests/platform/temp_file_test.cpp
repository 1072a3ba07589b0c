#include "platform/temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/file_size_limit.h"

namespace pitchloom {
namespace {

// A long random mix of seeks, reads and writes of small and large sizes (some crossing the
// buffer's 64 KiB) behaves exactly like the same operations on a byte string.
TEST(TempFileTest, BehavesLikeAByteString) {
    auto file = TempFile::Create();
    ASSERT_NE(file, nullptr);
    std::string model;
    std::int64_t position = 0;
    std::uint32_t seed = 7;
    auto next = [&](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const std::uint32_t sizes[] = {1, 8, 1024, 4096, 8192, 65535, 65536, 70000, 200000};
    std::vector<char> data, got;
    for (int step = 0; step < 3000; ++step) {
        const std::uint32_t size = sizes[next(9)];
        const std::uint32_t bytes =
            size > 8 ? size - next(8) : size;  // also a little off the sizes
        switch (next(5)) {
            case 0: {  // seek somewhere, possibly past the end
                position = next(static_cast<std::uint32_t>(model.size()) + 5000);
                ASSERT_TRUE(file->Seek(position));
                break;
            }
            case 1:
                position = static_cast<std::int64_t>(model.size());
                ASSERT_TRUE(file->SeekToEnd());
                break;
            case 2:
            case 3: {
                data.resize(bytes);
                for (char& c : data) c = static_cast<char>(next(256));
                ASSERT_EQ(file->Write(data.data(), bytes), bytes);
                const std::size_t end = static_cast<std::size_t>(position) + bytes;
                if (model.size() < end) model.resize(end, '\0');
                model.replace(position, bytes, data.data(), bytes);
                position += bytes;
                break;
            }
            default: {
                got.assign(bytes, 'x');
                const std::size_t expected =
                    position < static_cast<std::int64_t>(model.size())
                        ? std::min<std::size_t>(bytes, model.size() - position)
                        : 0;
                ASSERT_EQ(file->Read(got.data(), bytes), expected) << "step " << step;
                ASSERT_EQ(std::string(got.data(), expected),
                          expected ? model.substr(position, expected) : std::string())
                    << "step " << step;
                position += expected;
                break;
            }
        }
        ASSERT_EQ(file->Size(), static_cast<std::int64_t>(model.size())) << "step " << step;
    }
}

// On a full file system gathered bytes are lost when they are flushed: Flush says so, a read
// that would have to flush them first reads nothing, and the size drops to what the file holds.
TEST(TempFileTest, AFlushThatCannotWriteIsReported) {
    auto file = TempFile::Create();
    ASSERT_NE(file, nullptr);
    const std::vector<char> block(1024, 'x');
    test::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Active());
    for (int i = 0; i < 8; ++i) ASSERT_EQ(file->Write(block.data(), block.size()), block.size());
    EXPECT_FALSE(file->Flush());
    EXPECT_EQ(file->Size(), 4096);

    ASSERT_TRUE(file->SeekToEnd());
    ASSERT_EQ(file->Write(block.data(), block.size()), block.size());  // gathered, not yet written
    std::vector<char> got(1024);
    ASSERT_TRUE(file->Rewind());
    EXPECT_EQ(file->Read(got.data(), got.size()), 0u);

    ASSERT_TRUE(file->Rewind());
    EXPECT_EQ(file->Read(got.data(), got.size()), got.size());  // what did reach the file
    EXPECT_EQ(got, block);
}

TEST(TempFileTest, RefusesNegativeOffsets) {
    auto file = TempFile::Create();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->Seek(-1));
    EXPECT_TRUE(file->Rewind());
}

// A full disk (the test budget) shows in the write that reaches the file: a large direct write,
// or the flush of gathered small ones, comes up short and Error() names the reason; the file then
// holds only what was stored.
TEST(TempFileTest, FullDiskShowsInTheWriteThatReachesTheFile) {
    struct Case {
        std::size_t writeBytes;
        int writes;
    };
    for (const Case c : {Case{200000, 1}, Case{1000, 300}}) {
        auto file = TempFile::Create();
        ASSERT_NE(file, nullptr);
        SetTempFileWriteBudgetForTesting(100000);
        const std::vector<char> data(c.writeBytes, 'x');
        std::size_t taken = 0;
        for (int i = 0; i < c.writes; ++i) taken += file->Write(data.data(), data.size());
        const bool flushed = file->Flush();
        SetTempFileWriteBudgetForTesting(-1);
        EXPECT_FALSE(flushed && taken == c.writeBytes * c.writes) << c.writeBytes;
        EXPECT_EQ(file->Error(), std::errc::no_space_on_device) << c.writeBytes;
        EXPECT_LE(file->Size(), 100000) << c.writeBytes;
    }
    auto healthy = TempFile::Create();
    ASSERT_NE(healthy, nullptr);
    EXPECT_EQ(healthy->Write("abc", 3), 3u);
    EXPECT_TRUE(healthy->Flush());
    EXPECT_FALSE(healthy->Error());
}

}  // namespace
}  // namespace pitchloom
