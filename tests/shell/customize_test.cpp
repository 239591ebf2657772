// The tool bar customisation sheet of the main frame, the keeping of the bars' buttons in the profile,
// and the help commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "platform/framework/menus.h"
#include "platform/registry/profile.h"
#include "shell/customizesheet.h"
#include "shell/mainframe.h"
#include "tests/shell/shelltest.h"

using namespace shelltest;

namespace {

// Fixture for tests that edit the bars through the sheet and read the outcome back from the
// frame's live actions, its button lists and the profile. Frames are locals of the test bodies, so
// one test can close a frame, build another and see what came through the profile alone.
class CustomizeTest : public ::testing::Test {
protected:
    // Runs after the test body has destroyed its frames but before the fixture's members go, so
    // the registry and application context still exist here.
    void TearDown() override { Settle(); }
    // A failed OnCreate marks the test as failed but still returns the frame, because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(frame->OnCreate());
        return frame;
    }
    // Declared before m_context, so it is built first and destroyed last.
    ScopedRegistry m_registry;
    CTestApp m_context;
};

// The ids of the actions on a bar as it stands (0 = separator).
std::vector<UINT> BarIds(CMainFrame& frame, UINT barId) {
    std::vector<UINT> out;
    for (QAction* a : frame.GetToolBar(barId)->actions()) {
        UINT id = 0;
        // An action does not give its id here, so it is looked up by comparing pointers with the
        // frame's action table. An action that the table lacks also yields 0, just as a separator
        // does.
        if (!a->isSeparator())
            for (UINT c : frame.GetActions().Ids())
                if (frame.GetActions().Find(c) == a) id = c;
        out.push_back(id);
    }
    return out;
}

} // namespace

