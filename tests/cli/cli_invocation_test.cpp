// pitchloom-cli as users call it, as a table of invocations: the arguments (and standard input),
// the exit code, and the lines expected on stdout and stderr. "@" in any of them stands for the
// case's scratch folder; expected lines are shell patterns ("*" for times that vary).
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/wave_writer.h"

namespace pitchloom::test {
namespace {

// Both drum-channel rows expect this verbatim on stderr. LinesMatch treats it as an fnmatch
// pattern, which works because it holds no '*', '?' or '['.
constexpr char kDrumWarning[] =
    "warning: channel 10 is the General MIDI drum channel: players sound the melody as drums and "
    "notation programs import it as percussion";
// This is the text after "path: " in the pipe row and the /dev/stdin row, so both special inputs
// must be refused with the same words.
constexpr char kStreamRefusal[] =
    "Cannot read (not a regular file; to read it, name the MIDI file with --output or its folder "
    "with --output-dir)";

struct Invocation {
    // The defaults let a row end after err: no standard input, a single run, and out compared in
    // full, line for line.
    Invocation(const char* what, std::vector<std::string> args, int exitCode,
               std::vector<std::string> out, std::vector<std::string> err, std::string input = {},
               int runs = 1, bool partialOut = false)
        : what(what),
          args(std::move(args)),
          exitCode(exitCode),
          out(std::move(out)),
          err(std::move(err)),
          input(std::move(input)),
          runs(runs),
          partialOut(partialOut) {}

