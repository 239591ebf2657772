/*
 * Checks how dialogs and form views move and stretch their registered controls as the window
 * grows. The controls are plain widgets at fixed pixel positions, so each expected edge can be
 * worked out by hand as the opening position plus a fraction of the growth, cut to whole pixels.
 * The dialog tests also cover missing controls and the hook that OK and Apply share. The form view
 * is opened through a document template inside an MDI frame, because fitting that frame to the
 * form is part of what is checked.
 */
#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/framework/qtgeometry.h"
#include "platform/widgets/flexlayout.h"

namespace {

// The two numbers are the shares of the growth added to the left and the right edge. With a growth
// of 101, kLeftHalf keeps the left edge and moves the right one by 50, while kThird moves both by
// 33 and so keeps the width.
const CNSFlexAnchorX kLeftHalf(0.0f, 0.5f), kRightHalf(0.5f, 1.0f), kThird(0.33f, 0.33f);

// Places the widget in pixels rather than dialog units, so the expected rectangles do not depend
// on the font. The parent owns the widget.
QWidget* Plain(QWidget* parent, const QRect& r, int id) {
    auto* w = new QWidget(parent);
    w->setGeometry(r);
    SetDlgCtrlID(w, id);
    return w;
}

// A 300 by 200 dialog with five registered controls (and one unregistered).
class FlexDlg : public CNSFlexDialog {
public:
    explicit FlexDlg(bool withApply = false) : CNSFlexDialog(3127) {
        resize(300, 200);
        Plain(this, QRect(10, 10, 100, 30), 101);
        Plain(this, QRect(200, 10, 90, 30), 102);
        Plain(this, QRect(10, 50, 130, 140), 103);
        Plain(this, QRect(150, 50, 140, 140), 104);
        Plain(this, QRect(10, 150, 40, 20), 105);
        Plain(this, QRect(5, 5, 5, 5), 106);
        // The button is optional because the modified flag has to work with and without one.
        if (withApply) SetDlgCtrlID(new QPushButton("Apply", this), ID_APPLY_NOW);
    }
    bool OnInitDialog() override {
        CNSFlexDialog::OnInitDialog();
        AddControl(101, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Fixed);
        AddControl(102, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
        AddControl(103, kLeftHalf, CNSFlexAnchorY::Stretch);
        AddControl(104, kRightHalf, CNSFlexAnchorY::Stretch);
        AddControl(105, kThird, CNSFlexAnchorY::Move);
        // This runs during Create, so a test must fill the extra ids before it calls Create.
        for (int id : extra)
            AddControl(id, CNSFlexAnchorX::Move, CNSFlexAnchorY::Move);
        return true;
    }
    // Records the user data of every call, refused ones included, so a test can count how often
    // the hook ran.
    bool Apply(DWORD user) override {
        applied.push_back(user);
        return applyResult;
    }
    CRect At(int id) const { return FromQRect(GetDlgItem(id)->geometry()); }
    std::vector<int> extra;
    std::vector<DWORD> applied;
    bool applyResult = true;
};

} // namespace

TEST(FlexDialog, MovesAndStretchesRegisteredControlsByTheirFractions) {
    FlexDlg dlg;
    dlg.Create();
    QApplication::processEvents();
    // All expected positions are measured from this opening size, so the test stops if Create
    // changed it.
    ASSERT_EQ(dlg.size(), QSize(300, 200));
    // The rectangles a to e belong to the controls 101 to 105 in that order.
    struct Case {
        int cx, cy;
        CRect a, b, c, d, e;
    };
    // Each row is measured from the opening size and not from the row before. At 400 by 260 the
    // growth is 100 by 60, so control 102 moves from 200 to 300 and the right edge of 103 goes
    // from 140 to 190. Running the sizes in sequence shows that rounding does not add up.
    const Case cases[] = {
        {300,
         200,
         {10, 10, 110, 40},
         {200, 10, 290, 40},
         {10, 50, 140, 190},
         {150, 50, 290, 190},
         {10, 150, 50, 170}},
        // growth 101 by 100: halves of 101 are 50 (truncated), 0.33 of 101 is 33
        {401,
         300,
         {10, 10, 110, 40},
         {301, 10, 391, 40},
         {10, 50, 190, 290},
         {200, 50, 391, 290},
         {43, 250, 83, 270}},
        {400,
         260,
         {10, 10, 110, 40},
         {300, 10, 390, 40},
         {10, 50, 190, 250},
         {200, 50, 390, 250},
         {43, 210, 83, 230}},
        // back to the opening size: every control returns to its template place
        {300,
         200,
         {10, 10, 110, 40},
         {200, 10, 290, 40},
         {10, 50, 140, 190},
         {150, 50, 290, 190},
         {10, 150, 50, 170}},
    };
    for (const Case& k : cases) {
        dlg.resize(k.cx, k.cy);
        QApplication::processEvents();
        SCOPED_TRACE(std::to_string(k.cx) + "x" + std::to_string(k.cy));
        EXPECT_EQ(dlg.At(101), k.a);
        EXPECT_EQ(dlg.At(102), k.b);
        EXPECT_EQ(dlg.At(103), k.c);
        EXPECT_EQ(dlg.At(104), k.d);
        EXPECT_EQ(dlg.At(105), k.e);
    }
    EXPECT_EQ(dlg.At(106), CRect(5, 5, 10, 10)); // not registered

    // A size below the opening one counts as no growth; a minimised dialog moves nothing.
    dlg.resize(500, 400);
    // OnSize is called directly because resize() would be held at the minimum size and could never
    // deliver 200 by 100. Control 102 returns to its opening place instead of moving left of it.
    dlg.OnSize(SIZE_RESTORED, 200, 100);
    EXPECT_EQ(dlg.At(102), CRect(200, 10, 290, 40));
    dlg.OnSize(SIZE_MINIMIZED, 600, 600);
    EXPECT_EQ(dlg.At(102), CRect(200, 10, 290, 40));
    // The user cannot make the dialog smaller than it opened.
    dlg.resize(100, 100);
    EXPECT_EQ(dlg.size(), QSize(300, 200));
    EXPECT_GE(dlg.GetMinWidth(), 300);
    EXPECT_GE(dlg.GetMinHeight(), 200);
}

TEST(FlexDialog, MissingControlsMoveNothing) {
    FlexDlg dlg;
    // One id that cannot be found stops the layout for the valid controls too, so 102 stays at 200
    // although the dialog grew by 100.
    dlg.extra = {999}; // registered, but the dialog has no such control
    dlg.Create();
    dlg.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(dlg.At(102), CRect(200, 10, 290, 40));

    FlexDlg dlg2;
    dlg2.Create();
    dlg2.resize(350, 200);
    QApplication::processEvents();
    // The growth of 50 is applied while all controls exist, moving 102 from 200 to 250. After the
    // deletion it stays there, although a growth of 100 would put it at 300.
    EXPECT_EQ(dlg2.At(102), CRect(250, 10, 340, 40));
    delete dlg2.GetDlgItem(105); // gone after measuring: the whole batch is dropped
    dlg2.resize(400, 200);
    QApplication::processEvents();
    EXPECT_EQ(dlg2.At(102), CRect(250, 10, 340, 40));
}

TEST(FlexDialog, OkAndApplyRunTheApplyHook) {
    FlexDlg dlg;
    // This value is handed to each Apply call and shows up in the recorded list at the end.
    dlg.SetUserData(7);
    dlg.Create();
    EXPECT_FALSE(dlg.IsModified());
    dlg.SetModified(true); // no Apply button: only the flag
    EXPECT_TRUE(dlg.IsModified());
    dlg.applyResult = false;
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible()); // Apply refused: stays open
    dlg.applyResult = true;
    // The command runs without any Apply button in the dialog, and a successful Apply clears the
    // modified flag.
    dlg.ExecuteCommand(CNSFlexDialog::ID_APPLY_NOW);
    EXPECT_FALSE(dlg.IsModified());
    dlg.OnOK();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
    // The three calls are the refused OK, the Apply command and the final OK; OK runs the hook
    // even when nothing is marked as modified.
    EXPECT_EQ(dlg.applied, (std::vector<DWORD>{7, 7, 7}));

