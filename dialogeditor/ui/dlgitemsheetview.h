#pragma once
// What the "Item Properties" sheet asks of the dialog editor view: the object it shows, the texts and
// the rectangle in dialog units of that object or of the dialog, and the two ways of applying typed
// numbers. The view knows the item behind an object, the language fonts and the conversions between
// view pixels and dialog units; the sheet knows the page and the rules of updating and applying it.
#include <QFont>
#include <QString>

class CHyperOb;

// A rectangle in dialog units as the page shows it.
struct DlgUnitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const DlgUnitRect&, const DlgUnitRect&) = default;
};

// The page's view of an object or of the dialog.
struct DlgItemFields {
    QString caption;    // control characters already written as escapes
    QString identifier; // the identifier text
    QFont captionFont;  // the source or the target language's normal font
    DlgUnitRect units;
};

class IDlgItemSheetView {
public:
    virtual ~IDlgItemSheetView() = default;
    // The single selected object, or null when none or several are selected; `selectedCount` receives the
    // number of selected objects.
    virtual CHyperOb* GetCurrentItemObject(int* selectedCount) = 0;
    // The object last highlighted for the text grid, or null.
    virtual CHyperOb* GetHighlightedItemObject() const = 0;
    virtual DlgItemFields DescribeObject(CHyperOb* object) = 0;
    // The dialog: x and y are 0.
    virtual DlgItemFields DescribeDialog() = 0;
    // Moves and sizes the object to the rectangle as one undo step of the layout view, updates it,
    // redraws the text grid's highlight while the view has no focus and repaints when it moved.
    virtual void ApplyObjectUnits(CHyperOb* object, const DlgUnitRect& units) = 0;
    // Lays the dialog out at the size (its position stays), the frame tracker follows; no undo step.
    virtual void ApplyDialogUnits(int width, int height) = 0;
};
