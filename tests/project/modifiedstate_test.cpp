// The project's own modified state (files removed, a save that failed) lasts until a save: the parse
// runs of Align, Import Coordinates and a refused Update leave it as it was.
#include <filesystem>
#include <functional>

#include "model/runcontext.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "project/parsedriver.h"
#include "project/projectfile.h"
#include "resources/stringids.h"
#include "tests/project/opsfixture.h"
#include "tests/support/apprun.h"

namespace {

class ModifiedStateTest : public OpsFixture {};

} // namespace

// Each case gets a new project, made modified by removing b.rc. The operation under test has to
// leave that state alone, and the save after it has to clear it.
TEST_F(ModifiedStateTest, OnlyASaveClearsTheProjectsModifiedState) {
    const std::string a = Pair("a.rc", {{1, "Open the file"}}, {{1, "Datei oeffnen"}});
    const std::string b = Pair("b.rc", {{10, "Close"}}, {{10, "Schliessen"}});
    // Entry 99 occurs in neither a.rc nor b.rc, so the align finds no partner for it.
    const std::string stray = Write("de/other.rc", StringTable({{99, "Nirgends"}}));
    // Has the same entry as a.rc but another file name, so an update with this file alone would
    // drop a.rc.
    const std::string fresh = Write("new/c.rc", StringTable({{1, "Open the file"}}));
    struct Case {
        const char* name;
        std::function<void(CProject&)> run;
    } cases[] = {
        {"align with a file that pairs with nothing",
         [&](CProject& p) { p.AlignFiles(CAppRun(), {stray}, kGerman, BinaryParseMode::AnyLanguage); }},
        {"import coordinates",
         [&](CProject& p) {
             // The resized file is parsed into a store of its own; the project is passed to the
             // same parse run, which is where its modified state could get lost.
             CResourceStore resized(kGerman, true);
             const CRunContext context(RunServicesOf(*AfxGetAppContext()));
             ASSERT_TRUE(ReadSourceFiles(context, &p, resized, {dir.File("de/b.rc")}, kGerman,
                                         BinaryParseMode::AnyLanguage, IDS_PARSING_RESIZED_FILES));
             CTestUpdateList list;
             p.GetStore().ImportCoordinates(CAppRun(), resized, list);
         }},
        {"refused update",
         [&](CProject& p) {
             // The answer No set below makes the update return false.
             EXPECT_FALSE(p.Update(CAppRun(), {fresh}, kEnglish, BinaryParseMode::AnyLanguage));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProject project;
        project.SetProperties("P", "V", "1", kEnglish, kGerman);
        ASSERT_TRUE(project.AddFiles(CAppRun(), {a, b}, kEnglish, BinaryParseMode::AnyLanguage));
        project.RemoveFiles(CAppRun(), {b});
        ASSERT_TRUE(project.IsModified());
        // Set anew for every case.
        app.fakePrompts.answers = {IDNO}; // the update asks before it drops a.rc: No
        c.run(project);
        EXPECT_TRUE(project.IsModified());

        CProjectFileStamp stamp;
        std::string error;
        ASSERT_TRUE(CProjectFile::Save(CAppRun(), project, dir.File("p.loc"), stamp, error)) << error;
        EXPECT_FALSE(project.IsModified());
        // Lets each case save to a path where no file exists yet.
        std::filesystem::remove(dir.File("p.loc"));
    }
}