    FlexDlg withApply(true);
    withApply.Create();
    QWidget* apply = withApply.GetDlgItem(CNSFlexDialog::ID_APPLY_NOW);
    EXPECT_FALSE(apply->isEnabled());
    withApply.SetModified(true);
    EXPECT_TRUE(apply->isEnabled());
}

namespace {

// Equal shares on both edges move a control by half the growth and leave its width alone.
const CFlexAnchorX kHalfX(0.5f, 0.5f);

// A form whose controls come from factory functions in the template, each returning a widget
// already placed in pixels. Control 202 contains a header and a plain child, so that the layout of
// a grid's inner window can be checked.
class FlexView : public CFlexFormView {
public:
    FlexView() : CFlexFormView(3716) {
        CDlgTemplate t;
        t.cx = 200;
        t.cy = 100;
        t.controls = {{201, CtlKind::Custom, "", 0, 0, 0, 0,
                       [](QWidget* p) { return Plain(p, QRect(10, 10, 100, 20), 0); }},
                      {202, CtlKind::Custom, "", 0, 0, 0, 0,
                       [](QWidget* p) {
                           QWidget* grid = Plain(p, QRect(10, 40, 180, 50), 0);
                           new QHeaderView(Qt::Horizontal, grid);
                           Plain(grid, QRect(1, 1, 10, 10), 0);
                           return grid;
                       }},
                      {203, CtlKind::Custom, "", 0, 0, 0, 0,
                       [](QWidget* p) { return Plain(p, QRect(120, 10, 60, 20), 0); }}};
        // Plain() made them with id 0; the template gives the ids.
        SetFormTemplate(t);
    }
    void OnInitialUpdate() override {
        CFlexFormView::OnInitialUpdate();
        ++updates;
        // The test calls this function a second time, and the controls must not be registered
        // twice.
        if (updates == 1) {
            AddControl(201, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
            AddControl(202, CFlexAnchorX::Stretch, CFlexAnchorY::Stretch);
            AddControl(203, kHalfX, CFlexAnchorY::Fixed);
        }
    }
    CRect At(int id) const { return FromQRect(GetDlgItem(id)->geometry()); }
    int updates = 0;
};

} // namespace

TEST(FlexFormView, FitsItsFrameOnceAndLaysOutOnGrowth) {
    CWinApp app;
    CMDIFrameWnd frame;
    app.SetMainWnd(&frame);
    frame.resize(900, 700);
    frame.show();
    FlexView* view = nullptr;
    // This template stays a local of the test and is not given to the application, so the test
    // closes its documents itself before the template goes away.
    CMultiDocTemplate tmpl(
        128, [] { return std::make_unique<CDocument>(); }, [] { return new CMDIChildWnd; },
        [&] { return view = new FlexView; });
    CDocument* doc = tmpl.OpenNewDocument();
    ASSERT_NE(doc, nullptr);
    QApplication::processEvents();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), view->GetFormSize()); // the frame was fitted to the form
    QSize form = view->GetFormSize();
    EXPECT_EQ(view->At(201), CRect(10, 10, 110, 30));

    QMdiSubWindow* sub = view->GetParentFrame()->GetSubWindow();
    // The window border keeps its size, so growing the subwindow by 101 by 60 grows the view by
    // the same amount.
    sub->resize(sub->size() + QSize(101, 60));
    QApplication::processEvents();
    ASSERT_EQ(view->size(), form + QSize(101, 60));
    // Control 201 stretches by the full 101, from 110 to 211. Control 202 goes from (190, 90) to
    // (291, 150), and 203 moves by 50, half of 101 cut to a whole pixel.
    EXPECT_EQ(view->At(201), CRect(10, 10, 211, 30));
    EXPECT_EQ(view->At(202), CRect(10, 40, 291, 150));
    EXPECT_EQ(view->At(203), CRect(170, 10, 230, 30));
    // The grid's inner window fills it inside a one-pixel border; its header keeps its size.
    QWidget* grid = view->GetDlgItem(202);
    QHeaderView* header = grid->findChild<QHeaderView*>();
    QWidget* inner = nullptr;
    // A child may be an object that is not a widget, so the cast filters the list and the header
    // is skipped.
    for (QObject* o : grid->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != header) inner = w;
    ASSERT_NE(inner, nullptr);
    // The grid is now 281 by 110, from 10..291 and 40..150; one pixel off each side leaves 279 by
    // 108.
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 279, 108));
    EXPECT_NE(header->size(), QSize(279, 108));

    // Narrower than the form: no horizontal change; the controls keep their template places across.
    sub->resize(sub->size() - QSize(101 + 60, 0));
    QApplication::processEvents();
    // The width is now 60 below that of the form, which counts as no growth rather than as a
    // negative one.
    EXPECT_EQ(view->At(201).left, 10);
    EXPECT_EQ(view->At(201).right, 110);
    EXPECT_EQ(view->At(203), CRect(120, 10, 180, 30));

    // A second initial update does not fit the frame again.
    QSize before = sub->size();
    // Called by hand to stand for a repeated update; the counter proves that the function really
    // ran again.
    view->OnInitialUpdate();
    EXPECT_EQ(sub->size(), before);
    EXPECT_EQ(view->updates, 2);
    tmpl.CloseAllDocuments();
}
