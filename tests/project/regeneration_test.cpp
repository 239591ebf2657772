// The regeneration run: the Overwrite? question over every existing output, declined outputs left
// alone, the Graphics switch, the refused source folder, and the outputs' names.
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "model/graphicresource.h"
#include "model/settingswitches.h"
#include "model/versioninfo.h"
#include "project/overwritequestion.h"
#include "project/pseudotrans.h"
#include "tests/model/image_builders.h"
#include "tests/project/opsfixture.h"
#include "tests/support/pseudotransrun.h"

namespace fs = std::filesystem;

namespace {

// Answers the Overwrite? question from a queue (Cancel when it is empty) and records each question; it is
// the asker of the application context installed when it is made, while it lives.
class CScriptedOverwrite : public IOverwriteQuestion {
public:
    CScriptedOverwrite() : m_app(*AfxGetAppContext()), m_previous(std::move(m_app.askOverwrite)) {
        m_app.askOverwrite = [this](const std::string& question) { return Ask(question); };
    }
    ~CScriptedOverwrite() override { m_app.askOverwrite = std::move(m_previous); }
    int Ask(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) return OverwriteCancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<std::string> questions;

private:
    CAppContext& m_app;
    std::function<int(const std::string&)> m_previous;
};

class RegenerationTest : public OpsFixture {
protected:
    void SetUp() override {
        OpsFixture::SetUp();
        const std::vector<BYTE> bmp = imagetest::MakeBmp(4, 4, 8, imagetest::GreyPalette(256));
        Write("src/Pic.bmp", std::string(bmp.begin(), bmp.end()));
        Write("src/defs.h", "#define IDS_OPEN 1\n");
        Write("de/defs.h", "#define IDS_OPEN 1\n");
        Write("src/App.rc",
              "#include \"defs.h\"\n" + StringTable({{1, "Open the file"}}) + "2 BITMAP \"Pic.bmp\"\n");
        Write("de/App.rc", "#include \"defs.h\"\n" + StringTable({{1, "Datei oeffnen jetzt"}}));
        Pair("b.rc", {{10, "Close this window"}}, {{10, "Fenster schliessen bitte"}});
        ASSERT_TRUE(project.AddFiles(CAppRun(), {dir.File("src/App.rc"), dir.File("src/b.rc")}, kEnglish,
                                     BinaryParseMode::AnyLanguage));
        ASSERT_TRUE(project.AlignFiles(CAppRun(), {dir.File("de/App.rc"), dir.File("de/b.rc")}, kGerman,
                                       BinaryParseMode::AnyLanguage));
        fs::create_directories(dir.File("out"));
    }
    std::string Out(const std::string& name) const { return dir.File("out/" + name); }
    // Every file below out/ with its content.
    std::map<std::string, std::string> Written() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir.File("out")))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), dir.File("out")).string()] = ReadFileBytes(entry.path());
        return files;
    }
    CScriptedOverwrite asker;
};

} // namespace

struct OverwriteCase {
    const char* name;
    std::vector<std::string> existing; // outputs there before the run, holding "old"
    std::deque<int> answers;
    std::size_t questions;
    bool result;
    std::map<std::string, std::string> expected; // output -> "old", "new" or "" (none)
};

