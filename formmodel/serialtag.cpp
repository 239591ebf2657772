/*
 * Frames serialised data with 32-bit words: a schema tag, block markers and an end marker. The
 * checking readers take a word through PeekWord and seek back when it does not match, so that the
 * caller can read the same bytes as plain fields. All of them work on the caller's archive and
 * move its position.
 */
#include "formmodel/serialtag.h"

namespace {

constexpr std::size_t kWordSize = 4;

// Reads the next word when four bytes are left, leaving the position at `start` otherwise.
bool PeekWord(CArchive& archive, DWORD& word) {
    archive.Flush();
    if (archive.GetRemaining() < kWordSize) return false;
    archive >> word;
    archive.Flush();
    return true;
}

} // namespace

CSerialTag::CSerialTag(CArchive& archive, const CObject& object, int schema, BOOL acceptAny)
    : m_archive(&archive), m_schema(schema), m_acceptAny(acceptAny),
      m_classHash(HashClassName(object.GetRuntimeClass()->m_lpszClassName)) {}

DWORD CSerialTag::HashClassName(const char* text) {
    DWORD hash = 0;
    // Each step adds a multiple of 256, so the low byte stays 0 and the hash compares directly
    // with a word's high 24 bits; "A" gives 65 * 256 = 0x4100.
    for (const char* c = text; *c; ++c)
        hash = hash * 33 + DWORD(std::int32_t(static_cast<signed char>(*c))) * 256;
    return hash;
}

void CSerialTag::Write() {
    *m_archive << DWORD(kTagBase | (DWORD(m_schema) & 0xFF));
}

BOOL CSerialTag::Read() {
    m_readSchema = kUntagged;
    const std::size_t start = m_archive->GetPosition();
    DWORD word;
    if (!PeekWord(*m_archive, word)) return FALSE;
    const DWORD high = word & kHighBits;
    if (high == kTagBase || high == m_classHash || m_acceptAny) {
        m_readSchema = int(word & 0xFF);
        return TRUE;
    }
    m_archive->Seek(start);
    return FALSE;
}

void CSerialTag::RewindTag() {
    m_archive->Flush();
    const std::size_t position = m_archive->GetPosition();
    if (position < kWordSize) m_archive->Fail(CArchiveException::badFormat, "rewind before the start");
    m_archive->Seek(position - kWordSize);
}

BOOL CSerialMarker::Check() {
    const std::size_t start = m_archive->GetPosition();
    DWORD word;
    if (!PeekWord(*m_archive, word)) return FALSE;
    if (word == m_marker) return TRUE;
    m_archive->Seek(start);
    return FALSE;
}

void WriteSerialEndMarker(CArchive& archive) {
    archive << kSerialEndMarker;
}

void SkipToSerialEndMarker(CArchive& archive) {
    DWORD word;
    archive >> word;
    while (word != kSerialEndMarker) {
        BYTE next;
        archive >> next;
        // The window slides by single bytes because the marker may start at any offset: after 01
        // A5 A5 A5, one more A5 completes it.
        word = (word >> 8) | (DWORD(next) << 24);
    }
}
