/*
 * Carries out the main menu's project commands: Install enters handlers and enabling rules in the
 * application, and each handler gathers the user's choices through the replaceable functions in ui
 * before it runs the project operation. A cancelled chooser ends the command early. Operations
 * that save the project or remove files close the editors first, because closing them stores their
 * pending edits. Afterwards the workspace is rebuilt or the views are refreshed, and
 * ShowProjectFile brings the title and the recent list in line with the file on disk. The project
 * pointer is fetched from the application on each run, since New and Close replace it.
 */
#include "shell/projectcommands.h"

#include <QApplication>
#include <filesystem>

#include "model/logging.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "project/project.h"
#include "project/ui/alignfiledialog.h"
#include "project/ui/projectsettingsdialog.h"
#include "project/ui/removefilesdialog.h"
#include "project/ui/selectlciddialog.h"
#include "resources/stringids.h"
#include "shell/app.h"
#include "shell/commandcontext.h"
#include "shell/mainframe.h"
#include "shell/outputbar.h"
#include "shell/projectcommandids.h"

namespace {

// Drops the keys of the store's file table and keeps the paths, in the table's own order; the
// remove and align dialogs offer this list.
std::vector<std::string> SourceFiles(CProject& project) {
    std::vector<std::string> files;
    for (const auto& [key, path] : project.GetStore().GetFileNames())
        files.push_back(path);
    return files;
}

// Ends the wait cursor however the scope is left.
class CWaitCursorScope {
public:
    explicit CWaitCursorScope(CAppContext& app) : m_app(app) { m_app.BeginWaitCursor(); }
    ~CWaitCursorScope() { m_app.EndWaitCursor(); }
    // A copy would end the wait cursor a second time when it is destroyed, so copying is barred.
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    CAppContext& m_app;
};

} // namespace

// Whichever separator comes last counts, so mixed paths work: in "a\b/c.dll" it is at index 3, and
// the first four characters, "a\b/", are returned.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Null is tested first, so the update handlers can pass the current project without checking that
// one is open.
bool FilesPresent(const CProject* project) {
    return project && !project->m_bNoSourceFiles && project->HasFiles();
}

// ui starts with the program's own dialogs. The handlers read it when they run, so a function
// replaced later takes effect without calling Install again.
CProjectCommands::CProjectCommands(CTramvikApp& app) : ui(CCommandUi::Standard(app)), m_app(app) {}

// The progress dialog is the sign of a running pass: as long as the application has one, the
// update handlers that ask here disable their commands.
bool CProjectCommands::Idle() const {
    return m_app.GetProgressDialog() == nullptr;
}

// The lambdas entered below capture this object, so it must live as long as the application can
// still dispatch commands.
void CProjectCommands::Install() {
    InstallFileCommands();
    InstallProjectCommands();
    InstallToolCommands();
    InstallHelpCommands();
}

void CProjectCommands::InstallFileCommands() {
    // Asks for the project at each update instead of capturing a pointer, which would dangle once
    // the project is closed or replaced.
    const auto project = [this] { return m_app.GetProject(); };
    m_app.OnCommand(ID_FILE_NEW, [this] { OnNew(); });
    m_app.OnUpdateCommand(ID_FILE_NEW, [this](CCmdUI& cmd) { cmd.Enable(Idle()); });
    m_app.OnCommand(ID_FILE_OPEN, [this] { OnOpen(); });
    m_app.OnUpdateCommand(ID_FILE_OPEN, [this](CCmdUI& cmd) { cmd.Enable(Idle()); });
    m_app.OnCommand(ID_FILE_CLOSE, [this] { OnClose(); });
    m_app.OnUpdateCommand(ID_FILE_CLOSE, [this, project](CCmdUI& cmd) {
        cmd.Enable(Idle() && project() && !project()->m_bNoSourceFiles);
    });
    m_app.OnCommand(ID_FILE_SAVE, [this] { OnSave(); });
    m_app.OnCommand(ID_FILE_SAVE_AS, [this] { OnSaveAs(); });
    for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
        m_app.OnUpdateCommand(id, [this, project](CCmdUI& cmd) { cmd.Enable(Idle() && project()); });
    m_app.OnCommand(ID_FILE_PRINT_SETUP, [this] {
        // An empty std::function throws when it is called, so a ui without a page setup dialog
        // makes the command do nothing.
        if (ui.printSetup) ui.printSetup();
    });
    m_app.OnUpdateCommand(ID_FILE_PRINT_SETUP, [this](CCmdUI& cmd) { cmd.Enable(Idle()); });
}