TEST_F(RegenerationTest, EachExistingOutputIsAskedAboutOnce) {
    const std::vector<std::string> all{"App.rc", "b.rc", "Pic.bmp"};
    const std::vector<OverwriteCase> cases{
        {"yes no yes",
         all,
         {OverwriteYes, OverwriteNo, OverwriteYes},
         3,
         true,
         {{"App.rc", "new"}, {"b.rc", "old"}, {"Pic.bmp", "new"}}},
        {"yes to all",
         all,
         {OverwriteYesToAll},
         1,
         true,
         {{"App.rc", "new"}, {"b.rc", "new"}, {"Pic.bmp", "new"}}},
        // The image of a declined script is neither asked about nor written.
        {"no then yes to all",
         all,
         {OverwriteNo, OverwriteYesToAll},
         2,
         true,
         {{"App.rc", "old"}, {"b.rc", "new"}, {"Pic.bmp", "old"}}},
        {"image declined",
         all,
         {OverwriteYes, OverwriteYes, OverwriteNo},
         3,
         true,
         {{"App.rc", "new"}, {"b.rc", "new"}, {"Pic.bmp", "old"}}},
        {"no to all, new files written",
         {"App.rc", "Pic.bmp"},
         {OverwriteNoToAll},
         1,
         true,
         {{"App.rc", "old"}, {"b.rc", "new"}, {"Pic.bmp", "old"}}},
        {"cancel", {"b.rc"}, {OverwriteCancel}, 1, false, {{"App.rc", ""}, {"b.rc", "old"}, {"Pic.bmp", ""}}},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.File("out"));
        fs::create_directories(dir.File("out"));
        for (const std::string& name : c.existing)
            WriteFileBytes(Out(name), "old");
        asker.answers = c.answers;
        asker.questions.clear();
        EXPECT_EQ(project.CreateOutputFiles(CAppRun(), dir.File("out")), c.result);
        EXPECT_EQ(asker.questions.size(), c.questions);
        const std::map<std::string, std::string> written = Written();
        for (const auto& [name, state] : c.expected) {
            auto found = written.find(name);
            if (state.empty()) {
                EXPECT_EQ(found, written.end()) << name;
            } else {
                ASSERT_NE(found, written.end()) << name;
                EXPECT_EQ(found->second == "old", state == "old") << name;
            }
        }
    }
    EXPECT_EQ(asker.questions.front(),
              "The file \"" + Out("b.rc") + "\" already exists. Do you wish to overwrite it?");
}

TEST_F(RegenerationTest, AFreshFolderGetsEveryOutputUnderTheSourcesNames) {
    EXPECT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("out")));
    EXPECT_TRUE(asker.questions.empty());
    const std::map<std::string, std::string> written = Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NE(written.at("App.rc").find("\"Datei oeffnen jetzt\""), std::string::npos);
    EXPECT_NE(written.at("App.rc").find("2 BITMAP \"Pic.bmp\""), std::string::npos);
    EXPECT_NE(written.at("b.rc").find("\"Fenster schliessen bitte\""), std::string::npos);
    EXPECT_EQ(written.at("Pic.bmp"), ReadFileBytes(dir.File("src/Pic.bmp")));
    EXPECT_EQ(LogFrom("Creating translated output file(s)").back(), "2 file(s) created.");

    // A copy that cannot be completed is not counted.
    fs::remove_all(dir.File("out"));
    fs::create_directories(dir.File("out/b.rc"));
    asker.answers = {OverwriteYesToAll};
    EXPECT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("out")));
    const std::vector<std::string> log = LogFrom("Creating translated output file(s)");
    EXPECT_EQ(std::count(log.begin(), log.end(), "2 file(s) created."), 0);
    EXPECT_TRUE(fs::is_regular_file(Out("App.rc")));
}

// A run cancelled from its progress dialog, after any number of its files, leaves the output folder as it
// was: the earlier output keeps its bytes, no new file and no staging folder stays, and a folder the run
// made is gone again. The same run without Cancel then writes every file.
TEST_F(RegenerationTest, ACancelledRunLeavesTheOutputFolderAsItWas) {
    struct CancelCase {
        const char* folder;
        bool existed;
        int filesBeforeCancel;
    };
    const CancelCase cases[] = {{"out", true, 0}, {"out", true, 1}, {"out", true, 2}, {"fresh/de", false, 1}};
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " after " + std::to_string(c.filesBeforeCancel));
        const std::string folder = dir.File(c.folder);
        fs::remove_all(dir.File("out"));
        fs::remove_all(dir.File("fresh"));
        if (c.existed) {
            fs::create_directories(folder);
            WriteFileBytes(folder + "/App.rc", "old");
        }
        asker.answers = {OverwriteYes};
        app.fakeProgress.cancelChecks = 0;
        app.fakeProgress.cancelAfterChecks = c.filesBeforeCancel;
        EXPECT_FALSE(project.CreateOutputFiles(CAppRun(), folder));
        EXPECT_EQ(LogFrom("Creating translated output file(s)").back(), "Cancelled.");
        if (c.existed) {
            EXPECT_EQ(Written(), (std::map<std::string, std::string>{{"App.rc", "old"}}));
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        } else {
            EXPECT_FALSE(fs::exists(dir.File("fresh")));
        }
    }
    app.fakeProgress.cancelAfterChecks = -1;
    asker.answers = {OverwriteYes};
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("out")));
    const std::map<std::string, std::string> written = Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NE(written.at("App.rc").find("\"Datei oeffnen jetzt\""), std::string::npos);
}

