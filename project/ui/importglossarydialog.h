#pragma once
// "Import Glossary Details": names a glossary file, chooses its layout (termbase records or delimited
// lines), its separators and fields, and shows a preview of the file as these choices read it. The
// choices can be kept in and read from a glossary definition file (.gdf). The caller reads the
// settings after OK (a glossary takes them through CGlossary::TakeImportSettings).
#include <string>
#include <vector>

#include "platform/framework/dialog.h"
#include "project/glossary.h"
#include "project/ui/dialogrunner.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class CImportGlossaryDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3097,
        IDC_BROWSE = 3004,
        IDC_CSV_PRESET = 3007,
        IDC_TAB_PRESET = 3008,
        IDC_DELIMITER = 3045,
        IDC_QUALIFIER = 3046,
        IDC_FILE_NAME = 3571,
        IDC_OPEN_DEFINITION = 3806,
        IDC_SAVE_DEFINITION = 3807,
        IDC_CUSTOM_FORMAT = 3833,
        IDC_PREVIEW = 3897,
        IDC_QUORALEX_FORMAT = 3909,
        IDC_SEPARATORS = 3975,
        IDC_SPECIFY_FIELDS = 3983,
        IDC_FILE_NAME_LABEL = 4490,
        IDC_DELIMITER_LABEL = 4491,
        IDC_QUALIFIER_LABEL = 4492
    };
    static constexpr int kPreviewColumnWidth = 100;
    static constexpr const char* kDefinitionName = "Glossary Definition.gdf";

    explicit CImportGlossaryDialog(QWidget* parent = nullptr);

    // Runs the dialog on `folder` (a folder with a trailing separator); on OK gives the dialog's folder
    // back. Returns the dialog's result.
    int RunWithFolder(std::string& folder, const DialogRunner& run = ModalDialogRunner());

    // The initial field lists: the defaults of a new dialog.
    static CGlossaryFieldList DefaultCustomFields();
    static CQuoralexFieldList DefaultQuoralexFields();

    // The choices (format, separators, both field lists, the file path) as the controls last gave them.
    const GlossaryImportSettings& GetSettings() const { return m_settings; }
    GlossaryImportSettings& Settings() { return m_settings; }
    const std::string& GetFolder() const { return m_folder; }
    void SetFolder(const std::string& folder) { m_folder = folder; }

    // How the field dialog runs and how files are chosen (tests answer both).
    DialogRunner m_runDialog = ModalDialogRunner();
    FileChooser m_chooseFile = StandardFileChooser();

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    // ---- commands and notifications ----
    void UpdateFormatControls();
    void BuildPreviewColumns();
    void LoadPreview();
    void OnBrowse();
    void OnCsvPreset();
    void OnTabPreset();
    void OnSpecifyFields();
    void OnOpenDefinition();
    void OnSaveDefinition();
    void OnFormatClicked();
    void OnSeparatorChanged();

    QTreeWidget* GetPreview() const;
    QRadioButton* GetQuoralexRadio() const;
    QRadioButton* GetCustomRadio() const;
    QComboBox* GetDelimiterCombo() const;
    QComboBox* GetQualifierCombo() const;
    QLineEdit* GetFileNameEdit() const;

private:
    void ShowMessage(UINT id, const std::string& path) const;
    void SetSeparators(int delimiter, int qualifier);
    void RefreshFromMembers();

    GlossaryImportSettings m_settings;
    std::string m_folder;
};
