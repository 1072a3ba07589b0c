/*
 * Runs the command-line conversions one file at a time on a single engine. For each file, Convert
 * opens a WaveSource and Run drives the engine; its progress callback turns a pending interrupt
 * into an engine stop. Settle then passes the result to SettleFinishedJob, with the folder and
 * destination taken from the options, and writes the optional notes list and frames CSV. Each step
 * that fails reports it through Fail and returns false, and ConvertAll only folds those booleans
 * into an exit code. Errors and warnings clear the progress line before printing, so they never
 * land after a half-drawn line. SetInstrumentOfAll is a separate pass over MIDI files that uses no
 * engine.
 */
#include "cli/converter.h"

#include <cerrno>
#include <filesystem>

#include "cli/conversion_runner.h"
#include "cli/failure_text.h"
#include "cli/frames_csv.h"
#include "cli/interrupt.h"
#include "cli/notes_file.h"
#include "cli/side_file.h"
#include "engine/signal_layout.h"
#include "job/conversion_job.h"
#include "job/instrument_names.h"
#include "job/string_table.h"
#include "midi/midi_instrument_change.h"
#include "midi/note_list.h"

namespace pitchloom::cli {

namespace {

// Appended to the input's stem to name side files, so "song.wav" gives "song.frames.csv".
constexpr char kFramesSuffix[] = ".frames.csv";
constexpr char kNotesCsvSuffix[] = ".notes.csv";
constexpr char kNotesJsonSuffix[] = ".notes.json";
// Shown in place of a path in messages when the MIDI data goes to standard output.
constexpr char kStandardOutputName[] = "standard output";
// A pipe or device has no folder of its own to put the MIDI file in.
constexpr char kStreamWithoutDestination[] =
    "not a regular file; to read it, name the MIDI file with --output or its folder with "
    "--output-dir";

// Adds a trailing slash so that a name can be appended by plain concatenation: "out" becomes
// "out/", while "out/" stays as it is.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// "takes/song.mid" gives "takes/".
std::string FolderOf(const std::string& path) {
    return WithSlash(std::filesystem::path(path).parent_path().string());
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The error_code overload makes a missing or unreadable path count as "not a folder" instead of
// throwing.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Returns an empty error code on success. errno is cleared first so that a value left by an
// earlier call is not reported. If fwrite or fflush fails without setting errno, EIO is reported.
std::error_code WriteToStream(std::FILE* stream, std::span<const std::uint8_t> bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
        std::fflush(stream) == 0) {
        return {};
    }
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

// The MIDI file's path as the user named the folder: a wave named without a folder gives a MIDI
// file named without one ("song.wav -> song.mid").
std::string ShownPath(const std::string& input, const JobSettlement& settled) {
    // "song.wav" settled into "./" gives "song.mid", but "./song.wav" contains a slash and gets
    // the full MidiPath, such as "./song.mid".
    const bool bareInput = input.find('/') == std::string::npos;
    return bareInput && settled.folder == "./" ? settled.name : settled.MidiPath();
}

// When either the MIDI file or the note list is "-", standard output carries data, so the
// constructor moves messages to err.
bool WritesToStandardOutput(const CliOptions& options) {
    return options.outputFile == kStandardStream || options.notesPath == kStandardStream;
}

}  // namespace

// m_messages is declared before m_verbose and m_progress before it, so both are ready when
// m_verbose is built. Its callback clears the progress line before each verbose line. m_engine can
// be null, which ConvertAll checks before any use.
Converter::Converter(const CliOptions& options, std::FILE* out, std::FILE* err)
    : m_options(options),
      m_out(out),
      m_err(err),
      m_messages(WritesToStandardOutput(options) ? err : out),
      m_progress(err, !options.quiet && ProgressLine::IsTerminal(err)),
      m_verbose(m_messages, options.verbose, [this] { m_progress.Clear(); }),
      m_engine(CreateConversionEngine()) {}

// Clearing first makes the message start at column zero instead of after a partly drawn progress
// line.
void Converter::Fail(const std::string& file, const std::string& problem) {
    m_progress.Clear();
    std::fprintf(m_err, "%s: %s\n", file.c_str(), problem.c_str());
}

void Converter::Warn(const std::string& text) {
    m_progress.Clear();
    std::fprintf(m_err, "warning: %s\n", text.c_str());
}

int Converter::ConvertAll() {
    // Option warnings are printed before anything else, even when the engine could not be created.
    for (const std::string& warning : m_options.warnings) Warn(warning);
    if (!m_engine) {
        Fail("pitchloom-cli", StringText(kStrMemoryAllocationFailure));
        return kExitSomeFailed;
    }
    // The constructor resets the request flag. The destructor puts the previous handlers back on
    // every return path of this function.
    const InterruptHandler interrupts;
    bool allConverted = true;
    for (const std::string& file : m_options.files) {
        // Convert comes before && so that every file is still attempted after an earlier failure.
        // Swapping the operands would skip the rest after the first false.
        allConverted = Convert(file) && allConverted;
        // This is checked only between files, after the current one has finished or stopped. The
        // interrupted exit code then takes precedence over any failures.
        if (InterruptHandler::Requested()) {
            m_progress.Clear();
            std::fprintf(m_err, "pitchloom-cli: interrupted\n");
            return kExitInterrupted;
        }
    }
    return allConverted ? kExitAllConverted : kExitSomeFailed;
}

bool Converter::Convert(const std::string& input) {
    m_verbose.BeginFile(input);
    // A pipe or device with neither --output nor --output-dir is refused before it is opened,
    // since there is no folder to put the MIDI file in.
    if (WaveSource::NamesStream(input) && m_options.outputFile.empty() &&
        m_options.outputDir.empty()) {
        Fail(input,
             std::string(StringText(kStrCannotRead)) + " (" + kStreamWithoutDestination + ")");
        return false;
    }
    const WaveSource source = WaveSource::Open(input);
    if (!source.Ready()) {
        // An open that failed because of an interrupt, such as a read of standard input returning,
        // is not reported as a read failure. ConvertAll reports the interruption instead.
        if (!InterruptHandler::Requested()) {
            Fail(input, std::string(StringText(kStrCannotRead)) + " (" + source.Problem() + ")");
        }
        return false;
    }
    // The progress line starts only for a source that opened. It is cleared right after the run,
    // so Settle's messages and failures start on a clean line.
    m_progress.BeginFile(input);
    const EngineError error = Run(source);
    m_progress.Clear();
    // Stopped comes from an interrupt: there is no failure text and no settling, and ConvertAll
    // then reports the interruption.
    if (error == EngineError::Stopped) return false;
    return Settle(input, source, error);
}

EngineError Converter::Run(const WaveSource& source) {
    const ConversionJob job = MakeConversionJob(source.EnginePath(), m_options.midi);
    EngineStartOptions start = EngineOptionsFor(job, m_options.normalise != 0);
    start.wavePath = source.EnginePath();
    // Called at each engine report. It is the only place where an interrupt request turns into
    // Stop, so a run notices Ctrl-C at its next report.
    auto onReport = [this](EngineState state, double fraction) {
        if (InterruptHandler::Requested()) m_engine->Stop();
        m_progress.Update(state, fraction);
        m_verbose.OnReport(state);
    };
    const EngineError error = RunConversion(*m_engine, start, onReport);
    // A final Idle report lets the verbose report close the last stage it was timing.
    m_verbose.OnReport(EngineState::Idle);
    return error;
}

bool Converter::Settle(const std::string& input, const WaveSource& source, EngineError error) {
    const std::string stem = StemOf(input, source);
    // A stream is named by its OutputStem rather than by its device path, so the saved MIDI file
    // takes that stem as its name.
    const ConversionJob job = MakeConversionJob(source.IsStream() ? stem : input, m_options.midi);
    const JobSettlement settled =
        SettleFinishedJob(*m_engine, job, error, OutputChoices(), Destination());
    // Any outcome other than Saved counts as a failure. The engine's FailureCause is passed along
    // so that a system reason can be shown in brackets.
    if (settled.outcome != JobOutcome::Saved) {
        Fail(input, FailureText(*m_engine, input, settled, m_engine->FailureCause()));
        return false;
    }
    const std::string written =
        m_options.outputFile == kStandardStream ? kStandardOutputName : ShownPath(input, settled);
    const std::vector<FoundNote> notes = FindNotes(*m_engine);
    // Only a warning: a conversion with no notes still counts as converted.
    if (notes.empty()) Warn(input + ": no notes found (silence or noise?)");
    // The duration in seconds is data bytes divided by bytes per sample and by the sample rate.
    // For example, 192000 bytes at 2 bytes per sample and 48000 samples a second make 2.0 s.
    m_verbose.PrintSummary({static_cast<double>(m_engine->GetDataBytes()) /
                                layout::kBytesPerSample / layout::kSampleRate,
                            m_engine->GetFrameCount(), static_cast<int>(notes.size()), written});
    // With the MIDI data on standard output there is no "input -> output" line.
    if (!m_options.quiet && m_options.outputFile != kStandardStream) {
        std::fprintf(m_messages, "%s -> %s\n", input.c_str(), written.c_str());
    }
    // The frames file is saved into its own variable before the notes, so a failure of one still
    // lets the other be attempted. Each failure is reported by SaveSide or SaveNotes.
    const bool framesSaved = SaveFrames(input, stem);
    return SaveNotes(input, stem, NotesText(notes, m_options.notesFormat)) && framesSaved;
}

std::string Converter::StemOf(const std::string& input, const WaveSource& source) const {
    // "take.2.wav" gives "take.2". A name with no dot is kept whole, because rfind returns npos
    // and substr(0, npos) takes all of it.
    if (source.IsStream()) return source.OutputStem();
    const std::string name = FileNameOf(input);
    return name.substr(0, name.rfind('.'));
}

// --output takes precedence over --output-dir. With neither, the OutputSettings defaults decide
// the folder.
OutputSettings Converter::OutputChoices() const {
    OutputSettings output;
    output.Overwrite = m_options.overwrite ? 1 : 0;
    if (!m_options.outputFile.empty()) {
        output.WhichFolder = 0;
        output.SaveFolder = FolderOf(m_options.outputFile);
    } else if (!m_options.outputDir.empty()) {
        output.WhichFolder = 0;
        output.SaveFolder = WithSlash(m_options.outputDir);
    }
    return output;
}

// "-" delivers the bytes to m_out through a callback. A named --output fixes the file name.
// Otherwise the destination is left empty, and the name comes from the settlement's own naming.
MidiDestination Converter::Destination() const {
    MidiDestination destination;
    if (m_options.outputFile == kStandardStream) {
        destination.deliver = [this](std::span<const std::uint8_t> bytes) {
            return WriteToStream(m_out, bytes);
        };
    } else if (!m_options.outputFile.empty()) {
        destination.fileName = FileNameOf(m_options.outputFile);
    }
    return destination;
}

bool Converter::SaveFrames(const std::string& input, const std::string& stem) {
    // No frames folder asked for counts as success.
    if (m_options.framesDir.empty()) return true;
    return SaveSide(input, WithSlash(m_options.framesDir), stem + kFramesSuffix,
                    FramesCsv(*m_engine));
}

bool Converter::SaveNotes(const std::string& input, const std::string& stem,
                          const std::string& notes) {
    const std::string& path = m_options.notesPath;
    if (path.empty()) return true;
    // A note list on "-" goes straight to m_out after the MIDI data, if that is also on standard
    // output. A failed write is reported and makes the file fail.
    if (path == kStandardStream) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(notes.data());
        if (const std::error_code error = WriteToStream(m_out, std::span(bytes, notes.size()))) {
            Fail(input, "Cannot write the notes (" + std::string(kStandardOutputName) + ": " +
                            error.message() + ")");
            return false;
        }
        return true;
    }
    // An existing folder gets a name from the stem and the format: "out" with CSV gives
    // "out/song.notes.csv". Any other path is taken as the file to write.
    if (IsFolder(path)) {
        const char* suffix =
            m_options.notesFormat == NotesFormat::Json ? kNotesJsonSuffix : kNotesCsvSuffix;
        return SaveSide(input, WithSlash(path), stem + suffix, notes);
    }
    return SaveSide(input, FolderOf(path), FileNameOf(path), notes);
}

bool Converter::SaveSide(const std::string& input, const std::string& folder,
                         const std::string& name, const std::string& content) {
    // Goes through the same numbering and overwrite rules as the MIDI file, so saved.path may
    // differ from folder plus name.
    const SavedSideFile saved = SaveSideFile(folder, name, content, m_options.overwrite, input);
    if (saved.error) {
        Fail(input, std::string(StringText(kStrCannotSave)) + " (" + saved.path + ": " +
                        saved.error.message() + ")");
        return false;
    }
    // The final path, which may be a numbered name, is shown only in verbose mode.
    if (m_options.verbose) {
        std::fprintf(m_messages, "  also wrote %s\n", saved.path.c_str());
    }
    return true;
}

// Uses no engine, so it runs even when engine creation failed. No interrupt handler is installed,
// and every file is attempted. setInstrument is dereferenced without a check, so the caller must
// have set it.
int Converter::SetInstrumentOfAll() {
    for (const std::string& warning : m_options.warnings) Warn(warning);
    bool allChanged = true;
    for (const std::string& file : m_options.files) {
        const InstrumentChangeResult result = ChangeMidiInstrument(file, *m_options.setInstrument);
        if (!result.Succeeded()) {
            std::string problem = StringText(result.MessageId());
            // The detail goes in brackets only when there is one, so there are never empty
            // brackets.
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
