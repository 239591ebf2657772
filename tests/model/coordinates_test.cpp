#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/arenascope.h"
#include "model/coordinates.h"
#include "model/transpiece.h"
#include "model/update.h"
#include "platform/core/archive.h"
#include "platform/core/arena.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"

namespace {

CTextPiece Value(const std::string& text) {
    CTextPiece p;
    p.SetText(text);
    return p;
}

CCoordinates Set(const std::string& x, const std::string& y, const std::string& w, const std::string& h) {
    return CCoordinates(Value(x), Value(y), Value(w), Value(h));
}

CCoordinates Set(int x, int y, int w, int h) {
    return Set(std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h));
}

CTransCoord Control(int x, int y, int w, int h) {
    CCoordinates s = Set(x, y, w, h);
    return CTransCoord(s.GetX(), s.GetY(), s.GetWidth(), s.GetHeight());
}

// Four values as tokens of one script line, e.g. "  10, 20, 30, 40" at column 3: each value a piece
// with its own position.
CTransCoord FromScript(const std::string& file, std::vector<std::pair<std::string, unsigned>> values) {
    DWORD key = GetFileKey(file);
    CTextPiece pieces[4];
    for (std::size_t i = 0; i < values.size(); ++i) {
        pieces[i] = CTextPiece(CTextToken{values[i].first, 9, values[i].second});
        pieces[i].SetFileKey(key);
    }
    return CTransCoord(pieces[0], pieces[1], pieces[2], pieces[3]);
}

} // namespace

TEST(Coordinates, DistanceWeighsHeightMostAndWidthLeast) {
    EXPECT_FLOAT_EQ(Set(10, 10, 50, 14).Distance(Set(10, 10, 50, 15)), 10.0f);
    EXPECT_FLOAT_EQ(Set(10, 10, 50, 14).Distance(Set(10, 10, 51, 14)), 0.1f);
    EXPECT_FLOAT_EQ(Set(0, 0, 0, 0).Distance(Set(3, 4, 0, 0)), 5.0f);
    EXPECT_EQ(Set(1, 2, 3, 4).Distance(Set(1, 2, 3, 4)), 0.0f);
}

TEST(Coordinates, IntersectsAndContainsAreStrict) {
    CCoordinates a = Set(10, 10, 20, 20);
    EXPECT_TRUE(a.Intersects(Set(29, 29, 5, 5)));
    EXPECT_FALSE(a.Intersects(Set(30, 10, 5, 5))); // only touches (x2 = x1 + w1)
    EXPECT_FALSE(a.Intersects(Set(10, 30, 5, 5)));
    EXPECT_TRUE(a.Contains(Set(11, 11, 5, 5)));
    EXPECT_FALSE(a.Contains(Set(10, 11, 5, 5)));  // shares the left edge
    EXPECT_FALSE(a.Contains(Set(11, 11, 19, 5))); // shares the right edge
}

TEST(Coordinates, NumbersComparisonsAndCounting) {
    CCoordinates symbolic = Set("IDC_X", "", " 7", "-3");
    EXPECT_EQ(symbolic.GetXValue(), 0);
    EXPECT_EQ(symbolic.GetYValue(), 0);
    EXPECT_EQ(symbolic.GetWidthValue(), 7);
    EXPECT_EQ(symbolic.GetHeightValue(), -3);
    EXPECT_TRUE(Set("0", "", "x", "00").IsZero());
    EXPECT_FALSE(Set(0, 0, 0, 1).IsZero());
    EXPECT_TRUE(Set(1, 2, 3, 4).IsEqual(Set(1, 2, 3, 4)));
    EXPECT_FALSE(Set(1, 2, 3, 4).IsEqual(Set("1", "2", "3", " 4")));
    EXPECT_EQ(Set("1", "2", "3", "4").CountDifferent(Set(" 1 ", "2\t", "5", "6")), 2);
}

