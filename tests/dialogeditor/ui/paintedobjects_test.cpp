// The painted control objects drawn on offscreen images (pixel checks where the look matters), their
// stored forms (round trips, the older layouts, damaged streams), their mnemonics and a screenshot sheet
// of every class in its usual states at 100 and 75 percent.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <random>

#include "dialogeditor/ui/btnctrlob.h"
#include "dialogeditor/ui/checkobex.h"
#include "dialogeditor/ui/comboob.h"
#include "dialogeditor/ui/editctrlob.h"
#include "dialogeditor/ui/listboxob.h"
#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/radioobex.h"
#include "formmodel/fontvalue.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// Zeroes the structure first, so fields not set below hold 0. A negative lfHeight asks for a
// character height of 11 units rather than a cell height. The painted objects and DrawTextFormats
// all measure with this font, so another face or size shifts text-dependent limits such as the 60
// and 195 in EditTextFollowsItsAlignment.
LOGFONT DialogFont(BYTE charSet = 0) {
    LOGFONT font{};
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfCharSet = charSet;
    SetFaceName(font, "Liberation Sans");
    return font;
}

// Builds an object of class T that is ready to draw: tracker, then rectangle, then font. The
// caller owns the result and sets text and style afterwards; Paint borrows the raw pointer.
template <typename T> std::unique_ptr<T> Make(const CRect& rect) {
    auto object = std::make_unique<T>();
    object->EnsureTracker();
    object->SetObjectRect(rect);
    object->SetFontFromLog(DialogFont());
    return object;
}

// Adds one choice per caption; an empty list gives a radio object without choices, and {""} gives
// a single choice whose caption SetText can fill in later.
std::unique_ptr<CRadioObEx> MakeRadio(const CRect& rect, std::initializer_list<const char*> captions) {
    auto radio = Make<CRadioObEx>(rect);
    for (const char* caption : captions)
        radio->ListItems.AddNew().text = caption;
    // Make set this rectangle while the list was still empty, so it is set again now that the
    // choices exist.
    radio->SetObjectRect(rect);
    return radio;
}

// The objects drawn on a button-face image at a zoom (percent).
QImage Paint(std::initializer_list<CHyperOb*> objects, QSize size, int zoom = 100) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before drawing; the tests also
    // compare untouched places with this colour.
    image.fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
    QPainter painter(&image);
    CPainterDC dc(painter);
    if (zoom != 100) {
        // In GDI the window and viewport extents take effect only in a scalable mapping mode, so
        // the mode is set first. With zoom 75, 100 logical units map to 75 pixels, and an object
        // 160 wide covers 120.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(zoom, zoom);
    }
    for (CHyperOb* object : objects)
        object->DrawObject(dc);
    return image;
}

// Counts black text, marks and frames as dark but not lighter anti-aliased edges. Pure red has a
// qGray of 255 * 11 / 32 = 87, so even a red field is not dark.
bool IsDark(QRgb pixel) {
    return qGray(pixel) < 80;
}

// The right and bottom edges of area are exclusive, as usual for a CRect. The area must lie within
// the image, because QImage::pixel has no meaningful result outside it.
int DarkPixels(const QImage& image, const CRect& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += IsDark(image.pixel(x, y));
    return count;
}

// The columns that hold a dark pixel inside area: first and last (-1, -1 when none).
std::pair<int, int> DarkColumns(const QImage& image, const CRect& area) {
    std::pair<int, int> span{-1, -1};
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            if (IsDark(image.pixel(x, y))) {
                // Columns are visited from left to right, so the first hit fixes the left end
                // while each later hit moves the right end. Both ends are inclusive, and one dark
                // pixel settles a column, hence the break.
                if (span.first < 0) span.first = x;
                span.second = x;
                break;
            }
    return span;
}

class PaintedObjects : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the classes are registered
    // before any object is made.
    static void SetUpTestSuite() { RegisterPaintedControlClasses(); }
};

} // namespace

