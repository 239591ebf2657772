#pragma once
// "Quality Check": every check of a quality-assurance run, the maximum length of string-table entries
// and the pixel tolerance of the truncation check. OK turns the choices into a CQA checker, remembers
// the tolerance (the Size to Content tolerance, which the dialog editor shares) and hands the checker to
// the run operation the caller installs; after the run, the findings past the pane's limit get one row
// per resource kind. Each opening starts from the initial choices, except the tolerance.
#include <functional>
#include <optional>

#include "model/engines.h"
#include "platform/framework/dialog.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

class CDlgQASettings : public CDialog {
    Q_OBJECT
public:
    enum {
        IDC_REPORTING_GROUP = 4201,
        IDC_REPORT_ORIGINAL = 4202,
        IDC_DIALOG_HOTKEYS = 4203,
        IDC_MENU_SHORTCUTS = 4204,
        IDC_DOUBLE_SPACES = 4205,
        IDC_LENGTH_CHECK = 4206,
        IDC_LENGTH_4096 = 4207,
        IDC_LENGTH_256 = 4208,
        IDC_LENGTH_OTHER = 4209,
        IDC_LENGTH_NUMBER = 4210,
        IDC_HOTKEY_FORMAT = 4211,
        IDC_OVERLAPPING = 4212,
        IDC_TRUNCATED = 4213,
        IDC_TOLERANCE_LABEL = 4214,
        IDC_TOLERANCE = 4215,
        IDC_TOLERANCE_VALUE = 4216,
        IDC_FITS_VGA = 4217,
        IDC_SOURCE_ONLY = 4218,
        IDC_COMPARISON_GROUP = 4219,
        IDC_COUNT_VARIABLES = 4220,
        IDC_SPECIAL_CHARACTERS = 4221,
        IDC_SOURCE_TRANSLATED_EMPTY = 4222,
        IDC_EMPTY_SOURCE_TRANSLATED = 4223,
        IDC_SAME_TEXT = 4224,
        IDC_LEADING_TRAILING = 4225,
        IDC_DIFFERENT_HOTKEYS = 4226,
        IDC_ORDER_OF_VARIABLES = 4227,
    };
    static constexpr int kToleranceRange = 10;
    static constexpr int kToleranceTicks = 2;
    static constexpr int kOtherLengthDefault = 128;

    explicit CDlgQASettings(QWidget* parent = nullptr);

    // Copies the dialog's choices into the checker.
    void GetSettings(CQA& checker) const;

    // The operation OK runs with the checker (the project's quality-assurance run). Without one, OK ends
    // the dialog once the checker is configured and the tolerance remembered.
    std::function<bool(CQA&)> runOperation;
    // The operation a new dialog starts with (the program sets the project's quality check at
    // start-up); empty until set.
    static std::function<bool(CQA&)>& DefaultOperation();

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    QCheckBox* Check(int id) const;
    QRadioButton* Radio(int id) const;
    QLineEdit* GetLengthNumber() const;
    QSlider* GetToleranceSlider() const;
    QLabel* GetToleranceValue() const;
    int GetTolerance() const { return m_tolerance; }

private:
    void ApplyEnableRules();
    void OnFixedLength();
    // The number field as a length of at least 1, or nothing.
    std::optional<int> ReadLengthNumber() const;

    int m_tolerance = 0;
    int m_otherLength = kOtherLengthDefault;
};
