// The automation entries of the form object base, its tag value and its hot-spot markers.
#include "formmodel/hyperob.h"
#include "formmodel/layerfmt.h"
#include "platform/framework/gdi/dc.h"
#include "platform/framework/gdi/syscolor.h"

namespace {
// Exposes the form object to automation by numeric id. The table pairs each name with an id, and
// the get, set and invoke methods switch on those ids and hand unknown ones to the base class. The
// four edge ids are dealt with before the switches, on a local copy of the rectangle. Setters that
// change what is drawn end in an update, while those for cursor, help, tip, tag, group and layer
// only store the value.
enum HyperObDispatchId : LONG {
    kOnUpdateResize = 1281,
    kOnUpdate = 1282,
    kMove = 1283,
    kLeft = 1284,
    kTop = 1285,
    kRight = 1286,
    kBottom = 1287,
    kEnable = -514,
    kVisible = 1288,
    kCursorPointer = 1289,
    kHelpContextId = 1290,
    kToolTipText = 1291,
    kBackColor = -501,
    kForeColor = -513,
    kFont = -512,
    kLayerName = 1292,
    kRunInitialize = 1293,
    kRunPumpData = 1294,
    kTag = 1295,
    kGroupId = 1309,
    kLayerId = 1310,
    kRotateAngle = 1296,
};

// An id listed here needs a case in the get and set methods or in the invoke method, otherwise it
// falls through to the base class. LayerName is the one entry whose last field is true, and
// SetDispatchProperty refuses it.
constexpr DispatchEntry kEntries[] = {
    {"OnUpdateResize", kOnUpdateResize, kDispatchMethod, VT_EMPTY, false},
    {"OnUpdate", kOnUpdate, kDispatchMethod, VT_EMPTY, false},
    {"Move", kMove, kDispatchMethod, VT_EMPTY, false},
    {"Left", kLeft, kDispatchProperty, VT_I4, false},
    {"Top", kTop, kDispatchProperty, VT_I4, false},
    {"Right", kRight, kDispatchProperty, VT_I4, false},
    {"Bottom", kBottom, kDispatchProperty, VT_I4, false},
    {"Enable", kEnable, kDispatchProperty, VT_I4, false},
    {"Visible", kVisible, kDispatchProperty, VT_I4, false},
    {"CursorPointer", kCursorPointer, kDispatchProperty, VT_I4, false},
    {"HelpContextID", kHelpContextId, kDispatchProperty, VT_I4, false},
    {"ToolTipText", kToolTipText, kDispatchProperty, VT_BSTR, false},
    {"BackColor", kBackColor, kDispatchProperty, VT_I4, false},
    {"ForeColor", kForeColor, kDispatchProperty, VT_I4, false},
    {"Font", kFont, kDispatchProperty, VT_BSTR, false},
    {"LayerName", kLayerName, kDispatchProperty, VT_BSTR, true},
    {"RunInitialize", kRunInitialize, kDispatchMethod, VT_EMPTY, false},
    {"RunPumpData", kRunPumpData, kDispatchMethod, VT_EMPTY, false},
    {"Tag", kTag, kDispatchProperty, VT_EMPTY, false}, // a variant
    {"GroupID", kGroupId, kDispatchProperty, VT_I4, false},
    {"LayerID", kLayerId, kDispatchProperty, VT_I4, false},
    {"RotateAngle", kRotateAngle, kDispatchProperty, VT_R8, false},
};

// Returns a pointer into the caller's rectangle, so the same lookup serves reading and writing.
// Null means the id is not an edge and the caller goes on to its switch.
LONG* Edge(CRect& rect, LONG id) {
    switch (id) {
    case kLeft:
        return &rect.left;
    case kTop:
        return &rect.top;
    case kRight:
        return &rect.right;
    case kBottom:
        return &rect.bottom;
    default:
        return nullptr;
    }
}
} // namespace

