// Small behaviours of the text, piece and path helpers, one line each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "model/codepagestring.h"
#include "model/pathfuncs.h"
#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

TEST(HelperDetails, TableOfCases) {
    CTestApp app;
    CTempDir dir;
    struct Case {
        const char* what;
        // The call is stored and runs in the loop at the end, not when the table is built. Row
        // order therefore matters: the last row reads the error that the row before it caused.
        std::function<std::string()> got;
        std::string expected;
    };
    // The length is counted in bytes: 4 bytes form 3 characters. With character mode on, Mid(1)
    // skips the a and returns the remaining 3 bytes.
    const std::string mixed("\x61\x82\xA0\x62", 4); // a, one double-byte character, b
    auto japanese = [&] {
        CCodePageString s(mixed, 0x0011);
        s.SetCharacterMode(true);
        return s;
    };
    const Case cases[] = {
        {"Mid(first) at the last character, counting characters", [&] { return japanese().Mid(2).GetText(); },
         ""},
        {"Mid(first) before the last character", [&] { return japanese().Mid(1).GetText(); },
         "\x82\xA0"
         "b"},
        {"Mid(first) beyond the end", [&] { return japanese().Mid(9).GetText(); }, ""},
        {"StripHotkeyMarkers(&&&x)",
         [] {
             // Ampersands are read in pairs: the first two stay as a doubled one, and the third is
             // a marker and goes.
             std::string s = "&&&x";
             StripHotkeyMarkers(s);
             return s;
         },
         "&&x"},
        {"StripHotkeyMarkers(F&ile)",
         [] {
             std::string s = "F&ile";
             StripHotkeyMarkers(s);
             return s;
         },
         "File"},
        {"Extend in front takes the language of the text in front",
         [] {
             CTextPiece back(0x0409), front(0x0407);
             back.SetText("b");
             // The back piece covers 3 to 4 and the front one 1 to 2, so Extend has to put the new
             // text before its own. The language changes from 0x0409 to 0x0407, which is 1031 in
             // decimal.
             back.SetPosition(1, 1, 3, 4);
             front.SetText("a");
             front.SetPosition(1, 1, 1, 2);
             back.Extend(front);
             return back.GetText() + " " + std::to_string(back.GetLanguage());
         },
         "ab 1031"},
        {"GetFolderWithSlash of a file at the root", [] { return GetFolderWithSlash("/c.rc"); }, ""},
        {"GetFolderWithSlash of a file in a folder", [] { return GetFolderWithSlash("/a/c.rc"); }, "/a/"},
        {"CountFileLines of a missing file gives -1",
         [&] { return std::to_string(CountFileLines(CAppRun(), dir.File("none.rc"))); }, "-1"},
        {"CountFileLines reports string 3333",
         [&] {
             const auto texts = app.output.Texts(OutputPane::ParseErrors);
             // The message is cut where the temporary folder's name starts, because that name
             // changes from run to run. Without any message the result is empty and the row fails
             // normally.
             return texts.empty() ? std::string() : texts.back().substr(0, texts.back().find(dir.Path()));
         },
         "Note: File error: could not open the input file "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got(), c.expected) << c.what;
}

// The fixtures are found also when a test runs outside CTest (no TRAMVIK_FIXTURES) from another folder.
TEST(HelperDetails, FixturesAreFoundWithoutTheEnvironment) {
    const char* set = std::getenv("TRAMVIK_FIXTURES");
    // The value is copied because the pointer from getenv may no longer be valid after unsetenv;
    // afterwards the pointer serves merely as a null test. The variable is restored before the
    // expectation, so later tests find the old environment.
    const std::string saved = set ? set : "";
    unsetenv("TRAMVIK_FIXTURES");
    const std::string golden = ReadFileBytes(FixturePath("model/report.html"));
    if (set) setenv("TRAMVIK_FIXTURES", saved.c_str(), 1);
    EXPECT_FALSE(golden.empty());
}
