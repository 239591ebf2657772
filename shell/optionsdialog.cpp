/*
 * Adds the modal dialog and a lookup of default values to the settings store, whose constructor
 * has already built and loaded the pages by the time either is used.
 */
#include "shell/optionsdialog.h"

#include <QDialog>

#include "shell/optionswindow.h"

COptionsDialog::COptionsDialog(std::string programFolder, QWidget* parent)
    : COptionsStore(std::move(programFolder)), m_parent(parent) {}

COptionsDialog::~COptionsDialog() = default;

int COptionsDialog::DoModal() {
    return RunOptionsDialog(*this, m_parent) == QDialog::Accepted ? IDOK : IDCANCEL;
}

std::string COptionsDialog::GetDefault(std::string_view name) const {
    // A fresh page of each kind, reset, answers without touching the pages of this store.
    COptProjectTab project;
    project.Folder = OptProgramFolder() + "/";
    // The fonts page is not in this set, so a name that only it owns gives an empty string.
    const std::unique_ptr<COptTab> pages[] = {
        std::make_unique<COptBinaryParserTab>(),   std::make_unique<COptBinaryOutputTab>(),
        std::make_unique<COptRcParserTab>(),       std::make_unique<COptRcOutputTab>(),
        std::make_unique<COptTranslatingTab>(),    std::make_unique<COptUpdatingTab>(),
        std::make_unique<COptLeverageTab>(),       std::make_unique<COptPseudoTranslateTab>(),
        std::make_unique<COptGlossaryExportTab>(), std::make_unique<COptStatisticsTab>(),
    };
    std::string value;
    // The first GetValue only asks whether the page owns the name; what it returns is overwritten
    // by the second call, which reads the value after SetDefaults.
    if (project.GetValue(name, value)) {
        project.SetDefaults();
        project.GetValue(name, value);
        return value;
    }
    for (const auto& page : pages)
        if (page->GetValue(name, value)) {
            page->SetDefaults();
            page->GetValue(name, value);
            return value;
        }
    return {};
}
