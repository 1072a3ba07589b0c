#include "engine/conversion_engine.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/frame_analysis.h"
#include "engine/note_assignment.h"
#include "engine/note_cleaning.h"
#include "engine/pitch_correction.h"
#include "engine/segment_marking.h"
#include "engine/wave_input.h"
#include "platform/riff_reader.h"
#include "platform/temp_file.h"

namespace pitchloom {

namespace {

// Progress intervals: a report (and a look at pause and stop) after every K items of a stage.
constexpr std::uint32_t kReadingInterval = 500;
constexpr std::uint32_t kStoringInterval = 300;
constexpr std::uint32_t kTransformingInterval = 20;
constexpr std::uint32_t kAnalysingInterval = 50;
constexpr std::uint32_t kDecidingInterval = 100;

// The searched pitches run from a quarter tone below A0 to 2^7.375 times A0, in bins of the
// 8192-point spectrum.
constexpr double kA0Bin = layout::A0Bin(layout::kLargeFftSize);
constexpr double kMinPitchOctaves = -0.041666666666666664;
constexpr double kMaxPitchOctaves = 7.375;

}  // namespace

// One run of the worker: the resources that live only for the run, released by their owners on
// every exit, and the stage steps that use them.
class ConversionEngine::Run {
  public:
    Run(ConversionEngine& engine, EngineCallback callback)
        : m_engine(engine), m_callback(std::move(callback)) {}

    EngineError Execute();
    void ReportEnd(EngineError error);

  private:
    // The stages up to the spectra, and those from the frame records on.
    EngineError PrepareSpectra();
    EngineError AnalyseAndDecide();
    // Runs `stages`; a failed allocation anywhere in them ends the run like any other failure.
    template <typename Stages>
    static EngineError OrAllocFailed(Stages stages);
    EngineError Open();
    EngineError ReadBlocks();
    EngineError StoreBlocks();
    EngineError TransformFrames();
    EngineError AllocateRecords();
    EngineError AnalyseFrames();
    EngineError DecideFrames();

    // Enters a stage and walks its n items with the progress rule; `step` may end the run.
    template <typename ItemStep>
    EngineError WalkItems(EngineState state, std::uint32_t interval, ItemStep step);
    void EnterStage(EngineState state);
    // The progress rule after item i of n: report, wait while paused, and tell whether to go on.
    bool ProgressPoint(std::uint32_t i, std::uint32_t n, std::uint32_t interval);
    void FinishStage(std::uint32_t n);
    void WaitWhilePaused();
    bool StopRequested() const { return m_engine.m_stopFlag.load() != 0; }
    // TempFileFailed once the analyser's sample store has failed (its samples would read as
    // missing from then on), keeping the system's reason for the caller; otherwise None.
    EngineError StoreError() const;
    AnalysisContext Context() const;

    ConversionEngine& m_engine;
    EngineCallback m_callback;
    EngineState m_stage = EngineState::Idle;
    // The wave file. It also serves as the sample store: Storing reads the data chunk a second
    // time instead of a temporary copy of it, so that the analyser's store of raw samples is the
    // only bulk data a run writes.
    RiffReader m_wave;
    std::uint64_t m_dataOffset = 0;  // the first sample in the wave file
    SamplePeaks m_peaks;
    double m_gain = 1.0;
    bool m_analyzerIsThisRuns = false;
};

void ConversionEngine::Run::EnterStage(EngineState state) {
    m_stage = state;
    m_engine.SetState(state);
    if (m_callback) m_callback(state, 0.0, 0, EngineError::None);
}

void ConversionEngine::Run::WaitWhilePaused() {
    while (m_engine.m_pauseFlag.load() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseSleepMs));
    }
}

bool ConversionEngine::Run::ProgressPoint(std::uint32_t i, std::uint32_t n,
                                          std::uint32_t interval) {
    if (i % interval != interval - 1) return true;
    if (m_callback) {
        m_callback(m_stage, static_cast<double>(i + 1) / n, static_cast<int>(i + 1),
                   EngineError::None);
    }
    WaitWhilePaused();
    return !StopRequested();
}

void ConversionEngine::Run::FinishStage(std::uint32_t n) {
    if (m_callback) m_callback(m_stage, 1.0, static_cast<int>(n), EngineError::None);
}

