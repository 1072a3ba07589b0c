// AnalysisState: what the per-frame analysis carries from one frame to the next and from one file
// to the next for the whole life of the process: a ring of recent noise-floor estimates for each
// spectrum size, and the release reference of each of the three envelope-phase passes.
//
// Every conversion in the process shares the one instance that Process() returns, so the second
// file's first frames still see the first file's last estimates. Nothing is locked: only one
// conversion runs at a time. Reset() exists for tests, so that they do not depend on their order.
#pragma once

#include <cstdint>

namespace pitchloom {

// The last 16 noise-floor estimates of one spectrum size.
class NoiseFloorHistory {
  public:
    static constexpr int kSlots = 16;

    // Stores an estimate in the next slot and returns the mean of the filled slots.
    double Push(double estimate);
    int Count() const { return m_count; }

  private:
    double m_values[kSlots] = {};
    int m_count = 0;
    int m_next = 0;
};

// The three envelope-phase passes of one frame's analysis; each keeps its own release reference.
enum class PhasePass : int { Current = 0, Previous = 1, Final = 2 };

class AnalysisState {
  public:
    static constexpr int kSpectrumSizes = 3;  // 8192, 2048 and 512 points, in that order
    static constexpr int kPhasePasses = 3;

    // The instance shared by every conversion in the process.
    static AnalysisState& Process();

    // Back to the state at start-up: empty rings and references 0. For tests only.
    void Reset();

    NoiseFloorHistory& History(int spectrumSizeIndex) { return m_history[spectrumSizeIndex]; }
    // The level byte above which a Release frame may rise into a new attack.
    std::uint8_t& ReleaseReference(PhasePass pass) {
        return m_releaseReference[static_cast<int>(pass)];
    }

  private:
    NoiseFloorHistory m_history[kSpectrumSizes];
    std::uint8_t m_releaseReference[kPhasePasses] = {};
};

}  // namespace pitchloom
