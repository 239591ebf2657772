/*
 * Stores a form's layers and answers whether a layer is visible or locked. Loading takes the
 * header fields first, then the elements through the inherited SerializeList, and repairs the
 * result last, when the list size is known. The visibility and lock queries find their layer
 * through GetLayer, which resolves the special ids before it searches. The insertion layer is kept
 * as a position in the list while the queries take ids, and GetInsertionLayerId translates from
 * one to the other.
 */
#include "formmodel/layerfmt.h"

#include "formmodel/serialtag.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CLayerFmt, RUNTIME_CLASS(CHyperListFmt), 0)

namespace {
constexpr LONG kFirstLayerId = 0;
constexpr LONG kNoLayer = -1;
constexpr int kSchemaWithLockOthers = 1;
} // namespace

void CLayer::CopyFrom(const CListElement& other) {
    *this = static_cast<const CLayer&>(other);
}

BOOL CLayer::IsEqual(const CListElement& other) const {
    const auto& layer = static_cast<const CLayer&>(other);
    return name == layer.name && visible == layer.visible && locked == layer.locked;
}

void CLayer::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << WORD(id);
        archive.WriteString(name);
        archive << DWORD(visible) << DWORD(locked);
        return;
    }
    // Passing through a WORD keeps a loaded id within 0..65535, so it cannot be negative, which
    // GetLayer takes to mean the insertion layer.
    WORD storedId;
    archive >> storedId;
    id = storedId;
    name = archive.ReadString();
    archive >> visible >> locked;
}

CHyperListFmt& CLayerFmt::CopyFrom(const CHyperListFmt& other) {
    if (&other == this) return *this;
    CHyperListFmt::CopyFrom(other);
    // The base copies the elements only. The three layer fields follow when the source is a layer
    // list too; otherwise this list keeps its own.
    if (const auto* layers = dynamic_cast<const CLayerFmt*>(&other)) {
        lockOthers = layers->lockOthers;
        insertionIndex = layers->insertionIndex;
        nextId = layers->nextId;
    }
    return *this;
}

void CLayerFmt::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << WORD(insertionIndex) << WORD(nextId) << BYTE(lockOthers);
        SerializeList(archive);
        return;
    }
    const BOOL tagged = tag.Read();
    // SerializeList appends to what is there, so the old layers have to go first.
    RemoveAll();
    WORD word;
    archive >> word;
    insertionIndex = word;
    // Untagged data has no next id, and nextId keeps its present value.
    if (tagged) {
        archive >> word;
        nextId = word;
    }
    if (tag.GetSchema() >= kSchemaWithLockOthers) {
        BYTE byte;
        archive >> byte;
        lockOthers = byte;
    }
    SerializeList(archive);
    if (GetSize() == 0) AddDefaultLayer();
    if (insertionIndex < 0 || std::size_t(insertionIndex) >= GetSize()) insertionIndex = 0;
}

void CLayerFmt::AddDefaultLayer() {
    CLayer& layer = AddNew();
    layer.id = nextId++;
    layer.name = LoadResString(IDS_FORM_DEFAULT_LAYER);
    layer.visible = TRUE;
    layer.locked = FALSE;
}

LONG CLayerFmt::GetInsertionLayerId() const {
    if (insertionIndex < 0 || std::size_t(insertionIndex) >= GetSize()) return kNoLayer;
    return GetItem(insertionIndex)->id;
}

int CLayerFmt::FindLayerIndex(LONG id) const {
    for (std::size_t i = 0; i < GetSize(); ++i)
        if (GetItem(i)->id == id) return int(i);
    return -1;
}

CLayer* CLayerFmt::GetLayer(LONG id) const {
    if (id < 0) id = GetInsertionLayerId();
    // Id 0 is answered by position, not by search: with layers 3 and 5 in the list, GetLayer(0)
    // returns layer 3.
    if (id == kFirstLayerId) return GetSize() ? GetItem(0) : nullptr;
    const int index = FindLayerIndex(id);
    return index < 0 ? nullptr : GetItem(index);
}

BOOL CLayerFmt::IsLayerVisible(LONG id) const {
    const CLayer* layer = GetLayer(id);
    return layer ? layer->visible : FALSE;
}

BOOL CLayerFmt::IsLayerLocked(LONG id) const {
    // With lockOthers set, an id other than the insertion layer's counts as locked before any
    // lookup, even if no layer has it.
    if (lockOthers && id != GetInsertionLayerId()) return TRUE;
    const CLayer* layer = GetLayer(id);
    return layer ? layer->locked : FALSE;
}
