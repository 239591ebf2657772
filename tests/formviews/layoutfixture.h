#pragma once
// A layout view over a mapped form of 400 by 300 units (layout area 10,10 - 390,290, grid 10 by 10),
// with helpers to place plain objects and to select them.
#include <memory>
#include <vector>

#include "formmodel/hyperob.h"
#include "formmodel/ui/hyperctrl.h"
#include "formviews/zedavuvez.h"

namespace layouttest {

// Counts the selection-changed hook.
class CCountingView : public CZedavUvez {
public:
    int notifications = 0;
    void UseZoom(int zoom) { StoreZoom(zoom); }

protected:
    void OnSelectionChanged() override { ++notifications; }
};

// A windowless control object named "Button" with given mnemonics and an answer to deletion.
class CTestButton : public CHyperCtrl {
public:
    CHyperOb* Clone() const override {
        auto* copy = new CTestButton;
        copy->CopyFrom(*this);
        copy->mnemonics = mnemonics;
        copy->deletable = deletable;
        return copy;
    }
    std::string GetTypeName() const override { return "Button"; }
    int CollectMnemonics(std::vector<WORD>& characters) const override {
        characters.insert(characters.end(), mnemonics.begin(), mnemonics.end());
        return int(characters.size());
    }
    BOOL IsDeletable() const override { return deletable; }
    std::vector<WORD> mnemonics;
    BOOL deletable = TRUE;
};

inline CRect RectOf(const CHyperOb* object) {
    CRect rect;
    return object->GetRect(rect, nullptr);
}

// Makes `objects` the view's selection, the first as key (a single selection for one object).
inline void SelectInView(CZedavUvez& view, const std::vector<CHyperOb*>& objects) {
    view.ClearSelection(FALSE);
    for (CHyperOb* object : objects)
        view.AddToSelection(object);
    if (objects.size() == 1) view.ClearSelection(TRUE);
    view.NotifySelectionChanged(FALSE);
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
    // A new object with the rectangle, not yet in the view.
    template <class T = CHyperOb> static std::unique_ptr<T> Make(const CRect& rect) {
        auto object = std::make_unique<T>();
        object->SetObjectRect(rect);
        return object;
    }
    // Adds a control through the view's AddObject (in front of the others), unrecorded.
    CTestButton* AddControl(const CRect& rect, std::vector<WORD> mnemonics = {}) {
        auto object = Make<CTestButton>(rect);
        object->mnemonics = std::move(mnemonics);
        CTestButton* added = object.get();
        return view.AddObject(std::move(object), FALSE, FALSE) ? added : nullptr;
    }
    // Makes `objects` the selection, the first as key (a single selection for one object).
    void SelectObjects(const std::vector<CHyperOb*>& objects) { SelectInView(view, objects); }

    CCountingView view;
};

} // namespace layouttest
