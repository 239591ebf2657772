// The archive's compact numbers and the stored body of a piece in both number layouts.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "model/textpiece.h"
#include "platform/core/archive.h"
#include "tests/support/fakes.h"

namespace {

// Sets the layout before anything is written and returns the raw bytes. Each reader below sets the
// same layout before its first read, because the two layouts store numbers in different widths.
std::vector<BYTE> Stored(bool compact, const std::function<void(CArchive&)>& write) {
    CArchive ar;
    ar.SetCompactNumbers(compact);
    write(ar);
    return ar.GetBuffer();
}

} // namespace

TEST(CompactNumbers, EveryWidthRoundTripsAndSmallValuesTakeOneByte) {
    // The compact form holds seven bits per byte, so 127 takes one byte, 128 two, 0x3FFF (14 bits)
    // two, 0xFFFF three and a full 32-bit value five. Signed values spend part of that range on
    // the sign: -1 still fits one byte, but 64 already needs two.
    struct Case {
        DWORD dword;
        LONG along;
        WORD word;
        short ashort;
        std::size_t bytes; // the whole record, compact
    } cases[] = {
        {0, 0, 0, 0, 4},
        {127, -1, 127, -1, 4},
        {128, 64, 128, 64, 8},
        {0xFFFFFFFFu, LONG(INT_MIN), 0xFFFF, SHRT_MIN, 5 + 5 + 3 + 3},
        {0x12345678u, LONG(INT_MAX), 0x3FFF, SHRT_MAX, 5 + 5 + 2 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dword);
        const auto bytes =
            Stored(true, [&](CArchive& ar) { ar << c.dword << c.along << c.word << c.ashort; });
        EXPECT_EQ(bytes.size(), c.bytes);
        CArchive ar(bytes);
        ar.SetCompactNumbers(true);
        DWORD d;
        LONG l;
        WORD w;
        short s;
        ar >> d >> l >> w >> s;
        EXPECT_EQ(d, c.dword);
        EXPECT_EQ(l, c.along);
        EXPECT_EQ(w, c.word);
        EXPECT_EQ(s, c.ashort);
        // Equal values aren't enough: a byte left over would shift whatever is read next.
        EXPECT_EQ(ar.GetRemaining(), 0u);
    }
    // Strings, counts and byte blocks take their length in the same way.
    const std::string text(300, 'x');
    const auto bytes = Stored(true, [&](CArchive& ar) {
        ar.WriteString(text);
        ar.WriteBytes({1, 2, 3});
    });
    // The length 300 is above 127 and takes two bytes, the block's length 3 takes one: 2 + 300 + 1
    // + 3 = 306.
    EXPECT_EQ(bytes.size(), 2 + text.size() + 1 + 3);
    CArchive ar(bytes);
    ar.SetCompactNumbers(true);
    EXPECT_EQ(ar.ReadString(), text);
    EXPECT_EQ(ar.ReadBytes(), (std::vector<BYTE>{1, 2, 3}));
}

TEST(CompactNumbers, DamagedNumbersAreRefusedNeverReadPastTheEnd) {
    // A set high bit says that another byte follows. Running out of bytes gives endOfFile; a
    // number that can't be valid gives badFormat. In the fifth byte only four bits are left (28 +
    // 4 = 32), so 0x1F is one bit too many. The count decodes to 127 + 127 * 128 + 3 * 16384 =
    // 65535 with no byte behind it.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        CArchiveException::Cause cause;
    } cases[] = {
        {"cut off", {0x80, 0x80}, CArchiveException::endOfFile},
        {"empty", {}, CArchiveException::endOfFile},
        {"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, CArchiveException::badFormat},
        {"above 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, CArchiveException::badFormat},
        {"a string longer than the bytes", {0x05, 'a', 'b'}, CArchiveException::endOfFile},
        {"a count beyond the bytes", {0xFF, 0xFF, 0x03}, CArchiveException::badFormat},
    };
    for (const Case& c : cases)
        // An archive over its own copy, and one over borrowed bytes that are followed by more bytes that
        // would complete every case: the view's end is the end.
        for (bool borrowed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (borrowed ? ", borrowed" : ""));
            std::vector<BYTE> longer = c.bytes;
            // With these bytes in reach the cut-off number would read as 16384, and the string of
            // five would find its missing three bytes, so reading past the view's end would show
            // up as an accepted case.
            longer.insert(longer.end(), {0x01, 'c', 'd', 'e', 0x01});
            // The borrowed archive reads straight from longer, which is declared first and so is
            // destroyed after it.
            std::unique_ptr<CArchive> owned = borrowed
                                                  ? std::make_unique<CArchive>(longer.data(), c.bytes.size())
                                                  : std::make_unique<CArchive>(c.bytes);
            CArchive& ar = *owned;
            ar.SetCompactNumbers(true);
            try {
                // The case's name picks the reader: "string" leads to ReadString, "count" to
                // ReadCount, and other names to a plain DWORD. Renaming a case can change what it
                // tests.
                if (std::string(c.name).find("string") != std::string::npos)
                    ar.ReadString();
                else if (std::string(c.name).find("count") != std::string::npos)
                    ar.ReadCount(1);
                else {
                    DWORD d;
                    ar >> d;
                }
                ADD_FAILURE() << "accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.GetCause(), c.cause) << e.what();
            }
        }
    // A word above 16 bits is refused.
    CArchive ar(std::vector<BYTE>{0x80, 0x80, 0x04});
    ar.SetCompactNumbers(true);
    WORD w;
    // The bytes decode to 4 * 16384 = 65536, one more than a WORD can hold. The number is well
    // formed and fits 32 bits, so it is the narrower target that refuses it.
    EXPECT_THROW(ar >> w, CArchiveException);
}

