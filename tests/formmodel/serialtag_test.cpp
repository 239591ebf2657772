/*
 * Checks the four-byte tag in front of a stored object, the class name hash behind its legacy
 * form, and the marker words between blocks. The tests build raw bytes with Word or from annotated
 * hex and load them through a CArchive. A match moves the position on by four bytes, while a
 * mismatch leaves it alone so that the caller can still read untagged data. The last test goes
 * through CEquationValue, which uses its end marker to step over fields it does not know.
 */
#include <gtest/gtest.h>

#include "formmodel/equationvalue.h"
#include "formmodel/serialtag.h"
#include "tests/formmodel/hexfixture.h"
#include "tests/formmodel/testclasses.h"

namespace {

// Low byte first, so 0xBACDCD03 becomes 03 CD CD BA and the schema is the first byte in the data.
std::vector<BYTE> Word(DWORD w) {
    return {BYTE(w), BYTE(w >> 8), BYTE(w >> 16), BYTE(w >> 24)};
}

} // namespace

// The values follow h = h * 33 + c, shifted left by eight bits at the end: "abc" gives (97 * 33 +
// 98) * 33 + 99 = 0x1A9A6, hence 0x01A9A600. The zero low byte leaves room for the schema of a
// legacy tag.
TEST(SerialTag, ClassNameHash) {
    struct Case {
        const char* text;
        DWORD hash;
    } cases[] = {
        {"", 0}, {"a", 0x6100}, {"abc", 0x01A9A600}, {"\xE9", 0xFFFFE900}, // characters count as signed bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSerialTag::HashClassName(c.text), c.hash) << c.text;
}

TEST(SerialTag, WriteAndReadTags) {
    CTestPoint point;
    CTestOther other;
    const DWORD pointHash = CSerialTag::HashClassName("CTestPoint");
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        const CObject* object;
        BOOL found;
        int schema;
        std::size_t position; // after Read
    } cases[] = {
        {"schema 3 read by a class of schema 8", Word(0xBACDCD03), &point, TRUE, 3, 4},
        {"legacy tag of the object's class", Word(pointHash | 5), &point, TRUE, 5, 4},
        {"legacy tag of another class", Word(pointHash | 5), &other, FALSE, -1, 0},
        {"three bytes left", {0x03, 0xCD, 0xCD}, &point, FALSE, -1, 0},
        {"untagged data", Word(0x00000007), &point, FALSE, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(c.bytes);
        CSerialTag tag(in, *c.object, 8);
        EXPECT_EQ(tag.GetSchema(), CSerialTag::kNotRead);
        EXPECT_EQ(tag.Read(), c.found);
        EXPECT_EQ(tag.GetSchema(), c.schema);
        EXPECT_EQ(in.GetPosition(), c.position);
    }
    CArchive out;
    CSerialTag(out, point, 8).Write();
    EXPECT_EQ(out.GetBuffer(), Word(0xBACDCD08));
}

TEST(SerialTag, AcceptAnyAndRewind) {
    CTestPoint point;
    CArchive in(Word(0x12345678));
    // With the last argument TRUE, a word that is neither form of tag is accepted, and its low
    // byte 0x78 becomes the schema.
    CSerialTag tag(in, point, 0, TRUE);
    EXPECT_TRUE(tag.Read());
    EXPECT_EQ(tag.GetSchema(), 0x78);
    tag.RewindTag();
    EXPECT_EQ(in.GetPosition(), 0u);
    EXPECT_THROW(tag.RewindTag(), CArchiveException);
}

TEST(SerialTag, Markers) {
    std::vector<BYTE> bytes = Word(CSerialMarker::kFirst);
    const auto more = Word(CSerialMarker::kSecond);
    bytes.insert(bytes.end(), more.begin(), more.end());
    bytes.push_back(0x44);
    CArchive in(bytes);
    EXPECT_FALSE(CSerialMarker(in, CSerialMarker::kSecond).Check()); // another marker: nothing consumed
    EXPECT_EQ(in.GetPosition(), 0u);
    EXPECT_TRUE(CSerialMarker(in, CSerialMarker::kFirst).Check());
    EXPECT_TRUE(CSerialMarker(in, CSerialMarker::kSecond).Check());
    EXPECT_FALSE(CSerialMarker(in, CSerialMarker::kThird).Check()); // one byte left
    EXPECT_EQ(in.GetPosition(), 8u);
}

TEST(SerialTag, EndMarkerSkipsWhatANewerWriterAdded) {
    // A constant "1" with five extra bytes before its end marker, then the next record's word.
    CArchive in(ParseAnnotatedHex(R"(02CDCDBA 00000000 01 "1" 00000000 0102030405 A5A5A5A5 77777777)"));
    CEquationValue value;
    value.Serialize(in);
    EXPECT_EQ(value.GetTextValue(), "1");
    EXPECT_EQ(in.GetRemaining(), 4u);

    // No end marker before the end of the data: an end-of-file error, never a read past the end.
    CArchive cut(ParseAnnotatedHex(R"(02CDCDBA 00000000 01 "1" 00000000 0102 A5A5A5)"));
    try {
        CEquationValue broken;
        broken.Serialize(cut);
        // Without this line the test would pass if nothing were thrown.
        ADD_FAILURE() << "read without an end marker";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile);
        EXPECT_EQ(e.GetOffset(), cut.GetLength());
    }
}
