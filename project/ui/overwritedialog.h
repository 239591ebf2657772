#pragma once
// "Overwrite?": the question a regeneration run asks before it replaces an existing output file. The
// caller reads the choice (6 Yes, 7 No, 4071 Yes to All, 4073 No to All, 2 Cancel), not the result.
#include <QString>
#include <string>

#include "platform/framework/dialog.h"

class COverwriteDialog : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 3728, IDC_QUESTION = 3998, IDC_YES_TO_ALL = 4071, IDC_NO_TO_ALL = 4073 };

    explicit COverwriteDialog(const std::string& question, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;
    // Sets the choice to the button's id and closes the dialog with OK.
    void Choose(int choice);
    int GetChoice() const { return m_choice; }

    // Runs the dialog modally for one question and answers the choice.
    static int Ask(const std::string& question, QWidget* parent = nullptr);

private:
    QString m_question;
    int m_choice = IDCANCEL;
};
