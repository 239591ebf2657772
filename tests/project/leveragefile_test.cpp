/*
 * Checks how a leverage memory is written to and read from its tab-separated text file, and what
 * is left behind when either fails. Memories are filled in code, saved into a temporary folder by
 * Create, Close or the destructor, and read into a second memory whose dumps must equal the
 * first's. A stored golden file fixes the exact bytes, so writer and reader are also checked apart
 * from each other. The failure tests compare contents before and after, since a refused call must
 * harm neither the memory nor a foreign file. The last test calls the parser and formatter
 * directly with a large text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "project/leveragememory.h"
#include "project/levfile.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/textpieces.h"

namespace fs = std::filesystem;

namespace {

// Gives one string per unit in stored order, so comparing two results also catches units that
// changed places.
std::vector<std::string> Dumps(const CLeverageMemory& memory) {
    std::vector<std::string> out;
    for (const CLeverageUnit& unit : memory.GetUnits())
        out.push_back(unit.Dump(TestFiles()));
    return out;
}

// Joins languages, path and units into one string, so a failed Open that altered any of the three
// shows up as a difference.
std::string State(const CLeverageMemory& memory) {
    std::string out = std::to_string(memory.GetSourceLcid()) + "/" + std::to_string(memory.GetTargetLcid()) +
                      "@" + memory.GetPath() + "\n";
    for (const std::string& d : Dumps(memory))
        out += d + "\n";
    return out;
}

// The memory of the golden file, built unit by unit.
void FillGolden(CLeverageMemory& memory) {
    // A failed ASSERT returns from this helper alone; the calling test goes on with a memory that
    // has no units.
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    memory.AddUnit(TextMenuItem, TextPiece("\"&File\"", kEnglish, "/src/app.rc"),
                   TextPiece("\"&Datei\"", kGerman, "/de/app.rc"));
    // Tabs separate the fields of a line in the file, so the tab inside these texts must be
    // written escaped. This is also the golden unit with a size, 80 by 14.
    memory.AddUnit(TextDialogItem, TextPiece("Tab\there", kEnglish), TextPiece("Tab\tda", kGerman), 80, 14);
    // The length 18 keeps the NUL and what follows: 13 characters before it, the NUL itself and
    // the four of "Ende". Without a length the string would stop at the NUL.
    memory.AddUnit(TextStringTable, TextPiece("C:\\x5Cdir\r\n", kEnglish),
                   TextPiece(std::string("Zeile\nweiter \0Ende", 18), kGerman));
}

} // namespace

TEST(LeverageFileTest, TheGoldenFileIsWrittenAndReadBack) {
    CTestApp app;
    CTempDir dir;
    CLeverageMemory memory;
    FillGolden(memory);
    const std::string golden = ReadFileBytes(FixturePath("leverage/golden.lev"));
    // An empty result would mean that the fixture was not read; stopping here keeps that apart
    // from a wrong write.
    ASSERT_FALSE(golden.empty());
    std::string error;
    ASSERT_TRUE(memory.Create(dir.File("golden.lev"), TestFiles(), error)) << error;
    EXPECT_EQ(ReadFileBytes(dir.File("golden.lev")), golden);

    // Opens the fixture and not the copy just written, so that a mistake shared by writer and
    // reader cannot cancel itself out.
    CLeverageMemory read;
    ASSERT_TRUE(read.Open(FixturePath("leverage/golden.lev"), TestFiles(), error)) << error;
    EXPECT_EQ(Dumps(read), Dumps(memory));
    EXPECT_EQ(read.GetSourceLcid(), kEnglish);
    EXPECT_EQ(read.GetTargetLcid(), kGerman);
    EXPECT_EQ(read.GetUnits().begin()->GetSourcePiece().GetFileName(TestFiles()), "/src/app.rc");
}

TEST(LeverageFileTest, AwkwardTextsSurviveAWriteAndARead) {
    CTestApp app;
    CTempDir dir;
    // "表示(&V)" in Shift-JIS: the trail byte of "表" is a backslash.
    const std::string view = "\x95\x5C\x8E\xA6(&V)";
    // These texts contain what a format of lines and tabs could trip over: tabs, line ends, a NUL,
    // backslashes in the middle and at the end. The Japanese rows add the byte 5C as a trail byte,
    // also right before a line end and a tab.
    struct Case {
        LCID target;
        std::vector<std::pair<std::string, std::string>> texts;
    } cases[] = {
        {kGerman,
         {{"&Tab\there", "&Tab\tda"},
          {"CR LF\r\nnext", "CR LF\r\nweiter"},
          {std::string("NUL\0in", 6), std::string("NUL\0drin", 8)},
          {"back\\\\slash \\x5C", "R\\\\uck"},
          {"trailing\\", "Ende\\"},
          {"\xE4\xF6\xFC &Umlaut", "\xC4\xD6\xDC"},
          {"say \"\"hi\"\"", "sag \"\"hallo\"\""}}},
        {kJapanese,
         {{"&View", view},
          {"Table\\", "\x95\x5C"},
          {"Lines\r\n", "\x95\x5C\r\n\x95\x5C\t"},
          {"&Open...", "\x8A\x4A\x82\xAD(&O)..."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CLeverageMemory memory;
        ASSERT_TRUE(memory.SetLanguages(kEnglish, c.target));
        // The source's file name contains a tab too, so the file name fields need escaping just as
        // the texts do.
        for (const auto& [source, target] : c.texts)
            memory.AddUnit(TextMenuItem, TextPiece(source, kEnglish, dir.File("in\tfile.rc")),
                           TextPiece(target, c.target));
        // Makes sure that no row was dropped or replaced another on the way in; the comparison of
        // dumps below would not notice, as both sides would lack it.
        ASSERT_EQ(memory.GetUnits().GetCount(), c.texts.size());
        // The language number in the name keeps the two files apart, so the Japanese one can still
        // be examined after the loop.
        const std::string path = dir.File("round" + std::to_string(c.target) + ".lev");
        std::string error;
        ASSERT_TRUE(memory.Create(path, TestFiles(), error)) << error;
        CLeverageMemory read;
        ASSERT_TRUE(read.Open(path, TestFiles(), error)) << error;
        EXPECT_EQ(Dumps(read), Dumps(memory));
    }
    const std::string bytes = ReadFileBytes(dir.File("round" + std::to_string(kJapanese) + ".lev"));
    // The bytes 95 5C in memory become 95 5C 5C in the file: a backslash byte is doubled even when
    // it is the second half of a character.
    EXPECT_NE(bytes.find("\x95\\\\\x8E\xA6(&V)"), std::string::npos) << "the trail byte is escaped";
}

TEST(LeverageFileTest, LineFeedsAloneAreAccepted) {
    CTestApp app;
    CTempDir dir;
    std::string text = ReadFileBytes(FixturePath("leverage/golden.lev"));
    std::string lf;
    // Drops every CR byte in the file. The dumps can still agree because the CR inside the string
    // table unit's text is stored as an escape, not as a raw byte.
    for (char ch : text)
        if (ch != '\r') lf += ch;
    WriteFileBytes(dir.File("lf.lev"), lf);
    CLeverageMemory golden, read;
    std::string error;
    ASSERT_TRUE(golden.Open(FixturePath("leverage/golden.lev"), TestFiles(), error)) << error;
    ASSERT_TRUE(read.Open(dir.File("lf.lev"), TestFiles(), error)) << error;
    EXPECT_EQ(Dumps(read), Dumps(golden));
}

TEST(LeverageFileTest, BadInputLeavesTheMemoryAsItWas) {
    CTestApp app;
    CTempDir dir;
    const std::string header = "=== Tramvik-generated Leverage Memory ===\r\n"
                               "Do not modify this header manually \t1033\t1031\r\n"
                               "=======================================\r\n";
    // A unit line has seven fields: tag, width, height, two file names, source and target. A size
    // of -1 stands for none, and the file names are empty here.
    const std::string unit = "MITM\t-1\t-1\t\t\tOpen\tAuf\r\n";
    // Each row breaks one rule of the format. The short header ends inside the first language
    // number, after the "1" of 1033. Two rows, "six fields" and "escape", put a valid unit before
    // the bad line, so units already read must not reach the memory either.
    struct Case {
        const char* name;
        std::string bytes; // null: no file
        std::string message;
    } cases[] = {
        {"empty", "", "Invalid file format"},
        {"foreign", "Hello\r\n", "Invalid file format"},
        {"short header", header.substr(0, 80), "Invalid file format"},
        {"languages",
         "=== Tramvik-generated Leverage Memory ===\r\nDo not modify this header manually \t10x3\t1031\r\n"
         "=======================================\r\n",
         "Invalid file format"},
        {"six fields", header + unit + "MITM\t-1\t-1\t\tOpen\tAuf\r\n", "Invalid file format"},
        {"eight fields", header + "MITM\t-1\t-1\t\t\tOpen\tAuf\tmore\r\n", "Invalid file format"},
        {"tag", header + "mitm\t-1\t-1\t\t\tOpen\tAuf\r\n", "Invalid file format"},
        {"width", header + "MITM\t12x\t-1\t\t\tOpen\tAuf\r\n", "Invalid file format"},
        {"escape", header + unit + "MITM\t-1\t-1\t\t\tOp\\qen\tAuf\r\n", "Invalid file format"},
        {"trailing backslash", header + "MITM\t-1\t-1\t\t\tOpen\tAuf\\\r\n", "Invalid file format"},
    };
    // The target is Japanese while the files' headers say 1031, so a language taken over from a
    // refused file would change the state as well.
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kJapanese));
    memory.AddUnit(TextMenuItem, TextPiece("&Keep", kEnglish), TextPiece("K&eep", kJapanese));
    const std::string before = State(memory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".lev");
        WriteFileBytes(path, c.bytes);
        std::string error;
        EXPECT_FALSE(memory.Open(path, TestFiles(), error));
        // Searching backwards from position 0 tests for a prefix: the message must start with the
        // reason and the path, and may go on with details such as a line number.
        EXPECT_EQ(error.rfind(c.message + ": " + path, 0), 0u) << error;
        EXPECT_EQ(State(memory), before);
    }
    std::string error;
    const std::string missing = dir.File("missing.lev");
    EXPECT_FALSE(memory.Open(missing, TestFiles(), error));
    EXPECT_EQ(error, "File error: could not open the input file " + missing + ". No such file or directory");
    // A folder cannot be read as a memory. The system's own reason at the end of the message is
    // left out of the comparison.
    EXPECT_FALSE(memory.Open(dir.Path(), TestFiles(), error));
    EXPECT_EQ(error.rfind("File error: could not open the input file " + dir.Path() + ". ", 0), 0u) << error;
    EXPECT_EQ(State(memory), before);

    // The form without an explicit error object reports to the Log pane.
    EXPECT_FALSE(memory.Open(CAppRun(), missing));
    // Must stop the test when it fails, since back() on an empty list is undefined.
    ASSERT_FALSE(app.output.Texts(OutputPane::Log).empty());
    EXPECT_EQ(app.output.Texts(OutputPane::Log).back(),
              "File error: could not open the input file " + missing + ". No such file or directory");
}

TEST(LeverageFileTest, CreateRefusesAForeignFileAndCloseWritesChanges) {
    CTestApp app;
    CTempDir dir;
    const std::string foreign = dir.File("notes.txt");
    WriteFileBytes(foreign, "my notes\n");
    CLeverageMemory memory;
    std::string error;
    // Create looks at an existing file before it writes. A refusal leaves the file's bytes alone
    // and the memory without a path.
    EXPECT_FALSE(memory.Create(foreign, TestFiles(), error));
    EXPECT_EQ(error, "Invalid file format: " + foreign);
    EXPECT_EQ(ReadFileBytes(foreign), "my notes\n");
    EXPECT_EQ(memory.GetPath(), "");

    const std::string path = dir.File("temp.lev");
    ASSERT_TRUE(memory.Create(path, TestFiles(), error)) << error; // created before the languages are known
    // Languages that are not yet set are written as 0 and 0.
    EXPECT_EQ(ReadFileBytes(path), "=== Tramvik-generated Leverage Memory ===\r\n"
                                   "Do not modify this header manually \t0\t0\r\n"
                                   "=======================================\r\n");
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    memory.AddUnit(TextMenuItem, TextPiece("Open", kEnglish), TextPiece("Auf", kGerman));
    // Close rewrites the whole file, so the header now has the languages set after Create as well
    // as the new unit.
    EXPECT_TRUE(memory.Close(error)) << error;
    EXPECT_NE(ReadFileBytes(path).find("\t1033\t1031\r\n"), std::string::npos);
    EXPECT_NE(ReadFileBytes(path).find("MITM\t-1\t-1\t\t\tOpen\tAuf\r\n"), std::string::npos);

    // Create over an existing memory file starts it again; the destructor writes what changed.
    {
        // The inner scope ends before the file is read again. The unit is added after Create and
        // nothing calls Close, so it reaches the file through the destructor.
        CLeverageMemory again;
        ASSERT_TRUE(again.SetLanguages(kEnglish, kGerman));
        ASSERT_TRUE(again.Create(path, TestFiles(), error)) << error;
        again.AddUnit(TextMenuItem, TextPiece("Close", kEnglish), TextPiece("Zu", kGerman));
    }
    CLeverageMemory read;
    ASSERT_TRUE(read.Open(path, TestFiles(), error)) << error;
    // A count of one shows that Create dropped the earlier "Open" unit from the file instead of
    // adding to it.
    ASSERT_EQ(read.GetUnits().GetCount(), 1u);
    EXPECT_EQ(read.GetUnits().begin()->GetTargetForm().GetText(), "Zu");
}

TEST(LeverageFileTest, AFailedWriteIsReportedAndTheMemoryStaysChanged) {
    CTestApp app;
    CTempDir dir;
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    std::string error;
    EXPECT_FALSE(memory.Create(dir.File("no/such/folder/x.lev"), TestFiles(), error));
    EXPECT_FALSE(error.empty());

    const std::string path = dir.File("x.lev");
    ASSERT_TRUE(memory.Create(path, TestFiles(), error)) << error;
    memory.AddUnit(TextMenuItem, TextPiece("Open", kEnglish), TextPiece("Auf", kGerman));
    // Puts a folder where the file was, so that the path is taken by something a file cannot
    // replace.
    fs::remove(path);
    fs::create_directory(path); // the rename over it fails
    error.clear();
    EXPECT_FALSE(memory.Close(error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path));
    memory.Close(CAppRun()); // reported to the Log pane, not a success
    ASSERT_FALSE(app.output.Texts(OutputPane::Log).empty());
    // With the folder gone the same path can be written again. Close has something to write
    // because the failed attempts did not mark the memory as saved.
    fs::remove(path);
    EXPECT_TRUE(memory.Close(error)) << error; // still changed: written now
    EXPECT_NE(ReadFileBytes(path).find("Open\tAuf"), std::string::npos);

    // The file of a memory that only lives while a command uses it is not flushed to the disk, but it
    // fails, refuses a foreign file and is written in place as any other.
    CLeverageMemory temporary;
    ASSERT_TRUE(temporary.SetLanguages(kEnglish, kGerman));
    error.clear();
    EXPECT_FALSE(temporary.CreateTemporary(dir.File("no/such/folder/y.lev"), TestFiles(), error));
    EXPECT_FALSE(error.empty());
    const std::string foreign = dir.File("notes.txt");
    WriteFileBytes(foreign, "my notes\n");
    EXPECT_FALSE(temporary.CreateTemporary(foreign, TestFiles(), error));
    EXPECT_EQ(ReadFileBytes(foreign), "my notes\n");
    const std::string temporaryPath = dir.File("y.lev");
    ASSERT_TRUE(temporary.CreateTemporary(temporaryPath, TestFiles(), error)) << error;
    EXPECT_EQ(temporary.GetPath(), temporaryPath);
    EXPECT_NE(ReadFileBytes(temporaryPath).find("\t1033\t1031\r\n"), std::string::npos);
    // Lists the folder after the failed and the successful writes, where a leftover working file
    // would show as an extra name. The names are sorted because directory_iterator gives them in
    // no fixed order.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "x.lev", "y.lev"}))
        << "a temporary file was left";
}

TEST(LeverageFileTest, LanguagesReadFromTheFileAreKept) {
    CTestApp app;
    std::string error;
    CLeverageMemory memory;
    ASSERT_TRUE(memory.Open(FixturePath("leverage/golden.lev"), TestFiles(), error)) << error;
    // Opening the file bound the memory to English and German: another target is refused and the
    // old one stays, while naming the same pair again succeeds.
    EXPECT_FALSE(memory.SetLanguages(kEnglish, kJapanese)) << "the project's language check refuses it";
    EXPECT_EQ(memory.GetTargetLcid(), kGerman);
    EXPECT_TRUE(memory.SetLanguages(kEnglish, kGerman));

    CTempDir dir;
    // Created without languages, this file has 0 and 0 in its header, so the memory opened from it
    // still accepts a first pair.
    CLeverageMemory unset;
    ASSERT_TRUE(unset.Create(dir.File("unset.lev"), TestFiles(), error)) << error;
    CLeverageMemory reopened;
    ASSERT_TRUE(reopened.Open(dir.File("unset.lev"), TestFiles(), error)) << error;
    EXPECT_TRUE(reopened.SetLanguages(kEnglish, kJapanese)) << "a header without languages binds nothing";
}

// A memory of many lines is read in stretches on several threads: its units come out in the order of the
// file with their files' names, and a line that is no unit, wherever it stands, is named by its number
// with every unit before it read.
TEST(LeverageFileTest, AMemoryOfManyLinesReadsInOrderAndNamesItsBadLine) {
    CTestApp app;
    const std::string header = "=== Tramvik-generated Leverage Memory ===\r\n"
                               "Do not modify this header manually \t1033\t1031\r\n"
                               "=======================================\r\n";
    constexpr int kUnits = 10000;
    // The lines are kept apart so that one can be swapped for a bad one below. Every third unit
    // has one of seven file names: unit 3 gets /src/app3.rc, unit 4 none.
    std::vector<std::string> lines;
    for (int i = 0; i < kUnits; ++i)
        lines.push_back("STRN\t-1\t-1\t" +
                        std::string(i % 3 == 0 ? "/src/app" + std::to_string(i % 7) + ".rc" : "") +
                        "\t\tText " + std::to_string(i) + "\tText " + std::to_string(i) + " de\r\n");
    std::string text = header;
    for (const std::string& line : lines)
        text += line;
    CLevFileHeader read;
    CLeverageUnitStore units;
    std::string error;
    ASSERT_TRUE(levfile::Parse(text, "many.lev", read, units, TestFiles(), error)) << error;
    ASSERT_EQ(units.GetCount(), std::size_t(kUnits));
    // Written back, the units give the file's lines again, in its order.
    EXPECT_EQ(levfile::Format(read, units, TestFiles()), text);

    for (const int bad : {0, 2600, 5001, kUnits - 1}) {
        std::string broken = header;
        for (int i = 0; i < kUnits; ++i)
            broken += i == bad ? "STRN\t-1\r\n" : lines[std::size_t(i)];
        CLevFileHeader h;
        CLeverageUnitStore part;
        EXPECT_FALSE(levfile::Parse(broken, "many.lev", h, part, TestFiles(), error));
        // The header takes three lines; the first unit stands on line 4.
        EXPECT_EQ(error, "Invalid file format: many.lev (line " + std::to_string(bad + 4) + ")");
        // Units that stand after the bad line must not be in the result, even if another thread
        // had already read them. Unlike Open, Parse does hand over the units before the error.
        EXPECT_EQ(part.GetCount(), std::size_t(bad)) << bad;
    }
}
