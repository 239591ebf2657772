#pragma once
// The login of the translator: the name typed here is the translator of every text set afterwards.
#include "platform/framework/dialog.h"

#include <string>

class CLoginDialog : public CDialog {
    Q_OBJECT
public:
    explicit CLoginDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // Takes the typed name (as typed; an empty name is accepted) and closes with OK.
    void OnOK() override;

    // The name as typed (after OK: the name taken).
    std::string userName;
    // The edit box (for tests that type into it).
    QWidget* GetNameEdit() const { return GetDlgItem(IDC_USER_NAME); }

    enum { IDD = 3101, IDC_USER_NAME = 3566 };
};
