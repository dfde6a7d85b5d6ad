// Reference traces: stored from an analyzed screen they export to the bytes SAVE writes, go
// through their file unchanged, refuse files that are not such files, and live in four slots
// that the settings keep.
#include "measure/reference_trace.h"

#include "files/save_fixtures.h"
#include "instrument/trace_actions.h"
#include "measure/reference_traces.h"
#include "support/analyzer_fixture.h"
#include "support/small_disk.h"

#include "instrument/save_chooser.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

// Stands for a value that a trace file carries as an error text; handMade pairs each of its NaNs
// with a fault.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both generators running: ChA a 1 V sine of 5 Hz, ChB 2.5 V of 5 Hz and a square wave, so
// that every spectral mode has lines with and without power.
void runGenerators(Analyzer& a, bool chA = true) {
    // Both channels get 5 Hz, ChA 1 V and ChB 2.5 V; ChA's generator starts only when chA is set,
    // ChB always starts, and its square wave is switched on.
    a.genfreq = {5, 5};
    a.genomega = {kTwoPi * 5, kTwoPi * 5};
    a.genamp = {1, 2.5};
    if (chA) a.cmdgs_click(0);
    a.cmdgs_click(1);
    a.cmdgsh_click(1);
    // Three sampling ticks fill a frame, and the pause keeps the screen from changing while a test
    // stores and saves it.
    for (int i = 0; i < 3; ++i) a.timsmp_timer();
    a.cmdpause_click();
}

// A labelled way to reach one spectral screen, with chA false to leave ChA's generator off.
struct Screen {
    const char* what;
    std::function<void(Analyzer&)> choose;
    bool chA = true;
};

// The second argument of cmdspect_click picks the view (1 phase, 2 real, 3 imaginary) on the
// screen chosen just before it.
const Screen kScreens[] = {
    {"XFER MAG", [](Analyzer& a) { a.cmdxfer_click(); }},
    {"XFER PHASE",
     [](Analyzer& a) {
         a.cmdxfer_click();
         a.cmdspect_click(1);
     }},
    {"XFER IMAG",
     [](Analyzer& a) {
         a.cmdxfer_click();
         a.cmdspect_click(3);
     }},
    {"PWR SP ChB", [](Analyzer& a) { a.cmdspec_click(1); }},
    {"SPECT ChA REAL",
     [](Analyzer& a) {
         a.cmdspec_click(0);
         a.cmdspect_click(2);
     }},
    {"CRS PWR", [](Analyzer& a) { a.cmdcrsp_click(2); }},
    {"COH", [](Analyzer& a) { a.cmdcoh_click(2); }},
    // ChA silent: every line of the transfer function is an error text.
    {"XFER MAG without ChA", [](Analyzer& a) { a.cmdxfer_click(); }, false},
};

TEST(ReferenceTrace, StoredFromAScreenItExportsTheBytesSaveWritesForIt) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        // A fresh bench for each screen, so the stored trace always lands in slot 0 and gets the
        // first default name.
        Bench b;
        Analyzer& a = b.a;
        TempDir dir;
        runGenerators(a, screen.chA);
        screen.choose(a);
        ASSERT_EQ(storeScreenTrace(a), 0);
        const ReferenceTrace& t = a.references.trace(0);
        EXPECT_EQ(t.name, "トレース1");
        EXPECT_EQ(t.caption, a.panel.lblmode[0].caption);
        EXPECT_EQ(t.view, a.panel.lblm[0].caption);
        ASSERT_EQ(t.lastLine(), a.nline);
        EXPECT_EQ(t.df, a.df);

        a.outfile[0] = dir.file("saved.csv");
        a.saveframe(0);
        const std::string saved = readAll(a.outfile[0]);
        ASSERT_GT(saved.size(), 100u);
        // The trace's text, the file SAVE writes and the exported file all have to be the same
        // bytes.
        EXPECT_EQ(traceFileText(t), saved);
        ASSERT_TRUE(exportTraceFile(a, 0, dir.file("exported.csv")));
        EXPECT_EQ(readAll(dir.file("exported.csv")), saved);
        EXPECT_TRUE(b.host.messages.empty());

        // The values are what the file says, NaN where it says an error.
        bool ok = false;
        const auto lines = crlfLines(saved, ok);
        for (long long k = 0; k <= a.nline; ++k) {
            // Six lines (version, two spacing lines, two K lines, heading) come before the values,
            // so value k is on line k + 6.
            const std::string& line = lines[static_cast<std::size_t>(k) + 6];
            const double x = t.values[static_cast<std::size_t>(k)];
            if (line.starts_with("Err_"))
                EXPECT_TRUE(std::isnan(x)) << k;
            else
                EXPECT_EQ(x, std::stod(line)) << k;
        }
        if (!screen.chA)
            EXPECT_TRUE(std::isnan(t.values[5]));
        else
            EXPECT_TRUE(std::isfinite(t.values[5]));
    }
}