void CProjectCommands::InstallProjectCommands() {
    const auto project = [this] { return m_app.GetProject(); };
    m_app.OnCommand(ID_ADD_TO_PROJECT, [this] { OnAddFiles(); });
    m_app.OnCommand(ID_PROJECT_INFO, [this] { OnProjectInfo(); });
    for (UINT id : {ID_ADD_TO_PROJECT, ID_PROJECT_INFO})
        m_app.OnUpdateCommand(id, [this, project](CCmdUI& cmd) { cmd.Enable(Idle() && project()); });
    m_app.OnCommand(ID_REMOVE_FROM_PROJECT, [this] { OnRemoveFiles(); });
    m_app.OnUpdateCommand(ID_REMOVE_FROM_PROJECT, [this, project](CCmdUI& cmd) {
        cmd.Enable(Idle() && project() && project()->HasFiles());
    });
    // These commands share one enabling rule, FilesPresent, so a table pairs each id with its
    // member function. A command that needs another rule has to be entered separately, as those
    // above are.
    const std::pair<UINT, void (CProjectCommands::*)()> filesPresent[] = {
        {ID_UPDATE, &CProjectCommands::OnUpdate},
        {ID_ALIGN_MULTIPLE, &CProjectCommands::OnAlignMultiple},
        {ID_ALIGN_SINGLE, &CProjectCommands::OnAlignSingle},
        {ID_IMPORT_COORDINATES, &CProjectCommands::OnImportCoordinates},
        {ID_LEVERAGE, &CProjectCommands::OnLeverage},
        {ID_RESET_TRANSLATIONS, &CProjectCommands::OnResetTranslations},
        {ID_REGENERATE, &CProjectCommands::OnRegenerate},
        {ID_FILTER_SETTINGS, &CProjectCommands::OnFilterSettings},
        {ID_PSEUDO_TRANSLATE, &CProjectCommands::OnPseudoTranslate},
        {ID_QUALITY_ASSURANCE, &CProjectCommands::OnQualityAssurance},
        {ID_STATISTICS, &CProjectCommands::OnStatistics},
        {ID_GLOSSARY_EXPORT, &CProjectCommands::OnGlossaryExport},
    };
    for (const auto& [id, handler] : filesPresent) {
        // The member pointer is copied into the lambda because the table is local to this call,
        // while the lambda stays in the command map.
        m_app.OnCommand(id, [this, handler = handler] { (this->*handler)(); });
        m_app.OnUpdateCommand(
            id, [this](CCmdUI& cmd) { cmd.Enable(Idle() && FilesPresent(m_app.GetProject())); });
    }
}

// ---- File -------------------------------------------------------------------------------------------

void CProjectCommands::OnOpen() {
    // The chooser starts at the open project's file, or in the folder last used for a new project
    // when none is open. The same string then brings back the chosen path.
    std::string path = m_app.GetProject() ? m_app.GetProjectFileName() : m_app.newProjectFolder;
    if (!ui.chooseFile(path, false, IDS_OPEN_PROJECT, IDS_FILTER_PROJECT_FILES, "loc")) return;
    m_app.OpenChosenFile(path);
}

void CProjectCommands::OnNew() {
    // When CloseProject answers false, New ends here, before a second project is created.
    if (m_app.GetProject() && !m_app.CloseProject()) return;
    // The project starts without a name and is filled in step by step. From here on, each early
    // exit must call DiscardProject, or a half-built project would stay open.
    CProject* project = m_app.CreateProject(std::string());
    CProjectSettingsDialog settings(m_app.GetMainFrameWidget());
    // Properties that SetProperties refuses are handled like a cancelled dialog: the new project
    // is discarded.
    if (ui.runDialog(settings) != IDOK ||
        !project->SetProperties(settings.m_strName, settings.m_strVendor, settings.m_strVersion,
                                settings.m_sourceLcid, settings.m_targetLcid)) {
        m_app.DiscardProject();
        return;
    }
    // The folder is set before the file name is asked for, so that the check for an existing file
    // looks where the project is going to be written.
    project->m_strFolder = settings.m_strFolder;
    // Another project may already live under this name: it is replaced only when the user says so.
    const std::string path = m_app.GetProjectFileName();
    if (std::filesystem::exists(path)) {
        const std::string question =
            resmodel::Format(LoadResString(IDS_OUTPUT_FILE_EXISTS).c_str(), path.c_str());
        if (m_app.prompts->MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_app.DiscardProject();
            return;
        }
    }
    // The would-be project file is never deleted: it may be another project.
    if (!ChooseNewProjectFiles(*project)) {
        m_app.DiscardProject();
        return;
    }
    m_app.RefreshWorkspace();
    // Cleared once the files are in and just before the first save; the exits above discard the
    // project without reaching this.
    project->m_bStoragePending = false;
    // The save runs first and its result decides the listing: after a failed save the title still
    // names the project, but the recent list gets no entry for a file that was not written.
    ShowProjectFile(SaveNewContent(*project));
    m_app.ApplyKeepSourceRule();
}

