#include <gtest/gtest.h>

#include "model/textpiece.h"
#include "tests/support/fakes.h"

namespace {

CTextPiece FromToken(const std::string& text, unsigned line, unsigned column, int language = 0) {
    return CTextPiece(CTextToken{text, line, column}, language);
}

// A piece at (startLine, startOffset)-(endLine, endOffset) of `file`.
CTextPiece Placed(const std::string& text, unsigned sl, unsigned so, unsigned el, unsigned eo,
                  const std::string& file = "/src/placed.rc") {
    CTextPiece p;
    p.SetText(text);
    p.SetPosition(sl, el, so, eo);
    p.SetFileKey(GetFileKey(file));
    return p;
}

} // namespace

TEST(TextPiece, PositionsFromTokensAcrossLineBreaks) {
    struct Case {
        std::string text;
        unsigned endLine, endOffset;
    } cases[] = {
        {"abc", 5, 13},       // no line break: end = column + byte length
        {"a\r\nbc", 6, 3},    // CR LF is one line break
        {"a\nbc", 6, 3},      // a lone LF
        {"a\rbc", 6, 3},      // a lone CR
        {"a\n\rbc", 7, 3},    // LF followed by CR is two
        {"ab\r\n", 6, 1},     // ends in CR LF: next line, offset 1
        {"a\tb", 5, 13},      // a tab is one byte like any other
        {"\t\r\n\tx", 6, 3},  // tabs around a break
        {"", 5, 10},          // empty token
        {"\r\r\nab\n", 8, 1}, // a lone CR, then a CR LF pair, then a last LF
    };
    for (const auto& c : cases) {
        CTextPiece p = FromToken(c.text, 5, 10);
        EXPECT_EQ(p.GetText(), c.text);
        EXPECT_EQ(p.GetStartLine(), 5u);
        EXPECT_EQ(p.GetStartOffset(), 10u);
        EXPECT_EQ(p.GetEndLine(), c.endLine) << testing::PrintToString(c.text);
        EXPECT_EQ(p.GetEndOffset(), c.endOffset) << testing::PrintToString(c.text);
        EXPECT_EQ(p.GetFileKey(), 0u);
        EXPECT_FALSE(p.IsSymbol());
    }
}

TEST(TextPiece, TokenInDoubleByteLanguageCountsBytesAfterTheLastBreak) {
    // Japanese (0x0011 uses the fixed lead-byte ranges): "\x82\x0A" is one character, not a break.
    CTextPiece p = FromToken(std::string("\x82\x0A"
                                         "a\nxy\x82\xA0",
                                         8),
                             3, 4, 0x0011);
    EXPECT_EQ(p.GetEndLine(), 4u);
    EXPECT_EQ(p.GetEndOffset(), 5u); // "xy" plus a two-byte character: 4 bytes, + 1
    EXPECT_EQ(p.GetLanguage(), 0x0011);
}

TEST(TextPiece, SetFromTokenKeepsFileKeyAndLanguageAndDropsSymbol) {
    CTextPiece p(1041);
    p.SetFileKey(GetFileKey("/src/keep.rc"));
    p.SetSymbol("IDS_X");
    p.SetFromToken(CTextToken{"\"x\"", 2, 3});
    EXPECT_EQ(p.GetLanguage(), 1041);
    EXPECT_EQ(p.GetFileKey(), FindFileKey("/src/keep.rc"));
    EXPECT_FALSE(p.IsSymbol());
    EXPECT_TRUE(p.GetSymbol().empty());
}

TEST(FileTable, IdentityIgnoresCaseButKeepsTheFirstSpelling) {
    DWORD a = GetFileKey("/Work/Proj/Dialogs.RC");
    DWORD b = GetFileKey("/work/proj/dialogs.rc");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(GetFileNameByKey(a), "/Work/Proj/Dialogs.RC");
    EXPECT_EQ(FindFileKey("/WORK/PROJ/DIALOGS.RC"), a);
}

