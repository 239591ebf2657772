#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/arenascope.h"
#include "model/compacttext.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/menu.h"
#include "model/translationjournal.h"
#include "model/transpiece.h"
#include "model/wordcount.h"
#include "platform/core/archive.h"
#include "tests/model/resfakes.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"

namespace {

const std::string kLong = "\"a text well beyond the fifteen bytes kept in place\"";

} // namespace

// A text longer than fits in place takes its bytes from the arena in force where it is made. The text
// never frees them (the sanitizer would report a free of memory malloc did not give); what it makes
// once no arena is in force (a copy, a growth beyond its room) is on the heap, is freed by the text and
// outlives the arena.
TEST(ArenaParts, LongTextsTakeTheirBytesFromTheArenaInForce) {
    CCompactText copied;
    {
        CArena arena;
        std::optional<CCompactText> kept, grown;
        {
            const CArenaScope scope(arena);
            kept.emplace(kLong);
            grown.emplace(kLong);
            const CCompactText inPlace("short");
            EXPECT_FALSE(arena.Owns(inPlace.data()));
            {
                const CArenaScope heap(nullptr); // a scope of no arena puts the heap back in force
                const CCompactText onHeap(kLong);
                EXPECT_FALSE(arena.Owns(onHeap.data()));
            }
            const CCompactText dropped(kLong); // goes while the arena is in force: its bytes stay
            EXPECT_TRUE(arena.Owns(dropped.data()));
        }
        ASSERT_TRUE(arena.Owns(kept->data()));
        copied = *kept;
        EXPECT_FALSE(arena.Owns(copied.data()));
        kept->assign(kLong.substr(0, 20)); // shorter: its room in the arena is used again
        EXPECT_TRUE(arena.Owns(kept->data()));
        EXPECT_EQ(*kept, kLong.substr(0, 20));
        grown->append(kLong); // beyond its room: to the heap, freed by the text (else a leak)
        EXPECT_FALSE(arena.Owns(grown->data()));
        EXPECT_EQ(*grown, kLong + kLong);
        const CCompactText moved(std::move(*kept)); // a move takes the arena's bytes along
        EXPECT_TRUE(arena.Owns(moved.data()));
        EXPECT_EQ(moved, kLong.substr(0, 20));
    }
    EXPECT_EQ(copied, kLong);
}

