#pragma once
// Bounded readers and writers of little-endian resource data, used by the record codecs.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/win32types.h"
#include "plugin/records/records.h"

class CPrivateHeap;

namespace kestrum {

// Reads a resource's bytes; a read that would pass the end fails, reads nothing and marks the reader.
class CByteReader {
public:
    CByteReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos >= m_size; }
    std::size_t Pos() const { return m_pos; }
    std::size_t Size() const { return m_size; }
    const BYTE* Here() const { return m_data + (m_pos < m_size ? m_pos : m_size); }
    bool Has(std::size_t bytes) const { return m_ok && m_pos <= m_size && bytes <= m_size - m_pos; }
    void Seek(std::size_t pos) { m_pos = pos; }
    // Rounds the position up to a multiple of 4.
    void AlignDword() { m_pos = (m_pos + 3) & ~std::size_t(3); }
    bool Word(WORD& value);
    bool Dword(DWORD& value);
    bool Short(short& value);
    bool Byte(BYTE& value);
    bool PeekWord(WORD& value) const;
    bool Skip(std::size_t bytes);
    // A zero-terminated UTF-16 text converted to the code page; fails when no terminator lies inside.
    bool Text(std::string& text, UINT codePage);
    // `units` UTF-16 units (no terminator) converted to the code page.
    bool CountedText(std::size_t units, std::string& text, UINT codePage);
    // Copies `bytes` bytes into a new block (new[]); nullptr for 0 bytes.
    bool CopyBlock(std::size_t bytes, BYTE*& block);

private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// Writes into an encoder's buffer; a piece that does not fit marks the writer as overflowed.
class CByteWriter {
public:
    CByteWriter(BYTE* start, std::size_t capacity) : m_start(start), m_capacity(capacity) {}
    bool Overflow() const { return m_overflow; }
    std::size_t Pos() const { return m_pos; }
    BYTE* At(std::size_t pos) { return m_start + pos; }
    bool Fits(std::size_t bytes) const {
        return !m_overflow && bytes <= m_capacity && m_pos <= m_capacity - bytes;
    }
    // Fits, and when the bytes do not fit the writer counts as overflowed.
    bool Reserve(std::size_t bytes) {
        if (!Fits(bytes)) m_overflow = true;
        return !m_overflow;
    }
    bool Bytes(const void* data, std::size_t bytes);
    bool Word(WORD value);
    bool Dword(DWORD value);
    bool Byte(BYTE value) { return Bytes(&value, 1); }
    // Zero bytes up to the next multiple of 4.
    bool AlignDword();
    // The text in UTF-16 with its terminator.
    bool Text(const std::string& text, UINT codePage);
    // A word at an earlier position (lengths set last).
    void PatchWord(std::size_t pos, WORD value);

private:
    BYTE* m_start;
    std::size_t m_capacity;
    std::size_t m_pos = 0;
    bool m_overflow = false;
};

// The code page of a record's texts: the ANSI code page of its language, unless one code page was set
// for every record of the calling thread (0 again restores the languages' own).
UINT RecordCodePage(DWORD language);
void SetRecordCodePageForThread(UINT codePage);
// The code page of one record's texts: its own when it has one, else as above for its language.
UINT RecordCodePage(const CResWin32Base& record);

// Allocates an encoder buffer of `bytes` from the heap and stores it in *buffer (nullptr on failure);
// returns the buffer's first 4-byte boundary, zero-filled up to the end of the block.
BYTE* AllocBuildBuffer(CPrivateHeap* heap, std::size_t bytes, BYTE** buffer);
// Gives a buffer of AllocBuildBuffer back to the heap; *buffer becomes nullptr.
void FreeBuildBuffer(CPrivateHeap* heap, BYTE** buffer);

// A new owned copy of a block (new[]); nullptr for none or 0 bytes.
BYTE* CopyOwnedBlock(const BYTE* data, std::size_t bytes);

// The first buffer a growing encoder tries: most resources fit in it, and a buffer is zero-filled
// before every encode.
inline constexpr std::size_t kFirstBuildBuffer = 4096;

// The frame of a growing encoder: a buffer of `retry` times kBuildBufferStep bytes from the heap, and
// `encode(writer)` writing the record from its first 4-byte boundary. `encode` gives the byte count to
// report, or std::nullopt when the record cannot be written (the whole write is then aborted); a writer
// that overflowed asks for a larger buffer. Returns the BUILD_* bits.
//
// Smaller buffers are tried first, each eight times the last. An encode that did not overflow one of
// them ran exactly as it would in the full buffer (every write landed the same), so its result is
// taken; one that overflowed is run again in the next size, the last being the full buffer.
template <class Encode>
UINT BuildGrowing(DWORD retry, BYTE** buffer, DWORD* size, CPrivateHeap* heap, Encode encode) {
    const std::size_t total = std::size_t(retry) * kBuildBufferStep;
    for (std::size_t bytes = std::min(total, kFirstBuildBuffer);; bytes = std::min(total, bytes * 8)) {
        BYTE* start = AllocBuildBuffer(heap, bytes, buffer);
        if (!start) return BUILD_ABORT;
        CByteWriter w(start, bytes - std::size_t(start - *buffer));
        const std::optional<std::size_t> written = encode(w);
        if (w.Overflow() && bytes < total) {
            FreeBuildBuffer(heap, buffer);
            continue;
        }
        if (!written) return BUILD_ABORT;
        if (w.Overflow()) return BUILD_RETRY_LARGER | BUILD_FREE_BUFFER;
        *size = DWORD(*written);
        return BUILD_DONE;
    }
}

} // namespace kestrum
