// The automation entries of the form objects: the table and its look-up, the tag value with its text,
// "Enable" set to the value it has, the geometry entries and methods, and the hot-spot markers.
#include <gtest/gtest.h>

#include "formmodel/dispatch.h"
#include "formmodel/hyperob.h"
#include "tests/formmodel/fakeformview.h"

namespace {
// A form object that counts its updates.
class CCountingOb : public CHyperOb {
public:
    // Counts first and then passes the call on, so the object behaves as usual. Every call through
    // the virtual function counts, including those made while an object is set up.
    void UpdateObject(int flag, BOOL modified) override {
        ++updates;
        CHyperOb::UpdateObject(flag, modified);
    }
    int updates = 0;
};

CVariant Get(CHyperOb& object, const char* name) {
    // The entry found is a pointer into this vector, so the table has to stay in a local variable
    // for as long as the entry is used.
    const std::vector<DispatchEntry> table = object.GetDispatchTable();
    const DispatchEntry* entry = FindDispatchEntry(table, name);
    CVariant value;
    // The test for a null entry comes first, so an unknown name is reported as a failure and not
    // dereferenced. The caller then gets the default value.
    EXPECT_TRUE(entry && object.GetDispatchProperty(entry->id, value)) << name;
    return value;
}

// FALSE stands for an unknown name as well as for a value the object refuses.
BOOL Set(CHyperOb& object, const char* name, const CVariant& value) {
    const std::vector<DispatchEntry> table = object.GetDispatchTable();
    const DispatchEntry* entry = FindDispatchEntry(table, name);
    return entry && object.SetDispatchProperty(entry->id, value);
}
} // namespace

TEST(Dispatch, TableOrderAndLookUp) {
    CHyperOb object;
    const std::vector<DispatchEntry> table = object.GetDispatchTable();
    ASSERT_EQ(table.size(), 23u);
    EXPECT_STREQ(table[0].name, "Code");
    EXPECT_EQ(table[0].id, -100);
    EXPECT_STREQ(table[1].name, "OnUpdateResize");
    EXPECT_STREQ(table.back().name, "RotateAngle");
    // The names are spelt in varying case on purpose, as the look-up ignores it.
    const struct {
        const char* name;
        LONG id;
    } cases[] = {{"enable", -514}, {"TAG", 1295}, {"BackColor", -501}, {"LayerID", 1310}, {"Move", 1283}};
    for (const auto& c : cases) {
        const DispatchEntry* entry = FindDispatchEntry(table, c.name);
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->id, c.id) << c.name;
        // Looking up by id must lead to the very same element, not just an equal one, so no
        // earlier entry may share the id.
        EXPECT_EQ(FindDispatchEntry(table, c.id), entry);
    }
    EXPECT_EQ(FindDispatchEntry(table, "NoSuchName"), nullptr);
    CVariant value;
    EXPECT_FALSE(object.GetDispatchProperty(4242, value));
    EXPECT_FALSE(Set(object, "LayerName", CVariant::FromString("x"))) << "read only";
}

TEST(Dispatch, TagAndTagText) {
    CHyperOb object;
    EXPECT_EQ(Get(object, "Tag"), CVariant::FromString("")) << "a new object: its (empty) text";
    ASSERT_TRUE(Set(object, "Tag", CVariant::FromString("first")));
    EXPECT_EQ(object.TagText, "first") << "a string also becomes the text";
    ASSERT_TRUE(Set(object, "Tag", CVariant::FromLong(5)));
    EXPECT_EQ(Get(object, "Tag"), CVariant::FromLong(5));
    EXPECT_EQ(object.TagText, "first") << "a number leaves the text";
    // Writes the member directly, past the property code, so TagText keeps "first" and the getter
    // falls back to it.
    object.Tag = CVariant();
    EXPECT_EQ(Get(object, "Tag"), CVariant::FromString("first")) << "cleared: the text again";

    CVariant referenced = CVariant::FromDouble(2.5);
    object.SetTag(CVariant::ByReference(&referenced));
    // Changing the variable after SetTag shows when the value was taken: 2.5 was copied during the
    // call and the later 9.0 has no effect.
    referenced = CVariant::FromDouble(9.0);
    EXPECT_EQ(object.GetTag(), CVariant::FromDouble(2.5)) << "a reference is replaced by its value";
    const CVariant array = CVariant::FromArray({CVariant::FromLong(1)});
    object.SetTag(CVariant::ByReference(&array));
    EXPECT_TRUE(object.Tag.IsEmpty()) << "an array by reference is cleared";

    object.SetTag(CVariant::FromLong(7));
    // Clone hands over a new object that the caller must delete, so the pointer goes straight into
    // a unique_ptr.
    std::unique_ptr<CHyperOb> clone(object.Clone());
    EXPECT_EQ(clone->GetTag(), CVariant::FromLong(7));
    EXPECT_EQ(clone->TagText, "first");
}

