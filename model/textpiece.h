#pragma once
// The unit of text of the whole model: a text as the resource script or the imported module gave it,
// with the place it came from (start and end line and offset, and the key of its file in the file
// table). When the script named the text by a #define symbol the piece keeps both the value and the
// symbol.
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/arenamade.h"
#include "model/codepagestring.h"
#include "platform/core/win32types.h"

class CAppContext;
class CArchive;
class CFileTable;
class CRunContext;

// What a lexer token gives a piece: its text, its line and its column (both counted from 1).
struct CTextToken {
    std::string text;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

class CTextPiece {
public:
    CTextPiece() = default;
    explicit CTextPiece(LCID language);
    explicit CTextPiece(const CTextToken& token);
    CTextPiece(const CTextToken& token, LCID language);
    CTextPiece(const CTextPiece& other);
    CTextPiece& operator=(const CTextPiece& other);
    ~CTextPiece() = default;

    // Creation by class name: an empty piece.
    static std::unique_ptr<CTextPiece> CreateObject();
    // The revision of the stored layout that added the code page of a text kept in another page than
    // its language's: a body with such a text needs a reader of it.
    static constexpr int kTextPageRevision = 1;
    const char* GetClassName() const { return "CTextPiece"; }
    // The stored body of the project file: every field, read back in the same order.
    void WriteBody(CArchive& ar) const { WriteBodyIn(ar, GetLanguage()); }
    void ReadBody(CArchive& ar);
    // ReadBody for a piece held with `twin` by the same object: a text that reads as the twin's shares
    // its bytes (see CCompactText::ShareBytesOf), as a target the same as its source does.
    void ReadBodyBeside(CArchive& ar, CTextPiece& twin);

    // Copies text (with language, mode and page), positions, file key, symbol and symbol flag.
    void Copy(const CTextPiece& other) { *this = other; }
    // Empties text and symbol, clears the symbol flag, positions, file key and page; the language stays.
    void Clear();
    // As a new piece (language 0 too), but the text keeps its buffer for the next use.
    void Reset() {
        BeforeChange();
        m_text.Reset();
        m_startLine = m_spanBits = 0;
        if (m_rare) [[unlikely]]
            m_rare.reset();
        m_fileKey = 0;
    }
    // Empties the text; a symbol piece loses its symbol too. Positions stay.
    void EmptyText() {
        BeforeChange();
        m_text.ClearText();
        if (m_rare) [[unlikely]]
            ClearSymbol();
    }
    // Note the argument order: both lines, then both offsets.
    void SetPosition(std::uint32_t startLine, std::uint32_t endLine, std::uint32_t startOffset,
                     std::uint32_t endOffset);
    // Takes the token's text and computes the span it covers (line breaks LF, CR LF, lone CR).
    // The language, the character mode and the file key are not touched.
    void SetFromToken(const CTextToken& token);
    // SetFromToken for a token whose text is the `length` bytes at `text`, copied into the piece's
    // buffer. `singleLine` tells that the caller knows the text to hold no line feed or carriage return.
    void AssignTokenText(const char* text, std::size_t length, std::uint32_t line, std::uint32_t column,
                         bool singleLine = false) {
        BeforeChange();
        m_text.AssignText(text, length);
        SetTokenSpan(line, column, singleLine);
    }

    // --- text ---
    const CCompactText& GetText() const { return m_text.GetText(); }
    // The text with its language and mode.
    const CCodePageString& GetCodePageString() const { return m_text; }
    // The text with language and mode; for a symbol piece the symbol replaces the text.
    CCodePageString GetValue() const;
    // The symbol when the piece was written as one, else the text.
    const CCompactText& GetSymbolOrText() const { return IsSymbol() ? m_rare->symbol : m_text.GetText(); }
    const CCompactText& GetDisplayText() const { return GetSymbolOrText(); }
    // Replaces the text only (language and mode stay).
    void SetText(std::string_view text) {
        BeforeChange();
        m_text.SetText(text);
    }
    // Replaces the text with its language and mode.
    void SetText(const CCodePageString& text) {
        BeforeChange();
        m_text = text;
    }
    // Appends to the text (language and mode stay).
    void AppendText(std::string_view more) {
        BeforeChange();
        m_text.AppendText(more);
    }
    void ReserveText(std::size_t size) {
        BeforeChange();
        m_text.ReserveText(size);
    }
    LCID GetLanguage() const { return m_text.GetLanguage(); }
    void SetLanguage(LCID language) {
        BeforeChange();
        m_text.SetLanguage(language);
    }
    // The code page the text's bytes are in when it is not the language's (a Chinese text of a UTF-8
    // script kept as the script wrote it, because the language's page cannot hold it); 0 for the
    // language's page. Replacing the text leaves it as it is.
    UINT GetTextPage() const { return m_rare ? m_rare->textPage : 0; }
    void SetTextPage(UINT page);
    bool IsEmpty() const { return m_text.IsEmpty(); }

