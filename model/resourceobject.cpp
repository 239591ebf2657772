/*
 * Implements what the resource kinds inherit: comparing and scoring resources, display names, how
 * an object's memory is released, and the binary-module records. Those records sit in one
 * separately allocated block that the Edit functions create on first use, while the Get functions
 * return a shared static value as long as it is absent. The free functions at the end build names
 * and message texts.
 */
#include "model/resourceobject.h"

#include "platform/core/textformat.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "model/resourcekinds.h"
#include "platform/core/appcontext.h"
#include "platform/core/filetable.h"
#include "platform/core/resstrings.h"

CResourceObject::CResourceObject(int conditional, const CTextPiece& identifier)
    : m_identifier(identifier), m_conditional(conditional != 0) {}

CResourceObject::~CResourceObject() = default;

void* CResourceObject::operator new(std::size_t size) {
    return ::operator new(size);
}

void CResourceObject::operator delete(void* memory) {
    ::operator delete(memory);
}

void CResourceObject::operator delete(CResourceObject* resource, std::destroying_delete_t) {
    // Read before the destructor runs, because the object may not be touched afterwards. The
    // destructor is virtual, so the derived kind's part is destroyed as well.
    const bool inArena = resource->m_inArena;
    resource->~CResourceObject();
    if (!inArena) ::operator delete(resource);
}

CResourceObject::CBinaryParts& CResourceObject::EditBinaryParts() {
    if (!m_binary) m_binary = std::make_unique<CBinaryParts>();
    return *m_binary;
}

const CResourceBinaryOrigin& CResourceObject::GetBinaryOrigin() const {
    static const CResourceBinaryOrigin none;
    // The block may have been created for a string record alone, so its presence does not yet mean
    // that an origin was set.
    return m_binary && m_binary->hasOrigin ? m_binary->origin : none;
}

CResourceBinaryOrigin& CResourceObject::EditBinaryOrigin() {
    CBinaryParts& parts = EditBinaryParts();
    parts.hasOrigin = true;
    return parts.origin;
}

const BinaryStringRecord& CResourceObject::GetBinaryStringRecord() const {
    static const BinaryStringRecord none;
    return m_binary ? m_binary->stringRecord : none;
}

BinaryStringRecord& CResourceObject::EditBinaryStringRecord() {
    return EditBinaryParts().stringRecord;
}

void CResourceObject::SetBinaryStringRecord(const BinaryStringRecord& record) {
    const bool zero = record.blockId == 0 && record.blockWord == 0 && record.index == 0;
    // An all-zero record never causes an allocation, but it does overwrite the record of an
    // existing block, so that old values do not linger.
    if (!zero || m_binary) EditBinaryParts().stringRecord = record;
}

CResourceKey CResourceObject::GetKey() const {
    // The number is -1 until one is set, so keys taken earlier do not tell resources of one kind
    // apart.
    return CResourceKey(m_number, 0, m_typeCode);
}

bool CResourceObject::IsSameResource(const CResourceObject& other) const {
    return m_typeCode == other.m_typeCode && m_identifier.MatchesPieceNoCase(other.m_identifier);
}

int CResourceObject::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    // Same kind and identifier in differently named files give 0x10 + 0x80 + 0x40 = 0xD0, which
    // reaches MatchThreshold (0xC0). Same kind and file name without the identifier give only
    // 0xB0, so both kind and identifier are needed to reach it.
    int score = MatchBase;
    if (m_typeCode == other.m_typeCode) score += MatchSameKind;
    if (m_identifier.MatchesPieceNoCase(other.m_identifier)) score += MatchSameId;
    // One file key stands for one file name: only two keys need their names compared.
    const DWORD file = m_identifier.GetFileKey(), otherFile = other.m_identifier.GetFileKey();
    if (file == otherFile || files.HaveSameFileNamePart(file, otherFile)) score += MatchSameFile;
    return score;
}

void CResourceObject::EndDefinition(const CTextPiece&) {}

bool CResourceObject::HasTranslation(IProjectStorage*) {
    return false;
}

std::string CResourceObject::GetTypeName() const {
    return GetResourceTypeName(m_typeCode);
}

std::string CResourceObject::GetIdText() const {
    return m_identifier.GetSymbolOrText();
}

std::string CResourceObject::GetDisplayName() const {
    return GetTypeName() + ": " + GetIdText();
}

std::string GetResourceTypeName(int typeCode) {
    const CResourceKindInfo* kind = FindResourceKind(typeCode);
    return kind ? LoadResString(kind->nameId) : std::string();
}

namespace resmodel {

std::string FileNamePart(const std::string& path) {
    // Either separator counts, whichever comes last: "a\b/c.rc" gives "c.rc", and a path ending in
    // a separator gives an empty string.
    std::size_t p = path.find_last_of("\\/");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string MessageSuffix(const CResourceObject& resource) {
    return " (" + resource.GetDisplayName() + ")";
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatTextV(format, args);
    va_end(args);
    return out;
}

} // namespace resmodel