// A piece's symbol, a control's class and styles, and a menu's items and popups made while an arena
// is in force live in it with their texts, whatever kind of object holds them; parts made after the
// scope are on the heap. Every one goes with its object without a free of the arena's memory or a
// leak of the heap's, and copies taken outside the scope read the same once the arena is gone.
TEST(ArenaParts, PartsOfPiecesControlsAndMenusMadeInAScopeStayInItsArena) {
    CTestApp app;
    CTextPiece symbolCopy;
    CTransPiece itemTextCopy, styleCopy;
    {
        CArena arena;
        CTextPiece symbolPiece;
        auto* menu = CResourceObject::MakeInArena<CMenuResource>(arena, 0, Piece("IDR_MENU", "m.rc", 1));
        CDialogResource dialog(0, Piece("IDD_DIALOG", "d.rc", 1)); // a dialog of the heap
        CDialogItem* control = nullptr;
        {
            const CArenaScope scope(arena);
            symbolPiece = Piece("1000", "d.rc", 2);
            symbolPiece.SetSymbol("IDC_A_SYMBOL_LONGER_THAN_FIFTEEN");
            menu->BeginPopup(Piece("\"&File\"", "m.rc", 2, 11));
            menu->AddItem(Piece("40001", "m.rc", 3, 30), Piece(kLong, "m.rc", 3, 14));
            control = dialog.AddItem(Piece("CONTROL", "d.rc", 3), Piece("IDC_A", "d.rc", 3, 20));
            control->GetStyle().Copy(Piece("BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP", "d.rc", 3, 40));
        }
        EXPECT_TRUE(arena.Owns(&symbolPiece.GetSymbol()));
        EXPECT_TRUE(arena.Owns(symbolPiece.GetSymbol().data()));
        const CMenuPopup* popup =
            static_cast<const CMenuPopup*>(menu->GetRootPopup()->Children.front().get());
        const CMenuPart* item = popup->Children.front().get();
        EXPECT_TRUE(arena.Owns(menu->GetRootPopup()));
        EXPECT_TRUE(arena.Owns(popup));
        EXPECT_TRUE(arena.Owns(item));
        EXPECT_TRUE(arena.Owns(item->text.GetText().data()));
        EXPECT_TRUE(arena.Owns(&control->GetStyle()));
        EXPECT_TRUE(arena.Owns(control->GetStyle().GetText().data()));
        // Made after the scope: the heap's.
        menu->AddItem(Piece("40002", "m.rc", 4, 30), Piece(kLong, "m.rc", 4, 14));
        EXPECT_FALSE(arena.Owns(popup->Children.back().get()));
        EXPECT_FALSE(arena.Owns(popup->Children.back()->text.GetText().data()));
        control->GetClass().Copy(Piece("\"Button with a long class name\"", "d.rc", 3, 30));
        EXPECT_FALSE(arena.Owns(&control->GetClass()));

        symbolCopy = symbolPiece;
        itemTextCopy = item->text;
        styleCopy = CTransPiece(control->GetStyle());
        EXPECT_FALSE(arena.Owns(&symbolCopy.GetSymbol()));
        EXPECT_FALSE(arena.Owns(itemTextCopy.GetText().data()));
        delete menu;
    }
    EXPECT_EQ(symbolCopy.GetSymbol(), "IDC_A_SYMBOL_LONGER_THAN_FIFTEEN");
    EXPECT_EQ(symbolCopy.GetText(), "1000");
    EXPECT_EQ(itemTextCopy.GetText(), kLong);
    EXPECT_EQ(styleCopy.GetText(), "BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP");
}

// Two texts that share bytes in an arena read the same until one of them is written: every way of
// writing gives the writer bytes of its own and leaves the other's text as it was, whichever of the two
// lent the bytes. A text whose bytes are on the heap lends none: the other takes a copy.
TEST(ArenaParts, TextsSharingBytesEachWriteBytesOfTheirOwn) {
    const std::string longer = kLong + " and then some";
    struct Case {
        const char* name;
        std::function<void(CCompactText&)> write;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"a short text", [](CCompactText& t) { t.assign("xy"); }, "xy"},
        {"an empty text", [](CCompactText& t) { t.assign(""); }, ""},
        {"a text as long", [](CCompactText& t) { t.assign(std::string(kLong.size(), 'z')); },
         std::string(kLong.size(), 'z')},
        {"a longer text", [&](CCompactText& t) { t = longer; }, longer},
        {"its own start", [](CCompactText& t) { t.assign(t.data(), 20); }, kLong.substr(0, 20)},
        {"clear", [](CCompactText& t) { t.clear(); }, ""},
        {"append", [](CCompactText& t) { t += "!"; }, kLong + "!"},
        {"push_back", [](CCompactText& t) { t.push_back('!'); }, kLong + "!"},
        {"reserve and append",
         [](CCompactText& t) {
             t.reserve(200);
             t.append("!");
         },
         kLong + "!"},
    };
    CArena arena;
    for (const Case& c : cases)
        for (const bool lenderWrites : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lenderWrites ? ", by the lender" : ", by the borrower"));
            const CArenaScope scope(arena);
            CCompactText lender(kLong), borrower("a text of its own before it shares one");
            borrower.ShareBytesOf(lender);
            ASSERT_EQ(borrower.data(), lender.data());
            EXPECT_TRUE(lender.IsShared() && borrower.IsShared());
            CCompactText& writer = lenderWrites ? lender : borrower;
            const CCompactText& other = lenderWrites ? borrower : lender;
            c.write(writer);
            EXPECT_EQ(writer, c.written);
            EXPECT_EQ(writer.c_str()[writer.size()], '\0');
            EXPECT_EQ(other, kLong);
            EXPECT_NE(writer.data(), other.data());
        }
    CCompactText onHeap(kLong), copy;
    copy.ShareBytesOf(onHeap);
    EXPECT_FALSE(onHeap.IsShared() || copy.IsShared());
    EXPECT_NE(copy.data(), onHeap.data());
    EXPECT_EQ(copy, kLong);
}

