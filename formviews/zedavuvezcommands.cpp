// The layout view's command table: command and update handlers, the grid switch and the scroll-end snap.
#include <algorithm>

#include "formviews/layoutcommands.h"
#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"

namespace {

// A member holds a protected group record (Group and Ungroup are then disabled).
BOOL HoldsProtectedRecord(const std::vector<CHyperOb*>& members) {
    return std::any_of(members.begin(), members.end(),
                       [](const CHyperOb* m) { return m->GroupRecord && m->GroupRecord->GetSymbol(); });
}

} // namespace

// Gives each command id a handler and an update rule. The rule decides whether the command is
// enabled and does not guard the handler, which is why OnGroup, OnUngroup and OnCheckHotkeys test
// edit mode again. The stored lambdas capture this, so they must not run after the view is gone.
void CZedavUvez::RegisterCommands() {
    namespace cmd = layoutcmd;
    // The rule is copied into the stored handler because the locals here end with
    // RegisterCommands. Edit mode is tested first, so a rule is not evaluated outside it.
    const auto update = [this](UINT id, std::function<bool()> rule) {
        OnUpdateCommand(id, [this, rule](CCmdUI& ui) { ui.Enable(m_bEditMode && rule()); });
    };
    const auto hasCurrent = [this] { return GetKeyObject() != nullptr; };
    const auto hasMulti = [this] { return HasMultiSelection() != FALSE; };
    const auto threeOrMore = [this] { return m_arrSelection.size() >= 3; };

    OnCommand(cmd::kDelete, [this] { OnEditDelete(); });
    update(cmd::kDelete, hasCurrent);
    OnCommand(cmd::kSelectAll, [this] { OnEditSelectAll(); });
    // A single selection leaves m_arrSelection empty, so one selected object out of one gives 0 <
    // 1 and the command stays enabled. A form without objects gives 0 < 0 and disables it.
    update(cmd::kSelectAll, [this] { return m_arrSelection.size() < GetObjectArray().size(); });
    OnCommand(cmd::kUndo, [this] { OnEditUndo(); });
    update(cmd::kUndo, [this] { return CanUndo() != FALSE; });
    OnCommand(cmd::kRedo, [this] { OnEditRedo(); });
    update(cmd::kRedo, [this] { return CanRedo() != FALSE; });

    const std::pair<UINT, int> aligns[] = {
        {cmd::kLeft, ::kAlignLeft},
        {cmd::kRight, ::kAlignRight},
        {cmd::kTop, ::kAlignTop},
        {cmd::kBottom, ::kAlignBottom},
        {cmd::kVertCentre, ::kAlignVertCentre},
        {cmd::kHorzCentre, ::kAlignHorzCentre},
        {cmd::kWidth, ::kSameWidth},
        {cmd::kHeight, ::kSameHeight},
        {cmd::kBoth, ::kSameSize},
    };
    for (const auto& [id, mode] : aligns) {
        // The init-capture copies mode into the handler, because a structured binding cannot be
        // captured by name before C++20.
        OnCommand(id, [this, mode = mode] {
            if (m_bEditMode) AlignSelection(mode, nullptr);
        });
        update(id, hasMulti);
    }
    OnCommand(cmd::kSpaceAcross, [this] { OnSpaceAcross(); });
    update(cmd::kSpaceAcross, threeOrMore);
    OnCommand(cmd::kSpaceDown, [this] { OnSpaceDown(); });
    update(cmd::kSpaceDown, threeOrMore);

    OnCommand(cmd::kViewGrid, [this] { OnViewGrid(); });
    OnUpdateCommand(cmd::kViewGrid, [this](CCmdUI& ui) {
        ui.Enable(m_bEditMode != FALSE);
        ui.SetCheck(IsGridShown() ? 1 : 0);
    });
    OnCommand(cmd::kCheckHotkeys, [this] { OnCheckHotkeys(); });
    update(cmd::kCheckHotkeys, [] { return true; });

    for (UINT id : {UINT(cmd::kBringToFront), UINT(cmd::kSendToBack)}) {
        OnCommand(id, [this, id] { ArrangeFrontBack(id); });
        update(id, hasCurrent);
    }
    for (UINT id : {UINT(cmd::kBringForward), UINT(cmd::kSendBackward)}) {
        OnCommand(id, [this, id] { ArrangeStep(id); });
        update(id, hasCurrent);
    }

    OnCommand(cmd::kGroup, [this] { OnGroup(); });
    update(cmd::kGroup, [this] {
        // GetCommonGroupId also answers kNoGroup for mixed ids, so members with ids 3, 3 and 5 can
        // be grouped anew, while 3, 3 and 3 can just be ungrouped.
        return HasMultiSelection() && GetCommonGroupId(m_arrSelection) == CHyperOb::kNoGroup &&
               !HoldsProtectedRecord(m_arrSelection);
    });
    OnCommand(cmd::kUngroup, [this] { OnUngroup(); });
    update(cmd::kUngroup, [this] {
        return HasMultiSelection() && GetCommonGroupId(m_arrSelection) != CHyperOb::kNoGroup &&
               !HoldsProtectedRecord(m_arrSelection);
    });
    OnCommand(cmd::kRegroup, [this] { OnRegroup(); });
    update(cmd::kRegroup, [this] { return CanRegroup() != FALSE; });
}

void CZedavUvez::OnViewGrid() {
    // Snapping follows the new grid state instead of being toggled on its own, so a grid that was
    // shown without snapping ends with both off.
    const BOOL show = !IsGridShown();
    SetShowGrid(show);
    SetSnapToGrid(show);
    InvalidateAll();
    SetModified(TRUE);
}

void CZedavUvez::ScrollEnded(BOOL horizontal, int gridStep) {
    const CPoint position = GetScrollPosition();
    const int before = horizontal ? position.x : position.y;
    const int snapped = SnapScrollEnd(before, gridStep, GetZoom());
    // Leaving here when the position already lies on a grid step spares a needless scroll and
    // repaint.
    if (snapped == before) return;
    ScrollToPosition(horizontal ? CPoint(snapped, position.y) : CPoint(position.x, snapped));
    InvalidateAll();
}

void CZedavUvez::OnHScroll(UINT code, int position) {
    // The snap waits for the end of the scroll, so the view follows the scroll bar freely until it
    // is released.
    if (m_bEditMode && code == SB_ENDSCROLL) ScrollEnded(TRUE, GetGridX());
    CHyperRunView::OnHScroll(code, position);
}

void CZedavUvez::OnVScroll(UINT code, int position) {
    if (m_bEditMode && code == SB_ENDSCROLL) ScrollEnded(FALSE, GetGridY());
    CHyperRunView::OnVScroll(code, position);
}
