/*
 * Stores and loads numbers, strings and graphs of CObject instances as a byte stream in which a
 * class or object appears in full once and afterwards as an index. Writer and reader number
 * classes and objects in one common sequence from 1 and never transmit the numbers of new entries,
 * so each Serialize must read in exactly the order it wrote. Loading finds classes by name in a
 * process-wide registry, so they must be registered first. Unusable data raises a
 * CArchiveException that carries a byte offset.
 */
#include "platform/core/archive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The first number of an object record: 0 is a null pointer, 0xFFFF announces a class description,
// a set top bit marks the index of a known class, and other values are the index of a known
// object. 0x7FFF says that the index follows as a DWORD, with its class flag in bit 31.
constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Escapes of the string length: 0xFF in the byte means that a WORD follows, and 0xFFFF in that
// WORD means that a DWORD follows. 0xFFFE in the WORD marks a Unicode string, which the reader
// refuses.
constexpr BYTE kLongStringByte = 0xFF;
constexpr WORD kUnicodeStringWord = 0xFFFE;
constexpr WORD kLongStringWord = 0xFFFF;
// Nested objects an archive reads or writes inside one another before it refuses the data.
constexpr int kMaxObjectDepth = 256;
// The longest class name an archive accepts.
constexpr WORD kMaxClassNameLength = 64;

struct Registry {
    std::mutex lock;
    std::map<std::string, const CRuntimeClass*, std::less<>> classes;
};
// Made on first use, so classes can register during static initialization whatever the order of
// the source files.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(value));
    return text;
}

} // namespace

// With no base class it ends the walk of IsDerivedFrom, and with no create function ReadNewClass
// refuses it.
const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

// Classes are compared by address, and a class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

// Only the pointer is kept, so the runtime class must outlive its lookups. A second class of the
// same name replaces the first.
void CRuntimeClass::Register(const CRuntimeClass* runtimeClass) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.classes[runtimeClass->m_lpszClassName] = runtimeClass;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.classes.find(className);
    return it == registry.classes.end() ? nullptr : it->second;
}

const char* CArchiveException::CauseName(Cause cause) {
    switch (cause) {
    case endOfFile:
        return "unexpected end of the data";
    case badClass:
        return "unknown or unexpected class";
    case badSchema:
        return "unsupported schema";
    case badIndex:
        return "bad object index";
    case badFormat:
        return "bad data format";
    }
    return "archive error";
}

// Builds texts such as "Archive error at byte 12: bad object index (reference 7)".
CArchiveException::CArchiveException(Cause cause, std::size_t offset, const std::string& detail)
    : std::runtime_error("Archive error at byte " + std::to_string(offset) + ": " + CauseName(cause) +
                         (detail.empty() ? std::string() : " (" + detail + ")")),
      m_cause(cause), m_offset(offset) {}

CArchive::CArchive(std::vector<BYTE> bytes) : m_mode(load), m_bytes(std::move(bytes)) {
    m_data = m_bytes.data();
    m_size = m_bytes.size();
    m_loaded.push_back({}); // index 0: the null object
}

// Reads the caller's buffer without copying it, so the buffer must outlive the archive's use. Null
// data counts as empty whatever the size says.
CArchive::CArchive(const BYTE* data, std::size_t size) : m_mode(load), m_data(data), m_size(data ? size : 0) {
    m_loaded.push_back({}); // index 0: the null object
}

CArchive::CArchive() : m_mode(store) {}

CArchive::~CArchive() = default;

// Reports the current position. Methods that have already read past the faulty item throw directly
// with the offset they saved.
void CArchive::Fail(CArchiveException::Cause cause, const std::string& detail) const {
    throw CArchiveException(cause, GetPosition(), detail);
}

// Moves only the read position; the numbering of objects already loaded stays as it is. The
// position just behind the last byte is allowed.
void CArchive::Seek(std::size_t position) {
    if (IsStoring()) Fail(CArchiveException::badFormat, "seek in a storing archive");
    if (position > m_size)
        Fail(CArchiveException::endOfFile, "seek to " + std::to_string(position) + " beyond the end");
    m_position = position;
}

void CArchive::FailRequired(std::size_t count) const {
    Fail(CArchiveException::endOfFile,
         std::to_string(count) + " bytes needed, " + std::to_string(GetRemaining()) + " left");
}

// Steps over the next count bytes if they equal those at an earlier position, which lets a caller
// reuse what it decoded there. The earlier block must end at or before the current position; the
// test subtracts so that a huge count cannot overflow. On false the position has not moved.
bool CArchive::SkipRepeated(std::size_t position, std::size_t count) {
    if (!IsLoading() || position > m_position || count > m_position - position || count > GetRemaining())
        return false;
    if (std::memcmp(m_data + position, m_data + m_position, count) != 0) return false;
    m_position += count;
    return true;
}

