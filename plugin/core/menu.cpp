// Decoding and encoding of menu templates (MENU and MENUEX).
#include <vector>

#include "platform/peresource/resourcelimits.h"
#include "plugin/core/codec.h"
#include "plugin/core/problem.h"
#include "plugin/records/records.h"
#include "resources/stringids.h"

using namespace kestrum;

// Rebuilds the menu tree from a flat run of items without recursion: list is where the next item
// goes, parent the popup that owns that list, or null at the top level. Items decoded before a
// failure stay in m_pItems.
BOOL CMenuWin32::LoadTemplate(const CResId&, const BYTE* data, DWORD size) {
    if (m_pItems) {
        m_pItems->DeleteElements();
        delete m_pItems;
    }
    m_pItems = new T_LST_MENUITEM;

    const UINT codePage = RecordCodePage(*this);
    CByteReader r(data, data ? size : 0);
    WORD version = 0;
    if (!(r.Word(version) && r.Word(m_wHeaderWord))) {
        SetDecodeProblem(FormatProblem(IDS_MENU_ITEM_CUT_SHORT));
        return FALSE;
    }
    // Any version other than 1 is decoded as a classic menu.
    m_bExtended = version == 1 ? 1 : 0;
    if (m_bExtended && !r.Dword(m_dwHelpID)) {
        SetDecodeProblem(FormatProblem(IDS_MENU_ITEM_CUT_SHORT));
        return FALSE;
    }
    // The formats have their own flag bits; choosing them once lets both share the nesting logic
    // below.
    const WORD popupBit = m_bExtended ? MFR_POPUP : MF_POPUP;
    const WORD endBit = m_bExtended ? MFR_END : MF_END;

    T_LST_MENUITEM* list = m_pItems;
    MENUITEM* parent = nullptr;
    int depth = 0;
    for (;;) {
        if (r.AtEnd()) {
            // Running out between items: a menu without any item is empty, otherwise it has no end.
            if (parent == nullptr && m_pItems->IsEmpty()) return TRUE;
            SetDecodeProblem(FormatProblem(IDS_MENU_HAS_NO_END));
            return FALSE;
        }
        auto* item = new MENUITEM;
        item->m_posNext = list->AddTail(item);
        item->m_pParent = parent;
        if (parent) {
            // The list that holds the parent popup: its own parent's child list, or the top level.
            item->m_pParentList = parent->m_pParent ? parent->m_pParent->m_pChildren : m_pItems;
        }
        bool ok;
        if (m_bExtended) {
            DWORD id = 0;
            ok = r.Dword(item->m_dwType) && r.Dword(item->m_dwState) && r.Dword(id) &&
                 r.Word(item->m_wFlags) && r.Text(item->m_strText, codePage);
            item->m_nId = id; // all 32 bits: a MENUEX identifier may exceed 65535
            const std::size_t textEnd = r.Pos();
            r.AlignDword();
            // Worked out for each item, so the last one read decides. If its text ends at 30 in a
            // template of 30 bytes, aligning gives 32, past the end, and the flag is 0; with 32
            // bytes, or a text ending at 32, it is 1.
            m_bTrailingPad = r.Pos() <= r.Size() || textEnd == r.Pos() ? 1 : 0;
            if (ok && (item->m_wFlags & popupBit)) ok = r.Dword(item->m_dwHelpID);
        } else {
            ok = r.Word(item->m_wFlags);
            // A classic popup has no identifier; its text follows the flags at once.
            if (ok && !(item->m_wFlags & popupBit)) {
                WORD id = 0;
                ok = r.Word(id);
                item->m_nId = id;
            }
            ok = ok && r.Text(item->m_strText, codePage);
        }
        if (!ok) {
            SetDecodeProblem(FormatProblem(IDS_MENU_ITEM_CUT_SHORT));
            return FALSE;
        }
        if (item->m_wFlags & popupBit) {
            // Deeper nesting is taken as a damaged template.
            if (++depth > kMaxMenuPopupDepth) {
                SetDecodeProblem(FormatProblem(IDS_MENU_NESTED_TOO_DEEP, kMaxMenuPopupDepth));
                return FALSE;
            }
            // The popup's own end bit is not looked at yet: its children come first in the data,
            // and the climb below tests the bit once they are done.
            item->m_pChildren = new T_LST_MENUITEM;
            list = item->m_pChildren;
            parent = item;
            continue;
        }
        if (!(item->m_wFlags & endBit)) continue;
        // The last item of its level: climb while the popup we return to is the last of its level too.
        for (;;) {
            if (parent == nullptr) return TRUE;
            // Take a popup holding two items, the second with the end bit. That item closes the
            // popup; if the popup has the end bit too, parent is now null and the menu is
            // complete, otherwise the next item joins the popup's own level.
            MENUITEM* closed = parent;
            parent = closed->m_pParent;
            list = parent ? parent->m_pChildren : m_pItems;
            --depth;
            if (!(closed->m_wFlags & endBit)) break;
        }
    }
}

namespace {

// Writes each popup directly before its children, the order LoadTemplate expects. End bits go out
// as stored in m_wFlags, so after items are added, moved or removed the last of each level must
// carry one. textEnd is shared by all levels and ends up with the last item written.
void WriteItems(CByteWriter& w, const T_LST_MENUITEM& items, bool extended, UINT codePage,
                std::size_t& textEnd) {
    const WORD popupBit = extended ? MFR_POPUP : MF_POPUP;
    for (MENUITEM* item : items) {
        if (w.Overflow()) return;
        if (!item) continue;
        const bool popup = (item->m_wFlags & popupBit) != 0;
        if (extended) {
            w.Dword(item->m_dwType);
            w.Dword(item->m_dwState);
            w.Dword(item->m_nId);
            w.Word(item->m_wFlags);
            w.Text(item->m_strText, codePage);
            textEnd = w.Pos();
            w.AlignDword();
            if (popup) w.Dword(item->m_dwHelpID);
        } else {
            w.Word(item->m_wFlags);
            // Only the low 16 bits fit a classic item: 70000 would be written as 4464.
            if (!popup) w.Word(WORD(item->m_nId));
            w.Text(item->m_strText, codePage);
        }
        if (popup && item->m_pChildren) WriteItems(w, *item->m_pChildren, extended, codePage, textEnd);
    }
}

} // namespace

UINT CMenuWin32::BuildTemplate(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    const UINT codePage = RecordCodePage(*this);
    return BuildGrowing(m_nRetry, buffer, size, heap, [&](CByteWriter& w) -> std::optional<std::size_t> {
        if (m_bExtended) {
            w.Word(1);
            w.Word(4);
            w.Dword(m_dwHelpID);
        } else {
            w.Word(0);
            w.Word(m_wHeaderWord);
        }
        // With a last text ending at 30 and padded to 32, 30 + 4 > 32 holds and 30 is reported
        // when the pad was absent on loading. If that item is a popup, its help identifier takes
        // the end to 36, the test fails and nothing is cut off.
        std::size_t textEnd = 0;
        if (m_pItems) WriteItems(w, *m_pItems, m_bExtended != 0, codePage, textEnd);
        // The last item's text may end the template without padding.
        return m_bExtended && !m_bTrailingPad && textEnd + 4 > w.Pos() ? textEnd : w.Pos();
    });
}
