// The objects of the dialog editor's view: each loaded item's object made from its descriptor, dressed,
// placed and added to the form.
#include "dialogeditor/core/coordinatewriter.h"
#include "dialogeditor/ui/btnctrlob.h"
#include "dialogeditor/ui/checkobex.h"
#include "dialogeditor/ui/comboob.h"
#include "dialogeditor/ui/customob.h"
#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/editctrlob.h"
#include "dialogeditor/ui/graphicob.h"
#include "dialogeditor/ui/listboxob.h"
#include "dialogeditor/ui/listctrlob.h"
#include "dialogeditor/ui/progressob.h"
#include "dialogeditor/ui/radioobex.h"
#include "dialogeditor/ui/rectob.h"
#include "dialogeditor/ui/scrollob.h"
#include "dialogeditor/ui/sliderob.h"
#include "dialogeditor/ui/tabctrlob.h"
#include "dialogeditor/ui/textob.h"
#include "dialogeditor/ui/treectrlob.h"
#include "dialogeditor/ui/updownob.h"

namespace {

std::unique_ptr<CHyperOb> MakeText(const CControlDescriptor& d) {
    auto text = std::make_unique<CTextOb>();
    text->Alignment = d.alignment;
    text->BorderStyle = d.borderStyle;
    text->PenWidth = d.penWidth;
    return text;
}

std::unique_ptr<CHyperOb> MakeCustom(const CControlDescriptor& d) {
    // A bitmap id of 0 means no bitmap, and the object is then built from its styles and class
    // label alone.
    if (d.bitmapId) return std::make_unique<CCustomOb>(d.style, d.exStyle, d.customClassLabel, d.bitmapId);
    return std::make_unique<CCustomOb>(d.style, d.exStyle, d.customClassLabel);
}

// Check boxes and radio buttons share this because both have AlignTextLeft. The result is handed
// back as the base type, so a caller needing more of the concrete type must cast.
template <class T> std::unique_ptr<CHyperOb> MakeCheckOrRadio(const CControlDescriptor& d) {
    auto object = std::make_unique<T>();
    object->AlignTextLeft = d.alignTextLeft;
    return object;
}

std::unique_ptr<CHyperOb> MakeRadio(const CControlDescriptor& d) {
    // The object is known to be a CRadioObEx because the template argument created it, which is
    // what makes the unchecked static_cast below valid.
    auto object = MakeCheckOrRadio<CRadioObEx>(d);
    // The one choice whose text becomes the caption.
    static_cast<CRadioObEx&>(*object).ListItems.Add(std::make_unique<CChoiceItem>());
    return object;
}

std::unique_ptr<CHyperOb> MakePushButton(const CControlDescriptor& d) {
    auto object = std::make_unique<CBtnCtrlOb>();
    object->Default = d.defaultStyle;
    return object;
}

std::unique_ptr<CHyperOb> MakeEdit(const CControlDescriptor& d) {
    auto object = std::make_unique<CEditCtrlOb>();
    object->Alignment = DWORD(d.alignment);
    return object;
}

std::unique_ptr<CHyperOb> MakeIcon(IFormView* view) {
    // The icon object needs the view at construction, unlike the other classes here, and starts
    // with a placeholder picture.
    auto object = std::make_unique<CGraphicOb>(view);
    object->LoadPlaceholder();
    return object;
}

// The object a descriptor names, dressed with the descriptor's style words; null for none.
std::unique_ptr<CHyperOb> MakeObject(const CControlDescriptor& d, IFormView* view) {
    // The switch has no default label, so a compiler that checks enum switches can point out a
    // newly added class that has no case.
    switch (d.objectClass) {
    case FormObjectClass::None:
        return nullptr;
    case FormObjectClass::CheckBox:
        return MakeCheckOrRadio<CCheckObEx>(d);
    case FormObjectClass::RadioButton:
        return MakeRadio(d);
    case FormObjectClass::PushButton:
        return MakePushButton(d);
    case FormObjectClass::ComboBox:
        return std::make_unique<CComboOb>();
    case FormObjectClass::Edit:
        return MakeEdit(d);
    case FormObjectClass::ListBox:
        return std::make_unique<CListBoxOb>();
    case FormObjectClass::GroupBox:
        return std::make_unique<CRectOb>();
    case FormObjectClass::Icon:
        return MakeIcon(view);
    case FormObjectClass::Text:
        return MakeText(d);
    case FormObjectClass::Custom:
        return MakeCustom(d);
    case FormObjectClass::ScrollBar:
        return std::make_unique<CScrollOb>(d.style, d.exStyle);
    case FormObjectClass::TreeView:
        return std::make_unique<CTreeCtrlObEx>();
    case FormObjectClass::ListView:
        return std::make_unique<CListCtrlObEx>();
    case FormObjectClass::TabControl:
        return std::make_unique<CTabCtrlObEx>();
    case FormObjectClass::UpDown:
        return std::make_unique<CUpdownOb>();
    case FormObjectClass::Slider:
        return std::make_unique<CSliderOb>();
    case FormObjectClass::Progress:
        return std::make_unique<CProgressOb>();
    }
    // Reached only with a value outside the listed classes; the caller treats it like None and
    // makes no object.
    return nullptr;
}

} // namespace

// The returned pointer does not own the object, since AddObject takes ownership. It is null when
// the descriptor names no object or when the form refuses it.
CHyperOb* CDlgEditView::CreateItemObject(const CItemLoad& entry) {
    // Names the item being loaded for as long as its object is made and added. It is cleared
    // before returning, so any new early exit must clear it too.
    m_currentItem = entry.item;
    std::unique_ptr<CHyperOb> object = MakeObject(entry.choice.descriptor, this);
    CHyperOb* added = nullptr;
    if (object) {
        // Initialize comes first and places the object; the tracker, text and font settings below
        // then work on an object that already knows its view and rectangle.
        object->Initialize(this, &entry.placement.rect, TRUE);
        CObjectTracker* tracker = object->EnsureTracker();
        tracker->m_nStyle = UINT(entry.placement.trackerStyle);
        tracker->m_nHandleSize = entry.placement.handleSize;
        tracker->m_sizeMin = entry.placement.trackerMinimum;
        object->SetText(entry.choice.caption);
        // This leads from the object to its item; MapItem below records the other direction.
        object->ClientData = entry.item;
        object->SetFontFromLog(LogFontOf(entry.choice.font));
        object->TextRect.SetRectEmpty();
        object->ExtraRect.SetRectEmpty();
        object->Flag4 = FALSE; // no text editing in place
        // The raw pointer must be taken before the move, because the unique_ptr is empty
        // afterwards. If AddObject refuses, the pointer would dangle, so it is reset to null.
        added = object.get();
        // Loading moves nothing: fitting into the form is skipped. An object under 2 units both ways
        // is refused (and gone).
        if (!AddObject(std::move(object), TRUE, TRUE)) added = nullptr;
    }
    // The item is mapped even when added is null, so a reload that yields no object also passes
    // through the document's map.
    if (CDlgEditDoc* document = GetDialogDocument()) document->MapItem(entry.item, added);
    m_currentItem = nullptr;
    return added;
}
