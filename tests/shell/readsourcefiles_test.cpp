// The shell's side of the source-file parse driver: the per-file dialog, the numbering pass on the
// worker thread behind "Please wait..." and the totals in the output bar.
#include <gtest/gtest.h>

#include <QApplication>

#include "parsing/store/resourcestore.h"
#include "project/project.h"
#include "shell/app.h"
#include "shell/outputbar.h"
#include "shell/pluginclass.h"
#include "shell/workerthread.h"
#include "tests/shell/shelltest.h"
#include "tests/support/fakes.h"

using namespace shelltest;

// Starts the application with a scripted login on a private registry, opens a project and runs
// ReadSourceFiles over a script with two strings. Both strings must reach the store with the
// numbers 1 and 2, no progress dialog or wait cursor may stay behind, and the log must end with
// the file total. The project is discarded before ExitInstance, and Settle then carries out the
// deferred widget deletions.
TEST(ReadSourceFiles, RunsBehindTheShellsDialogsAndNumbersForTheOpenProject) {
    ScopedRegistry registry;
    RegisterClassKeys(kParserPluginClass);
    auto app = std::make_unique<CTramvikApp>();
    app->showSplash = false;
    app->runLogin = ScriptedLogin("Marta");
    ASSERT_TRUE(app->InitInstance({}));
    CTempDir dir;
    WriteFileBytes(dir.File("a.rc"), "STRINGTABLE\nBEGIN\n 1 \"One\"\n 2 \"Two\"\nEND\n");
    {
        CProject& project = *app->CreateProject(dir.File("p.loc"));
        project.SetProperties("P", "", "", 0x409, 0x407);
        ASSERT_EQ(app->GetProject(), &project);
        // The store belongs to the inner block, so it is destroyed before ExitInstance runs.
        CResourceStore store(0x409, false);
        EXPECT_TRUE(
            app->ReadSourceFiles(store, {dir.File("a.rc")}, 0x409, BinaryParseMode::AnyLanguage, 3517));
        ASSERT_EQ(store.GetResources(TypeStringTable).size(), 2u);
        EXPECT_EQ(store.GetResources(TypeStringTable).front()->GetNumber(), 1);
        EXPECT_EQ(store.GetResources(TypeStringTable).back()->GetNumber(), 2);
        EXPECT_EQ(app->GetProgressDialog(), nullptr);
        app->GetOutputBar()->FlushPending();
        COutputPane* log = app->GetOutputBar()->GetPane(OutputPane::Log);
        ASSERT_GE(log->GetRowCount(), 2);
        // Rows count from 0, so with two rows this reads row 1.
        EXPECT_EQ(log->GetRowText(log->GetRowCount() - 1).toStdString(), "1 file(s) read successfully.");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        app->DiscardProject();
    }
    EXPECT_EQ(app->GetProject(), nullptr);
    app->ExitInstance();
    Settle();
}
