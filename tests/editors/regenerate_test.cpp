// A target typed in the editor regenerates into a script that the GNU resource compiler accepts.
#include "model/stringtable.h"
#include "parsing/translate/replacelist.h"
#include "tests/editors/editorfixture.h"
#include "tests/parsing/windres_support.h"

// Two targets typed into the editor's field go through the replace list into a rewritten script,
// which windres then has to compile and print back. The texts carry an inner quote and a trailing
// backslash, both of which can break a quoted script string. Without windres on the machine the
// test is skipped.
TEST_F(EditorTest, ATargetWithAnInnerQuoteRegeneratesIntoACompilingScript) {
    const std::string windres = "x86_64-w64-mingw32-windres";
    if (!RunTool({windres, "--version"})) GTEST_SKIP() << windres << " is not installed";
    CTempDir dir;
    const std::string script = dir.File("strings.rc");
    WriteFileBytes(script, "STRINGTABLE\r\nBEGIN\r\n    1 \"Hello\"\r\n    2 \"Folder\"\r\nEND\r\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {script}, 0x409, BinaryParseMode::AnyLanguage));
    Open();
    ASSERT_EQ(Grid().GetRowCount(), 2);
    CCellEdit& field = view->TargetField();
    field.setFocus();
    QTest::keyClicks(&field, "Sag \"Hallo\"");
    // The argument 0 is not a row index: the call steps the caret from the first row to the next,
    // "Folder".
    view->MoveCaretRow(0);
    field.setFocus();
    QTest::keyClicks(&field, "Ordner\\");

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    set.AddFile(script);
    for (CResourceObject* entry : project.GetStore().GetResources(TypeStringTable))
        entry->AddReplacements(set);
    ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    std::string decompiled;
    ASSERT_TRUE(WindresRoundTrip(windres, dir.Path() + "/out/strings.rc", dir.Path() + "/out", dir.Path(),
                                 decompiled))
        << decompiled;
    // Either spelling of an inner quote counts, backslash-escaped or doubled.
    const bool quoteShown = decompiled.find("Sag \\\"Hallo\\\"") != std::string::npos ||
                            decompiled.find("Sag \"\"Hallo\"\"") != std::string::npos;
    EXPECT_TRUE(quoteShown) << decompiled;
    // The literal stands for two backslashes, the escaped form of the one typed.
    EXPECT_NE(decompiled.find("Ordner\\\\"), std::string::npos) << decompiled;
}
