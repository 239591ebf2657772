// The Tools popup's commands, Leverage, Info and Filter Settings, and the program's dialogs and choosers.
#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>

#include "model/logging.h"
#include "model/resourceobject.h"
#include "model/translationjournal.h"
#include "platform/core/resstrings.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/project.h"
#include "project/ui/choosers.h"
#include "project/ui/dlgpseudotrans.h"
#include "project/ui/dlgqasettings.h"
#include "project/ui/filtersettingswindow.h"
#include "project/ui/leveragesourcesdialog.h"
#include "project/ui/projectinfodialog.h"
#include "project/ui/selectfolderdialog.h"
#include "project/ui/statisticsdialog.h"
#include "resources/stringids.h"
#include "shell/aboutbox.h"
#include "shell/app.h"
#include "shell/commandcontext.h"
#include "shell/mainframe.h"
#include "shell/optionsdialog.h"
#include "shell/projectcommandids.h"
#include "shell/projectcommands.h"

// Fills the function members through which the commands reach their dialogs, so one can be
// replaced without touching the command. Several lambdas hold the application by reference and
// must not outlive it; they ask for the main frame widget at each call, not when this runs.
CCommandUi CCommandUi::Standard(CTramvikApp& app) {
    CCommandUi ui;
    ui.runDialog = ModalDialogRunner();
    ui.selectFiles = [](std::vector<std::string>& files, std::string& folder, LCID& lcid,
                        BinaryParseMode& parseMode, UINT titleId, UINT filterId) {
        return SelectFiles(files, folder, lcid, parseMode, titleId, filterId);
    };
    ui.chooseFile = StandardFileChooser();
    ui.selectLanguages = [](LCID& source, LCID& target, bool sourceFixed) {
        return SelectLanguages(source, target, sourceFixed, false);
    };
    ui.selectFolder = [&app](std::string& folder) {
        CSelectFolderDialog dialog(app.GetMainFrameWidget());
        QString chosen = QString::fromStdString(folder);
        // The caller's string changes only on IDOK; any other answer leaves it as it was.
        if (dialog.Browse(chosen) != IDOK) return false;
        folder = chosen.toStdString();
        return true;
    };
    ui.runFilterSettings = [&app](CFilterSettingsDialog& settings) {
        return RunFilterSettingsDialog(settings, app.GetMainFrameWidget());
    };
    // Without an options dialog the answer is IDCANCEL, as if the user had dismissed it.
    ui.runOptions = [&app] { return app.GetOptions() ? app.GetOptions()->DoModal() : IDCANCEL; };
    ui.printSetup = [&app] {
        // Nothing reads the page setup: the dialog is offered as the desktop has it.
        QPrinter printer;
        QPageSetupDialog dialog(&printer, app.GetMainFrameWidget());
        dialog.exec();
    };
    return ui;
}

void CProjectCommands::InstallToolCommands() {
    m_app.OnCommand(ID_OPTIONS, [this] { OnOptions(); });
    // Options can be chosen only while Idle() answers true, whereas About below stays enabled
    // throughout.
    m_app.OnUpdateCommand(ID_OPTIONS, [this](CCmdUI& cmd) { cmd.Enable(Idle()); });
}

void CProjectCommands::InstallHelpCommands() {
    m_app.OnCommand(ID_APP_ABOUT, [this] {
        CAboutDlg about;
        ui.runDialog(about);
    });
    m_app.OnUpdateCommand(ID_APP_ABOUT, [](CCmdUI& cmd) { cmd.Enable(true); });
}

void CProjectCommands::OnProjectInfo() {
    CProject* project = GetOpenProject();
    if (!project) return;
    CProjectInfoDialog info(*project, m_app.GetMainFrameWidget());
    ui.runDialog(info);
}

void CProjectCommands::OnFilterSettings() {
    CProject* project = GetOpenProject();
    if (!project) return;
    // The answer is not looked at, so the views are refreshed after a cancel too.
    ui.runFilterSettings(project->GetFilterSettings());
    m_app.RefreshViews();
}

