// The parse driver over a real module and a script: the module is compiled from a fixture by the
// outside tools and imported through the parser plug-in, created through the COM layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/dialogresource.h"
#include "parsing/store/resourcestore.h"
#include "platform/com/com.h"
#include "plugin/records/iparse.h"
#include "project/project.h"
#include "tests/project/projecttest.h"
#include "tests/support/fakes.h"
#include "tests/support/testmodules.h"

namespace fs = std::filesystem;

namespace {

class ParseDriverModulesTest : public projecttest::CPluginSuite<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_plugin->IsRegistered()) << s_plugin->GetLog();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The report goes to the project's folder unless a folder of its own is chosen.
        app.fakeSettings.values["Binary Parser"] = "10Report.htm|";
        project.SetProperties("P", "V", "1", 0x409, 0x407);
        project.m_strFolder = dir.Path() + "/";
    }
    void TearDown() override { CoUninitialize(); }

    // Adds the module compiled from export.rc and a script of one dialog to the project in the parse
    // mode; the module's path (empty when the tools are missing).
    std::string AddModuleAndScript(BinaryParseMode parseMode) {
        const std::string module = BuildFixtureModule("binary/export.rc", dir.Path(), "app.dll");
        if (module.empty()) return module;
        const std::string script = dir.File("more.rc");
        WriteFileBytes(script, "200 DIALOG 0, 0, 60, 20\nBEGIN\n LTEXT \"Later\", 1, 1, 1, 40, 8\nEND\n");
        EXPECT_TRUE(project.AddFiles(CAppRun(), {script, module}, 0x409, parseMode));
        return module;
    }

    CTestApp app;
    CTempDir dir;
    CProject project;
};

struct Row {
    std::string id;
    int number;
    bool fromScript;
    bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.id << "#" << r.number << (r.fromScript ? " script" : " module");
}

} // namespace

TEST_F(ParseDriverModulesTest, ModuleAndScriptAreImportedNumberedAndReported) {
    const std::string module = AddModuleAndScript(BinaryParseMode::ExactLanguage);
    ASSERT_FALSE(module.empty()) << "mingw-w64 windres and gcc are needed";
    std::vector<Row> dialogs;
    for (CResourceObject* r : project.GetStore().GetResources(TypeDialog))
        dialogs.push_back({r->GetIdText(), r->GetNumber(), r->IsFromScript()});
    // The English resources of the module are read (mode 2); the module's dialogs are numbered before
    // the script's.
    EXPECT_EQ(dialogs, (std::vector<Row>{{"100", 0, false}, {"200", 1, true}}));
    std::vector<std::string> captions;
    for (CResourceObject* r : project.GetStore().GetResources(TypeDialog))
        captions.push_back(static_cast<CDialogResource*>(r)->GetCaption().GetText());
    EXPECT_EQ(captions, (std::vector<std::string>{"\"Hello\"", ""}));
    EXPECT_EQ(project.GetStore().GetResources(TypeStringTable).size(), 2u);
    EXPECT_FALSE(project.m_bNoSourceFiles);
    EXPECT_TRUE(fs::exists(dir.File("Report.htm")));
    EXPECT_EQ(app.parseRunMarker, -1);
}

// A module that holds its dialog in English and in German, added with every language read: it is not in
// the project (the script beside it is), it counts as a file not included, and Parse Errors names it with
// its languages.
TEST_F(ParseDriverModulesTest, AModuleWithAnIdentifierInTwoLanguagesIsNotIncluded) {
    const std::string module = AddModuleAndScript(BinaryParseMode::AnyLanguage);
    ASSERT_FALSE(module.empty()) << "mingw-w64 windres and gcc are needed";
    std::vector<Row> dialogs;
    for (CResourceObject* r : project.GetStore().GetResources(TypeDialog))
        dialogs.push_back({r->GetIdText(), r->GetNumber(), r->IsFromScript()});
    EXPECT_EQ(dialogs, (std::vector<Row>{{"200", 0, true}}));
    EXPECT_TRUE(project.GetStore().GetResources(TypeStringTable).empty());
    const auto log = app.output.Texts(OutputPane::Log);
    EXPECT_NE(std::find(log.begin(), log.end(), "1 file(s) read successfully."), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "NOTE: 1 file(s) not included in project."), log.end());
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find(module), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("GERMAN, Germany (0x407)"), std::string::npos) << errors.front();
}
