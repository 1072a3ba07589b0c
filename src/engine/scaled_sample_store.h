// ScaledSampleStore: the analyser's samples, kept outside memory. The raw 16-bit samples of every
// block go to an anonymous temporary file (1024 bytes a block, 88 KB per second of sound) with the
// gain they were added with; a read turns them into the scaled doubles s * gain / 32768, computed
// exactly as they were when the block was added, so that a stored and a recomputed sample are the
// same bits.
//
// Writes are gathered and reach the file in large pieces; the store checks every one of them, and
// after a failed or short write (a full file system), or a read that cannot be made, it is failed
// for good: appends and reads report failure from then on. Not thread safe: one owner, one thread
// at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/temp_file.h"

namespace pitchloom {

class ScaledSampleStore {
  public:
    static constexpr double kSampleScale = 3.0517578125e-05;  // 1 / 32768: 16-bit to -1 ... 1

    // A store with its own temporary file; null when none can be created.
    static std::unique_ptr<ScaledSampleStore> Create();

    // The scaled value of a raw sample, as every read computes it.
    static double Scale(std::int16_t sample, double gain) { return sample * gain * kSampleScale; }

    // Appends n raw samples added with `gain`. False when the store has failed, now or earlier.
    bool Append(const std::int16_t* samples, int n, double gain);
    // The scaled samples first ... first + count - 1 into out; positions before the start and at or
    // after `end` (at most the samples stored) read 0.0. False when the file cannot be read.
    bool Read(std::int64_t first, int count, std::int64_t end, double* out);

    // Puts gathered appends into the file, as the first read after them does. False when the store
    // has failed, now or earlier.
    bool FlushAppends();

    std::int64_t SampleCount() const { return m_samples; }
    bool Failed() const { return m_failed; }
    TempFile* File() { return m_file.get(); }

  private:
    // A stretch of samples added with one gain, from `first` to the next stretch.
    struct GainRun {
        std::int64_t first;
        double gain;
    };
    static constexpr int kChunkSamples = 4096;  // raw samples converted per step of a read

    explicit ScaledSampleStore(std::unique_ptr<TempFile> file) : m_file(std::move(file)) {}
    // Reads raw samples first ... first + count - 1 (all stored) and scales them into out.
    bool ReadStored(std::int64_t first, int count, double* out);

    std::unique_ptr<TempFile> m_file;
    std::vector<GainRun> m_gains;
    std::int64_t m_samples = 0;
    bool m_unflushed = false;
    bool m_failed = false;
};

}  // namespace pitchloom
