/*
 * Holds the settings, events and layers of the form itself and moves them to and from an archive.
 * Storing writes a schema tag and then all groups of fields in one fixed order; loading follows
 * that order as far as the stored schema goes, or reads a marker-based layout when there is no
 * tag. SetView attaches the view and makes sure a layer list exists. UpdateObject passes changes
 * on to that view and does nothing without one.
 */
#include "formmodel/viewob.h"

#include "formmodel/eventtail.h"
#include "formmodel/formsettings.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

// The number here stays 0; the version of the fields is kSchema, which travels in the CSerialTag.
IMPLEMENT_SERIAL(CZedavUvezOb, RUNTIME_CLASS(CHyperBaseOb), 0)

namespace {
// Each constant is the first schema that contains its group. A new group goes at the end of the
// record, takes the next number and raises kSchema to it.
constexpr int kSchemaScroll = 1;
constexpr int kSchemaEventsAndFont = 2;
constexpr int kSchemaLayers = 3;
constexpr int kSchemaTagAndMouse = 4;
constexpr const char* kAnyArgument = "*";
} // namespace

CZedavUvezOb::CZedavUvezOb() {
    for (CEquationValue* event : {&EventInitialize, &EventTerminate, &EventClick, &FourthEvent,
                                  &EventDblClick, &EventMouseDown, &EventMouseMove, &EventMouseUp})
        event->SetEmptyEvent();
    for (CEquationValue* mouse : {&EventMouseDown, &EventMouseMove, &EventMouseUp})
        mouse->SetParameterList(kAnyArgument);
    *Font.GetLogFont() = GetFormSettings()->DefaultObjectFont;
}

void CZedavUvezOb::UpdateObject(int full, BOOL markModified) {
    if (!View) return;
    // The zoom limit, the selection and the extent are settled before the view is invalidated, so
    // the repaint shows the final state.
    if (full && View->IsEditMode()) {
        View->ApplyZoomLimit();
        View->ClearSelection(FALSE);
        View->CheckObjectExtent();
    }
    View->InvalidateAll();
    // A false argument leaves the modified flag as it was; it does not clear it.
    if (markModified) View->SetModified(markModified);
}

void CZedavUvezOb::ResolveValues() {
    EventInitialize.Resolve(this, IDS_FORM_PROP_EVENT_INITIALIZE);
    EventTerminate.Resolve(this, IDS_FORM_PROP_EVENT_TERMINATE);
    EventClick.Resolve(this, IDS_FORM_PROP_EVENT_CLICK);
    EventDblClick.Resolve(this, IDS_FORM_PROP_EVENT_DBL_CLICK);
    EventMouseDown.Resolve(this, IDS_FORM_PROP_EVENT_MOUSE_DOWN);
    EventMouseMove.Resolve(this, IDS_FORM_PROP_EVENT_MOUSE_MOVE);
    EventMouseUp.Resolve(this, IDS_FORM_PROP_EVENT_MOUSE_UP);
}

// Only a full clear detaches the events; FourthEvent is left out, as it is in ResolveValues.
void CZedavUvezOb::ClearData(BOOL all) {
    if (!all) return;
    for (CEquationValue* event : {&EventInitialize, &EventTerminate, &EventClick, &EventDblClick,
                                  &EventMouseDown, &EventMouseMove, &EventMouseUp})
        event->Detach();
}

std::string CZedavUvezOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_VIEW_TYPE);
}

void CZedavUvezOb::SetView(IFormView* view) {
    View = view;
    Code = GetTypeName();
    if (!GetLayers()) {
        CreateLayers();
        m_layers->AddDefaultLayer();
    }
}

void CZedavUvezOb::CreateLayers() {
    m_layers = std::make_unique<CLayerFmt>();
}

COLORREF CZedavUvezOb::GetEffectiveColor() const {
    // Looked up on each call, so a form without its own colour follows a change of the system
    // colours.
    return Color == COLORREF(-1) ? GetSysColor(COLOR_BTNFACE) : Color;
}

