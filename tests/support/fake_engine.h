// Test fake: an engine that serves given frame records and runs nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/conversion_engine.h"
#include "engine/frame_record.h"

namespace pitchloom::test {

// Serves `records` from frame `first` on and silent records elsewhere, for frameCount frames.
class FakeEngine : public IConversionEngine {
  public:
    // This form serves the records from frame 0 on and reports exactly as many frames as there are
    // records.
    explicit FakeEngine(std::vector<FrameRecord> records)
        : FakeEngine(records, static_cast<int>(records.size())) {}
    FakeEngine(std::vector<FrameRecord> records, int frameCount, int first = 0)
        : m_records(std::move(records)), m_frameCount(frameCount), m_first(first) {}

    // Start ignores its options and callback, so no frame is ever produced or delivered, and the
    // state stays Idle; tests read frames only through GetFrameRecord.
    EngineState Start(const EngineStartOptions&, EngineCallback) override {
        return EngineState::Idle;
    }
    EngineState Stop() override { return EngineState::Idle; }
    int Resume() override { return 0; }
    int Pause() override { return 0; }
    EngineState GetState() override { return EngineState::Idle; }
    int IsPaused() override { return 0; }
    const FrameRecord* GetFrameRecord(int index) override {
        if (index < 0 || index >= m_frameCount) {
            return nullptr;
        }
        // Maps a frame index to a record. Example: with first 10, three records and frameCount 20,
        // index 11 gives m_records[1], index 5 or 13 gives the silent record, and index 20 or -1
        // gives null.
        const int k = index - m_first;
        return k >= 0 && k < static_cast<int>(m_records.size()) ? &m_records[k] : &m_silent;
    }
    SpectrumAnalyzer* GetAnalyzer() override { return nullptr; }
    int GetSampleRate() override { return 44100; }
    int GetBitsPerSample() override { return 16; }
    int GetChannels() override { return 1; }
    // Reports 1024 bytes per frame.
    int GetDataBytes() override { return m_frameCount * 1024; }
    int GetFrameCount() override { return m_frameCount; }

    // Changes only which indices GetFrameRecord accepts; the records and first stay as they are.
    void SetFrameCount(int frameCount) { m_frameCount = frameCount; }

  private:
    std::vector<FrameRecord> m_records;
    int m_frameCount;
    int m_first;
    // One value-initialised record, returned for every frame in range that falls outside
    // m_records.
    FrameRecord m_silent{};
};

}  // namespace pitchloom::test