TEST(FileTable, FindRegistersNothingAndKeysAreHandedOutInOrder) {
    EXPECT_EQ(FindFileKey("/never/seen-before.rc"), 0u);
    DWORD first = GetFileKey("/order/one.rc");
    EXPECT_EQ(FindFileKey("/never/seen-before.rc"), 0u);
    DWORD second = GetFileKey("/never/seen-before.rc");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(GetFileNameByKey(0), "");
    EXPECT_EQ(GetFileNameByKey(second + 1000), "");
}

TEST(FileTable, ParseRunCollectsEveryRegisteredName) {
    CTestApp app;
    GetFileKey("/run/before.rc");
    app.parseRunMarker = 0;
    GetFileKey("/run/Before.rc"); // already known: entered again under its upper-cased name
    GetFileKey("/run/new.rc");
    app.parseRunMarker = -1;
    GetFileKey("/run/after.rc");
    ASSERT_EQ(app.parseRunFiles.size(), 2u);
    EXPECT_EQ(app.parseRunFiles["/RUN/BEFORE.RC"], "/run/Before.rc");
    EXPECT_EQ(app.parseRunFiles["/RUN/NEW.RC"], "/run/new.rc");
}

TEST(TextPiece, OverlapsTreatsEndsAsExclusive) {
    CTextPiece a = Placed("abc", 2, 5, 2, 8);
    EXPECT_TRUE(a.Overlaps(Placed("x", 2, 7, 2, 9)));
    EXPECT_FALSE(a.Overlaps(Placed("x", 2, 8, 2, 9)));  // starts where a ends
    EXPECT_TRUE(a.Overlaps(Placed("xyz", 2, 5, 2, 6))); // same start
    EXPECT_TRUE(Placed("x", 1, 9, 3, 1).Overlaps(a));   // spans a's line from an earlier one
    EXPECT_FALSE(Placed("x", 1, 1, 2, 5).Overlaps(a));  // ends exactly where a starts
    EXPECT_TRUE(Placed("x", 1, 1, 2, 6).Overlaps(a));
    EXPECT_TRUE(Placed("ab", 2, 1, 3, 1).Overlaps(a)); // earlier offset, ends on a later line
    EXPECT_FALSE(a.Overlaps(Placed("x", 2, 6, 2, 7, "/src/other.rc"))); // another file
}

TEST(TextPiece, EmptyPiecesAtOnePlace) {
    CTextPiece e1 = Placed("", 4, 2, 4, 2);
    CTextPiece e2 = Placed("", 4, 2, 4, 2);
    CTextPiece full = Placed("abc", 4, 2, 4, 5);
    EXPECT_TRUE(e1.IsBefore(e2));
    EXPECT_TRUE(e2.IsBefore(e1));
    EXPECT_FALSE(full.Overlaps(e1));
    EXPECT_FALSE(e1.Overlaps(full));
    EXPECT_TRUE(e1.IsBefore(full)); // same start: the empty one comes first
    EXPECT_FALSE(full.IsBefore(e1));
    EXPECT_TRUE(full.IsAfter(e1));
}

TEST(TextPiece, IsBeforeAndIsAfter) {
    CTextPiece a = Placed("ab", 3, 1, 3, 3);
    CTextPiece b = Placed("cd", 3, 4, 3, 6);
    CTextPiece c = Placed("ef", 5, 1, 5, 3);
    EXPECT_TRUE(a.IsBefore(b));
    EXPECT_FALSE(b.IsBefore(a));
    EXPECT_TRUE(b.IsAfter(a));
    EXPECT_TRUE(a.IsBefore(c));
    EXPECT_TRUE(c.IsAfter(b));
    CTextPiece over = Placed("xx", 3, 2, 3, 5);
    EXPECT_FALSE(a.IsBefore(over)); // overlapping pieces are neither before nor after
    EXPECT_FALSE(a.IsAfter(over));
}

