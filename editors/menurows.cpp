/*
 * Turns the tree of menu parts into a flat row list for the grids and into preview entries. Both
 * take their texts from the same quote-stripping helpers, so a part's row and its preview entry
 * start from the same text.
 */
#include "editors/menurows.h"

#include "model/menu.h"
#include "model/textfuncs.h"

namespace {

void AddRows(const CMenuPopup& popup, int depth, std::vector<MenuRow>& rows) {
    for (const auto& child : popup.Children) {
        if (HasMenuRow(*child)) rows.push_back({child.get(), depth});
        // Outside the row test, so a popup without a row still passes depth + 1 to its children:
        // they can appear at depth 1 with no row at depth 0 above them.
        if (child->isPopup) AddRows(static_cast<const CMenuPopup&>(*child), depth + 1, rows);
    }
}

std::string Unquoted(std::string text) {
    StripQuotes(text);
    return text;
}

} // namespace

std::vector<MenuRow> FlattenMenu(const CMenuPopup& root) {
    std::vector<MenuRow> rows;
    AddRows(root, 0, rows);
    return rows;
}

bool HasMenuRow(const CMenuPart& part) {
    const std::string source = MenuSourceText(part);
    return !source.empty() && source != "0";
}

std::string MenuSourceText(const CMenuPart& part) {
    return Unquoted(part.text.GetSymbolOrText());
}

std::string MenuTargetText(const CMenuPart& part) {
    return part.text.IsTranslated() ? Unquoted(part.text.GetTarget().GetSymbolOrText()) : std::string();
}

std::string MenuItemIdText(const CMenuPart& part) {
    return part.isPopup ? std::string() : static_cast<const CMenuItem&>(part).IdPiece.GetDisplayText();
}

MenuPreviewEntry PreviewEntryOf(const CMenuPart& part, int depth, LCID sourceLcid, LCID targetLcid) {
    MenuPreviewEntry entry;
    const CTransPiece& piece = part.text;
    const bool translated = piece.IsTranslated();
    entry.lcid = translated ? targetLcid : sourceLcid;
    entry.text = translated ? MenuTargetText(part) : MenuSourceText(part);
    entry.page = translated ? piece.GetTarget().GetTextPage() : piece.GetTextPage();
    // Needs the language and page chosen above, and runs before the emptiness tests below, which
    // therefore judge the text as shown: a source of just two quotes ends up empty and makes an
    // item a separator.
    UnescapeText(entry.text, entry.lcid, entry.page);
    entry.targetMode = translated && !piece.TestFlags(SourceEqualsTarget);
    if (part.isPopup) {
        entry.kind = MenuEntryKind::Popup;
        entry.topLevel = depth == 0;
        if (entry.text.empty()) entry.text = "_POPUP_";
    } else if (entry.text.empty()) {
        entry.kind = MenuEntryKind::Separator;
    }
    return entry;
}
