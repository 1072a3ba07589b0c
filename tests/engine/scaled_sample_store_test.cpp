#include "engine/scaled_sample_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/file_size_limit.h"

namespace pitchloom {
namespace {

// Blocks of 512 raw samples, each with the gain it was added with; reads scale every sample by
// its own block's gain, to the bits s * gain / 32768 gives, and read zeros before the start and
// at or after the end they are given.
TEST(ScaledSampleStoreTest, ReadsScaleEachSampleByTheGainItWasAddedWith) {
    auto store = ScaledSampleStore::Create();
    ASSERT_NE(store, nullptr);
    const double gains[] = {1.0, 1.0, 2.5, 1.0 / 3.0, 1.0 / 3.0, 7.0};
    std::vector<std::int16_t> raw;
    std::vector<double> gainOf;
    for (double gain : gains) {
        std::vector<std::int16_t> block(512);
        for (int i = 0; i < 512; ++i) {
            block[i] = static_cast<std::int16_t>((raw.size() * 37 + i * 101) % 65536 - 32768);
        }
        ASSERT_TRUE(store->Append(block.data(), 512, gain));
        raw.insert(raw.end(), block.begin(), block.end());
        gainOf.insert(gainOf.end(), 512, gain);
    }
    const std::int64_t stored = static_cast<std::int64_t>(raw.size());
    ASSERT_EQ(store->SampleCount(), stored);
    auto expected = [&](std::int64_t at, std::int64_t end) {
        return at >= 0 && at < end ? raw[at] * gainOf[at] * (1.0 / 32768.0) : 0.0;
    };
    struct Range {
        std::int64_t first;
        int count;
        std::int64_t end;
    };
    for (const Range r :
         {Range{0, 3072, stored}, Range{-700, 2000, stored}, Range{1000, 1100, stored},
          Range{2900, 800, stored}, Range{100, 8192, 2048}, Range{-9000, 100, stored},
          Range{5000, 9000, stored + 5000}}) {
        std::vector<double> got(r.count, -1.0);
        ASSERT_TRUE(store->Read(r.first, r.count, r.end, got.data()));
        for (int i = 0; i < r.count; ++i) {
            ASSERT_EQ(got[i], expected(r.first + i, std::min(r.end, stored)))
                << "read from " << r.first << ", sample " << i;
        }
    }
}

// A store whose writes do not reach the file (a full file system) fails for good: the append or
// the read that finds out reports it, and so does every call after it.
TEST(ScaledSampleStoreTest, AWriteThatDoesNotReachTheFileFailsTheStore) {
    auto store = ScaledSampleStore::Create();
    ASSERT_NE(store, nullptr);
    const std::vector<std::int16_t> block(512, 1000);
    test::FileSizeLimit limit(10 * 1024);
    ASSERT_TRUE(limit.Active());
    for (int b = 0; b < 20; ++b) ASSERT_TRUE(store->Append(block.data(), 512, 1.0));  // gathered
    std::vector<double> out(512);
    EXPECT_FALSE(store->Read(0, 512, store->SampleCount(), out.data()));
    EXPECT_TRUE(store->Failed());
    EXPECT_FALSE(store->Append(block.data(), 512, 1.0));
    EXPECT_FALSE(store->Read(0, 512, store->SampleCount(), out.data()));

    auto large = ScaledSampleStore::Create();
    ASSERT_NE(large, nullptr);
    bool appended = true;
    for (int b = 0; b < 200 && appended; ++b) appended = large->Append(block.data(), 512, 1.0);
    EXPECT_FALSE(appended);  // a full gathering buffer is written while appending
    EXPECT_TRUE(large->Failed());
}

}  // namespace
}  // namespace pitchloom
