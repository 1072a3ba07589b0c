/*
 * Keeps raw 16-bit samples in a temporary file beside a list of gain runs, and reads them back as
 * scaled doubles. Append writes each batch after the previous one and opens a new run where the
 * gain differs from the last run's; FlushAppends pushes pending writes to the file; Read flushes
 * first, zero-fills positions outside the stored range, and ReadStored scales the rest chunk by
 * chunk. Any failed write, flush or read sets m_failed, after which Append, FlushAppends and Read
 * all return false.
 */
#include "engine/scaled_sample_store.h"

#include <algorithm>
#include <new>

namespace pitchloom {

namespace {

constexpr std::int64_t kSampleBytes = sizeof(std::int16_t);

}  // namespace

std::unique_ptr<ScaledSampleStore> ScaledSampleStore::Create() {
    std::unique_ptr<TempFile> file = TempFile::Create();
    if (!file) return nullptr;
    return std::unique_ptr<ScaledSampleStore>(new (std::nothrow)
                                                  ScaledSampleStore(std::move(file)));
}

bool ScaledSampleStore::Append(const std::int16_t* samples, int n, double gain) {
    if (m_failed) return false;
    // Every sample is stored little-endian, as the platform's own 16-bit integers are.
    const std::size_t bytes = static_cast<std::size_t>(n) * kSampleBytes;
    // Seeking to the byte after the last stored sample is needed because a read may have moved the
    // file position.
    if (!m_file->Seek(m_samples * kSampleBytes) || m_file->Write(samples, bytes) != bytes) {
        m_failed = true;
        return false;
    }
    m_unflushed = true;
    // Gains compare as bits: a run changes only where the scaling could.
    if (m_gains.empty() || !(m_gains.back().gain == gain)) m_gains.push_back({m_samples, gain});
    m_samples += n;
    return true;
}

bool ScaledSampleStore::FlushAppends() {
    if (m_failed) return false;
    if (!m_unflushed) return true;
    m_unflushed = false;
    if (!m_file->Flush()) m_failed = true;
    return !m_failed;
}

bool ScaledSampleStore::Read(std::int64_t first, int count, std::int64_t end, double* out) {
    if (!FlushAppends()) return false;
    end = std::min(end, m_samples);
    const std::int64_t readFirst = std::max<std::int64_t>(first, 0);
    const std::int64_t readEnd = std::min<std::int64_t>(first + count, end);
    // Example: first = -3, count = 10, end = 100 gives leading = 3, readFirst = 0, readEnd = 7,
    // stored = 7 and no trailing zeros.
    const int leading = static_cast<int>(std::clamp<std::int64_t>(-first, 0, count));
    const int stored = static_cast<int>(std::max<std::int64_t>(readEnd - readFirst, 0));
    std::fill(out, out + leading, 0.0);
    if (stored > 0 && !ReadStored(readFirst, stored, out + leading)) {
        m_failed = true;
        return false;
    }
    std::fill(out + leading + stored, out + count, 0.0);
    return true;
}

bool ScaledSampleStore::ReadStored(std::int64_t first, int count, double* out) {
    std::int16_t raw[kChunkSamples];
    // The gain run of the first sample; later runs start where the samples reach them.
    auto run = std::upper_bound(m_gains.begin(), m_gains.end(), first,
                                [](std::int64_t at, const GainRun& r) { return at < r.first; });
    // The first Append always opens a run at sample 0, so for first >= 0 the run before
    // upper_bound's result exists and holds `first`.
    --run;
    if (!m_file->Seek(first * kSampleBytes)) return false;
    for (int done = 0; done < count;) {
        const int n = std::min(count - done, kChunkSamples);
        const std::size_t bytes = static_cast<std::size_t>(n) * kSampleBytes;
        if (m_file->Read(raw, bytes) != bytes) return false;
        for (int i = 0; i < n;) {
            const std::int64_t at = first + done + i;
            while (run + 1 != m_gains.end() && (run + 1)->first <= at) ++run;
            const std::int64_t runEnd = run + 1 != m_gains.end() ? (run + 1)->first : at + n;
            // Runs at 0 and 100, reading from 98: span is 2 with the first gain, then the run
            // advances and the rest take the second.
            const int span = static_cast<int>(std::min<std::int64_t>(n - i, runEnd - at));
            const double gain = run->gain;
            double* target = out + done + i;
            for (int j = 0; j < span; ++j) target[j] = Scale(raw[i + j], gain);
            i += span;
        }
        done += n;
    }
    return true;
}

}  // namespace pitchloom