    // PrintTo shows this label in failure messages and CaseName turns it into the test name, so
    // labels must stay distinct after punctuation becomes '_'.
    const char* what;
    // Each argument goes through Substituted before the run, so "@/tone.wav" names the fixture in
    // this case's scratch folder.
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> out;  // every line, in order
    // Always matched in full, line for line; partialOut applies to out only.
    std::vector<std::string> err;
    // This is a path with '@' substituted like the arguments, not the file's contents.
    std::string input;  // the file on standard input; empty: none
    // All runs share one scratch folder, so a later run sees what earlier runs wrote. "named
    // output" runs twice and expects "named 001.mid" because the first run took named.mid.
    int runs;           // the invocation is repeated; the last run is checked
    // With this set, a lone "*" pattern stands for exactly one line, not for a run of lines.
    bool partialOut;    // `out` lists some of the lines, in order
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failing case shows its label.
void PrintTo(const Invocation& invocation, std::ostream* out) { *out << invocation.what; }

// The files every case starts with.
void MakeFixtures(const ScratchDir& dir) {
    // This is half a second at 44100 Hz, 22050 samples. The verbose row's "43 frames" is 22050 /
    // 512 = 43.07, rounded down.
    WriteWave(dir / "tone.wav", HarmonicTone(330.0, 0.5));
    // 48 kHz stereo 16-bit: two fields of the format differ from what is needed, and the expected
    // message names both.
    WriteFile(dir / "stereo48k.wav",
              WaveBytes(HarmonicTone(330.0, 0.1, 0.5, 4, 48000), 48000, 16, 2));
    // Six zero samples stored as 24-bit, so only the sample size differs from what is needed.
    WriteFile(dir / "deep.wav", WaveBytes({0, 0, 0, 0, 0, 0}, 44100, 24, 1));
    // 22050 zero samples make a valid file that converts but draws the "no notes found" warning.
    WriteWave(dir / "silence.wav", std::vector<std::int16_t>(22050, 0));
    // A folder with a wave file's name, so reading it fails with the system's "Is a directory".
    std::filesystem::create_directory(dir / "folder.wav");
    ::mkfifo((dir / "pipe.wav").c_str(), 0600);
    // Destination folder for the rows that pass -o.
    std::filesystem::create_directory(dir / "out");
    // Destination folder for the --frames and --notes rows.
    std::filesystem::create_directory(dir / "csv");
}

// Replaces every '@' with dir, one character at a time: "@/out/x" with dir "/tmp/s" gives
// "/tmp/s/out/x". There is no escape for a literal '@'.
std::string Substituted(const std::string& text, const std::string& dir) {
    std::string result;
    for (char c : text) result += c == '@' ? dir : std::string(1, c);
    return result;
}

// Splits on '\n' and drops it. A final newline adds no empty last line, an empty line inside stays
// as "", and empty text gives no lines, which an empty expected list matches.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// With flags 0, '*' also matches '/', so one star can span a path. A line matches only if the
// whole line fits the pattern.
bool Matches(const std::string& pattern, const std::string& line) {
    return ::fnmatch(pattern.c_str(), line.c_str(), 0) == 0;
}

// Whether `patterns` match `lines` one by one (all of them), or in order among them (partial).
bool LinesMatch(const std::vector<std::string>& patterns, const std::vector<std::string>& lines,
                bool partial) {
    // In full mode the counts must agree first, so an extra line fails even when every listed line
    // matches.
    if (!partial && patterns.size() != lines.size()) return false;
    // Index of the next unconsumed line. It only moves forward, which forces the patterns to match
    // in order.
    std::size_t at = 0;
    for (const std::string& pattern : patterns) {
        // Full mode must match lines[at] at once; partial mode skips lines until one matches.
        while (at < lines.size() && !Matches(pattern, lines[at])) {
            if (!partial) return false;
            ++at;
        }
        // Lines ran out before this pattern found a match.
        if (at == lines.size()) return false;
        // The matched line is consumed. In the instrument listing, the "*" after "Acoustic Grand
        // Piano" takes exactly the next line, and "Pipe" is then searched from the line after
        // that.
        ++at;
    }
    // In partial mode, lines after the last matched one are never looked at.
    return true;
}

// One row per invocation, each run in its own fresh scratch folder holding MakeFixtures' files.
// Rows like "missing file" check that a failed input still lets the next one convert while making
// the exit code 1.
const Invocation kInvocations[] = {
    // Errors keep the program's words first and add what the user needs.
    {"48 kHz stereo",
     {"@/stereo48k.wav"},
     1,
     {},
     {"@/stereo48k.wav: Unsupported wave format (48000 Hz, 2 channels, 16-bit; needs 44100 Hz, "
      "1 channel, 16-bit)"}},
    {"24-bit",
     {"@/deep.wav"},
     1,
     {},
     {"@/deep.wav: Unsupported wave format (44100 Hz, 1 channel, 24-bit; needs 44100 Hz, 1 "
      "channel, 16-bit)"}},
    {"missing file",
     {"@/missing.wav", "@/tone.wav"},
     1,
     {"@/tone.wav -> @/tone.mid"},
     {"@/missing.wav: Cannot read (No such file or directory)"}},
    {"folder", {"@/folder.wav"}, 1, {}, {"@/folder.wav: Cannot read (Is a directory)"}},
    {"pipe", {"@/pipe.wav"}, 1, {}, {std::string("@/pipe.wav: ") + kStreamRefusal}},
    // Warnings: the run goes on and succeeds.
    {"drum channel", {"-c", "10", "@/tone.wav"}, 0, {"@/tone.wav -> @/tone.mid"}, {kDrumWarning}},
    {"drum channel, quiet", {"-q", "-c", "10", "@/tone.wav"}, 0, {}, {kDrumWarning}},
    {"gain without brightness",
     {"--brightness-gain", "3", "@/tone.wav"},
     0,
     {"@/tone.wav -> @/tone.mid"},
     {"warning: --brightness-gain has no effect without --brightness"}},
    {"no notes",
     {"@/silence.wav"},
     0,
     {"@/silence.wav -> @/silence.mid"},
     {"warning: @/silence.wav: no notes found (silence or noise?)"}},
    {"set-instrument ignores conversion options",
     {"--set-instrument", "40", "-c", "3", "-o", "@/out", "@/missing.mid"},
     1,
     {},
     {"warning: --output-dir has no effect with --set-instrument",
      "warning: --channel has no effect with --set-instrument",
      "@/missing.mid: MIDI file open failure*"}},
    // Instruments by number, by a part of the name, and listed.
    {"instrument by part of its name", {"-i", "acoustic grand", "-q", "@/tone.wav"}, 0, {}, {}},
    {"ambiguous instrument",
     {"-i", "grand piano", "@/tone.wav"},
     2,
     {},
     {"--instrument: \"grand piano\" names several programs: \"001 Acoustic Grand Piano\", \"003 "
      "Electric Grand Piano\"; say which",
      "Run with --help for more information."}},
    {"empty instrument",
     {"-i", "", "@/tone.wav"},
     2,
     {},
     {"--instrument: no General MIDI program 0-127 is named \"\" (see --list-instruments)",
      "Run with --help for more information."}},
    {"list instruments",
     {"--list-instruments"},
     0,
     {"Program numbers count from 0; the names carry the General MIDI number from 1.", "", "Piano",
      "    0  001 Acoustic Grand Piano", "*", "Pipe", "   72  073 Piccolo", "   73  074 Flute", "*",
      "Sound Effects", "*", "  127  128 Gun Shot"},
     {},
     {},
     1,
     true},
    {"help",
     {"--help"},
     0,
     {"*--list-instruments*", "*Program numbers count from 0*",
      "Notation or playback? --onsets 2 starts a new note at every change of note: best for",
      "*best for playback."},
     {},
     {},
     1,
     true},
    // Standard input and output, special files.
    {"standard input", {"-", "-o", "@/out"}, 0, {"- -> @/out/stdin.mid"}, {}, "@/tone.wav"},
    {"standard input needs a destination",
     {"-"},
     2,
     {},
     {"FILE: reading standard input (\"-\") needs --output FILE or --output-dir DIR for the MIDI "
      "file",
      "Run with --help for more information."},
     "@/tone.wav"},
    {"/dev/stdin is never an output folder",
     {"/dev/stdin"},
     1,
     {},
     {std::string("/dev/stdin: ") + kStreamRefusal},
     "@/tone.wav"},
    {"/dev/stdin read into a folder",
     {"/dev/stdin", "-o", "@/out"},
     0,
     {"/dev/stdin -> @/out/stdin.mid"},
     {},
     "@/tone.wav"},
    {"named output",
     {"--output", "@/out/named.mid", "@/tone.wav"},
     0,
     {"@/tone.wav -> @/out/named 001.mid"},
     {},
     {},
     2},
    {"named output, overwritten",
     {"--overwrite", "--output", "@/named.mid", "@/tone.wav"},
     0,
     {"@/tone.wav -> @/named.mid"},
     {},
     {},
     2},
    {"output names a folder",
     {"--output", "@/out", "@/tone.wav"},
     2,
     {},
     {"--output: names the MIDI file, and @/out is a folder; use --output-dir for a folder",
      "Run with --help for more information."}},
    {"one output for two inputs",
     {"--output", "@/x.mid", "@/tone.wav", "@/tone.wav"},
     2,
     {},
     {"--output: names the MIDI file of a single input; use --output-dir for several",
      "Run with --help for more information."}},
    // Verbose and quiet.
    {"verbose",
     {"-v", "--notes", "@/csv", "@/tone.wav", "@/missing.wav"},
     1,
     {"@/tone.wav", "  Opening         * s", "  Reading         * s", "  Storing         * s",
      "  Transforming    * s", "  Analysing       * s", "  Deciding        * s",
      "  0.50 s of audio, 43 frames, 1 note in * s (*x real time) -> @/tone.mid",
      "@/tone.wav -> @/tone.mid", "  also wrote @/csv/tone.notes.csv", "@/missing.wav"},
     {"@/missing.wav: Cannot read (No such file or directory)"}},
    {"quiet wins over verbose", {"-q", "-v", "@/tone.wav"}, 0, {}, {}},
    // Frame records and notes named like the MIDI file.
    {"frames numbered",
     {"--frames", "@/csv", "-v", "@/tone.wav"},
     0,
     {"@/tone.wav -> @/tone 001.mid", "  also wrote @/csv/tone.frames 001.csv"},
     {},
     {},
     2,
     true},
    {"frames overwritten",
     {"--overwrite", "--frames", "@/csv", "-v", "@/tone.wav"},
     0,
     {"@/tone.wav -> @/tone.mid", "  also wrote @/csv/tone.frames.csv"},
     {},
     {},
     2,
     true},
    {"notes numbered",
     {"--notes", "@/tone.notes.csv", "-v", "@/tone.wav"},
     0,
     {"  also wrote @/tone.notes 001.csv"},
     {},
     {},
     2,
     true},
    {"notes on standard output",
     {"--notes", "-", "--onsets", "2", "@/tone.wav"},
     0,
     {"onset,offset,note,name,cents,velocity,level", "*,*,64,E4,*,127,*"},
     {"@/tone.wav -> @/tone.mid"}},
    {"notes as JSON",
     {"--notes", "-", "--notes-format", "json", "@/tone.wav"},
     0,
     {"{\"notes\": [", "  {\"onset\": *, \"note\": 64, \"name\": \"E4\", *}", "]}"},
     {"@/tone.wav -> @/tone.mid"}},
    {"notes of no notes",
     {"-q", "--notes", "-", "@/silence.wav"},
     0,
     {"onset,offset,note,name,cents,velocity,level"},
     {"warning: @/silence.wav: no notes found (silence or noise?)"}},
    {"both on standard output",
     {"--output", "-", "--notes", "-", "@/tone.wav"},
     2,
     {},
     {"--notes: standard output already carries the MIDI file",
      "Run with --help for more information."}},
};

// Parameterised over Invocation rows. It adds no state; each test builds its own folder.
class CliInvocation : public testing::TestWithParam<Invocation> {};

TEST_P(CliInvocation, ExitCodeAndLines) {
    const Invocation& c = GetParam();
    // A fresh folder per row, so files written by another row cannot shift the numbered names this
    // row expects.
    ScratchDir dir;
    MakeFixtures(dir);
    const std::string root = dir.path().string();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(Substituted(arg, root));
    const std::string input = Substituted(c.input, root);
    // Holds only the last run's result; earlier runs count only through the files they leave
    // behind.
    CliResult result{};
    for (int run = 0; run < c.runs; ++run) result = RunCli(args, dir.path(), {}, input);
    auto expected = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> patterns;
        for (const std::string& line : lines) patterns.push_back(Substituted(line, root));
        return patterns;
    };
    // Streaming stderr shows the program's own reason when the exit code is wrong.
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_TRUE(LinesMatch(expected(c.out), Lines(result.out), c.partialOut)) << result.out;
    // Stderr is never matched partially, so any extra warning fails the row.
    EXPECT_TRUE(LinesMatch(expected(c.err), Lines(result.err), false)) << result.err;
}

// Keeps letters and digits and turns every other byte into '_': "drum channel, quiet" becomes
// "drum_channel__quiet". The unsigned char cast keeps isalnum defined for bytes above 127.
std::string CaseName(const testing::TestParamInfo<Invocation>& info) {
    std::string name;
    for (const char* p = info.param.what; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, CliInvocation, testing::ValuesIn(kInvocations), CaseName);

// What a user names as input is never a place for output: nothing appears under /dev.
TEST(CliSpecialFiles, NothingIsWrittenBesideADevice) {
    ScratchDir dir;
    MakeFixtures(dir);
    // Reads tone.wav through /dev/stdin with no destination. The table expects a refusal for this;
    // here only the absence of files beside /dev/stdin is checked.
    RunCli({"/dev/stdin"}, dir.path(), {}, (dir / "tone.wav").string());
    // Adds --frames with the scratch folder. Exit codes are not checked, only the two paths below.
    RunCli({"/dev/stdin", "--frames", dir.path().string()}, dir.path(), {},
           (dir / "tone.wav").string());
    EXPECT_FALSE(std::filesystem::exists("/dev/stdin.mid"));
    EXPECT_FALSE(std::filesystem::exists("/dev/stdin.frames.csv"));
}

// A file its owner may not read (meaningless for root, who reads everything).
TEST(CliUnreadableFile, SaysPermissionDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ScratchDir dir;
    MakeFixtures(dir);
    // Clears every permission bit, so opening the file fails with the system's "Permission
    // denied".
    std::filesystem::permissions(dir / "tone.wav", std::filesystem::perms::none);
    const CliResult result = RunCli({(dir / "tone.wav").string()}, dir.path());
    EXPECT_EQ(result.exitCode, 1);
    // Compared whole, trailing newline included, so the reason must be the only stderr line.
    EXPECT_EQ(result.err, (dir / "tone.wav").string() + ": Cannot read (Permission denied)\n");
}

// The MIDI file on standard output is the file a named conversion writes, byte for byte, and
// stdout carries nothing else.
TEST(CliStandardOutput, CarriesOnlyTheMidiFile) {
    ScratchDir dir;
    MakeFixtures(dir);
    // "--output -" sends the MIDI file to stdout, and the lone "-" reads tone.wav from standard
    // input.
    const CliResult piped =
        RunCli({"--output", "-", "-"}, dir.path(), {}, (dir / "tone.wav").string());
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    // Stderr is empty: with stdout given to the MIDI file, the usual "x -> y" line appears on
    // neither stream.
    EXPECT_EQ(piped.err, "");
    // A named conversion of the same wave, with -q keeping its stdout empty. The ASSERT stops the
    // test before reading a tone.mid that was never written.
    ASSERT_EQ(RunCli({"-q", (dir / "tone.wav").string()}, dir.path()).exitCode, 0);
    EXPECT_EQ(piped.out, ReadText(dir / "tone.mid"));
}

}  // namespace
}  // namespace pitchloom::test