TEST(TransCoord, SetTranslatedComparesAndSkipsEmptySourceValues) {
    CTransCoord c = Control(1, 2, 3, 4);
    EXPECT_FALSE(c.HasTranslated());
    c.SetTranslated(Set(1, 2, 3, 4));
    EXPECT_TRUE(c.HasTranslated());
    EXPECT_TRUE(c.IsTranslatedEqualSource());
    c.SetTranslated(Set(1, 2, 30, 4));
    EXPECT_FALSE(c.IsTranslatedEqualSource());
    EXPECT_EQ(c.GetTranslated().GetWidth().GetText(), "30");

    CTransCoord xy(Value("5"), Value("6"), Value(""), Value(""));
    xy.SetTranslated(Set(7, 8, 9, 10));
    EXPECT_EQ(xy.GetTranslated().GetX().GetText(), "7");
    EXPECT_EQ(xy.GetTranslated().GetWidth().GetText(), ""); // empty source value stays empty
    xy.SetSourceEqualsTarget();
    EXPECT_TRUE(xy.IsTranslatedEqualSource());
    xy.SetFinalized(true);
    EXPECT_TRUE(xy.IsFinalized());
}

TEST(TransCoord, ReplacementTextIsXYWHWithoutBlanksOverTheWholeSpan) {
    // "    10, 20, 30, 40" on line 9: values at columns 5, 9, 13, 17.
    CTransCoord c = FromScript("/src/coords.rc", {{"10", 5}, {"20", 9}, {"30", 13}, {"40", 17}});
    c.NormalizeSpan();
    EXPECT_FALSE(c.IsXYOnly());
    // Untouched coordinates, or a translation equal to them, are never rewritten.
    CFakeReplacements set;
    EXPECT_FALSE(c.AddReplacement(set));
    c.SetSourceEqualsTarget();
    EXPECT_FALSE(c.AddReplacement(set));
    EXPECT_TRUE(set.texts.empty());

    // Translated values replace the source ones, with their blanks removed.
    CTextPiece w;
    w.SetText(" 4 5");
    CCoordinates t = c.GetSource();
    t.GetWidth() = w;
    c.SetTranslated(t);
    EXPECT_TRUE(c.AddReplacement(set));
    ASSERT_EQ(set.texts.size(), 1u);
    EXPECT_EQ(set.texts[0], "10,20,45,40");
    EXPECT_EQ(set.spans[0].GetStartOffset(), 5u);
    EXPECT_EQ(set.spans[0].GetEndOffset(), 19u);
    EXPECT_EQ(set.spans[0].GetFileName(TestFiles()), "/src/coords.rc");

    // A control whose script gave only x and y.
    CTransCoord xy = FromScript("/src/coords.rc", {{"7", 5}, {"8", 8}});
    xy.NormalizeSpan();
    EXPECT_TRUE(xy.IsXYOnly());
    EXPECT_FALSE(xy.AddReplacement(set));
    CCoordinates moved = xy.GetSource();
    moved.GetX().SetText("70");
    xy.SetTranslated(moved);
    EXPECT_TRUE(xy.AddReplacement(set));
    EXPECT_EQ(set.texts[1], "70,8");
    EXPECT_EQ(set.spans[1].GetStartOffset(), 5u);
    EXPECT_EQ(set.spans[1].GetEndOffset(), 9u);
}

