#pragma once
// A text together with the language it is written in. Lengths, positions and sub-strings count
// characters instead of bytes when the language is Chinese, Japanese or Korean and character mode is
// on; otherwise everything works on bytes.
#include <string>

#include "model/compacttext.h"
#include "platform/core/win32types.h"

// True for a double-byte language: the low byte of the identifier is 0x04 (Chinese), 0x11 (Japanese)
// or 0x12 (Korean). 0x0404, 0x0804, 0x0411 and 0x0412 are double-byte languages too.
bool IsDbcsLanguage(LCID language);

// True when `byte` starts a two-byte character of a text in `language`. The bare primary identifiers
// 0x0004, 0x0011 and 0x0012 have fixed lead-byte ranges; every other identifier uses the system's
// lead-byte test (see SystemLeadByteCodePage).
bool IsLeadByte(LCID language, BYTE byte);

// The code page whose lead-byte test stands for "the system's" when a text of `language` is cut into
// characters: for a Chinese, Japanese or Korean language it is that language's own ANSI code page (what
// the program saw on a system of that language: 0x0411 uses 932), for every other language the system
// code page of the platform layer.
UINT SystemLeadByteCodePage(LCID language);

// A language takes the low 31 bits of its identifier (identifiers use at most 20); the last bit of the
// same word is the character mode, so that a string is a text and one word.
class CCodePageString {
public:
    CCodePageString() = default;
    CCodePageString(std::string_view text, LCID language)
        : m_text(text), m_language(language & kLanguageMask) {}
    CCodePageString(const CCodePageString&) = default;
    CCodePageString(CCodePageString&&) noexcept = default;
    CCodePageString& operator=(const CCodePageString&) = default;
    CCodePageString& operator=(CCodePageString&&) noexcept = default;
    ~CCodePageString() = default;

    const CCompactText& GetText() const { return m_text; }
    operator std::string() const { return m_text.str(); }
    void SetText(std::string_view text) { m_text.assign(text); }
    void AssignText(const char* text, std::size_t length) { m_text.assign(text, length); }
    // Empties the text; its buffer stays for the next one.
    void ClearText() { m_text.clear(); }
    void AppendText(std::string_view more) { m_text += more; }
    void ReserveText(std::size_t size) { m_text.reserve(size); }
    // Reads as `other`'s text, sharing its bytes in an arena (see CCompactText::ShareBytesOf).
    void ShareTextOf(CCodePageString& other) { m_text.ShareBytesOf(other.m_text); }
    // Takes `other`'s text and mode (not its language), holding its bytes where `other` shares them
    // (see CCompactText::AssignSharing).
    void TakeTextSharing(const CCodePageString& other) {
        m_text.AssignSharing(other.m_text);
        m_characterMode = other.m_characterMode;
    }
    // Lets other strings share the text's bytes in an arena (see CCompactText::OfferBytes).
    void OfferText() noexcept { m_text.OfferBytes(); }
    // As a new string, but the text keeps its buffer.
    void Reset() {
        m_text.clear();
        m_language = 0;
        m_characterMode = false;
    }

    LCID GetLanguage() const { return m_language; }
    void SetLanguage(LCID language) { m_language = language & kLanguageMask; }
    // The identifiers a string keeps whole (a larger one loses its top bit).
    static constexpr LCID kLanguageMask = 0x7FFFFFFF;

    bool GetCharacterMode() const { return m_characterMode; }
    void SetCharacterMode(bool on) { m_characterMode = on; }

    // True when this string's own language is a double-byte language.
    bool IsDoubleByte() const { return IsDbcsLanguage(m_language); }
    // True when lengths and positions count characters (double-byte and character mode on).
    bool CountsCharacters() const { return m_characterMode && IsDoubleByte(); }

    bool IsEmpty() const { return m_text.empty(); }
    int GetByteLength() const { return static_cast<int>(m_text.size()); }

    // Text a + b with the language of a and character mode off.
    friend CCodePageString operator+(const CCodePageString& a, const CCodePageString& b);
    friend CCodePageString operator+(const CCodePageString& a, const std::string& b);

    // Appends the other text (its language is ignored); returns a copy of the result.
    CCodePageString operator+=(const CCodePageString& other);
    CCodePageString operator+=(const std::string& other);

    // First byte of the text, 0 for an empty text.
    BYTE GetFirstByte() const;
    // Characters when the string counts characters, else bytes.
    int GetLength() const;
    // Characters, walking the bytes by the lead-byte rule of the language.
    int CountCharacters() const;

    // Position of the first occurrence of `sub`; -1 when absent or when either text is empty.
    int Find(const std::string& sub) const;
    // Position of the first character that occurs in `set`; -1 when none or when either is empty.
    int FindOneOf(const std::string& set) const;

    // Appends every two-byte character to `doubleBytes` and every one-byte character to `singleBytes`.
    void SplitCharacters(CCodePageString& doubleBytes, std::string& singleBytes) const;

    CCodePageString GetAt(int i) const;
    CCodePageString Left(int n) const;
    CCodePageString Right(int n) const;
    CCodePageString Mid(int first) const;
    CCodePageString Mid(int first, int count) const;

    // Byte-wise comparison of the texts (language and mode do not take part).
    friend bool operator==(const CCodePageString& a, const CCodePageString& b) {
        return a.m_text == b.m_text;
    }

private:
    // Byte length of the character starting at byte position p (1 or 2, never past the end).
    std::size_t CharBytes(std::size_t p) const;
    // A sub-string of this string's bytes with this string's language; character mode on only when
    // this string counts characters.
    CCodePageString Sub(std::size_t pos, std::size_t len) const;

    CCompactText m_text;
    LCID m_language : 31 = 0;
    LCID m_characterMode : 1 = 0;
};