TEST(CompactNumbers, APieceBodyRoundTripsInBothLayouts) {
    CTestApp app;
    struct Case {
        const char* name;
        unsigned sl, so, el, eo;
        bool symbol;
    } cases[] = {
        {"one line", 12, 5, 12, 40, false},
        {"several lines", 3, 70, 9, 2, true},
        {"not placed", 0, 0, 0, 0, false},
        {"extremes", 0xFFFFFFFFu, 1, 0, 0xFFFFFFFFu, true},
    };
    for (const Case& c : cases) {
        for (bool compact : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (compact ? " compact" : " fixed"));
            CTextPiece piece;
            piece.SetText("\"Open the file\"");
            piece.SetLanguage(0x411);
            // SetPosition takes both lines first and then both offsets, while the rows list each
            // line with its offset: 12, 5, 12, 40 is passed as 12, 12, 5, 40.
            piece.SetPosition(c.sl, c.el, c.so, c.eo);
            piece.SetFileKey(GetFileKey("/src/compact.rc"));
            if (c.symbol) piece.SetSymbol("IDS_OPEN");
            const auto bytes = Stored(compact, [&](CArchive& ar) { piece.WriteBody(ar); });
            CArchive ar(bytes);
            ar.SetCompactNumbers(compact);
            CTextPiece read;
            read.ReadBody(ar);
            EXPECT_EQ(ar.GetRemaining(), 0u);
            EXPECT_EQ(read.GetText(), piece.GetText());
            EXPECT_EQ(read.GetLanguage(), 0x411u);
            EXPECT_EQ(read.IsSymbol(), c.symbol);
            EXPECT_EQ(read.GetSymbol(), piece.GetSymbol());
            EXPECT_TRUE(read.IsSamePosition(piece));
            EXPECT_EQ(read.GetEndLine(), c.el);
            EXPECT_EQ(read.GetEndOffset(), c.eo);
            EXPECT_EQ(read.GetFileKey(), piece.GetFileKey());
        }
    }
}

TEST(CompactNumbers, APieceBodyThatContradictsItselfIsRefused) {
    CTestApp app;
    CTextPiece piece;
    piece.SetText("\"Open\"");
    piece.SetLanguage(0x409);
    for (bool compact : {false, true}) {
        // Serves as the template: each case below damages its own copy in one place, so a refusal
        // can only come from that change.
        const auto good = Stored(compact, [&](CArchive& ar) { piece.WriteBody(ar); });
        // The text (a length byte and six bytes), then the language: its last byte, then the flags.
        const std::size_t languageEnd = 1 + 6 + (compact ? 2 : 4);
        struct Case {
            const char* name;
            std::size_t at;
            BYTE value;
        } cases[] = {
            // The symbol flag set without its symbol (the flags byte; the first flag byte fixed).
            {"a symbol flag without a symbol", compact ? languageEnd : languageEnd + 1,
             BYTE(compact ? 2 : 1)},
            // A language above 31 bits would lose its top bit.
            {"a language the text cannot keep", languageEnd - 1, BYTE(compact ? 0x7F : 0x80)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (compact ? " compact" : " fixed"));
            auto bytes = good;
            // The value 0x7F only marks the compact language case and is not written. One byte
            // can't be swapped in place there, because the number has to grow from two bytes to
            // five.
            if (compact && c.value == 0x7F) {
                // The compact language 0x409 takes two bytes: make it five bytes reaching bit 31.
                bytes.erase(bytes.begin() + long(languageEnd - 2), bytes.begin() + long(languageEnd));
                // Seven bits at a time from the low end: 9 + 8 * 128 = 0x409, two empty groups,
                // then 8 shifted left by 28, which is bit 31. The result is 0x80000409, a
                // well-formed 32-bit number that only the language check can refuse.
                const BYTE wide[] = {0x89, 0x88, 0x80, 0x80, 0x08};
                bytes.insert(bytes.begin() + long(languageEnd - 2), std::begin(wide), std::end(wide));
            } else {
                // For the fixed language this overwrites the highest of its four bytes with 0x80,
                // which gives the same 0x80000409.
                bytes[c.at] = c.value;
            }
            CArchive ar(bytes);
            ar.SetCompactNumbers(compact);
            CTextPiece read;
            try {
                read.ReadBody(ar);
                ADD_FAILURE() << "accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.GetCause(), CArchiveException::badFormat) << e.what();
            }
        }
    }
}

TEST(CompactNumbers, ALanguageAndTheCharacterModeShareAWordWithoutTouchingEachOther) {
    // The mode is switched on before the language changes, so the checks show that storing a new
    // language leaves the mode bit alone, and then that clearing the mode leaves the language
    // alone.
    CCodePageString text("\x82\xa0", 0x411);
    text.SetCharacterMode(true);
    text.SetLanguage(0x000F0804); // a sort identifier in the upper bits
    EXPECT_TRUE(text.GetCharacterMode());
    EXPECT_EQ(text.GetLanguage(), 0x000F0804u);
    text.SetCharacterMode(false);
    EXPECT_EQ(text.GetLanguage(), 0x000F0804u);
    // Sets every bit a language may use while the mode is off. If the two overlapped, the mode
    // would now read as on.
    text.SetLanguage(CCodePageString::kLanguageMask);
    EXPECT_FALSE(text.GetCharacterMode());
    EXPECT_EQ(text.GetLanguage(), CCodePageString::kLanguageMask);
}