// Checks the box without and with its mark, then the mirrored layout. Each change of a field is
// followed by a new Paint, because drawing brings TextRect in line with the new settings.
TEST_F(PaintedObjects, CheckGlyphFollowsTheCheckState) {
    auto check = Make<CCheckObEx>(CRect(10, 10, 150, 30));
    check->Text = "&Check";
    // The glyph: laid out in (9, 9, 149, 29), 13 pixels centred vertically at the left, then drawn a
    // pixel right and down; the caption keeps the layout's place, 6 pixels after the laid-out glyph.
    const CRect glyph(10, 13, 23, 26);
    // Cutting 3 pixels off each side leaves out the box's frame, which would otherwise count as
    // dark. What remains is the 7 by 7 area (13, 16, 20, 23), where just the check mark can be
    // dark.
    const CRect inside(glyph.left + 3, glyph.top + 3, glyph.right - 3, glyph.bottom - 3);
    QImage image = Paint({check.get()}, QSize(160, 40));
    EXPECT_EQ(image.pixel(inside.left + 1, inside.top + 1), Sys(COLOR_WINDOW)) << "a white box";
    EXPECT_EQ(DarkPixels(image, inside), 0) << "unchecked";
    EXPECT_GT(DarkPixels(image, CRect(glyph.right + 6, 10, 150, 30)), 0) << "the caption beside it";
    check->Check = 1;
    image = Paint({check.get()}, QSize(160, 40));
    EXPECT_GT(DarkPixels(image, inside), 5) << "the check mark";
    // 22 is the right edge of the laid-out glyph (9 + 13), not of the drawn one, which ends at 23.
    EXPECT_EQ(check->TextRect.left, 22 + 6);

    // Left text: the glyph at the right edge, the caption ending 6 pixels before it.
    check->AlignTextLeft = painted::BS_LEFTTEXT;
    image = Paint({check.get()}, QSize(160, 40));
    // The glyph is laid out from x 136 to 149 and drawn a pixel further, from 137 to 150. Taking 3
    // pixels off each side gives 140 to 147, and rows 16 to 23 as before.
    EXPECT_GT(DarkPixels(image, CRect(140, 16, 147, 23)), 5) << "the checked glyph at the right";
    EXPECT_EQ(check->TextRect.right, 149 - 13 - 6);
}

// A new radio object holds kNoChoice and is drawn without a dot; once Value is the index of a
// choice, that choice gets its dot. GetText succeeds with one choice and fails with two.
TEST_F(PaintedObjects, RadioIsNeverDrawnChecked) {
    auto radio = MakeRadio(CRect(10, 10, 150, 30), {""});
    radio->SetText("&Radio");
    ASSERT_EQ(radio->GetValue(), CRadioOb::kNoChoice);
    // The glyph spans x 10 to 22 and y 13 to 25, so its centre is (16, 19); this 4 by 4 square
    // around it stays clear of the ring.
    const CRect dot(14, 17, 18, 21); // the middle of the 12-pixel glyph at (10, 13)
    const QImage image = Paint({radio.get()}, QSize(160, 40));
    EXPECT_EQ(DarkPixels(image, dot), 0) << "Value 0xCDCDCDCD selects no choice";
    radio->Value = 0;
    EXPECT_GT(DarkPixels(Paint({radio.get()}, QSize(160, 40)), dot), 3) << "the dot when selected";
    std::string text;
    EXPECT_TRUE(radio->GetText(text));
    EXPECT_EQ(text, "&Radio");
    radio->ListItems.AddNew().text = "Two";
    EXPECT_FALSE(radio->GetText(text)) << "two choices: no single caption";
    auto empty = MakeRadio(CRect(0, 0, 60, 20), {});
    const QImage blank = Paint({empty.get()}, QSize(60, 20));
    EXPECT_EQ(DarkPixels(blank, CRect(0, 0, 60, 20)), 0) << "no choice: nothing drawn";
}

