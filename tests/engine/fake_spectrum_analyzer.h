// FakeSpectrumAnalyzer: serves hand-made log spectra to the passes under test and counts the
// reads of each size. Spectra not set read as a flat -1.0 (below every noise floor of 0). Like
// the real analyser it hands out one shared buffer that every read overwrites.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/spectrum_analyzer.h"

namespace pitchloom {

class FakeSpectrumAnalyzer : public SpectrumAnalyzer {
  public:
    FakeSpectrumAnalyzer() : SpectrumAnalyzer() {}

    static int StoredBins(int size) { return size == 512 ? kStoredBins512 : kStoredBins8192; }

    void SetSpectrum(int frame, int size, std::vector<double> values) {
        values.resize(StoredBins(size), -1.0);
        m_spectra[{frame, size}] = std::move(values);
    }

    const double* ReadSpectrum(int frame, int size) override {
        if (size != 512 && size != 2048 && size != 8192) return nullptr;
        ++m_reads[size];
        m_readOrder.push_back(size);
        const auto found = m_spectra.find({frame, size});
        // Exactly the stored bins, so that a read past them shows under the address sanitizer.
        m_shared.assign(StoredBins(size), -1.0);
        if (found != m_spectra.end()) m_shared = found->second;
        return m_shared.data();
    }

    LogSpectrum* ReadLogSpectrum(int frame, int size) override {
        return ServeLogs(ReadSpectrum(frame, size), size);
    }

    int Reads(int size) const {
        const auto found = m_reads.find(size);
        return found == m_reads.end() ? 0 : found->second;
    }
    const std::vector<int>& ReadOrder() const { return m_readOrder; }
    void ClearReads() {
        m_reads.clear();
        m_readOrder.clear();
    }

  private:
    std::map<std::pair<int, int>, std::vector<double>> m_spectra;
    std::map<int, int> m_reads;
    std::vector<int> m_readOrder;
    std::vector<double> m_shared;
};

}  // namespace pitchloom
