#pragma once
// CVerInfoEditor: one VERSIONINFO resource as a two-level tree, kept expanded: a row per StringFileInfo
// block (its language and code-page key) with the block's non-empty values as child rows, in the fixed
// order of the thirteen value names. A value is typed as in every string-style editor; a block's key is
// chosen in the "VersionInfo Language Settings" dialog, and the choice also goes to the resource's
// VarFileInfo translation value of the old key. Block rows take no clipboard or flag command.
#include "editors/stringeditor.h"
#include "editors/versionlanguagedlg.h"

class CUserResourceString;
class CVersionInfoResource;
class CVersionStringBlock;

class CVerInfoEditor : public CStringEditor {
    Q_OBJECT
public:
    explicit CVerInfoEditor(QWidget* parent = nullptr);

    // Fills the grid, selects row 0 and then the row of the select key's item when one shows it.
    void ShowVersionInfo(CVersionInfoResource* resource, const CResourceKey* selectKey);
    CVersionInfoResource* GetResource() const { return m_resource; }
    // How the block's language is asked (the dialog unless a test installs another asker).
    void SetLanguageAsker(VersionLanguageAsker asker) { m_askLanguage = std::move(asker); }

    // The row's block (a block row) or value (a value row); null otherwise.
    CVersionStringBlock* GetBlock(int row) const;
    CUserResourceString* GetValue(int row) const;

    CTransPiece* GetRowPiece(int row) const override;
    DWORD GetRowFlags(int row) const override;
    QString GetSourceText(int row) const override;
    QString GetTargetText(int row) const override;
    QString ShownTargetText(int row) const override;
    bool SetTarget(int row, const QString& text) override;
    int GetSystemMaxLength() const override;
    void StyleRow(int row) override;
    void UpdateEditFields() override;
    void ApplyMaxLength() override;
    void BeginCellEdit(int row, int column, bool selectOnly) override;
    // A value edited in place keeps its row selected.
    bool MovesOnAfterCellEdit() const override { return false; }
    void ToggleFinalized() override;
    void ToggleLocked() override;
    void Untranslate() override;
    void SetSourceEqualsTarget() override;
    editorrules::CommandEnabling GetEnabling() const override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

protected:
    void ClearTarget(int row) override;

private:
    void AddBlockRows(CVersionStringBlock& block);
    // A block's key from the language dialog; Cancel changes nothing.
    void EditBlockKey(int row);
    QString KeyDisplay(const std::string& key) const;
    void StoreValueTarget(int row, CUserResourceString& value, const CTextPiece& piece);
    // Runs `change` on each value row of the command's rows (block rows are passed over); a value it
    // changed is marked modified and its row brought up to date.
    template <class Fn> void ForValueRows(Fn&& change);

    CVersionInfoResource* m_resource = nullptr;
    VersionLanguageAsker m_askLanguage;
};