// A target stored the same as its source is read back as its source's bytes, as long as both are
// read into an arena; a target that differs, or one read onto the heap, has bytes of its own. Either
// way the piece stores exactly as it did, and a later change of the target leaves the source alone.
TEST(ArenaParts, ATargetReadTheSameAsItsSourceSharesItsBytes) {
    CTestApp app;
    struct Case {
        const char* name;
        std::string target;
        bool inArena;
        bool shared;
    } cases[] = {{"the same, in an arena", kLong, true, true},
                 {"another, in an arena", kLong + "!", true, false},
                 {"the same, on the heap", kLong, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransPiece piece(Piece(kLong, "s.rc", 3, 10));
        piece.SetTarget(Piece(c.target, "s.rc", 3, 10), "Dana");
        CArchive out;
        piece.WriteBody(out);
        const std::vector<BYTE> bytes = out.GetBuffer();
        CArena arena;
        std::optional<CTransPiece> read;
        {
            const CArenaScope scope(c.inArena ? &arena : nullptr);
            read.emplace();
            CArchive in(bytes);
            read->ReadBody(in);
        }
        EXPECT_EQ(read->GetText(), kLong);
        EXPECT_EQ(read->GetTarget().GetText(), c.target);
        EXPECT_EQ(read->GetTarget().GetText().data() == read->GetText().data(), c.shared);
        CArchive again;
        read->WriteBody(again);
        EXPECT_EQ(again.GetBuffer(), bytes);
        read->GetTarget().SetText("Offen");
        EXPECT_EQ(read->GetText(), kLong);
        read->GetTarget().SetText(kLong);
        read->SetText("Open");
        EXPECT_EQ(read->GetTarget().GetText(), kLong);
    }
}

// Pieces keep the translator's name as a number in a table of the process's: a long name first given
// while a store's arena is in force outlives that arena, and pieces on several threads giving the same
// names at once all read them back.
TEST(ArenaParts, ATranslatorsNameOutlivesTheArenaThatFirstNamedIt) {
    const std::string longName = "a translator whose name is well beyond fifteen bytes";
    {
        CArena arena;
        const CArenaScope scope(&arena);
        std::optional<CTransPiece> piece;
        piece.emplace();
        piece->SetTarget(CTextPiece(1031), longName);
        EXPECT_EQ(piece->GetTranslator(), longName);
        piece.reset();
    }
    CTransPiece later;
    later.SetTranslator(longName);
    EXPECT_EQ(later.GetTranslator(), longName);

    const std::vector<std::string> names = {"", "Dana", longName, "Dana Ø", longName + " too"};
    std::vector<std::vector<CTransPiece>> pieces(4);
    std::vector<std::thread> threads;
    for (std::vector<CTransPiece>& mine : pieces)
        threads.emplace_back([&names, &mine] {
            for (int round = 0; round < 200; ++round)
                for (const std::string& name : names) {
                    mine.emplace_back();
                    mine.back().SetTranslator(name + (round % 2 ? "" : std::to_string(round)));
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<CTransPiece>& mine : pieces)
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const int round = int(i / names.size());
            EXPECT_EQ(mine[i].GetTranslator(),
                      names[i % names.size()] + (round % 2 ? "" : std::to_string(round)));
        }
}

// A name longer than the process's table keeps is held by the piece itself, on the heap whatever arena
// is in force: it reads back, is stored and read again, is copied with the piece and goes when a short
// name replaces it; a journal that saved it ends it (else the sanitizer reports a leak).
TEST(ArenaParts, ATranslatorsNameTooLongForTheTableStaysWithItsPiece) {
    const std::string tooLong(CAtomTable::kProcessMaxLength + 1, 'n');
    CArena arena;
    const CArenaScope scope(&arena);
    CTransPiece piece;
    piece.SetTarget(CTextPiece(1031), tooLong);
    EXPECT_EQ(piece.GetTranslator(), tooLong);
    EXPECT_TRUE(piece.HoldsRareTexts());

    CArchive stored;
    piece.WriteBody(stored);
    CArchive reading(stored.GetBuffer());
    CTransPiece read;
    read.ReadBody(reading);
    EXPECT_EQ(read.GetTranslator(), tooLong);
    const CTransPiece copied = read;
    EXPECT_EQ(copied.GetTranslator(), tooLong);
    {
        CTranslationJournal journal;
        journal.Note(read);
        read.SetTranslator("Dana");
    }
    EXPECT_EQ(read.GetTranslator(), "Dana");
    read.SetTranslator("");
    EXPECT_EQ(read.GetTranslator(), "");
    EXPECT_EQ(copied.GetTranslator(), tooLong);
}

namespace {

// The stored body of a piece whose target is its source in German, as a "source equals target" pass
// leaves every text of a project.
std::vector<BYTE> BodyWithTargetAsSource(const CTextPiece& source, const std::string& translator = "Dana",
                                         std::time_t time = 0) {
    CTransPiece piece(source);
    CTextPiece target = source;
    target.SetLanguage(1031);
    piece.SetTarget(target, translator);
    if (time) piece.SetTime(time);
    CArchive out;
    piece.WriteBody(out);
    return out.GetBuffer();
}

std::vector<BYTE> BodyOf(const CTransPiece& piece) {
    CArchive out;
    piece.WriteBody(out);
    return out.GetBuffer();
}

std::vector<BYTE> BodyOf(const CTextPiece& piece) {
    CArchive out;
    piece.WriteBody(out);
    return out.GetBuffer();
}

// Reads `bytes` into `inArena` while `arena` is in force, and into `onHeap` while no arena is.
void ReadInArenaAndOnHeap(const std::vector<BYTE>& bytes, CArena& arena, std::optional<CTransPiece>& inArena,
                          CTransPiece& onHeap) {
    {
        const CArenaScope scope(arena);
        inArena.emplace();
        CArchive in(bytes);
        inArena->ReadBody(in);
    }
    CArchive in(bytes);
    onHeap.ReadBody(in);
}

CTextPiece SymbolPiece() {
    CTextPiece p = Piece("\"Open the file\"", "s.rc", 4, 12);
    p.SetSymbol("IDS_OPEN_THE_FILE");
    return p;
}

CTextPiece TwoLinePiece() {
    CTextPiece p = Piece("\"first line\r\nsecond line\"");
    p.SetFileKey(GetFileKey("s.rc"));
    p.SetPosition(7, 8, 5, 13);
    return p;
}

} // namespace

// A target stored as its source in another language is read, in an arena, as that language alone: the
// piece must read, count, store and change exactly as the same body read onto the heap (which makes
// the target as a piece at once), whatever is done to its source or target first, and whether the
// target was read before that or not.
TEST(ArenaParts, ATargetStoredAsItsSourceReadsAsOneReadOntoTheHeap) {
    CTestApp app;
    using Change = std::function<void(CTransPiece&)>;
    const CTextPiece other = Piece("\"another text\"", "t.rc", 9, 3);
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](CTransPiece&) {}},
        {"the source's text", [](CTransPiece& p) { p.SetText("\"Changed\""); }},
        {"more text", [](CTransPiece& p) { p.AppendText(" and more"); }},
        {"the source's language", [](CTransPiece& p) { p.SetLanguage(1036); }},
        {"the source's page", [](CTransPiece& p) { p.SetTextPage(65001); }},
        {"the position", [](CTransPiece& p) { p.SetPosition(20, 20, 1, 9); }},
        {"the file", [](CTransPiece& p) { p.SetFileKey(GetFileKey("t.rc")); }},
        {"a symbol", [](CTransPiece& p) { p.SetSymbol("IDS_OTHER"); }},
        {"no symbol", [](CTransPiece& p) { p.ClearSymbol(); }},
        {"quotes", [](CTransPiece& p) { p.RemoveQuotes(); }},
        {"an extension", [&](CTransPiece& p) { p.Extend(other); }},
        {"another position", [&](CTransPiece& p) { p.TakePosition(other); }},
        {"a cleared source", [](CTransPiece& p) { p.Clear(); }},
        {"a reset source", [](CTransPiece& p) { p.Reset(); }},
        {"an emptied source", [](CTransPiece& p) { p.EmptyText(); }},
        {"the source's body read", [&](CTransPiece& p) { p.GetSource() = other; }},
        {"another source taken", [&](CTransPiece& p) { p.TakeSource(other); }},
        {"the target's text", [](CTransPiece& p) { p.GetTarget().SetText("\"Geaendert\""); }},
        {"a new target", [](CTransPiece& p) { p.SetTarget(Piece("\"Neu\""), "Eli"); }},
        {"an untranslated piece", [](CTransPiece& p) { p.Untranslate(); }},
        {"an extra text", [](CTransPiece& p) { p.SetExtraText("note"); }},
        {"a time", [](CTransPiece& p) { p.SetTime(12345); }},
        {"a translation copied",
         [&](CTransPiece& p) {
             CTransPiece from(other);
             from.SetTarget(other, "Eli");
             p.CopyTranslation(from);
         }},
        {"an assignment", [&](CTransPiece& p) { p = CTransPiece(other); }},
    };
    const std::pair<const char*, CTextPiece> sources[] = {{"a long text", Piece(kLong, "s.rc", 3, 10)},
                                                          {"a short text", Piece("\"Open\"", "s.rc", 5, 2)},
                                                          {"a symbol", SymbolPiece()},
                                                          {"two lines", TwoLinePiece()}};
    for (const auto& [sourceName, source] : sources) {
        const std::vector<BYTE> bytes = BodyWithTargetAsSource(source);
        for (const bool readFirst : {false, true}) {
            for (const auto& [changeName, change] : changes) {
                SCOPED_TRACE(std::string(sourceName) + ", " + changeName + (readFirst ? ", read first" : ""));
                CArena arena;
                std::optional<CTransPiece> read;
                CTransPiece expected;
                ReadInArenaAndOnHeap(bytes, arena, read, expected);
                EXPECT_EQ(BodyOf(*read), bytes);
                if (readFirst) {
                    const CTextPiece& target = std::as_const(*read).GetTarget();
                    EXPECT_EQ(target.GetLanguage(), 1031);
                    EXPECT_EQ(BodyOf(target), BodyOf(std::as_const(expected).GetTarget()));
                }
                change(*read);
                change(expected);
                EXPECT_EQ(BodyOf(*read), BodyOf(expected));
                EXPECT_EQ(BodyOf(std::as_const(*read).GetTarget()),
                          BodyOf(std::as_const(expected).GetTarget()));
                EXPECT_EQ(read->GetChangedWordCount(), expected.GetChangedWordCount());
                const CTransPiece copy = *read;
                EXPECT_EQ(BodyOf(copy), BodyOf(expected));
            }
        }
    }
}

