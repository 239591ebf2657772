#pragma once
// "Remove Files From Project": the translator picks which of the project's source files to remove.
// Resizable; after "&Remove" the list holds the chosen files in the order the caller gave them, after
// Cancel it is empty.
#include <string>
#include <vector>

#include "platform/widgets/flexlayout.h"

class QListWidget;

class CRemoveFilesDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum { IDD = 3126, IDC_FILE_LIST = 3864 };

    CRemoveFilesDialog(const std::vector<std::string>& files, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    QListWidget* GetList() const;

    // The caller's files; after the run, the files to remove.
    std::vector<std::string> m_files;
};