TEST_F(RegenerationTest, GraphicsOffWritesAndAsksAboutNoImage) {
    app.fakeSettings.values["RC Output"] = "111111101";
    WriteFileBytes(Out("Pic.bmp"), "old");
    asker.answers = {OverwriteYesToAll};
    EXPECT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("out")));
    EXPECT_TRUE(asker.questions.empty());
    EXPECT_EQ(ReadFileBytes(Out("Pic.bmp")), "old");
    EXPECT_NE(ReadFileBytes(Out("App.rc")).find("2 BITMAP \"Pic.bmp\""), std::string::npos);
}

TEST_F(RegenerationTest, TheSourceFolderIsRefusedInEverySpellingBeforeAnyQuestion) {
    fs::create_directory_symlink(dir.File("src"), dir.File("link"));
    const std::string before = ReadFileBytes(dir.File("src/App.rc"));
    const std::vector<std::string> spellings{"src", "src/", "src/.", "src//", "out/../src", "link", "SRC"};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        app.fakePrompts.shown.clear();
        EXPECT_FALSE(project.CreateOutputFiles(CAppRun(), dir.File(spelling)));
        ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
        EXPECT_EQ(app.fakePrompts.shown[0],
                  "Cannot overwrite the source files.\nPlease select a different folder.");
    }
    EXPECT_FALSE(project.CreateOutputFiles(CAppRun(), ""));
    EXPECT_TRUE(asker.questions.empty());
    EXPECT_EQ(ReadFileBytes(dir.File("src/App.rc")), before);
    EXPECT_TRUE(Written().empty());
}

namespace {

// Sources in p/ and p/sub/ under the same names; the output folder p/sub lies inside the sources.
class RegenerationInsideSourcesTest : public OpsFixture {
protected:
    void SetUp() override {
        OpsFixture::SetUp();
        const std::vector<BYTE> bmp = imagetest::MakeBmp(4, 4, 8, imagetest::GreyPalette(256));
        for (const std::string folder : {"p/", "p/sub/"}) {
            Write(folder + "pic.bmp", std::string(bmp.begin(), bmp.end()) + folder);
            Write(folder + "defs.h", "#define APP_NAME \"Viewer\"\n// " + folder + "\n");
            Write(folder + "app.rc",
                  "#include \"defs.h\"\n" + StringTable({{1, "Open the file"}}) + "2 BITMAP \"pic.bmp\"\n");
            Write("de/" + folder + "app.rc", "#include \"defs.h\"\n" + StringTable({{1, "Datei oeffnen"}}));
            Write("de/" + folder + "defs.h", "#define APP_NAME \"Betrachter\"\n");
        }
        // b.rc names p/pic.bmp too: its own output does not replace a source, its image's would.
        Write("p/b.rc", StringTable({{10, "Close this window"}}) + "3 BITMAP \"pic.bmp\"\n");
        Write("de/p/b.rc", StringTable({{10, "Fenster schliessen"}}));
        const std::vector<std::string> sources{dir.File("p/app.rc"), dir.File("p/sub/app.rc"),
                                               dir.File("p/b.rc")};
        ASSERT_TRUE(project.AddFiles(CAppRun(), sources, kEnglish, BinaryParseMode::AnyLanguage));
        ASSERT_TRUE(project.AlignFiles(
            CAppRun(), {dir.File("de/p/app.rc"), dir.File("de/p/sub/app.rc"), dir.File("de/p/b.rc")}, kGerman,
            BinaryParseMode::AnyLanguage));
        for (const auto& entry : fs::recursive_directory_iterator(dir.File("p")))
            if (entry.is_regular_file()) before[entry.path().string()] = ReadFileBytes(entry.path());
    }
    std::map<std::string, std::string> before; // every source file and its bytes
    CScriptedOverwrite asker;
};

} // namespace

