// The dialog editor's view over a dialog parsed from a script: one object of the right class per item at
// the layout's rectangles, items and objects paired, nothing selected and nothing to undo; storing
// without a move changes nothing, a move changes only the moved control.
#include <gtest/gtest.h>

#include <QApplication>

#include "dialogeditor/core/dialogload.h"
#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "tests/dialogeditor/ui/dlgeditfixture.h"

namespace {

// Items in statement order; the last control is parked outside the dialog (x 300 of 186).
const std::string kViewScript = dlgedittest::SettingsDialog("1", dlgedittest::DialogFont::kShellDlg, R"(
    LTEXT           "&Name:",-1,7,9,40,8
    EDITTEXT        1001,50,7,60,12,ES_AUTOHSCROLL
    COMBOBOX        1002,50,25,80,100,CBS_DROPDOWNLIST | WS_VSCROLL
    DEFPUSHBUTTON   "OK",1,7,74,50,14
    AUTOCHECKBOX    "&Keep",1003,7,40,60,10
    AUTORADIOBUTTON "&One",1004,70,40,50,10
    GROUPBOX        "Kind",1005,130,35,50,30
    CONTROL         "",1006,"SysListView32",LVS_REPORT,7,55,60,15
    CONTROL         "x",1007,"Edit",0,70,55,40,12
    LTEXT           "",1008,120,70,20,8
    PUSHBUTTON      "Parked",1009,300,74,50,14
)");

// Runs parallel to the controls of `kViewScript`: entry i is the class expected for item i, so a
// control added to or moved in the script needs the same change here. The keyword alone does not
// decide the class: "CONTROL" gives `CListCtrlObEx` for "SysListView32" but `CCustomOb` for
// "Edit", and the `LTEXT` with an empty caption (entry 9) becomes a `CCustomOb`, not a `CTextOb`.
const char* const kExpectedClasses[] = {"CTextOb",    "CEditCtrlOb", "CComboOb",  "CBtnCtrlOb",
                                        "CCheckObEx", "CRadioObEx",  "CRectOb",   "CListCtrlObEx",
                                        "CCustomOb",  "CCustomOb",   "CBtnCtrlOb"};

class DlgEditView : public dlgedittest::ViewFixture {
protected:
    // The order matters: `Parse` sets `dialog`, which `OpenView` then opens. A failed assertion
    // returns before the view exists, and GoogleTest then skips the test body, so the tests can
    // use `view` without a null check.
    void SetUp() override {
        ViewFixture::SetUp();
        ASSERT_TRUE(Parse(kViewScript, "dialog.rc"));
        ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);
        OpenView();
    }
};

} // namespace

TEST_F(DlgEditView, OneObjectPerItemAtTheLayoutsRectangles) {
    EXPECT_EQ(view->GetDialogBaseUnits(), CSize(6, 13));
    EXPECT_TRUE(view->HasCaption());
    EXPECT_EQ(document.GetDialog(), dialog);
    // A second load with the fixture's measurer supplies the expected pixel rectangles and tracker
    // minimums, so the test checks that the view applies the loader's result rather than fixed
    // numbers.
    const CDialogLoad load = LoadDialog(*dialog, measurer, CFontSpec{"MS Sans Serif"}, 0x409, 0x409);
    EXPECT_EQ(view->GetOuterRect(), load.layout.GetOuterRect());
    // Both counts are fatal checks because the loop below indexes the items, the objects and the
    // expected classes with the same i.
    ASSERT_EQ(dialog->GetItems().size(), std::size(kExpectedClasses));
    ASSERT_EQ(view->GetObjects().size(), std::size(kExpectedClasses));
    for (std::size_t i = 0; i < std::size(kExpectedClasses); ++i) {
        CHyperOb* object = ObjectOf(i);
        ASSERT_NE(object, nullptr) << i;
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, kExpectedClasses[i]) << i;
        CRect rect;
        EXPECT_EQ(object->GetRect(rect, nullptr), load.items[i].placement.rect) << i;
        // The pair is checked both ways: from object to item through the view and the document,
        // then from item to object through the document.
        EXPECT_EQ(CDlgEditView::ItemOf(object), dialog->GetItem(int(i))) << i;
        EXPECT_EQ(document.GetMappedItem(object), dialog->GetItem(int(i))) << i;
        EXPECT_EQ(document.FindObjectForItem(dialog->GetItem(int(i))), object) << i;
        EXPECT_EQ(object->GetTracker()->m_nHandleSize, ObjectTrackerHandleSize) << i;
        EXPECT_EQ(object->GetTracker()->m_sizeMin, load.items[i].placement.trackerMinimum) << i;
        EXPECT_FALSE(CZedavUvez::IsSelected(object)) << i;
    }
    std::string caption;
    EXPECT_TRUE(ObjectOf(4)->GetText(caption));
    EXPECT_EQ(caption, "&Keep");
    EXPECT_TRUE(ObjectOf(5)->GetText(caption)) << "the radio button's one choice holds the caption";
    EXPECT_EQ(caption, "&One");
    EXPECT_EQ(view->GetKeyObject(), nullptr);
    EXPECT_FALSE(view->CanUndo());
    EXPECT_FALSE(document.IsModified());
}

