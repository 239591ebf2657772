#pragma once
// "Select Leverage Source To Add": offers the kinds of leverage source and makes one. An existing
// leverage memory file is opened as it is; a glossary file is read through the Import Glossary Details
// dialog into a glossary. After OK the caller takes the name, the kind and the memory.
#include <memory>
#include <string>

#include "model/engines.h"
#include "platform/framework/dialog.h"
#include "project/ui/dialogrunner.h"

class CAddLeverageSourceDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDC_EXISTING_MEMORY = 4493,
        IDC_EXISTING_PROJECT = 4494,
        IDC_FROM_PAIRS = 4495,
        IDC_FROM_GLOSSARY = 4496
    };

    explicit CAddLeverageSourceDialog(QWidget* parent = nullptr);

    // The result of a successful choice.
    const std::string& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    std::unique_ptr<ILeverageMemory> TakeMemory() { return std::move(m_memory); }

    // How the import dialog runs and how files are chosen (tests answer both).
    DialogRunner m_runDialog = ModalDialogRunner();
    FileChooser m_chooseFile = StandardFileChooser();

    bool OnInitDialog() override;
    void OnExistingMemory();
    void OnCreateFromGlossary();

private:
    void Finish(std::string name, int kind, std::unique_ptr<ILeverageMemory> memory);

    std::string m_name;
    int m_kind = 0;
    std::unique_ptr<ILeverageMemory> m_memory;
};