TEST_F(RegenerationInsideSourcesTest, NoOutputReplacesASourceAndOnlyOtherFilesAreAskedAbout) {
    WriteFileBytes(dir.File("p/sub/b.rc"), "old"); // an earlier output, no source
    before.erase(dir.File("p/sub/b.rc"));
    asker.answers = {OverwriteYes, OverwriteYes, OverwriteYes};
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("p/sub")));

    // Every source is as it was.
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(ReadFileBytes(path), bytes) << path;
    // Overwrite? asked about the earlier output alone.
    ASSERT_EQ(asker.questions.size(), 1u) << ::testing::PrintToString(asker.questions);
    EXPECT_NE(asker.questions[0].find(dir.File("p/sub/b.rc")), std::string::npos);
    EXPECT_NE(ReadFileBytes(dir.File("p/sub/b.rc")).find("Fenster schliessen"), std::string::npos);
    // The outputs of p/sub's own files lie below it.
    EXPECT_NE(ReadFileBytes(dir.File("p/sub/sub/app.rc")).find("Datei oeffnen"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir.File("p/sub/sub/pic.bmp")), before.at(dir.File("p/sub/pic.bmp")));
    // One message lists the outputs left out: the script, its include and its image.
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << ::testing::PrintToString(app.fakePrompts.shown);
    const std::string& message = app.fakePrompts.shown[0];
    EXPECT_EQ(message.rfind("These files would replace source files of the project and are not written:", 0),
              0u);
    for (const char* name : {"p/sub/app.rc", "p/sub/defs.h", "p/sub/pic.bmp"})
        EXPECT_NE(message.find(dir.File(name) + "\n"), std::string::npos) << name << "\n" << message;
}

TEST_F(RegenerationInsideSourcesTest, AnOutputFolderBesideTheSourcesInsideTheirFolderGetsEveryFile) {
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("p/de")));
    EXPECT_TRUE(asker.questions.empty());
    EXPECT_TRUE(app.fakePrompts.shown.empty()) << ::testing::PrintToString(app.fakePrompts.shown);
    EXPECT_NE(ReadFileBytes(dir.File("p/de/app.rc")).find("Datei oeffnen"), std::string::npos);
    EXPECT_NE(ReadFileBytes(dir.File("p/de/sub/app.rc")).find("Datei oeffnen"), std::string::npos);
    EXPECT_NE(ReadFileBytes(dir.File("p/de/b.rc")).find("Fenster schliessen"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir.File("p/de/pic.bmp")), before.at(dir.File("p/pic.bmp")));
    EXPECT_EQ(ReadFileBytes(dir.File("p/de/sub/pic.bmp")), before.at(dir.File("p/sub/pic.bmp")));
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(ReadFileBytes(path), bytes) << path;
}

// A run that cannot write a file ends with one message naming how many and where; the Log comes forward.
TEST_F(RegenerationTest, FilesThatCannotBeWrittenEndInOneMessage) {
    // A file stands where the output folder would be made: no output can be created.
    WriteFileBytes(Out("blocked"), "a file");
    const std::string folder = Out("blocked/de");
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), folder));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << ::testing::PrintToString(app.fakePrompts.shown);
    EXPECT_EQ(app.fakePrompts.shown[0],
              "3 file(s) could not be written in " + folder + "/. The Log lists each one.");
    EXPECT_EQ(app.shownPanes, std::vector<OutputPane>{OutputPane::Log});

    app.fakePrompts.shown.clear();
    app.shownPanes.clear();
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), Out("ok")));
    EXPECT_TRUE(app.fakePrompts.shown.empty()) << ::testing::PrintToString(app.fakePrompts.shown);
    EXPECT_TRUE(app.shownPanes.empty());
}

