#pragma once
// CDlgInitEditor: one DLGINIT resource, a row per entry in the resource's order: the control it
// belongs to, its source text and its target text. A typed target is encoded anew into the entry's
// byte count and data words; an entry of raw binary data keeps its data. The maximum length of a text
// is at most 127 (Chinese, Japanese or Korean target) or 255 characters.
#include "editors/stringeditor.h"

class CDlgInitResource;
class CDlgInitString;

class CDlgInitEditor : public CStringEditor {
    Q_OBJECT
public:
    explicit CDlgInitEditor(QWidget* parent = nullptr) : CStringEditor(parent) {}

    // Fills the grid, selects row 0 and then the row of the select key's entry when one shows it.
    void ShowResource(CDlgInitResource* resource, const CResourceKey* selectKey);
    CDlgInitResource* GetResource() const { return m_resource; }
    CDlgInitString* GetEntry(int row) const;

    // The entry's data piece: its flags and maximum-length text.
    CTransPiece* GetRowPiece(int row) const override;
    DWORD GetRowFlags(int row) const override;
    QString GetSourceText(int row) const override;
    QString GetTargetText(int row) const override;
    bool SetTarget(int row, const QString& text) override;
    int GetSystemMaxLength() const override;
    void StyleRow(int row) override;
    void StyleStringRow(int row, const CTransPiece& piece) override;
    void ApplyMaxLength() override;
    void ToggleFinalized() override;
    void ToggleLocked() override;
    void Untranslate() override;
    void SetSourceEqualsTarget() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

protected:
    void ClearTarget(int row) override;

private:
    // Runs `change` on each entry of the command's rows; an entry it changed has its row brought up
    // to date, and the resource is marked modified.
    template <class Fn> void ForCommandEntries(Fn&& change);
    void RefreshRow(int row);

    CDlgInitResource* m_resource = nullptr;
};
