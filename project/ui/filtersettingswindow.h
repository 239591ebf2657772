#pragma once
// The "Filter Settings" window over the project's filter state: six check boxes of translation states
// and the choice of base view. It edits a copy of the state and hands it over only on OK.
#include <QDialog>
#include <utility>
#include <vector>

#include "project/filtersettings.h"

class QCheckBox;
class QRadioButton;

class CFilterSettingsWindow : public QDialog {
public:
    CFilterSettingsWindow(CFilterSettingsDialog& state, QWidget* parent);
    void accept() override;

private:
    void Take();
    void Show();
    CFilterSettingsDialog& m_state;
    CFilterSettingsDialog m_work; // the fields while the window runs; taken over only on OK
    std::vector<std::pair<QCheckBox*, int CFilterSettingsDialog::*>> m_checks;
    QRadioButton* m_file = nullptr;
    QRadioButton* m_resource = nullptr;
};

// Shows the window modally over `state`; IDOK when OK took the controls into the state, else IDCANCEL.
int RunFilterSettingsDialog(CFilterSettingsDialog& state, QWidget* parent);
