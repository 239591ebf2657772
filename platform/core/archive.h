#pragma once
// The class library's archive: objects, run-time classes and the byte layout of an archive stream
// (little-endian scalars, length-prefixed strings, object records with one shared index counter).
// A loading archive reads a bounded in-memory copy of a file and never reads past its end; a storing
// archive writes into a byte buffer, a few bytes at a time through a pointer into room it keeps ahead.
#include <cstddef>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/win32types.h"

class CArchive;
class CObject;

// A class that an archive can name: exact name, schema, base class and factory (null when the class
// cannot be created by name).
struct CRuntimeClass {
    const char* m_lpszClassName;
    WORD m_wSchema;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registry of classes that an archive may create by name. Classes join it through the explicit
    // Register...Classes() calls of start-up and of the test programs.
    static void Register(const CRuntimeClass* runtimeClass);
    static const CRuntimeClass* FromName(std::string_view className);
};

// The root of every object an archive writes or reads.
class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    virtual void Serialize(CArchive&) {}
    bool IsKindOf(const CRuntimeClass* runtimeClass) const {
        return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
    }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In a class body: the run-time class record and its accessor (and the factory).
#define DECLARE_SERIAL(class_name)                                                                           \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    const CRuntimeClass* GetRuntimeClass() const override {                                                  \
        return &class##class_name;                                                                           \
    }                                                                                                        \
    static CObject* CreateObject() {                                                                         \
        return new class_name;                                                                               \
    }

#define IMPLEMENT_SERIAL(class_name, base_class_record, schema)                                              \
    const CRuntimeClass class_name::class##class_name = {#class_name, WORD(schema), base_class_record,       \
                                                         &class_name::CreateObject};

// Why an archive refused its data or could not store it; `GetOffset` is the byte offset in the stream.
class CArchiveException : public std::runtime_error {
public:
    enum Cause { endOfFile, badClass, badSchema, badIndex, badFormat };
    CArchiveException(Cause cause, std::size_t offset, const std::string& detail = {});
    Cause GetCause() const { return m_cause; }
    std::size_t GetOffset() const { return m_offset; }
    static const char* CauseName(Cause cause);

private:
    Cause m_cause;
    std::size_t m_offset;
};

class CArchive {
public:
    enum Mode { load, store };
    // A loading archive over a copy of `bytes`.
    explicit CArchive(std::vector<BYTE> bytes);
    // A loading archive over `size` bytes at `data` that it does not copy: they must stay as they are
    // while the archive reads them.
    CArchive(const BYTE* data, std::size_t size);
    // A storing archive over an empty buffer.
    CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // The file side: position and length of the stream, an exact seek (loading only; a position past the
    // end is refused). Flushing changes nothing: reads and writes go straight to the stream.
    std::size_t GetPosition() const { return IsLoading() ? m_position : m_length; }
    std::size_t GetLength() const { return IsLoading() ? m_size : m_length; }
    std::size_t GetRemaining() const { return GetLength() - GetPosition(); }
    void Seek(std::size_t position);
    void Flush() {}

    // The bytes stored so far (loading: the archive's copy of the bytes it reads, if it has one).
    const std::vector<BYTE>& GetBuffer() const {
        if (IsStoring()) m_bytes.resize(m_length); // the room ahead is not part of the stream
        return m_bytes;
    }
    // Storing: the GetLength() bytes stored so far, where the archive holds them (valid until the next
    // write). Unlike GetBuffer it keeps the room ahead, which a stream written again then reuses as it is.
    const BYTE* GetStoredBytes() const { return m_bytes.data(); }
    // Storing: room for `bytes` in all, so that a stream of about that size is written without growing.
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
    // Storing: an empty stream again, as a new archive with the same settings starts it, keeping the room
    // it has (what it collected, the references, the revision and the objects stored, goes too).
    void Restart();

    void Read(void* out, std::size_t count);
    void Write(const void* data, std::size_t count);
    // Loading: whether the next `count` bytes are those read from `position` on (an earlier position);
    // if so, reads past them.
    bool SkipRepeated(std::size_t position, std::size_t count);
    // Throws endOfFile unless `count` more bytes are there to read.
    void Require(std::size_t count) const {
        if (count > GetRemaining()) [[unlikely]]
            FailRequired(count);
    }

    // Compact numbers: words, double words, counts, string and block lengths and references take a
    // variable length (7 bits a byte, low bits first, the high bit set on every byte but the last; signed
    // values zigzag-coded first, so small negative numbers stay short). Off by default, the class
    // library's fixed-width layout; the writer and the reader of a stream must agree on it.
    void SetCompactNumbers(bool compact) { m_compact = compact; }
    bool HasCompactNumbers() const { return m_compact; }

    // Storing: the newest revision of the stored layout that the data written needs from its reader (0 for
    // the first). A body that stores what an older reader would refuse raises it, so that the file can
    // say which reader it needs and an older one can name it as written by a newer version.
    void RequireRevision(int revision) {
        if (revision > m_revision) m_revision = revision;
    }
    int GetRequiredRevision() const { return m_revision; }

