/*
 * Checks the archive's binary form in both directions: values go into one CArchive, its buffer is
 * compared with annotated hex, and a second CArchive built from that buffer reads them back in the
 * order they were written. Object records depend on that order, because classes and objects are
 * numbered from one shared counter as they pass. Refusals run through a helper that feeds
 * hand-made bytes to a read and hands back the cause and byte offset of the exception. A newly
 * read object belongs to the test, while a back reference yields a pointer that already has an
 * owner.
 */
#include <gtest/gtest.h>

#include <memory>

#include "formmodel/choicefmt.h"
#include "formmodel/serialtag.h"
#include "tests/formmodel/hexfixture.h"
#include "tests/formmodel/testclasses.h"

namespace {

// The cause and offset of the archive error that `read` raises on `bytes`; fails when none is raised.
template <typename Read>
std::pair<CArchiveException::Cause, std::size_t> Refusal(std::vector<BYTE> bytes, Read read) {
    CArchive archive(std::move(bytes));
    try {
        read(archive);
    } catch (const CArchiveException& e) {
        return {e.GetCause(), e.GetOffset()};
    }
    // ADD_FAILURE records the failure and goes on, which a function returning a value needs, since
    // the fatal gtest macros return void. The offset returned next is the largest size_t, which no
    // case table expects.
    ADD_FAILURE() << "no archive error";
    return {CArchiveException::badFormat, ~std::size_t(0)};
}

} // namespace

TEST(Archive, ScalarsAreLittleEndian) {
    CArchive out;
    // The casts choose the width written: 1, 2, 4, 4 and 2 bytes, 13 in all. Negative values go
    // out in two's complement, so LONG -2 is 0xFFFFFFFE with its low byte FE first.
    out << BYTE(0x12) << WORD(0x3456) << DWORD(0x789ABCDE) << LONG(-2) << short(-3);
    EXPECT_EQ(out.GetBuffer(), ParseAnnotatedHex("12 5634 DEBC9A78 FEFFFFFF FDFF"));
    CArchive in(out.GetBuffer());
    BYTE b;
    WORD w;
    DWORD d;
    LONG l;
    short s;
    in >> b >> w >> d >> l >> s;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(Refusal({},
                      [](CArchive& a) {
                          DWORD none;
                          a >> none;
                      })
                  .first,
              CArchiveException::endOfFile);
}

