#pragma once
// The fixture of the project tests over real modules: the operation fixture with the parser plug-in
// registered for the suite, COM on the test's thread and the project folder in the test's folder.
#include "platform/com/com.h"
#include "tests/project/opsfixture.h"

class ModuleFixture : public projecttest::CPluginSuite<OpsFixture> {
protected:
    // The import's "exact language" mode.
    static constexpr BinaryParseMode kExactLanguage = BinaryParseMode::ExactLanguage;

    void SetUp() override {
        ASSERT_TRUE(s_plugin->IsRegistered()) << s_plugin->GetLog();
        OpsFixture::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
        project.m_strFolder = dir.Path() + "/";
    }
    void TearDown() override { CoUninitialize(); }
};
