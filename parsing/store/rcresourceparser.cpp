// The reduce actions that build resources: productions of grammar/productions.txt (RCP_...), the elements
// of each right-hand side addressed by index.
#include "parsing/store/rcresourceparser.h"

#include <iterator>

#include "model/logging.h"
#include "model/stringtable.h"
#include "parsing/script/rcproductions.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"

CRCResourceParser::CRCResourceParser(const std::string& path, LCID language, CStoreBuilder& builder,
                                     bool reportLineBreaks)
    : CRCParser(builder.Run(), path, language), m_builder(builder), m_reportLineBreaks(reportLineBreaks) {}

CRCResourceParser::CRCResourceParser(std::unique_ptr<CRCInput> input, LCID language, CStoreBuilder& builder,
                                     bool reportLineBreaks)
    : CRCParser(builder.Run(), std::move(input), language), m_builder(builder),
      m_reportLineBreaks(reportLineBreaks) {}

// Gives a reduction its result from the right-hand side: length 4 joins elements 0 to 3, length 1
// passes element 0 on as it is, and length 0 yields a new element.
CRCElement* CRCResourceParser::Joined(int length) {
    return length > 1 ? JoinElements(0, length - 1) : length == 1 ? GetElement(0) : EmptyElement();
}

CRCElement* CRCResourceParser::EmptyElement() {
    CRCElement* element = NewElement();
    element->piece.SetFileKey(GetCurrentFileKey());
    return element;
}

// The value comes from the parser's own defines and the entry from the builder. A name without an
// entry still resolves and gives true; only a name the parser does not know gives false.
bool CRCResourceParser::ResolveSymbol(int index, bool lock) {
    // Taken before SetSymbol changes the piece, since the entry is looked up by this name
    // afterwards.
    const std::string name = GetElementText(index);
    auto it = GetDefines().find(name);
    if (it == GetDefines().end()) return false;
    GetElementPiece(index).SetSymbol(it->second);
    if (CHashDefineResource* entry = m_builder.FindHashDefine(name)) {
        // A state other than 0 makes CResourceStore::CountWords count the entry even when the
        // counting of defines is switched off.
        entry->SetState(1);
        if (lock) entry->SetLocked(true);
    }
    return true;
}

void CRCResourceParser::OnMacroBodyText(const CTextPiece& piece, const std::string& macro) {
    m_builder.NoteMacroBodyText(piece, macro);
}

CRCElement* CRCResourceParser::ReduceKeepingFirstPiece(int production, int length) {
    if (length <= 0) return CRCParser::Reduce(production, length);
    // A copy, because the base action may change the piece in place; it is written back after that
    // action has run.
    const CTextPiece first = GetElementPiece(0);
    CRCElement* result = CRCParser::Reduce(production, length);
    GetElementPiece(0).Copy(first);
    return result;
}

// Runs after a symbol in element 1 has been resolved, so a line break inside a #define's value is
// noted too. Either line break character is enough.
void CRCResourceParser::CheckLineBreak() {
    if (!m_reportLineBreaks) return;
    const std::string_view text = GetElementPiece(1).GetText();
    if (text.find('\r') != std::string::npos || text.find('\n') != std::string::npos)
        ReportParseError(Run(), "Line break in stringtable entry.", sevNote, &GetElementPiece(1));
}

void CRCResourceParser::TakeSeparators(const CTextPiece& next) {
    std::vector<CRCSeparatorMark>& marks = GetLexer().GetSeparators();
    if (marks.empty()) return;
    auto before = [&](const CRCSeparatorMark& mark) {
        // A mark of another file never counts as before `next`; it ends the taking, and the marks
        // behind it wait too.
        if (DWORD(mark.fileKey) != next.GetFileKey()) return false;
        const auto line = std::uint32_t(mark.line), column = std::uint32_t(mark.column);
        return line < next.GetStartLine() || (line == next.GetStartLine() && column < next.GetStartOffset());
    };
    std::size_t taken = 0;
    for (; taken < marks.size() && before(marks[taken]); ++taken)
        m_builder.AddMenuSeparator(DWORD(marks[taken].fileKey));
    marks.erase(marks.begin(), marks.begin() + std::ptrdiff_t(taken));
}