TEST(TextPiece, UsablePositionAndLocationTexts) {
    CTextPiece good = Placed("x", 12, 7, 12, 8, "/src/Folder/Main.rc");
    EXPECT_TRUE(good.HasPosition(TestFiles()));
    EXPECT_EQ(good.GetLocationText(TestFiles()), "line 12, column 7 in /src/Folder/Main.rc");
    EXPECT_EQ(good.GetShortLocationText(TestFiles()), "line 12 in Main.rc");

    CTextPiece noEnd = Placed("x", 12, 7, 0, 8, "/src/Folder/Main.rc");
    EXPECT_FALSE(noEnd.HasPosition(TestFiles()));
    EXPECT_EQ(noEnd.GetLocationText(TestFiles()), "(invalid, from file /src/Folder/Main.rc)");

    CTextPiece backwards = Placed("x", 12, 7, 12, 6, "/src/Folder/Main.rc");
    EXPECT_FALSE(backwards.HasPosition(TestFiles()));
    EXPECT_EQ(backwards.GetShortLocationText(TestFiles()), "(invalid, from file /src/Folder/Main.rc)");

    CTextPiece twoLines = Placed("x", 12, 7, 13, 1, "/src/Folder/Main.rc");
    EXPECT_TRUE(twoLines.HasPosition(TestFiles()));

    CTextPiece unknownFile = good;
    unknownFile.SetFileKey(99999);
    EXPECT_FALSE(unknownFile.HasPosition(TestFiles()));

    CTextPiece loose;
    loose.SetPosition(1, 1, 1, 2);
    EXPECT_FALSE(loose.HasPosition(TestFiles()));
    EXPECT_EQ(loose.GetLocationText(TestFiles()), "(not from file)");
}

TEST(TextPiece, QuotesAndSymbols) {
    CTextPiece p;
    p.SetText("\"");
    p.AddQuotes();
    EXPECT_EQ(p.GetText(), "\"\"\"");
    p.SetText("\"done\"");
    p.AddQuotes();
    EXPECT_EQ(p.GetText(), "\"done\"");
    p.RemoveQuotes();
    EXPECT_EQ(p.GetText(), "done");
    p.RemoveQuotes();
    EXPECT_EQ(p.GetText(), "done");
    p.SetText("\"");
    p.RemoveQuotes();
    EXPECT_EQ(p.GetText(), "\"");

    CTextPiece sym;
    sym.SetText("101");
    sym.SetSymbol("IDC_OK");
    EXPECT_EQ(sym.GetSymbolOrText(), "IDC_OK");
    EXPECT_EQ(sym.GetValue().GetText(), "IDC_OK");
    EXPECT_TRUE(sym.MatchesText("101"));
    EXPECT_TRUE(sym.MatchesText("IDC_OK"));
    EXPECT_TRUE(sym.MatchesTextNoCase("idc_ok"));
    CTextPiece plain;
    plain.SetText("IDC_OK");
    EXPECT_TRUE(plain.MatchesPiece(sym)); // the other's symbol counts
    EXPECT_FALSE(plain.MatchesText("idc_ok"));
    sym.EmptyText();
    EXPECT_FALSE(sym.IsSymbol());
    EXPECT_EQ(sym.GetSymbolOrText(), "");
}

TEST(TextPiece, CaseAndHotkeyComparisons) {
    CTextPiece a;
    a.SetText("&File");
    CTextPiece b;
    b.SetText("Fi&le");
    EXPECT_FALSE(a.MatchesPiece(b));
    EXPECT_TRUE(a.MatchesTextIgnoringHotkeys(b));
    b.SetText("&&File");
    EXPECT_FALSE(a.MatchesTextIgnoringHotkeys(b));
    CTextPiece c;
    c.SetText("&FILE");
    EXPECT_TRUE(a.MatchesPieceNoCase(c));
    // The second byte of a double-byte character is not a letter to fold.
    CTextPiece j1(0x0011);
    j1.SetText("\x82\x61");
    CTextPiece j2(0x0011);
    j2.SetText("\x82\x41");
    EXPECT_FALSE(j1.MatchesPieceNoCase(j2));
}