void CHotSpot::Draw(CDC& dc) const {
    DCPen pen{PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT)};
    const DCPen previous = dc.SelectPen(pen);
    // With a null brush the rectangle's inside is left unpainted, so only the one-pixel frame
    // appears over the object.
    const DCBrush brush = dc.SelectBrush(DCBrush{BS_NULL});
    dc.Rectangle(area);
    dc.SelectPen(previous);
    dc.SelectBrush(brush);
}

// Marker areas are absolute, so they follow the object only when this runs. With the object's left
// at 100 and an offset of 5, a marker of the default size covers 105 up to but not including 112.
std::vector<std::unique_ptr<CHotSpot>>& CHyperOb::GetPointData() {
    if (!HotSpots.empty()) {
        CRect rect;
        GetRect(rect, nullptr);
        for (const std::unique_ptr<CHotSpot>& spot : HotSpots)
            spot->Reposition(rect);
    }
    return HotSpots;
}

// Tests the areas as they were last placed and does not reposition them; the first marker that
// claims the point ends the search.
UINT CHyperOb::GetHotSpotCursor(int x, int y) {
    for (const std::unique_ptr<CHotSpot>& spot : HotSpots)
        if (spot->Claims(CPoint(x, y))) return kHotSpotCursor;
    return 0;
}

CVariant CHyperOb::GetTag() const {
    return Tag.IsEmpty() ? CVariant::FromString(TagText) : Tag;
}

void CHyperOb::SetTag(const CVariant& value) {
    // Only a string updates TagText. After "a" and then the number 5, TagText still holds "a", but
    // GetTag returns 5 because a filled Tag comes first.
    if (value.GetType() == VT_BSTR) TagText = value.ToString();
    Tag = value;
    // Resolving the reference now keeps the tag from depending on the caller's variable after the
    // call.
    if (Tag.IsReference()) Tag = (Tag.GetType() & VT_ARRAY) ? CVariant() : CVariant(Tag.Value());
}

void CHyperOb::GetDispatchEntries(std::vector<DispatchEntry>& entries) const {
    CHyperBaseOb::GetDispatchEntries(entries);
    entries.insert(entries.end(), std::begin(kEntries), std::end(kEntries));
}

BOOL CHyperOb::GetDispatchProperty(LONG id, CVariant& value) {
    CRect rect;
    GetRect(rect, nullptr);
    if (LONG* edge = Edge(rect, id)) {
        value = CVariant::FromLong(*edge);
        return TRUE;
    }
    switch (id) {
    case kEnable:
        value = CVariant::FromLong(Enable.GetLong());
        return TRUE;
    case kVisible:
        value = CVariant::FromLong(Visible.GetLong());
        return TRUE;
    case kCursorPointer:
        value = CVariant::FromLong(CursorPointer);
        return TRUE;
    case kHelpContextId:
        value = CVariant::FromLong(HelpContextID);
        return TRUE;
    case kToolTipText:
        value = CVariant::FromString(ToolTipText);
        return TRUE;
    case kBackColor:
        // The default colour has all bits set, so a script reads it as -1.
        value = CVariant::FromLong(LONG(BackColor));
        return TRUE;
    case kForeColor:
        value = CVariant::FromLong(LONG(ForeColor));
        return TRUE;
    case kFont:
        value = CVariant::FromString(FormatLogFontText(*Font.GetLogFont()));
        return TRUE;
    case kLayerName: {
        const CLayerFmt* layers = GetFormLayers();
        // A missing layer list or an unknown layer id gives an empty string, and the read still
        // succeeds.
        const CLayer* layer = layers ? layers->GetLayer(LayerID) : nullptr;
        value = CVariant::FromString(layer ? layer->name : std::string());
        return TRUE;
    }
    case kTag:
        value = GetTag();
        return TRUE;
    case kGroupId:
        value = CVariant::FromLong(GroupID);
        return TRUE;
    case kLayerId:
        value = CVariant::FromLong(LayerID);
        return TRUE;
    case kRotateAngle:
        // Reading the angle does not create a tracker; without one the answer is 0.
        value = CVariant::FromDouble(Tracker ? Tracker->m_angle : 0.0);
        return TRUE;
    default:
        return CHyperBaseOb::GetDispatchProperty(id, value);
    }
}