TEST_F(CustomizeTest, SheetChangesTheBarsOnlyWhenAccepted) {
    auto frame = MakeFrame();
    const std::vector<UINT> fileDefault = CMainFrame::GetDefaultToolBarButtons(IDW_TOOLBAR_FILE);
    // The later expectations are computed from this list, so the test stops here if the bar does
    // not start with it.
    ASSERT_EQ(BarIds(*frame, IDW_TOOLBAR_FILE), fileDefault);

    {
        CCustomizeSheet sheet(frame.get());
        EXPECT_EQ(sheet.windowTitle(), "Customize");
        ASSERT_EQ(sheet.GetTabs()->count(), 2);
        EXPECT_EQ(sheet.GetTabs()->tabText(1), "Commands");
        const auto& cats = sheet.GetCategories();
        ASSERT_EQ(cats.size(), 5u);
        std::vector<QString> names;
        for (const auto& c : cats)
            names.push_back(c.name);
        EXPECT_EQ(names, (std::vector<QString>{"File", "Flags", "Project Info", "Layout Bar", "Menu"}));
        EXPECT_EQ(cats[0].commands.size(), 7u); // separators are no commands
        const auto& menu = cats[4].commands;
        // Only membership is checked, so the order of the menu commands may change freely.
        for (UINT id : {57600u, 57665u, 59392u, 33027u, 33030u, 33029u, 33031u, 57667u, 57664u})
            EXPECT_NE(std::find(menu.begin(), menu.end(), id), menu.end()) << id;

        sheet.ShowBar(IDW_TOOLBAR_FLAGS, false);
        EXPECT_TRUE(sheet.AddButton(IDW_TOOLBAR_FILE, 33015));
        EXPECT_TRUE(sheet.RemoveButton(IDW_TOOLBAR_FILE, 0));
        // A command no list offers, and a place that does not exist, change nothing.
        EXPECT_FALSE(sheet.AddButton(IDW_TOOLBAR_FILE, 12345));
        EXPECT_FALSE(sheet.RemoveButton(IDW_TOOLBAR_FILE, 99));
        EXPECT_FALSE(sheet.AddButton(4242, 33015));
        // Dropping the sheet must undo the three edits that succeeded above: the hidden bar, the
        // added button and the removed one.
        sheet.reject();
    }
    EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_FILE), fileDefault);
    // The frame was never shown, so isVisible would be false for every bar; isHidden tells whether
    // the bar itself was hidden.
    EXPECT_FALSE(frame->GetToolBar(IDW_TOOLBAR_FLAGS)->isHidden());

    {
        CCustomizeSheet sheet(frame.get());
        sheet.ShowBar(IDW_TOOLBAR_FLAGS, false);
        EXPECT_FALSE(sheet.IsBarShown(IDW_TOOLBAR_FLAGS));
        // The place names the button after which the new one goes. With buttons a, b, c, place 1
        // gives a, b, 33015, c, and removing place 0 then leaves b, 33015, c.
        EXPECT_TRUE(sheet.AddButton(IDW_TOOLBAR_FILE, 33015, 1));
        EXPECT_TRUE(sheet.RemoveButton(IDW_TOOLBAR_FILE, 0));
        // Command 0 adds a separator. Without a place, buttons go to the end, so 33015, 33018
        // becomes 33015, 33018, 0, 57665.
        EXPECT_TRUE(sheet.AddButton(IDW_TOOLBAR_PROJECT_INFO, 0));
        EXPECT_TRUE(sheet.AddButton(IDW_TOOLBAR_PROJECT_INFO, 57665));
        sheet.accept();
    }
    EXPECT_TRUE(frame->GetToolBar(IDW_TOOLBAR_FLAGS)->isHidden());
    std::vector<UINT> file = fileDefault;
    // Position 2 here matches place 1 in the sheet, and the steps follow the order of the sheet's
    // edits.
    file.insert(file.begin() + 2, 33015);
    file.erase(file.begin());
    EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_FILE), file);
    EXPECT_EQ(frame->GetToolBarButtons(IDW_TOOLBAR_FILE), file);
    EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_PROJECT_INFO), (std::vector<UINT>{33015, 33018, 0, 57665}));

    // Reset puts a bar back to its first buttons.
    {
        CCustomizeSheet sheet(frame.get());
        // A new sheet starts from the accepted buttons, not from the defaults.
        EXPECT_EQ(sheet.GetButtons(IDW_TOOLBAR_FILE), file);
        // The reset is pending like any other edit: the sheet's own list changes at once, the
        // frame's bar after accept.
        sheet.ResetBar(IDW_TOOLBAR_FILE);
        EXPECT_EQ(sheet.GetButtons(IDW_TOOLBAR_FILE), fileDefault);
        sheet.ShowBar(IDW_TOOLBAR_FLAGS, true);
        sheet.accept();
    }
    EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_FILE), fileDefault);
    EXPECT_FALSE(frame->GetToolBar(IDW_TOOLBAR_FLAGS)->isHidden());
    frame->close();
}

TEST_F(CustomizeTest, ButtonsAndShownBarsAreKeptWithTheLayout) {
    {
        // This frame is destroyed at the end of the block, so the next one can learn of the
        // changes only from the profile.
        auto frame = MakeFrame();
        frame->show();
        CCustomizeSheet sheet(frame.get());
        sheet.ShowBar(IDW_TOOLBAR_LAYOUT, false);
        // Place 3 is the last of four buttons; the three that stay are followed by 59393, as the
        // second frame shows.
        sheet.RemoveButton(IDW_TOOLBAR_FLAGS, 3);
        sheet.AddButton(IDW_TOOLBAR_FLAGS, 59393);
        sheet.accept();
        frame->close();
    }
    EXPECT_EQ(GetProfileString(CMainFrame::kWorkspaceSection, CMainFrame::kToolBarsEntry).substr(0, 6),
              "59392:");
    {
        auto frame = MakeFrame();
        EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_FLAGS), (std::vector<UINT>{33022, 33023, 33021, 59393}));
        EXPECT_TRUE(frame->GetToolBar(IDW_TOOLBAR_LAYOUT)->isHidden());
        frame->close();
    }
    // A damaged entry, or one naming a command that cannot be put on a bar, leaves that bar as first
    // defined; the other entries still count.
    for (const char* saved :
         {"59403:33022,x;59407:57665", "59403:33022,999999;59407:57665", "junk;;59407:57665;4242:57600"}) {
        // Entries are separated by semicolons, each a bar id, a colon and command ids. In the
        // first string the x spoils the whole entry of 59403, so even its valid 33022 is not used,
        // while 59407 still gets 57665. The last string has no entry for 59403 and names an
        // unknown bar, 4242.
        WriteProfileString(CMainFrame::kWorkspaceSection, CMainFrame::kToolBarsEntry, saved);
        auto frame = MakeFrame();
        EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_FLAGS), CMainFrame::GetDefaultToolBarButtons(IDW_TOOLBAR_FLAGS))
            << saved;
        EXPECT_EQ(BarIds(*frame, IDW_TOOLBAR_PROJECT_INFO), std::vector<UINT>{57665}) << saved;
    }
}