TEST(Archive, StringLengthPrefixes) {
    // Lengths up to 254 take one byte. FF announces a word, good up to 65533 (0xFFFD), and FF FFFF
    // announces a dword. Length 65534 already needs the dword, because the word 0xFFFE marks the
    // Unicode form. 70000 is 0x11170, hence the bytes 70 11 01 00.
    struct Case {
        std::size_t length;
        const char* prefix;
    } cases[] = {{0, "00"},
                 {254, "FE"},
                 {255, "FF FF00"},
                 {65533, "FF FDFF"},
                 {65534, "FF FFFF FEFF0000"},
                 {65535, "FF FFFF FFFF0000"},
                 {70000, "FF FFFF 70110100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        CArchive out;
        out.WriteString(text);
        const std::vector<BYTE> prefix = ParseAnnotatedHex(c.prefix);
        // This must stay fatal and come before std::equal, which is given no end for the buffer
        // and would read past a shorter one.
        ASSERT_EQ(out.GetBuffer().size(), prefix.size() + c.length);
        EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), out.GetBuffer().begin()));
        CArchive in(out.GetBuffer());
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST(Archive, BadStringsAreRefused) {
    const auto readString = [](CArchive& a) { a.ReadString(); };
    // For data that runs out, the expected offset is where the failing read began, not the end of
    // the buffer. In the 4 GB case the prefix takes 1 + 2 + 4 bytes, so the text would start at 7.
    // The Unicode form is reported at the start of the string.
    struct Case {
        const char* bytes;
        CArchiveException::Cause cause;
        std::size_t offset;
    } cases[] = {
        {"05 'abc'", CArchiveException::endOfFile, 1},                // shorter than its length
        {"FF 10", CArchiveException::endOfFile, 1},                   // the word length cut off
        {"FF FEFF 03 610062006300", CArchiveException::badFormat, 0}, // the Unicode form
        {"FF FFFF FFFFFFFF 00", CArchiveException::endOfFile, 7},     // 4 GB announced, 1 byte there
        {"", CArchiveException::endOfFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string text = c.bytes;
        // 'abc' stands for the bytes of abc
        for (auto at = text.find('\''); at != std::string::npos; at = text.find('\''))
            text[at] = '"';
        const auto [cause, offset] = Refusal(ParseAnnotatedHex(text), readString);
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(offset, c.offset);
    }
}

TEST(Archive, SeekIsExactAndBounded) {
    CArchive in(ParseAnnotatedHex("01 02 03"));
    // The end itself is a valid position; one byte beyond it is not. A refused seek leaves the
    // position alone, so it is still 2 after the byte at offset 1 was read.
    in.Seek(3);
    EXPECT_EQ(in.GetRemaining(), 0u);
    in.Seek(1);
    BYTE b;
    in >> b;
    EXPECT_EQ(b, 2);
    EXPECT_THROW(in.Seek(4), CArchiveException);
    EXPECT_EQ(in.GetPosition(), 2u);
}

TEST(Archive, ObjectRecordsShareOneIndexCounter) {
    CTestPoint a, b;
    a.x = 1, b.x = 2;
    CArchive out;
    out.WriteObject(&a);      // class index 1, object index 2
    out.WriteObject(&b);      // object index 3
    out.WriteObject(nullptr); // null
    out.WriteObject(&a);      // back reference
    // FFFF introduces a new class: schema 1, name length 10, the name, then the object's data.
    // 0180 is the word 0x8001, the class bit 0x8000 with class index 1, so the name is not
    // repeated. 0200 is object index 2, the first point.
    EXPECT_EQ(HexOf(out.GetBuffer()), HexOf(ParseAnnotatedHex(R"(FFFF 0100 0A00 "CTestPoint" 01000000 00000000
                                                     0180 02000000 00000000
                                                     0000
                                                     0200)")));
    CArchive in(out.GetBuffer());
    std::unique_ptr<CObject> first(in.ReadObject(RUNTIME_CLASS(CTestPoint)));
    std::unique_ptr<CObject> second(in.ReadObject(RUNTIME_CLASS(CTestPoint)));
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(CTestPoint)), nullptr);
    EXPECT_FALSE(in.LastReadWasReference());
    // Asking for the base class accepts a derived object. The result is the pointer that first
    // already owns, so it must not go into another unique_ptr.
    CObject* again = in.ReadObject(RUNTIME_CLASS(CObject));
    EXPECT_TRUE(in.LastReadWasReference());
    EXPECT_EQ(again, first.get());
    EXPECT_EQ(static_cast<CTestPoint*>(first.get())->x, 1);
    EXPECT_EQ(static_cast<CTestPoint*>(second.get())->x, 2);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(Archive, SchemaFFFFIsWrittenLikeAnyOther) {
    CTestDynamic object;
    CArchive out;
    out.WriteObject(&object);
    // The class tag and the schema are the same word here, and position alone tells them apart.
    // The object adds no data after its class name.
    EXPECT_EQ(out.GetBuffer(), ParseAnnotatedHex(R"(FFFF FFFF 0C00 "CTestDynamic")"));
    CArchive in(out.GetBuffer());
    std::unique_ptr<CObject> read(in.ReadObject(nullptr));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CTestDynamic));
}

