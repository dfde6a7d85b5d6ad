// Bad command lines end with exit code 2 and a readable line on the standard error, before
// any file is read; --help and --version answer on the standard output.
#include "cli_fixtures.h"

#include <gtest/gtest.h>

#include <regex>

namespace tavo::test {
namespace {

// One row of the table. args goes to the shell unquoted, so a '' in a row reaches the program as
// an empty argument; says only has to appear somewhere in stderr.
struct BadArguments {
    const char* args;
    const char* says; // a fragment of the message
};

// Each parameter gets its own temporary directory, where analyze keeps its stdout.txt and
// stderr.txt captures.
class ArgumentErrors : public ::testing::TestWithParam<BadArguments> {
  protected:
    TempDir dir;
};

TEST_P(ArgumentErrors, RefusedWithExitCode2) {
    // The recording does not exist: a checked command line would fail with 3 instead.
    const ProgramRun r = analyze(dir, std::string("missing.wav ") + GetParam().args);
    EXPECT_EQ(r.code, 2) << r.err;
    // A refusal may print nothing at all on the standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    // Every refusal, whatever its cause, must also point the user to --help.
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
}

// The rows pin the limits the parser enforces. With the default method --n takes only 256, 512 or
// 1024 (so 300 and 2048 fail); with --method fft it needs a power of two, and 32 and 131072 fail
// too, so there are bounds at both ends. FORC:200-100 fails on left < right, and FORC:0-256 fails
// on right <= 255. --db-range -50:-50 fails because the bottom must lie strictly below the top. In
// the --measure rows the option has no file name, yet the conflict with the next option is still
// the one reported.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentErrors,
    ::testing::Values(BadArguments{"", "--mode is required"}, BadArguments{"--mode FOO", "--mode"},
                      BadArguments{"--mode XFER --channel A", "--channel cross"},
                      BadArguments{"--mode COH --channel B", "--channel cross"},
                      BadArguments{"--mode SPEC --channel cross", "--channel A or B"},
                      BadArguments{"--mode TIME --view MAG", "--view applies"},
                      BadArguments{"--mode COH --view PHASE", "--view applies"},
                      BadArguments{"--mode SPEC --view LOUD", "--view"},
                      BadArguments{"--mode SPEC --n 300", "256, 512 or 1024"},
                      BadArguments{"--mode SPEC --n 2048 --method normal", "256, 512 or 1024"},
                      BadArguments{"--mode SPEC --n abc", "--n"},
                      BadArguments{"--mode SPEC --method fft --n 100", "power of two"},
                      BadArguments{"--mode SPEC --method fft --n 32", "power of two"},
                      BadArguments{"--mode SPEC --method fft --n 131072", "power of two"},
                      BadArguments{"--mode SPEC --method slow", "--method"},
                      BadArguments{"--mode SPEC --window HAMM", "--window HAMM"},
                      BadArguments{"--mode SPEC --window FORC:10", "FORC:left-right"},
                      BadArguments{"--mode SPEC --window FORC:200-100", "left < right"},
                      BadArguments{"--mode SPEC --window FORC:0-256", "right <= 255"},
                      BadArguments{"--mode SPEC --window kaiser:abc", "beta is a number"},
                      BadArguments{"--mode SPEC --window kaiser:-2", "from 0 to 100"},
                      BadArguments{"--mode SPEC --window blackman", "blackman-harris"},
                      BadArguments{"--mode SPEC --average median", "--average"},
                      BadArguments{"--mode SPEC --average exp:0", "1 to 100000"},
                      BadArguments{"--mode SPEC --average exp:2.5", "whole number of frames"},
                      BadArguments{"--mode SPEC --average exp", "exp:8"},
                      BadArguments{"--mode SPEC --coherence-blanking 1.5", "from 0 to 1"},
                      BadArguments{"--mode SPEC --hop 0", "--hop 0"},
                      BadArguments{"--mode SPEC --start -5", "--start -5"},
                      BadArguments{"--mode SPEC --frames 0", "--frames 0"},
                      BadArguments{"--mode SPEC --columns 3", "--columns"},
                      BadArguments{"other.txt --mode SPEC --columns 2", "one INPUT"},
                      BadArguments{"--mode SPEC --png ''", "--png needs"},
                      BadArguments{"--mode SPEC --out ''", "--out needs"},
                      BadArguments{"--mode SPEC --method fft --n 4096 --png p.png", "--png"},
                      BadArguments{"b.wav c.wav --mode SPEC", "c.wav"},
                      BadArguments{"--mode SPEC --bogus", "--bogus"},
                      BadArguments{"--spectrogram s.txt", "must end in .png"},
                      BadArguments{"--spectrogram s", "must end in .png"},
                      BadArguments{"--spectrogram png", "must end in .png"},
                      BadArguments{"--spectrogram s.png --db-range 0:-100", "below the top"},
                      BadArguments{"--spectrogram s.png --db-range -50:-50", "below the top"},
                      BadArguments{"--spectrogram s.png --db-range loud", "BOTTOM:TOP"},
                      BadArguments{"--spectrogram s.png --db-range -100:", "BOTTOM:TOP"},
                      BadArguments{"--spectrogram s.png --db-range nan:0", "BOTTOM:TOP"},
                      BadArguments{"--spectrogram s.png --size 0x400", "each side"},
                      BadArguments{"--spectrogram s.png --size 16385x400", "each side"},
                      BadArguments{"--spectrogram s.png --size 1200x99999", "each side"},
                      BadArguments{"--spectrogram s.png --size 1200", "WIDTHxHEIGHT"},
                      BadArguments{"--spectrogram s.png --size -5x10", "each side"},
                      BadArguments{"--spectrogram s.csv --size 100x100", "picture"},
                      BadArguments{"--spectrogram - --log", "picture"},
                      BadArguments{"--mode SPEC --db-range -90:0", "--spectrogram FILE.png"},
                      BadArguments{"--spectrogram s.png --mode XFER", "not --mode XFER"},
                      BadArguments{"--spectrogram s.png --mode SPEC --channel cross",
                                   "--channel A or B"},
                      BadArguments{"--spectrogram s.png --average time", "--average"},
                      BadArguments{"--spectrogram s.csv --out o.csv", "--out"},
                      BadArguments{"--mode SPEC --per-frame", "--per-frame applies to --measure"},
                      BadArguments{"--measure m.csv", "must end in .json or .jsonl"},
                      BadArguments{"--measure m.json --mode SPEC", "--mode does not go with"},
                      BadArguments{"--measure --channel B", "--channel does not go with"},
                      BadArguments{"--measure --view MAG", "--view does not go with"},
                      BadArguments{"--measure --out o.csv", "--out does not go with"},
                      BadArguments{"--measure --png p.png", "--png does not go with"},
                      BadArguments{"--measure --spectrogram s.csv", "--spectrogram does not go"},
                      BadArguments{"--spectrogram s.png --measure", "--spectrogram does not go"},
                      BadArguments{"--measure --per-frame --average pwr",
                                   "--average does not go with --per-frame"}));

// The options for scripts: several outputs, their forms, and many recordings.
INSTANTIATE_TEST_SUITE_P(
    ScriptOutputs, ArgumentErrors,
    ::testing::Values(BadArguments{"--output SPEC", "give --out-dir"},
                      BadArguments{"--output SPEC --mode COH --out-dir o", "--mode does not go"},
                      BadArguments{"--output SPEC --view MAG --out-dir o", "--view does not go"},
                      BadArguments{"--output LOUD --out-dir o", "MODE[:CHANNEL][:VIEW]"},
                      BadArguments{"--output SPEC:C --out-dir o", "C is no channel"},
                      BadArguments{"--output SPEC:A:B --out-dir o", "B is no channel"},
                      BadArguments{"--output COH:A --out-dir o", "cross pair"},
                      BadArguments{"--output TIME:cross --out-dir o", "A or B"},
                      BadArguments{"--output TIME:PHASE --out-dir o", "a view applies"},
                      BadArguments{"--output SPEC,COH,spec:a:mag --out-dir o", "given twice"},
                      BadArguments{"--mode SPEC --out-dir o --out x.csv", "--out does not go"},
                      BadArguments{"--mode SPEC --out-dir o --png p.png", "--png does not go"},
                      BadArguments{"--mode SPEC --out-dir ''", "--out-dir needs"},
                      BadArguments{"--mode SPEC --each", "--each needs --out-dir"},
                      BadArguments{"--mode SPEC --format xml", "--format"},
                      BadArguments{"--mode SPEC --format npz --lf", "shape the CSV"},
                      BadArguments{"--mode SPEC --format json --freq-column", "shape the CSV"},
                      BadArguments{"--measure --format json", "--measure writes its own"},
                      BadArguments{"--spectrogram s.csv --out-dir o",
                                   "--spectrogram writes its own"}));

// Help goes to the standard output with exit code 0 and an empty standard error.
TEST(ArgumentAnswers, HelpListsTheOptions) {
    TempDir dir;
    // No INPUT and no --mode are given, yet --help answers instead of being refused for the
    // missing --mode.
    const ProgramRun r = analyze(dir, "--help");
    EXPECT_EQ(r.code, 0);
    // The search is by substring, so "--out" would also be found inside "--out-dir", and "--n"
    // inside any option that begins with it.
    for (const char* option :
         {"INPUT",         "--mode",    "--channel",   "--view",   "--n",       "--method",
          "--window",      "--average", "--hop",       "--start",  "--frames",  "--out",
          "--png",         "--measure", "--per-frame", "--output", "--out-dir", "--format",
          "--freq-column", "--lf",      "--each",      "--version"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_EQ(r.err, "");
}

TEST(ArgumentAnswers, VersionNamesTheProgram) {
    TempDir dir;
    const ProgramRun r = analyze(dir, "--version");
    // ^ and \n$ make the output exactly one line that ends in a newline. The β is compared byte
    // for byte as UTF-8, because std::regex works on char here.
    EXPECT_EQ(r.code, 0);
    // The release's number and the caption's version, as the window program says them.
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex(R"(^tavo-analyze \d+\.\d+\.\d+ \(TAVO - Ver\.1\.3β\)\n$)")))
        << r.out;
}

} // namespace
} // namespace tavo::test
