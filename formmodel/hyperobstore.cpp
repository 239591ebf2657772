// The stored form of a form object's base fields (schema 8; every older schema and untagged data read).
#include "formmodel/eventtail.h"
#include "formmodel/groupinfo.h"
#include "formmodel/hyperob.h"
#include "formmodel/serialtag.h"
#include "formmodel/snappoints.h"

namespace {
constexpr int kSchemaPumpDataText = 1;
constexpr int kSchemaPumpDataRecord = 2;
constexpr int kSchemaEventsAndTips = 3;
constexpr int kSchemaInitialize = 4;
constexpr int kSchemaGroupAndRotation = 5;
constexpr int kSchemaReserved = 6;
constexpr int kSchemaTagAndMouse = 7;
constexpr int kSchemaLinksMended = 8;

// Reading through a signed short lets negative values survive: a stored 0xFFFF comes back as -1,
// not 65535. The sign matters for GroupID, which the tracker takes as grouped from 0 upwards.
LONG ReadInt16(CArchive& archive) {
    short value;
    archive >> value;
    return value;
}

// Four 16-bit values in the order ReadRect16 expects. Coordinates must lie within -32768..32767 to
// come back unchanged.
void WriteRect16(CArchive& archive, const CRect& r) {
    archive << short(r.left) << short(r.top) << short(r.right) << short(r.bottom);
}

CRect ReadRect16(CArchive& archive) {
    const LONG left = ReadInt16(archive);
    const LONG top = ReadInt16(archive);
    const LONG right = ReadInt16(archive);
    const LONG bottom = ReadInt16(archive);
    return {left, top, right, bottom};
}
} // namespace

void CHyperOb::SerializeFields(CArchive& archive) {
    if (archive.IsStoring())
        WriteFields(archive);
    else
        ReadFields(archive);
}

// The order of the writes is the format, and ReadFields must follow it step for step. Storing uses
// the newest layout in full, so a new field needs a new schema number and a matching threshold in
// ReadFields.
void CHyperOb::WriteFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    tag.Write();
    archive.WriteString(Code);
    const CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    WriteRect16(archive, tracker->m_rect);
    EventPumpData.Serialize(archive);
    EventClick.Serialize(archive);
    archive << LONG(CursorPointer);
    archive.WriteString(ToolTipText);
    archive << LONG(HelpContextID);
    Enable.Serialize(archive);
    Visible.Serialize(archive);
    EventInitialize.Serialize(archive);
    archive << short(GroupID) << BYTE(GroupRecord ? 1 : 0);
    if (GroupRecord) GroupRecord->Serialize(archive);
    archive << short(LayerID);
    SerializeLinks(archive);
    // No flag in the stream tells whether anchors follow. The reader makes the same GetAnchorSet
    // call, so an object has to give the same answer when storing and when loading.
    if (CSnapPointSet* anchors = GetAnchorSet(TRUE)) anchors->GetAnchors().Serialize(archive);
    archive << tracker->m_angle;
    // The frame rectangle is stored for a rotated object only; at angle 0 the reader uses the
    // plain rectangle instead.
    if (tracker->m_angle != 0.0) WriteRect16(archive, tracker->m_frameRect);
    // The length of the reserved block: 0 means that no bytes follow it.
    archive << BYTE(0);
    WriteTagAndMouseEvents(archive, TagText,
                           {&EventDblClick, &EventMouseDown, &EventMouseMove, &EventMouseUp});
}

// Blocks are gated by the schema that introduced them, so old data simply ends earlier and the
// later fields keep their present values. Untagged data has no code string, and Code is then left
// alone.
void CHyperOb::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    const BOOL tagged = tag.Read();
    const int schema = tag.GetSchema();
    if (tagged) Code = archive.ReadString();
    CObjectTracker* tracker = EnsureTracker();
    tracker->m_rect = ReadRect16(archive);
    if (schema >= kSchemaPumpDataRecord) {
        EventPumpData.Serialize(archive);
    } else if (schema == kSchemaPumpDataText) {
        // Schema 1 stored just the text, so the kind already in the object is kept.
        EventPumpData.Set(EventPumpData.GetKind(), archive.ReadString().c_str());
    }
    if (schema >= kSchemaEventsAndTips) {
        EventClick.Serialize(archive);
        LONG cursor, help;
        archive >> cursor;
        CursorPointer = cursor;
        ToolTipText = archive.ReadString();
        archive >> help;
        HelpContextID = help;
        Enable.Serialize(archive);
        Visible.Serialize(archive);
    }
    if (schema >= kSchemaInitialize) EventInitialize.Serialize(archive);
    // This must come before ReadGroupAndRotation, which replaces the frame only when the angle is
    // not 0.
    tracker->m_frameRect = tracker->m_rect;
    if (schema >= kSchemaGroupAndRotation) ReadGroupAndRotation(archive, schema);
    if (schema >= kSchemaReserved) {
        BYTE reserved;
        archive >> reserved;
        // Skips as many bytes as the length byte says, at most 255, so that the tag block after
        // them is read from the right place.
        std::vector<BYTE> skipped(reserved);
        if (reserved) archive.Read(skipped.data(), reserved);
    }
    if (schema >= kSchemaTagAndMouse)
        ReadTagAndMouseEvents(archive, TagText,
                              {&EventDblClick, &EventMouseDown, &EventMouseMove, &EventMouseUp});
}

// Works on Tracker directly, so ReadFields has to call EnsureTracker first.
void CHyperOb::ReadGroupAndRotation(CArchive& archive, int schema) {
    GroupID = ReadInt16(archive);
    BYTE hasGroup;
    archive >> hasGroup;
    GroupRecord.reset();
    if (hasGroup) {
        // The record is read while held locally: if reading throws, it is freed and GroupRecord
        // stays null instead of half filled.
        std::unique_ptr<CGroupInfo> record(CreateGroupRecord());
        record->Serialize(archive);
        GroupRecord = std::move(record);
    }
    LayerID = ReadInt16(archive);
    SerializeLinks(archive);
    if (CSnapPointSet* anchors = GetAnchorSet(TRUE)) {
        anchors->GetAnchors().Serialize(archive);
        // For schemas 5 to 7 a group record that comes with at least one anchor has its switch
        // turned off; from schema 8 on it stays as read.
        if (schema < kSchemaLinksMended && GroupRecord && anchors->GetAnchors().GetSize() > 0)
            GroupRecord->m_snapPointSwitch = FALSE;
    }
    double angle;
    archive >> angle;
    Tracker->m_angle = angle;
    if (angle != 0.0) Tracker->m_frameRect = ReadRect16(archive);
}