// The counts, the replacements and the memory units of a piece read with its target as its source
// are those of the same piece read onto the heap, and a pass that saved its translation puts it back.
TEST(ArenaParts, ATargetStoredAsItsSourceCountsReplacesAndIsPutBackAsItWas) {
    CTestApp app;
    const std::vector<BYTE> bytes = BodyWithTargetAsSource(Piece(kLong, "s.rc", 3, 10));
    CArena arena;
    std::optional<CTransPiece> read;
    CTransPiece expected;
    ReadInArenaAndOnHeap(bytes, arena, read, expected);

    CWordCountMap counted(TestFiles()), expectedCounts(TestFiles());
    EXPECT_EQ(read->CountWords(counted), expected.CountWords(expectedCounts));
    ASSERT_EQ(counted.size(), expectedCounts.size());
    for (const auto& [name, unit] : expectedCounts) {
        EXPECT_EQ(counted.at(name).sourceWords, unit.sourceWords);
        EXPECT_EQ(counted.at(name).targetWords, unit.targetWords);
        EXPECT_EQ(counted.at(name).translatedSourceWords, unit.translatedSourceWords);
    }
    CFakeReplacements replaced, expectedReplaced;
    EXPECT_EQ(read->AddReplacement(replaced), expected.AddReplacement(expectedReplaced));
    EXPECT_EQ(replaced.texts, expectedReplaced.texts);
    CFakeMemory memory, expectedMemory;
    memory.glossary = expectedMemory.glossary = true;
    read->AddToMemory(memory, TextStringTable);
    expected.AddToMemory(expectedMemory, TextStringTable);
    ASSERT_EQ(memory.added.size(), 1u);
    EXPECT_EQ(memory.added[0].target, expectedMemory.added[0].target);

    {
        CTranslationJournal journal;
        journal.Note(*read);
        read->SetTarget(Piece("\"Neu\""), "Eli");
        journal.Restore();
    }
    EXPECT_EQ(BodyOf(*read), bytes);
    EXPECT_EQ(read->GetTarget().GetText(), kLong);
}

