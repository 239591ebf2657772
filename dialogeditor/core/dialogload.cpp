/*
 * Builds the layout of a dialog from its style, font and coordinates, then chooses and places an
 * object for each item in list order.
 */
#include "dialogeditor/core/dialogload.h"

CItemPlacement PlaceItemObject(const CDialogLayout& layout, const CDialogItem& item, CSize minimum) {
    CItemPlacement placement;
    placement.rect = layout.ItemRect(item.GetCoordinates(), item.IsComboBox());
    // Needs the rectangle just computed, since the minimum may not exceed the shown size.
    placement.trackerMinimum = TrackerMinimumSize(minimum, placement.rect);
    return placement;
}

CDialogLoad LoadDialog(CDialogResource& dialog, CTextMeasurer& measurer, const CFontSpec& targetNormalFont,
                       LCID sourceLcid, LCID targetLcid) {
    const bool hasCaption = HasCaptionStyle(dialog.GetStyle().GetSymbolOrText());
    CDialogLoad load{CDialogLayout(MeasureDialogMetrics(measurer, targetNormalFont, hasCaption), hasCaption),
                     {}};
    load.layout.SetDialogRect(load.layout.CoordinatesToRect(ReferenceCoordinates(dialog.GetCoordinates())));
    for (const auto& item : dialog.GetItems()) {
        CItemLoad entry;
        // A plain pointer: the dialog keeps ownership, so the result must not outlive its items.
        entry.item = item.get();
        entry.choice = ChooseItemObject(*item, sourceLcid, targetLcid);
        // An item without an object is still added below, with its placement left at the defaults.
        if (entry.choice.descriptor.objectClass != FormObjectClass::None)
            entry.placement = PlaceItemObject(load.layout, *item, entry.choice.descriptor.minimumSize);
        load.items.push_back(std::move(entry));
    }
    return load;
}