// Loading moves nothing: the parked control stays outside, and a store without a move changes no value
// and leaves Modified alone.
TEST_F(DlgEditView, StoreWithoutMoveChangesNothing) {
    CRect parked;
    ObjectOf(10)->GetRect(parked, nullptr);
    // With base units 6 pixels wide, x 300 is 300 * 6 / 4 = 450 pixels, while the dialog's 186
    // units span only 279, so the control starts well past the right edge.
    EXPECT_GT(parked.left, view->GetOuterRect().right);
    EXPECT_FALSE(view->StoreAllCoordinates());
    EXPECT_FALSE(dialog->IsModified());
    for (const auto& item : dialog->GetItems()) {
        const CTransCoord& c = item->GetCoordinates();
        EXPECT_EQ(c.GetTranslated().GetX().GetSymbolOrText(), c.GetSource().GetX().GetSymbolOrText());
        EXPECT_EQ(c.GetTranslated().GetHeight().GetSymbolOrText(),
                  c.GetSource().GetHeight().GetSymbolOrText());
    }
    // This is the path taken when the frame closes; it must allow the closing and leave nothing
    // for the store after it.
    EXPECT_TRUE(document.SaveModified());
    EXPECT_FALSE(view->StoreAllCoordinates()) << "the second store is a no-op";
    EXPECT_FALSE(dialog->IsModified());
}

// The x of 7 units is 10.5 pixels, rounded to 11; moved by 3 it is 14, and 14 * 4 / 6 = 9.33 is
// stored as 9.
TEST_F(DlgEditView, MovedControlChangesOnlyItsX) {
    CHyperOb* ok = ObjectOf(3);
    CRect rect;
    ok->GetRect(rect, nullptr);
    rect.OffsetRect(3, 0);
    ok->SetObjectRect(rect);
    // The test makes no store call of its own, so the new x can reach the item only through the
    // save command.
    document.ExecuteCommand(CHyperDoc::kSaveCommand);
    EXPECT_TRUE(dialog->IsModified());
    const CCoordinates& moved = dialog->GetItem(3)->GetCoordinates().GetTranslated();
    EXPECT_EQ(moved.GetX().GetSymbolOrText(), "9"); // 11 + 3 pixels
    EXPECT_EQ(moved.GetY().GetSymbolOrText(), "74");
    EXPECT_EQ(moved.GetWidth().GetSymbolOrText(), "50");
    const CCoordinates& other = dialog->GetItem(1)->GetCoordinates().GetTranslated();
    EXPECT_EQ(other.GetX().GetSymbolOrText(), "50");
}

// An item whose keyword matches no rule, and a control too small to keep, get no object: both map to
// null and no object points to them.
TEST_F(DlgEditView, UnknownKeywordAndEmptyControlGetNoObject) {
    CTextPiece keyword(0x409), id(0x409);
    id.SetText("1");
    CDialogResource other(0, id);
    other.GetStyle().SetText("WS_POPUP | WS_CAPTION");
    const CCoordinates& frame = dialog->GetCoordinates();
    // The dialog borrows a valid frame, so only its two items are out of the ordinary.
    other.GetCoordinates().SetValues(frame.GetX(), frame.GetY(), frame.GetWidth(), frame.GetHeight());
    keyword.SetText("BEDTEXT");
    other.AddItem(keyword, id);
    keyword.SetText("CONTROL");
    CDialogItem* tiny = other.AddItem(keyword, id);
    tiny->GetClass().SetText("\"msctls_progress32\"");
    CTextPiece zero(0x409);
    zero.SetText("0");
    tiny->GetCoordinates().SetValues(zero, zero, zero, zero);

    // `other` is declared before this document and view, so it outlives both while they point to
    // its items.
    CDlgEditDoc freshDocument;
    auto* fresh = new CDlgEditView;
    freshDocument.AddView(fresh);
    fresh->OnInitialUpdate();
    fresh->SetDialogResource(&other);
    EXPECT_TRUE(fresh->GetObjects().empty());
    // Items without an object are still recorded, and the two count separately although they share
    // the id "1".
    EXPECT_EQ(freshDocument.GetMappedItemCount(), 2u);
    for (const auto& item : other.GetItems()) {
        EXPECT_EQ(freshDocument.GetMappedObject(item.get()), nullptr);
        EXPECT_EQ(freshDocument.FindObjectForItem(item.get()), nullptr);
    }
    // Both items are filed under the same null object, so the later entry replaces the first.
    EXPECT_EQ(freshDocument.GetMappedItem(nullptr), tiny) << "the last item without an object";
    EXPECT_FALSE(fresh->CanUndo());
    delete fresh;
}

// Undo replaces the objects: the pairs follow the new object, which keeps its item and its tracker's
// minimum and handle sizes.
TEST_F(DlgEditView, PairsFollowTheObjectsUndoRestores) {
    CHyperOb* before = ObjectOf(3);
    CRect rect;
    before->GetRect(rect, nullptr);
    // Copied now, because `before` must not be used once undo has replaced the objects.
    const CSize minimum = before->GetTracker()->m_sizeMin;
    // The record has to be made before the move, since it holds the state that undo returns to.
    view->AddUndoRecord(view->MakeUndoRecord(0), FALSE);
    CRect moved = rect;
    moved.OffsetRect(6, 0);
    before->SetObjectRect(moved);
    view->OnEditUndo();
    // Looked up again through the item, which stays the same while its object changes.
    CHyperOb* after = ObjectOf(3);
    ASSERT_NE(after, nullptr);
    CRect restored;
    EXPECT_EQ(after->GetRect(restored, nullptr), rect);
    EXPECT_EQ(CDlgEditView::ItemOf(after), dialog->GetItem(3));
    EXPECT_EQ(document.GetMappedItem(after), dialog->GetItem(3));
    EXPECT_EQ(after->GetTracker()->m_sizeMin, minimum);
    EXPECT_EQ(after->GetTracker()->m_nHandleSize, ObjectTrackerHandleSize);
    // The restored objects take the place of the old ones; a higher count would mean they were
    // added beside them.
    EXPECT_EQ(view->GetObjects().size(), std::size(kExpectedClasses));
}
