// The reduce actions that build resources: production numbers of grammar/productions.txt, the elements
// of each right-hand side addressed by index.
#include "parsing/store/rcresourceparser.h"

#include "model/logging.h"
#include "platform/core/appcontext.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"

CRCResourceParser::CRCResourceParser(const std::string& path, int language, CResourceStore& store,
                                     bool reportLineBreaks)
    : CRCParser(path, language), store_(store), reportLineBreaks_(reportLineBreaks) {}

CRCElement* CRCResourceParser::Joined(int length) {
    return length > 1 ? JoinElements(0, length - 1) : length == 1 ? GetElement(0) : EmptyElement();
}

CRCElement* CRCResourceParser::EmptyElement() {
    CRCElement* element = NewElement();
    element->piece.SetFileKey(GetCurrentFileKey());
    return element;
}

bool CRCResourceParser::ResolveSymbol(int index, bool lock) {
    const std::string name = GetElementText(index);
    auto it = GetDefines().find(name);
    if (it == GetDefines().end()) return false;
    GetElementPiece(index).SetSymbol(it->second);
    if (CHashDefineResource* entry = store_.FindHashDefine(name)) {
        entry->SetState(1);
        if (lock) entry->SetLocked(true);
    }
    return true;
}

CRCElement* CRCResourceParser::ReduceKeepingFirstPiece(int production, int length) {
    if (length <= 0) return CRCParser::Reduce(production, length);
    const CTextPiece first = GetElementPiece(0);
    CRCElement* result = CRCParser::Reduce(production, length);
    GetElementPiece(0).Copy(first);
    return result;
}

void CRCResourceParser::CheckLineBreak() {
    if (!reportLineBreaks_) return;
    const std::string& text = GetElementPiece(1).GetText();
    if (text.find('\r') != std::string::npos || text.find('\n') != std::string::npos)
        ReportParseError("Line break in stringtable entry.", 0, &GetElementPiece(1));
}

