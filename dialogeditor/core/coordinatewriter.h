#pragma once
// Writing the pixel rectangles of the dialog editor back into the dialog resource as translated (target)
// coordinates. A value the user did not change keeps the piece it was read from (a #define name or an
// expression stays as written); only a changed value is written as a number and sets the dialog's
// Modified flag.
#include <array>
#include <utility>
#include <vector>

#include "dialogeditor/core/dialoglayout.h"
#include "model/dialogresource.h"

// A form object's view rectangle and the item it shows.
using CObjectRect = std::pair<CRect, CDialogItem*>;

class CCoordinateWriter {
public:
    CCoordinateWriter(const CDialogLayout& layout, CDialogResource& dialog)
        : m_layout(layout), m_dialog(dialog) {}

    // Converts a client-relative pixel rectangle and applies it as the record's target. Kept from the
    // reference coordinates: a dialog's x and y (a dialog never moves), a combo box's height (it is shown
    // 12 units high) and an icon's width and height. Sets the dialog's Modified flag when a compared value
    // changed. Returns whether one did.
    bool StoreItemCoordinates(const CRect& clientRect, CTransCoord& record, bool isDialog, bool isComboBox,
                              bool isIcon);
    // The dialog's own record from the outer rectangle (view pixels), then every object that shows an
    // item, in the order given, from its view rectangle. Returns whether anything changed.
    bool StoreAllCoordinates(const CRect& outerRect, const std::vector<CObjectRect>& objects);
    // Converts all four values and applies them as the record's target, keeping nothing and leaving the
    // Modified flag alone.
    void RectToCoordinates(const CRect& clientRect, CTransCoord& record) const;

    // The view's tests of an item.
    static bool IsComboBox(const CDialogItem& item) { return item.IsComboBox(); }
    static bool IsIconStatic(const CDialogItem& item);

private:
    // The four converted values of a rectangle: x, y, width, height.
    std::array<int, 4> Convert(const CRect& clientRect) const;

    const CDialogLayout& m_layout;
    CDialogResource& m_dialog;
};
