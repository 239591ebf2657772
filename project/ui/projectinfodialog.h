#pragma once
// "Project Information": a read-only summary of the open project.
#include <string>

#include "platform/framework/dialog.h"

class CProject;
class QLineEdit;

class CProjectInfoDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3721,
        IDC_NAME = 4051,
        IDC_FILE_NAME = 4052,
        IDC_VERSION = 4022,
        IDC_VENDOR = 4054,
        IDC_SOURCE_LANGUAGE = 4055,
        IDC_TARGET_LANGUAGE = 4056
    };

    CProjectInfoDialog(CProject& project, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    QLineEdit* GetField(int id) const;

    // The project's file name: its folder, its name and ".loc".
    static std::string ProjectFileName(CProject& project);

    std::string m_strName, m_strFileName, m_strSourceLanguage, m_strTargetLanguage, m_strVendor, m_strVersion;
};
