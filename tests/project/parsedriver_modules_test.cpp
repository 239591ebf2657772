// The parse driver over a real module and a script: the module is compiled from a fixture by the
// outside tools and imported through the parser plug-in, created through the COM layer.
#include <gtest/gtest.h>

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
    const std::string module = BuildFixtureModule("binary/export.rc", dir.Path(), "app.dll");
    ASSERT_FALSE(module.empty()) << "mingw-w64 windres and gcc are needed";
    const std::string script = dir.File("more.rc");
    WriteFileBytes(script, "200 DIALOG 0, 0, 60, 20\nBEGIN\n LTEXT \"Later\", 1, 1, 1, 40, 8\nEND\n");

    ASSERT_TRUE(project.AddFiles({script, module}, 0x409, 0));
    std::vector<Row> dialogs;
    for (CResourceObject* r : project.GetStore().GetDialogs())
        dialogs.push_back({r->GetIdText(), r->GetNumber(), r->IsFromScript()});
    // Every language of the module is read (mode 0); the module's dialogs are numbered before the script's.
    EXPECT_EQ(dialogs, (std::vector<Row>{{"100", 0, false}, {"100", 1, false}, {"200", 2, true}}));
    // The module's two languages, in the module's order (German 0x407 before English 0x409).
    std::vector<std::string> captions;
    for (CResourceObject* r : project.GetStore().GetDialogs())
        captions.push_back(static_cast<CDialogResource*>(r)->GetCaption().GetText());
    EXPECT_EQ(captions, (std::vector<std::string>{"\"Hallo\"", "\"Hello\"", ""}));
    EXPECT_EQ(project.GetStore().GetStrings().size(), 2u);
    EXPECT_FALSE(project.m_bNoSourceFiles);
    EXPECT_TRUE(fs::exists(dir.File("Report.htm")));
    EXPECT_EQ(app.parseRunMarker, -1);
}
