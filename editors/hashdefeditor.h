#pragma once
// CHashDefEditor: the #define entries whose values are texts, one row per entry in the store's order,
// for one document key (file index, conditional, filtered) as the string table editor lists its
// entries. A typed value is quoted as its source is, so the regenerated #define keeps a string; the
// maximum length of a value is at most 127 (Chinese, Japanese or Korean target) or 255 characters.
#include "editors/stringtableeditor.h"

class CHashDefEditor : public CStringTableEditor {
    Q_OBJECT
public:
    explicit CHashDefEditor(QWidget* parent = nullptr) : CStringTableEditor(parent) {}

    void ShowDefines(CProject* project, int fileIndex, bool conditional, const CResourceKey* selectKey,
                     bool filtered, bool keepFonts);
    // Lists the same file key again with the fonts kept, when it shows a filtered list (the project's
    // filter settings changed).
    void RefillFiltered();
    int GetSystemMaxLength() const override;

protected:
    int ListedTypeCode() const override;
    bool SortsRows() const override { return false; }
};