TEST(Dispatch, EnableSetToTheSameValueDoesNotUpdate) {
    // Declared before the object so that it is destroyed after it and outlives the object it was
    // given to.
    CFakeFormView view;
    CCountingOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(10, 10, 60, 30));
    // Setting up the object and its rectangle may already have caused updates, so counting starts
    // again here.
    object.updates = 0;
    EXPECT_EQ(Get(object, "Enable"), CVariant::FromLong(1));
    ASSERT_TRUE(Set(object, "Enable", CVariant::FromLong(1)));
    EXPECT_EQ(object.updates, 0) << "the same value";
    // The string "0" is accepted for a switch read back as a number. The value really changes, so
    // exactly one update follows.
    ASSERT_TRUE(Set(object, "Enable", CVariant::FromString("0")));
    EXPECT_EQ(object.updates, 1);
    EXPECT_EQ(object.Enable.GetTextValue(), "0");
    EXPECT_FALSE(object.IsEnabled());
    ASSERT_TRUE(Set(object, "BackColor", CVariant::FromLong(-1)));
    EXPECT_EQ(object.updates, 1) << "a colour set to its value";
    ASSERT_TRUE(Set(object, "BackColor", CVariant::FromLong(0xFF)));
    EXPECT_EQ(object.updates, 2);

    // Moves the right edge alone: the left stays at 10 and the width grows from 50 to 90.
    ASSERT_TRUE(Set(object, "Right", CVariant::FromLong(100)));
    CRect rect;
    EXPECT_EQ(object.GetRect(rect, nullptr), CRect(10, 10, 100, 30));
    CVariant result;
    // 1283 is the id of Move and the arguments are distances, not a position: (10, 10, 100, 30)
    // shifted by 5 and -5 gives (15, 5, 105, 25).
    ASSERT_TRUE(object.InvokeDispatchMethod(1283, {CVariant::FromLong(5), CVariant::FromLong(-5)}, result));
    EXPECT_EQ(object.GetRect(rect, nullptr), CRect(15, 5, 105, 25));
    EXPECT_EQ(Get(object, "Top"), CVariant::FromLong(5));
    EXPECT_FALSE(object.InvokeDispatchMethod(1283, {CVariant::FromLong(5)}, result)) << "Move needs two";
    ASSERT_TRUE(Set(object, "Code", CVariant::FromString("Button1")));
    EXPECT_EQ(object.Code, "Button1");
    // The text lists the LOGFONT fields in order with the face name last. The fifth is the weight,
    // hence 700 below, and reading the property must give the same text back.
    ASSERT_TRUE(Set(object, "Font", CVariant::FromString("-13,0,0,0,700,0,0,0,0,0,0,0,0,Tahoma")));
    EXPECT_EQ(object.Font.GetLogFont()->lfWeight, 700);
    EXPECT_EQ(Get(object, "Font").ToString(), "-13,0,0,0,700,0,0,0,0,0,0,0,0,Tahoma");
}

TEST(Dispatch, HotSpotMarkers) {
    CHyperOb object;
    object.SetObjectRect(CRect(100, 100, 200, 150));
    EXPECT_EQ(object.GetHotSpotCursor(105, 105), 0u) << "no markers";
    auto spot = std::make_unique<CHotSpot>();
    spot->offset = CSize(2, 3);
    // The list takes ownership and spot is null afterwards, so the marker is reached through
    // HotSpots from here on.
    object.HotSpots.push_back(std::move(spot));
    EXPECT_EQ(object.GetPointData().size(), 1u);
    // The area starts at the object's top left corner plus the offset, 100 + 2 and 100 + 3, and is
    // 7 x 7 in size. The point (105, 105) lies inside it, while (150, 140) is inside the object
    // but outside the marker.
    EXPECT_EQ(object.HotSpots[0]->area, CRect(102, 103, 109, 110));
    EXPECT_EQ(object.GetHotSpotCursor(105, 105), CHyperOb::kHotSpotCursor);
    EXPECT_EQ(object.GetHotSpotCursor(150, 140), 0u);
    object.SetObjectRect(CRect(0, 0, 100, 50));
    // The offset stays (2, 3) and only the object's corner is now (0, 0), so the recalculated area
    // begins at (2, 3).
    object.RecalcRect();
    EXPECT_EQ(object.HotSpots[0]->area, CRect(2, 3, 9, 10)) << "repositioned with the object";
}
