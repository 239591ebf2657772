#pragma once
// "Align translations in single file": picks one of the project's source files for the single-file
// Align. The list is sorted; each row keeps the position of its path in the dialog's own copy, and OK
// leaves exactly the chosen path in that copy.
#include <string>
#include <vector>

#include "platform/widgets/flexlayout.h"

class QListWidget;

class CAlignFileDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum { IDD = 3087, IDC_FILES_LABEL = 4501, IDC_FILES = 4502 };

    CAlignFileDialog(const std::vector<std::string>& paths, QWidget* parent = nullptr);

    // Empties `files` and appends the dialog's remaining paths (after OK exactly the chosen one).
    void GetFileList(std::vector<std::string>& files) const;

    bool OnInitDialog() override;
    void OnOK() override;

    QListWidget* GetList() const;

private:
    std::vector<std::string> m_paths;
};