    const CCompactText& GetSymbol() const { return IsSymbol() ? m_rare->symbol : NoSymbol(); }
    bool IsSymbol() const { return m_rare && m_rare->isSymbol; }
    // Marks the piece as written by `symbol` (the text holds the symbol's value).
    void SetSymbol(std::string_view symbol);
    void ClearSymbol();

    // Puts double quotes around the text unless it already begins and ends with one (and is longer
    // than one byte); character mode off afterwards.
    void AddQuotes();
    // Removes one pair of surrounding double quotes.
    void RemoveQuotes();

    // --- comparison (exact: byte for byte; NoCase: ignoring case) ---
    bool MatchesText(std::string_view text) const;
    bool MatchesPiece(const CTextPiece& other) const;
    bool MatchesTextNoCase(std::string_view text) const;
    bool MatchesPieceNoCase(const CTextPiece& other) const;
    // The text as the NoCase comparisons see it in `language`: two texts match there exactly when their
    // keys are equal (ASCII letters upper-cased, a double-byte character kept as it is).
    static std::string NoCaseKey(std::string_view text, LCID language);
    // The texts a NoCase comparison of this piece reads: its text, then its symbol when it has one.
    std::vector<std::string_view> NoCaseTexts() const;
    // Equal once hotkey markers are removed, or (for a symbol piece) the same symbol.
    bool MatchesTextIgnoringHotkeys(const CTextPiece& other) const;

    // --- positions (lines and offsets count from 1; 0 means not set) ---
    std::uint32_t GetStartLine() const { return m_startLine; }
    std::uint32_t GetStartOffset() const {
        return IsSpanApart() ? m_rare->startOffset : m_spanBits & kSpanOffsetMask;
    }
    std::uint32_t GetEndLine() const {
        return IsSpanApart() ? m_rare->endLine
                             : m_startLine + ((m_spanBits >> kSpanLinesShift) & kSpanMaxLines);
    }
    std::uint32_t GetEndOffset() const {
        return IsSpanApart() ? m_rare->endOffset : (m_spanBits >> kSpanEndShift) & kSpanOffsetMask;
    }
    DWORD GetFileKey() const { return m_fileKey; }
    void SetFileKey(DWORD key) {
        BeforeChange();
        m_fileKey = key;
    }
    // A place as a number that orders as places in a file do (the line in the high word, the offset in
    // the low one); the start and the end of the span as such numbers, read or set together.
    static constexpr int kPlaceKeyLineShift = 32;
    static constexpr std::uint64_t PlaceKey(std::uint32_t line, std::uint32_t offset) {
        return std::uint64_t{line} << kPlaceKeyLineShift | offset;
    }
    struct CSpanKeys {
        std::uint64_t start, end;
    };
    CSpanKeys GetSpanKeys() const {
        return {PlaceKey(GetStartLine(), GetStartOffset()), PlaceKey(GetEndLine(), GetEndOffset())};
    }
    void SetSpanKeys(const CSpanKeys& keys) {
        SetPosition(static_cast<std::uint32_t>(keys.start >> kPlaceKeyLineShift),
                    static_cast<std::uint32_t>(keys.end >> kPlaceKeyLineShift),
                    static_cast<std::uint32_t>(keys.start), static_cast<std::uint32_t>(keys.end));
    }
    // The four positions together.
    struct CSpanValues {
        std::uint32_t startLine, startOffset, endLine, endOffset;
    };

    bool IsSamePosition(const CTextPiece& other) const;
    // All four positions set and ordered, and the file key names a registered file.
    bool HasPosition(const CFileTable& files) const;
    bool Overlaps(const CTextPiece& other) const;
    bool IsBefore(const CTextPiece& other) const;
    bool IsAfter(const CTextPiece& other) const;
    // Widens this piece to cover the other and joins the texts in file order; a piece in the language's
    // page takes the other's page.
    void Extend(const CTextPiece& other);
    // Widens the positions only; a piece without a position (see HasPosition) takes the other's and its
    // file.
    void Widen(const CTextPiece& other, const CFileTable& files);
    // Takes the other's positions and file.
    void TakePosition(const CTextPiece& other);

    // The name registered under the file key; empty for key 0 or an unknown key.
    std::string GetFileName(const CFileTable& files) const;
    // "line %d, column %d in %s", "(invalid, from file %s)" or "(not from file)".
    std::string GetLocationText(const CFileTable& files) const;
    // As GetLocationText, the first form being "line %d in %s" with the file name without its folder.
    std::string GetShortLocationText(const CFileTable& files) const;

private:
    friend class CTransPiece;

    // WriteBody as if the piece's language were `language`.
    void WriteBodyIn(CArchive& ar, LCID language) const;
    // A translation may read its target from its source piece until either changes (see CTransPiece):
    // such a piece hands the translation a target of its own before anything of it changes. Copies of
    // the piece are pieces of their own.
    void BeforeChange() {
        if (m_spanBits & kSpanLent) [[unlikely]]
            EndLoan();
    }
    // Defined with CTransPiece, whose source a lent piece is.
    void EndLoan();
    void Lend() { m_spanBits |= kSpanLent; }
    // Becomes `source` in `language`, reading the source's text where it shares its bytes (see
    // CCompactText::ShareBytesOf).
    void BecomeTwinOf(const CTextPiece& source, LCID language);

