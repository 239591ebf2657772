// The export of binary modules: translated copies written through the parser plug-in, checked by
// reading the written module back (through the plug-in and through wrestool).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "model/accel.h"
#include "model/dialogresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/binarybridge.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "plugin/records/iparse.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

std::string BuildDir()
{
    const char* build = std::getenv("TRAMVIK_BUILD");
    return build ? build : ".";
}

// Runs a program (no shell) with its standard output written to `outFile`.
bool RunTool(const std::vector<std::string>& argv, const std::string& outFile)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(outFile.c_str(), "w", stdout))
            _exit(126);
        if (!std::freopen("/dev/null", "w", stderr))
            _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every resource of a module: "--type=T --name=N --language=L" -> its bytes.
std::map<std::string, std::string> Resources(const std::string& module, const std::string& scratch)
{
    std::map<std::string, std::string> result;
    const std::string wrestool = FindTool("wrestool");
    const std::string list = scratch + "/list.txt";
    EXPECT_TRUE(RunTool({wrestool, "-l", module}, list));
    std::istringstream lines(ReadFileBytes(list));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> args{wrestool, "-x", "--raw"};
        std::string key, word;
        while (words >> word)
            if (word.rfind("--type=", 0) == 0 || word.rfind("--name=", 0) == 0 || word.rfind("--language=", 0) == 0) {
                key += (key.empty() ? "" : " ") + word;
                word.erase(std::remove(word.begin(), word.end(), '\''), word.end());
                args.push_back(word);
            }
        if (key.empty())
            continue;
        args.push_back(module);
        const std::string out = scratch + "/res.bin";
        EXPECT_TRUE(RunTool(args, out)) << key;
        result[key] = ReadFileBytes(out);
    }
    return result;
}

void Translate(CTransPiece& piece, const std::string& text)
{
    CTextPiece target(int(0x040C));
    target.SetText(text);
    piece.SetTarget(target);
    piece.SetTranslated(true);
}

class BinaryExportTest : public ::testing::Test {
protected:
    // The process keeps one registry store whose file is fixed when it is first used; the plug-in is
    // registered into that file (a folder made for it here is removed again afterwards).
    static void SetUpTestSuite()
    {
        const fs::path folder = fs::path(CRegistry::Instance().FilePath()).parent_path();
        s_madeFolder = !fs::exists(folder);
        s_folder = folder.string();
        fs::create_directories(folder);
        const char* old = std::getenv("TRAMVIK_CONFIG_HOME");
        s_hadConfig = old != nullptr;
        s_oldConfig = old ? old : "";
        setenv("TRAMVIK_CONFIG_HOME", folder.c_str(), 1);
        s_registered = RunTool({BuildDir() + "/tramvik-regsvr", "/s", BuildDir() + "/" + kParserPluginFileName},
                               "/dev/null");
        CRegistry::Instance().Reload();
    }
    static void TearDownTestSuite()
    {
        if (s_hadConfig)
            setenv("TRAMVIK_CONFIG_HOME", s_oldConfig.c_str(), 1);
        else
            unsetenv("TRAMVIK_CONFIG_HOME");
        if (s_madeFolder) {
            std::error_code error;
            fs::remove_all(s_folder, error);
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_registered) << "the plug-in could not be registered";
        if (FindTool("x86_64-w64-mingw32-windres").empty() || FindTool("x86_64-w64-mingw32-gcc").empty() ||
            FindTool("wrestool").empty())
            GTEST_SKIP() << "mingw-w64 or wrestool is missing";
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
        fs::create_directories(dir.Path() + "/src/sub");
        fs::create_directories(dir.Path() + "/scratch");
        module = BuildModule();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            CoUninitialize();
    }

    std::string BuildModule()
    {
        const std::string source = FixturePath("binary/export.rc");
        const std::string res = dir.Path() + "/scratch/export.res";
        const std::string object = dir.Path() + "/scratch/export.o";
        const std::string out = dir.Path() + "/src/sub/export.dll";
        const std::string log = dir.Path() + "/scratch/log.txt";
        EXPECT_TRUE(RunTool({FindTool("x86_64-w64-mingw32-windres"), source, "-O", "res", "-o", res}, log));
        EXPECT_TRUE(RunTool({FindTool("x86_64-w64-mingw32-windres"), "-i", res, "-o", object}, log));
        EXPECT_TRUE(RunTool({FindTool("x86_64-w64-mingw32-gcc"), "-shared", "-nostdlib", "-Wl,--entry=0", "-o", out,
                             object},
                            log));
        return out;
    }