// Time, correlation and Nyquist screens have no spectral lines: storing returns -1, leaves slot 0
// free and gives exactly one message.
TEST(ReferenceTrace, AScreenWithoutSpectralLinesIsNotStored) {
    const std::function<void(Analyzer&)> choices[] = {
        [](Analyzer& a) { a.cmdtime_click(0); },
        [](Analyzer& a) { a.cmdcorr_click(2); },
        [](Analyzer& a) { a.cmdnyq_click(); },
    };
    for (const auto& choose : choices) {
        Bench b;
        runGenerators(b.a);
        choose(b.a);
        EXPECT_EQ(storeScreenTrace(b.a), -1);
        EXPECT_FALSE(b.a.references.used(0));
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text, tracetext::kNotSpectral);
        EXPECT_EQ(b.host.messages[0].title, tracetext::kTitle);
    }
}

// Eight lines mixing a tiny, a huge and a near-180 value with each of the three faults, one fault
// entry per value.
ReferenceTrace handMade() {
    ReferenceTrace t;
    t.name = "before";
    t.caption = "XFER";
    t.view = "PHASE";
    t.unit = "[deg]";
    t.df = 187.5;
    t.values = {0,    -179.999999999999, kNaN, 0.333333333333333,
                kNaN, 2.5e-20,           kNaN, 1.23456789012346e17};
    t.faults = {
        ValueFault::None,           ValueFault::None, ValueFault::Overflow, ValueFault::None,
        ValueFault::DivisionByZero, ValueFault::None, ValueFault::Illegal,  ValueFault::None};
    return t;
}

TEST(ReferenceTrace, ExportThenImportGivesTheSameTrace) {
    Bench b;
    Analyzer& a = b.a;
    TempDir dir;
    // The hand-made trace takes slot 0 and the screen trace slot 1, so imports of slots 0 and 1
    // land in 2 and 3.
    ASSERT_EQ(a.references.store(handMade()), 0);
    runGenerators(a, false);
    a.cmdxfer_click();
    ASSERT_EQ(storeScreenTrace(a), 1);

    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        const std::string path = dir.file("trace" + std::to_string(slot) + ".csv");
        ASSERT_TRUE(exportTraceFile(a, slot, path));
        const int back = importTraceFile(a, path);
        ASSERT_EQ(back, slot + 2);
        const ReferenceTrace& in = a.references.trace(back);
        const ReferenceTrace& out = a.references.trace(slot);
        // An imported trace is named after its file's stem, not after the name it was stored with.
        EXPECT_EQ(in.name, "trace" + std::to_string(slot));
        EXPECT_EQ(in.caption, out.caption);
        EXPECT_EQ(in.view, out.view);
        EXPECT_EQ(in.unit, out.unit);
        EXPECT_EQ(in.df, out.df);
        ASSERT_EQ(in.values.size(), out.values.size());
        for (std::size_t k = 0; k < in.values.size(); ++k) {
            // NaN never equals itself, so error lines are compared with isnan and the faults are
            // checked separately below.
            if (std::isnan(out.values[k]))
                EXPECT_TRUE(std::isnan(in.values[k])) << k;
            else
                EXPECT_EQ(in.values[k], out.values[k]) << k;
        }
        EXPECT_EQ(in.faults, out.faults);
        // Exporting the imported trace would write the file it came from, byte for byte.
        EXPECT_EQ(traceFileText(in), readAll(path));
    }
    const std::string hand = traceFileText(a.references.trace(0));
    EXPECT_NE(hand.find("\r\nErr_Over flow\r\n"), std::string::npos);
    EXPECT_NE(hand.find("\r\nErr_DivisionByZero\r\n"), std::string::npos);
    EXPECT_NE(hand.find("\r\nErr_Illegal function call\r\n"), std::string::npos);
    EXPECT_NE(hand.find("\r\nXFER_PHASE[deg]\r\n0\r\n"), std::string::npos);
    EXPECT_TRUE(b.host.messages.empty());
}

