#pragma once
// The keyword piece of a control statement in 24 bytes instead of a piece of its own. A script writes
// one of a few keywords, in capitals, followed by the blank that ends its token, on one line: such a
// piece is kept as the keyword's number in a table, its blank, where it starts, its file, its language
// and its character mode, and reads back as the same piece. A piece of any other form (another spelling,
// a longer text, a symbol, a span over lines) is kept whole, apart.
#include <cstdint>

#include "model/compacttext.h"
#include "model/textpiece.h"
#include "platform/core/win32types.h"

class CDialogKeyword {
public:
    // An empty piece.
    CDialogKeyword() = default;
    explicit CDialogKeyword(const CTextPiece& piece) { Assign(piece); }
    CDialogKeyword(const CDialogKeyword&) = delete;
    CDialogKeyword& operator=(const CDialogKeyword&) = delete;
    ~CDialogKeyword() { ReleaseWhole(); }

    // Keeps a copy of `piece`; a piece kept whole is made in the arena in force (see CArenaScope), else
    // on the heap.
    void Assign(const CTextPiece& piece);
    // The piece as it was given.
    CTextPiece GetPiece() const;
    const CCompactText& GetText() const;

private:
    // Takes the piece in the table's form; false for a piece of another form.
    bool TryCompact(const CTextPiece& piece);
    void ReleaseWhole();
    const CTextPiece* Whole() const { return m_form == kWhole ? m_place.whole : nullptr; }

    static constexpr std::uint8_t kWhole = 0xFF; // m_form of a piece kept whole

    struct CSpan {
        std::uint32_t line;   // start and end line
        std::uint32_t offset; // start offset; the end is the start and the text's length
    };
    union {
        CSpan span;
        CTextPiece* whole;
    } m_place{CSpan{0, 0}};
    DWORD m_fileKey = 0;
    LCID m_language = 0;
    // The text's number in the table of keyword texts, or kWhole.
    std::uint8_t m_form = 0;
    bool m_characterMode = false;
    bool m_wholeInArena = false; // a piece kept whole in an arena's memory
};