TEST_F(PaintedObjects, DefaultPushButtonHasABlackFrame) {
    auto button = Make<CBtnCtrlOb>(CRect(10, 10, 110, 33));
    button->SetText("&OK");
    QImage image = Paint({button.get()}, QSize(120, 40));
    // The button covers x 10 to 109, since the rectangle's right edge of 110 is exclusive; row 20
    // crosses both vertical edges away from the corners.
    EXPECT_EQ(image.pixel(10, 20), Sys(COLOR_BTNHIGHLIGHT)) << "a plain button: highlight outside";
    EXPECT_EQ(image.pixel(109, 20), Sys(COLOR_BTNTEXT)) << "a black right edge";
    EXPECT_GT(DarkPixels(image, CRect(14, 14, 106, 29)), 0) << "the caption";
    // The additional high bit shows that the button still counts as default when Default holds
    // more than kDefPushButton.
    button->Default = CBtnCtrlOb::kDefPushButton | 0x00010000;
    image = Paint({button.get()}, QSize(120, 40));
    EXPECT_EQ(image.pixel(10, 20), Sys(COLOR_BTNTEXT)) << "the default button's black frame";
    EXPECT_EQ(image.pixel(60, 10), Sys(COLOR_BTNTEXT));
    // The black frame takes the outermost pixel, so the highlight seen at x 10 on the plain button
    // moves in to x 11.
    EXPECT_EQ(image.pixel(11, 20), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(button->ExtraRect, CRect(14, 14, 106, 29)) << "the content: the face deflated by 4";
}

TEST_F(PaintedObjects, ComboDropButtonAndColours) {
    auto combo = Make<CComboOb>(CRect(10, 10, 160, 31));
    combo->BackColor = RGB(255, 0, 0);
    QImage image = Paint({combo.get()}, QSize(170, 40));
    EXPECT_EQ(image.pixel(60, 20), qRgb(255, 0, 0)) << "UseColors 1: BackColor";
    // Inside (12, 12, 158, 29): the button takes x 142 to 157; the arrow from x 145, rows 18 to 21.
    for (int row = 0; row < 4; ++row) {
        // Each row of the arrow is one pixel shorter at both ends than the row above: row 0 runs
        // from x 145 to 151, row 3 is the single pixel 148. The four checks look at both ends of
        // the run and at the neighbours just outside it.
        const int y = 18 + row;
        EXPECT_EQ(image.pixel(145 + row - 1, y), Sys(COLOR_BTNFACE)) << row;
        EXPECT_EQ(image.pixel(145 + row, y), Sys(COLOR_BTNTEXT)) << row;
        EXPECT_EQ(image.pixel(145 + 6 - row, y), Sys(COLOR_BTNTEXT)) << row;
        EXPECT_EQ(image.pixel(145 + 7 - row, y), Sys(COLOR_BTNFACE)) << row;
    }
    // Column 148 holds the tip and is dark in all four rows, so the pixels above and below it
    // prove the arrow's height.
    EXPECT_EQ(image.pixel(148, 17), Sys(COLOR_BTNFACE)) << "nothing above the arrow";
    EXPECT_EQ(image.pixel(148, 22), Sys(COLOR_BTNFACE)) << "nor below";
    EXPECT_EQ(image.pixel(157, 20), Sys(COLOR_BTNTEXT)) << "the button's right edge";
    EXPECT_EQ(image.pixel(141, 20), qRgb(255, 0, 0)) << "the field ends 16 pixels before";
    // BackColor stays red here; the flag alone decides whether it is used.
    combo->UseColors = FALSE;
    image = Paint({combo.get()}, QSize(170, 40));
    EXPECT_EQ(image.pixel(60, 20), Sys(COLOR_WINDOW)) << "UseColors 0: the window colour";
}

TEST_F(PaintedObjects, EditTextFollowsItsAlignment) {
    auto edit = Make<CEditCtrlOb>(CRect(10, 10, 210, 34));
    edit->SetText("Right");
    edit->Alignment = 2;
    QImage image = Paint({edit.get()}, QSize(220, 40));
    // Lies inside the border, so that the frame's dark lines are not taken for text.
    const CRect field(15, 15, 205, 29);
    std::pair<int, int> columns = DarkColumns(image, field);
    EXPECT_GT(columns.first, 150) << "right-aligned";
    EXPECT_GE(columns.second, 195);
    EXPECT_EQ(edit->TextRect.right, 204);
    edit->Alignment = 0;
    columns = DarkColumns(Paint({edit.get()}, QSize(220, 40)), field);
    EXPECT_LT(columns.first, 20);
    EXPECT_LT(columns.second, 60);
    edit->Alignment = 1;
    columns = DarkColumns(Paint({edit.get()}, QSize(220, 40)), field);
    // The field's middle is (10 + 210) / 2 = 110. The tolerance allows for the blank space that
    // letters have at their sides, which DarkColumns does not see.
    EXPECT_NEAR((columns.first + columns.second) / 2, 110, 4) << "centred";
    // An empty field: a text rectangle a quarter wide and one line high; its own name is ignored.
    auto empty = Make<CEditCtrlOb>(CRect(10, 10, 210, 34));
    // Code is set before SetText, so that the text can be recognised as the object's own name and
    // dropped.
    empty->Code = "EditBox1";
    empty->SetText("EditBox1");
    EXPECT_TRUE(empty->Text.empty());
    Paint({empty.get()}, QSize(220, 40));
    // The text area runs from x 15 to 204, so the quarter is 189 / 4 = 47 in integer division.
    EXPECT_EQ(empty->TextRect.Width(), (204 - 15) / 4);
    EXPECT_EQ(empty->TextRect.Height(), empty->LineHeight);
}

TEST_F(PaintedObjects, ListEntriesOnSeparateLines) {
    auto list = Make<CListBoxOb>(CRect(10, 10, 160, 90));
    list->SetText("First\r\nSecond");
    QImage image = Paint({list.get()}, QSize(170, 100));
    // Line height and inner rectangle are taken from the object after painting, so the strips
    // checked below follow the font actually used instead of fixed pixel rows.
    const int line = list->LineHeight;
    const CRect inside = list->ExtraRect;
    EXPECT_GT(DarkPixels(image, CRect(inside.left, inside.top, inside.right, inside.top + line)), 0);
    EXPECT_GT(DarkPixels(image, CRect(inside.left, inside.top + line, inside.right, inside.top + 2 * line)),
              0)
        << "the second entry on the second line";
    // Nothing dark below the second line shows that CR LF counts as one line end and does not add
    // an empty line between the entries.
    EXPECT_EQ(DarkPixels(image, CRect(inside.left, inside.top + 2 * line, inside.right, inside.bottom)), 0);
    EXPECT_GE(list->TextRect.Height(), 2 * line - 2);
    std::string text;
    EXPECT_TRUE(list->GetText(text));
    EXPECT_EQ(text, "First\r\nSecond");
    auto empty = Make<CListBoxOb>(CRect(10, 10, 170, 90));
    Paint({empty.get()}, QSize(180, 100));
    EXPECT_EQ(empty->TextRect.Width(), empty->ExtraRect.Width() / 4);
    EXPECT_EQ(empty->TextRect.Height(), empty->LineHeight);
}

// Draws the same objects at both zooms into one picture for viewing by eye. The sole check is that
// the file could be saved; looks are tested in the other cases.
TEST_F(PaintedObjects, ScreenshotSheet) {
    std::vector<std::unique_ptr<CHyperOb>> objects;
    const auto check = [&objects](CRect rect, const char* text, LONG state, DWORD align) {
        auto box = Make<CCheckObEx>(rect);
        box->Text = text;
        box->Check = state;
        box->AlignTextLeft = align;
        objects.push_back(std::move(box));
    };
    check(CRect(10, 10, 170, 30), "&Match case", 0, 0);
    check(CRect(10, 32, 170, 52), "Match &whole word only", 1, 0);
    check(CRect(10, 54, 170, 74), "&Left text", 2, painted::BS_LEFTTEXT);
    check(CRect(10, 76, 170, 112), "A multi-line &check box caption that wraps", 1, painted::BS_MULTILINE);
    check(CRect(10, 114, 40, 134), "", 0, 0);
    check(CRect(50, 114, 170, 134), "A caption far too long to fit", 0, 0);
    // Each button is a separate object with one choice. Neither gets a Value, so both appear
    // without a dot.
    for (const auto& [rect, text] : std::initializer_list<std::pair<CRect, const char*>>{
             {CRect(10, 140, 170, 160), "&Forward"}, {CRect(10, 160, 170, 180), "&Backward"}}) {
        auto radio = MakeRadio(rect, {""});
        radio->SetText(text);
        objects.push_back(std::move(radio));
    }
    auto ok = Make<CBtnCtrlOb>(CRect(190, 10, 280, 33));
    ok->SetText("OK");
    ok->Default = CBtnCtrlOb::kDefPushButton;
    auto cancel = Make<CBtnCtrlOb>(CRect(190, 40, 280, 63));
    cancel->SetText("&Cancel");
    auto tab = Make<CBtnCtrlOb>(CRect(190, 70, 280, 93));
    tab->SetText("&General");
    tab->ButtonShape = CBtnCtrlOb::kShapeActiveTab;
    // At 50 pixels this button is much narrower than the 90 of the others while its caption is
    // longer, which shows how a tight caption is drawn.
    auto tight = Make<CBtnCtrlOb>(CRect(190, 100, 240, 123));
    tight->SetText("&Browse...");
    objects.push_back(std::move(ok));
    objects.push_back(std::move(cancel));
    objects.push_back(std::move(tab));
    objects.push_back(std::move(tight));
    auto combo = Make<CComboOb>(CRect(300, 10, 460, 31));
    combo->TextValue = "Western European";
    objects.push_back(std::move(combo));
    objects.push_back(Make<CComboOb>(CRect(300, 40, 460, 61)));
    const auto edit = [&objects](CRect rect, const char* text, DWORD align, DWORD help) {
        auto field = Make<CEditCtrlOb>(rect);
        field->SetText(text);
        field->Alignment = align;
        field->HelpButton = help;
        objects.push_back(std::move(field));
    };
    edit(CRect(300, 70, 460, 93), "Left & aligned", 0, 0);
    edit(CRect(300, 96, 460, 119), "Centred", 1, 0);
    edit(CRect(300, 122, 460, 145), "Right", 2, 1);
    auto list = Make<CListBoxOb>(CRect(190, 130, 290, 190));
    // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
    // and the "a" of "ais" is one. The "o" after \xF1 is not, so no split is needed there.
    list->SetText("English\r\nDeutsch\r\nFran\xE7"
                  "ais\r\nEspa\xF1ol\r\nItaliano");
    list->VerticalScroll = CListBoxOb::kVerticalBar;
    objects.push_back(std::move(list));
    auto plain = Make<CListBoxOb>(CRect(300, 150, 460, 190));
    plain->SetText("One entry");
    objects.push_back(std::move(plain));

    QImage sheet(480, 360, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (const int zoom : {100, 75}) {
        // The objects reach down to y 190, so 200 rows hold them at 100 percent and 150 at 75. The
        // second picture starts at 205 and ends at 355, within the sheet's 360.
        QImage image(480, 200 * zoom / 100, QImage::Format_RGB32);
        image.fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
        QPainter onImage(&image);
        CPainterDC dc(onImage);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(zoom, zoom);
        for (auto& object : objects)
            object->DrawObject(dc);
        // Drawing on the image has to be finished before the image is itself drawn onto the sheet;
        // the sheet's painter is ended before saving for the same reason.
        onImage.end();
        painter.drawImage(0, zoom == 100 ? 0 : 205, image);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(testshots::Folder("dialogeditor") + "/painted-controls.png"));
}

TEST_F(PaintedObjects, DrawTextFormats) {
    const painted::CControlText font(DialogFont());
    const int line = font.GetHeight();
    // DT_CALCRECT: the extent from the rectangle's corner; DT_WORDBREAK wraps at its width.
    const CRect one = font.CalcRect("Two words", CRect(5, 5, 300, 100), painted::DT_WORDBREAK);
    EXPECT_EQ(one.TopLeft(), CPoint(5, 5));
    EXPECT_EQ(one.Height(), line);
    // Four pixels less than the single line needs forces a break at the space, giving two lines.
    const CRect wrapped =
        font.CalcRect("Two words", CRect(5, 5, 5 + one.Width() - 4, 100), painted::DT_WORDBREAK);
    EXPECT_EQ(wrapped.Height(), 2 * line);
    EXPECT_EQ(font.CalcRect("A\r\nB\rC\nD", CRect(0, 0, 300, 100), 0).Height(), 4 * line)
        << "CR LF, CR and LF each end a line";
    // Without DT_WORDBREAK the width of the rectangle sets no limit, so an empty one is enough for
    // measuring.
    EXPECT_EQ(font.CalcRect("&File", CRect(), 0).Width(), font.CalcRect("File", CRect(), 0).Width())
        << "the mnemonic ampersand takes no room";
    EXPECT_GT(font.CalcRect("&File", CRect(), painted::DT_NOPREFIX).Width(),
              font.CalcRect("File", CRect(), 0).Width());
    // DT_VCENTER centres a single line only.
    const auto firstDarkRow = [&](UINT format) {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(painter);
        CRect rect(0, 0, 100, 60);
        font.DrawText(dc, "Hij", rect, format, RGB(0, 0, 0));
        painter.end();
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                if (IsDark(image.pixel(x, y))) return y;
        return -1;
    };
    EXPECT_LT(firstDarkRow(painted::DT_VCENTER | painted::DT_WORDBREAK), line) << "not single-line: the top";
    EXPECT_GT(firstDarkRow(painted::DT_VCENTER | painted::DT_SINGLELINE), 20);
    // The bottom-aligned cell starts at 60 - line; the further 2 is tolerance.
    EXPECT_GT(firstDarkRow(painted::DT_BOTTOM | painted::DT_SINGLELINE), 60 - line - 2);
    // DT_BOTTOM, like DT_VCENTER, has no effect without DT_SINGLELINE, so the text stays in the
    // first line's height.
    EXPECT_LT(firstDarkRow(painted::DT_BOTTOM), line);
}