    CArchive& operator<<(BYTE v) { return WriteScalar(v); }
    CArchive& operator<<(WORD v) { return m_compact ? WriteVarUInt(v) : WriteScalar(v); }
    CArchive& operator<<(DWORD v) { return m_compact ? WriteVarUInt(v) : WriteScalar(v); }
    CArchive& operator<<(LONG v) { return m_compact ? WriteVarUInt(ZigZag(v)) : WriteScalar(DWORD(v)); }
    CArchive& operator<<(short v) { return m_compact ? WriteVarUInt(ZigZag(v)) : WriteScalar(WORD(v)); }
    CArchive& operator<<(double v);
    // Storing: the numbers one after another as `<<` writes each as a DWORD, with one look for room (a
    // body's run of numbers). A signed number is given as ZigZag makes it, as `<<` of a LONG writes it.
    CArchive& WriteNumbers(std::initializer_list<DWORD> values) {
        if (!m_compact) {
            for (DWORD v : values)
                WriteScalar(v);
            return *this;
        }
        if (IsLoading()) FailWriteWhileLoading();
        const std::size_t at = m_length;
        BYTE* const out = Room(kMaxVarUIntBytes * values.size());
        std::size_t n = 0;
        for (DWORD v : values)
            n += PutVarUInt(out + n, v);
        m_length = at + n;
        return *this;
    }
    // The compact form of a signed number (small negative numbers stay short).
    static DWORD ZigZag(LONG v) { return (DWORD(v) << 1) ^ DWORD(v < 0 ? 0xFFFFFFFFu : 0); }
    CArchive& operator>>(BYTE& v) { return ReadScalar(v); }
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(DWORD& v) {
        if (m_compact) {
            v = ReadVarUInt(0xFFFFFFFFu);
            return *this;
        }
        return ReadScalar(v);
    }
    CArchive& operator>>(LONG& v) {
        if (m_compact) {
            v = UnZigZag(ReadVarUInt(0xFFFFFFFFu));
            return *this;
        }
        DWORD d;
        ReadScalar(d);
        v = LONG(d);
        return *this;
    }
    CArchive& operator>>(short& v);
    CArchive& operator>>(double& v);

    // The archive string: a 1-, 3- or 7-byte length, then the bytes, no terminator.
    void WriteString(std::string_view text);
    std::string ReadString();
    // The same into `text`, whose buffer is reused.
    void ReadString(std::string& text);
    // The same where the archive holds it: valid while the bytes the archive reads stay.
    std::string_view ReadStringView() {
        const std::size_t length = m_compact ? ReadVarUInt(0xFFFFFFFFu) : ReadStringLength();
        Require(length); // never more than the bytes that are left
        const std::string_view text(reinterpret_cast<const char*>(m_data + m_position), length);
        m_position += length;
        return text;
    }

    // A count of elements that each take at least `minBytesEach` bytes: a count the bytes left cannot
    // hold is refused (badFormat) before anything is allocated for it.
    void WriteCount(std::size_t count);
    DWORD ReadCount(std::size_t minBytesEach);
    // A byte block: its 32-bit length, then the bytes.
    void WriteBytes(const std::vector<BYTE>& bytes);
    std::vector<BYTE> ReadBytes();

    // References to the rows of a table kept beside the data (e.g. file keys), 0 standing for none. A
    // storing archive collects every reference it wrote; a loading archive renumbers them through its
    // map (the rows' new numbers), refusing a reference the map does not hold (badIndex). Without a map
    // a reference reads as stored.
    void WriteReference(DWORD reference);
    // Collects a reference as WriteReference does, without writing it (WriteNumbers then writes it).
    void NoteReference(DWORD reference) {
        if (reference && reference != m_lastReference) [[unlikely]]
            NoteNewReference(reference);
    }
    DWORD ReadReference() {
        DWORD stored;
        *this >> stored;
        if (!m_referenceMap || stored == 0) return stored;
        if (stored == m_lastReference) return m_lastMapped;
        return MapReference(stored);
    }
    const std::set<DWORD>& GetReferences() const { return m_references; }
    void SetReferenceMap(const std::unordered_map<DWORD, DWORD>* map) {
        m_referenceMap = map;
        m_lastReference = 0;
    }

    // Object records. A new object read is owned by the caller; a back reference returns the object read
    // before (owned by whoever took it then) and sets `LastReadWasReference`. Objects nested inside one
    // another more than 256 deep are refused (badFormat) by both.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* requested);
    bool LastReadWasReference() const { return m_lastReadWasReference; }

    [[noreturn]] void Fail(CArchiveException::Cause cause, const std::string& detail) const;

private:
    // The longest compact number: 32 bits in 7-bit groups.
    static constexpr std::size_t kMaxVarUIntBytes = 5;