// A good file of K = 3 with its lines, to be spoiled one way at a time.
std::string goodFile(const std::string& heading = "PWR SP ChA_MAG[V^2]",
                     const std::string& values = "1\r\n0.5\r\nErr_DivisionByZero\r\n2E-05\r\n") {
    return "TAVO - Ver.1.3β\r\n//f[Hz]\r\n10\r\n//K[line]\r\n//3\r\n" + heading + "\r\n" + values;
}

TEST(ReferenceTrace, ParsesAGoodFileInEitherLineEnding) {
    for (const bool crlf : {true, false}) {
        std::string text = goodFile();
        // The LF-only variant drops every '\r'; a trailing line ending after the last value is
        // accepted in both forms.
        if (!crlf) std::erase(text, '\r');
        const ParsedTrace p = parseTraceFile(text + "\r\n");
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p.trace.caption, "PWR SP ChA");
        EXPECT_EQ(p.trace.view, "MAG");
        EXPECT_EQ(p.trace.unit, "[V^2]");
        EXPECT_EQ(p.trace.df, 10);
        ASSERT_EQ(p.trace.values.size(), 4u);
        EXPECT_EQ(p.trace.values[3], 2e-5);
        EXPECT_TRUE(std::isnan(p.trace.values[2]));
        EXPECT_EQ(p.trace.faults[2], ValueFault::DivisionByZero);
    }
    // A heading without a unit, and a caption of its own with an underscore.
    const ParsedTrace p = parseTraceFile(goodFile("MY_XFER_UNWRAPPED"));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.trace.caption, "MY_XFER");
    EXPECT_EQ(p.trace.view, "UNWRAPPED");
    EXPECT_EQ(p.trace.unit, "");
}

struct Refused {
    const char* what;
    std::string text;
    TraceFileFault fault;
};

