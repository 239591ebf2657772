// Form files: whole-file goldens written by hand (the empty form, two control objects and a grouped
// drawn object), each written byte for byte by a form view, read back into a fresh view and written
// again; the tolerant reading rules; and copies of the goldens damaged in many ways, each read to a
// complete form or a clear stop with the earlier objects kept.
#include <gtest/gtest.h>

#include <random>

#include "formmodel/drawob.h"
#include "formmodel/formfile.h"
#include "formmodel/groupinfo.h"
#include "formmodel/ui/hyperctrl.h"
#include "formmodel/ui/hyperrunview.h"
#include "tests/formmodel/hexfixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// In the text, quoted parts stand for their characters and # starts a remark that runs to the end
// of the line.
Bytes Hex(std::string_view text) {
    return ParseAnnotatedHex(text);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    return JoinBytes(parts);
}

// Loaded during static initialization, before any test runs, and reused wherever a record holds a
// default event or the constant.
const Bytes kEvent = LoadFormFixture("event-default.hex");
const Bytes kOne = LoadFormFixture("constant-1.hex");

// The frame part of a new form: its title, then the frame object as the first record of the file.
const Bytes kFramePart = Hex(R"(0B "Static Text"                 # title: the frame object's Title
                                FF FF 00 00 0D 00 "CHyperFrameOb" # new class (index 1), schema 0
                                02 CD CD BA                       # frame object (index 2): tag, schema 2
                                0B "Static Text"                  # its Title
                                64 00 64 00                       # width 100, height 100
                                00 00 02 00 00 00 01 00 00 00 04 00  # minimize, maximize, sizing border
                                00 00                             # no local variables
                                FF FB FF FF                       # no context help)");

// The body's settings, defaults; then the object count.
Bytes BodyHead(WORD count) {
    // Numbers are stored low byte first, so a count of 3 is written as 03 00. The 16 reserved
    // values take 4 bytes each, hence 64 zero bytes.
    return Join({Hex(R"(01 CD CD BA              # body tag, schema 1
                        00                       # body name: empty
                        06 00 00 00              # flags: grid shown, snap to grid
                        00 00                    # reserved word
                        0A 00 0A 00              # grid 10 by 10
                        0A 00 00 00 0A 00 00 00 0A 00 00 00 0A 00 00 00  # guidelines 10 on every side)"),
                 Bytes(64, 0), // the 16 reserved values
                 Bytes{BYTE(count), BYTE(count >> 8)}});
}

// The view object record with the class new in the file.
Bytes ViewObjectEntry() {
    // Defines the class by name, so it fits only where this class has not yet occurred in the
    // file. The name's length word 0C 00 is its 12 characters, and 8A 02 20 03 reads as 0x028A =
    // 650 and 0x0320 = 800.
    return Join({Hex(R"(00 00 00 00              # entry separator
                        FF FF 00 00 0C 00 "CZedavUvezOb"  # new class, schema 0
                        04 CD CD BA              # tag, schema 4
                        FF FF FF FF              # colour -1
                        02 00 00 00              # auto record 2
                        00 00 00 00              # report lock
                        00 00 00 00 00 00 F0 3F  # print scale 1.0
                        FF FF 00 00              # reserved word
                        00 00 00 00              # scroll bars 0
                        8A 02 20 03              # scroll size 650 x 800)"),
                 kEvent, kEvent, kEvent, kEvent, LoadFormFixture("font-26645.hex"),
                 Hex(R"(00 00 00 00 00          # cursor, tool tip ""
                        00 00 00 00 00          # help context, form code "")"),
                 LoadFormFixture("layers-default.hex"), Hex(R"(00 01  # tag text "", more events follow)"),
                 kEvent, kEvent, kEvent, kEvent, Hex("00  # end byte")});
}

// A form object's fields (schema 8) with the code and rectangle; `group` the group and rotation part.
Bytes ObjectFields(std::string_view code, std::string_view rect, const Bytes& group) {
    // The code is stored as one length byte and its characters, so "Ctl1" becomes 04 followed by
    // four bytes; that suits the short codes used here.
    Bytes codeBytes{BYTE(code.size())};
    codeBytes.insert(codeBytes.end(), code.begin(), code.end());
    return Join({Hex("08 CD CD BA  # tag, schema 8"), codeBytes, Hex(rect), kEvent, kEvent,
                 Hex("00 00 00 00 00 00 00 00 00  # cursor, tool tip, help context"), kOne, kOne, kEvent,
                 group, Hex("00 00 01  # reserved length, tag text, more events follow"), kEvent, kEvent,
                 kEvent, kEvent, Hex("00  # reserved")});
}

// The group number is the signed word FF FF, and the zero after it says that no group record
// follows, so the layer comes next.
const Bytes kUngrouped = Hex(R"(FF FF 00 00 00  # group -1, no group record, layer 0
                                00 00 00 00 00 00 00 00  # angle 0.0)");

// These values must match what BuildThreeObjects puts in the record: group 3, the rectangle
// 0,0,100,50 (64 00 00 00 is 100), code G1 and the symbol switch on.
const Bytes kGroupThree =
    Join({Hex(R"(03 00 01    # group 3, the group record follows
                                       00 CD CD BA  # its tag, schema 0
                                       00 00 00 00 00 00 00 00 64 00 00 00 32 00 00 00  # 0,0,100,50
                                       02 "G1" 01 00 00 00 01  # code, symbol, snap-point switch)"),
          LoadFormFixture("anchors-empty.hex"), Hex("00 00 00 00 00 00 00 00 00 00  # layer 0, angle 0.0")});

// Two control objects (the second names its class by index 0x8003) and a grouped drawn object.
Bytes ThreeObjectFile() {
    // Classes and objects share one running index. The frame part uses 1 and 2, CHyperCtrl is 3
    // and its object 4; the second control names class 3 again as 0x8003, stored 03 80, and is
    // object 5; CHyperDrawOb is 6 and its object 7. Adding or moving a record shifts all later
    // indexes, and a back reference must follow.
    return Join({kFramePart, BodyHead(3),
                 Hex(R"(00 00 00 00 FF FF 00 00 0A 00 "CHyperCtrl"  # new class (index 3), object 4)"),
                 ObjectFields("Ctl1", "0A 00 0A 00 3C 00 1E 00  # 10,10,60,30", kUngrouped),
                 Hex("00 00 02 00 00 00 01 00  # style words: group, tab stop"),
                 Hex("00 00 00 00 03 80  # the class of index 3 again, object 5"),
                 ObjectFields("Ctl2", "0A 00 28 00 3C 00 3C 00  # 10,40,60,60", kUngrouped),
                 Hex("00 00 00 00 00 00 01 00  # style words: no group, tab stop"),
                 Hex(R"(00 00 00 00 FF FF 00 00 0C 00 "CHyperDrawOb"  # new class (index 6), object 7)"),
                 ObjectFields("Box1", "50 00 0A 00 A0 00 3C 00  # 80,10,160,60", kGroupThree),
                 ViewObjectEntry()});
}

Bytes EmptyFile() {
    return Join({kFramePart, BodyHead(0), ViewObjectEntry()});
}

// A view with its frame object, as a form document holds them.
struct FormUnderTest {
    // The control classes are registered before anything is read, because a record names its class
    // and the reader has to create the object from that name. Frame and view then get a pointer to
    // each other.
    FormUnderTest() {
        RegisterFormControlClasses();
        view.SetFrameObject(&frame);
        frame.SetView(&view);
    }
    // The order is fixed: the frame part comes first, and the view goes on in the same archive so
    // that the indexes keep counting.
    Bytes Write() {
        CArchive out;
        WriteFramePart(out, frame);
        view.Serialize(out);
        return out.GetBuffer();
    }
    // Damage in the frame part is thrown as CArchiveException before the form's own frame or view
    // is touched, whereas damage in the body comes back in the status. Both parts share one
    // archive, since the body can refer to indexes given out in the frame part.
    FormReadStatus Read(const Bytes& bytes) {
        CArchive in(bytes);
        std::string title;
        std::unique_ptr<CHyperFrameOb> read = ReadFramePart(in, title);
        // Copies the values instead of swapping the object, because the view holds a pointer to
        // this frame.
        frame.CopyFrom(*read);
        return view.Serialize(in);
    }
    // The frame is declared first and so destroyed last; the view's pointer to it stays valid
    // while the view goes.
    CHyperFrameOb frame;
    CHyperRunView view;
};

// The source side of ThreeObjectFile: codes, rectangles, order and group must agree with the bytes
// there. The tab stop in the golden's style words is not set here, so it has to come from the
// control's defaults.
void BuildThreeObjects(CHyperRunView& view) {
    auto first = std::make_unique<CHyperCtrl>();
    first->Code = "Ctl1";
    first->Group = WS_GROUP;
    CRect rect(10, 10, 60, 30);
    // Ownership passes to the view and first is empty afterwards, so anything still to be set must
    // go through the pointer AddObject returns, as for the drawn object below.
    view.AddObject(std::move(first), &rect);
    auto second = std::make_unique<CHyperCtrl>();
    second->Code = "Ctl2";
    rect = CRect(10, 40, 60, 60);
    view.AddObject(std::move(second), &rect);
    auto box = std::make_unique<CHyperDrawOb>();
    box->Code = "Box1";
    box->GroupID = 3;
    rect = CRect(80, 10, 160, 60);
    CHyperOb* placed = view.AddObject(std::move(box), &rect);
    // The group record is attached after placing, with its own rectangle, independent of the
    // object's 80,10,160,60.
    placed->GroupRecord = std::make_unique<CGroupInfo>();
    placed->GroupRecord->m_rect = CRect(0, 0, 100, 50);
    placed->GroupRecord->m_groupCode = "G1";
    placed->GroupRecord->m_symbol = TRUE;
}

} // namespace

TEST(FormFile, GoldensWrittenReadAndWrittenAgainByteForByte) {
    struct Case {
        const char* name;
        Bytes golden;
        void (*build)(CHyperRunView&);
        std::size_t objects;
    } cases[] = {
        {"empty form", EmptyFile(), [](CHyperRunView&) {}, 0},
        {"two controls and a grouped drawn object", ThreeObjectFile(), BuildThreeObjects, 3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing a form built in code checks the writer alone; reading the golden into another
        // fresh form and writing it again checks that the reader loses nothing.
        FormUnderTest built;
        c.build(built.view);
        EXPECT_EQ(HexOf(built.Write()), HexOf(c.golden));

        FormUnderTest read;
        const FormReadStatus status = read.Read(c.golden);
        EXPECT_TRUE(status.complete) << status.Describe();
        EXPECT_EQ(status.bytesLeft, 0u);
        ASSERT_EQ(read.view.GetObjects().size(), c.objects);
        EXPECT_EQ(HexOf(read.Write()), HexOf(c.golden));
    }
    // Equal bytes do not show what a program sees after reading, so the fields themselves are
    // checked once more on a separate form.
    FormUnderTest read;
    read.Read(ThreeObjectFile());
    const std::vector<CHyperOb*> objects = read.view.GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(static_cast<CHyperCtrl*>(objects[0])->Group, DWORD(WS_GROUP));
    EXPECT_EQ(objects[1]->Code, "Ctl2");
    ASSERT_NE(objects[2]->GroupRecord, nullptr);
    EXPECT_EQ(objects[2]->GroupRecord->m_groupCode, "G1");
    CRect rect;
    EXPECT_EQ(objects[2]->GetRect(rect, nullptr), CRect(80, 10, 160, 60));
    // The link to the view is not part of the records in the golden, so reading must set it, for
    // the view object too.
    EXPECT_EQ(objects[0]->GetView(), &read.view);
    EXPECT_EQ(read.view.GetViewObject()->GetView(), &read.view);
}

TEST(FormFile, ToleratedBodies) {
    // The body alone, without a frame part. Flags 1 must come back as 6, and the guidelines 1 to 4
    // differ so that a swapped side would show.
    const Bytes oldFlags = Join({Hex(R"(01 CD CD BA 00 01 00 00 00  # flags 1
                                        00 00 14 00 05 00           # grid 20 by 5
                                        01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00)"),
                                 Bytes(64, 0), Hex("00 00"), ViewObjectEntry()});
    // The first byte is the empty name's length where a tag would stand. This form has no
    // guidelines and no reserved values: after flags 14 and the grid comes the object count at
    // once.
    const Bytes untagged = Join({Hex(R"(00 0E 00 00 00 00 00 0A 00 0A 00  # no tag: name, flags 14, grid
                                        00 00                       # no objects)"),
                                 ViewObjectEntry()});
    struct Case {
        const char* name;
        Bytes body;
        DWORD flags;
        CRect guides;
        // Both grid words in one value, the first in the low half: 20 by 5 is 0x0014 and 0x0005,
        // together 0x00050014.
        DWORD grid;
    } cases[] = {
        {"flags 1 read as 6", oldFlags, 6, CRect(1, 2, 3, 4), 0x00050014},
        {"an untagged body keeps the current guides", untagged, 14, CRect(7, 7, 7, 7), 0x000A000A},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHyperRunView view;
        // Sets guidelines that occur in neither body, so it is visible whether reading replaced
        // them or left them alone.
        view.SetGuides(CRect(7, 7, 7, 7));
        CArchive in(c.body);
        const FormReadStatus status = view.Serialize(in);
        EXPECT_TRUE(status.complete) << status.Describe();
        EXPECT_EQ(view.GetFlags(), c.flags);
        EXPECT_EQ(view.GetGuides(), c.guides);
        EXPECT_EQ(view.GetBodySettings().gridSize, c.grid);
    }
}

TEST(FormFile, StopsWithTheEarlierObjectsKept) {
    const Bytes whole = ThreeObjectFile();
    // The offset at which the view object's record begins, which is also the end of the third
    // object. Cutting 30 bytes earlier therefore lands inside that object and leaves two whole
    // ones.
    const std::size_t secondAt = whole.size() - ViewObjectEntry().size();
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t kept;
        FormReadPlace place;
        // Counted from 0, so a stop in the third object reports 2; -1 means the stop was not in an
        // object of the list.
        int objectIndex;
    } cases[] = {
        {"cut inside the third object", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(secondAt - 30)),
         2, FormReadPlace::object, 2},
        {"cut before the view object", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(secondAt)), 3,
         FormReadPlace::viewObject, -1},
        {"an object refers back to the frame object",
         Join({kFramePart, BodyHead(1), Hex("00 00 00 00 02 00  # object index 2")}), 0,
         FormReadPlace::object, 0},
        {"a view object where an object belongs",
         Join({kFramePart, BodyHead(2), ViewObjectEntry(), ViewObjectEntry()}), 0, FormReadPlace::object, 0},
        {"an unknown class", Join({kFramePart, BodyHead(1), Hex(R"(00 00 00 00 FF FF 00 00 04 00 "CBad")")}),
         0, FormReadPlace::object, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormUnderTest form;
        const FormReadStatus status = form.Read(c.bytes);
        EXPECT_FALSE(status.complete);
        // Place and index are checked along with the number kept, so a reader that stops for a
        // different reason elsewhere does not pass.
        EXPECT_EQ(status.place, c.place);
        EXPECT_EQ(status.objectIndex, c.objectIndex);
        EXPECT_EQ(form.view.GetObjects().size(), c.kept);
        ASSERT_NE(form.view.GetViewObject(), nullptr) << "a fresh view object stands in";
        EXPECT_NE(status.Describe().find("byte"), std::string::npos) << status.Describe();
    }
    FormUnderTest trailing;
    Bytes longer = ThreeObjectFile();
    // Three bytes after a whole form must be reported as left over.
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_EQ(trailing.Read(longer).bytesLeft, 3u);
}

TEST(FormFile, MoreObjectsThanTheCountHoldsAreRefused) {
    CHyperOb one;
    // The same pointer repeated is enough, as the refusal depends only on the count. 65536 is one
    // more than the 65535 a WORD count can hold.
    const std::vector<CHyperOb*> tooMany(kMaxFormObjects + 1, &one);
    CZedavUvezOb viewObject;
    CArchive out;
    try {
        WriteFormBody(out, FormBodySettings(), tooMany, &viewObject);
        FAIL() << "written";
    } catch (const CFormFileError& error) {
        EXPECT_NE(std::string(error.what()).find("65536 objects"), std::string::npos) << error.what();
    }
    // The count has to be checked before the first byte goes out, otherwise a refused form would
    // leave a partial file behind.
    EXPECT_TRUE(out.GetBuffer().empty()) << "nothing written";
}

// About 10,000 damaged copies of the goldens: cut short, bits flipped and length bytes bent.
TEST(FormFile, DamagedCopiesReadCompleteOrStopClearly) {
    const Bytes goldens[] = {EmptyFile(), ThreeObjectFile()};
    // The fixed seed repeats the same sequence of damage on each run, so a failing round can be
    // run again.
    std::mt19937 random(44);
    int complete = 0;
    int stopped = 0;
    // One form serves all rounds, so each reading must also replace whatever the previous damaged
    // copy left in it.
    FormUnderTest form;
    for (int round = 0; round < 10000; ++round) {
        // The golden alternates by 2 and the kind of damage by 3, so every six rounds cover all
        // combinations.
        const Bytes& golden = goldens[round % 2];
        Bytes copy = golden;
        std::uniform_int_distribution<std::size_t> anywhere(0, copy.size() - 1);
        switch (round % 3) {
        case 0:
            // The new length is at most size - 1, so this always cuts something off, and it may be
            // 0, an empty file.
            copy.resize(anywhere(random));
            break;
        case 1:
            copy[anywhere(random)] ^= BYTE(1u << (random() % 8));
            break;
        default: {
            const std::size_t at = anywhere(random);
            // Either the largest byte or 1 to 8 more than before, wrapping at 256: 0xFC + 8
            // becomes 0x04. A byte that was already 0xFF may stay unchanged, so such a copy can
            // still read completely.
            copy[at] = BYTE(random() % 2 ? 0xFF : copy[at] + 1 + random() % 8);
            break;
        }
        }
        FormReadStatus status;
        try {
            status = form.Read(copy);
        } catch (const CArchiveException&) {
            ++stopped; // the frame part itself is damaged: nothing was read
            continue;
        }
        ASSERT_NE(form.view.GetViewObject(), nullptr);
        // Completing is a valid outcome for damage that leaves the structure whole, such as a
        // flipped bit in a coordinate.
        if (status.complete) {
            ++complete;
        } else {
            ++stopped;
            ASSERT_FALSE(status.cause.empty());
            // Equality is allowed because a reader that runs out of data stops right at the end.
            ASSERT_LE(status.stopOffset, copy.size());
        }
        // The goldens have no spare bytes at the end, so a shortened copy can never count as
        // complete.
        if (copy.size() < golden.size()) {
            ASSERT_FALSE(status.complete) << "cut at " << copy.size();
        }
    }
    // Both outcomes must occur, or the loop would have tested only one of the two paths.
    EXPECT_GT(complete, 0);
    EXPECT_GT(stopped, 0);
}