void CArchive::Read(void* out, std::size_t count) {
    if (IsStoring()) Fail(CArchiveException::badFormat, "read from a storing archive");
    Require(count);
    // An empty archive may have a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (count) std::memcpy(out, m_data + m_position, count);
    m_position += count;
}

void CArchive::Write(const void* data, std::size_t count) {
    if (IsLoading()) FailWriteWhileLoading();
    if (count == 0) return;
    const std::size_t at = m_length;
    std::memcpy(Room(count), data, count);
    m_length = at + count;
}

// Prepares the archive for a new stream while keeping the buffer's memory. The object and class
// tables must be emptied along with the bytes, otherwise the new stream would refer to indices it
// never defined.
void CArchive::Restart() {
    if (IsLoading()) FailWriteWhileLoading();
    m_length = 0;
    m_nextIndex = 1;
    m_storedObjects.clear();
    m_storedClasses.clear();
    m_objectDepth = 0;
    m_references.clear();
    m_lastReference = 0;
    m_revision = 0;
}

void CArchive::Grow(std::size_t count) {
    // The room reserved is taken first; past it the buffer at least doubles.
    constexpr std::size_t kFirstRoom = 256;
    const std::size_t needed = m_length + count;
    // The size of m_bytes is the room and m_length the part in use. With size and capacity 256,
    // 250 bytes used and 10 more wanted, 260 are needed but doubling gives 512.
    m_bytes.resize(std::max({needed, m_bytes.capacity(), 2 * m_bytes.size(), kFirstRoom}));
}

void CArchive::FailWriteWhileLoading() const {
    Fail(CArchiveException::badFormat, "write to a loading archive");
}

CArchive& CArchive::operator<<(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return WriteScalar(bits);
}

CArchive& CArchive::operator>>(WORD& v) {
    if (m_compact)
        v = WORD(ReadVarUInt(0xFFFF));
    else
        ReadScalar(v);
    return *this;
}

CArchive& CArchive::operator>>(short& v) {
    if (m_compact) {
        v = short(UnZigZag(ReadVarUInt(0xFFFF)));
        return *this;
    }
    WORD w;
    ReadScalar(w);
    v = short(w);
    return *this;
}

// Decodes seven bits a byte, lowest first, while the top bit says that another byte follows: 0xAC
// 0x02 gives 44 + (2 << 7) = 300. Five bytes can carry 35 bits, so the value is gathered in 64
// bits and compared with the maximum before it is narrowed.
DWORD CArchive::ReadLongVarUInt(DWORD maximum) {
    if (IsStoring()) Fail(CArchiveException::badFormat, "read from a storing archive");
    const std::size_t at = m_position;
    const BYTE* const in = m_data + at;
    const std::size_t available = std::min(m_size - at, kMaxVarUIntBytes);
    std::uint64_t value = 0;
    for (std::size_t i = 0;; ++i) {
        // Tested before the end of the data, so an overlong number is a format error even when the
        // data stops right behind it.
        if (i == kMaxVarUIntBytes)
            throw CArchiveException(CArchiveException::badFormat, at, "a number longer than 5 bytes");
        if (i == available) {
            m_position = m_size;
            Fail(CArchiveException::endOfFile, "a number cut off");
        }
        const BYTE byte = in[i];
        value |= std::uint64_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            m_position = at + i + 1;
            break;
        }
    }
    if (value > maximum) {
        // Goes back to the start of the number, because Fail reports the current position.
        m_position = at;
        FailTooLarge(value, maximum);
    }
    return DWORD(value);
}

void CArchive::FailTooLarge(std::uint64_t value, DWORD maximum) const {
    Fail(CArchiveException::badFormat,
         "the number " + std::to_string(value) + " above its largest value " + std::to_string(maximum));
}

