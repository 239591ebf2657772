#pragma once
// "Find & Replace" (template 3094): the text to find, the replacement, where to look, the option and the
// resource types. Find, Replace and Replace All check the input (an empty find text; no type checked),
// keep both texts in their history lists and close the dialog with OK; the caller then hands the request
// (GetRequest, GetAction) to the project's storage object. Replacements are made in targets only:
// "Replace with" switches Look in to Target and keeps it there.
#include <string>

#include "platform/framework/dialog.h"
#include "project/findreplace.h"

class CHistoryCombo;
class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class CDlgFindReplace : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 3094,
        IDC_FIND = 3867,
        IDC_FIND_TEXT = 3868,
        IDC_IGNORE_HOTKEYS = 3883,
        IDC_WHOLE_WORD = 3900,
        IDC_REPLACE = 3949,
        IDC_REPLACE_ALL = 3951,
        IDC_REPLACE_WITH = 3953,
        IDC_REPLACE_TEXT = 3954,
        IDC_TYPES = 3962,
        IDC_LOOK_IN_SOURCE = 3977,
        IDC_LOOK_IN_TARGET = 3989,
        IDC_FIND_LABEL = 3870, // the label of the find text (no id of its own in the template)
    };
    // The button that closed the dialog.
    enum class Action { None, Find, Replace, ReplaceAll };

    explicit CDlgFindReplace(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;

    void OnFind();
    void OnReplace();
    void OnReplaceAll();
    void OnReplaceWith();
    void OnLookInSource();

    Action GetAction() const { return m_action; }
    // The request the closing button makes (the types as the check list gives them).
    CFindRequest GetRequest() const;

    CHistoryCombo* FindCombo() const;
    CHistoryCombo* ReplaceCombo() const;
    QListWidget* TypeList() const;
    QCheckBox* Check(int id) const;
    QRadioButton* Radio(int id) const;
    QPushButton* Button(int id) const;

    // The history sections of the two combos.
    static constexpr char kFindSection[] = "Find History";
    static constexpr char kReplaceSection[] = "Replace History";

private:
    // The checks of the three buttons; true when the dialog closed.
    bool CheckAndClose(Action action);
    void ApplyReplaceWith();

    // The exchanged values.
    std::string m_findText;
    std::string m_replaceText;
    int m_option = FindOptionNone;
    int m_replaceWith = 0;
    int m_lookIn = LookInSource;
    std::string m_types;
    Action m_action = Action::None;
};
