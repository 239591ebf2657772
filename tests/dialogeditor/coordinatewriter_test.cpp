// Writing the editor's rectangles back as translated coordinates: what is written, what is kept, and
// when the dialog counts as modified.
#include <gtest/gtest.h>

#include "dialogeditor/core/coordinatewriter.h"
#include "model/update.h"
#include "tests/dialogeditor/dialogbuilders.h"

using namespace dlgtest;

namespace {

// A dialog loaded into the editor as the view does it: the layout from the dialog's reference
// coordinates, one view rectangle per control.
struct CLoadedDialog {
    explicit CLoadedDialog(bool caption = true, const CCoordinates& frame = Coords("10", "20", "186", "95"))
        : dialog(0, Piece("IDD_TEST")), layout(ExampleMetrics(), caption) {
        dialog.GetCoordinates().SetValues(frame.GetX(), frame.GetY(), frame.GetWidth(), frame.GetHeight());
    }
    CDialogItem* Add(const std::string& keyword, const CCoordinates& source, const std::string& style = "") {
        return AddControl(dialog, keyword, "\"Text\"", source, "", style);
    }
    // Lays the dialog out and gives every control its view rectangle.
    void Load() {
        layout.SetDialogRect(layout.CoordinatesToRect(ReferenceCoordinates(dialog.GetCoordinates())));
        outer = layout.GetOuterRect();
        objects.clear();
        for (const auto& item : dialog.GetItems())
            objects.push_back({layout.ItemRect(item->GetCoordinates(), item->IsComboBox()), item.get()});
    }
    bool Store() { return CCoordinateWriter(layout, dialog).StoreAllCoordinates(outer, objects); }
    std::string Target(std::size_t i) const {
        return Values(dialog.GetItem(i)->GetCoordinates().GetTranslated());
    }

    CDialogResource dialog;
    CDialogLayout layout;
    CRect outer;
    std::vector<CObjectRect> objects;
};

} // namespace

TEST(CoordinateWriter, MovedButtonStoresItsNewPosition) {
    CLoadedDialog d;
    d.Add("PUSHBUTTON", Coords("7", "7", "50", "14"));
    d.Load();
    EXPECT_EQ(d.objects[0].first, CRect(16, 38, 93, 61));
    d.objects[0].first.OffsetRect(3, 0);
    EXPECT_TRUE(d.Store());
    EXPECT_EQ(d.Target(0), "9,7,50,14");
    EXPECT_TRUE(d.dialog.IsModified());
    EXPECT_FALSE(d.dialog.GetItem(0)->GetCoordinates().IsTranslatedEqualSource());
}

// Loading and storing without a move changes no value, keeps every piece as it was written (a
// #define name, an expression) and leaves Modified alone, but marks every record as translated.
TEST(CoordinateWriter, StoreWithoutMoveKeepsEverything) {
    for (bool modifiedBefore : {false, true}) {
        for (bool caption : {true, false}) {
            SCOPED_TRACE(caption ? "captioned" : "caption-less");
            CLoadedDialog d(caption);
            d.dialog.SetModified(modifiedBefore);
            d.Add("PUSHBUTTON", Coords("7", "7", "50", "14"));
            CDialogItem* symbolic = d.Add("LTEXT", Coords("10+5", "-3", "IDC_WIDTH", "8"));
            CTextPiece width = Piece("40");
            width.SetSymbol("IDC_WIDTH");
            symbolic->GetCoordinates().GetWidth() = width;
            d.Add("COMBOBOX", Coords("7", "30", "100", "120"), "CBS_DROPDOWN");
            d.Add("ICON", Coords("200", "7", "21", "20"));
            CDialogItem* zero = d.Add("EDITTEXT", Coords("-3", "-1", "33", "12"));
            dlgtest::Translate(zero->GetCoordinates(), Coords("0", "0", "0", "0"));
            d.Load();
            EXPECT_FALSE(d.Store());
            EXPECT_EQ(d.dialog.IsModified(), modifiedBefore);
            EXPECT_EQ(Values(d.dialog.GetCoordinates().GetTranslated()), "10,20,186,95");
            const char* expected[] = {"7,7,50,14", "10+5,-3,IDC_WIDTH,8", "7,30,100,120", "200,7,21,20",
                                      "-3,-1,33,12"};
            for (std::size_t i = 0; i < d.dialog.GetItems().size(); ++i) {
                const CTransCoord& record = d.dialog.GetItem(i)->GetCoordinates();
                EXPECT_EQ(d.Target(i), expected[i]);
                EXPECT_TRUE(record.HasTranslated());
                EXPECT_TRUE(record.IsTranslatedEqualSource());
            }
            EXPECT_TRUE(symbolic->GetCoordinates().GetTranslated().GetWidth().IsSymbol());
            EXPECT_TRUE(d.dialog.GetCoordinates().HasTranslated());
        }
    }
}

