// The stored forms of the form object base, the drawn object with a group record, the view object and
// the group record: hand-written goldens read, compared and written again byte for byte, and the older
// layouts that are only read.
#include <gtest/gtest.h>

#include "formmodel/drawob.h"
#include "formmodel/groupinfo.h"
#include "formmodel/viewob.h"
#include "tests/formmodel/hexfixture.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Hex(std::string_view text) {
    return ParseAnnotatedHex(text);
}

// The records every new object holds (tests/fixtures/forms).
const Bytes kEvent = LoadFormFixture("event-default.hex");
// Loaded during static initialisation, before the tests run. ObjectHead and ObjectTail are
// functions called from the tests, so they find both records filled.
const Bytes kOne = LoadFormFixture("constant-1.hex");

// The base fields of a new object named "Obj1" at -10,-20,40,30, in two halves around the group and
// rotation fields.
Bytes ObjectHead() {
    // Coordinates are signed 16-bit values, low byte first: F6 FF is 0xFFF6, which is -10. The
    // code is a length byte followed by its characters.
    return JoinBytes({Hex(R"(08 CD CD BA              # tag, schema 8
                        04 "Obj1"                # code
                        F6 FF EC FF 28 00 1E 00  # left -10, top -20, right 40, bottom 30)"),
                      kEvent, kEvent, // pump data, click
                      Hex(R"(00 00 00 00              # cursor
                        00                       # tool tip ""
                        00 00 00 00              # help context)"),
                      kOne, kOne, kEvent}); // enable, visible, initialize
}

// The reserved length is 0 here, so no bytes follow it; the schema 7 case below uses 3 to check
// that the reader skips them. The byte before the events decides whether the four records are
// present at all.
Bytes ObjectTail() {
    return JoinBytes({Hex(R"(00                       # reserved length
                        00                       # tag text ""
                        01                       # more events follow)"),
                      kEvent, kEvent, kEvent,
                      kEvent, // double-click and the three mouse events ("*" is not stored)
                      Hex("00                          # reserved")});
}

// With an angle of 0.0 the section ends here. No unrotated rectangle is stored, and a reader has
// to take the frame from the object's rectangle.
const Bytes kUngroupedFlat = Hex(R"(FF FF        # group -1
                                    00           # no group record
                                    00 00        # layer 0
                                    00 00 00 00 00 00 00 00  # angle 0.0)");

// An angle other than zero adds a second 16-bit rectangle, the frame before rotation. The angle is
// a little-endian double: 0x403E000000000000 is 30.0.
const Bytes kUngroupedRotated = Hex(R"(FF FF     # group -1
                                       00        # no group record
                                       00 00     # layer 0
                                       00 00 00 00 00 00 3E 40  # angle 30.0
                                       FB FF F1 FF 23 00 19 00  # unrotated -5,-15,35,25)");

// The group record has its own tag and schema, separate from the object's. Its rectangle uses four
// 32-bit values where the object's uses 16-bit ones, so FE FF FF FF is -2. The layer and the angle
// come after the record, so a record read to the wrong length would shift both of them.
const Bytes kGrouped = JoinBytes({Hex(R"(03 00     # group 3
                                    01        # the group record follows
                                    00 CD CD BA                # its tag, schema 0
                                    FE FF FF FF FC FF FF FF 64 00 00 00 32 00 00 00  # -2,-4,100,50
                                    02 "G1"   # group code
                                    01 00 00 00  # symbol
                                    01        # snap-point switch)"),
                                  LoadFormFixture("anchors-empty.hex"), Hex(R"(02 00     # layer 2
                                    00 00 00 00 00 00 00 00  # angle 0.0)")});

// An archive made without data stores, and one made from bytes loads. The buffers are compared as
// hex text, so a failure prints readable bytes.
void ExpectRewritten(CObject& read, const Bytes& golden) {
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(HexOf(again.GetBuffer()), HexOf(golden));
}

// The check for zero remaining bytes catches a reader that stops early, which comparing the fields
// alone could miss.
template <typename T> void Read(T& object, const Bytes& bytes) {
    CArchive in(bytes);
    object.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

// The tracker is created before the rectangle is set, because the frame rectangle and the angle
// that the tests compare are its fields.
void MakeObject(CHyperOb& object, const CRect& rect) {
    object.EnsureTracker();
    object.Code = "Obj1";
    object.SetObjectRect(rect);
}

} // namespace

// The writer is checked against the hand-written bytes before the reader is used. A plain round
// trip would also pass if both sides shared the same mistake, such as two swapped fields.
TEST(StoredForm, ObjectGoldensReadBackEqualAndRewriteByteForByte) {
    struct Case {
        const char* name;
        Bytes golden;
        double angle;
        CRect frame;
    } cases[] = {
        {"flat", JoinBytes({ObjectHead(), kUngroupedFlat, ObjectTail()}), 0.0, {-10, -20, 40, 30}},
        {"rotated", JoinBytes({ObjectHead(), kUngroupedRotated, ObjectTail()}), 30.0, {-5, -15, 35, 25}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHyperOb built;
        MakeObject(built, CRect(-10, -20, 40, 30));
        built.SetRotateAngle(c.angle);
        // For the flat case this is the object's own rectangle; for the rotated one it is the
        // smaller frame that goes into the extra eight bytes.
        built.SetUnrotatedRect(c.frame);
        ExpectRewritten(built, c.golden);
        CHyperOb read;
        Read(read, c.golden);
        EXPECT_EQ(read.Code, "Obj1");
        CRect rect;
        // GetRect gives the stored outer rectangle even for the rotated object, while the
        // tracker's frame keeps the unrotated one: -10,-20,40,30 against -5,-15,35,25.
        EXPECT_EQ(read.GetRect(rect, nullptr), CRect(-10, -20, 40, 30));
        EXPECT_EQ(read.GetTracker()->m_angle, c.angle);
        EXPECT_EQ(read.GetTracker()->m_frameRect, c.frame);
        EXPECT_EQ(read.GroupID, -1);
        EXPECT_TRUE(read.Enable.IsEqual(built.Enable));
        ExpectRewritten(read, c.golden);
    }
}

// Uses the group branch of the layout, which the plain objects above leave out by storing a zero
// byte for the record.
TEST(StoredForm, DrawnObjectWithGroupRecord) {
    const Bytes golden = JoinBytes({ObjectHead(), kGrouped, ObjectTail()});
    CHyperDrawOb built;
    MakeObject(built, CRect(-10, -20, 40, 30));
    built.GroupID = 3;
    built.LayerID = 2;
    // A record that is present makes the writer store 01 and then the record itself. Its
    // snap-point switch and anchors are left as constructed, so the golden also fixes their
    // initial values.
    built.GroupRecord = std::make_unique<CGroupInfo>();
    built.GroupRecord->m_rect = CRect(-2, -4, 100, 50);
    built.GroupRecord->m_groupCode = "G1";
    built.GroupRecord->m_symbol = TRUE;
    ExpectRewritten(built, golden);
    CHyperDrawOb read;
    Read(read, golden);
    // Stops the test here if no record was created, since the lines below dereference it.
    ASSERT_NE(read.GroupRecord, nullptr);
    EXPECT_EQ(read.GroupID, 3);
    EXPECT_EQ(read.LayerID, 2);
    EXPECT_EQ(read.GroupRecord->m_rect, CRect(-2, -4, 100, 50));
    EXPECT_EQ(read.GroupRecord->m_groupCode, "G1");
    EXPECT_TRUE(read.GroupRecord->GetSymbol());
    ExpectRewritten(read, golden);
}

// Each case is the complete data of one older layout, and Read requires that all of it is
// consumed. Fields a layout lacks must keep what the object held before: schema 1 stops after the
// pump text, schema 4 adds the cursor but no group, and schema 7 also has the group and the tag
// text.
TEST(StoredForm, OlderObjectLayoutsReadOnlyTheirFields) {
    // Without a tag the data begins directly with the rectangle. Its first word matches no tag, so
    // those four bytes must still be there to be read as left and top.
    const Bytes rect = Hex("F6 FF EC FF 28 00 1E 00");
    struct Case {
        const char* name;
        Bytes bytes;
        std::string code;
        std::string pumpText;
        int cursor;
        std::string tagText;
        LONG group; // read from schema 5 on
    } cases[] = {
        {"untagged", rect, "Kept", "0.0", 7, "kept", 5},
        {"schema 1", JoinBytes({Hex(R"(01 CD CD BA 01 "A")"), rect, Hex(R"(05 "Pump1")")}), "A", "Pump1", 7,
         "kept", 5},
        {"schema 4",
         JoinBytes({Hex(R"(04 CD CD BA 01 "B")"), rect, kEvent, kEvent, Hex("09 00 00 00 00 00 00 00 00"),
                    kOne, kOne, kEvent}),
         "B", "0.0", 9, "kept", 5},
        {"schema 7, reserved length 3",
         JoinBytes({Hex(R"(07 CD CD BA 01 "C")"), rect, kEvent, kEvent, Hex("02 00 00 00 00 00 00 00 00"),
                    kOne, kOne, kEvent, kUngroupedFlat, Hex(R"(03 AA BB CC  # three reserved bytes skipped
                                           03 "tag"      # tag text
                                           00            # no more events
                                           00            # ignored)")}),
         "C", "0.0", 2, "tag", -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHyperOb read;
        // These four values differ from the ones stored in the cases, so a field that was read can
        // be told from one left alone. Group 5 survives up to schema 4 and becomes -1 in the
        // schema 7 case.
        read.Code = "Kept";
        read.CursorPointer = 7;
        read.TagText = "kept";
        read.GroupID = 5;
        Read(read, c.bytes);
        CRect r;
        EXPECT_EQ(read.GetRect(r, nullptr), CRect(-10, -20, 40, 30));
        // None of these layouts stores an unrotated rectangle, so the frame must follow the
        // object's rectangle.
        EXPECT_EQ(read.GetTracker()->m_frameRect, CRect(-10, -20, 40, 30));
        EXPECT_EQ(read.Code, c.code);
        EXPECT_EQ(read.EventPumpData.GetTextValue(), c.pumpText);
        EXPECT_EQ(read.CursorPointer, c.cursor);
        EXPECT_EQ(read.TagText, c.tagText);
        EXPECT_EQ(read.GroupID, c.group);
    }
}

// Truncated data must end in an exception and not in a half-read object that looks complete. The
// second part shows what happens to a coordinate that does not fit into 16 bits.
TEST(StoredForm, DamagedDataAndSixteenBitCoordinates) {
    const Bytes whole = JoinBytes({ObjectHead(), kGrouped, ObjectTail()});
    // The tag and the code take 4 + 1 + 4 = 9 bytes, so a cut at 10 falls inside the left
    // coordinate. The last cut removes just the final reserved byte, which the reader must still
    // ask for.
    for (std::size_t cut : {std::size_t(10), std::size_t(80), whole.size() - 1}) {
        CHyperDrawOb read;
        CArchive in(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(read.Serialize(in), CArchiveException) << cut;
    }
    CHyperOb wide;
    MakeObject(wide, CRect(0, 0, 70000, 20));
    CArchive out;
    wide.Serialize(out);
    CHyperOb read;
    CArchive in(out.GetBuffer());
    read.Serialize(in);
    CRect r;
    // 70000 is 0x11170; the stored low word 0x1170 is 4464. The write raises no error, so the edge
    // silently wraps.
    EXPECT_EQ(read.GetRect(r, nullptr).right, 4464);
}

// Covers the current schema 4 in both directions, then reads two older layouts that differ in how
// they treat the layer list.
TEST(StoredForm, ViewObjectDefaultAndOlderLayouts) {
    const Bytes golden = JoinBytes(
        {Hex(R"(04 CD CD BA              # tag, schema 4
                     FF FF FF FF              # colour -1
                     02 00 00 00              # auto record 2
                     00 00 00 00              # report lock
                     00 00 00 00 00 00 F0 3F  # print scale 1.0
                     FF FF 00 00              # reserved word
                     00 00 00 00              # scroll bars
                     8A 02 20 03              # scroll size 650 x 800)"),
         kEvent, kEvent, kEvent, kEvent, // initialize, terminate, click, the fourth record
         Hex(R"(00 CD CD BA 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  # font: the settings' default (empty)
                     00 00 00 00              # cursor
                     00                       # tool tip
                     00 00 00 00              # help context
                     00                       # form code)"),
         LoadFormFixture("layers-default.hex"), Hex(R"(00                       # tag text
                     01                       # more events follow)"),
         kEvent, kEvent, kEvent, kEvent, Hex("00  # end byte")});
    CZedavUvezOb built;
    built.SetView(nullptr);
    // The golden has no field for this name, as its form code is empty; it comes from the object
    // and not from the data.
    EXPECT_EQ(built.Code, "TheView");
    ExpectRewritten(built, golden);
    CZedavUvezOb read;
    Read(read, golden);
    // This object never had SetView called, so the list was made by the read itself.
    ASSERT_NE(read.GetLayers(), nullptr);
    EXPECT_TRUE(read.GetLayers()->IsEqual(*built.GetLayers()));
    EXPECT_EQ(read.ScrollWidth, 650);
    // The stored colour is -1, which stands for no colour of its own. The effective colour is then
    // the system's button face, while the rewrite below must still give FF FF FF FF.
    EXPECT_EQ(read.GetEffectiveColor(), RGB(212, 208, 200));
    ExpectRewritten(read, golden);

    // Schema 2: a layer list with only "Default", whatever follows the form code.
    const Bytes schema2 = JoinBytes({Hex(R"(02 CD CD BA FF 00 00 00 02 00 00 00 00 00 00 00
                                       00 00 00 00 00 00 F0 3F FF FF 00 00
                                       01 00 00 00 10 00 01 00  # scroll bars 1, 16 x 65537 -> 1)"),
                                     kEvent, kEvent, kEvent, kEvent,
                                     Hex("00 CD CD BA 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
                                     Hex(R"(00 00 00 00 00 00 00 00 00 03 "frm")")});
    CZedavUvezOb old;
    old.SetView(nullptr);
    // The list is filled before the read, so the single layer expected afterwards shows that
    // reading leaves exactly one layer instead of adding to those already there.
    old.GetLayers()->AddDefaultLayer();
    Read(old, schema2);
    EXPECT_EQ(old.Color, 0xFFu);
    EXPECT_EQ(old.FormCode, "frm");
    // The height is a 16-bit field like the object coordinates: 65537 is 0x10001, and its low word
    // 01 00 reads back as 1.
    EXPECT_EQ(old.ScrollHeight, 1);
    ASSERT_EQ(old.GetLayers()->GetSize(), 1u);
    EXPECT_EQ(old.GetLayers()->GetItem(0)->name, "Default");

    // Untagged: the colour, then the blocks behind their markers.
    const Bytes untagged = Hex(R"(40 00 00 00              # colour
                                  22 22 22 22 07 00 00 00 00 00 00 00 00 00 00 40  # report lock 7, print scale 2.0
                                  44 44 44 44 01 00 00 00  # reserved word 1)");
    // SetView is not called, and this layout carries no layers, so GetLayers stays null at the
    // end.
    CZedavUvezOb plain;
    Read(plain, untagged);
    EXPECT_EQ(plain.Color, 0x40u);
    // No block in this data carries the auto record, so it keeps the 2 that a new object also
    // writes in the golden above.
    EXPECT_EQ(plain.AutoRecord, 2);
    EXPECT_EQ(plain.ReportLock, 7);
    EXPECT_EQ(plain.PrintScale, 2.0);
    EXPECT_EQ(plain.ReservedWord, 1u);
    EXPECT_EQ(plain.GetLayers(), nullptr);
}

// The four options are set to the opposite of what a new record holds. The reader must end up with
// 0, 1, 1, 1, the initial values, which shows that they did not travel through the archive.
TEST(StoredForm, GroupRecordOptionsAreNotStored) {
    CGroupInfo group;
    group.m_rect = CRect(1, 2, 3, 4);
    group.m_groupCode = "G";
    group.m_firstOption = TRUE;
    group.m_secondOption = group.m_thirdOption = group.m_fourthOption = FALSE;
    // 0xF0 has four bits set, which gives the four snap points counted after the read.
    group.m_snapPoints.GetAnchors().SetStandardAnchors(0xF0);
    CArchive out;
    group.Serialize(out);
    CGroupInfo read;
    Read(read, out.GetBuffer());
    EXPECT_EQ(read.m_rect, group.m_rect);
    EXPECT_EQ(read.m_groupCode, "G");
    EXPECT_TRUE(read.m_snapPoints.GetAnchors().IsEqual(group.m_snapPoints.GetAnchors()));
    EXPECT_EQ(read.m_snapPoints.GetCount(), 4);
    EXPECT_EQ(
        (std::vector<BOOL>{read.m_firstOption, read.m_secondOption, read.m_thirdOption, read.m_fourthOption}),
        (std::vector<BOOL>{0, 1, 1, 1}));

    // An untagged record is just four 32-bit coordinates, 16 bytes in all, so the group code set
    // here must survive.
    CGroupInfo untagged;
    untagged.m_groupCode = "kept";
    Read(untagged, Hex("05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00"));
    EXPECT_EQ(untagged.m_rect, CRect(5, 6, 7, 8));
    EXPECT_EQ(untagged.m_groupCode, "kept");
}
