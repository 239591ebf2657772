// An update over a real module: a Locked user resource read from it keeps its number and its
// translation, in the resource and in the project's stored data.
#include <filesystem>

#include "model/userresource.h"
#include "parsing/store/resourcestore.h"
#include "project/projectfile.h"
#include "tests/project/modulefixture.h"

namespace fs = std::filesystem;

namespace {

// Runs on the fixture's app, temporary folder and project; the project is rebuilt for each case of
// the test.
class UpdateLockedTest : public ModuleFixture {
protected:
    // Gives the first binary user resource in store order, or nullptr if there is none. The
    // iteration position lives in the store, so a call inside another iteration would restart that
    // one.
    CUserResource* UserResource() {
        CResourceStore& store = project.GetStore();
        store.BeginIteration(RK_USER);
        while (CResourceObject* r = store.GetNextResource())
            if (auto* user = dynamic_cast<CUserResource*>(r); user && user->IsBinary()) return user;
        return nullptr;
    }
};

} // namespace

TEST_F(UpdateLockedTest, ALockedModuleResourceKeepsItsNumberAndTranslation) {
    fs::create_directories(dir.File("src"));
    fs::create_directories(dir.File("new"));
    const std::string module = BuildFixtureModule("binary/export.rc", dir.File("src"), "app.dll");
    if (module.empty()) GTEST_SKIP() << "mingw-w64 windres and gcc are needed";
    // The new version: the same module with other bytes in its user resource.
    std::string script = ReadFileBytes(FixturePath("binary/export.rc"));
    // The text searched for is 7 characters with its quotes. The new one makes the data 5 bytes
    // instead of 4, so the size changes too. If the script no longer held the text, replace would
    // throw std::out_of_range.
    script.replace(script.find("\"raw\\0\""), 7, "\"new!\\0\"");
    WriteFileBytes(dir.File("new/changed.rc"), script);
    const std::string changed = BuildFixtureModule(dir.File("new/changed.rc"), dir.File("new"), "app.dll");
    // The first build has shown that the tools are present, so an empty result here is a failure
    // and not a reason to skip.
    ASSERT_FALSE(changed.empty());
    const std::vector<BYTE> translation{'r', 'o', 'h', 0};
    // The "Updating" switches: every kind, or every kind but user resources.
    const std::string all(11, '1'), noUser = "11101111111";
    struct Case {
        const char* name;
        std::string next;
        bool reopened;
        std::string updating;
    } cases[] = {{"same bytes", module, false, all},
                 {"new bytes", changed, false, all},
                 {"user resources not updated", module, false, noUser},
                 {"not updated, new bytes", changed, false, noUser},
                 {"not updated, reopened", module, true, noUser},
                 {"not updated, new bytes, reopened", changed, true, noUser}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project is a fixture member, so it is emptied by destroying it and building it again
        // in place. The fixture destroys it once more at the end, so a live object must always be
        // left here.
        project.~COpenTestProject();
        new (&project) COpenTestProject();
        project.SetProperties("P", "V", "1", kEnglish, kGerman);
        ASSERT_TRUE(project.AddFiles(CAppRun(), {module}, kEnglish, kExactLanguage));
        CUserResource* user = UserResource();
        ASSERT_NE(user, nullptr);
        user->TargetData = translation;
        // Writes the translation to the database, which is what the last checks read.
        user->SaveTarget(&project.GetDatabase());
        user->SetLocked(true);
        // Kept as a plain number because the user pointer dangles once a reopened case destroys
        // the project.
        const std::int32_t number = user->GetNumber();
        if (c.reopened) {
            CProjectFileStamp stamp;
            std::string error;
            const std::string path = dir.File("p.loc");
            ASSERT_TRUE(CProjectFile::Save(CAppRun(), project, path, stamp, error)) << error;
            project.~COpenTestProject();
            new (&project) COpenTestProject();
            ASSERT_TRUE(CProjectFile::Load(CAppRun(), project, path, stamp, error)) << error;
            fs::remove(path);
        }

        // The settings belong to the app and outlive the project, so every case sets its own value
        // before the update.
        app.fakeSettings.values["Updating"] = c.updating;
        ASSERT_TRUE(project.Update(CAppRun(), {c.next}, kEnglish, kExactLanguage));
        CUserResource* updated = UserResource();
        ASSERT_NE(updated, nullptr);
        EXPECT_EQ(updated->GetNumber(), number);
        EXPECT_TRUE(updated->GetFlags().Test(Locked));
        std::vector<std::uint8_t> stored;
        EXPECT_TRUE(project.GetDatabase().ReadBinaryData(updated->GetNumber(), stored, 1));
        EXPECT_EQ(stored, translation);
    }
}
