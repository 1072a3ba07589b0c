// The process-wide noise-floor rings and release references of the per-frame analysis.
#include "engine/analysis_state.h"

#include "platform/dsp.h"

namespace pitchloom {

double NoiseFloorHistory::Push(double estimate) {
    m_values[m_next] = estimate;
    if (m_count < kSlots) {
        ++m_count;
    }
    const double mean = Mean(m_values, m_count);
    m_next = (m_next + 1) % kSlots;
    return mean;
}

AnalysisState& AnalysisState::Process() {
    static AnalysisState state;
    return state;
}

void AnalysisState::Reset() { *this = AnalysisState(); }

}  // namespace pitchloom
