// The regeneration run over a script and a real module: the written script compiles with windres and
// holds the translations; the written module, imported again, holds them too.
#include <algorithm>
#include <filesystem>

#include "model/dialogresource.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "plugin/records/iparse.h"
#include "project/leveragememory.h"
#include "project/overwritequestion.h"
#include "tests/project/modulefixture.h"
#include "tests/support/testmodules.h"

namespace fs = std::filesystem;

namespace {

class RegenerationModuleTest : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        app.fakeSettings.values["Binary Output"] = "110111101";
        app.fakeSettings.values["Leverage"] = "0011111111"; // any kind's unit matches
    }

    static CTextPiece Text(const std::string& text, LCID language) {
        CTextPiece piece(language);
        piece.SetText(text);
        return piece;
    }
    // Every string-table text and dialog caption of a store.
    static std::vector<std::string> Texts(CResourceStore& store) {
        std::vector<std::string> texts;
        store.BeginIteration(RK_STRINGS | RK_DIALOGS);
        while (CResourceObject* r = store.GetNextResource()) {
            if (auto* s = dynamic_cast<CStringTableString*>(r)) texts.push_back(s->GetText().GetText());
            if (auto* d = dynamic_cast<CDialogResource*>(r)) texts.push_back(d->GetCaption().GetText());
        }
        return texts;
    }
};

} // namespace

TEST_F(RegenerationModuleTest, ScriptsCompileAndTheModuleReimportsWithTheTranslations) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    fs::create_directories(dir.File("src"));
    const std::string module = BuildFixtureModule("binary/export.rc", dir.File("src"), "app.dll");
    if (windres.empty() || module.empty()) GTEST_SKIP() << "mingw-w64 windres and gcc are needed";
    const std::string script = Write(
        "src/a.rc", StringTable({{7, "One"}}) + "50 DIALOG 0, 0, 100, 40\nCAPTION \"Hello\"\nBEGIN\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {script, module}, kEnglish, kExactLanguage));
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    memory.AddUnit(TextStringTable, Text("\"One\"", kEnglish), Text("\"Eins\"", kGerman));
    memory.AddUnit(TextDialogCaption, Text("\"Hello\"", kEnglish), Text("\"Hallo Welt\"", kGerman));
    ASSERT_TRUE(project.Leverage(CAppRun(), memory));
    ASSERT_GE(memory.GetWordsLeveraged(), 4);

    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("out")));
    const std::string written = dir.File("out/a.rc"), res = dir.File("a.res"), back = dir.File("back.rc");
    ASSERT_TRUE(fs::is_regular_file(written));
    const ToolRun compile =
        RunWithTimeout({windres, "-i", written, "-O", "res", "-o", res}, 60, {}, {}, true);
    ASSERT_EQ(compile.exitCode, 0) << compile.out;
    const ToolRun decompile = RunWithTimeout({windres, "-i", res, "-O", "rc", "-o", back}, 60, {}, {}, true);
    ASSERT_EQ(decompile.exitCode, 0) << decompile.out;
    const std::string rc = ReadFileBytes(back);
    EXPECT_NE(rc.find("Eins"), std::string::npos) << rc;
    EXPECT_NE(rc.find("Hallo Welt"), std::string::npos) << rc;

    // The written module, read in the target language, holds the translations.
    ASSERT_TRUE(fs::is_regular_file(dir.File("out/app.dll")));
    CProject reread;
    reread.SetProperties("R", "V", "1", kGerman, kEnglish);
    reread.m_strFolder = dir.Path() + "/";
    ASSERT_TRUE(reread.AddFiles(CAppRun(), {dir.File("out/app.dll")}, kGerman, kExactLanguage));
    const std::vector<std::string> texts = Texts(reread.GetStore());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\"Eins\""), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\"Hallo Welt\""), texts.end())
        << ::testing::PrintToString(texts);
}

// Modules p/app.dll and p/sub/app.dll, output folder p/sub: the copy of p/app.dll would replace the
// source p/sub/app.dll; it is left out and named, and no question is asked about it.
TEST_F(RegenerationModuleTest, AModuleOutputNeverReplacesASourceModule) {
    fs::create_directories(dir.File("p/sub"));
    const std::string outer = BuildFixtureModule("binary/export.rc", dir.File("p"), "app.dll");
    const std::string inner = BuildFixtureModule("binary/export.rc", dir.File("p/sub"), "app.dll");
    if (outer.empty() || inner.empty()) GTEST_SKIP() << "mingw-w64 windres and gcc are needed";
    WriteFileBytes(inner, ReadFileBytes(inner) + "inner"); // overlay bytes tell the two apart
    const std::string outerBytes = ReadFileBytes(outer), innerBytes = ReadFileBytes(inner);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {outer, inner}, kEnglish, kExactLanguage));
    app.fakePrompts.answers = {IDYES}; // what an Overwrite? question would get
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("p/sub")));
    EXPECT_TRUE(ReadFileBytes(outer) == outerBytes) << outer << " changed";
    EXPECT_TRUE(ReadFileBytes(inner) == innerBytes) << inner << " changed";
    EXPECT_TRUE(fs::is_regular_file(dir.File("p/sub/sub/app.dll")));
    // One message and no question.
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << ::testing::PrintToString(app.fakePrompts.shown);
    EXPECT_EQ(app.fakePrompts.shown[0].rfind("These files would replace source files", 0), 0u);
    EXPECT_NE(app.fakePrompts.shown[0].find(inner + "\n"), std::string::npos) << app.fakePrompts.shown[0];
}
