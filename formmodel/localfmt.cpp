/*
 * Copies, compares and stores the records of a form's local variables; the inherited SerializeList
 * calls CLocalVar::Serialize for each of them.
 */
#include "formmodel/localfmt.h"

IMPLEMENT_SERIAL(CLocalFmt, RUNTIME_CLASS(CHyperListFmt), 0)

void CLocalVar::CopyFrom(const CListElement& other) {
    const auto& v = static_cast<const CLocalVar&>(other);
    slot = v.slot;
    type = v.type;
    name = v.name;
    value = v.value;
    persistent = v.persistent;
}

BOOL CLocalVar::IsEqual(const CListElement& other) const {
    const auto& v = static_cast<const CLocalVar&>(other);
    return slot == v.slot && type == v.type && name == v.name && value == v.value &&
           persistent == v.persistent;
}

void CLocalVar::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << slot << type;
        archive.WriteString(name);
        archive.WriteString(value);
        archive << BYTE(persistent);
        return;
    }
    // The flag takes one byte in the stream, so it is read through a BYTE; reading straight into
    // the wider BOOL would swallow bytes of the next element.
    BYTE persistentByte;
    archive >> slot >> type;
    name = archive.ReadString();
    value = archive.ReadString();
    archive >> persistentByte;
    persistent = BOOL(persistentByte);
}