    // Imports the module and translates its English dialog, menu and strings into French.
    std::unique_ptr<CResourceStore> ImportAndTranslate()
    {
        CBinaryBridge bridge;
        auto store = bridge.ImportFiles({module}, 1033, 1033, 0);
        if (!store) {
            for (const auto& shown : app.fakePrompts.shown)
                ADD_FAILURE() << "import refused: " << shown;
            return store;
        }
        for (CResourceObject* r : store->GetDialogs()) {
            auto* d = dynamic_cast<CDialogResource*>(r);
            if (!d || r->binaryWord != 0x0409)
                continue;
            Translate(d->GetCaption(), "\"Bonjour\"");
            Translate(d->GetItems()[0]->GetText(), "\"Oui\"");
            CCoordinates moved = d->GetCoordinates().GetSource();
            moved.GetWidth().SetText("150");
            d->GetCoordinates().SetTranslated(moved);
        }
        store->BeginIteration(RK_MENUS | RK_STRINGS | RK_ACCELERATORS | RK_USER | RK_VERSIONS);
        while (CResourceObject* r = store->GetNextResource()) {
            if (auto* a = dynamic_cast<CAccelResource*>(r))
                a->Entries[0]->SetTargetKey('B', 0x09); // VIRTKEY, CONTROL
            else if (auto* u = dynamic_cast<CUserResource*>(r))
                u->TargetData = std::vector<BYTE>{'n', 'e', 'w', 0};
            else if (auto* m = dynamic_cast<CMenuResource*>(r))
                Translate(m->GetRootPopup()->Children[0]->text, "\"&Fichier\"");
            else if (auto* s = dynamic_cast<CStringTableString*>(r); s && s->GetIdentifier().GetText() == "3")
                Translate(s->GetText(), "\"Trois\\nlignes\"");
            else if (auto* v = dynamic_cast<CVersionInfoResource*>(r))
                for (auto& [key, block] : v->Blocks)
                    for (std::size_t i = 0; i < block->Values.size(); ++i)
                        if (block->Values[i] && block->Names[i].GetText() == "\"FileDescription\"")
                            Translate(block->Values[i]->piece, "\"Exemple\"");
        }
        return store;
    }

    std::string Output() const { return dir.Path() + "/out/sub/export.dll"; }

    CTestApp app;
    CTempDir dir;
    std::string module;
    static bool s_madeFolder;
    static std::string s_folder;
    static std::string s_oldConfig;
    static bool s_hadConfig;
    static bool s_registered;
};
bool BinaryExportTest::s_madeFolder = false;
std::string BinaryExportTest::s_folder;
std::string BinaryExportTest::s_oldConfig;
bool BinaryExportTest::s_hadConfig = false;
bool BinaryExportTest::s_registered = false;

const char* const kTranslated[] = {"--type=5 --name=100 --language=", "--type=4 --name=200 --language=",
                                   "--type=6 --name=1 --language=", "--type=9 --name=300 --language=",
                                   "--type=10 --name='DATA' --language=", "--type=16 --name=1 --language="};

bool IsTranslatedKey(const std::string& key)
{
    return std::any_of(std::begin(kTranslated), std::end(kTranslated),
                       [&](const char* prefix) { return key.rfind(prefix, 0) == 0 && key.find("1031") == std::string::npos; });
}

// Reads the written module back and checks the French texts.
void ExpectFrenchTexts(const std::string& output)
{
    CBinaryBridge reader;
    auto back = reader.ImportFiles({output}, 0x040C, 0x040C, 2);
    ASSERT_TRUE(back);
    int dialogs = 0;
    for (CResourceObject* r : back->GetDialogs()) {
        auto* d = dynamic_cast<CDialogResource*>(r);
        ASSERT_TRUE(d);
        ++dialogs;
        EXPECT_EQ(d->GetCaption().GetText(), "\"Bonjour\"");
        EXPECT_EQ(d->GetItems()[0]->GetText().GetText(), "\"Oui\"");
        EXPECT_EQ(d->GetCoordinates().GetWidth().GetText(), "150");
        EXPECT_EQ(d->GetCoordinates().GetX().GetText(), "10");
        EXPECT_EQ(d->header.faceName, "MS Shell Dlg");
    }
    EXPECT_EQ(dialogs, 1);
    std::map<std::string, std::string> strings;
    std::string menuText;
    back->BeginIteration(RK_MENUS | RK_STRINGS);
    while (CResourceObject* r = back->GetNextResource()) {
        if (auto* m = dynamic_cast<CMenuResource*>(r))
            menuText = m->GetRootPopup()->Children[0]->text.GetText();
        else if (auto* s = dynamic_cast<CStringTableString*>(r))
            strings[s->GetIdentifier().GetText()] = s->GetText().GetText();
    }
    EXPECT_EQ(menuText, "\"&Fichier\"");
    EXPECT_EQ(strings["1"], "\"One\"");
    EXPECT_EQ(strings["3"], "\"Trois\\nlignes\"");
}

