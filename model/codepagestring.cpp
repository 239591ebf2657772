/*
 * Cuts text into one-byte and two-byte characters and builds lengths, searches and sub-strings on
 * that. Whether a byte starts a character depends on the bytes before it, so double-byte text is
 * walked from its start with CharBytes, which asks IsLeadByte about the string's language.
 * Positions are character indexes when CountsCharacters holds and byte offsets otherwise. The
 * sub-string methods turn their arguments into a byte range and leave clipping, language and mode
 * to Sub.
 */
#include "model/codepagestring.h"

#include <algorithm>

#include "platform/nls/nls.h"

bool IsDbcsLanguage(LCID language) {
    const unsigned low = language & 0xFF;
    return low == 0x04 || low == 0x11 || low == 0x12;
}

UINT SystemLeadByteCodePage(LCID language) {
    const WORD id = LOWORD(language);
    // The primary language picks the code page, and only Chinese needs the sublanguage: 0x0404 has
    // sublanguage 1 and gives 950, while 0x0804 has sublanguage 2 and gives 936.
    switch (PRIMARYLANGID(id)) {
    case 0x11:
        return 932;
    case 0x12:
        return 949;
    case 0x04:
        // Traditional Chinese (Taiwan, Hong Kong, Macao and the neutral traditional form) is Big5,
        // the others GBK.
        switch (SUBLANGID(id)) {
        case 0x01:
        case 0x03:
        case 0x05:
        case 0x1F:
            return 950;
        default:
            return 936;
        }
    default:
        return nls::GetSystemCodePage();
    }
}

bool IsLeadByte(LCID language, BYTE b) {
    // Only the low word is compared, so sort bits above it do not matter. 0x0004 matches a fixed
    // range here, while 0x0804 goes to the default branch and is tested with code page 936.
    switch (LOWORD(language)) {
    case 0x0004:
        return b >= 0xA1 && b <= 0xFE;
    case 0x0011:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 0x0012:
        return b >= 0x81 && b <= 0xFE;
    default:
        return IsDBCSLeadByteEx(SystemLeadByteCodePage(language), b);
    }
}

std::size_t CCodePageString::CharBytes(std::size_t p) const {
    // A lead byte at the very end counts as a single byte. Walks that add this length therefore
    // land exactly on the end of the text and never beyond it.
    if (p + 1 < m_text.size() && IsLeadByte(m_language, static_cast<BYTE>(m_text[p]))) return 2;
    return 1;
}

CCodePageString CCodePageString::Sub(std::size_t pos, std::size_t len) const {
    // substr throws for a start beyond the end, so such a start becomes an empty view; an
    // excessive length is clipped by substr itself.
    CCodePageString r(pos < m_text.size() ? m_text.view().substr(pos, len) : std::string_view(), m_language);
    r.m_characterMode = CountsCharacters();
    return r;
}

CCodePageString operator+(const CCodePageString& a, const CCodePageString& b) {
    return CCodePageString(a.m_text + b.m_text, a.m_language);
}

CCodePageString operator+(const CCodePageString& a, const std::string& b) {
    return CCodePageString(a.m_text + b, a.m_language);
}

CCodePageString CCodePageString::operator+=(const CCodePageString& other) {
    m_text += other.m_text;
    return *this;
}

CCodePageString CCodePageString::operator+=(const std::string& other) {
    m_text += other;
    return *this;
}

BYTE CCodePageString::GetFirstByte() const {
    return m_text.empty() ? 0 : static_cast<BYTE>(m_text[0]);
}

int CCodePageString::GetLength() const {
    return CountsCharacters() ? CountCharacters() : static_cast<int>(m_text.size());
}

int CCodePageString::CountCharacters() const {
    int n = 0;
    for (std::size_t p = 0; p < m_text.size(); p += CharBytes(p))
        ++n;
    return n;
}