CRCElement* CRCResourceParser::Reduce(int production, int length) {
    static_assert(std::size(kRCProductions) <= kProductionSlots, "a production has no flag of its own");
    const auto slot = static_cast<std::size_t>(production);
    // A number beyond the flags, or a negative one, which the cast makes huge, goes through
    // ReduceBuilding each time.
    if (slot < m_baseOnly.size() && m_baseOnly[slot]) [[likely]]
        return ReduceBase(production, length);
    return ReduceBuilding(production, length);
}

CRCElement* CRCResourceParser::ReduceBase(int production, int length) {
    CRCElement* result = CRCParser::Reduce(production, length);
    return result ? result : Joined(length);
}

// Kept apart from Reduce, so that the many reductions that skip it pay nothing of its frame.
[[gnu::noinline]] CRCElement* CRCResourceParser::ReduceBuilding(int production, int length) {
    // Branch and file may have changed since the last building step, so both are handed over
    // before a case calls the builder.
    m_builder.SetInactiveBranch(IsInactive());
    m_builder.SetCurrentFileKey(GetCurrentFileKey());
    CStoreBuilder& s = m_builder;
    // The result of a production whose symbol did not resolve: the base action's, with element 0 as it
    // was (its warning for an undefined name is part of it).
    CRCElement* unresolved = nullptr;
    // A failed look-up runs the base action at once, before the builder calls that follow in the
    // case, which is why element 0 must be put back for them. A case may call this only once: a
    // second failure would run the base action again.
    auto resolve = [&](int index, bool lock = false) {
        if (!ResolveSymbol(index, lock)) unresolved = ReduceKeepingFirstPiece(production, length);
    };
    switch (production) {
    case RCP_Directive_HashDefine_Identifier_QuotedText:
        s.AddHashDefine(P(1), P(2));
        return CRCParser::Reduce(production, length);
    case RCP_UserResourceHead_ID_ResourceType_MemoryOptions_Begin:
        s.BeginUserResource(P(1), P(0));
        break;
    case RCP_UserResource_ID_ResourceType_MemoryOptions_QuotedText:
    case RCP_UserResource_ID_ResourceType_MemoryOptions_FilePath:
        s.BeginUserResource(P(1), P(0));
        s.EndResource(P(3));
        break;
    case RCP_MenuResource_MenuBody_END:
    case RCP_Popup_PopupBody_END:
        // Separators between the last item and END still belong to this menu or popup, so they go
        // in before EndResource closes it.
        TakeSeparators(*P(1));
        s.EndResource(P(1));
        break;
    case RCP_UserResource_UserResourceHead_END:
    case RCP_StringTable_StringTableBody_END:
    case RCP_DialogResource_DialogHead_DialogBody:
    case RCP_DialogResource_DialogHead_ConditionalDialogBody:
    case RCP_VersionResource_VersionBody_END:
    case RCP_DlginitResource_DlginitBody_DlginitEND:
        s.EndResource(P(1));
        break;
    case RCP_StringTableBody_StringTableHead_Begin:
        s.BeginStringTable();
        break;
    case RCP_MenuHead_ID_Menu_MemoryOptions:
        // Marks left from before this menu would otherwise be put into it by the first
        // TakeSeparators.
        GetLexer().GetSeparators().clear();
        s.BeginMenu(P(0));
        break;
    case RCP_AlternativeMenuHead_ID_Menu_MemoryOptions:
        s.AbandonResource();
        s.BeginMenu(P(0));
        break;
    case RCP_MenuItem_Menuitem_QuotedText_Value:
        // Separators that stand before the MENUITEM keyword go in ahead of the item, which keeps
        // the script's order.
        TakeSeparators(*P(0));
        s.AddMenuItem(P(3), P(1));
        break;
    case RCP_MenuItem_Menuitem_Value2:
        TakeSeparators(*P(0));
        resolve(1);
        s.AddMenuItem(P(3), P(1));
        break;
    case RCP_PopupHead_Popup_QuotedText:
        TakeSeparators(*P(0));
        s.BeginPopup(P(1));
        break;
    case RCP_PopupHead_Popup_Value:
        TakeSeparators(*P(0));
        resolve(1);
        s.BeginPopup(P(1));
        break;
    case RCP_DialogHeader_ID_Dialog_MemoryOptions_Value4:
        // Commas are elements too, so the four values stand at 3, 5, 7 and 9.
        s.BeginDialog(P(0), P(3), P(5), P(7), P(9));
        break;
    case RCP_AlternativeDialogHeader_Identifier_Dialog_MemoryOptions_Value4:
        s.AbandonResource();
        s.BeginDialog(P(0), P(3), P(5), P(7), P(9));
        break;
    case RCP_DialogOption_Caption_QuotedText:
        s.SetDialogCaption(P(1));
        break;
    case RCP_DialogOption_Caption_Value:
        resolve(1);
        s.SetDialogCaption(P(1));
        break;
    case RCP_StyleStatement_Style_StyleExpression:
        s.SetDialogStyle(P(1));
        break;
    case RCP_StyleStatement_Exstyle_ExtendedMinusStyleExpression:
        s.SetDialogExStyle(P(1));
        break;
    case RCP_FontHead_Font_Value_QuotedText:
        s.SetDialogFontSize(P(1));
        s.SetDialogFontName(P(3));
        break;
    case RCP_FontHead_Font_Value2:
        s.SetDialogFontSize(P(1));
        resolve(3);
        s.SetDialogFontName(P(3));
        break;
    case RCP_FontStatement_FontHead_Value2:
    case RCP_FontStatement_FontHead_Value3:
    case RCP_FontStatement_FontHead:
    case RCP_StringBlock_StringBlockBody_END:
    case RCP_OptionalStyle_Empty:
    case RCP_OptionalExtendedStyle_Empty:
        // An absent style still needs an element, since the control's reduction passes the piece
        // at its index to SetItemStyle or SetItemExStyle.
        return EmptyElement();
    case RCP_ControlHead_Control_Value2:
        resolve(1);
        s.BeginDialogItem(P(0), P(3));
        s.AddText(P(1));
        break;
    case RCP_ControlHead_Control_QuotedText_Value:
        s.BeginDialogItem(P(0), P(3));
        s.AddText(P(1));
        break;
    case RCP_ControlHeadWithClassAndStyle_ControlHead_Value2:
        // The symbol names a window class here, not a text, so its #define entry is locked as well
        // as marked used.
        resolve(1, true);
        s.SetItemClass(P(1));
        s.SetItemStyle(P(3));
        break;
    case RCP_ControlHeadWithClassAndStyle_ControlHead_QuotedText_Value:
        s.SetItemClass(P(1));
        s.SetItemStyle(P(3));
        break;
    case RCP_ControlStatement_ControlHeadWithClassAndStyle_Value4_OptionalExtendedStyle:
        s.SetItemCoordinates(P(1), P(3), P(5), P(7));
        s.SetItemExStyle(P(8));
        break;
    case RCP_TextControl_DialogItem_ValueText_Comma_Value5_OptionalStyle_OptionalExtendedStyle:
    case RCP_TextControl_DialogItem_QuotedText_Comma_Value5_OptionalStyle_OptionalExtendedStyle:
        if (production ==
            RCP_TextControl_DialogItem_ValueText_Comma_Value5_OptionalStyle_OptionalExtendedStyle)
            resolve(1);
        s.BeginDialogItem(P(0), P(3));
        s.AddText(P(1));
        s.SetItemCoordinates(P(5), P(7), P(9), P(11));
        s.SetItemStyle(P(12));
        s.SetItemExStyle(P(13));
        break;
    case RCP_TextControl_DialogItem_ValueText_Value5_OptionalStyle_OptionalExtendedStyle:
    case RCP_TextControl_DialogItem_QuotedText_Value5_OptionalStyle_OptionalExtendedStyle:
        if (production == RCP_TextControl_DialogItem_ValueText_Value5_OptionalStyle_OptionalExtendedStyle)
            resolve(1);
        // Without the comma after the text each later index is one lower than in the case above:
        // the ID is at 2 instead of 3, and the coordinates start at 4 instead of 5.
        s.BeginDialogItem(P(0), P(2));
        s.AddText(P(1));
        s.SetItemCoordinates(P(4), P(6), P(8), P(10));
        s.SetItemStyle(P(11));
        s.SetItemExStyle(P(12));
        break;
    case RCP_ControlWithoutText_DialogItemWithoutText_Value5_OptionalStyle_OptionalExtendedStyle:
        s.BeginDialogItem(P(0), P(1));
        s.SetItemCoordinates(P(3), P(5), P(7), P(9));
        s.SetItemStyle(P(10));
        s.SetItemExStyle(P(11));
        break;
    case RCP_OptionalStyle_Value:
    case RCP_OptionalExtendedStyle_Value:
        // Element 0 is the comma before the style; passing only the value up keeps the comma out
        // of the control's style.
        return GetElement(1);
    case RCP_IconControl_Icon_QuotedText_Value3:
    case RCP_IconControl_Icon_Value4: {
        // An ICON control is always 32 by 32, a size the script does not write.
        CTextPiece size(GetLanguage());
        size.SetText("32");
        size.SetFileKey(GetCurrentFileKey());
        CTextPiece size2 = size;
        s.BeginDialogItem(P(0), P(3));
        s.SetItemCoordinates(P(5), P(7), &size, &size2);
        break;
    }
    case RCP_Directive_HashInclude_HashDefinedFilename:
    case RCP_Directive_Rcinclude_HashDefinedFilename:
        // ResolveSymbol would put the value in place of the name before the base action sees it,
        // so only the entry is marked here. Without an entry the base action runs all the same.
        if (CHashDefineResource* entry = s.FindHashDefine(GetElementText(1))) {
            entry->SetLocked(true);
            entry->SetState(1);
        }
        return ReduceKeepingFirstPiece(production, length);
    case RCP_VersionHead_ID_Versioninfo:
        s.BeginVersionInfo(P(0));
        break;
    case RCP_StringBlockHead_Block_QuotedText:
        s.BeginVersionBlock(P(1));
        break;
    case RCP_StringBlockHead_Block_Identifier:
        resolve(1, true);
        s.BeginVersionBlock(P(1));
        break;
    case RCP_ValueHead_Value_VersionKeystring_QuotedText:
        s.AddVersionString(P(1), P(3));
        break;
    case RCP_ValueHead_Value_VersionKeystring_Identifier:
        resolve(3);
        s.AddVersionString(P(1), P(3));
        break;
    case RCP_StringTableEntry_Value_QuotedText:
        s.AddStringTableEntry(P(0), P(1));
        CheckLineBreak();
        break;
    case RCP_StringTableEntry_Value2:
        resolve(1);
        s.AddStringTableEntry(P(0), P(1));
        CheckLineBreak();
        break;
    case RCP_UserResourceItem_QuotedText:
        s.AddText(P(0));
        break;
    case RCP_DlginitHead_ID_Dlginit_MemoryOptions:
        s.BeginDlgInit(P(0));
        break;
    case RCP_AlternativeDlginitHead_DlginitID_Dlginit_MemoryOptions:
        s.AbandonResource();
        s.BeginDlgInit(P(0));
        break;
    case RCP_DlginitEntryHead_Identifier_0x403_DECNumber_0:
    case RCP_DlginitEntryHead_DECNumber_0x403_DECNumber_0:
        // Counting commas, 0x403 is element 2 and the decimal number element 4; the fixed values
        // are not passed on.
        s.BeginDlgInitEntry(P(0), P(4));
        break;
    case RCP_DlginitEntryHead_DlginitEntryHead_HEXNumber:
        s.AddDlgInitWord(P(1));
        break;
    case RCP_DlginitEntry_DlginitEntryHead_0x00xx:
        // This last word is data as well as the end of the entry, so it is added before the entry
        // is closed.
        s.AddDlgInitWord(P(1));
        s.EndDlgInitEntry(P(1));
        break;
    case RCP_DlginitEntry_DlginitEntryHead_QuotedBackslash000:
        s.AddDlgInitTerminator(P(1));
        s.EndDlgInitEntry(P(1));
        break;
    case RCP_ConditionalMenuHeadOpening_ConditionalOpening_MenuHead:
    case RCP_ConditionalDialogHeadOpening_ConditionalOpening_DialogHead:
    case RCP_ConditionalDlginitHeadOpening_ConditionalOpening_DlginitHead:
        s.SaveCurrentResource(IsInactive());
        break;
    case RCP_ConditionalMenuHead_ConditionalMenuHeadOpening_HashEndif:
    case RCP_ConditionalDialogHead_ConditionalDialogHeadOpening_HashEndif:
    case RCP_ConditionalDlginitHead_ConditionalDlginitHeadOpening_HashEndif:
        // The state of the branch is read before OnEndif leaves it. OnEndif is called from here
        // because this case does not run the base action, and the saved resource comes back only
        // after the conditional context is popped.
        s.SaveCurrentResource(IsInactive());
        OnEndif(1);
        s.RestoreCurrentResource();
        break;
    default:
        // Which productions have a building step is fixed: this one goes to the base action from now on.
        if (static_cast<std::size_t>(production) < m_baseOnly.size())
            m_baseOnly[static_cast<std::size_t>(production)] = true;
        NoteBaseOnly(production);
        return ReduceBase(production, length);
    }
    PumpMessagesWhenDue(1);
    return unresolved ? unresolved : Joined(length);
}