    // ReadBody after the text: language, mode, symbol, page, positions and file key.
    void ReadBodyAfterText(CArchive& ar);
    // The end position of the text starting at the start position, and no symbol.
    void SetSpanFromText(bool singleLine);
    void SetTokenSpan(std::uint32_t line, std::uint32_t column, bool singleLine) {
        if (singleLine) [[likely]] {
            const std::uint32_t end = column + static_cast<std::uint32_t>(m_text.GetText().size());
            if (!m_rare && (column | end) <= kSpanOffsetMask) [[likely]] {
                m_startLine = line;
                m_spanBits = column | end << kSpanEndShift;
                return;
            }
            SetSpan(line, column, line, end);
            ClearSymbol();
            return;
        }
        SetSpan(line, column, line, column);
        SetSpanFromText(false);
    }
    // The four positions as they are kept: in place when they fit (see m_spanBits), else held apart.
    CSpanValues Span() const { return {GetStartLine(), GetStartOffset(), GetEndLine(), GetEndOffset()}; }
    void SetSpan(std::uint32_t startLine, std::uint32_t startOffset, std::uint32_t endLine,
                 std::uint32_t endOffset);
    void SetSpan(const CSpanValues& span) {
        SetSpan(span.startLine, span.startOffset, span.endLine, span.endOffset);
    }
    bool IsSpanApart() const { return m_spanBits & kSpanApart; }
    // The rare parts hold nothing: no symbol, no page, no span.
    bool IsRareUnused() const { return !m_rare->isSymbol && m_rare->textPage == 0 && !IsSpanApart(); }
    // Positions set and ordered, whatever the file key.
    bool HasOrderedPositions() const;

    static const CCompactText& NoSymbol();

    // What few pieces have: the symbol, present exactly while the piece is a symbol piece, the code
    // page of a text kept in another page than its language's (pages are numbered below 65536), and
    // positions that do not fit in place (the start line is always in place). Held apart while any of
    // them is there.
    // Made in the arena in force (see CArenaScope), else on the heap.
    struct CRareParts : CArenaMade<CRareParts> {
        CRareParts() = default;
        // The contents only: where the parts are kept is their own.
        CRareParts(const CRareParts& other)
            : symbol(other.symbol), startOffset(other.startOffset), endLine(other.endLine),
              endOffset(other.endOffset), textPage(other.textPage), isSymbol(other.isSymbol) {}
        CRareParts& operator=(const CRareParts& other) {
            symbol = other.symbol;
            isSymbol = other.isSymbol;
            startOffset = other.startOffset;
            endLine = other.endLine;
            endOffset = other.endOffset;
            textPage = other.textPage;
            return *this;
        }

        // The symbol while isSymbol is set (a symbol may be empty), else empty.
        CCompactText symbol;
        // The positions while the piece's span is held apart.
        std::uint32_t startOffset = 0;
        std::uint32_t endLine = 0;
        std::uint32_t endOffset = 0;
        std::uint16_t textPage = 0;
        bool isSymbol = false;
        bool inArena = false;
    };
    static_assert(sizeof(void*) != 8 || sizeof(CRareParts) <= 32, "a piece's rare parts outgrew 32 bytes");
    CRareParts& EditRare() {
        if (!m_rare) m_rare = CRareParts::Make(nullptr);
        return *m_rare;
    }
    // The symbol, or null for a piece that is none.
    const CCompactText* FindSymbol() const { return IsSymbol() ? &m_rare->symbol : nullptr; }

    // Most texts end on their start line within a few thousand columns: the start offset, the end
    // offset and the count of lines the text spans are kept in one word beside the start line. A span
    // that does not fit is held in the rare parts, and the word says so by kSpanApart alone. The bit
    // below it tells that the piece is lent (see BeforeChange), whichever way the span is kept.
    static constexpr int kSpanEndShift = 13;
    static constexpr int kSpanLinesShift = 26;
    static constexpr std::uint32_t kSpanOffsetMask = (1u << kSpanEndShift) - 1;
    static constexpr std::uint32_t kSpanMaxLines = (1u << (30 - kSpanLinesShift)) - 1;
    static constexpr std::uint32_t kSpanLent = 1u << 30;
    static constexpr std::uint32_t kSpanApart = 1u << 31;

    // The file key sits in the last word of the text's storage: a piece holds 40 bytes, no padding.
    [[no_unique_address]] CCodePageString m_text;
    DWORD m_fileKey = 0;
    std::unique_ptr<CRareParts> m_rare;
    std::uint32_t m_startLine = 0;
    std::uint32_t m_spanBits = 0;
};

// The key of the file in the file table of the application (see CFileTable); during a parse run also
// enters the name into the application's ParseRunFiles.
DWORD GetFileKey(CAppContext& app, const std::string& fileName);
// The same in the application of a command.
DWORD GetFileKey(const CRunContext& run, const std::string& fileName);