TEST(Archive, BadObjectRecordsAreRefused) {
    // The delete frees the object should a bad record be accepted after all.
    const auto readPoint = [](CArchive& a) { delete a.ReadObject(RUNTIME_CLASS(CTestPoint)); };
    const auto readOther = [](CArchive& a) { delete a.ReadObject(RUNTIME_CLASS(CTestOther)); };
    // Offset 0 points at the tag and offset 2 at the schema that follows it. For the cut-off data,
    // 2 + 2 + 2 + 10 bytes of tag, schema, length and name put the first field at 16, where 3 of
    // its 4 bytes remain. FF7F is the word 0x7FFF, which announces a dword index.
    struct Case {
        const char* name;
        const char* bytes;
        bool asOther;
        CArchiveException::Cause cause;
        std::size_t offset;
    } cases[] = {
        {"unknown class", R"(FFFF 0000 0500 "CNone")", false, CArchiveException::badClass, 2},
        {"class of another kind", R"(FFFF 0100 0A00 "CTestPoint" 00000000 00000000)", true,
         CArchiveException::badClass, 0},
        {"wrong schema", R"(FFFF 0700 0A00 "CTestPoint" 00000000 00000000)", false,
         CArchiveException::badSchema, 2},
        {"object index never given", "0500", false, CArchiveException::badIndex, 0},
        {"class index never given", "0180", false, CArchiveException::badIndex, 0},
        {"big index never given", "FF7F 05000000", false, CArchiveException::badIndex, 0},
        {"empty class name", "FFFF 0100 0000", false, CArchiveException::badClass, 2},
        {"class name too long", "FFFF 0100 FF7F", false, CArchiveException::badClass, 2},
        {"object data cut off", R"(FFFF 0100 0A00 "CTestPoint" 000000)", false, CArchiveException::endOfFile,
         16},
        {"no tag", "00", false, CArchiveException::endOfFile, 0},
        {"CObject cannot be created", R"(FFFF FFFF 0700 "CObject")", false, CArchiveException::badClass, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unary plus turns both lambdas into the same function pointer type, giving the
        // conditional a single type.
        const auto [cause, offset] = Refusal(ParseAnnotatedHex(c.bytes), c.asOther ? +readOther : +readPoint);
        EXPECT_EQ(cause, c.cause) << CArchiveException::CauseName(cause);
        EXPECT_EQ(offset, c.offset);
    }
}

TEST(Archive, ReferenceToAClassIndexIsRefused) {
    // The second record refers to index 1, which is the class, not an object.
    const auto [cause, offset] =
        Refusal(ParseAnnotatedHex(R"(FFFF 0100 0A00 "CTestPoint" 00000000 00000000 0100)"), [](CArchive& a) {
            std::unique_ptr<CObject> first(a.ReadObject(nullptr));
            a.ReadObject(nullptr);
        });
    EXPECT_EQ(cause, CArchiveException::badIndex);
    // The first record takes 16 bytes up to the end of its class name and 8 of point data, so the
    // second tag starts at 24.
    EXPECT_EQ(offset, 24u);
}

TEST(Archive, NestedObjectsAndAFailedObjectLeaveNoEntries) {
    CTestPoint point;
    CTestOther holder;
    holder.inner = &point;
    CArchive out;
    out.WriteObject(&holder);
    out.WriteObject(&point); // a reference to the inner object
    CArchive in(out.GetBuffer());
    std::unique_ptr<CObject> read(in.ReadObject(RUNTIME_CLASS(CTestOther)));
    auto* other = static_cast<CTestOther*>(read.get());
    ASSERT_TRUE(other->inner);
    // The point got its index while the holder was being written, so this reads a reference and
    // yields the holder's own inner pointer, with nothing new to delete.
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(CTestPoint)), other->inner);

    // A holder whose inner object is cut off: the error passes out and nothing leaks.
    const std::vector<BYTE> cut(out.GetBuffer().begin(), out.GetBuffer().end() - 6);
    // The 6 bytes dropped are the 2-byte reference at the end and the last 4 bytes of the holder's
    // record, so the very first read runs out.
    CArchive broken(cut);
    EXPECT_THROW(delete broken.ReadObject(nullptr), CArchiveException);
}

TEST(Archive, DeeplyNestedObjectsAreRefused) {
    std::vector<BYTE> bytes = ParseAnnotatedHex(R"(FFFF 0000 0A00 "CTestOther")");
    // Each 01 80 is the tag 0x8001, another object of class 1, read as the inner object of the one
    // before. The null added afterwards ends the chain, and the cause badFormat rather than
    // endOfFile shows that depth stops the read.
    for (int i = 0; i < 1000; ++i)
        bytes.insert(bytes.end(), {0x01, 0x80});
    bytes.insert(bytes.end(), {0x00, 0x00});
    const auto [cause, offset] = Refusal(bytes, [](CArchive& a) { delete a.ReadObject(nullptr); });
    EXPECT_EQ(cause, CArchiveException::badFormat);
}

