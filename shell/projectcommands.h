#pragma once
// The main menu's project commands (File, Project and Tools popups): their handlers and update handlers
// on the application object. Each handler asks for what the operation needs through the dialogs and
// choosers of CCommandUi (the program runs them modally; a test answers for the user), calls the open
// project and refreshes the workspace. While a pass runs every one of them is disabled.
#include <functional>
#include <string>
#include <vector>

#include "parsing/binary/binaryparsemode.h"
#include "platform/core/win32types.h"
#include "project/ui/dialogrunner.h"

class CFilterSettingsDialog;
class CProject;
class CTramvikApp;

// How the commands ask the user.
struct CCommandUi {
    // Every dialog of the commands (a CDialog): its result, IDOK or IDCANCEL.
    DialogRunner runDialog;
    // The Select Files chooser (see SelectFiles in project/ui/choosers.h).
    std::function<bool(std::vector<std::string>& files, std::string& folder, LCID& lcid,
                       BinaryParseMode& parseMode, UINT titleId, UINT filterId)>
        selectFiles;
    // A file to save to (`save`) or an existing file to open.
    FileChooser chooseFile;
    // The language pair chooser (see SelectLanguages).
    // The languages dialog; with `sourceFixed` the source language is shown but cannot be changed.
    std::function<bool(LCID& source, LCID& target, bool sourceFixed)> selectLanguages;
    // The folder chooser starting at `folder`; on OK `folder` is the chosen one ("" when none was named).
    std::function<bool(std::string& folder)> selectFolder;
    // The filter settings dialog on the project's settings; its result.
    std::function<int(CFilterSettingsDialog& settings)> runFilterSettings;
    // The Options dialog; its result.
    std::function<int()> runOptions;
    // The page setup dialog.
    std::function<void()> printSetup;

    // The program's dialogs and choosers.
    static CCommandUi Standard(CTramvikApp& app);
};

// The folder of a path, with its trailing separator; empty for a bare name.
std::string FolderOf(const std::string& path);

// Files present: a project is open, its no-source-files flag is clear, and it has files.
bool FilesPresent(const CProject* project);

class CProjectCommands {
public:
    explicit CProjectCommands(CTramvikApp& app);

    // Enters the handlers and update handlers in the application's command map.
    void Install();

    CCommandUi ui;

    // ---- the handlers ----
    void OnNew();
    void OnOpen();
    void OnClose();
    void OnSave();
    void OnSaveAs();
    void OnAddFiles();
    void OnRemoveFiles();
    void OnUpdate();
    void OnAlignMultiple();
    void OnAlignSingle();
    void OnImportCoordinates();
    void OnLeverage();
    void OnResetTranslations();
    void OnRegenerate();
    void OnProjectInfo();
    void OnFilterSettings();
    void OnPseudoTranslate();
    void OnQualityAssurance();
    void OnStatistics();
    void OnGlossaryExport();
    void OnOptions();

private:
    // What the Select Files chooser gives back: the files, their folder, language and parse mode.
    struct CFileChoice {
        std::vector<std::string> files;
        std::string folder;
        LCID language = 0;
        BinaryParseMode parseMode = BinaryParseMode::AnyLanguage;
    };
    // The chooser with the localizable-file filter; false when nothing was chosen.
    bool ChooseFiles(CFileChoice& choice, UINT titleId);
    // Whether a command may run now: no pass is running and its own rule holds.
    bool Idle() const;
    void InstallFileCommands();
    void InstallProjectCommands();
    void InstallToolCommands();
    void InstallHelpCommands();
    // The New steps after Project Settings: false when the project ends up without files.
    bool ChooseNewProjectFiles(CProject& project);
    // Writes the project where its title says; false after the message (the project stays modified).
    bool SaveNewContent(CProject& project);
    // The project's file name is shown and listed (after a save that wrote it).
    void ShowProjectFile(bool listed);

    CTramvikApp& m_app;
};
