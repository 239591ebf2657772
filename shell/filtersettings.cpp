/*
 * Shows the filter flags and the base view of a CFilterSettingsDialog in a modal window. The
 * window edits a copy of the settings: a click on one of the first two boxes moves the widgets
 * into the copy, runs the copy's handler and shows the result. OK reads the widgets once more and
 * assigns the copy to the caller's object, while Cancel drops the copy.
 */
#include "shell/filtersettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

class CFilterSettingsWindow : public QDialog {
public:
    CFilterSettingsWindow(CFilterSettingsDialog& state, QWidget* parent) : QDialog(parent), state_(state), work_(state)
    {
        setWindowTitle("Filter Settings");
        setObjectName("FilterSettings");
        auto* outer = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        outer->addLayout(row);
        auto* flags = new QGroupBox("Select flags to filter on", this);
        auto* fl = new QVBoxLayout(flags);
        row->addWidget(flags);
        // Each row ties a box to the field it edits, so Take and Show need no code per flag. The
        // click handlers below use checks_[0] and checks_[1], so Untranslated and Translated must
        // stay the first two rows.
        const struct { const char* text; int CFilterSettingsDialog::*field; } boxes[] = {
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
            checks_.push_back({box, b.field});
        }
        auto* base = new QGroupBox("Select base view", this);
        auto* bl = new QVBoxLayout(base);
        row->addWidget(base);
        file_ = new QRadioButton("File", this);
        resource_ = new QRadioButton("Resource", this);
        file_->setObjectName("File");
        resource_->setObjectName("Resource");
        bl->addWidget(file_);
        bl->addWidget(resource_);
        bl->addStretch(1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        outer->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Take comes first because the handler works on the fields, which do not hold the click
        // yet. Show then brings the boxes in line with the fields; setChecked emits no clicked
        // signal, so the handlers do not start again.
        connect(checks_[0].first, &QCheckBox::clicked, this, [this] {
            Take();
            work_.OnUntranslatedClicked();
            Show();
        });
        connect(checks_[1].first, &QCheckBox::clicked, this, [this] {
            Take();
            work_.OnTranslatedClicked();
            Show();
        });
        Show();
    }
    void accept() override
    {
        Take();
        state_ = work_;
        QDialog::accept();
    }

private:
    void Take()
    {
        for (auto& [box, field] : checks_)
            work_.*field = box->isChecked() ? 1 : 0;
        work_.BaseView = resource_->isChecked() ? 1 : 0;
    }
    void Show()
    {
        // Just the value 1 shows as checked: a field holding 2 appears unchecked, and the next
        // Take stores 0 for it if the user leaves the box alone.
        for (auto& [box, field] : checks_)
            box->setChecked(work_.*field == 1);
        (work_.BaseView == 1 ? resource_ : file_)->setChecked(true);
    }
    CFilterSettingsDialog& state_;
    CFilterSettingsDialog work_; // the fields while the dialog runs; taken over only on OK
    std::vector<std::pair<QCheckBox*, int CFilterSettingsDialog::*>> checks_;
    QRadioButton* file_;
    QRadioButton* resource_;
};

} // namespace

// The caller owns the returned window, which keeps a reference to this object and must not outlive
// it.
QDialog* CFilterSettingsDialog::CreateWindow(QWidget* parent)
{
    return new CFilterSettingsWindow(*this, parent);
}

int CFilterSettingsDialog::DoModal()
{
    std::unique_ptr<QDialog> window(CreateWindow(parent_));
    // A result other than Accepted, such as closing with Escape, becomes IDCANCEL.
    return window->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