CArchive& CArchive::operator>>(double& v) {
    std::uint64_t bits;
    ReadScalar(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// Outside compact mode, 254 bytes take a one-byte length, 255 take 0xFF and a WORD, and 65534
// already need the DWORD, since 0xFFFE in the WORD would read as the Unicode mark.
void CArchive::WriteString(std::string_view text) {
    const std::size_t length = text.size();
    if (m_compact) {
        if (length > 0xFFFFFFFFu) Fail(CArchiveException::badFormat, "string longer than 4 GB");
        WriteVarUInt(DWORD(length));
    } else if (length < kLongStringByte) {
        *this << BYTE(length);
    } else if (length < kUnicodeStringWord) {
        *this << kLongStringByte << WORD(length);
    } else {
        if (length > 0xFFFFFFFFu) Fail(CArchiveException::badFormat, "string longer than 4 GB");
        *this << kLongStringByte << kLongStringWord << DWORD(length);
    }
    Write(text.data(), length);
}

std::string CArchive::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

void CArchive::ReadString(std::string& text) {
    text = ReadStringView();
}

// Mirrors the length forms of WriteString. The result is not compared with the bytes left, which
// is up to the caller.
std::size_t CArchive::ReadStringLength() {
    if (m_compact) return ReadVarUInt(0xFFFFFFFFu);
    const std::size_t at = GetPosition();
    BYTE shortLength;
    *this >> shortLength;
    std::size_t length = shortLength;
    if (shortLength == kLongStringByte) {
        WORD wordLength;
        *this >> wordLength;
        length = wordLength;
        if (wordLength == kUnicodeStringWord)
            throw CArchiveException(CArchiveException::badFormat, at, "Unicode string");
        if (wordLength == kLongStringWord) {
            DWORD longLength;
            *this >> longLength;
            length = longLength;
        }
    }
    return length;
}

void CArchive::WriteCount(std::size_t count) {
    if (count > 0xFFFFFFFFu) Fail(CArchiveException::badFormat, "more than 2^32 elements");
    *this << DWORD(count);
}

// minBytesEach is the least an element can occupy: with 100 bytes left and 4 each, 25 passes and
// 26 fails. This stops a damaged count before a caller allocates for it. Dividing avoids an
// overflow, and 0 turns the check off.
DWORD CArchive::ReadCount(std::size_t minBytesEach) {
    DWORD count;
    *this >> count;
    if (minBytesEach && count > GetRemaining() / minBytesEach)
        Fail(CArchiveException::badFormat, "a count of " + std::to_string(count) + " beyond the " +
                                               std::to_string(GetRemaining()) + " bytes left");
    return count;
}

void CArchive::WriteBytes(const std::vector<BYTE>& bytes) {
    WriteCount(bytes.size());
    Write(bytes.data(), bytes.size());
}

std::vector<BYTE> CArchive::ReadBytes() {
    const DWORD length = ReadCount(1);
    // Within bounds because ReadCount(1) has limited the length to the bytes left.
    std::vector<BYTE> bytes(m_data + m_position, m_data + m_position + length);
    m_position += length;
    return bytes;
}

void CArchive::WriteReference(DWORD reference) {
    NoteReference(reference);
    *this << reference;
}

void CArchive::NoteNewReference(DWORD reference) {
    m_references.insert(reference);
    m_lastReference = reference;
}

// Translates a stored reference and remembers the pair. The reference map must have been set
// before.
DWORD CArchive::MapReference(DWORD stored) {
    auto it = m_referenceMap->find(stored);
    if (it == m_referenceMap->end()) Fail(CArchiveException::badIndex, "reference " + std::to_string(stored));
    m_lastReference = stored;
    m_lastMapped = it->second;
    return it->second;
}

// The first use of a class writes its schema and name and takes an index; later uses write only
// the tag, 0x8001 for index 1. Index 0x7FFF needs the long form, as with the class bit it would
// become 0xFFFF, the new class tag. ReadNewClass refuses empty names and names over 64 bytes.
void CArchive::WriteClassRecord(const CRuntimeClass* runtimeClass) {
    auto known = m_storedClasses.find(runtimeClass);
    if (known != m_storedClasses.end()) {
        if (known->second < kBigObjectTag)
            *this << WORD(kClassTag | known->second);
        else
            *this << kBigObjectTag << DWORD(kBigClassTag | known->second);
        return;
    }
    const std::string_view name = runtimeClass->m_lpszClassName;
    *this << kNewClassTag << runtimeClass->m_wSchema << WORD(name.size());
    Write(name.data(), name.size());
    m_storedClasses[runtimeClass] = m_nextIndex++;
}

void CArchive::WriteObject(const CObject* object) {
    if (IsLoading()) Fail(CArchiveException::badFormat, "write to a loading archive");
    if (!object) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so each must stay alive until storing ends; another
    // object at a reused address would be written as a reference to the old one.
    auto known = m_storedObjects.find(object);
    if (known != m_storedObjects.end()) {
        if (known->second < kBigObjectTag)
            *this << WORD(known->second);
        else
            *this << kBigObjectTag << DWORD(known->second);
        return;
    }
    // The reader's limit: objects nested deeper than it reads are refused before anything is written.
    if (m_objectDepth >= kMaxObjectDepth) Fail(CArchiveException::badFormat, "objects nested too deeply");
    WriteClassRecord(object->GetRuntimeClass());
    // Numbered after its class and before its contents, as the reader does it. An object that
    // leads back to itself then finds its index here instead of recursing without end.
    m_storedObjects[object] = m_nextIndex++;
    ++m_objectDepth;
    try {
        const_cast<CObject*>(object)->Serialize(*this);
    } catch (...) {
        --m_objectDepth;
        throw;
    }
    --m_objectDepth;
}

// Brings both forms to one layout with the class flag in bit 31: 0x8001 becomes 0x80000001, and
// 0x0005 stays 5.
DWORD CArchive::ReadRecordTag(WORD tag) {
    if (tag == kBigObjectTag) {
        DWORD big;
        *this >> big;
        return big;
    }
    return (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);
}

const CRuntimeClass* CArchive::ReadNewClass() {
    const std::size_t at = GetPosition();
    WORD schema, nameLength;
    *this >> schema >> nameLength;
    if (nameLength == 0 || nameLength > kMaxClassNameLength)
        throw CArchiveException(CArchiveException::badClass, at,
                                "class name of " + std::to_string(nameLength) + " bytes");
    std::string name(nameLength, '\0');
    Read(name.data(), nameLength);
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name);
    // A class that cannot create objects is treated like an unknown one.
    if (!runtimeClass || !runtimeClass->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass, at, "class \"" + name + "\" is not known");
    if (schema != runtimeClass->m_wSchema)
        throw CArchiveException(CArchiveException::badSchema, at,
                                "class " + name + " schema " + std::to_string(schema) + ", expected " +
                                    std::to_string(runtimeClass->m_wSchema));
    // A class slot has a class and no object, an object slot the reverse; ReadObject tells them
    // apart by this. The class takes its slot before its object, matching the writer.
    m_loaded.push_back({runtimeClass, nullptr});
    return runtimeClass;
}

// Returns null for a null record, an earlier object for a reference, or a new object that the
// caller then owns. m_lastReadWasReference tells the last two apart, so that a shared object is
// not taken into ownership twice.
CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
    if (IsStoring()) Fail(CArchiveException::badFormat, "read from a storing archive");
    m_lastReadWasReference = false;
    const std::size_t at = GetPosition();
    WORD firstWord;
    *this >> firstWord;
    // The new class tag is kept from ReadRecordTag, which would turn 0xFFFF into a class index of
    // 0x7FFF.
    const DWORD tag = firstWord == kNewClassTag ? kBigClassTag : ReadRecordTag(firstWord);
    if (!(tag & kBigClassTag)) {
        if (tag == 0) return nullptr;
        if (tag >= m_loaded.size() || !m_loaded[tag].object)
            throw CArchiveException(CArchiveException::badIndex, at, "no object with index " + Hex(tag));
        CObject* earlier = m_loaded[tag].object;
        if (requested && !earlier->IsKindOf(requested))
            throw CArchiveException(CArchiveException::badClass, at,
                                    std::string(earlier->GetRuntimeClass()->m_lpszClassName) + " is not a " +
                                        requested->m_lpszClassName);
        m_lastReadWasReference = true;
        return earlier;
    }
    const CRuntimeClass* runtimeClass = nullptr;
    if (firstWord == kNewClassTag) {
        runtimeClass = ReadNewClass();
    } else {
        const DWORD index = tag & ~kBigClassTag;
        if (index >= m_loaded.size() || !m_loaded[index].runtimeClass || m_loaded[index].object)
            throw CArchiveException(CArchiveException::badIndex, at, "no class with index " + Hex(index));
        runtimeClass = m_loaded[index].runtimeClass;
    }
    return ReadNewObject(runtimeClass, requested, at);
}

// Checks the class before creating anything, so a mismatch leaves no object behind.
CObject* CArchive::ReadNewObject(const CRuntimeClass* runtimeClass, const CRuntimeClass* requested,
                                 std::size_t at) {
    if (requested && !runtimeClass->IsDerivedFrom(requested))
        throw CArchiveException(CArchiveException::badClass, at,
                                std::string(runtimeClass->m_lpszClassName) + " is not a " +
                                    requested->m_lpszClassName);
    if (m_objectDepth >= kMaxObjectDepth)
        throw CArchiveException(CArchiveException::badFormat, at, "objects nested too deeply");
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    const std::size_t index = m_loaded.size();
    // Entered before Serialize runs, so that contents referring back to this object find it and
    // nested objects get the indices that follow.
    m_loaded.push_back({nullptr, object.get()});
    ++m_objectDepth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_objectDepth;
        m_loaded.resize(index); // the failed object and what it read are gone
        throw;
    }
    --m_objectDepth;
    // Nested reads inside Serialize may have set the flag; it has to describe this object again.
    m_lastReadWasReference = false;
    return object.release();
}