// Kept values: the dialog's x and y, a combo box's height and an icon's size come from the reference
// coordinates (the target when it has values), are not compared, and survive any move or resize.
TEST(CoordinateWriter, KeptValuesSurvive) {
    CLoadedDialog d(true, Coords("10", "20", "186", "95"));
    dlgtest::Translate(d.dialog.GetCoordinates(), Coords("12", "22", "200", "95"));
    CDialogItem* combo = d.Add("COMBOBOX", Coords("7", "30", "100", "100"), "CBS_DROPDOWN");
    dlgtest::Translate(combo->GetCoordinates(), Coords("7", "30", "110", "120")); // taken over by align
    CDialogItem* icon = d.Add("CONTROL", Coords("200", "7", "21", "20"), "SS_ICON");
    d.Load();
    EXPECT_EQ(d.objects[0].first.Height(), 20); // shown 12 units high

    // Resizing the icon alone: nothing stored changes.
    d.objects[1].first.right += 30;
    d.objects[1].first.bottom += 30;
    EXPECT_FALSE(d.Store());
    EXPECT_FALSE(d.dialog.IsModified());
    EXPECT_EQ(Values(icon->GetCoordinates().GetTranslated()), "200,7,21,20");

    // Moving the combo box across and resizing the dialog.
    d.Load();
    d.objects[0].first.OffsetRect(6, 0);
    d.outer.right += 40;
    d.outer.bottom += 20;
    EXPECT_TRUE(d.Store());
    EXPECT_TRUE(d.dialog.IsModified());
    EXPECT_EQ(Values(combo->GetCoordinates().GetTranslated()), "11,30,110,120");
    EXPECT_EQ(Values(d.dialog.GetCoordinates().GetTranslated()), "12,22,226,107");
}

// Negative positions come back as they were.
TEST(CoordinateWriter, NegativeValuesDoNotDrift) {
    for (int x = -12; x <= 0; ++x) {
        CLoadedDialog d;
        d.Add("LTEXT", Coords(std::to_string(x), std::to_string(x - 1), "20", "8"));
        d.Load();
        EXPECT_FALSE(d.Store()) << x;
        EXPECT_EQ(d.Target(0), std::to_string(x) + "," + std::to_string(x - 1) + ",20,8");
    }
}

// Objects without an item are skipped; a width of 0 pixels is written as "0".
TEST(CoordinateWriter, ObjectsWithoutItemsAndEmptySizes) {
    CLoadedDialog d;
    d.Add("LTEXT", Coords("7", "7", "50", "14"));
    d.Load();
    d.objects.push_back({CRect(0, 0, 10, 10), nullptr});
    d.objects[0].first.right = d.objects[0].first.left;
    EXPECT_TRUE(d.Store());
    EXPECT_EQ(d.Target(0), "7,7,0,14");
}

// The property page's conversion: all four values as numbers, nothing kept, Modified untouched.
TEST(CoordinateWriter, RectToCoordinates) {
    CLoadedDialog d;
    CDialogItem* combo = d.Add("COMBOBOX", Coords("IDC_X", "7", "50", "100"));
    d.Load();
    CCoordinateWriter(d.layout, d.dialog).RectToCoordinates(CRect(11, 12, 88, 35), combo->GetCoordinates());
    EXPECT_EQ(Values(combo->GetCoordinates().GetTranslated()), "7,7,50,14");
    EXPECT_FALSE(d.dialog.IsModified());
}