// Threads that read a target stored as its source for the first time at once all read the one target.
TEST(ArenaParts, ATargetStoredAsItsSourceIsMadeOnceForThreadsReadingItAtOnce) {
    CTestApp app;
    const std::vector<BYTE> bytes = BodyWithTargetAsSource(Piece(kLong, "s.rc", 3, 10));
    constexpr int kPieces = 200, kThreads = 4;
    CArena arena;
    std::vector<CTransPiece> pieces(kPieces);
    {
        const CArenaScope scope(arena);
        for (CTransPiece& piece : pieces) {
            CArchive in(bytes);
            piece.ReadBody(in);
        }
    }
    std::vector<std::vector<const CTextPiece*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (const CTransPiece& piece : pieces)
                seen[std::size_t(t)].push_back(&piece.GetTarget());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kPieces; ++i) {
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[std::size_t(t)][std::size_t(i)], seen[0][std::size_t(i)]);
        EXPECT_EQ(seen[0][std::size_t(i)]->GetText(), kLong);
        EXPECT_EQ(seen[0][std::size_t(i)]->GetLanguage(), 1031);
    }
}

// Pieces read one after another whose notes read the same (the same translator at the same time) share
// them in the arena; each still reads, changes and stores as a piece of its own.
TEST(ArenaParts, PiecesReadWithTheSameNotesChangeEachOnItsOwn) {
    CTestApp app;
    constexpr std::time_t kTime = 1767225600;
    const std::vector<BYTE> bodies[] = {
        BodyWithTargetAsSource(Piece(kLong, "s.rc", 3, 10), "Dana", kTime),
        BodyWithTargetAsSource(Piece("\"Open\"", "s.rc", 4, 10), "Dana", kTime),
        BodyWithTargetAsSource(Piece("\"Close\"", "s.rc", 5, 10), "Dana", kTime),
        BodyWithTargetAsSource(Piece("\"Save\"", "s.rc", 6, 10), "Eli", kTime),
        BodyWithTargetAsSource(Piece("\"Quit\"", "s.rc", 7, 10), "Dana", kTime + 1)};
    CArena arena;
    std::vector<CTransPiece> pieces(std::size(bodies));
    {
        const CArenaScope scope(arena);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            CArchive in(bodies[i]);
            pieces[i].ReadBody(in);
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(BodyOf(pieces[i]), bodies[i]);
    pieces[1].SetTranslator("Fay");
    pieces[1].SetTime(5);
    pieces[1].SetExtraText("note");
    pieces[2].Untranslate();
    EXPECT_EQ(BodyOf(pieces[0]), bodies[0]);
    EXPECT_EQ(pieces[0].GetTranslator(), "Dana");
    EXPECT_EQ(pieces[0].GetTime(), kTime);
    EXPECT_EQ(pieces[0].GetExtraText(), "");
    EXPECT_EQ(pieces[1].GetTranslator(), "Fay");
    EXPECT_EQ(pieces[1].GetTime(), 5);
    EXPECT_EQ(pieces[1].GetExtraText(), "note");
    EXPECT_EQ(std::as_const(pieces[1]).GetTarget().GetText(), "\"Open\"");
    EXPECT_FALSE(pieces[2].IsTranslated());
    EXPECT_EQ(pieces[2].GetTranslator(), "Dana");
    EXPECT_EQ(pieces[3].GetTranslator(), "Eli");
    EXPECT_EQ(pieces[4].GetTime(), kTime + 1);
    for (std::size_t i = 3; i < pieces.size(); ++i)
        EXPECT_EQ(BodyOf(pieces[i]), bodies[i]);
}

// What a piece makes for its new translation while a pass's translation arena stands (the target's text,
// set or leveraged, and the part that holds it) comes from that arena, whatever arena the pass has in
// force around it; what is made beside it (a memory's own copy of a text it was asked about, a text of
// the pass) stays with the arena in force, or the heap, as without the pass's arena.
TEST(ArenaParts, ANewTranslationGoesToThePassArenaAndNothingBesideIt) {
    CTestApp app;
    // A memory that keeps a copy of every text it is asked about, as an index made while asked would.
    struct CKeepingMemory : CFakeMemory {
        bool Leverage(const CRunContext& run, CCodePageString& text, int kind) override {
            kept.push_back(text);
            return CFakeMemory::Leverage(run, text, kind);
        }
        std::vector<CCodePageString> kept;
    };
    const std::string translated = "\"ein Text weit jenseits der fuenfzehn Bytes an Ort und Stelle\"";
    struct Case {
        const char* name;
        bool arenaInForce;
        bool passArena;
    };
    for (const Case& c : {Case{"neither", false, false}, Case{"the pass's arena alone", false, true},
                          Case{"the pass's arena inside another in force", true, true},
                          Case{"another in force alone", true, false}}) {
        SCOPED_TRACE(c.name);
        CArena inForce, pass;
        const auto where = [&](const void* bytes) {
            return pass.Owns(bytes) ? "pass" : inForce.Owns(bytes) ? "in force" : "heap";
        };
        const char* besides = c.arenaInForce ? "in force" : "heap";
        const char* written = c.passArena ? "pass" : besides;
        CKeepingMemory memory;
        memory.units[kLong] = translated;
        CTransPiece set(Piece(kLong, "a.rc", 1)), leveraged(Piece(kLong, "a.rc", 2));
        std::optional<CArenaScope> scope;
        if (c.arenaInForce) scope.emplace(inForce);
        std::optional<CTranslationArenaScope> passScope;
        if (c.passArena) passScope.emplace(pass);
        const CTextPiece target = Piece(translated, "a.rc", 1);
        set.SetTarget(CAppRun(), target);
        ASSERT_TRUE(leveraged.Leverage(CAppRun(), memory, 0));
        EXPECT_EQ(set.GetTarget().GetText(), translated);
        EXPECT_EQ(leveraged.GetTarget().GetText(), translated);
        EXPECT_STREQ(where(set.GetTarget().GetText().data()), written);
        EXPECT_STREQ(where(&set.GetTarget()), written);
        EXPECT_STREQ(where(leveraged.GetTarget().GetText().data()), written);
        EXPECT_STREQ(where(target.GetText().data()), besides);
        ASSERT_EQ(memory.kept.size(), 1u);
        EXPECT_STREQ(where(memory.kept.front().GetText().data()), besides);
        passScope.reset();
        // Written once the pass's scope is gone: where the arena in force says.
        set.SetTarget(CAppRun(), Piece(translated + " und noch mehr, das nicht mehr hineinpasst", "a.rc", 1));
        EXPECT_STREQ(where(set.GetTarget().GetText().data()), besides);
    }
}