CRCElement* CRCResourceParser::Reduce(int production, int length) {
    store_.m_bInactiveBranch = IsInactive();
    CResourceStore& s = store_;
    // The result of a production whose symbol did not resolve: the base action's, with element 0 as it
    // was (its warning for an undefined name is part of it).
    CRCElement* unresolved = nullptr;
    auto resolve = [&](int index, bool lock = false) {
        if (!ResolveSymbol(index, lock)) unresolved = ReduceKeepingFirstPiece(production, length);
    };
    switch (production) {
    case 38:
        s.AddHashDefine(P(1), P(2));
        return CRCParser::Reduce(production, length);
    case 39: s.BeginUserResource(P(1), P(0)); break;
    case 45:
    case 46:
        s.BeginUserResource(P(1), P(0));
        s.EndResource(P(3));
        break;
    case 41: case 52: case 65: case 90: case 98: case 99: case 190: case 340: s.EndResource(P(1)); break;
    case 50: s.BeginStringTable(); break;
    case 53: s.BeginMenu(P(0)); break;
    case 71:
        s.m_buildingKind = TypeNone;
        s.BeginMenu(P(0));
        break;
    case 75: s.AddMenuItem(P(3), P(1)); break;
    case 76:
        resolve(1);
        s.AddMenuItem(P(3), P(1));
        break;
    case 79: s.BeginPopup(P(1)); break;
    case 80:
        resolve(1);
        s.BeginPopup(P(1));
        break;
    case 93: s.BeginDialog(P(0), P(3), P(5), P(7), P(9)); break;
    case 105:
        s.m_buildingKind = TypeNone;
        s.BeginDialog(P(0), P(3), P(5), P(7), P(9));
        break;
    case 109: s.SetDialogCaption(P(1)); break;
    case 110:
        resolve(1);
        s.SetDialogCaption(P(1));
        break;
    case 120: s.SetDialogStyle(P(1)); break;
    case 127: s.SetDialogExStyle(P(1)); break;
    case 134:
        s.SetDialogFontSize(P(1));
        s.SetDialogFontName(P(3));
        break;
    case 135:
        s.SetDialogFontSize(P(1));
        resolve(3);
        s.SetDialogFontName(P(3));
        break;
    case 136: case 137: case 138: case 205: case 161: case 163: return EmptyElement();
    case 150:
        resolve(1);
        s.BeginDialogItem(P(0), P(3));
        s.AddText(P(1));
        break;
    case 151:
        s.BeginDialogItem(P(0), P(3));
        s.AddText(P(1));
        break;
    case 152:
        resolve(1, true);
        s.SetItemClass(P(1));
        s.SetItemStyle(P(3));
        break;
    case 153:
        s.SetItemClass(P(1));
        s.SetItemStyle(P(3));
        break;
    case 154:
        s.SetItemCoordinates(P(1), P(3), P(5), P(7));
        s.SetItemExStyle(P(8));
        break;
    case 155:
    case 157:
        if (production == 155) resolve(1);
        s.BeginDialogItem(P(0), P(3));
        s.AddText(P(1));
        s.SetItemCoordinates(P(5), P(7), P(9), P(11));
        s.SetItemStyle(P(12));
        s.SetItemExStyle(P(13));
        break;
    case 156:
    case 158:
        if (production == 156) resolve(1);
        s.BeginDialogItem(P(0), P(2));
        s.AddText(P(1));
        s.SetItemCoordinates(P(4), P(6), P(8), P(10));
        s.SetItemStyle(P(11));
        s.SetItemExStyle(P(12));
        break;
    case 159:
        s.BeginDialogItem(P(0), P(1));
        s.SetItemCoordinates(P(3), P(5), P(7), P(9));
        s.SetItemStyle(P(10));
        s.SetItemExStyle(P(11));
        break;
    case 160:
    case 162: return GetElement(1);
    case 164:
    case 165: {
        // An ICON control is always 32 by 32, a size the script does not write.
        CTextPiece size(GetLanguage());
        size.SetText("32");
        size.SetFileKey(GetCurrentFileKey());
        CTextPiece size2 = size;
        s.BeginDialogItem(P(0), P(3));
        s.SetItemCoordinates(P(5), P(7), &size, &size2);
        break;
    }
    case 170:
    case 174:
        if (CHashDefineResource* entry = s.FindHashDefine(GetElementText(1))) {
            entry->SetLocked(true);
            entry->SetState(1);
        }
        return ReduceKeepingFirstPiece(production, length);
    case 179: s.BeginVersionInfo(P(0)); break;
    case 198: s.BeginVersionBlock(P(1)); break;
    case 199:
        resolve(1, true);
        s.BeginVersionBlock(P(1));
        break;
    case 211: s.AddVersionString(P(1), P(3)); break;
    case 212:
        resolve(3);
        s.AddVersionString(P(1), P(3));
        break;
    case 292:
        s.AddStringTableEntry(P(0), P(1));
        CheckLineBreak();
        break;
    case 293:
        resolve(1);
        s.AddStringTableEntry(P(0), P(1));
        CheckLineBreak();
        break;
    case 305: s.AddText(P(0)); break;
    case 314: s.BeginDlgInit(P(0)); break;
    case 324:
        s.m_buildingKind = TypeNone;
        s.BeginDlgInit(P(0));
        break;
    case 341:
    case 342: s.BeginDlgInitEntry(P(0), P(4)); break;
    case 344: s.AddDlgInitWord(P(1)); break;
    case 345:
        s.AddDlgInitWord(P(1));
        s.EndDlgInitEntry(P(1));
        break;
    case 346:
        s.AddDlgInitTerminator(P(1));
        s.EndDlgInitEntry(P(1));
        break;
    case 66:
    case 100:
    case 319:
        if (IsInactive())
            s.m_pSavedConditionalCopy = s.m_pConditionalCopy;
        else
            s.m_pSavedCurrent = s.m_pCurrent;
        break;
    case 70:
    case 104:
    case 323:
        if (IsInactive())
            s.m_pSavedConditionalCopy = s.m_pConditionalCopy;
        else
            s.m_pSavedCurrent = s.m_pCurrent;
        OnEndif(1);
        s.RestoreCurrentResource();
        break;
    default: {
        CRCElement* result = CRCParser::Reduce(production, length);
        return result ? result : Joined(length);
    }
    }
    if (CProgressSink* progress = AfxGetAppContext()->GetProgress()) progress->PumpMessages(1);
    return unresolved ? unresolved : Joined(length);
}

void CRCResourceParser::OnSyntaxError(CRCElement* lookahead, const std::vector<int>& expected, bool recoverable) {
    CRCParser::OnSyntaxError(lookahead, expected, recoverable);
    if (!recoverable) store_.m_buildingKind = TypeNone;
}

void CRCResourceParser::OnIf(int element) {
    CRCParser::OnIf(element);
    store_.PushConditionalContext(IsInactive());
}

void CRCResourceParser::OnIfdef(bool isIfdef, int element) {
    CRCParser::OnIfdef(isIfdef, element);
    store_.PushConditionalContext(IsInactive());
}

void CRCResourceParser::OnElif(int element) {
    CRCParser::OnElif(element);
    store_.PopConditionalContext();
    store_.PushConditionalContext(IsInactive());
}

void CRCResourceParser::OnElse(int directive) {
    CRCParser::OnElse(directive);
    store_.PopConditionalContext();
    store_.PushConditionalContext(IsInactive());
}

void CRCResourceParser::OnEndif(int directive) {
    CRCParser::OnEndif(directive);
    store_.PopConditionalContext();
}

bool CRCResourceParser::AcceptInclude(const std::string& path) {
    store_.RegisterSourceFile(path);
    store_.RegisterIncludedFile(GetCurrentPath(), path);
    return CRCParser::AcceptInclude(path);
}