TEST(TransCoord, UpdateFromThePreviousVersion) {
    CTestUpdate update(nullptr);
    // Unchanged source: the whole translated set, 4 values.
    CTransCoord prev = Control(10, 10, 40, 14);
    prev.SetTranslated(Set(10, 10, 60, 14));
    CTransCoord same = Control(10, 10, 40, 14);
    same.UpdateFrom(prev, update);
    EXPECT_EQ(update.coordinateCount, 4);
    EXPECT_EQ(same.GetTranslated().GetWidth().GetText(), "60");

    // Only y changed: width and height taken over (+2), x and y keep their source values.
    CTransCoord moved = Control(10, 30, 40, 14);
    moved.UpdateFrom(prev, update);
    EXPECT_EQ(update.coordinateCount, 6);
    EXPECT_TRUE(moved.HasTranslated());
    EXPECT_EQ(moved.GetTranslated().GetY().GetText(), "30");
    EXPECT_EQ(moved.GetTranslated().GetWidth().GetText(), "60");

    // Width grew from 40 to 45, the old translation was 60, height unchanged: keeps 60.
    CTransCoord grown = Control(10, 10, 45, 14);
    grown.UpdateFrom(prev, update);
    EXPECT_EQ(grown.GetTranslated().GetWidth().GetText(), "60");
    EXPECT_EQ(update.coordinateCount, 6 + 1 + 1 + 2);

    // A previous control never given translated coordinates passes on its source values.
    CTransCoord plainPrev = Control(1, 2, 3, 4);
    CTransCoord plain = Control(1, 2, 3, 4);
    plain.UpdateFrom(plainPrev, update);
    EXPECT_TRUE(plain.IsTranslatedEqualSource());
    EXPECT_EQ(plain.GetTranslated().GetHeight().GetText(), "4");

    // The dialog frame never takes x and y, and keeps translated coordinates it already has.
    CTestUpdate dialogUpdate(nullptr);
    CTransCoord frame = Control(0, 0, 200, 100);
    frame.UpdateDialogFrom(prev, dialogUpdate);
    EXPECT_FALSE(frame.HasTranslated());
    CTransCoord prevFrame = Control(5, 5, 200, 100);
    prevFrame.SetTranslated(Set(5, 5, 250, 120));
    frame.UpdateDialogFrom(prevFrame, dialogUpdate);
    EXPECT_EQ(dialogUpdate.coordinateCount, 2);
    EXPECT_EQ(frame.GetTranslated().GetX().GetText(), "0");
    EXPECT_EQ(frame.GetTranslated().GetWidth().GetText(), "250");
    frame.UpdateDialogFrom(prevFrame, dialogUpdate);
    EXPECT_EQ(dialogUpdate.coordinateCount, 2);
}

TEST(TransCoord, ApplyAlignUntranslateAndRectangleInUse) {
    CTestUpdateList list;
    CTransCoord a = Control(0, 0, 10, 10);
    a.ApplyUpdate(Set(0, 0, 30, 10), list);
    EXPECT_EQ(list.comparedCount, 4);
    EXPECT_EQ(list.changedCount, 1);
    CTransCoord b = Control(20, 0, 10, 10);
    EXPECT_TRUE(a.Intersects(b)); // the translated rectangle reaches b
    a.Untranslate();
    EXPECT_FALSE(a.HasTranslated());
    EXPECT_FALSE(a.Intersects(b)); // back to the source rectangle

    CTransCoord counterpart = Control(0, 0, 10, 10);
    counterpart.SetTranslated(Set(0, 0, 12, 10));
    a.AlignFrom(counterpart, list);
    EXPECT_EQ(a.GetTranslated().GetWidth().GetText(), "12");
    CTransCoord untranslatedCounterpart = Control(1, 1, 11, 11);
    a.AlignFrom(untranslatedCounterpart, list);
    EXPECT_EQ(a.GetTranslated().GetWidth().GetText(), "11");
    EXPECT_EQ(list.comparedCount, 12);
}

TEST(TransCoord, LeverageSizeAndPseudoTranslation) {
    CFakeMemory memory;
    CTransCoord c = Control(1, 2, 30, 10);
    c.LeverageSize(CAppRun(), memory);
    EXPECT_FALSE(c.HasTranslated());
    memory.newWidth = "45";
    memory.newHeight = "12";
    c.LeverageSize(CAppRun(), memory);
    EXPECT_TRUE(c.HasTranslated());
    EXPECT_EQ(c.GetTranslated().GetWidth().GetText(), "45");
    EXPECT_EQ(c.GetTranslated().GetHeight().GetText(), "12");
    EXPECT_EQ(c.GetTranslated().GetWidth().GetStartLine(), 0u);

    CFakePseudo pseudo;
    CTransCoord p = Control(1, 2, 3, 4);
    p.PseudoTranslate(pseudo);
    EXPECT_FALSE(p.HasTranslated()); // the engine leaves coordinates unchanged
}

