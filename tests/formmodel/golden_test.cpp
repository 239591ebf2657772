// Each golden is read into a fresh record, compared with the record the tables describe, and written
// again byte for byte; the record built by hand writes the same bytes.
#include <gtest/gtest.h>

#include <functional>

#include "formmodel/choicefmt.h"
#include "formmodel/equationvalue.h"
#include "formmodel/fontvalue.h"
#include "formmodel/layerfmt.h"
#include "formmodel/localfmt.h"
#include "formmodel/snappoints.h"
#include "resources/stringids.h"
#include "tests/formmodel/hexfixture.h"

namespace {

// Callers name T explicitly, because a lambda gives the compiler nothing to deduce the
// std::function's T from. The comparison gets the record just read first and the expected one
// second. T needs a default constructor and a Serialize that both reads and writes, depending on
// the archive.
template <typename T>
void ExpectGolden(const std::string& file, T& expected, std::function<bool(T&, T&)> equal) {
    SCOPED_TRACE(file);
    const std::vector<BYTE> golden = LoadFormFixture(file);
    T read;
    CArchive in(golden);
    read.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_TRUE(equal(read, expected));
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(HexOf(again.GetBuffer()), HexOf(golden));
    CArchive fromTable;
    // Also catches a difference in a stored field that the comparison passes over.
    expected.Serialize(fromTable);
    EXPECT_EQ(HexOf(fromTable.GetBuffer()), HexOf(golden));
}

// Adds the numeric readings to IsEqual and compares them exactly, with no tolerance.
bool SameValue(CEquationValue& a, CEquationValue& b) {
    return a.IsEqual(b) && a.GetLong() == b.GetLong() && a.GetDouble() == b.GetDouble();
}
bool SameList(CHyperListFmt& a, CHyperListFmt& b) {
    return a.IsEqual(b);
}

} // namespace

TEST(Goldens, ValueRecords) {
    CEquationValue event;
    event.SetEmptyEvent();
    event.SetParameterList("*"); // the mouse event records: "*" is not stored with the handler flag 0
    // SameValue does not fit here: the table record has the parameter list "*" while the read one
    // has none, although both write the same bytes.
    ExpectGolden<CEquationValue>("event-default.hex", event, [](CEquationValue& read, CEquationValue& table) {
        // the read record keeps its constructed parameter list
        return read.GetKind() == table.GetKind() && read.GetTextValue() == "0.0" && !read.GetHandlerFlag() &&
               read.GetParameterList().empty();
    });
    CEquationValue one;
    one.Set(CEquationValue::kConstant, "1");
    ExpectGolden<CEquationValue>("constant-1.hex", one, SameValue);

    CEquationValue handler;
    handler.Set(LONG(CEquationValue::kEventBase + 57601), nullptr);
    // With the handler flag TRUE the full comparison applies, unlike the default event above.
    handler.SetHandler(TRUE, "OnClick", "*");
    ExpectGolden<CEquationValue>("event-handler.hex", handler, SameValue);
}

TEST(Goldens, Font) {
    CFontValue font;
    ASSERT_TRUE(font.LoadFromStringResource(IDS_FORM_DEFAULT_OBJECT_FONT));
    // IsEqual ignores width, escapement, orientation, underline and strike-out, so the text forms
    // are compared as well to cover every field.
    ExpectGolden<CFontValue>("font-26645.hex", font, [](CFontValue& read, CFontValue& table) {
        return FormatLogFontText(*read.GetLogFont()) == FormatLogFontText(*table.GetLogFont()) &&
               read.IsEqual(table);
    });
}

TEST(Goldens, ChoiceAndLocalLists) {
    CChoiceFmt empty;
    ExpectGolden<CChoiceFmt>("choice-empty.hex", empty, SameList);

    CChoiceFmt colours;
    CChoiceItem& red = colours.AddNew();
    // The item is filled in before the next AddNew, so the reference is not used again after the
    // list has grown.
    red.text = "Red", red.value = 1;
    CChoiceItem& blue = colours.AddNew();
    blue.text = "Blue", blue.value = 2;
    ExpectGolden<CChoiceFmt>("choice-red-blue.hex", colours, SameList);

    CLocalFmt locals;
    CLocalVar& title = locals.AddNew();
    title.slot = 5, title.type = CLocalVar::typeString, title.name = "Title", title.value = "Hi";
    title.persistent = TRUE;
    // The persistent flag is checked by itself, so the test does not depend on IsEqual looking at
    // it.
    ExpectGolden<CLocalFmt>("local-persistent.hex", locals, [](CLocalFmt& read, CLocalFmt& table) {
        return read.IsEqual(table) && read.GetItem(0)->persistent == TRUE;
    });
}

TEST(Goldens, Layers) {
    CLayerFmt layers;
    layers.AddDefaultLayer();
    // The default layer takes id 0, which leaves 1 as the next id to give out. These counters
    // belong to the list and not to a layer, so they are checked separately.
    ExpectGolden<CLayerFmt>("layers-default.hex", layers, [](CLayerFmt& read, CLayerFmt& table) {
        return read.IsEqual(table) && read.nextId == 1 && read.insertionIndex == 0 && !read.lockOthers &&
               read.GetItem(0)->id == 0;
    });
}

TEST(Goldens, SnapPoints) {
    // Ids are compared one by one besides IsEqual. The loop runs to the size of the read list and
    // relies on IsEqual having turned down lists of different length.
    const auto sameAnchors = [](CAnchorFmt& read, CAnchorFmt& table) {
        if (!read.IsEqual(table) || read.nextId != table.nextId || read.limit != table.limit) return false;
        for (std::size_t i = 0; i < read.GetSize(); ++i)
            if (read.GetItem(i)->id != table.GetItem(i)->id) return false;
        return true;
    };
    CAnchorFmt empty;
    ExpectGolden<CAnchorFmt>("anchors-empty.hex", empty, sameAnchors);

    CAnchorFmt anchors;
    // Each position is one bit of the mask, so two bits give two anchors, and the middle one is at
    // index 1.
    anchors.SetStandardAnchors(1u << SnapPosition::top | 1u << SnapPosition::middle);
    // A reference into the list, so the edits below change the anchor that gets written.
    CSnapPoint& centre = *anchors.GetItem(1);
    centre.dX = -5, centre.dY = 50, centre.byPixel = FALSE, centre.maxIn = 5, centre.gridOffset = 3;
    centre.colour = RGB(255, 0, 0), centre.useGridOffsetAndColour = TRUE, centre.tip = "Centre pt";
    ExpectGolden<CAnchorFmt>("anchors-tip.hex", anchors, sameAnchors);
}
