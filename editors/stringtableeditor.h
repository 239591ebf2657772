#pragma once
// CStringTableEditor: the STRINGTABLE entries of a project (its document's), one row per entry, for one
// document key: a file index (0: every file), the conditional flag (entries from conditional parts of the
// scripts) and the filtered flag (only entries that pass the project's filter settings).
#include "editors/stringeditor.h"

class CProject;
class CStringTableString;

class CStringTableEditor : public CStringEditor {
    Q_OBJECT
public:
    explicit CStringTableEditor(QWidget* parent = nullptr);
    ~CStringTableEditor() override;

    // Fills the grid with the entries of the project (none without one; sorted by identifier in the ID
    // column's order), selects row 0, and then the row of the select key when it names an entry. With
    // `keepFonts` the fonts stay (a refill after the filter changed).
    void ShowStrings(CProject* project, const CResourceKey* selectKey, int fileIndex, bool conditional,
                     bool filtered, bool keepFonts);
    // Adds the rows in their looks and fonts; returns their count.
    virtual int FillRows(int fileIndex, bool conditional, bool filtered);

    CStringTableString* GetEntry(int row) const;
    CTransPiece* GetRowPiece(int row) const override;
    bool SetTarget(int row, const QString& text) override;
    void ToggleFinalized() override;
    void ToggleLocked() override;
    void Untranslate() override;
    void SetSourceEqualsTarget() override;
    void OnHeaderClicked(int column) override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    CProject* GetProject() const { return m_project; }
    int GetFileIndex() const { return m_fileIndex; }
    bool IsConditional() const { return m_conditional; }
    bool IsFiltered() const { return m_filtered; }

protected:
    void ClearTarget(int row) override;
    // The kind of entry the grid lists and its list in the store (the conditional list is shared).
    virtual int ListedTypeCode() const;
    virtual bool SortsRows() const { return true; }
    // Rows that looked alike and whose entries are in one state end alike: the first of each such
    // pair is styled, the others take its look (a Replace All restyles a table of 320,000 entries).
    void RestyleRows() override;

private:
    // What a cell of an entry's row shows, read from the entry whenever the grid shows the cell.
    QString EntryCellText(int row, int column) const;
    // Stores a quoted target text into the entry and brings its row up to date.
    void StoreEntryTarget(int row, const CTextPiece& piece);
    // The flag command's rows with their entries made current; each row's look afterwards.
    template <class Fn> void ForCommandRows(Fn&& change);

    CProject* m_project = nullptr;
    int m_fileIndex = 0;
    bool m_conditional = false;
    bool m_filtered = false;
};
