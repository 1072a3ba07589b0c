#include "cli/converter.h"

#include <filesystem>
#include <span>

#include "cli/conversion_runner.h"
#include "cli/frames_csv.h"
#include "job/conversion_job.h"
#include "job/instrument_names.h"
#include "job/string_table.h"
#include "midi/midi_instrument_change.h"
#include "platform/replace_file.h"

namespace pitchloom::cli {

namespace {

constexpr char kFramesSuffix[] = ".frames.csv";

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

Converter::Converter(const CliOptions& options, std::FILE* out, std::FILE* err)
    : m_options(options),
      m_out(out),
      m_err(err),
      m_progress(stderr, !options.quiet && ProgressLine::IsTerminal(stderr)),
      m_engine(CreateConversionEngine()) {}

void Converter::Fail(const std::string& file, const std::string& problem) {
    m_progress.Clear();
    std::fprintf(m_err, "%s: %s\n", file.c_str(), problem.c_str());
}

int Converter::ConvertAll() {
    if (!m_engine) {
        Fail("pitchloom-cli", StringText(kStrMemoryAllocationFailure));
        return kExitSomeFailed;
    }
    bool allConverted = true;
    for (const std::string& file : m_options.files) allConverted = Convert(file) && allConverted;
    return allConverted ? kExitAllConverted : kExitSomeFailed;
}

bool Converter::Convert(const std::string& wavePath) {
    m_progress.BeginFile(wavePath);
    const ConversionJob job = MakeConversionJob(wavePath, m_options.midi);
    EngineStartOptions start = EngineOptionsFor(job, m_options.normalise != 0);
    start.wavePath = wavePath;
    const EngineError error =
        RunConversion(*m_engine, start, [this](EngineState state, double fraction) {
            m_progress.Update(state, fraction);
            ReportStage(state, fraction);
        });
    m_progress.Clear();
    const JobSettlement settled = SettleFinishedJob(*m_engine, job, error, OutputChoices());
    if (m_options.verbose) {
        std::fprintf(m_out, "%s: %s\n", wavePath.c_str(),
                     error == EngineError::None ? "converted" : StringText(settled.statusText));
    }
    if (settled.outcome != JobOutcome::Saved) {
        ReportFailure(wavePath, settled);
        return false;
    }
    if (!m_options.quiet) {
        std::fprintf(m_out, "%s -> %s\n", wavePath.c_str(), settled.MidiPath().c_str());
    }
    return SaveFrames(wavePath);
}

// In verbose mode every stage's start and end gets a line.
void Converter::ReportStage(EngineState state, double fraction) {
    if (!m_options.verbose || (fraction != 0.0 && fraction != 1.0)) return;
    m_progress.Clear();
    std::fprintf(m_out, "  %-12s %s (%d frames)\n", ProgressLine::StageName(state),
                 fraction == 0.0 ? "started" : "done", m_engine->GetFrameCount());
}

OutputSettings Converter::OutputChoices() const {
    OutputSettings output;
    output.WhichFolder = m_options.outputDir.empty() ? 1 : 0;
    output.SaveFolder = WithSlash(m_options.outputDir);
    output.Overwrite = m_options.overwrite ? 1 : 0;
    return output;
}

// A failed save names the file it tried and the system's reason after the program's own text; a
// failed run adds the system's reason where the engine knows it.
void Converter::ReportFailure(const std::string& wavePath, const JobSettlement& settled) {
    std::string problem = StringText(settled.statusText);
    if (settled.saveError) {
        problem += " (" + settled.MidiPath() + ": " + settled.saveError.message() + ")";
    } else if (const std::error_code cause = m_engine->FailureCause()) {
        problem += " (" + cause.message() + ")";  // the engine's store: "No space left on device"
    }
    Fail(wavePath, problem);
}

bool Converter::SaveFrames(const std::string& wavePath) {
    if (m_options.framesDir.empty()) return true;
    const std::string path = WithSlash(m_options.framesDir) + Stem(wavePath) + kFramesSuffix;
    const std::string csv = FramesCsv(*m_engine);
    std::error_code error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(csv.data());
    if (!ReplaceFile(path, std::span(bytes, csv.size()), &error)) {
        Fail(wavePath, "Cannot save the frame records (" + path + ": " + error.message() + ")");
        return false;
    }
    return true;
}

int Converter::SetInstrumentOfAll() {
    bool allChanged = true;
    for (const std::string& file : m_options.files) {
        const InstrumentChangeResult result = ChangeMidiInstrument(file, *m_options.setInstrument);
        if (!result.Succeeded()) {
            std::string problem = StringText(result.MessageId());
            if (!result.detail.empty()) problem += " (" + result.detail + ")";
            Fail(file, problem);
            allChanged = false;
        } else if (!m_options.quiet) {
            std::fprintf(m_out, "%s: instrument set to %s\n", file.c_str(),
                         std::string(InstrumentName(*m_options.setInstrument)).c_str());
        }
    }
    return allChanged ? kExitAllConverted : kExitSomeFailed;
}

}  // namespace pitchloom::cli
