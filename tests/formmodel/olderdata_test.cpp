// Data of older layouts (earlier schemas, untagged data) is read with the fields it holds; the fields
// it lacks keep what they had.
#include <gtest/gtest.h>

#include "formmodel/equationvalue.h"
#include "formmodel/fontvalue.h"
#include "formmodel/layerfmt.h"
#include "formmodel/snappoints.h"
#include "tests/formmodel/hexfixture.h"

namespace {

CArchive Load(std::string_view annotated) {
    return CArchive(ParseAnnotatedHex(annotated));
}

} // namespace

TEST(OlderData, ValueRecords) {
    struct Case {
        const char* name;
        // Tagged data opens with the schema number and CD CD BA. Without those three bytes the
        // first four are already the kind, as in the second case. A text has its length in one
        // byte before it.
        const char* bytes;
        LONG kind;
        const char* text;
        BOOL handler;
        // The trailing 11223344 does not belong to the record. Four bytes left over prove that the
        // reader stopped at the right place for that layout.
        std::size_t left;
    } cases[] = {
        {"schema 1: an extra word, no end marker",
         R"(01CDCDBA 00000000 03 "2.5" 01000000 02 "On" 01 "*" 0700   11223344)", 0, "2.5", TRUE, 4},
        {"untagged: kind and text only", R"(05000000 03 "abc"   11223344)", 5, "abc", FALSE, 4},
        {"unbound record becomes the constant 0.0", R"(02CDCDBA FFFFFFFF 0A "' a remark" 00000000 A5A5A5A5)",
         0, "0.0", FALSE, 0},
        {"schema 0: handler flag, no extra word", R"(00CDCDBA 00000000 01 "7" 00000000   11223344)", 0, "7",
         FALSE, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in = Load(c.bytes);
        // A new value each time, so a field that the data lacks shows its default, such as the
        // handler flag of the untagged case.
        CEquationValue value;
        value.Serialize(in);
        EXPECT_EQ(value.GetKind(), c.kind);
        EXPECT_EQ(value.GetTextValue(), c.text);
        EXPECT_EQ(value.GetHandlerFlag(), c.handler);
        EXPECT_EQ(in.GetRemaining(), c.left);
    }
}

TEST(OlderData, UntaggedFont) {
    // Without the marker the four precision bytes are not there; with it they follow the marker.
    CArchive plain = Load(R"(F4FFFFFF BC020000 01 00 31 05 "Arial"   01020304)");
    CFontValue font;
    // A value that the old layout does not store, set here to show that the load overwrites it.
    font.GetLogFont()->lfCharSet = 9; // set to zero by the load
    font.Serialize(plain);
    // F4FFFFFF is -12 and BC020000 is 700, low byte first; hex 31 is the 49 before the face name.
    EXPECT_EQ(FormatLogFontText(*font.GetLogFont()), "-12,0,0,0,700,1,0,0,0,0,0,0,49,Arial");
    // The reader must look at four more bytes to know whether a marker follows. Here they are
    // something else and have to remain unread for whatever comes next.
    EXPECT_EQ(plain.GetRemaining(), 4u);

    CArchive marked = Load(R"(F4FFFFFF BC020000 01 00 31 05 "Arial" 22222222 EE 03 02 01)");
    // The same object is loaded again, so the zeros from the first load must give way to the four
    // bytes after the marker, EE being 238.
    font.Serialize(marked);
    EXPECT_EQ(FormatLogFontText(*font.GetLogFont()), "-12,0,0,0,700,1,0,0,238,3,2,1,49,Arial");
    EXPECT_EQ(marked.GetRemaining(), 0u);
}

TEST(OlderData, FaceNamesAreCutTo31Bytes) {
    CArchive in =
        Load(R"(00CDCDBA F5FFFFFF 90010000 00 00 22 28 "0123456789012345678901234567890123456789" 00010201)");
    CFontValue font;
    font.Serialize(in);
    // The name has 40 bytes, hex 28, but lfFaceName holds 32 including the closing zero. All 40
    // are still consumed, or the four bytes after the name would be read from the wrong place.
    EXPECT_EQ(std::string(font.GetLogFont()->lfFaceName), "0123456789012345678901234567890");
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(OlderData, Layers) {
    struct Case {
        const char* name;
        const char* bytes;
        LONG nextId;
        BOOL lockOthers;
        LONG insertion;
        std::size_t layers;
    } cases[] = {
        {"untagged: insertion index and layers",
         R"(0100 0200 0000 01"A" 01000000 00000000 0300 01"B" 01000000 01000000)", 9, TRUE, 1, 2},
        {"schema 0: next id, no lock others", R"(00CDCDBA 0000 0400 0100 0300 01"C" 00000000 00000000)", 4,
         TRUE, 0, 1},
        {"an empty list gets the default layer", R"(01CDCDBA 0000 0500 00 0000)", 6, FALSE, 0, 1},
        {"an insertion index outside the list becomes 0",
         R"(01CDCDBA 0700 0100 01 0100 0000 00 01000000 00000000)", 1, TRUE, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in = Load(c.bytes);
        CLayerFmt layers;
        layers.AddDefaultLayer(); // emptied by the load
        // Values that show up again wherever the data lacks the field: the untagged case keeps
        // both, schema 0 only lockOthers.
        layers.nextId = 9, layers.lockOthers = TRUE;
        layers.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        // The empty list stores 5 as its next id. The default layer added for it uses that id,
        // which leaves 6.
        EXPECT_EQ(layers.nextId, c.nextId);
        EXPECT_EQ(layers.lockOthers, c.lockOthers);
        EXPECT_EQ(layers.insertionIndex, c.insertion);
        EXPECT_EQ(layers.GetSize(), c.layers);
    }
}

TEST(OlderData, SnapPoints) {
    // Untagged: position, offsets, by pixel and id only; the rest keeps its values.
    CSnapPoint point;
    // Set beforehand to show which fields the short untagged layout leaves alone.
    point.maxIn = 7, point.colour = 0x123456, point.tip = "kept";
    CArchive untagged = Load("0500 0A000000 F6FFFFFF 00000000 0300");
    point.Serialize(untagged);
    EXPECT_EQ(untagged.GetRemaining(), 0u);
    EXPECT_EQ(point.position, SnapPosition::right);
    EXPECT_EQ(point.dX, 10);
    EXPECT_EQ(point.dY, -10);
    EXPECT_EQ(point.byPixel, FALSE);
    EXPECT_EQ(point.id, 3);
    EXPECT_EQ(point.maxIn, 7);
    EXPECT_EQ(point.colour, 0x123456u);
    EXPECT_EQ(point.tip, "kept");

    // Schema 0: the five 16-bit fields, no colour and no tip.
    CArchive schema0 = Load("00CDCDBA 0800 00000000 00000000 01000000 0400 0100 0200 0300 0400 0500");
    // The point is reused, so maxIn changes from 7 to the 2 in the data, while the colour still
    // has its value from the start.
    point.Serialize(schema0);
    EXPECT_EQ(schema0.GetRemaining(), 0u);
    EXPECT_EQ(point.id, 4);
    EXPECT_EQ(point.connectedIn, 1);
    EXPECT_EQ(point.maxIn, 2);
    EXPECT_EQ(point.connectedOut, 3);
    EXPECT_EQ(point.maxOut, 4);
    EXPECT_EQ(point.gridOffset, 5);
    EXPECT_EQ(point.colour, 0x123456u);

    // An untagged anchor list has no limit: the limit keeps its value.
    CAnchorFmt anchors;
    anchors.limit = 3;
    // Only the next id, 2, and a count of zero.
    CArchive list = Load("0200 0000");
    anchors.Serialize(list);
    EXPECT_EQ(anchors.nextId, 2);
    EXPECT_EQ(anchors.limit, 3);
    EXPECT_EQ(anchors.GetSize(), 0u);
}