bool CProjectCommands::ChooseNewProjectFiles(CProject& project) {
    CFileChoice choice{{}, m_app.newProjectFolder, project.GetSourceLcid(), BinaryParseMode::AnyLanguage};
    if (!ChooseFiles(choice, IDS_SELECT_FILES_TO_ADD)) return false;
    // The folder of the source files becomes the starting point for the next new project and for
    // this project's translation, glossary and output folders. Aligning files later moves the
    // translation and output folders.
    m_app.newProjectFolder = choice.folder;
    project.m_strTranslationFolder = choice.folder;
    project.m_strGlossaryFolder = choice.folder;
    project.m_strOutputFolder = choice.folder;
    // Files that all failed leave the project without files, whatever the parse answered.
    return project.AddFiles(CommandContext(), choice.files, choice.language, choice.parseMode) &&
           project.HasFiles();
}

bool CProjectCommands::SaveNewContent(CProject& project) {
    // The title and the recent list name the file: it must hold what they claim.
    m_app.CloseAllEditors();
    if (m_app.SaveProject()) return true;
    // Marks the content as still unwritten, so that the failed save is not taken for a stored
    // project.
    project.m_bModified = true;
    return false;
}

void CProjectCommands::ShowProjectFile(bool listed) {
    const std::string path = m_app.GetProjectFileName();
    m_app.SetWindowTitle(path);
    if (!listed) return;
    m_app.GetRecentFiles().Add(path);
    m_app.UpdateRecentFileMenu();
}

// An OK with an empty file list counts as a cancel. The chooser writes into choice directly, so
// callers use its folder, language and mode only after true.
bool CProjectCommands::ChooseFiles(CFileChoice& choice, UINT titleId) {
    return ui.selectFiles(choice.files, choice.folder, choice.language, choice.parseMode, titleId,
                          IDS_FILTER_LOCALIZABLE_FILES) &&
           !choice.files.empty();
}

void CProjectCommands::OnClose() {
    m_app.CloseProject();
}

void CProjectCommands::OnSave() {
    // The handler checks for itself and does not rely on the menu item being disabled, since it is
    // public and can be called directly.
    if (!m_app.GetProject()) return;
    // The editors store their edits first, as every project-level command makes them do.
    m_app.CloseAllEditors();
    m_app.SaveProject();
}