// K of 40000 is a number but too long a frame (TooLarge), while 20 digits is no number at all
// (NotAFrame); a wrong count of value lines is LineCount, and any value that is not one finite
// number is BadValue.
TEST(ReferenceTrace, RefusesFilesThatAreNotSpectralFrameFiles) {
    const std::string time =
        "TAVO - Ver.1.3β\r\n//sampling[Hz]\r\n256\r\n//N[point]\r\n//4\r\nTIME ChA_REAL[V]\r\n"
        "1\r\n2\r\n3\r\n4\r\n";
    const std::string nyquist = "TAVO - Ver.1.3β\r\n//f[Hz]\r\n1\r\n//K[line]\r\n//1\r\n"
                                "Nyquist\r\nXFER_REAL,XFER_IMAG\r\n0.5,-0.25\r\n1,2\r\n";
    const Refused cases[] = {
        {"a time frame", time, TraceFileFault::TimeFile},
        {"a Nyquist plot", nyquist, TraceFileFault::NyquistFile},
        {"empty", "", TraceFileFault::NotAFrame},
        {"garbage", std::string("\x00\xff\x13garbage\r\n\x01,,,\n", 17), TraceFileFault::NotAFrame},
        {"a plain data file", "8000\r\n0.1\r\n0.2\r\n0.3\r\n0.4\r\n0.5\r\n0.6\r\n",
         TraceFileFault::NotAFrame},
        {"no heading", goodFile("1"), TraceFileFault::NotAFrame},
        {"heading without a view", goodFile("XFER_"), TraceFileFault::NotAFrame},
        {"a line spacing that is no number",
         "T\r\n//f[Hz]\r\nten\r\n//K[line]\r\n//1\r\nA_B\r\n1\r\n2", TraceFileFault::NotAFrame},
        {"a negative line spacing", "T\r\n//f[Hz]\r\n-1\r\n//K[line]\r\n//1\r\nA_B\r\n1\r\n2",
         TraceFileFault::NotAFrame},
        {"K zero", "T\r\n//f[Hz]\r\n1\r\n//K[line]\r\n//0\r\nA_B\r\n1", TraceFileFault::NotAFrame},
        {"K not a number", "T\r\n//f[Hz]\r\n1\r\n//K[line]\r\n//x\r\nA_B\r\n1\r\n2",
         TraceFileFault::NotAFrame},
        {"K beyond every number", "T\r\n//f[Hz]\r\n1\r\n//K[line]\r\n//99999999999999999999\r\nA_B",
         TraceFileFault::NotAFrame},
        {"K beyond the longest frame", "T\r\n//f[Hz]\r\n1\r\n//K[line]\r\n//40000\r\nA_B\r\n1",
         TraceFileFault::TooLarge},
        {"a value line too few", goodFile("XFER_MAG", "1\r\n2\r\n3\r\n"),
         TraceFileFault::LineCount},
        {"a value line too many", goodFile("XFER_MAG", "1\r\n2\r\n3\r\n4\r\n5\r\n"),
         TraceFileFault::LineCount},
        {"a value that is text", goodFile("XFER_MAG", "1\r\n2\r\nabc\r\n4\r\n"),
         TraceFileFault::BadValue},
        {"a value pair", goodFile("XFER_MAG", "1\r\n2\r\n3,4\r\n4\r\n"), TraceFileFault::BadValue},
        {"an infinite value", goodFile("XFER_MAG", "1\r\ninf\r\n3\r\n4\r\n"),
         TraceFileFault::BadValue},
        {"an empty value line", goodFile("XFER_MAG", "1\r\n\r\n3\r\n4\r\n"),
         TraceFileFault::BadValue},
    };
    for (const Refused& r : cases) {
        SCOPED_TRACE(r.what);
        const ParsedTrace p = parseTraceFile(r.text);
        EXPECT_EQ(p.fault, r.fault);
        EXPECT_FALSE(p.ok());
    }
    const ParsedTrace few = parseTraceFile(goodFile("XFER_MAG", "1\r\n2\r\n3\r\n"));
    EXPECT_EQ(few.found, 3);
    EXPECT_EQ(few.expected, 4);
    EXPECT_EQ(parseTraceFile(goodFile("XFER_MAG", "1\r\n2\r\nabc\r\n4\r\n")).line, 9);
}

