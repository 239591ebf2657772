/*
 * Checks the path, file and application helpers with fixed inputs and expected results. The path
 * tests work on plain strings and cover both slash styles, while the file tests write small files
 * into a temporary folder that belongs to the test. Where a helper reports errors or shows status
 * text, a CTestApp or a class derived from it captures the output for comparison. Several helpers
 * change their arguments, so some tests check the argument after the call as well as the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>

#include "model/pathfuncs.h"
#include "resources/stringids.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

TEST(PathParts, FolderNameAndExtension) {
    // Either kind of slash separates, and the last one of either kind decides, so mixed paths
    // work. The slash itself is dropped by GetFolderPart and kept by GetFolderWithSlash.
    EXPECT_EQ(GetFolderPart("a/b\\c.rc"), "a/b");
    EXPECT_EQ(GetFolderPart("c.rc"), "");
    EXPECT_EQ(GetFolderWithSlash("c.rc"), "");
    EXPECT_EQ(GetFolderWithSlash("C:\\p\\c.rc"), "C:\\p\\");
    EXPECT_EQ(GetFolderWithSlash("/home/u/c.rc"), "/home/u/");
    EXPECT_EQ(GetFolderWithSlash("/c.rc"), ""); // the folder part is empty
    EXPECT_EQ(GetFileNamePart("a\\b/c.rc"), "c.rc");
    EXPECT_EQ(GetFileNamePart("c.rc"), "c.rc");
    EXPECT_EQ(GetFileNamePart("dir/"), "");
    // The extension starts after the last dot of the whole path, even if a separator follows it. A
    // caller with dots in folder names has to take the file name part first.
    EXPECT_EQ(GetFileExtension("a.b\\c"), "b\\c");
    EXPECT_EQ(GetFileExtension("noext"), "");
    EXPECT_EQ(GetFileExtension("x.RC"), "RC");

    EXPECT_TRUE(IsResourceScriptFile("X.RC"));
    EXPECT_TRUE(IsResourceScriptFile("a/b.Dlg"));
    EXPECT_TRUE(IsResourceScriptFile("m.mnu"));
    EXPECT_TRUE(IsResourceScriptFile("s.str"));
    // The extension has to match as a whole and without regard to case: rc2 is not accepted for
    // beginning with rc, and a bare name without a dot has no extension.
    EXPECT_FALSE(IsResourceScriptFile("x.rc2"));
    EXPECT_FALSE(IsResourceScriptFile("rc"));
}

TEST(PathParts, FileNameValidity) {
    // The longest accepted name has 127 characters; 128 is already too long.
    EXPECT_TRUE(IsValidFileName(std::string(127, 'a')));
    EXPECT_FALSE(IsValidFileName(std::string(128, 'a')));
    for (char c : std::string("\\/:*?\"<>|"))
        EXPECT_FALSE(IsValidFileName(std::string("a") + c + "b")) << c;
    EXPECT_TRUE(IsValidFileName("Project 1.loc"));
}

TEST(PathParts, CommonFolder) {
    std::vector<std::string> list = {"C:\\p\\a\\x.rc", "", "c:\\P\\b\\y.rc"};
    EXPECT_EQ(GetCommonFolder(list), "C:\\p\\");
    EXPECT_EQ(list.size(), 2u); // the empty entry is removed
    std::vector<std::string> single = {"C:\\p\\a\\x.rc"};
    // With a single entry the common folder is that file's own folder.
    EXPECT_EQ(GetCommonFolder(single), "C:\\p\\a\\");
    std::vector<std::string> partial = {"C:\\p\\ab\\x.rc", "C:\\p\\ac\\y.rc"};
    EXPECT_EQ(GetCommonFolder(partial), "C:\\p\\"); // a common name prefix is no common folder
    std::vector<std::string> none = {"a\\x.rc", "b\\y.rc"};
    EXPECT_EQ(GetCommonFolder(none), "");
    std::vector<std::string> empty = {"", ""};
    EXPECT_EQ(GetCommonFolder(empty), "");
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> unix = {"/home/u/p/a.rc", "/home/u/q/b.rc", "/home/u/p/c.rc"};
    EXPECT_EQ(GetCommonFolder(unix), "/home/u/");
}

TEST(PathParts, ReplacePathPrefix) {
    EXPECT_EQ(ReplacePathPrefix("C:\\src\\dir\\a.rc", "C:\\src\\", "D:\\out\\"), "D:\\out\\dir\\a.rc");
    EXPECT_EQ(ReplacePathPrefix("/home/u/src/dir/a.rc", "/home/u/src/", "/tmp/out/"), "/tmp/out/dir/a.rc");
    // With an empty base the whole path is placed below the new folder. The colon of the drive is
    // dropped, so C: becomes a folder C, and a leading slash is not doubled.
    EXPECT_EQ(ReplacePathPrefix("C:\\dir\\a.rc", "", "D:\\out\\"), "D:\\out\\C\\dir\\a.rc");
    EXPECT_EQ(ReplacePathPrefix("/home/u/a.rc", "", "/tmp/out/"), "/tmp/out/home/u/a.rc");
    // A base longer than the path leaves nothing to append, so the bare target folder comes back.
    EXPECT_EQ(ReplacePathPrefix("ab", "longer base", "/o/"), "/o/");
}

TEST(PathParts, SplitToken) {
    struct Case {
        const char* text;
        const char* head;
        const char* rest;
    } cases[] = {{"a|b|c", "a", "b|c"}, {"|b", "", "b"}, {"abc", "abc", ""},
                 {"|", "", ""},         {"a|", "a", ""}, {"", "", ""}};
    for (const Case& c : cases) {
        // The head starts with an old value to show that it is overwritten even when the token is
        // empty. Text is both input and output: for a|b|c the head becomes a and b|c remains, and
        // without a separator everything moves to the head.
        std::string text = c.text, head = "old";
        SplitToken(text, head, '|');
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(PathParts, CollectionsShareTheirObjects) {
    int a = 1, b = 2, c = 3;
    std::map<std::string, int*> target = {{"x", &a}, {"y", &b}};
    // Entries are merged: x stays, y is redirected to c and z is added, giving 3. The maps hold
    // pointers to local variables, so the helper may copy pointers but must not delete the objects
    // behind them.
    CopyStringToObMap(target, std::map<std::string, int*>{{"y", &c}, {"z", &a}});
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(target["y"], &c);
    std::list<int*> list = {&a};
    AppendObList(list, std::list<int*>{&b, &c});
    EXPECT_EQ(list, (std::list<int*>{&a, &b, &c}));
}

TEST(Files, Win32ExecutableRecognition) {
    CTempDir dir;
    // This is about the smallest file that passes: MZ at the start, at byte 60 a four-byte
    // little-endian offset with the value 64, and at that offset PE followed by two zero bytes.
    // The variants below each spoil one of these conditions.
    std::string pe(128, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[60] = 64;
    pe.replace(64, 4, std::string("PE\0\0", 4));
    WriteFileBytes(dir.File("good.exe"), pe);
    EXPECT_TRUE(IsWin32Executable(dir.File("good.exe")));

    std::string ne = pe;
    ne[65] = 'X';
    WriteFileBytes(dir.File("ne.exe"), ne);
    EXPECT_FALSE(IsWin32Executable(dir.File("ne.exe")));

    std::string farOff = pe;
    // Byte 63 is the highest byte of the offset, which becomes 0x7F000040. The reader must notice
    // that nothing is there and answer false.
    farOff[63] = 0x7F; // points far past the end
    WriteFileBytes(dir.File("far.exe"), farOff);
    EXPECT_FALSE(IsWin32Executable(dir.File("far.exe")));

    // With 63 bytes the last byte of the offset field is missing.
    WriteFileBytes(dir.File("short.exe"), pe.substr(0, 63));
    EXPECT_FALSE(IsWin32Executable(dir.File("short.exe")));
    // With 66 bytes the file ends right after the letters PE, without the two zero bytes.
    std::string atEnd = pe.substr(0, 66); // the signature is cut off
    WriteFileBytes(dir.File("cut.exe"), atEnd);
    EXPECT_FALSE(IsWin32Executable(dir.File("cut.exe")));
    std::string noMz = pe;
    noMz[0] = 'Z';
    WriteFileBytes(dir.File("nomz.exe"), noMz);
    EXPECT_FALSE(IsWin32Executable(dir.File("nomz.exe")));
    EXPECT_FALSE(IsWin32Executable(dir.File("missing.exe")));
    EXPECT_FALSE(IsWin32Executable(dir.Path()));
}

TEST(Files, CountFileLinesCountsAsTheScriptReader) {
    CTestApp app;
    CTempDir dir;
    // The expected count is one more than the number of lines, and a last line without a line feed
    // counts as a line. So an empty file gives 1, and both one and one followed by a line feed
    // give 2.
    struct Case {
        std::string bytes;
        int count;
    } cases[] = {
        {"", 1},
        {"one", 2},
        {"one\n", 2},
        {"one\r\ntwo\r\n", 3},
        {"one\r\ntwo", 3},
        {"one\ntwo\nthree", 4},
        {"a\rb\rc", 2}, // a lone carriage return ends no line
        {"a\r", 2},
        {"\n\n\n", 4},
        {"\t\x82\xA0\n", 2},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir.File("f.rc"), c.bytes);
        EXPECT_EQ(CountFileLines(CAppRun(), dir.File("f.rc")), c.count) << c.bytes;
    }
    // Readable files must leave no output. This has to be checked before the two failing calls
    // below, which add one error apiece.
    EXPECT_TRUE(app.output.rows.empty());

    EXPECT_EQ(CountFileLines(CAppRun(), dir.File("missing.rc")), -1);
    EXPECT_EQ(CountFileLines(CAppRun(), dir.Path()), -1);
    auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 2u);
    // A search with rfind from position 0 tests for a prefix. The rest of the message is left
    // open.
    EXPECT_EQ(errors[0].rfind(
                  "Note: File error: could not open the input file " + dir.File("missing.rc") + ". ", 0),
              0u)
        << errors[0];
}

TEST(Files, TempFilesAreNewAndEmpty) {
    // The call creates the file as well as naming it, so the caller has to remove it, as this test
    // does with both.
    std::string a = MakeTempFileName();
    std::string b = MakeTempFileName();
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(GetFileNamePart(a).rfind("Ost", 0), 0u);
    EXPECT_EQ(GetFileExtension(a), "tmp");
    EXPECT_TRUE(fs::is_regular_file(a));
    EXPECT_EQ(fs::file_size(a), 0u);
    EXPECT_EQ(fs::path(a).parent_path(), fs::temp_directory_path());
    fs::remove(a);
    fs::remove(b);

    // The user's choice of temporary folder is followed.
    const char* old = std::getenv("TMPDIR");
    // The old value is copied because setenv may overwrite the text that getenv pointed to. The
    // variable is put back after the call, or later tests would use a folder that is deleted with
    // dir.
    std::string saved = old ? old : "";
    CTempDir dir;
    setenv("TMPDIR", dir.Path().c_str(), 1);
    std::string c = MakeTempFileName();
    EXPECT_EQ(fs::path(c).parent_path(), fs::path(dir.Path()));
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

namespace {

// Records the calls that the helpers make through the application context, so that the test can
// see their arguments.
class CStatusApp : public CTestApp {
public:
    void ShowStatusText(const std::string& text) override { status.push_back(text); }
    void DispatchWaitingMessages(int maxMessages) override { pumps.push_back(maxMessages); }
    std::vector<std::string> status;
    std::vector<int> pumps;
};

} // namespace

TEST(AppHooks, StatusTextAndMessagePumpGoThroughTheContext) {
    CStatusApp app;
    SetStatusText(app, IDS_INTERNAL_ERROR);
    EXPECT_EQ(app.status, std::vector<std::string>{"Internal Error"});
    PumpMessages(app);
    PumpOneMessage(app);
    // PumpMessages passes -1 and PumpOneMessage passes 1, in call order.
    EXPECT_EQ(app.pumps, (std::vector<int>{-1, 1}));
    // This helper takes no application argument, yet its message arrives in the prompts of the app
    // above, so one must exist when it is called.
    ShowInternalError(3);
    EXPECT_EQ(app.fakePrompts.shown, std::vector<std::string>{"Internal Error"});
}