EngineError ConversionEngine::Run::StoreError() const {
    if (!m_engine.m_analyzer->StoreFailed()) return EngineError::None;
    const TempFile* store = m_engine.m_analyzer->GetSampleFile();
    if (store != nullptr && store->Error()) m_engine.m_failureCause = store->Error();
    return EngineError::TempFileFailed;
}

AnalysisContext ConversionEngine::Run::Context() const {
    AnalysisContext context;
    context.analyzer = m_engine.m_analyzer.get();
    context.records = m_engine.m_frameRecords.get();
    context.frameCount = static_cast<int>(m_engine.m_frameCount);
    context.everyTransitionOnsets = m_engine.m_everyTransitionOnsets;
    context.transitionOnsets = m_engine.m_transitionOnsets;
    context.brightnessIndex = m_engine.m_brightnessIndex;
    context.cleanNotes = m_engine.m_cleanNotes;
    context.minPitchBin = m_engine.m_minPitchBin;
    context.maxPitchBin = m_engine.m_maxPitchBin;
    return context;
}

EngineError ConversionEngine::Run::Open() {
    EnterStage(EngineState::Opening);
    // The format fields change only once the format has been read (and before it is tested).
    WaveFormat format{m_engine.m_sampleRate, m_engine.m_bitsPerSample, m_engine.m_channels};
    std::uint32_t dataBytes = 0;
    const EngineError opened = OpenWaveData(m_wave, m_engine.m_wavePath, format, dataBytes);
    m_dataOffset = m_wave.Position();
    m_engine.m_sampleRate = format.sampleRate;
    m_engine.m_bitsPerSample = format.bitsPerSample;
    m_engine.m_channels = format.channels;
    if (opened != EngineError::None) return opened;

    m_engine.m_readBuffer.reset();
    m_engine.m_dataBytes = dataBytes;
    m_engine.m_frameCount = dataBytes / kBlockBytes;

    m_engine.m_readBuffer.reset(new (std::nothrow) std::uint8_t[kBlockBytes]());
    if (!m_engine.m_readBuffer) return EngineError::AllocFailed;

    WaitWhilePaused();
    if (StopRequested()) return EngineError::Stopped;

    m_engine.m_analyzer.reset();
    m_engine.m_analyzer = SpectrumAnalyzer::Create();
    if (!m_engine.m_analyzer) return EngineError::AnalyzerFailed;
    m_analyzerIsThisRuns = true;
    return EngineError::None;
}

template <typename ItemStep>
EngineError ConversionEngine::Run::WalkItems(EngineState state, std::uint32_t interval,
                                             ItemStep step) {
    EnterStage(state);
    const std::uint32_t n = m_engine.m_frameCount;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A store that failed in this step, or in a buffered write of an earlier one, ends the run;
        // asked even after a failed step, so that the system's reason is kept.
        EngineError error = step(i);
        const EngineError stored = StoreError();
        if (error == EngineError::None) error = stored;
        if (error != EngineError::None) return error;
        if (!ProgressPoint(i, n, interval)) return EngineError::Stopped;
    }
    FinishStage(n);
    return EngineError::None;
}

EngineError ConversionEngine::Run::ReadBlocks() {
    std::uint8_t* buffer = m_engine.m_readBuffer.get();
    const EngineError error = WalkItems(EngineState::Reading, kReadingInterval, [&](std::uint32_t) {
        const std::size_t got = m_wave.Read(buffer, kBlockBytes);
        if (got == 0) return EngineError::ReadFailed;
        // A block the file delivers only in part (a data size beyond the file's end) is completed
        // with silence.
        std::memset(buffer + got, 0, kBlockBytes - got);
        std::int16_t samples[kBlockSamples];
        DecodeSamples(buffer, kBlockSamples, samples);
        TrackPeaks(samples, kBlockSamples, m_peaks);
        return EngineError::None;
    });
    if (error != EngineError::None) return error;
    m_engine.m_readBuffer.reset();
    m_gain = NormalisationGain(m_peaks, m_engine.m_normalise);
    return EngineError::None;
}

