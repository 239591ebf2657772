// The keyword piece of a control: every form a script or a project file gives reads back as it was
// given, whether the item keeps it in the keyword table's form or whole, in an arena or on the heap,
// through a stored body of either number layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/dialogitem.h"
#include "platform/core/archive.h"
#include "platform/core/arena.h"
#include "resfakes.h"

namespace {

// Comparing stored bytes covers whatever WriteBody puts out, without a check for each field. The
// number layout is chosen before writing because it shapes the bytes.
std::vector<BYTE> BodyOf(const CTextPiece& piece, bool compact) {
    CArchive ar;
    ar.SetCompactNumbers(compact);
    piece.WriteBody(ar);
    return ar.GetBuffer();
}

struct KeywordForm {
    const char* name;
    CTextPiece piece;
};

std::vector<KeywordForm> Forms() {
    CTextPiece tab = Piece("GROUPBOX\t", "/d/app.rc", 9, 2);
    CTextPiece bare = Piece("LTEXT", "/d/app.rc", 4, 5);
    CTextPiece japanese = Piece("LTEXT ", "/d/app.rc", 4, 5, 0x411);
    CCodePageString characters("LTEXT ", 0x411);
    characters.SetCharacterMode(true);
    japanese.SetText(characters);
    CTextPiece twoLines = Piece("CONTROL ", "/d/app.rc", 3, 5);
    twoLines.SetPosition(3, 4, 5, 2);
    CTextPiece shortEnd = Piece("CONTROL ", "/d/app.rc", 3, 5);
    shortEnd.SetPosition(3, 3, 5, 9);
    CTextPiece symbol = Piece("CONTROL ", "/d/app.rc", 3, 5);
    symbol.SetSymbol("KEYWORD_MACRO");
    CTextPiece page = Piece("LTEXT ", "/d/app.rc", 3, 5);
    page.SetTextPage(932);
    return {
        {"keyword and blank", Piece("PUSHBUTTON ", "/d/app.rc", 7, 5)},
        {"keyword and tab", tab},
        {"keyword alone", bare},
        {"no position", Piece("EDITTEXT ")},
        {"empty", CTextPiece()},
        {"empty in a language", CTextPiece(0x407)},
        {"lower case", Piece("ltext ", "/d/app.rc", 8, 5)},
        {"longer than kept in place", Piece("AUTORADIOBUTTON ", "/d/app.rc", 8, 5)},
        {"not a keyword", Piece("MYCONTROL ", "/d/app.rc", 8, 5)},
        {"character mode", japanese},
        {"over two lines", twoLines},
        {"end past the text", shortEnd},
        {"symbol", symbol},
        {"text page", page},
    };
}

} // namespace

TEST(DialogKeyword, EveryFormReadsBackAsGivenThroughTheStoredBody) {
    CTestApp app;
    for (const KeywordForm& form : Forms()) {
        SCOPED_TRACE(form.name);
        // Declared outside the loops, so it is destroyed after the items made in it.
        CArena arena;
        for (bool inArena : {false, true})
            for (bool compact : {false, true}) {
                std::unique_ptr<CDialogItem> item =
                    inArena ? CDialogItem::MakeInArena(arena, nullptr, form.piece, Piece("IDC_A"))
                            : std::make_unique<CDialogItem>(nullptr, form.piece, Piece("IDC_A"));
                // Taken from the piece as given, not from the item, so a keyword altered while the
                // item holds it shows up as a difference in bytes.
                const std::vector<BYTE> expected = BodyOf(form.piece, compact);
                EXPECT_EQ(BodyOf(item->GetKeyword(), compact), expected);
                EXPECT_EQ(item->GetKeyword().GetText(), form.piece.GetText());
                CArchive out;
                out.SetCompactNumbers(compact);
                item->WriteBody(out);
                CArchive in(out.GetBuffer());
                // The reader has to use the writer's number layout, and must be told so before it
                // reads anything.
                in.SetCompactNumbers(compact);
                // Starts with empty pieces, so the keyword compared below can only come from the
                // archive.
                CDialogItem back(nullptr, CTextPiece(), CTextPiece());
                back.ReadBody(in);
                // A reader that stopped short would misplace whatever follows the body in a larger
                // archive.
                EXPECT_EQ(in.GetRemaining(), 0u);
                EXPECT_EQ(BodyOf(back.GetKeyword(), compact), expected);
            }
    }
}