void CProjectCommands::OnSaveAs() {
    CProject* project = m_app.GetProject();
    if (!project) return;
    std::string path = m_app.GetProjectFileName();
    if (!ui.chooseFile(path, true, IDS_SAVE_PROJECT_AS, IDS_FILTER_PROJECT_FILES, "loc")) return;
    m_app.CloseAllEditors();
    const std::filesystem::path chosen(path);
    // The old name and folder are kept because the project takes the new ones before the file
    // exists. If Create fails they are put back, so that later saves still go to the previous
    // file.
    const std::string oldName = project->m_strName, oldFolder = project->m_strFolder;
    // The project is named after the file without its last extension: for "work/App.v2.loc" the
    // name is "App.v2" and the folder "work/".
    project->m_strName = chosen.stem().string();
    project->m_strFolder = FolderOf(path);
    CProjectDatabase& database = project->GetDatabase();
    if (!database.Create(CommandContext(), path)) {
        project->m_strName = oldName;
        project->m_strFolder = oldFolder;
        m_app.prompts->MessageBox(database.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowProjectFile(true);
}

// ---- Project ----------------------------------------------------------------------------------------

void CProjectCommands::OnAddFiles() {
    CProject* project = m_app.GetProject();
    if (!project) return;
    CFileChoice choice{{}, project->m_strFolder, project->GetSourceLcid(), BinaryParseMode::AnyLanguage};
    if (!ChooseFiles(choice, IDS_SELECT_FILES)) return;
    const CRunContext run = CommandContext();
    // The existing resources are loaded before the new files are added, so the files join a
    // complete store and the save below covers both.
    project->LoadResources(run);
    const bool added = project->AddFiles(run, choice.files, choice.language, choice.parseMode);
    // The workspace is rebuilt before the result is tested, so it shows the project as AddFiles
    // left it even when the add failed.
    m_app.RefreshWorkspace();
    if (!added) {
        // A failed add is not saved and the recent list stays as it is; only the title is set
        // again.
        m_app.SetWindowTitle(m_app.GetProjectFileName());
        return;
    }
    ShowProjectFile(SaveNewContent(*project));
}

void CProjectCommands::OnRemoveFiles() {
    CProject* project = m_app.GetProject();
    if (!project) return;
    CRemoveFilesDialog dialog(SourceFiles(*project), m_app.GetMainFrameWidget());
    if (ui.runDialog(dialog) != IDOK || dialog.m_files.empty()) return;
    // The editors are closed before the removal, as they may show resources of the very files that
    // are about to go.
    m_app.CloseAllEditors();
    project->RemoveFiles(CommandContext(), dialog.m_files);
    // Unlike adding files, removing them does not save: the project is only marked, and its file
    // keeps the old content until the user saves.
    project->m_bModified = true;
    m_app.RefreshWorkspace();
}

void CProjectCommands::OnUpdate() {
    CProject* project = m_app.GetProject();
    if (!project || project->m_bNoSourceFiles) return;
    CFileChoice choice{{}, std::string(), project->GetSourceLcid(), BinaryParseMode::AnyLanguage};
    if (!ChooseFiles(choice, IDS_SELECT_NEW_SOURCE_FILES)) return;
    // Old messages are cleared only once the files are chosen, so a cancelled command leaves the
    // output as it was. The bar may be absent.
    if (COutputControlBar* output = m_app.GetOutputBar()) output->ClearAll();
    // Lives to the end of the function, so it spans the rebuild of the workspace as well as the
    // update.
    CCommandProgress progress(IDS_UPDATING);
    // A completed update leaves the filter index built from the new store; nothing changes it before
    // the workspace is built. A refused or cancelled one may leave the index of the previous build.
    const bool updated = project->Update(CommandContext(), choice.files, choice.language, choice.parseMode);
    m_app.RefreshWorkspace(updated ? FilterIndexUse::AsBuilt : FilterIndexUse::Rebuild);
}

void CProjectCommands::OnAlignMultiple() {
    CProject* project = m_app.GetProject();
    if (!project || project->m_bNoSourceFiles) return;
    // These files are translations, so the chooser starts with the target language; adding and
    // updating start with the source language.
    CFileChoice choice{
        {}, project->m_strTranslationFolder, project->GetTargetLcid(), BinaryParseMode::AnyLanguage};
    if (!ChooseFiles(choice, IDS_SELECT_TRANSLATED_FILES)) return;
    // Both folders follow the translated files: the next alignment starts looking there, and
    // OnRegenerate offers the same folder for its output.
    project->m_strTranslationFolder = choice.folder;
    project->m_strOutputFolder = choice.folder;
    project->AlignFiles(CommandContext(), choice.files, choice.language, choice.parseMode);
    m_app.RefreshViews();
}

void CProjectCommands::OnAlignSingle() {
    CProject* project = m_app.GetProject();
    if (!project || project->m_bNoSourceFiles) return;
    CAlignFileDialog choice(SourceFiles(*project), m_app.GetMainFrameWidget());
    if (ui.runDialog(choice) != IDOK) return;
    std::vector<std::string> chosen;
    choice.GetFileList(chosen);
    if (chosen.empty()) return;
    // The dialog hands back a list, but one translated file can be matched with one source file
    // only, so the first entry is used.
    const std::string sourceFile = chosen.front();
    // Goes in as the folder to start from and comes back as the full path of the chosen file,
    // which is why FolderOf is applied to it below.
    std::string translated = project->m_strTranslationFolder;
    if (!ui.chooseFile(translated, false, IDS_SELECT_TRANSLATED_FILES, IDS_FILTER_LOCALIZABLE_FILES, ""))
        return;
    CSelectLcidDialog language(project->GetTargetLcid(), BinaryParseMode::AnyLanguage,
                               m_app.GetMainFrameWidget());
    if (ui.runDialog(language) != IDOK) return;
    // The folders change only after the last dialog was accepted; a cancel at any earlier step
    // leaves the project's settings alone.
    project->m_strTranslationFolder = FolderOf(translated);
    project->m_strOutputFolder = project->m_strTranslationFolder;
    project->AlignFile(CommandContext(), sourceFile, translated, language.m_lcid, language.GetParseMode());
    m_app.RefreshViews();
}

void CProjectCommands::OnImportCoordinates() {
    CProject* project = m_app.GetProject();
    if (!project) return;
    // Local copies: the language chosen for the resized files applies to this import and does not
    // change the project's own pair.
    LCID source = project->GetSourceLcid(), target = project->GetTargetLcid();
    // The resized files are matched against the project's own source: only their language is chosen.
    if (!ui.selectLanguages(source, target, true)) return;
    CFileChoice choice{{}, m_app.importCoordinatesFolder, target, BinaryParseMode::AnyLanguage};
    if (!ChooseFiles(choice, IDS_SELECT_RESIZED_FILES)) return;
    m_app.importCoordinatesFolder = choice.folder;
    project->LoadResources(CommandContext());
    CWaitCursorScope wait(m_app);
    LogMessageId(CommandContext(), IDS_TRANSFERRING_COORDINATES);
    LogMessageId(CommandContext(), IDS_READING_RESIZED_FILES);
    // The resized files are read into a temporary store of their own. The project's store then
    // takes the coordinates from it, and the temporary one is gone when the command ends.
    CResourceStore resized(target, true);
    // A failed read returns before any coordinates are transferred and before the working status
    // is shown, so no status text has to be reset; the wait cursor ends with its scope.
    if (!m_app.ReadSourceFiles(resized, choice.files, choice.language, choice.parseMode,
                               IDS_PARSING_RESIZED_FILES))
        return;
    LogMessageId(CommandContext(), IDS_MATCHING_RESIZED_FILES);
    m_app.ShowStatusText(LoadResString(IDS_WORKING_STATUS));
    const CRunContext context(RunServicesOf(m_app));
    // Collects what the import changes; its count goes into the closing message.
    CUpdateList list(context);
    project->GetStore().ImportCoordinates(context, resized, list);
    LogMessage(context,
               resmodel::Format(LoadResString(IDS_COORDINATES_TRANSFERRED).c_str(), list.changedCount));
    LogMessageId(context, IDS_DONE);
    m_app.ShowStatusText(LoadResString(IDS_READY));
    m_app.RefreshViews();
}

void CProjectCommands::OnResetTranslations() {
    CProject* project = m_app.GetProject();
    if (!project) return;
    if (m_app.prompts->MessageBox(LoadResString(IDS_RESET_TRANSLATIONS_QUESTION),
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    project->ResetTranslations(CommandContext());
    m_app.RefreshViews();
}

void CProjectCommands::OnRegenerate() {
    CProject* project = m_app.GetProject();
    if (!project) return;
    if (project->IsModified()) {
        const int answer = m_app.prompts->MessageBox(LoadResString(IDS_SAVE_BEFORE_REGENERATION),
                                                     MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancel stops the command, Yes saves first, and No goes straight on to write the files
        // from the unsaved project in memory.
        if (answer == IDCANCEL) return;
        if (answer == IDYES) {
            m_app.CloseAllEditors();
            // A save that fails was reported; the files are still written from the project in memory.
            m_app.SaveProject();
        }
    }
    // A copy is edited, so neither a cancel nor an empty choice overwrites the remembered output
    // folder.
    std::string folder = project->m_strOutputFolder;
    if (!ui.selectFolder(folder)) return;
    // The chooser can be accepted without naming a folder; that is reported in the output instead
    // of writing to an unintended place.
    if (folder.empty()) {
        LogMessageId(CommandContext(), IDS_OUTPUT_FOLDER_MISSING);
        return;
    }
    project->m_strOutputFolder = folder;
    project->CreateOutputFiles(CommandContext(), folder);
}
