/*
 * Converts font descriptions to and from one line of text and an archive record. Operations go
 * through a designated description, which starts as the object's own font and may be redirected
 * elsewhere; Copy, by contrast, writes to the own font whatever is designated. Parsing and archive
 * reading both start from zeroed fields, so what the input lacks ends as 0.
 */
#include "formmodel/fontvalue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "formmodel/serialtag.h"
#include "platform/core/resstrings.h"

namespace {

constexpr int kNumericFields = 13;
constexpr int kSignedFields = 5;
constexpr int kAllFields = kNumericFields + 1;

// The field `index` of the thirteen numeric fields, in declared order.
void SetNumericField(LOGFONT& logFont, int index, long long value) {
    // Both tables follow the order of the numbers in the text; changing it would change the text
    // format.
    LONG* signedFields[kSignedFields] = {&logFont.lfHeight, &logFont.lfWidth, &logFont.lfEscapement,
                                         &logFont.lfOrientation, &logFont.lfWeight};
    BYTE* byteFields[kNumericFields - kSignedFields] = {
        &logFont.lfItalic,       &logFont.lfUnderline,     &logFont.lfStrikeOut, &logFont.lfCharSet,
        &logFont.lfOutPrecision, &logFont.lfClipPrecision, &logFont.lfQuality,   &logFont.lfPitchAndFamily};
    // Numbers too large are wrapped, not refused: 4294967295 becomes -1 in a signed field, and 256
    // becomes 0 in a byte field.
    if (index < kSignedFields)
        *signedFields[index] = LONG(DWORD(value));
    else
        *byteFields[index - kSignedFields] = BYTE(value);
}

// One "%d" or "%u" conversion at `c`: optional blanks, a sign, digits. FALSE when no digit follows.
bool ScanNumber(const char*& c, long long& value) {
    while (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\v' || *c == '\f')
        ++c;
    const char* start = c;
    if (*c == '+' || *c == '-') ++c;
    if (*c < '0' || *c > '9') {
        c = start;
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(start, &end, 10);
    c = end;
    return true;
}

} // namespace

void SetFaceName(LOGFONT& logFont, std::string_view name) {
    // Clearing first supplies the terminator, as the copy writes none.
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::memcpy(logFont.lfFaceName, name.data(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
}

std::string FormatLogFontText(const LOGFONT& f) {
    // One spare byte, because a face name filling all 32 bytes has no terminator of its own.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, f.lfFaceName, LF_FACESIZE);
    // Enough for the longest text: 5 numbers of 11 characters, 8 of 3, 13 commas and 32 bytes of
    // name make 124.
    char text[256];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s", int(f.lfHeight),
                  int(f.lfWidth), int(f.lfEscapement), int(f.lfOrientation), int(f.lfWeight),
                  unsigned(f.lfItalic), unsigned(f.lfUnderline), unsigned(f.lfStrikeOut),
                  unsigned(f.lfCharSet), unsigned(f.lfOutPrecision), unsigned(f.lfClipPrecision),
                  unsigned(f.lfQuality), unsigned(f.lfPitchAndFamily), face);
    return text;
}

BOOL ParseLogFontText(LOGFONT& logFont, const char* text) {
    std::memset(&logFont, 0, sizeof logFont);
    int read = 0;
    const char* c = text;
    for (; read < kNumericFields; ++read) {
        if (read > 0) {
            if (*c != ',') break;
            ++c;
        }
        long long value;
        if (!ScanNumber(c, value)) break;
        SetNumericField(logFont, read, value);
    }
    // The face name is taken even when the numbers stopped early, but the count then falls short:
    // twelve numbers and ",Arial" give 13, hence FALSE, with the fields read so far kept.
    const char* lastComma = std::strrchr(text, ',');
    if (lastComma && lastComma != text) {
        SetFaceName(logFont, lastComma + 1);
        ++read;
    }
    return read == kAllFields;
}

CFontValue::CFontValue() : m_designated(&m_ownFont) {
    std::memset(&m_ownFont, 0, sizeof m_ownFont);
}

void CFontValue::Copy(const CFontValue& other) {
    // memcpy must not get the same memory as source and target, as it would when other designates
    // this object's own font.
    if (&m_ownFont != other.m_designated) std::memcpy(&m_ownFont, other.m_designated, sizeof m_ownFont);
}

BOOL CFontValue::IsEqual(const CFontValue& other) const {
    const LOGFONT& a = *m_designated;
    const LOGFONT& b = *other.m_designated;
    // Width, escapement, orientation and strikeout take no part, nor are they stored. Face names
    // match without regard to case.
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily &&
           strncasecmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

BOOL CFontValue::LoadFromStringResource(UINT stringId) {
    // Parsing zeroes the font first, so a missing string must be caught before it.
    if (!HasResString(stringId)) return FALSE;
    return ParseLogFontText(*m_designated, LoadResString(stringId).c_str());
}

BOOL CFontValue::SetFromText(const std::string& text) {
    return ParseLogFontText(*m_designated, text.c_str());
}

void CFontValue::Clear() {
    std::memset(m_designated, 0, sizeof *m_designated);
}

void CFontValue::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    LOGFONT& f = *m_designated;
    if (archive.IsStoring()) {
        tag.Write();
        archive << f.lfHeight << f.lfWeight << f.lfItalic << f.lfUnderline << f.lfPitchAndFamily;
        archive.WriteString(std::string_view(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)));
        archive << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision << f.lfQuality;
        return;
    }
    ReadFields(archive, tag.Read());
}

void CFontValue::ReadFields(CArchive& archive, BOOL tagged) {
    LOGFONT read;
    std::memset(&read, 0, sizeof read);
    archive >> read.lfHeight >> read.lfWeight >> read.lfItalic >> read.lfUnderline >> read.lfPitchAndFamily;
    SetFaceName(read, archive.ReadString());
    // Untagged data has this last group only when the marker check succeeds; otherwise the four
    // fields stay 0. The designated font is written only after all reads.
    if (tagged || CSerialMarker(archive, CSerialMarker::kFirst).Check())
        archive >> read.lfCharSet >> read.lfOutPrecision >> read.lfClipPrecision >> read.lfQuality;
    *m_designated = read;
}
