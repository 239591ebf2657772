/*
 * Shows filter flags and the base view as controls over a working copy of the state. Take moves
 * the controls into the copy and Show moves the copy back to the controls. The first two boxes run
 * a rule of the state on each click, between a Take and a Show. Only OK writes the copy to the
 * caller's state, which must outlive the window.
 */
#include "project/ui/filtersettingswindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/win32types.h"

CFilterSettingsWindow::CFilterSettingsWindow(CFilterSettingsDialog& state, QWidget* parent)
    : QDialog(parent), m_state(state), m_work(state) {
    setWindowTitle("Filter Settings");
    setObjectName("FilterSettings");
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    auto* flags = new QGroupBox("Select flags to filter on", this);
    auto* fl = new QVBoxLayout(flags);
    row->addWidget(flags);
    // Each caption is tied to its field by a member pointer, so Take and Show need no code per
    // box. The order counts: the click handlers below reach the first two entries by index.
    const struct {
        const char* text;
        int CFilterSettingsDialog::*field;
    } boxes[] = {
        {"Untranslated", &CFilterSettingsDialog::FilterUntranslated},
        {"Translated", &CFilterSettingsDialog::FilterTranslated},
        {"Source Equals Target", &CFilterSettingsDialog::FilterSourceEqualsTarget},
        {"Finalized", &CFilterSettingsDialog::FilterFinalized},
        {"Locked", &CFilterSettingsDialog::FilterLocked},
        {"Leveraged", &CFilterSettingsDialog::FilterLeveraged},
    };
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(b.text, this);
        box->setObjectName(b.text);
        fl->addWidget(box);
        m_checks.push_back({box, b.field});
    }
    auto* base = new QGroupBox("Select base view", this);
    auto* bl = new QVBoxLayout(base);
    row->addWidget(base);
    m_file = new QRadioButton("File", this);
    m_resource = new QRadioButton("Resource", this);
    m_file->setObjectName("File");
    m_resource->setObjectName("Resource");
    bl->addWidget(m_file);
    bl->addWidget(m_resource);
    bl->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Take comes first so that the rule sees the current state of all boxes, and Show then
    // displays what it changed. The signal is clicked, which setChecked does not emit, so Show
    // cannot start the handler again.
    connect(m_checks[0].first, &QCheckBox::clicked, this, [this] {
        Take();
        m_work.OnUntranslatedClicked();
        Show();
    });
    connect(m_checks[1].first, &QCheckBox::clicked, this, [this] {
        Take();
        m_work.OnTranslatedClicked();
        Show();
    });
    Show();
}

void CFilterSettingsWindow::accept() {
    // The remaining boxes and the radio buttons have no handlers, so their last changes reach the
    // copy only here.
    Take();
    m_state = m_work;
    QDialog::accept();
}

void CFilterSettingsWindow::Take() {
    for (auto& [box, field] : m_checks)
        m_work.*field = box->isChecked() ? 1 : 0;
    m_work.BaseView = m_resource->isChecked() ? 1 : 0;
}

void CFilterSettingsWindow::Show() {
    // Only the value 1 counts as checked; any other value shows as unchecked, and the next Take
    // stores it as 0.
    for (auto& [box, field] : m_checks)
        box->setChecked(m_work.*field == 1);
    (m_work.BaseView == 1 ? m_resource : m_file)->setChecked(true);
}

int RunFilterSettingsDialog(CFilterSettingsDialog& state, QWidget* parent) {
    CFilterSettingsWindow window(state, parent);
    return window.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