// The blocks are read again from the wave file, exactly as Reading read them (a block the file
// delivers only in part is completed with silence). A block the analyser cannot store ends the
// run: a conversion of what was not stored would be wrong, not merely incomplete.
EngineError ConversionEngine::Run::StoreBlocks() {
    if (!m_wave.SeekTo(m_dataOffset)) return EngineError::ReadFailed;
    const EngineError error = WalkItems(EngineState::Storing, kStoringInterval, [&](std::uint32_t) {
        std::uint8_t bytes[kBlockBytes];
        const std::size_t got = m_wave.Read(bytes, kBlockBytes);
        if (got == 0) return EngineError::ReadFailed;
        std::memset(bytes + got, 0, kBlockBytes - got);
        std::int16_t samples[kBlockSamples];
        DecodeSamples(bytes, kBlockSamples, samples);
        if (m_engine.m_analyzer->AddBlock(samples, kBlockSamples, m_gain) < 0) {
            return EngineError::TempFileFailed;
        }
        return EngineError::None;
    });
    if (error == EngineError::None) m_wave.Close();
    return error;
}

// A frame fails only when the analyser's store has failed (a write that never reached the file).
EngineError ConversionEngine::Run::TransformFrames() {
    return WalkItems(EngineState::Transforming, kTransformingInterval, [&](std::uint32_t f) {
        if (m_engine.m_analyzer->ComputeFrame(static_cast<int>(f)) < 0) {
            return EngineError::TempFileFailed;
        }
        return EngineError::None;
    });
}

EngineError ConversionEngine::Run::AllocateRecords() {
    m_engine.m_frameRecords.reset();
    m_engine.m_recordCount = 0;
    m_engine.m_frameRecords.reset(new (std::nothrow) FrameRecord[m_engine.m_frameCount]());
    if (!m_engine.m_frameRecords) return EngineError::AllocFailed;
    m_engine.m_recordCount = m_engine.m_frameCount;
    return EngineError::None;
}

EngineError ConversionEngine::Run::AnalyseFrames() {
    const AnalysisContext context = Context();
    const EngineError error =
        WalkItems(EngineState::Analysing, kAnalysingInterval, [&](std::uint32_t f) {
            AnalyzeFrame(context, static_cast<int>(f));
            return EngineError::None;
        });
    if (error == EngineError::None) MarkSegments(context);
    return error;
}

EngineError ConversionEngine::Run::DecideFrames() {
    const AnalysisContext context = Context();
    const EngineError error =
        WalkItems(EngineState::Deciding, kDecidingInterval, [&](std::uint32_t f) {
            CorrectFramePitch(context, static_cast<int>(f));
            return EngineError::None;
        });
    if (error == EngineError::None) {
        AssignNotes(context);
        if (context.cleanNotes != 0) CleanNotes(context.records, context.frameCount);
    }
    return error;
}

template <typename Stages>
EngineError ConversionEngine::Run::OrAllocFailed(Stages stages) {
    try {
        return stages();
    } catch (const std::bad_alloc&) {
        return EngineError::AllocFailed;
    }
}

EngineError ConversionEngine::Run::PrepareSpectra() {
    EngineError error = Open();
    if (error == EngineError::None) error = ReadBlocks();
    if (error == EngineError::None) error = StoreBlocks();
    if (error == EngineError::None) error = TransformFrames();
    return error;
}

EngineError ConversionEngine::Run::AnalyseAndDecide() {
    EngineError error = AllocateRecords();
    if (error == EngineError::None) error = AnalyseFrames();
    if (error == EngineError::None) error = DecideFrames();
    return error;
}

EngineError ConversionEngine::Run::Execute() {
    const EngineError error = OrAllocFailed([this] { return PrepareSpectra(); });
    if (error != EngineError::None) {
        // Every exit up to here frees the read buffer; an analyser made by this run goes too, while
        // the previous run's results survive an exit before they are replaced.
        m_engine.m_readBuffer.reset();
        if (m_analyzerIsThisRuns) m_engine.m_analyzer.reset();
        return error;
    }
    // From here on the records and the analyser stay, complete or not, like after a stop.
    return OrAllocFailed([this] { return AnalyseAndDecide(); });
}

void ConversionEngine::Run::ReportEnd(EngineError error) {
    if (error == EngineError::Stopped) m_engine.m_stopFlag.store(0);
    m_wave.Close();
    m_engine.SetState(EngineState::Idle);
    if (!m_callback) return;
    if (error == EngineError::None) {
        m_callback(EngineState::Idle, 1.0, static_cast<int>(m_engine.m_frameCount), error);
    } else {
        m_callback(EngineState::Idle, 0.0, 0, error);
    }
}

ConversionEngine* CreateConversionEngine() { return new (std::nothrow) ConversionEngine(); }

void DestroyConversionEngine(ConversionEngine* engine) { delete engine; }