TEST(UpdateList, CountsPiecesAndCoordinateValues) {
    CTestApp app;
    CTestUpdateList list;
    for (const char* text : {"One", "Two", "Three"}) {
        CTextPiece s;
        s.SetText(text);
        CTransPiece p(s);
        CTextPiece t;
        t.SetText(std::string(text) + "!");
        p.AlignTarget(t, list);
    }
    CTransPiece locked;
    locked.SetLocked(true);
    locked.AlignTarget(CTextPiece(), list);
    CTransCoord c = Control(1, 2, 3, 4);
    EXPECT_EQ(list.CountCoordinateChanges(c, Set(1, 2, 3, 5)), 1);
    EXPECT_EQ(list.takenOverCount, 3);
    EXPECT_EQ(list.comparedCount, 4);
    EXPECT_EQ(list.changedCount, 1);

    list.Adopt(std::make_unique<std::string>("owned"));
    EXPECT_EQ(list.GetOwnedCount(), 1u);
    list.DeleteAll();
    EXPECT_EQ(list.GetOwnedCount(), 0u);
    list.Adopt(std::make_unique<CTextPiece>()); // deleted with the list

    CTestUpdate update(nullptr);
    EXPECT_EQ(update.AddToTotal(3), 3);
    EXPECT_EQ(update.coordinateCount, 3);
}

TEST(TransCoord, CopiesCarryTheTranslatedSetOrItsAbsence) {
    CTransCoord translated = Control(0, 0, 10, 10);
    translated.SetTranslated(Set(0, 0, 12, 10));
    const CTransCoord untranslated = Control(1, 1, 11, 11);
    EXPECT_TRUE(untranslated.GetTranslated().IsZero());

    CTransCoord a = translated;
    EXPECT_EQ(a.GetTranslated().GetWidth().GetText(), "12");
    a.Untranslate();
    EXPECT_EQ(a.GetTranslated().GetWidth().GetText(), "");
    EXPECT_EQ(translated.GetTranslated().GetWidth().GetText(), "12"); // copies share nothing
    a = untranslated;
    EXPECT_FALSE(a.HasTranslated());
    EXPECT_TRUE(a.GetTranslated().IsZero());
    a = translated;
    EXPECT_TRUE(a.HasTranslated());
    EXPECT_EQ(a.GetTranslated().GetWidth().GetText(), "12");
}

namespace {

// Every field of a piece, for comparing two pieces whole.
std::string Fields(const CTextPiece& p) {
    return p.GetText() + "|" + p.GetSymbol() + "|" + std::to_string(p.IsSymbol()) + "|" +
           std::to_string(p.GetLanguage()) + "|" + std::to_string(p.GetCodePageString().GetCharacterMode()) +
           "|" + std::to_string(p.GetStartLine()) + "," + std::to_string(p.GetStartOffset()) + "," +
           std::to_string(p.GetEndLine()) + "," + std::to_string(p.GetEndOffset()) + "|" +
           std::to_string(p.GetFileKey());
}

std::string Fields(const CCoordinates& c) {
    std::string out;
    for (auto v :
         {CCoordinates::ValueX, CCoordinates::ValueY, CCoordinates::ValueWidth, CCoordinates::ValueHeight})
        out += Fields(c.PieceAt(v)) + "\n";
    return out;
}

} // namespace

