#pragma once
// "Interactive Replace" (template 3098): one match of a replace run, its source text and the proposed
// target (editable), and the status the replaced text takes (Locked, Source=Target, Finalized). Replace
// is the dialog's OK; Find Next and Replace All close with OK and a result; Cancel stops the run. While
// a status box is checked, the target text and Replace All are disabled.
#include <string>

#include "model/flags.h"
#include "platform/framework/dialog.h"
#include "project/findreplace.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class CDlgInteractiveReplace : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 3098,
        IDC_FIND_NEXT = 3869,
        IDC_REPLACE_ALL = 3952,
        IDC_SOURCE_TEXT = 3980,
        IDC_TARGET_TEXT = 3990,
        IDC_LOCKED = 4046,
        IDC_SOURCE_EQUALS_TARGET = 4047,
        IDC_FINALIZED = 4048,
    };
    enum Result : int { ResultReplace = 0, ResultFindNext = 1, ResultReplaceAll = 2 };

    explicit CDlgInteractiveReplace(QWidget* parent = nullptr);

    // The match: the source, the proposed target and the status the boxes start with.
    void SetMatch(const std::u16string& source, const std::u16string& proposed, DWORD status);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnFindNext();
    void OnReplaceAll();
    void OnLocked();
    void OnSourceEqualsTarget();
    void OnFinalized();

    int GetResult() const { return m_result; }
    DWORD GetStatus() const { return m_status.GetBits(); }
    std::u16string GetProposed() const { return m_proposed; }

    QCheckBox* Check(int id) const;
    QPlainTextEdit* Edit(int id) const;
    QPushButton* Button(int id) const;

private:
    // A status box clicked: its flag follows it, and the target text and Replace All follow its state.
    void OnStatusBox(int id, DWORD flag);

    std::u16string m_source;
    std::u16string m_proposed;
    int m_locked = 0;
    int m_sourceEqualsTarget = 0;
    int m_finalized = 0;
    int m_result = ResultReplace;
    CFlags m_status;
};

// The prompt of an interactive replace run: the dialog for every match. The dialog is run by
// `runDialog` (DoModal unless set).
class CInteractiveReplacePrompt : public IReplacePrompt {
public:
    explicit CInteractiveReplacePrompt(QWidget* parent) : m_parent(parent) {}
    Answer Ask(const std::u16string& source, std::u16string& proposed, DWORD& status) override;
    static std::function<int(CDlgInteractiveReplace&)>& RunDialog();

private:
    QWidget* m_parent;
};