TEST_F(BinaryExportTest, ReplaceWritesTargetsAndCarriesEverythingElseOver)
{
    app.fakeSettings.values["Binary Output"] = "110111101";
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    const std::string before = ReadFileBytes(module);
    // A stale file at the output path is overwritten by a fresh copy.
    fs::create_directories(dir.Path() + "/out/sub");
    WriteFileBytes(Output(), "stale");
    CBinaryBridge bridge;
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    EXPECT_EQ(ReadFileBytes(module), before) << "the source module must stay untouched";
    ASSERT_TRUE(fs::exists(Output()));

    const auto source = Resources(module, dir.Path() + "/scratch");
    const auto written = Resources(Output(), dir.Path() + "/scratch");
    EXPECT_EQ(source.at("--type=10 --name='DATA' --language=1033"), std::string("raw\0\x07\0\0\0", 8));
    std::map<std::string, std::string> expected;
    for (const auto& [key, bytes] : source) {
        if (IsTranslatedKey(key))
            continue; // replaced by the French one
        expected[key] = bytes;
    }
    int french = 0;
    for (const auto& [key, bytes] : written) {
        if (IsTranslatedKey(key)) {
            EXPECT_NE(key.find("--language=1036"), std::string::npos) << key;
            ++french;
            continue;
        }
        ASSERT_TRUE(expected.count(key)) << "unexpected " << key;
        EXPECT_EQ(bytes, expected[key]) << key << " must be carried over unchanged";
        expected.erase(key);
    }
    EXPECT_EQ(french, 6);
    const std::string& version = written.at("--type=16 --name=1 --language=1036");
    EXPECT_NE(version.find(std::string("E\0x\0e\0m\0p\0l\0e\0", 14)), std::string::npos);
    EXPECT_EQ(written.at("--type=9 --name=300 --language=1036"), std::string("\x89\0B\0\x65\0\0\0", 8));
    EXPECT_EQ(written.at("--type=10 --name='DATA' --language=1036"), std::string("new\0", 4));
    for (const auto& [key, bytes] : expected)
        ADD_FAILURE() << key << " was lost";
    ExpectFrenchTexts(Output());
}

TEST_F(BinaryExportTest, AddToExistingKeepsTheSourceLanguageBesideTheTarget)
{
    app.fakeSettings.values["Binary Output"] = "110111111";
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    CBinaryBridge bridge;
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    const auto source = Resources(module, dir.Path() + "/scratch");
    auto written = Resources(Output(), dir.Path() + "/scratch");
    for (const auto& [key, bytes] : source) {
        ASSERT_TRUE(written.count(key)) << key << " was lost";
        EXPECT_EQ(written[key], bytes) << key;
        written.erase(key);
    }
    std::vector<std::string> added;
    for (const auto& [key, bytes] : written)
        added.push_back(key);
    EXPECT_EQ(added, (std::vector<std::string>{"--type=10 --name='DATA' --language=1036",
                                               "--type=16 --name=1 --language=1036",
                                               "--type=4 --name=200 --language=1036",
                                               "--type=5 --name=100 --language=1036",
                                               "--type=6 --name=1 --language=1036",
                                               "--type=9 --name=300 --language=1036"}));
    ExpectFrenchTexts(Output());

    // Again, in place: the module there is updated in its present state, the French copy replaced.
    app.fakeSettings.values["Binary Output"] = "111111111";
    const auto first = Resources(Output(), dir.Path() + "/scratch");
    CBinaryBridge again;
    EXPECT_EQ(again.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch"), first);
}

TEST_F(BinaryExportTest, OutputsThatCannotBePreparedAreReportedOnceAndLeftAlone)
{
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    const std::string before = ReadFileBytes(module);
    struct Case {
        const char* settings;
        std::string outFolder;
    };
    const Case cases[] = {
        {"111111111", dir.Path() + "/out"},      // in place, but nothing is there yet
        {"110111101", dir.Path() + "/src"},      // the output would be the module itself
        {"110111101", ""},                       // no output folder
    };
    for (const Case& c : cases) {
        app.output.Clear(OutputPane::Log);
        app.fakeSettings.values["Binary Output"] = c.settings;
        CBinaryBridge bridge;
        bridge.ExportFiles(*store, dir.Path() + "/src", c.outFolder, 0x040C);
        const auto log = app.output.Texts(OutputPane::Log);
        const auto unable = std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("Unable to open output file ", 0) == 0;
        });
        EXPECT_EQ(unable, 1) << c.settings << " " << c.outFolder;
        EXPECT_FALSE(fs::exists(Output()));
        EXPECT_EQ(ReadFileBytes(module), before);
    }
}

} // namespace

namespace {

TEST_F(BinaryExportTest, AModuleThatCannotBeReadAgainIsReportedAndNotRewritten)
{
    for (const char* settings : {"110111111", "110111101"}) {
        app.output.Clear(OutputPane::Log);
        app.fakeSettings.values["Binary Output"] = settings;
        auto store = ImportAndTranslate();
        ASSERT_TRUE(store);
        // The module was cut short after the import: nothing can be merged into it.
        const std::string bytes = ReadFileBytes(module);
        WriteFileBytes(module, bytes.substr(0, 200));
        CBinaryBridge bridge;
        bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C);
        const auto log = app.output.Texts(OutputPane::Log);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) { return line.rfind("Unable to read the resources of ", 0) == 0; }),
                  1)
            << settings;
        EXPECT_EQ(ReadFileBytes(Output()), bytes.substr(0, 200)) << settings;
        WriteFileBytes(module, bytes);
    }
}

} // namespace