    // Storing: at least `count` bytes of room after the stream, where the next bytes are written. A stream
    // is written in many small pieces: each is a few stores through this pointer, and the length is
    // moved past them afterwards.
    BYTE* Room(std::size_t count) {
        if (m_bytes.size() - m_length < count) [[unlikely]]
            Grow(count);
        return m_bytes.data() + m_length;
    }
    void Grow(std::size_t count);
    template <typename T> CArchive& WriteScalar(T v) {
        if (IsLoading()) FailWriteWhileLoading();
        const std::size_t at = m_length;
        BYTE* const out = Room(sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out[i] = BYTE(v >> (8 * i));
        m_length = at + sizeof(T);
        return *this;
    }
    template <typename T> CArchive& ReadScalar(T& v) {
        // (A storing archive has nothing to read: Read refuses it.)
        BYTE bytes[sizeof(T)];
        const BYTE* in = m_data + m_position;
        if (m_size - m_position < sizeof(T)) [[unlikely]] {
            Read(bytes, sizeof(T));
            in = bytes;
        } else {
            m_position += sizeof(T);
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = T(value | (T(in[i]) << (8 * i)));
        v = value;
        return *this;
    }
    static LONG UnZigZag(DWORD v) { return LONG((v >> 1) ^ (0u - (v & 1))); }
    CArchive& WriteVarUInt(DWORD v) {
        if (IsLoading()) FailWriteWhileLoading();
        const std::size_t at = m_length;
        m_length = at + PutVarUInt(Room(kMaxVarUIntBytes), v);
        return *this;
    }
    // Puts the compact number `v` at `out` (room for kMaxVarUIntBytes); the bytes it took.
    static std::size_t PutVarUInt(BYTE* out, DWORD v) {
        std::size_t n = 0;
        while (v >= 0x80) {
            out[n++] = BYTE(v | 0x80);
            v >>= 7;
        }
        out[n++] = BYTE(v);
        return n;
    }
    [[noreturn]] void FailWriteWhileLoading() const;
    // A variable-length number up to `maximum`; a longer or larger one is refused (badFormat).
    // Numbers of up to three bytes (a body's numbers, its line numbers too) are read in line where
    // three bytes are left.
    static constexpr std::size_t kInlineVarUIntBytes = 3;
    DWORD ReadVarUInt(DWORD maximum) {
        // (A storing archive has nothing to read: its size to read is 0.)
        const std::size_t at = m_position;
        if (m_size - at >= kInlineVarUIntBytes) [[likely]] {
            const BYTE* const in = m_data + at;
            DWORD v = in[0];
            std::size_t length = 1;
            if (v >= 0x80) {
                v = (v & 0x7F) | DWORD(in[1] & 0x7F) << 7;
                length = 2;
                if (in[1] >= 0x80) {
                    if (in[2] >= 0x80) return ReadLongVarUInt(maximum);
                    v |= DWORD(in[2]) << 14;
                    length = 3;
                }
            }
            if (v > maximum) [[unlikely]]
                FailTooLarge(v, maximum);
            m_position = at + length;
            return v;
        }
        return ReadLongVarUInt(maximum);
    }
    DWORD ReadLongVarUInt(DWORD maximum);
    [[noreturn]] void FailRequired(std::size_t count) const;
    void NoteNewReference(DWORD reference);
    // ReadReference of a reference other than the last one.
    DWORD MapReference(DWORD stored);
    std::size_t ReadStringLength();
    [[noreturn]] void FailTooLarge(std::uint64_t value, DWORD maximum) const;
    void WriteClassRecord(const CRuntimeClass* runtimeClass);
    DWORD ReadRecordTag(WORD firstWord);
    const CRuntimeClass* ReadNewClass();
    CObject* ReadNewObject(const CRuntimeClass* runtimeClass, const CRuntimeClass* requested, std::size_t at);

    Mode m_mode;
    // Storing: the m_length bytes written, then room for more (cut off when the buffer is asked for).
    // Loading: a copy of the bytes read, when the archive owns them.
    mutable std::vector<BYTE> m_bytes;
    std::size_t m_length = 0;
    // Loading: the bytes read (in m_bytes or borrowed) and the reading position in them.
    const BYTE* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    // The shared index counter of classes and objects (index 0 is the null object).
    DWORD m_nextIndex = 1;
    std::map<const CObject*, DWORD> m_storedObjects;
    std::map<const CRuntimeClass*, DWORD> m_storedClasses;
    // Loading: what each index stands for (a class or an object).
    struct LoadedEntry {
        const CRuntimeClass* runtimeClass = nullptr;
        CObject* object = nullptr;
    };
    std::vector<LoadedEntry> m_loaded;
    bool m_lastReadWasReference = false;
    int m_objectDepth = 0;
    const std::unordered_map<DWORD, DWORD>* m_referenceMap = nullptr;
    std::set<DWORD> m_references;
    // The reference written or read last (and what it read as): texts side by side mostly name one file.
    DWORD m_lastReference = 0;
    DWORD m_lastMapped = 0;
    bool m_compact = false;
    int m_revision = 0;
};
