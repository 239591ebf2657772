/*
 * Turns little-endian resource bytes into values and texts and back, and supplies the code pages
 * and buffers this needs. Failure is sticky on both sides: after one failed read Has refuses
 * everything, and after one overflow Fits does, so callers may chain calls and look at the outcome
 * once. Buffers from AllocBuildBuffer belong to the private heap and go back through
 * FreeBuildBuffer, while blocks from CopyOwnedBlock are released with delete[].
 */
#include "plugin/core/codec.h"

#include <cstdint>
#include <new>

#include "plugin/core/heap.h"
#include "plugin/core/textconv.h"

namespace kestrum {

bool CByteReader::Skip(std::size_t bytes) {
    if (!Has(bytes)) {
        m_ok = false;
        return false;
    }
    m_pos += bytes;
    return true;
}

bool CByteReader::Byte(BYTE& value) {
    if (!Has(1)) return m_ok = false;
    value = m_data[m_pos++];
    return true;
}

bool CByteReader::Word(WORD& value) {
    if (!Has(2)) return m_ok = false;
    // Built from single bytes, so odd positions and the host's byte order do not matter: 34 12
    // gives 0x1234.
    value = WORD(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return true;
}

bool CByteReader::Short(short& value) {
    WORD w = 0;
    if (!Word(w)) return false;
    value = static_cast<short>(w);
    return true;
}

bool CByteReader::Dword(DWORD& value) {
    if (!Has(4)) return m_ok = false;
    value = DWORD(m_data[m_pos]) | (DWORD(m_data[m_pos + 1]) << 8) | (DWORD(m_data[m_pos + 2]) << 16) |
            (DWORD(m_data[m_pos + 3]) << 24);
    m_pos += 4;
    return true;
}

// Unlike the other reads, a shortage here leaves the reader unmarked; a caller that needs the word
// must make it fail itself.
bool CByteReader::PeekWord(WORD& value) const {
    if (!Has(2)) return false;
    value = WORD(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    return true;
}

bool CByteReader::Text(std::string& text, UINT codePage) {
    text.clear();
    std::size_t units = 0;
    for (;;) {
        // Counts units before converting anything, so a missing terminator leaves the position
        // where it was. 41 00 42 00 00 00 stops at 2 units and uses 6 bytes in all.
        if (!Has((units + 1) * 2)) return m_ok = false;
        const std::size_t at = m_pos + units * 2;
        if (m_data[at] == 0 && m_data[at + 1] == 0) break;
        ++units;
    }
    if (!CountedText(units, text, codePage)) return false;
    m_pos += 2; // the terminator
    return true;
}

bool CByteReader::CountedText(std::size_t units, std::string& text, UINT codePage) {
    text.clear();
    // The first test keeps units * 2 from wrapping around for a huge count.
    if (units > m_size || !Has(units * 2)) return m_ok = false;
    if (units > 0) {
        std::u16string wide(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            wide[i] = char16_t(m_data[m_pos + 2 * i] | (m_data[m_pos + 2 * i + 1] << 8));
        text = WideToAnsi(wide.data(), units, codePage);
    }
    m_pos += units * 2;
    return true;
}

bool CByteReader::CopyBlock(std::size_t bytes, BYTE*& block) {
    block = nullptr;
    if (!Has(bytes)) return m_ok = false;
    block = CopyOwnedBlock(m_data + m_pos, bytes);
    m_pos += bytes;
    return true;
}

bool CByteWriter::Bytes(const void* data, std::size_t bytes) {
    if (!Fits(bytes)) {
        m_overflow = true;
        return false;
    }
    if (bytes > 0) std::memcpy(m_start + m_pos, data, bytes);
    m_pos += bytes;
    return true;
}

bool CByteWriter::Word(WORD value) {
    const BYTE b[2] = {BYTE(value), BYTE(value >> 8)};
    return Bytes(b, 2);
}

bool CByteWriter::Dword(DWORD value) {
    const BYTE b[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    return Bytes(b, 4);
}

bool CByteWriter::AlignDword() {
    static const BYTE zeros[4] = {};
    // At position 5 this writes 8 - 5 = 3 bytes, at position 8 none.
    return Bytes(zeros, ((m_pos + 3) & ~std::size_t(3)) - m_pos);
}

bool CByteWriter::Text(const std::string& text, UINT codePage) {
    const std::u16string wide = AnsiToWide(text, codePage);
    // Checked as a whole, terminator included, so that no half-written text is left behind.
    if (!Fits(wide.size() * 2 + 2)) {
        m_overflow = true;
        return false;
    }
    for (char16_t unit : wide)
        Word(WORD(unit));
    return Word(0);
}

void CByteWriter::PatchWord(std::size_t pos, WORD value) {
    if (pos + 2 <= m_pos) {
        m_start[pos] = BYTE(value);
        m_start[pos + 1] = BYTE(value >> 8);
    }
}

namespace {
thread_local UINT t_codePage = 0;
}

UINT RecordCodePage(DWORD language) {
    return t_codePage ? t_codePage : AnsiCodePageOf(language);
}

void SetRecordCodePageForThread(UINT codePage) {
    t_codePage = codePage;
}

UINT RecordCodePage(const CResWin32Base& record) {
    // The record's own page wins over the thread's, and the thread's over the language's.
    return record.m_nCodePage ? record.m_nCodePage : RecordCodePage(record.m_nLanguage);
}

BYTE* AllocBuildBuffer(CPrivateHeap* heap, std::size_t bytes, BYTE** buffer) {
    *buffer = heap ? heap->Alloc(bytes) : nullptr;
    if (!*buffer) return nullptr;
    std::memset(*buffer, 0, bytes);
    const auto address = reinterpret_cast<std::uintptr_t>(*buffer);
    // Skips at most 3 bytes; *buffer keeps the unshifted address, the only one the heap accepts
    // back.
    return *buffer + (((address + 3) & ~std::uintptr_t(3)) - address);
}

void FreeBuildBuffer(CPrivateHeap* heap, BYTE** buffer) {
    heap->Free(*buffer);
    *buffer = nullptr;
}

BYTE* CopyOwnedBlock(const BYTE* data, std::size_t bytes) {
    if (!data || bytes == 0) return nullptr;
    BYTE* block = new BYTE[bytes];
    std::memcpy(block, data, bytes);
    return block;
}

} // namespace kestrum
