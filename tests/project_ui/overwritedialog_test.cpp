// The Overwrite? dialog: each button gives its answer, Cancel and Escape give Cancel, the installed
// asker answers a regeneration run's question, and its screenshot.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <cstdlib>

#include "project/ui/overwritedialog.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

// Both tests share this text, and the label has to show it unchanged, quotes and path included.
const std::string kQuestion =
    "The file \"/home/translator/product/german/output/resources/Application.rc\" already exists. Do you "
    "wish to overwrite it?";

// Gives null when the dialog has no such control or when the control is not a button.
QAbstractButton* Button(COverwriteDialog& dlg, int id) {
    return qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id));
}

} // namespace

TEST(OverwriteDialog, EachButtonGivesItsAnswer) {
    CTestApp app;
    // Each answer value is also the id of its button, so one number finds the button and is then
    // compared with GetChoice.
    const std::pair<int, QString> buttons[] = {{OverwriteYes, "&Yes"},
                                               {OverwriteYesToAll, "Yes to &All"},
                                               {OverwriteNo, "&No"},
                                               {OverwriteNoToAll, "No to A&ll"},
                                               {OverwriteCancel, "&Cancel"}};
    for (const auto& [id, text] : buttons) {
        COverwriteDialog dlg(kQuestion);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.windowTitle(), "Overwrite?");
        EXPECT_EQ(qobject_cast<QLabel*>(dlg.GetDlgItem(COverwriteDialog::IDC_QUESTION))->text().toStdString(),
                  kQuestion);
        QAbstractButton* button = Button(dlg, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), text);
        // Before any click the answer is already Cancel, so a dialog that closes without an answer
        // does not permit an overwrite.
        EXPECT_EQ(dlg.GetChoice(), OverwriteCancel);
        button->click();
        EXPECT_EQ(dlg.GetChoice(), id);
    }
}

TEST(OverwriteDialog, TheInstalledAskerShowsTheQuestionAndEscapeCancels) {
    CTestApp app;
    COverwriteDialogQuestion asker(nullptr);
    // AskOverwrite reaches the dialog through this hook. The lambda holds the asker by reference,
    // so the asker has to live as long as questions are asked.
    app.askOverwrite = [&asker](const std::string& question) { return asker.Ask(question); };
    // Ask blocks until the dialog closes, so the click is queued beforehand. The timer fires
    // inside the dialog's own event loop, where the dialog is found as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<COverwriteDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        testshots::Save(*dlg, "projectops", "overwrite");
        Button(*dlg, OverwriteYesToAll)->click();
    });
    EXPECT_EQ(AskOverwrite(CAppRun(), kQuestion), OverwriteYesToAll);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<COverwriteDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The key event goes straight to the dialog, so the test does not depend on which control
        // has the focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg, &escape);
    });
    EXPECT_EQ(AskOverwrite(CAppRun(), kQuestion), OverwriteCancel);
}