// A set is held packed when its values are short plain numbers, as pieces otherwise: either way every
// field of every value reads back as it was given, through the pieces, through copies and through
// the stored body, and a piece once handed out stays valid when the set is assigned.
TEST(Coordinates, EveryValueReadsBackWhateverTheSetHolds) {
    CTestApp app;
    const DWORD file = GetFileKey("/src/coords.rc"), other = GetFileKey("/src/other.rc");
    struct Case {
        const char* name;
        const char* texts[4];
        unsigned column;             // of the first value; the others follow on the same line
        const char* symbol;          // of the width, when not null
        DWORD heightFile;            // the file key of the height
        LCID heightLanguage;         // the language of the height
        unsigned lines[4] = {};      // each value's line past the first value's usual one
        unsigned heightEndLines = 0; // the lines the height's text spans past its start
    } cases[] = {
        {"short numbers", {"7", "14", "-50", "1234567"}, 17, nullptr, file, 0x409},
        {"a symbol", {"7", "14", "50", "10"}, 17, "IDC_WIDE", file, 0x409},
        {"a long expression", {"7", "14", "BASE_WIDTH+10", "10"}, 17, nullptr, file, 0x409},
        {"beyond 16-bit columns", {"7", "14", "50", "10"}, 70000, nullptr, file, 0x409},
        {"two files", {"7", "14", "50", "10"}, 17, nullptr, other, 0x409},
        {"two languages", {"7", "14", "50", "10"}, 17, nullptr, file, 0x411},
        {"x and y only", {"7", "14", "", ""}, 17, nullptr, 0, 0x409},
        {"a line each", {"7", "14", "50", "10"}, 17, nullptr, file, 0x409, {0, 1, 2, 3}},
        {"a height over three lines", {"7", "14", "50", "10"}, 17, nullptr, file, 0x409, {0, 0, 0, 0}, 2},
        {"x below the others", {"7", "14", "50", "10"}, 17, nullptr, file, 0x409, {4, 0, 0, 0}},
        {"a height far below", {"7", "14", "50", "10"}, 17, nullptr, file, 0x409, {0, 0, 0, 300}},
        {"a height ending far below", {"7", "14", "50", "10"}, 17, nullptr, file, 0x409, {}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextPiece pieces[4];
        unsigned column = c.column;
        for (int i = 0; i < 4; ++i) {
            pieces[i] =
                CTextPiece(CTextToken{c.texts[i], 9 + c.lines[i], column}, i == 3 ? c.heightLanguage : 0x409);
            pieces[i].SetFileKey(i == 3 ? c.heightFile : file);
            column += 2 + unsigned(std::string(c.texts[i]).size());
        }
        if (c.heightEndLines)
            pieces[3].SetPosition(pieces[3].GetStartLine(), pieces[3].GetStartLine() + c.heightEndLines,
                                  pieces[3].GetStartOffset(), pieces[3].GetEndOffset());
        if (!*c.texts[3]) pieces[2] = pieces[3] = CTextPiece(0x409);
        if (c.symbol) pieces[2].SetSymbol(c.symbol);
        std::string expected;
        for (const CTextPiece& p : pieces)
            expected += Fields(p) + "\n";

        CTransCoord set(pieces[0], pieces[1], pieces[2], pieces[3]);
        EXPECT_EQ(Fields(set), expected);
        EXPECT_EQ(set.GetWidthValue(), std::atoi(c.symbol ? c.symbol : c.texts[2]));
        EXPECT_TRUE(set.IsEqual(CCoordinates(pieces[0], pieces[1], pieces[2], pieces[3])));
        CTransCoord copy = set;
        EXPECT_EQ(Fields(copy), expected);

        for (bool compact : {false, true}) {
            CArchive out;
            out.SetCompactNumbers(compact);
            set.WriteBody(out);
            const std::vector<BYTE> bytes = out.GetBuffer();
            CArchive in(bytes);
            in.SetCompactNumbers(compact);
            CTransCoord read;
            read.ReadBody(in);
            EXPECT_EQ(in.GetRemaining(), 0u);
            EXPECT_EQ(Fields(read), expected);
        }

        // Through the pieces: the same fields, and a piece handed out follows the set's values.
        std::string viaPieces;
        for (const CTextPiece* p : {&set.GetX(), &set.GetY(), &set.GetWidth(), &set.GetHeight()})
            viaPieces += Fields(*p) + "\n";
        EXPECT_EQ(viaPieces, expected);
        const CTextPiece& width = set.GetWidth();
        set = Control(1, 2, 3, 4);
        EXPECT_EQ(width.GetText(), "3");

        // A span moved in a packed or unpacked copy reads back as moved, near its line or far from it.
        for (std::uint32_t line : {pieces[0].GetStartLine() + 1, pieces[0].GetStartLine() + 1000, 1u}) {
            CTransCoord moved(pieces[0], pieces[1], pieces[2], pieces[3]);
            const CCoordinates::CSpan span{line, 3, line + 1, 9};
            moved.SetSpanAt(CCoordinates::ValueY, span);
            const CCoordinates::CSpan back = moved.SpanAt(CCoordinates::ValueY);
            EXPECT_EQ(back.startLine, line);
            EXPECT_EQ(back.endLine, line + 1);
            EXPECT_EQ(back.startOffset, 3u);
            EXPECT_EQ(back.endOffset, 9u);
            EXPECT_EQ(moved.PieceAt(CCoordinates::ValueY).GetEndLine(), line + 1);
            EXPECT_EQ(Fields(moved.PieceAt(CCoordinates::ValueX)), Fields(pieces[0]));
            EXPECT_EQ(Fields(moved.PieceAt(CCoordinates::ValueHeight)), Fields(pieces[3]));
        }

        // A set without width and height ends its span where y ends.
        copy.NormalizeSpan();
        EXPECT_EQ(copy.IsXYOnly(), !*c.texts[3]);
        EXPECT_EQ(copy.PieceAt(CCoordinates::ValueHeight).GetEndOffset(),
                  pieces[*c.texts[3] ? 3 : 1].GetEndOffset());
    }
}

namespace {

std::vector<BYTE> BodyOf(const CTransCoord& c) {
    CArchive out;
    out.SetCompactNumbers(true);
    c.WriteBody(out);
    return out.GetBuffer();
}

CTransCoord ReadBack(const std::vector<BYTE>& bytes) {
    CArchive in(bytes);
    in.SetCompactNumbers(true);
    CTransCoord read;
    read.ReadBody(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    return read;
}

} // namespace

// Translated coordinates that are the source's, value for value, are the source set itself and take no
// memory; a set that differs, even only in the place its values were read from, is made in the arena in
// force. Either reads back the same through the stored body and through a copy, which a copy made in
// another arena takes into that arena: the copy outlives the arena of the original. A change of the
// source afterwards leaves the translated set as it was.
TEST(TransCoord, ATranslatedSetIsTheSourceItselfUntilItDiffersAndIsThenMadeInTheArenaInForce) {
    CTestApp app;
    struct Case {
        const char* name;
        std::function<void(CTransCoord&)> translate;
        bool moved;
    } cases[] = {
        {"source equals target", [](CTransCoord& c) { c.SetSourceEqualsTarget(); }, false},
        {"the same set given again", [](CTransCoord& c) { c.SetTranslated(CCoordinates(c.GetSource())); },
         false},
        {"a wider control",
         [](CTransCoord& c) {
             CCoordinates wider = c.GetSource();
             wider.GetWidth().SetText("80");
             c.SetTranslated(wider);
         },
         true},
        {"the same numbers from elsewhere", [](CTransCoord& c) { c.SetTranslated(Set(10, 20, 30, 40)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto original = std::make_unique<CArena>();
        CArena copies;
        std::unique_ptr<CTransCoord> control;
        std::string translated;
        {
            const CArenaScope inStore(*original);
            control = std::make_unique<CTransCoord>(
                FromScript("/src/app.rc", {{"10", 12}, {"20", 16}, {"30", 20}, {"40", 24}}));
            c.translate(*control);
            translated = Fields(control->GetTranslated());
            EXPECT_TRUE(control->HasTranslated());
            EXPECT_EQ(&control->GetTranslated() == &control->GetSource(), !c.moved);
            EXPECT_EQ(original->Owns(&control->GetTranslated()), c.moved);
        }
        const std::vector<BYTE> body = BodyOf(*control);
        CTransCoord copy, read;
        {
            const CArenaScope inOtherStore(copies);
            copy = *control;
            read = ReadBack(body);
        }
        for (const CTransCoord* other : {&copy, &read}) {
            EXPECT_EQ(Fields(other->GetTranslated()), translated);
            EXPECT_EQ(Fields(*other), Fields(*control));
            EXPECT_EQ(&other->GetTranslated() == &other->GetSource(), !c.moved);
            EXPECT_EQ(copies.Owns(&other->GetTranslated()), c.moved);
            EXPECT_EQ(BodyOf(*other), body);
        }
        control.reset();
        original.reset();
        EXPECT_EQ(Fields(copy.GetTranslated()), translated);

        // The source moves on, the translated set stays; untranslated, it is emptied and keeps its language.
        copy.GetSource().SetValues(Value("1"), Value("2"), Value("3"), Value("4"));
        read.NormalizeSpan();
        read.GetSource().GetX().SetText("5");
        EXPECT_EQ(Fields(copy.GetTranslated()), translated);
        EXPECT_EQ(Fields(read.GetTranslated()), translated);
        EXPECT_EQ(copy.GetXValue(), 1);
        read.Untranslate();
        EXPECT_FALSE(read.HasTranslated());
        EXPECT_TRUE(read.GetTranslated().IsZero());
        EXPECT_EQ(read.GetTranslated().GetX().GetText(), "");
        EXPECT_EQ(read.GetXValue(), 5);
    }
}