// Each refusal is told as the path, a line break and the reason, and leaves slot 0 free: a missing
// file reads Error 53, a folder Error 75.
TEST(ReferenceTrace, ImportTellsWhyAFileIsRefusedAndStoresNothing) {
    TempDir dir;
    const std::string missing = dir.file("missing.csv");
    std::filesystem::create_directory(dir.file("folder"));
    // goodFile followed by 3 MiB of spaces: the frame itself is good, yet the file is refused as
    // too large.
    const std::string huge = dir.write("huge.csv", goodFile() + std::string(3 << 20, ' '));
    const std::string time = dir.write(
        "time.csv", "TAVO\r\n//sampling[Hz]\r\n256\r\n//N[point]\r\n//2\r\nT_R\r\n1\r\n2");
    const std::string few = dir.write("few.csv", goodFile("XFER_MAG", "1\r\n"));
    const std::string word = dir.write("word.csv", goodFile("XFER_MAG", "1\r\n2\r\nx\r\n4\r\n"));
    const struct {
        std::string path, said;
    } cases[] = {
        {missing, missing + "\nError 53"},
        {dir.file("folder"), dir.file("folder") + "\nError 75"},
        {huge, huge + "\n" + tracetext::kTooLarge},
        {time, time + "\n" + tracetext::kTimeFile},
        {few, few + "\n値の行が1行あります (4行のはずです)"},
        {word, word + "\n9行目は数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Bench b;
        EXPECT_EQ(importTraceFile(b.a, c.path), -1);
        EXPECT_EQ(b.a.references.freeSlot(), 0);
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text, c.said);
        EXPECT_EQ(b.host.messages[0].title, tracetext::kTitle);
    }
}

