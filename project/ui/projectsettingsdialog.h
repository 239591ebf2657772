#pragma once
// "Project Settings": the name, vendor, version and languages of a new project, and the folder it is
// created in (shown read-only below the languages). Proposes the defaults of the Options profile section; OK
// refuses an unusable name and a target language equal to the source language.
#include <QString>
#include <functional>
#include <string>

#include "platform/core/win32types.h"
#include "platform/framework/dialog.h"

class QComboBox;
class QLineEdit;

class CProjectSettingsDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3121,
        IDC_PROJECT_NAME = 3565,
        IDC_VENDOR = 3567,
        IDC_VERSION = 3568,
        IDC_SOURCE_LANGUAGE = 3815,
        IDC_TARGET_LANGUAGE = 3816,
        IDC_SELECT_FOLDER = 3871,
        // The folder chosen, shown read-only.
        IDC_PROJECT_FOLDER = 3907,
    };
    static constexpr LCID kDefaultSource = 1033;
    static constexpr LCID kDefaultTarget = 1036;
    // The longest project name, in characters.
    static constexpr int kMaxNameLength = 128;
    // The longest file name the file systems take, in bytes.
    static constexpr std::size_t kMaxFileNameBytes = 255;

    explicit CProjectSettingsDialog(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelectFolder();

    // Why a name is refused: 0 when it is accepted, else the id of the message string.
    static UINT CheckName(const std::string& name);
    // The message a refused name gets.
    static std::string NameMessage(UINT messageId, const std::string& name);

    QComboBox* GetSourceBox() const;
    QComboBox* GetTargetBox() const;
    QLineEdit* GetEdit(int id) const;

    // The folder chooser: by default the Select Folder dialog; a test answers for the user. True for
    // OK, with `folder` the chosen folder.
    std::function<bool(QString& folder)> chooseFolder;

    // ---- the result, read after OK ----
    std::string m_strName, m_strVendor, m_strVersion;
    LCID m_sourceLcid = 0;
    LCID m_targetLcid = 0;
    std::string m_strFolder; // ends with "/"

private:
    void FillBox(QComboBox* box, LCID selected);
    bool RunFolderChooser(QString& folder);
    void ShowFolder();
};
