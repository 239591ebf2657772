#include "shell/findreplacecommand.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <optional>

#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/docview.h"
#include "platform/framework/menus.h"
#include "project/project.h"
#include "project/projectdatabase.h"
#include "resources/stringids.h"
#include "shell/app.h"
#include "shell/commandcontext.h"
#include "shell/findreplacedialog.h"
#include "shell/interactivereplacedialog.h"

namespace {

// An open in-place edit stores its text when it loses the focus.
void EndInPlaceEdits() {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
}

// Every open editor shows the model as it now is.
void UpdateOpenEditors() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (const auto& docTemplate : app->GetDocTemplates())
        for (CDocument* document : docTemplate->GetDocuments())
            document->UpdateAllViews(nullptr);
}

// The Edit menu of the menu bar (made after the first menu when there is none).
QMenu* EditMenu(QMenuBar& bar) {
    const QString title = QStringLiteral("&Edit");
    for (QAction* a : bar.actions())
        if (a->menu() && a->text() == title) return a->menu();
    auto* menu = new QMenu(title, &bar);
    const QList<QAction*> top = bar.actions();
    bar.insertMenu(top.size() > 1 ? top[1] : nullptr, menu);
    return menu;
}

bool MenuHolds(const QMenuBar& bar, const QAction* action) {
    for (QAction* top : bar.actions())
        if (top->menu() && top->menu()->actions().contains(const_cast<QAction*>(action))) return true;
    return false;
}

} // namespace

std::function<int(CDlgFindReplace&)>& FindReplaceDialogRunner() {
    static std::function<int(CDlgFindReplace&)> run;
    return run;
}

bool RunFindReplace(QWidget* parent) {
    CProject* project = AppProject();
    if (!project) return false;
    EndInPlaceEdits();
    CDlgFindReplace dialog(parent);
    const int closed = FindReplaceDialogRunner() ? FindReplaceDialogRunner()(dialog) : dialog.DoModal();
    if (closed != IDOK || dialog.GetAction() == CDlgFindReplace::Action::None) return false;
    const CFindRequest r = dialog.GetRequest();
    CProjectDatabase& database = project->GetDatabase();
    if (dialog.GetAction() == CDlgFindReplace::Action::Find) {
        database.FindText(CommandContext(), r.types, r.findText, r.lookIn, r.option);
        return true;
    }
    CInteractiveReplacePrompt prompt(parent);
    const ReplaceMode mode =
        dialog.GetAction() == CDlgFindReplace::Action::Replace ? ReplaceMode::Interactive : ReplaceMode::All;
    CFindSummary summary;
    {
        // Replace All asks nothing: it runs under a progress dialog whose Cancel takes it all back.
        std::optional<CPassProgressGuard> progress;
        if (mode == ReplaceMode::All) progress.emplace(IDS_REPLACING);
        summary = database.ReplaceText(CommandContext(), r.types, r.findText, r.replaceText, r.lookIn,
                                       r.option, mode, &prompt);
        // The editors restyle their rows under the dialog too (a table of a big project has hundreds of
        // thousands), handling the waiting events as they go.
        if (summary.replaced > 0) {
            project->m_bModified = true;
            UpdateOpenEditors();
        }
    }
    return true;
}

void InstallFindReplaceCommand(CMDIFrameWnd& frame) {
    QAction* action = frame.GetActions().Get(ID_EDIT_FIND_REPLACE);
    if (action->text().isEmpty())
        action->setText(QString::fromStdString(LoadResString(IDS_FIND_REPLACE_COMMAND)));
    if (action->shortcut().isEmpty()) action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    if (!MenuHolds(*frame.menuBar(), action)) EditMenu(*frame.menuBar())->addAction(action);
    frame.OnCommand(ID_EDIT_FIND_REPLACE, [&frame] { RunFindReplace(&frame); });
    // As every project command: off while a pass runs, so that a queued click cannot start a second one.
    frame.OnUpdateCommand(ID_EDIT_FIND_REPLACE, [](CCmdUI& ui) {
        const CTramvikApp* app = TramvikApp();
        ui.Enable(AppProject() != nullptr && !(app && app->GetProgressDialog()));
    });
}