TEST(TextPiece, ClearCopyExtendAndWiden) {
    CTextPiece a = Placed("bc", 2, 3, 2, 5);
    a.SetLanguage(1033);
    CTextPiece copy(a);
    EXPECT_TRUE(copy.IsSamePosition(a));
    a.Extend(Placed("a", 2, 1, 2, 2));
    EXPECT_EQ(a.GetText(), "abc");
    EXPECT_EQ(a.GetStartOffset(), 1u);
    a.Extend(Placed("d", 3, 1, 3, 2));
    EXPECT_EQ(a.GetText(), "abcd");
    EXPECT_EQ(a.GetEndLine(), 3u);
    EXPECT_EQ(a.GetEndOffset(), 2u);
    EXPECT_EQ(a.GetLanguage(), Placed("a", 2, 1, 2, 2).GetLanguage()); // the language of the text in front

    CTextPiece w = Placed("x", 5, 5, 5, 6);
    w.Widen(Placed("y", 4, 9, 4, 10), TestFiles());
    w.Widen(Placed("z", 6, 2, 6, 3), TestFiles());
    EXPECT_EQ(w.GetText(), "x");
    EXPECT_EQ(w.GetStartLine(), 4u);
    EXPECT_EQ(w.GetStartOffset(), 9u);
    EXPECT_EQ(w.GetEndLine(), 6u);
    EXPECT_EQ(w.GetEndOffset(), 3u);
    CTextPiece none;
    none.Widen(copy, TestFiles());
    EXPECT_TRUE(none.IsSamePosition(copy));

    a.SetLanguage(1033);
    a.SetSymbol("SYM");
    a.Clear();
    EXPECT_EQ(a.GetText(), "");
    EXPECT_FALSE(a.IsSymbol());
    EXPECT_EQ(a.GetStartLine(), 0u);
    EXPECT_EQ(a.GetFileKey(), 0u);
    EXPECT_EQ(a.GetLanguage(), 1033);
}

TEST(TextPiece, CopiesHoldTheirOwnSymbol) {
    CTextPiece symbol(1033);
    symbol.SetText("100");
    symbol.SetSymbol("IDC_A");
    CTextPiece plain(1033);
    plain.SetText("7");

    CTextPiece copy(symbol);
    copy.SetSymbol("IDC_B");
    EXPECT_EQ(symbol.GetSymbol(), "IDC_A");
    EXPECT_EQ(copy.GetSymbolOrText(), "IDC_B");

    copy = plain; // a plain piece assigned over a symbol piece leaves no symbol behind
    EXPECT_FALSE(copy.IsSymbol());
    EXPECT_EQ(copy.GetSymbol(), "");
    EXPECT_EQ(copy.GetSymbolOrText(), "7");

    plain = symbol;
    symbol.ClearSymbol();
    EXPECT_TRUE(plain.IsSymbol());
    EXPECT_EQ(plain.GetSymbolOrText(), "IDC_A");
    EXPECT_TRUE(plain.MatchesTextIgnoringHotkeys(plain));

    CTextPiece empty(1033);
    empty.SetSymbol(""); // a symbol piece whose symbol is empty stays one
    CTextPiece emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.IsSymbol());
    EXPECT_EQ(emptyCopy.GetSymbolOrText(), "");
}

// A symbol and a code page of a piece come and go each on its own, also through copies.
TEST(TextPiece, TheSymbolAndTheTextPageAreKeptApart) {
    struct Case {
        const char* name;
        void (*change)(CTextPiece&);
        bool symbol;
        UINT page;
    } cases[] = {
        {"the symbol cleared", [](CTextPiece& p) { p.ClearSymbol(); }, false, 65001},
        {"the page cleared", [](CTextPiece& p) { p.SetTextPage(0); }, true, 0},
        {"both cleared", [](CTextPiece& p) { p.SetTextPage(0), p.ClearSymbol(); }, false, 0},
        {"the text emptied", [](CTextPiece& p) { p.EmptyText(); }, false, 65001},
        {"a token taken", [](CTextPiece& p) { p.AssignTokenText("\"x\"", 3, 1, 1, true); }, false, 65001},
        {"reset", [](CTextPiece& p) { p.Reset(); }, false, 0},
        {"cleared", [](CTextPiece& p) { p.Clear(); }, false, 0},
        {"assigned a plain piece", [](CTextPiece& p) { p = CTextPiece(1033); }, false, 0},
        {"another page", [](CTextPiece& p) { p.SetTextPage(936); }, true, 936},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextPiece piece(1033);
        piece.SetText("100");
        piece.SetTextPage(65001);
        piece.SetSymbol("IDS_A");
        const CTextPiece before(piece);
        c.change(piece);
        EXPECT_EQ(piece.IsSymbol(), c.symbol);
        EXPECT_EQ(piece.GetSymbol(), c.symbol ? "IDS_A" : "");
        EXPECT_EQ(piece.GetTextPage(), c.page);
        EXPECT_TRUE(before.IsSymbol()); // the copy keeps its own
        EXPECT_EQ(before.GetTextPage(), 65001u);
        CTextPiece copy(1033);
        copy = piece;
        EXPECT_EQ(copy.IsSymbol(), c.symbol);
        EXPECT_EQ(copy.GetTextPage(), c.page);
    }
}

