#pragma once
// A layout view over a mapped form of 400 by 300 units (layout area 10,10 - 390,290, grid 10 by 10),
// with helpers to place plain objects and to select them.
#include <memory>
#include <vector>

#include "formmodel/hyperob.h"
#include "formviews/zedavuvez.h"

namespace layouttest {

// Counts the selection-changed hook.
class CCountingView : public CZedavUvez {
public:
    int notifications = 0;

protected:
    void OnSelectionChanged() override { ++notifications; }
};

inline CRect RectOf(const CHyperOb* object) {
    CRect rect;
    return object->GetRect(rect, nullptr);
}

class LayoutFixture {
public:
    LayoutFixture() {
        view.GetViewObject()->ScrollBars = 1;
        view.GetViewObject()->ScrollWidth = 400;
        view.GetViewObject()->ScrollHeight = 300;
    }
    // Appends a plain object (behind the others).
    CHyperOb* Place(const CRect& rect) {
        return view.CHyperRunView::AddObject(std::make_unique<CHyperOb>(), &rect);
    }
    // Makes `objects` the selection, the first as key (a single selection for one object).
    void SelectObjects(const std::vector<CHyperOb*>& objects) {
        view.ClearSelection(FALSE);
        for (CHyperOb* object : objects)
            view.AddToSelection(object);
        if (objects.size() == 1) view.ClearSelection(TRUE);
        view.NotifySelectionChanged(FALSE);
    }

    CCountingView view;
};

} // namespace layouttest
