// Loading a dialog into the editor without windows: the layout, the object chosen for every item and its
// placement.
#include <gtest/gtest.h>

#include "dialogeditor/core/dialogload.h"
#include "tests/dialogeditor/dialogbuilders.h"

using namespace dlgtest;

namespace {

// Changes the dialog passed in and returns that same object, so callers may ignore the result. The
// style matters beyond its text: LoadDialog takes from WS_CAPTION whether the layout has a
// caption.
CDialogResource& WithFrame(CDialogResource& dialog, const std::string& style, const CCoordinates& frame) {
    dialog.GetStyle() = Piece(style);
    dialog.GetCoordinates().SetValues(frame.GetX(), frame.GetY(), frame.GetWidth(), frame.GetHeight());
    return dialog;
}

} // namespace

TEST(DialogLoad, EveryItemInListOrder) {
    CDialogResource dialog(0, Piece("IDD_TEST"));
    WithFrame(dialog, "DS_MODALFRAME | WS_POPUP | WS_CAPTION", Coords("10", "10", "186", "95"));
    AddControl(dialog, "PUSHBUTTON", "\"OK\"", Coords("7", "7", "50", "14"));
    AddControl(dialog, "COMBOBOX", "", Coords("50", "25", "80", "100"));
    AddControl(dialog, "BEDTEXT", "\"?\"", Coords("1", "1", "1", "1")); // no rule: no object
    AddControl(dialog, "LTEXT", "\"Hint\"", Coords("0", "0", "4", "3"));
    AddControl(dialog, "CONTROL", "", Coords("0", "0", "0", "0"), "msctls_progress32");
    CFixedTextMeasurer measurer(6, 13);
    const CDialogLoad load = LoadDialog(dialog, measurer, CFontSpec{"Tahoma"}, 0x409, 0x407);
    EXPECT_TRUE(load.layout.HasCaption());
    EXPECT_EQ(load.layout.GetOuterRect(), CRect(5, 5, 290, 185));
    // Five entries for five items: BEDTEXT keeps its place although it gets no object, so entry i
    // still belongs to item i. The check is fatal because the loop below indexes the expected
    // table by the same number.
    ASSERT_EQ(load.items.size(), 5u);
    struct Expected {
        FormObjectClass objectClass;
        CRect rect;
        // The class's minimum, lowered to the control's own size where that is smaller, but not
        // below 5. The 6 x 5 pixel Text therefore gets (6, 5) instead of (10, 10), and the empty
        // Progress gets (5, 5) instead of (20, 20).
        CSize trackerMinimum;
    } expected[] = {
        {FormObjectClass::PushButton, CRect(16, 38, 93, 61), CSize(10, 10)},
        {FormObjectClass::ComboBox, CRect(82, 68, 204, 88), CSize(20, 20)}, // 12 units high
        {FormObjectClass::None, CRect(), CSize()},
        {FormObjectClass::Text, CRect(5, 26, 11, 31), CSize(6, 5)},
        {FormObjectClass::Progress, CRect(5, 26, 5, 26), CSize(5, 5)},
    };
    for (std::size_t i = 0; i < load.items.size(); ++i) {
        SCOPED_TRACE(i);
        const CItemLoad& entry = load.items[i];
        EXPECT_EQ(entry.item, dialog.GetItem(i));
        EXPECT_EQ(entry.choice.descriptor.objectClass, expected[i].objectClass);
        EXPECT_EQ(entry.placement.rect, expected[i].rect);
        EXPECT_EQ(entry.placement.trackerMinimum, expected[i].trackerMinimum);
        // Tracker style and handle size are expected to be the same for each entry, including the
        // one without an object.
        EXPECT_EQ(entry.placement.trackerStyle, 20);
        EXPECT_EQ(entry.placement.handleSize, 5);
    }
}

// Without a caption the dialog has no frame or caption, and its controls are moved by the margins only,
// so that they lie inside the frame drawn at the margins.
TEST(DialogLoad, CaptionlessDialog) {
    CDialogResource dialog(0, Piece("IDD_CHILD"));
    WithFrame(dialog, "DS_CONTROL | WS_CHILD", Coords("0", "0", "120", "40"));
    AddControl(dialog, "LTEXT", "\"Hint\"", Coords("-3", "4", "60", "8"));
    CFixedTextMeasurer measurer(6, 13);
    const CDialogLoad load = LoadDialog(dialog, measurer, CFontSpec{"Tahoma"}, 0x409, 0x407);
    EXPECT_FALSE(load.layout.HasCaption());
    EXPECT_EQ(load.layout.GetOuterRect(), CRect(5, 5, 189, 72));
    ASSERT_EQ(load.items.size(), 1u);
    // The x of -3 units becomes -5 pixels, which the margin of 5 brings to 0, and the y of 4 units
    // becomes 7 + 5 = 12. With a caption, y would also move by the caption and frame height.
    EXPECT_EQ(load.items[0].placement.rect, CRect(0, 12, 92, 25));
}