void CRCResourceParser::OnSyntaxError(CRCElement* lookahead, const std::vector<int>& expected,
                                      bool recoverable) {
    CRCParser::OnSyntaxError(lookahead, expected, recoverable);
    // After an error the parser cannot recover from, the half-built resource is dropped; after a
    // recoverable one building goes on.
    if (!recoverable) m_builder.AbandonResource();
}

void CRCResourceParser::NoteConditionalLine(int index) {
    const CTextPiece& directive = GetElementPiece(index);
    m_builder.GetStore().NoteConditionalLine(directive.GetFileKey(), directive.GetStartLine(), IsInactive());
}

void CRCResourceParser::OnIf(int element) {
    CRCParser::OnIf(element);
    m_builder.PushConditionalContext(IsInactive());
    NoteConditionalLine(element);
}

void CRCResourceParser::OnIfdef(bool isIfdef, int element) {
    CRCParser::OnIfdef(isIfdef, element);
    m_builder.PushConditionalContext(IsInactive());
    NoteConditionalLine(element);
}

void CRCResourceParser::OnElif(int element) {
    CRCParser::OnElif(element);
    // The old branch's context is replaced, not nested, so that one #endif still pops all that an
    // #if pushed.
    m_builder.PopConditionalContext();
    m_builder.PushConditionalContext(IsInactive());
    NoteConditionalLine(element);
}

void CRCResourceParser::OnElse(int directive) {
    CRCParser::OnElse(directive);
    m_builder.PopConditionalContext();
    m_builder.PushConditionalContext(IsInactive());
    NoteConditionalLine(directive);
}

void CRCResourceParser::OnEndif(int directive) {
    CRCParser::OnEndif(directive);
    // Nothing is pushed in return: the lines after the directive belong to the enclosing branch
    // again.
    m_builder.PopConditionalContext();
    NoteConditionalLine(directive);
}

bool CRCResourceParser::AcceptInclude(const std::string& path) {
    // Both notes are made before the base method decides, so a file it turns down is registered as
    // well. The current path must still be the including file's here, as it is the key of the
    // relation.
    m_builder.GetStore().RegisterSourceFile(path);
    m_builder.GetStore().RegisterIncludedFile(GetCurrentPath(), path);
    return CRCParser::AcceptInclude(path);
}