ConversionEngine::ConversionEngine()
    : m_minPitchBin(std::pow(2.0, kMinPitchOctaves) * kA0Bin),
      m_maxPitchBin(std::pow(2.0, kMaxPitchOctaves) * kA0Bin) {}

ConversionEngine::~ConversionEngine() {
    std::thread worker;
    std::thread finishing;
    {
        std::lock_guard lock(m_workerMutex);
        worker = std::move(m_worker);
        finishing = std::move(m_finishingWorker);
    }
    JoinUnlessSelf(finishing);
    JoinUnlessSelf(worker);
}

// A worker cannot wait for its own end: one that drops its own handle (a Start or the engine's
// destruction from inside its final report) lets itself go, since it touches nothing of the
// engine after that report.
void ConversionEngine::JoinUnlessSelf(std::thread& worker) {
    if (!worker.joinable()) return;
    if (worker.get_id() == std::this_thread::get_id()) {
        worker.detach();
    } else {
        worker.join();
    }
}

void ConversionEngine::SetState(EngineState state) { m_state.store(state); }

void ConversionEngine::Worker() {
    // The run takes the callback over (a move, which cannot fail for want of memory): a Start
    // from inside the final report sets the next run's while this one is still executing.
    Run run(*this, std::move(m_callback));
    const EngineError error = run.Execute();
    run.ReportEnd(error);
}

EngineState ConversionEngine::Start(const EngineStartOptions& options, EngineCallback callback) {
    // The run claims the engine before its worker exists, so that a second Start issued before the
    // worker has announced its first stage cannot put a second worker on the same engine.
    EngineState state = EngineState::Idle;
    if (!m_state.compare_exchange_strong(state, EngineState::Opening)) {
        return state;
    }
    m_wavePath = options.wavePath;
    m_failureCause.clear();
    m_normalise = options.normalise ? 1 : 0;
    m_everyTransitionOnsets = options.everyTransitionOnsets ? 1 : 0;
    m_transitionOnsets = options.transitionOnsets ? 1 : 0;
    m_brightnessIndex = options.brightnessGain + 1;
    m_cleanNotes = options.cleanNotes ? 1 : 0;
    m_callback = std::move(callback);
    {
        // The previous worker has made its final report, but may still be inside it: the next
        // job is started from there, directly or while the report waits for the user-interface
        // thread. It is kept until the next Start, by which time that report has returned, and
        // joined then (or by the destructor); the one kept before it is joined now. The lock keeps
        // a Start from a very short run's final report from racing this one's hand-over.
        std::lock_guard lock(m_workerMutex);
        JoinUnlessSelf(m_finishingWorker);
        m_finishingWorker = std::move(m_worker);
        try {
            m_worker = std::thread(&ConversionEngine::Worker, this);
        } catch (...) {
            SetState(EngineState::Idle);  // no run was started: the engine stays free
            throw;
        }
    }
    return m_state.load();
}

EngineState ConversionEngine::Stop() {
    const EngineState state = m_state.load();
    if (state != EngineState::Idle) {
        m_stopFlag.store(1);
        m_pauseFlag.store(0);
    }
    return state;
}

int ConversionEngine::Resume() {
    m_pauseFlag.store(0);
    return 0;
}

int ConversionEngine::Pause() {
    m_pauseFlag.store(1);
    return 1;
}

EngineState ConversionEngine::GetState() { return m_state.load(); }
int ConversionEngine::IsPaused() { return m_pauseFlag.load(); }

const FrameRecord* ConversionEngine::GetFrameRecord(int index) {
    // The records may still be those of an earlier run with another frame count (a run that ended
    // before replacing them), so the index is checked against both counts.
    if (!m_frameRecords || index < 0 || index >= static_cast<int>(m_frameCount) ||
        index >= static_cast<int>(m_recordCount)) {
        return nullptr;
    }
    return &m_frameRecords[index];
}

SpectrumAnalyzer* ConversionEngine::GetAnalyzer() { return m_analyzer.get(); }
int ConversionEngine::GetSampleRate() { return m_sampleRate; }
int ConversionEngine::GetBitsPerSample() { return m_bitsPerSample; }
int ConversionEngine::GetChannels() { return m_channels; }
int ConversionEngine::GetDataBytes() { return static_cast<int>(m_dataBytes); }
int ConversionEngine::GetFrameCount() { return static_cast<int>(m_frameCount); }

}  // namespace pitchloom
