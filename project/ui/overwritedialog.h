#pragma once
// "Overwrite?": the question a regeneration run asks for each output file that exists already, with the
// answers Yes, Yes to All, No, No to All and Cancel. The caller reads the choice, not the dialog's
// result. COverwriteDialogQuestion is the asker the program installs for the run.
#include <string>

#include "platform/framework/dialog.h"
#include "project/overwritequestion.h"

class COverwriteDialog : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 3728, IDC_QUESTION = 3998 };

    explicit COverwriteDialog(const std::string& question, QWidget* parent = nullptr);

    // One of the OverwriteAnswer values; Cancel until a button is pressed.
    int GetChoice() const { return m_choice; }

    bool OnInitDialog() override;
    // Cancel and the Escape key: the choice Cancel.
    void OnCancel() override;

private:
    void Choose(int answer);

    QString m_question;
    int m_choice = OverwriteCancel;
};

// Asks with the dialog, over `parent`.
class COverwriteDialogQuestion : public IOverwriteQuestion {
public:
    explicit COverwriteDialogQuestion(QWidget* parent) : m_parent(parent) {}
    int Ask(const std::string& question) override;

private:
    QWidget* m_parent;
};
