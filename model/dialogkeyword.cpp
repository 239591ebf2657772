#include "model/dialogkeyword.h"

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/arenascope.h"
#include "platform/core/arena.h"

namespace {

// The keywords of the control statements as scripts write them.
constexpr std::array<std::string_view, 22> kKeywords = {
    "AUTO3STATE",    "AUTOCHECKBOX", "AUTORADIOBUTTON", "BEDIT", "CHECKBOX",  "COMBOBOX", "CONTROL", "CTEXT",
    "DEFPUSHBUTTON", "EDITTEXT",     "GROUPBOX",        "HEDIT", "ICON",      "IEDIT",    "LISTBOX", "LTEXT",
    "PUSHBOX",       "PUSHBUTTON",   "RADIOBUTTON",     "RTEXT", "SCROLLBAR", "STATE3"};

// The longest text a CCompactText keeps in its own 16 bytes.
constexpr std::size_t kTextInPlace = 15;

// The blanks that can end a keyword's token, and none.
constexpr std::array<std::string_view, 3> kBlanks = {"", " ", "\t"};
constexpr std::uint8_t kNotListed = 0xFF;

// The texts a keyword piece takes in the table's form: the empty text, then every keyword alone and
// with each blank. Only texts kept in place are listed, so that a piece read back from the table takes
// no memory of its own. The table's texts are the heap's whatever arena is in force when it is first
// read.
struct CKeywordTable {
    std::vector<CCompactText> texts;
    // The number in `texts` of each keyword with each blank; kNotListed for one not listed.
    std::array<std::array<std::uint8_t, kBlanks.size()>, kKeywords.size()> numbers{};
    // The keywords that begin with each capital letter, as a range of kKeywords (which is in order).
    struct CRange {
        std::uint8_t first = 0, end = 0;
    };
    std::array<CRange, 26> byLetter{};
};

const CKeywordTable& KeywordTable() {
    static const CKeywordTable table = [] {
        const CArenaScope heap(nullptr);
        CKeywordTable made;
        made.texts.emplace_back();
        for (std::size_t k = 0; k < kKeywords.size(); ++k)
            for (std::size_t b = 0; b < kBlanks.size(); ++b) {
                const std::string text = std::string(kKeywords[k]) + std::string(kBlanks[b]);
                made.numbers[k][b] = kNotListed;
                if (text.size() > kTextInPlace) continue;
                made.numbers[k][b] = std::uint8_t(made.texts.size());
                made.texts.emplace_back(text);
            }
        for (std::size_t k = 0; k < kKeywords.size(); ++k) {
            CKeywordTable::CRange& range = made.byLetter[std::size_t(kKeywords[k][0] - 'A')];
            if (range.first == range.end) range.first = std::uint8_t(k);
            range.end = std::uint8_t(k + 1);
        }
        return made;
    }();
    return table;
}

const std::vector<CCompactText>& KeywordTexts() {
    return KeywordTable().texts;
}

// The number of `text` in the table, or kNotListed.
std::uint8_t FindKeywordText(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] < 'A' || text[0] > 'Z') return kNotListed;
    const CKeywordTable& table = KeywordTable();
    const CKeywordTable::CRange range = table.byLetter[std::size_t(text[0] - 'A')];
    for (std::size_t k = range.first; k < range.end; ++k) {
        const std::string_view keyword = kKeywords[k];
        if (!text.starts_with(keyword)) continue;
        const std::string_view rest = text.substr(keyword.size());
        for (std::size_t b = 0; b < kBlanks.size(); ++b)
            if (rest == kBlanks[b]) return table.numbers[k][b];
    }
    return kNotListed;
}

} // namespace

void CDialogKeyword::ReleaseWhole() {
    if (m_form != kWhole) return;
    if (m_wholeInArena)
        m_place.whole->~CTextPiece();
    else
        delete m_place.whole;
    m_form = 0;
    m_wholeInArena = false;
    m_place.span = CSpan{0, 0};
}

bool CDialogKeyword::TryCompact(const CTextPiece& piece) {
    if (piece.IsSymbol() || piece.GetTextPage() != 0 || piece.GetStartLine() != piece.GetEndLine() ||
        piece.GetEndOffset() != piece.GetStartOffset() + piece.GetText().size())
        return false;
    const std::uint8_t form = FindKeywordText(piece.GetText());
    if (form == kNotListed) return false;
    m_form = form;
    m_place.span = CSpan{piece.GetStartLine(), piece.GetStartOffset()};
    m_fileKey = piece.GetFileKey();
    m_language = piece.GetLanguage();
    m_characterMode = piece.GetCodePageString().GetCharacterMode();
    return true;
}

void CDialogKeyword::Assign(const CTextPiece& piece) {
    ReleaseWhole();
    if (TryCompact(piece)) return;
    if (CArena* arena = CArenaScope::Current()) {
        m_place.whole = ::new (arena->Allocate(sizeof(CTextPiece), alignof(CTextPiece))) CTextPiece(piece);
        m_wholeInArena = true;
    } else {
        m_place.whole = new CTextPiece(piece);
    }
    m_form = kWhole;
}

CTextPiece CDialogKeyword::GetPiece() const {
    if (const CTextPiece* whole = Whole()) return *whole;
    CCodePageString text(KeywordTexts()[m_form], m_language);
    text.SetCharacterMode(m_characterMode);
    CTextPiece piece;
    piece.SetText(text);
    const std::uint32_t end = m_place.span.offset + std::uint32_t(text.GetText().size());
    piece.SetPosition(m_place.span.line, m_place.span.line, m_place.span.offset, end);
    piece.SetFileKey(m_fileKey);
    return piece;
}

const CCompactText& CDialogKeyword::GetText() const {
    if (const CTextPiece* whole = Whole()) return whole->GetText();
    return KeywordTexts()[m_form];
}