TEST(Archive, WhatIsNestedTooDeeplyToReadIsNotWritten) {
    // Holders nested `depth` deep around a point; written and read again where the writer takes them.
    const auto writeAndRead = [](int depth) {
        std::vector<std::unique_ptr<CTestOther>> holders;
        CTestPoint point;
        CObject* inner = &point;
        // Builds from the inside out, so inner ends as the outermost holder. The holders are
        // allocated singly, which keeps the raw inner pointers valid when the vector grows.
        for (int i = 0; i < depth; ++i) {
            holders.push_back(std::make_unique<CTestOther>());
            holders.back()->inner = inner;
            inner = holders.back().get();
        }
        CArchive out;
        try {
            out.WriteObject(inner);
        } catch (const CArchiveException& error) {
            EXPECT_EQ(error.GetCause(), CArchiveException::badFormat);
            return false;
        }
        CArchive in(out.GetBuffer());
        delete in.ReadObject(nullptr); // throws when the reader refuses what was written
        return true;
    };
    // 255 holders and the point make 256 nested objects, the most that is accepted; one holder
    // more is refused by the writer.
    EXPECT_TRUE(writeAndRead(255));
    EXPECT_FALSE(writeAndRead(256));
    EXPECT_FALSE(writeAndRead(1000));
}

TEST(Archive, ClassRegistryFindsExactNames) {
    EXPECT_EQ(CRuntimeClass::FromName("CTestPoint"), RUNTIME_CLASS(CTestPoint));
    EXPECT_EQ(CRuntimeClass::FromName("ctestpoint"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTestPoin"), nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(CTestPoint)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(RUNTIME_CLASS(CTestPoint)));
}

TEST(Archive, ExceptionNamesCauseAndOffset) {
    CArchiveException e(CArchiveException::badSchema, 42, "class X");
    EXPECT_EQ(std::string(e.what()), "Archive error at byte 42: unsupported schema (class X)");
}

TEST(Archive, TwoListsOfOneClass) {
    CChoiceFmt first, second;
    CArchive out;
    out.WriteObject(&first);
    out.WriteObject(&second);
    // Two empty lists still make two objects: the second record names the class by index, and each
    // is followed by its own zero word.
    EXPECT_EQ(HexOf(out.GetBuffer()),
              HexOf(ParseAnnotatedHex(R"(FFFF 0000 0A00 "CChoiceFmt" 0000   0180 0000)")));
}

TEST(Archive, IndexesFrom0x7FFFOnAreWrittenBig) {
    // Class 1, then objects 2 ... 0x8001: the last point and the class after them need the big form.
    std::vector<CTestPoint> points(0x8000);
    CTestDynamic first, second;
    CArchive out;
    for (CTestPoint& p : points)
        out.WriteObject(&p);
    // Remembers where the small records end, so that the comparison covers just the three that
    // follow.
    const std::size_t tail = out.GetBuffer().size();
    // The points all hold equal values, yet this becomes a reference to the last one: objects are
    // told apart by address, so the vector must not be resized between the writes.
    out.WriteObject(&points.back()); // index 0x8001
    out.WriteObject(&first);         // class 0x8002, object 0x8003
    out.WriteObject(&second);        // the class by its big index
    const std::vector<BYTE> bytes(out.GetBuffer().begin() + tail, out.GetBuffer().end());
    // In the big form the class bit moves to the top of the dword: class 0x8002 becomes
    // 0x80008002, stored as 02 80 00 80. A new class still starts with FFFF, whatever its index.
    EXPECT_EQ(HexOf(bytes),
              HexOf(ParseAnnotatedHex(R"(FF7F 01800000   FFFF FFFF 0C00 "CTestDynamic"   FF7F 02800080)")));

    CArchive in(out.GetBuffer());
    std::vector<std::unique_ptr<CObject>> read;
    for (std::size_t i = 0; i < points.size(); ++i)
        read.emplace_back(in.ReadObject(RUNTIME_CLASS(CTestPoint)));
    // The reader must have counted all 0x8000 points and their class the same way for index 0x8001
    // to find the last one.
    EXPECT_EQ(in.ReadObject(nullptr), read.back().get());
    std::unique_ptr<CObject> a(in.ReadObject(RUNTIME_CLASS(CTestDynamic)));
    std::unique_ptr<CObject> b(in.ReadObject(RUNTIME_CLASS(CTestDynamic)));
    EXPECT_NE(a, b);
    EXPECT_EQ(in.GetRemaining(), 0u);
}
