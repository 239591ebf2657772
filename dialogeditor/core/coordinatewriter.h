#pragma once
// Writing the pixel rectangles of the dialog editor back into the dialog resource as translated (target)
// coordinates. A value the user did not change keeps the piece it was read from (a #define name or an
// expression stays as written); only a changed value is written as a number and sets the dialog's
// Modified flag.
#include <utility>
#include <vector>

#include "dialogeditor/core/dialoglayout.h"
#include "model/dialogresource.h"

// A form object's view rectangle and the item it shows.
using CObjectRect = std::pair<CRect, CDialogItem*>;

// What a record keeps of its reference coordinates instead of the converted rectangle.
struct CKeptValues {
    bool position = false; // the dialog never moves
    bool height = false;   // a combo box is shown 12 units high; that height is never stored
    bool size = false;     // an icon keeps its size
};

class CCoordinateWriter {
public:
    CCoordinateWriter(const CDialogLayout& layout, CDialogResource& dialog)
        : m_layout(layout), m_dialog(dialog) {}

    // Converts a client-relative pixel rectangle and applies it as the record's target, keeping the
    // values `kept` names; sets the dialog's Modified flag when a compared value changed. Returns whether
    // one did.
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
    std::vector<int> Convert(const CRect& clientRect) const;

    const CDialogLayout& m_layout;
    CDialogResource& m_dialog;
};
