#pragma once
// The answer to Project Settings that tests and benchmarks hand the shell's dialog hook: OK for a project
// `name` in `folder` (chosen through Select Folder...); any other dialog is cancelled.
#include <QString>
#include <functional>
#include <string>

#include "project/ui/projectsettingsdialog.h"

inline std::function<int(CDialog&)> AnswerProjectSettings(const std::string& name,
                                                          const std::string& folder) {
    return [name, folder](CDialog& dialog) {
        auto* settings = dynamic_cast<CProjectSettingsDialog*>(&dialog);
        if (!settings) return int(IDCANCEL);
        settings->Create();
        settings->GetEdit(CProjectSettingsDialog::IDC_PROJECT_NAME)->setText(QString::fromStdString(name));
        settings->chooseFolder = [folder](QString& chosen) {
            chosen = QString::fromStdString(folder);
            return true;
        };
        settings->OnSelectFolder();
        settings->OnOK();
        return settings->result();
    };
}