// Each failure gives one message with Retry and Cancel under SaveChooser's caption; answering
// Cancel ends the export with false.
TEST(ReferenceTrace, AFailedExportIsToldAsSaveTellsItAndKeepsTheOldFile) {
    TempDir folder;
    std::filesystem::create_directory(folder.file("folder"));
    const struct {
        std::string path, said;
    } cases[] = {
        {folder.file("no/such/folder/t.csv"), "Error 76"},
        {folder.file("folder"), "Error 75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Bench b;
        b.a.references.store(handMade());
        b.host.answers = {MessageAnswer::Cancel};
        EXPECT_FALSE(exportTraceFile(b.a, 0, c.path));
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text, c.said);
        EXPECT_EQ(b.host.messages[0].title, SaveChooser::caption);
        EXPECT_EQ(b.host.messages[0].buttons, MessageButtons::RetryCancel);
    }

    // A 1 MB file system; mounting it needs root, so without that the disk part of the test is
    // skipped.
    SmallDisk disk(folder.path() / "disk", "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root: " << std::strerror(disk.error());
    const std::string old = "the old trace\r\n";
    const std::string target = disk.file("trace.csv");
    writeAll(target, old);
    // The old file's contents stay readable after the disk is filled.
    disk.fill();
    // More lines than a block holds, so the new file needs room the disk no longer has.
    ReferenceTrace longer = handMade();
    // 10000 values need more room than the old file's block, so the new file cannot be written
    // onto the full disk.
    longer.values.assign(10000, 0.333333333333333);
    longer.faults.assign(10000, ValueFault::None);
    Bench b;
    b.a.references.store(longer);
    // Retry while the disk is still full, then Cancel.
    b.host.answers = {MessageAnswer::Retry, MessageAnswer::Cancel};
    EXPECT_FALSE(exportTraceFile(b.a, 0, target));
    ASSERT_EQ(b.host.messages.size(), 2u);
    EXPECT_EQ(b.host.messages[1].text, "Error 61");
    EXPECT_EQ(readAll(target), old);
    std::filesystem::remove(disk.file("filler"));
    EXPECT_TRUE(exportTraceFile(b.a, 0, target));
    EXPECT_EQ(readAll(target), traceFileText(longer));
    EXPECT_FALSE(exportTraceFile(b.a, 3, target)); // a free slot writes nothing
}

TEST(ReferenceTrace, RenamingAsksForTheNameAndKeepsItWhenTheAnswerIsBlank) {
    Bench b;
    b.a.references.store(handMade());
    // "after" is taken, three spaces are refused with one beep, and no answer at all is refused
    // without a beep.
    b.host.inputs = {std::string("after"), std::string("   "), std::nullopt};
    EXPECT_TRUE(renameTrace(b.a, 0));
    EXPECT_EQ(b.a.references.trace(0).name, "after");
    ASSERT_EQ(b.host.prompts.size(), 1u);
    EXPECT_EQ(b.host.prompts[0], tracetext::kRenamePrompt);
    // The prompt offers the trace's current name as its default.
    EXPECT_EQ(b.host.inputDefaults[0], "before");
    EXPECT_FALSE(renameTrace(b.a, 0));
    EXPECT_EQ(b.host.beeps, 1);
    EXPECT_FALSE(renameTrace(b.a, 0));
    EXPECT_EQ(b.host.beeps, 1);
    EXPECT_EQ(b.a.references.trace(0).name, "after");
    // A free slot is refused before any prompt, so the count stays at three.
    EXPECT_FALSE(renameTrace(b.a, 1));
    EXPECT_EQ(b.host.prompts.size(), 3u);
}

ReferenceTrace named(const std::string& name) {
    ReferenceTrace t = handMade();
    t.name = name;
    return t;
}

// store fills the lowest free slot and shows it; with all four used it returns -1.
TEST(ReferenceTraces, FourSlotsStoreRemoveRenameAndRefuseAFifth) {
    ReferenceTraces r;
    for (int s = 0; s < 4; ++s) {
        EXPECT_FALSE(r.used(s));
        EXPECT_EQ(r.store(named("t" + std::to_string(s))), s);
        EXPECT_TRUE(r.used(s));
        EXPECT_TRUE(r.shown(s));
    }
    EXPECT_EQ(r.freeSlot(), -1);
    EXPECT_EQ(r.store(named("fifth")), -1);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(r.trace(s).name, "t" + std::to_string(s));

    // remove empties the values as well as the slot, and the next store takes that slot again.
    r.remove(1);
    EXPECT_FALSE(r.used(1));
    EXPECT_TRUE(r.trace(1).values.empty());
    EXPECT_EQ(r.store(named("again")), 1);
    r.replace(2, named("instead"));
    EXPECT_EQ(r.trace(2).name, "instead");

    // Each CR and LF becomes a space, so "\r\n" turns into two spaces; a blank or empty name is
    // refused and the old one kept.
    EXPECT_TRUE(r.rename(3, "after\r\nfix"));
    EXPECT_EQ(r.trace(3).name, "after  fix");
    EXPECT_FALSE(r.rename(3, "  "));
    EXPECT_FALSE(r.rename(3, ""));
    EXPECT_EQ(r.trace(3).name, "after  fix");
    r.remove(0);
    EXPECT_FALSE(r.rename(0, "free"));
    // Indices outside 0 … 3 are never used and never renamed.
    EXPECT_FALSE(r.used(-1));
    EXPECT_FALSE(r.used(4));
    EXPECT_FALSE(r.rename(7, "x"));

    r.setShown(3, false);
    EXPECT_FALSE(r.shown(3));
    EXPECT_TRUE(r.used(3));
}

TEST(ReferenceTraces, StoringIntoFullSlotsIsRefusedWithAMessage) {
    Bench b;
    runGenerators(b.a);
    b.a.cmdxfer_click();
    // %1 in the name is the slot number plus one, so slot 3 is named "T4".
    for (int s = 0; s < 4; ++s) ASSERT_EQ(storeScreenTrace(b.a, "T%1"), s);
    EXPECT_EQ(b.a.references.trace(3).name, "T4");
    // With every slot used, both a screen store and a good import are refused, each with the same
    // message.
    EXPECT_EQ(storeScreenTrace(b.a), -1);
    TempDir dir;
    const std::string path = dir.write("good.csv", goodFile());
    EXPECT_EQ(importTraceFile(b.a, path), -1);
    ASSERT_EQ(b.host.messages.size(), 2u);
    EXPECT_EQ(b.host.messages[0].text, tracetext::kFull);
    EXPECT_EQ(b.host.messages[1].text, tracetext::kFull);
}

// Only one difference is held; choosing a free slot does nothing, and removing or replacing the
// chosen slot clears it, while removing another slot keeps it.
TEST(ReferenceTraces, OneDifferenceAtATimeEndingWithItsTrace) {
    ReferenceTraces r;
    EXPECT_EQ(r.difference(), -1);
    r.setDifference(0);
    EXPECT_EQ(r.difference(), -1); // a free slot divides nothing
    r.store(named("a"));
    r.store(named("b"));
    r.store(named("c"));
    r.setDifference(1);
    EXPECT_EQ(r.difference(), 1);
    r.setDifference(2);
    EXPECT_EQ(r.difference(), 2);
    r.remove(1);
    EXPECT_EQ(r.difference(), 2);
    r.remove(2);
    EXPECT_EQ(r.difference(), -1);
    r.setDifference(0);
    r.replace(0, named("new"));
    EXPECT_EQ(r.difference(), -1);
    r.setDifference(0);
    r.setDifference(-1);
    EXPECT_EQ(r.difference(), -1);
}

// Each of the four slots differs from every screen colour and from every other slot.
TEST(ReferenceTraces, EachSlotHasItsOwnColourApartFromTheScreens) {
    ReferenceTraces r;
    const Rgb screens[] = {colours::blue,   colours::cyan, colours::grey,  colours::magenta,
                           colours::yellow, colours::red,  colours::green, colours::black};
    for (int s = 0; s < 4; ++s) {
        for (const Rgb c : screens) EXPECT_FALSE(r.colour(s) == c) << s;
        for (int t = 0; t < s; ++t) EXPECT_FALSE(r.colour(s) == r.colour(t)) << s << t;
    }
}

TEST(ReferenceTraces, TheSettingsTextBringsASlotBack) {
    Bench b;
    runGenerators(b.a);
    b.a.cmdspec_click(0);
    ASSERT_EQ(storeScreenTrace(b.a), 0);
    ReferenceTraces& r = b.a.references;
    ASSERT_EQ(r.store(named("hidden one")), 1);
    r.setShown(1, false);
    // A free slot's settings text is empty.
    EXPECT_EQ(r.settingsText(2), "");

    ReferenceTraces back;
    for (int s = 0; s < 2; ++s) {
        // Restoring brings back the shown flag, the name and the trace's file text, so a hidden
        // slot stays hidden.
        ASSERT_TRUE(back.restore(s, r.settingsText(s))) << s;
        EXPECT_EQ(back.shown(s), r.shown(s));
        EXPECT_EQ(back.settingsText(s), r.settingsText(s));
        EXPECT_EQ(back.trace(s).name, r.trace(s).name);
        EXPECT_EQ(traceFileText(back.trace(s)), traceFileText(r.trace(s)));
    }
    EXPECT_FALSE(back.shown(1));
    EXPECT_EQ(back.trace(0).values, r.trace(0).values);
}

// A good settings text is the shown flag, the name and the trace file, each on its own line.
TEST(ReferenceTraces, ADamagedSettingsTextLeavesItsSlotFree) {
    ReferenceTraces r;
    r.store(named("kept"));
    const std::string good = r.settingsText(0);
    const std::string file = traceFileText(r.trace(0));
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"flag only", "shown"},
        {"an odd flag", "maybe\nname\n" + file},
        {"no name", "shown\n\n" + file},
        {"no file", "shown\nname\n"},
        {"a cut file", good.substr(0, good.size() - 30)},
        {"garbage", std::string("\x00\x01\xfe", 3)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ReferenceTraces back;
        back.store(named("old"));
        // A refused text also frees the slot it was meant for, though that slot held a trace
        // before.
        EXPECT_FALSE(back.restore(0, d.text));
        EXPECT_FALSE(back.used(0));
    }
    // Slot 4 is outside the four slots, so even a good text is refused there.
    EXPECT_FALSE(r.restore(4, good));
}

} // namespace
} // namespace tavo::test
