#pragma once
// What the dialog editor's view makes of a dialog resource when it loads it, without any window: the
// caption test, the layout from the dialog's coordinates and, for every item in list order, the object
// chosen for it and where that object is placed. The view's factory instantiates the objects from this.
#include <vector>

#include "dialogeditor/core/controlclassifier.h"
#include "dialogeditor/core/dialoglayout.h"
#include "model/dialogresource.h"

// Tracker styles (the class library's rectangle tracker): hatched border, handles outside.
enum TrackerStyleBits : int { TrackerHatchedBorder = 0x04, TrackerResizeOutside = 0x10 };
// The style of every control object's tracker and of the dialog frame's tracker.
constexpr int ObjectTrackerStyle = TrackerResizeOutside | TrackerHatchedBorder;
constexpr int ObjectTrackerHandleSize = 5;

// Where a control's object goes and how its tracker behaves.
struct CItemPlacement {
    CRect rect; // view pixels
    CSize trackerMinimum;
    int trackerStyle = ObjectTrackerStyle;
    int handleSize = ObjectTrackerHandleSize;
};

// The placement of an item's object whose factory asks for `minimum`.
CItemPlacement PlaceItemObject(const CDialogLayout& layout, const CDialogItem& item, CSize minimum);

// One item as the view loads it; an item whose keyword matches no rule has no object (its choice's
// object class is None and its placement is empty) but is still listed, for the document's maps.
struct CItemLoad {
    CDialogItem* item = nullptr;
    CItemObjectChoice choice;
    CItemPlacement placement;
};

struct CDialogLoad {
    CDialogLayout layout;
    std::vector<CItemLoad> items;
};

// Loads the dialog: the caption flag from its style text, the metrics of the target normal font, the
// layout from its reference coordinates, then every item.
CDialogLoad LoadDialog(CDialogResource& dialog, CTextMeasurer& measurer, const CFontSpec& targetNormalFont,
                       LCID sourceLcid, LCID targetLcid);