BOOL CHyperOb::SetDispatchProperty(LONG id, const CVariant& value) {
    CRect rect;
    GetRect(rect, nullptr);
    if (LONG* edge = Edge(rect, id)) {
        *edge = value.ToLong();
        // Only the named edge changes, so this resizes and does not move: setting Left from 10 to
        // 30 with Right at 110 shrinks the width from 100 to 80.
        SetObjectRect(rect);
        UpdateObject(TRUE, 0);
        return TRUE;
    }
    // An unchanged colour causes no update. Writing -1 brings back the default colour.
    const auto setColour = [this, &value](COLORREF& colour) {
        const COLORREF wanted = COLORREF(value.ToLong());
        if (wanted == colour) return;
        colour = wanted;
        UpdateObject(TRUE, 0);
    };
    const auto setSwitch = [this, &value](CEquationValue& record) {
        // The comparison uses the record's current value, so a record that already yields the
        // wanted number keeps its content; otherwise a constant replaces it.
        if (record.GetLong() == value.ToLong()) return; // the same value: no update
        record.Set(CEquationValue::kConstant, std::to_string(value.ToLong()).c_str());
        Refresh();
    };
    switch (id) {
    case kEnable:
        setSwitch(Enable);
        return TRUE;
    case kVisible:
        setSwitch(Visible);
        return TRUE;
    case kCursorPointer:
        CursorPointer = int(value.ToLong());
        return TRUE;
    case kHelpContextId:
        HelpContextID = int(value.ToLong());
        return TRUE;
    case kToolTipText:
        ToolTipText = value.ToString();
        return TRUE;
    case kBackColor:
        setColour(BackColor);
        return TRUE;
    case kForeColor:
        setColour(ForeColor);
        return TRUE;
    case kFont:
        Font.SetFromText(value.ToString());
        Refresh();
        return TRUE;
    case kLayerName:
        return FALSE;
    case kTag:
        SetTag(value);
        return TRUE;
    case kGroupId:
        // Stores the number only: GroupRecord is not touched and nothing is redrawn.
        GroupID = value.ToLong();
        return TRUE;
    case kLayerId:
        LayerID = value.ToLong();
        return TRUE;
    case kRotateAngle:
        // The angle is in degrees and is stored as given; RotatePoints normalizes it when the
        // outline is turned.
        SetRotateAngle(value.ToDouble());
        Refresh();
        return TRUE;
    default:
        return CHyperBaseOb::SetDispatchProperty(id, value);
    }
}

BOOL CHyperOb::InvokeDispatchMethod(LONG id, const std::vector<CVariant>& arguments, CVariant& result) {
    // Cleared first, so a refused call or a method without a value leaves no old result behind.
    result = CVariant();
    switch (id) {
    case kOnUpdateResize:
    case kOnUpdate:
        UpdateObject(TRUE, 0);
        return TRUE;
    case kMove: {
        // Refused before anything changes; arguments after the second are ignored.
        if (arguments.size() < 2) return FALSE;
        CRect rect;
        GetRect(rect, nullptr);
        // The arguments are distances, not a position: 10 and -5 turn (10, 20, 60, 70) into (20,
        // 15, 70, 65), with the size unchanged.
        rect.OffsetRect(arguments[0].ToLong(), arguments[1].ToLong());
        SetObjectRect(rect);
        UpdateObject(TRUE, 0);
        return TRUE;
    }
    case kRunInitialize:
        // What the event returns is dropped; TRUE only says that the method is known.
        FireThroughView(EventInitialize);
        return TRUE;
    case kRunPumpData:
        FireThroughView(EventPumpData);
        return TRUE;
    default:
        return CHyperBaseOb::InvokeDispatchMethod(id, arguments, result);
    }
}