// Positions are kept exact at every size: a span that ends on a far column, many lines below its start
// or before it is kept beside the piece, and goes with its copies, through a symbol or page dropped and
// a span taken from another piece.
TEST(TextPiece, PositionsOfEverySizeStayExact) {
    struct Case {
        const char* name;
        unsigned sl, so, el, eo;
    } cases[] = {
        {"the last columns kept in place", 7, 8191, 38, 8191},
        {"a start column beyond", 7, 8192, 7, 8193},
        {"an end column beyond", 7, 1, 7, 8192},
        {"more lines than kept in place", 7, 1, 39, 2},
        {"an end before the start", 9, 4, 8, 2},
        {"extremes", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto expectSpan = [&c](const CTextPiece& p) {
            EXPECT_EQ(p.GetStartLine(), c.sl);
            EXPECT_EQ(p.GetStartOffset(), c.so);
            EXPECT_EQ(p.GetEndLine(), c.el);
            EXPECT_EQ(p.GetEndOffset(), c.eo);
        };
        CTextPiece piece = Placed("\"Open\"", c.sl, c.so, c.el, c.eo);
        piece.SetSymbol("IDS_OPEN");
        piece.SetTextPage(65001);
        expectSpan(piece);
        // The span read as two numbers sets the same span on another piece.
        const CTextPiece::CSpanKeys keys = piece.GetSpanKeys();
        EXPECT_EQ(keys.start, CTextPiece::PlaceKey(c.sl, c.so));
        EXPECT_EQ(keys.end, CTextPiece::PlaceKey(c.el, c.eo));
        CTextPiece keyed = Placed("y", 1, 1, 1, 2);
        keyed.SetSpanKeys(keys);
        expectSpan(keyed);
        piece.ClearSymbol();
        piece.SetTextPage(0);
        expectSpan(piece);
        const CTextPiece copy(piece);
        CTextPiece assigned = Placed("x", 1, 1, 1, 2);
        assigned = piece;
        CTextPiece taken;
        taken.TakePosition(piece);
        for (const CTextPiece* p :
             {&copy, static_cast<const CTextPiece*>(&assigned), static_cast<const CTextPiece*>(&taken)})
            expectSpan(*p);
        EXPECT_TRUE(taken.IsSamePosition(piece));
        // A span that fits again is kept in place, and the piece's symbol stays apart as it was.
        piece.SetSymbol("IDS_OPEN");
        piece.SetPosition(2, 2, 3, 9);
        EXPECT_EQ(piece.GetSymbol(), "IDS_OPEN");
        EXPECT_EQ(piece.GetEndOffset(), 9u);
        expectSpan(copy);
    }
}

TEST(TextPiece, SpanKeysOrderAsPlaces) {
    // A later line comes after every column of an earlier one; on one line the column decides.
    EXPECT_LT(CTextPiece::PlaceKey(3, 0xFFFFFFFFu), CTextPiece::PlaceKey(4, 0));
    EXPECT_LT(CTextPiece::PlaceKey(5, 2), CTextPiece::PlaceKey(5, 3));
}
