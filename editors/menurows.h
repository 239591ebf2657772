#pragma once
// The rows of a menu in the menu editor's grids and the entries of its preview, apart from any window.
//
// Rows: the parts in depth-first order (a popup, then its children); a part has a row only when its
// source text without its quotes is neither empty nor "0", so separators have none, while the children
// of a popup without a row keep theirs. Preview entries: every part of a popup, with the text it shows
// (target when translated, else source; quotes removed, escapes resolved in the text's language), the
// font it shows in (target mode: translated and not Source = Target) and its kind.
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CMenuPart;
class CMenuPopup;

struct MenuRow {
    CMenuPart* part = nullptr;
    int depth = 0; // 0 for the children of the root
};

// The rows of the menu below `root`, in order.
std::vector<MenuRow> FlattenMenu(const CMenuPopup& root);
// Whether the part gets a row (see above).
bool HasMenuRow(const CMenuPart& part);
// The part's source text without one pair of surrounding quotes (symbol-or-text, code page bytes).
std::string MenuSourceText(const CMenuPart& part);
// The target text likewise when the part is Translated, else empty.
std::string MenuTargetText(const CMenuPart& part);
// Column 1 of an item: its identifier's display text; empty for a popup (the grid shows "Popup Menu").
std::string MenuItemIdText(const CMenuPart& part);

enum class MenuEntryKind { Item, Popup, Separator };

struct MenuPreviewEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    std::string text;        // shown text ("label\tshortcut"), bytes in the code page of `lcid`
    LCID lcid = 0;           // the language of the text
    UINT page = 0;           // the code page of its bytes when it is not the language's, else 0
    bool targetMode = false; // shown in the target font
    bool topLevel = false;   // a popup on the menu bar itself
};

// The entry of `part` at `depth` (0: on the menu bar); a popup without text shows "_POPUP_", an item
// without text is a separator.
MenuPreviewEntry PreviewEntryOf(const CMenuPart& part, int depth, LCID sourceLcid, LCID targetLcid);
