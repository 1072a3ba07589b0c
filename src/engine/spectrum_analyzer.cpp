// Stand-in until the spectra are computed: stores nothing, so every read reports a missing frame.
#include "engine/spectrum_analyzer.h"

namespace pitchloom {

std::unique_ptr<SpectrumAnalyzer> SpectrumAnalyzer::Create(int sampleRate, int fftSize, int hop) {
    return std::unique_ptr<SpectrumAnalyzer>(new SpectrumAnalyzer(sampleRate, fftSize, hop));
}
SpectrumAnalyzer::SpectrumAnalyzer(int sampleRate, int fftSize, int hop)
    : m_sampleRate(sampleRate), m_fftSize(fftSize), m_hop(hop) {}
SpectrumAnalyzer::~SpectrumAnalyzer() = default;
int SpectrumAnalyzer::AddBlock(const std::int16_t*, int, double) { return ++m_blockCount; }
int SpectrumAnalyzer::ComputeFrame(int frame) { return frame + 1; }
int SpectrumAnalyzer::GetBlockCount() { return m_blockCount; }
TempFile* SpectrumAnalyzer::GetSampleFile() { return m_sampleFile.get(); }
TempFile* SpectrumAnalyzer::GetSpectrumFile(int) { return nullptr; }
const double* SpectrumAnalyzer::ReadSamples(int, int) { return nullptr; }
const double* SpectrumAnalyzer::ReadSpectrum(int, int) { return nullptr; }
double SpectrumAnalyzer::GetBlockLevel(int) { return 0.0; }
double SpectrumAnalyzer::GetNoiseFloor() { return m_noiseFloor; }
double SpectrumAnalyzer::GetPeakLogMagnitude(int, int) { return kMissingPeakLogMagnitude; }

}  // namespace pitchloom