void CZedavUvezOb::CopyFrom(const CHyperBaseOb& base) {
    const auto* other = dynamic_cast<const CZedavUvezOb*>(&base);
    // An object of another class leaves this one unchanged.
    if (!other) return;
    Color = other->Color;
    ReservedWord = other->ReservedWord;
    AutoRecord = other->AutoRecord;
    ReportLock = other->ReportLock;
    PrintScale = other->PrintScale;
    ScrollBars = other->ScrollBars;
    ScrollWidth = other->ScrollWidth;
    ScrollHeight = other->ScrollHeight;
    EventInitialize = other->EventInitialize;
    EventTerminate = other->EventTerminate;
    EventClick = other->EventClick;
    FourthEvent = other->FourthEvent;
    Font.Copy(other->Font);
    CursorPointer = other->CursorPointer;
    ToolTipText = other->ToolTipText;
    HelpContextID = other->HelpContextID;
    FormCode = other->FormCode;
    // A new list replaces the old one, so the two objects never share layers. The source must be a
    // different object, because its list is read after this one has been freed.
    CreateLayers();
    if (other->m_layers) m_layers->CopyFrom(*other->m_layers);
    TagText = other->TagText;
    EventDblClick = other->EventDblClick;
    EventMouseDown = other->EventMouseDown;
    EventMouseMove = other->EventMouseMove;
    EventMouseUp = other->EventMouseUp;
    // Comes last and gives the copy the same view pointer as the source; it also sets Code from
    // the type name.
    SetView(other->View);
}

CZedavUvezOb* CZedavUvezOb::Clone() const {
    return CloneByClass(*this);
}

void CZedavUvezOb::SerializeFields(CArchive& archive) {
    if (!archive.IsStoring()) {
        ReadFields(archive);
        return;
    }
    CSerialTag tag(archive, *this, kSchema);
    // The order from here on is the file format: ReadFields must read the same fields in the same
    // order and widths.
    tag.Write();
    archive << Color << AutoRecord << ReportLock << PrintScale << ReservedWord << ScrollBars;
    // Stored in 16 bits, so both sizes must lie between 0 and 65535 to come back unchanged.
    archive << WORD(ScrollWidth) << WORD(ScrollHeight);
    EventInitialize.Serialize(archive);
    EventTerminate.Serialize(archive);
    EventClick.Serialize(archive);
    FourthEvent.Serialize(archive);
    Font.Serialize(archive);
    archive << CursorPointer;
    archive.WriteString(ToolTipText);
    archive << HelpContextID;
    archive.WriteString(FormCode);
    // The current schema always includes a layer list, so an object without one stores an empty
    // list.
    if (!m_layers) CreateLayers();
    m_layers->Serialize(archive);
    WriteTagAndMouseEvents(archive, TagText,
                           {&EventDblClick, &EventMouseDown, &EventMouseMove, &EventMouseUp});
}

void CZedavUvezOb::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (!tag.Read()) {
        ReadUntagged(archive);
        return;
    }
    const int schema = tag.GetSchema();
    archive >> Color >> AutoRecord >> ReportLock >> PrintScale >> ReservedWord;
    // The groups build on each other: a record of schema 2 passes this test and the next, but not
    // those for layers and mouse events. Fields of a skipped group keep the values they had before
    // loading.
    if (schema >= kSchemaScroll) {
        WORD width, height;
        archive >> ScrollBars >> width >> height;
        ScrollWidth = width;
        ScrollHeight = height;
    }
    if (schema >= kSchemaEventsAndFont) {
        EventInitialize.Serialize(archive);
        EventTerminate.Serialize(archive);
        EventClick.Serialize(archive);
        FourthEvent.Serialize(archive);
        Font.Serialize(archive);
        archive >> CursorPointer;
        ToolTipText = archive.ReadString();
        archive >> HelpContextID;
        FormCode = archive.ReadString();
    }
    CreateLayers();
    if (schema >= kSchemaLayers) m_layers->Serialize(archive);
    // Covers both a record from before the layer group and a stored list that was empty; after a
    // tagged load there is at least the default layer.
    if (m_layers->GetSize() == 0) m_layers->AddDefaultLayer();
    if (schema >= kSchemaTagAndMouse)
        ReadTagAndMouseEvents(archive, TagText,
                              {&EventDblClick, &EventMouseDown, &EventMouseMove, &EventMouseUp});
}

// Only the colour is always present. Each further group is read when its marker is found, in the
// order second, first, third; without the marker its fields keep their values. The layer list is
// not touched here.
void CZedavUvezOb::ReadUntagged(CArchive& archive) {
    archive >> Color;
    if (CSerialMarker(archive, CSerialMarker::kSecond).Check()) archive >> AutoRecord;
    if (CSerialMarker(archive, CSerialMarker::kFirst).Check()) archive >> ReportLock >> PrintScale;
    if (CSerialMarker(archive, CSerialMarker::kThird).Check()) archive >> ReservedWord;
}