// A script whose includes reach into the folders beside its own ("../shell/shell.rc" from app.rc2, which
// holds no text): the output mirrors the tree from the common folder of them all, with the file between
// copied, so that every include of the output finds the translated copy; nothing lands outside it. A
// version value given by a name the project cannot resolve stays as written, with a note in the Log (the
// header that names it for the build holds a conditional #define, translated too).
TEST_F(OpsFixture, IncludesOutsideTheScriptsFolderAreMirroredBelowTheOutput) {
    fs::copy(FixturePath("translated"), dir.File("src"), fs::copy_options::recursive);
    fs::create_directories(dir.File("out"));
    ASSERT_TRUE(
        project.AddFiles(CAppRun(), {dir.File("src/app/app.rc")}, kEnglish, BinaryParseMode::AnyLanguage));
    CTestPseudoTrans engine;
    engine.outputFolder = dir.File("out/app") + "/";
    ASSERT_TRUE(project.PseudoTranslate(CAppRun(), engine));

    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
        if (entry.is_regular_file() && entry.path().string().rfind(dir.File("src/"), 0) != 0)
            written.insert(fs::relative(entry.path(), dir.Path()).generic_string());
    EXPECT_EQ(written,
              (std::set<std::string>{"out/app/app/app.rc", "out/app/app/app.rc2", "out/app/app/version.h",
                                     "out/app/common/common.rc2", "out/app/shell/shell.rc"}));
    EXPECT_EQ(ReadFileBytes(dir.File("out/app/app/app.rc2")), ReadFileBytes(dir.File("src/app/app.rc2")));
    EXPECT_EQ(ReadFileBytes(dir.File("out/app/shell/shell.rc")).find("\"The shell is ready\""),
              std::string::npos);
    const std::string common = ReadFileBytes(dir.File("out/app/common/common.rc2"));
    EXPECT_NE(common.find("VALUE \"ProductName\", APP_PRODUCT_NAME\r\n"), std::string::npos);
    const std::vector<std::string> log = app.output.Texts(OutputPane::Log);
    EXPECT_NE(std::find_if(
                  log.begin(), log.end(),
                  [](const std::string& row) {
                      return row.find("The version value \"ProductName\" is given by APP_PRODUCT_NAME") == 0;
                  }),
              log.end());
}

// A version resource that a header's function-like macro makes stands in no file but for the texts given
// at the use: the parse reads no file for it, the regeneration writes the translated use only, in the
// script, with no question about a file of no name, and the version goes when its script is removed.
TEST_F(OpsFixture, AVersionMadeByAMacroIsTranslatedAtItsUseAndNoOtherFileIsTouched) {
    app.fakeSettings.values[switches::RcParser::Group] = "00011"; // the includes are read
    fs::copy(FixturePath("e2e/macroday.rc"), dir.File("macroday.rc"));
    fs::copy(FixturePath("e2e/macroday.h"), dir.File("macroday.h"));
    ASSERT_TRUE(
        project.AddFiles(CAppRun(), {dir.File("macroday.rc")}, kEnglish, BinaryParseMode::AnyLanguage));
    EXPECT_EQ(app.output.Texts(OutputPane::ParseErrors), std::vector<std::string>{});
    ASSERT_EQ(project.GetStore().GetResources(TypeVersionInfo).size(), 1u);
    auto* version =
        static_cast<CVersionInfoResource*>(project.GetStore().GetResources(TypeVersionInfo).front());
    CUserResourceString* description = nullptr;
    for (auto& [key, block] : version->Blocks)
        for (auto& value : block->Values)
            if (value && value->piece.GetText() == "\"Evening report\"") description = value.get();
    ASSERT_NE(description, nullptr);
    CTextPiece german(kGerman);
    german.SetText("\"Abendbericht\"");
    description->ApplyUpdate(CAppRun(), german);
    description->modified = 1;
    version->SetModified(true);
    fs::create_directories(dir.File("out"));
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), dir.File("out")));
    EXPECT_EQ(app.fakePrompts.shown, std::vector<std::string>{});
    const std::string script = ReadFileBytes(dir.File("out/macroday.rc"));
    EXPECT_NE(script.find("DAY_VERSION(\"Abendbericht\", \"macroday\")"), std::string::npos) << script;
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.File("out")))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"macroday.rc"}));
    // The version belongs to the script that uses the macro and goes with it.
    EXPECT_EQ(version->GetIdentifier().GetFileName(TestFiles()), dir.File("macroday.rc"));
    project.RemoveFiles(CAppRun(), {dir.File("macroday.rc")});
    EXPECT_EQ(project.GetStore().CountResources(RK_ALL), 0);
}