TEST_F(CustomizeTest, MenuCommandsOpenTheSheetOnTheirPage) {
    auto frame = MakeFrame();
    frame->show();
    for (auto [command, expectedPage] : {std::pair{ID_VIEW_CUSTOMIZE, 1}, std::pair{ID_VIEW_TOOLBARS, 0}}) {
        const int page = expectedPage; // a plain variable: clang before 16 captures no structured binding
        // Stays -1 if no sheet comes up, which matches neither page.
        int seenPage = -1;
        // Queued before the command is sent, because SendCommand does not return until the modal
        // sheet closes. The timer fires inside the sheet's own event loop, while the captured
        // locals are still alive.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<CCustomizeSheet*>(QApplication::activeModalWidget());
            if (!sheet) return;
            seenPage = sheet->GetTabs()->currentIndex();
            if (page == 1) {
                // A picture of the commands page.
                sheet->findChild<QListWidget*>("CategoryList")->setCurrentRow(1);
                const QString dir = QString::fromStdString(BuildDir()) + "/screenshots";
                QDir().mkpath(dir);
                EXPECT_TRUE(sheet->grab().save(dir + "/customize-sheet.png"));
            }
            // Ends the modal loop; without it SendCommand would never return.
            sheet->reject();
        });
        EXPECT_TRUE(frame->SendCommand(command));
        EXPECT_EQ(seenPage, page) << command;
    }
    frame->close();
}

TEST_F(CustomizeTest, HelpOpensTheTopicOfADialogOrTheContents) {
    struct Case {
        DWORD data;
        bool topic;
    } cases[] = {
        {0x20000 + 3121, true}, {0x20000 + 3085, true},  {0x20000 + 3717, true},
        {0x20000 + 3099, true}, {0x20000 + 3088, false}, {0x20000 + 3120, false},
        {0x20000 + 128, false}, {3121, false},           {0, false},
    };
    for (const Case& c : cases) {
        // A known topic keeps its command and data and gets ">second" after the file name.
        // Anything else falls back to HELP_FINDER with the plain file and data 0; so 0x20000 +
        // 3121 is a topic, but 3121 alone is not.
        const CHelpRequest r = CMainFrame::MakeHelpRequest("/opt/t/Tramvik.hlp", c.data, HELP_CONTEXT);
        EXPECT_EQ(r.command, c.topic ? UINT(HELP_CONTEXT) : UINT(HELP_FINDER)) << c.data;
        EXPECT_EQ(r.file, c.topic ? "/opt/t/Tramvik.hlp>second" : "/opt/t/Tramvik.hlp") << c.data;
        EXPECT_EQ(r.data, c.topic ? c.data : 0u) << c.data;
    }

    auto frame = MakeFrame();
    std::vector<CHelpRequest> seen;
    // Collects the requests instead of starting a viewer.
    frame->helpViewer = [&](const CHelpRequest& r) { seen.push_back(r); };
    EXPECT_TRUE(frame->SendCommand(ID_HELP_FINDER));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].command, UINT(HELP_FINDER));

    // Without a help file the user is told which file is missing.
    frame->helpViewer = nullptr;
    CTempDir dir;
    frame->SetHelpFilePath(dir.File("none.hlp"));
    // The answer must be queued before WinHelp, which shows its message and needs the reply during
    // the call.
    m_context.fakePrompts.answers.push_back(IDOK);
    frame->WinHelp(0, HELP_FINDER);
    ASSERT_EQ(m_context.fakePrompts.shown.size(), 1u);
    EXPECT_NE(m_context.fakePrompts.shown[0].find("none.hlp"), std::string::npos);
    frame->close();
}
