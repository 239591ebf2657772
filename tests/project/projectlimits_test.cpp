// The limits a project file shares with what fills a project: a menu nested deeper than a menu may be
// is cut where a parse reads it, and a project file that holds one anyway opens as damaged.
#include <gtest/gtest.h>

#include <string>

#include "model/menu.h"
#include "parsing/store/resourcestore.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "tests/support/fakes.h"
#include "tests/support/storedump.h"
#include "tests/support/tools.h"

namespace {

// A script of one menu whose popups nest `depth` deep around one item.
std::string NestedMenuScript(int depth) {
    std::string script = "1 MENU\r\nBEGIN\r\n";
    for (int i = 0; i < depth; ++i)
        script += "POPUP \"p" + std::to_string(i) + "\"\r\nBEGIN\r\n";
    script += "MENUITEM \"Inner\", 1\r\n";
    for (int i = 0; i < depth; ++i)
        script += "END\r\n";
    return script + "MENUITEM \"Outer\", 2\r\nEND\r\n";
}

// How deep the popups of a menu nest, and how many parts it holds.
std::pair<int, int> DepthAndParts(const CMenuResource& menu) {
    int depth = 0;
    const CMenuPopup* popup = menu.GetRootPopup();
    while (!popup->Children.empty() && popup->Children.front()->isPopup) {
        popup = static_cast<const CMenuPopup*>(popup->Children.front().get());
        ++depth;
    }
    return {depth, menu.GetRootPopup()->CountParts()};
}

} // namespace

TEST(ProjectLimits, AMenuNestedDeeperThanTheLimitIsCutOnceReportedAndReopens) {
    const int limit = CMenuResource::kMaxPopupDepth;
    for (int depth : {limit, limit + 1, 9000}) {
        SCOPED_TRACE(depth);
        CTestApp app;
        CTempDir dir;
        WriteFileBytes(dir.File("deep.rc"), NestedMenuScript(depth));
        CProject project;
        project.SetProperties("Deep", "", "", 0x409, 0x407);
        ASSERT_TRUE(project.AddFiles(CAppRun(), {dir.File("deep.rc")}, 0x409, BinaryParseMode::AnyLanguage));
        ASSERT_EQ(project.GetStore().GetResources(TypeMenu).size(), 1u);
        const auto& menu =
            static_cast<const CMenuResource&>(*project.GetStore().GetResources(TypeMenu).front());
        const int kept = std::min(depth, limit);
        // The popups to the limit, the inner item only when nothing was cut, and the outer item.
        EXPECT_EQ(DepthAndParts(menu), std::make_pair(kept, 1 + kept + (depth <= limit ? 1 : 0) + 1));
        int reports = 0;
        for (const RecordedRow& row : app.output.rows)
            if (row.pane == OutputPane::ParseErrors &&
                row.text.find("nests deeper than 256 levels") != std::string::npos) {
                ++reports;
                // The popup's own line: the first one below the limit.
                ASSERT_TRUE(row.location.has_value());
                EXPECT_NE(row.location->find("line " + std::to_string(3 + 2 * limit) + ","),
                          std::string::npos)
                    << *row.location;
            }
        EXPECT_EQ(reports, depth > limit ? 1 : 0);

        ASSERT_TRUE(project.GetDatabase().Create(dir.File("deep.loc")))
            << project.GetDatabase().GetLastError();
        CProject reopened;
        ASSERT_TRUE(reopened.GetDatabase().Open(dir.File("deep.loc")))
            << reopened.GetDatabase().GetLastError();
        EXPECT_EQ(storedump::DumpStore(reopened.GetStore(), &reopened.GetDatabase()),
                  storedump::DumpStore(project.GetStore(), &project.GetDatabase()));
    }
}

// A project file an earlier program saved with a menu 10,000 deep: its open overflowed the stack.
TEST(ProjectLimits, ASavedMenuNestedTenThousandDeepOpensAsDamaged) {
    const std::string xz = FindTool("xz");
    if (xz.empty()) GTEST_SKIP() << "xz is not installed (scripts/setup)";
    CTestApp app;
    CTempDir dir;
    const ToolRun run = RunWithTimeout({xz, "-dc", FixturePath("project/deepmenu10000.loc.xz")});
    ASSERT_EQ(run.exitCode, 0);
    WriteFileBytes(dir.File("deep.loc"), run.out);
    CProject project;
    EXPECT_FALSE(project.GetDatabase().Open(dir.File("deep.loc")));
    EXPECT_NE(project.GetDatabase().GetLastError().find("menu popups nested deeper than 256 levels"),
              std::string::npos)
        << project.GetDatabase().GetLastError();
    EXPECT_TRUE(project.GetStore().GetResources(TypeMenu).empty());
}