// Runs the sources dialog, then takes the project's sources in list order: open in a worker pass,
// set the languages, leverage. A cancel while reading or while leveraging ends the loop, so later
// sources are not touched.
void CProjectCommands::OnLeverage() {
    CProject* project = GetOpenProject();
    if (!project) return;
    CLeverageSourcesDialog sources(project->GetLeverageSources(), m_app.GetMainFrameWidget());
    sources.m_runDialog = ui.runDialog;
    sources.m_chooseFile = ui.chooseFile;
    if (ui.runDialog(sources) != IDOK) return;
    {
        CAppContext& context = m_app;
        context.BeginWaitCursor();
        // A Cancel in the pass of one memory takes back what every memory before it leveraged.
        CTranslationJournal journal;
        // Journal and scope span the whole loop rather than one source, and both end with this
        // block, before the views are refreshed.
        CTranslationJournal::CScope keep(journal);
        for (LeverageSourceEntry& source : project->GetLeverageSources().entries) {
            auto* memory = dynamic_cast<CLeverageMemory*>(source.memory.get());
            std::string error;
            // A memory of many units takes a while to read and index: the window keeps repainting
            // meanwhile, and a Cancel then ends the command. A source that does not open is skipped.
            bool opened = false;
            // An entry whose memory is null or not a CLeverageMemory starts no pass: readCancelled
            // and opened stay false, error stays empty, and the entry is skipped without a
            // message.
            const bool readCancelled =
                memory &&
                m_app.RunCancellableWorkerPass(
                    [&] { opened = memory->Open(source.name, context.files, error); }, IDS_LEVERAGING);
            if (readCancelled) {
                // What the memories before this one leveraged goes back too.
                journal.Restore();
                LogMessageId(CommandContext(), IDS_CANCELLED);
                // Leaves by break, not return, so that EndWaitCursor and RefreshViews still run.
                break;
            }
            if (!opened) {
                if (!error.empty()) LogMessage(CommandContext(), error);
                continue;
            }
            // Set for each source once it has opened, so the leverage pass runs with the project's
            // current language pair.
            memory->SetLanguages(project->GetSourceLcid(), project->GetTargetLcid());
            bool cancelled = false;
            project->Leverage(CommandContext(), *memory, &cancelled);
            if (cancelled) break;
        }
        context.EndWaitCursor();
    }
    m_app.RefreshViews();
}

void CProjectCommands::OnPseudoTranslate() {
    CDlgPseudoTrans dialog(m_app.GetMainFrameWidget(), m_app.GetPseudoAffixes());
    ui.runDialog(dialog);
    m_app.RefreshViews();
}

void CProjectCommands::OnQualityAssurance() {
    CDlgQASettings dialog(m_app.GetMainFrameWidget());
    ui.runDialog(dialog);
}

void CProjectCommands::OnStatistics() {
    CProjectStatisticsDialog dialog(GetOpenProject(), m_app.GetMainFrameWidget());
    ui.runDialog(dialog);
}

// Goes from chooser to collection to file. A cancelled chooser changes nothing in the project; a
// cancelled collection is logged and returns before Export is reached, so the chosen path is not
// written.
void CProjectCommands::OnGlossaryExport() {
    CProject* project = GetOpenProject();
    if (!project) return;
    std::string path = project->m_strGlossaryFolder;
    if (!ui.chooseFile(path, true, IDS_SPECIFY_GLOSSARY_FILE, IDS_FILTER_TEXT_FILES, "txt")) return;
    // Remembered as the chooser's starting folder for next time, even for a project without source
    // files, for which the command then ends without a message.
    project->m_strGlossaryFolder = FolderOf(path);
    if (project->m_bNoSourceFiles) return;
    // The glossary keeps its units in memory: no temporary store is written beside the program.
    CGlossary glossary(project->GetSourceLcid(), project->GetTargetLcid(), m_app.GetSettings());
    const CRunContext run = CommandContext();
    if (!project->CollectGlossary(run, glossary)) {
        LogMessageId(run, IDS_CANCELLED);
        return;
    }
    LogMessageId(run, IDS_SAVING_GLOSSARY);
    const int count = glossary.Export(run, path);
    // A negative count suppresses the message, while zero entries are still reported.
    if (count >= 0)
        LogMessage(run, resmodel::Format(LoadResString(IDS_GLOSSARY_ENTRIES_SAVED).c_str(), count));
}

void CProjectCommands::OnOptions() {
    // The answer is dropped: nothing here depends on how the dialog was closed.
    ui.runOptions();
}
