/*
 * Hands the #define listing to the string table editor's ShowStrings and adapts it through the
 * overridden type code and length limit. A refill passes the current project, file index and
 * conditional flag again, with no key to select.
 */
#include "editors/hashdefeditor.h"

#include "editors/versionrules.h"
#include "model/resourcekey.h"

void CHashDefEditor::ShowDefines(CProject* project, int fileIndex, bool conditional,
                                 const CResourceKey* selectKey, bool filtered, bool keepFonts) {
    ShowStrings(project, selectKey, fileIndex, conditional, filtered, keepFonts);
}

void CHashDefEditor::RefillFiltered() {
    if (IsFiltered()) ShowDefines(GetProject(), GetFileIndex(), IsConditional(), nullptr, true, true);
}

int CHashDefEditor::GetSystemMaxLength() const {
    return versionrules::TextMaxLength(TargetLcid());
}

int CHashDefEditor::ListedTypeCode() const {
    return TypeHashDefine;
}