// In double-byte text a plain byte search could match the second half of a character. With
// language 0x0011 and bytes 0x83 0x5C, a search for 0x5C finds nothing, because the walk goes from
// 0 straight to 2.
int CCodePageString::Find(const std::string& sub) const {
    if (m_text.empty() || sub.empty()) return -1;
    if (!IsDoubleByte()) {
        std::size_t at = m_text.find(sub);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    // Keeps the unsigned subtraction below from wrapping.
    if (sub.size() > m_text.size()) return -1;
    const std::size_t last = m_text.size() - sub.size();
    int c = 0;
    for (std::size_t p = 0; p <= last; p += CharBytes(p), ++c) {
        if (m_text.compare(p, sub.size(), sub) == 0) return m_characterMode ? c : static_cast<int>(p);
    }
    return -1;
}

// Two-byte characters are appended whole and without separators, so a collection that starts empty
// has an even length and can be read in steps of two, as FindOneOf does.
void CCodePageString::SplitCharacters(CCodePageString& doubleBytes, std::string& singleBytes) const {
    for (std::size_t p = 0; p < m_text.size();) {
        std::size_t n = CharBytes(p);
        if (n == 2)
            doubleBytes.m_text.append(m_text.data() + p, 2);
        else
            singleBytes.push_back(m_text[p]);
        p += n;
    }
}

int CCodePageString::FindOneOf(const std::string& set) const {
    if (m_text.empty() || set.empty()) return -1;
    if (!IsDoubleByte()) {
        std::size_t at = m_text.find_first_of(set);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    CCodePageString setDouble(std::string(), m_language);
    std::string setSingle;
    // The set is cut by this string's language, so that both sides agree on what a character is.
    CCodePageString(set, m_language).SplitCharacters(setDouble, setSingle);
    const CCompactText& pairs = setDouble.m_text;
    int c = 0;
    for (std::size_t p = 0; p < m_text.size(); ++c) {
        const std::size_t n = CharBytes(p);
        bool match = false;
        if (n == 2) {
            // Both bytes are compared at even offsets only; otherwise the end of one pair and the
            // start of the next could pass for a character.
            for (std::size_t k = 0; k + 1 < pairs.size() && !match; k += 2)
                match = pairs[k] == m_text[p] && pairs[k + 1] == m_text[p + 1];
        } else {
            match = setSingle.find(m_text[p]) != std::string::npos;
        }
        if (match) return m_characterMode ? c : static_cast<int>(p);
        p += n;
    }
    return -1;
}

// A negative index is treated as 0, and one past the end gives an empty string in the same
// language.
CCodePageString CCodePageString::GetAt(int i) const {
    if (i < 0) i = 0;
    if (i >= GetLength()) return Sub(m_text.size(), 0);
    if (!IsDoubleByte()) return Sub(static_cast<std::size_t>(i), 1);
    if (m_characterMode) {
        std::size_t p = 0;
        for (int c = 0; c < i; ++c)
            p += CharBytes(p);
        return Sub(p, CharBytes(p));
    }
    const std::size_t target = static_cast<std::size_t>(i);
    std::size_t p = 0;
    // Steps over whole characters until the target is reached or passed. For a two-byte character
    // followed by one byte, index 1 jumps from 0 to 2 and yields an empty string, while index 2
    // yields the last byte.
    while (p < target)
        p += CharBytes(p);
    if (p == target) return Sub(p, CharBytes(p));
    return Sub(m_text.size(), 0); // the second byte of a character
}

CCodePageString CCodePageString::Left(int n) const {
    if (n <= 0) return Sub(m_text.size(), 0);
    if (IsDoubleByte()) {
        std::size_t p = 0;
        if (m_characterMode) {
            for (int c = 0; c < n && p < m_text.size(); ++c)
                p += CharBytes(p);
        } else {
            // Whole characters only: one starting at byte n - 1 is taken whole.
            while (p < m_text.size() && p < static_cast<std::size_t>(n))
                p += CharBytes(p);
        }
        return Sub(0, p);
    }
    return Sub(0, static_cast<std::size_t>(n));
}

CCodePageString CCodePageString::Right(int n) const {
    if (n <= 0) return Sub(m_text.size(), 0);
    if (IsDoubleByte() && m_characterMode) {
        // The start is found by skipping from the front, since characters cannot be recognised
        // reliably backwards. If n exceeds the character count, skip is negative, the loop does
        // not run and the whole text is returned.
        const int skip = CountCharacters() - n;
        std::size_t p = 0;
        for (int c = 0; c < skip; ++c)
            p += CharBytes(p);
        return Sub(p, std::string::npos);
    }
    const std::size_t len = m_text.size();
    const std::size_t count = std::min(len, static_cast<std::size_t>(n));
    return Sub(len - count, count);
}

CCodePageString CCodePageString::Mid(int first) const {
    if (first < 0) first = 0;
    if (IsDoubleByte() && m_characterMode) {
        // A start at or beyond the last character gives an empty string.
        if (first >= CountCharacters() - 1) return Sub(m_text.size(), 0);
        std::size_t p = 0;
        for (int c = 0; c < first && p < m_text.size(); ++c)
            p += CharBytes(p);
        return Sub(p, std::string::npos);
    }
    return Sub(static_cast<std::size_t>(first), std::string::npos);
}

// In character mode a start on the last character returns that character here, unlike in the
// one-argument form, which gives an empty string for it.
CCodePageString CCodePageString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count <= 0) return Sub(m_text.size(), 0);
    if (IsDoubleByte() && m_characterMode) {
        std::size_t p = 0;
        for (int c = 0; c < first && p < m_text.size(); ++c)
            p += CharBytes(p);
        // The end is walked on from the start, so the range covers whole characters and stops at
        // the end of the text.
        std::size_t e = p;
        for (int c = 0; c < count && e < m_text.size(); ++c)
            e += CharBytes(e);
        return Sub(p, e - p);
    }
    return Sub(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}
