/*
 * Stores and paints a push button with a caption and an optional bitmap. DrawControlImage measures
 * the caption, has DrawFace paint the background and frame, places both parts with
 * PlaceButtonParts, then draws the bitmap and the text. ExtraRect carries the remaining content
 * area from step to step, and TextRect keeps the place of the last drawn caption. The rendered
 * bitmap is cached in m_image and rebuilt at each update.
 */
#include "dialogeditor/ui/btnctrlob.h"

#include "dialogeditor/ui/paintedtext.h"
#include "formmodel/formdraw.h"
#include "formmodel/serialtag.h"
#include "formmodel/ui/dibimage.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CBtnCtrlOb, RUNTIME_CLASS(CHyperCtrl), CBtnCtrlOb::kSchema)

namespace {
// The face's border and the gap to the content.
constexpr int kContentInset = 4;
} // namespace

CBtnCtrlOb::CBtnCtrlOb() = default;

CBtnCtrlOb::~CBtnCtrlOb() {
    ReleaseMemoryDC(m_image);
}

std::string CBtnCtrlOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_BUTTON_TYPE);
}

void CBtnCtrlOb::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    if (archive.IsLoading()) {
        ReadFields(archive);
        return;
    }
    CSerialTag(archive, *this, kSchema).Write();
    archive.WriteString(Text);
    Font.Serialize(archive);
    archive << Default << DWORD(BackColor) << DWORD(ForeColor);
    Bitmap.Serialize(archive);
    archive << DWORD(Layout) << DWORD(ButtonShape);
}

void CBtnCtrlOb::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    // Kept until the end of the read, where it decides whether ButtonShape follows.
    const BOOL tagged = tag.Read();
    Text = archive.ReadString();
    Font.Serialize(archive);
    archive >> Default >> BackColor >> ForeColor;
    Default &= ~DWORD(WS_DISABLED);
    Bitmap.Serialize(archive);
    archive >> Layout;
    // The marker is looked for only in untagged data; with a tag the short circuit leaves the
    // archive position alone. When neither is found, ButtonShape keeps its value.
    if (tagged || CSerialMarker(archive, CSerialMarker::kFirst).Check()) archive >> ButtonShape;
}

void CBtnCtrlOb::UpdateObject(int flag, BOOL modified) {
    // Serialize and CopyFrom change Bitmap without touching m_image, so an update must follow them
    // before the new picture shows.
    BuildImageCache();
    CHyperCtrl::UpdateObject(flag, modified);
}

void CBtnCtrlOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* button = dynamic_cast<const CBtnCtrlOb*>(&other);
    if (!button) return;
    Text = button->Text;
    Bitmap.Assign(button->Bitmap);
    Layout = button->Layout;
    Default = button->Default;
    ButtonShape = button->ButtonShape;
}

void CBtnCtrlOb::CollectValueObjects(std::vector<CObject*>& values) {
    values.push_back(&Bitmap);
}

BOOL CBtnCtrlOb::GetText(std::string& text) const {
    text = Text;
    return TRUE;
}

BOOL CBtnCtrlOb::GetBackColor(COLORREF& colour) const {
    colour = BackColor == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : BackColor;
    return TRUE;
}

int CBtnCtrlOb::CollectMnemonics(std::vector<WORD>& characters) const {
    const int mnemonic = GetMnemonicChar(Text, painted::CodePageOfObject(*this));
    if (mnemonic > 0) characters.push_back(WORD(mnemonic));
    // The characters are appended, so the count includes those already in the list.
    return int(characters.size());
}

void CBtnCtrlOb::BuildImageCache() {
    DrawDibWithPalette(&Bitmap, &m_imageSize, m_image, FALSE);
}

painted::CControlText CBtnCtrlOb::ObjectFont() const {
    LOGFONT logFont;
    GetFont(logFont, TRUE);
    return painted::CControlText(logFont);
}

CSize CBtnCtrlOb::MeasureText(const painted::CControlText& font) const {
    // Without a caption the size comes from the last drawn text rectangle.
    CRect extent = TextRect;
    if (HasText()) {
        std::string plain = Text;
        int position = -1;
        StripMnemonic(plain, &position);
        // The mnemonic mark is already stripped, so DT_NOPREFIX makes any remaining ampersand
        // count as a normal character.
        extent = font.CalcRect(plain, CRect(0, 0, 0, 0), painted::DT_NOPREFIX);
    }
    return CSize(extent.Width() + 2, extent.Height());
}

CRect CBtnCtrlOb::GetBitmapRect() {
    if (!HasBitmap()) return CRect();
    if (!m_image) BuildImageCache();
    const CSize text = MeasureText(ObjectFont());
    const painted::ButtonParts parts =
        painted::PlaceButtonParts(ExtraRect, m_imageSize, true, text, HasText(), Layout);
    return CRect(parts.bitmap.x, parts.bitmap.y, parts.bitmap.x + m_imageSize.cx,
                 parts.bitmap.y + m_imageSize.cy);
}

CRect CBtnCtrlOb::DrawFace(CDC& dc, UINT state) {
    CRect rect;
    GetRect(rect, nullptr);
    rect.NormalizeRect();
    COLORREF background = 0;
    GetBackColor(background);
    dc.FillSolidRect(rect, background);
    // The tab shapes 1 and 2 reach Draw3DEdge as 0 and 1.
    if (ButtonShape == kShapeButton)
        Draw3DFrame(dc, rect, state, 1, GetSysColor(COLOR_BTNHIGHLIGHT), 1, GetSysColor(COLOR_BTNSHADOW));
    else
        Draw3DEdge(dc, rect, ButtonShape - 1);
    // A face of 100 x 30 leaves 92 x 22 for the content. ExtraRect must be set here, because
    // DrawButtonText clips against it.
    rect.DeflateRect(kContentInset, kContentInset);
    ExtraRect = rect;
    return rect;
}

void CBtnCtrlOb::DrawButtonText(CDC& dc, const painted::CControlText& font, CPoint position, CSize size) {
    CRect rect(position.x, position.y, position.x + size.cx, position.y + size.cy);
    // Clipping keeps a long caption off the frame, and off a bitmap at one of the four sides.
    rect.IntersectRect(rect, ExtraRect);
    COLORREF colour = 0;
    GetForeColor(colour);
    font.DrawText(dc, Text, rect, painted::DT_CENTER, colour);
}

void CBtnCtrlOb::DrawControlImage(CDC& dc) {
    const UINT state = kFrameNoOuter | ((Default & kDefPushButton) ? UINT(kFrameDefault) : 0);
    if (!m_image) BuildImageCache();
    const painted::CControlText font = ObjectFont();
    // An empty caption counts as zero size here, which avoids the fallback to the old TextRect in
    // MeasureText.
    const CSize text = HasText() ? MeasureText(font) : CSize();
    CRect content = DrawFace(dc, state);
    const painted::ButtonParts parts =
        painted::PlaceButtonParts(content, m_imageSize, HasBitmap() && m_image, text, HasText(), Layout);
    // Both tests are needed: the value may hold an image while no pixmap could be prepared from
    // it.
    if (HasBitmap() && m_image) {
        COLORREF background = 0;
        GetBackColor(background);
        DrawBitmapValue(Bitmap, m_image.get(), parts.bitmap, m_imageSize, background, dc, 0, nullptr);
        // The side taken by the bitmap is cut from the content: a bitmap at x 10 and 16 wide moves
        // the left edge to 26. Other layouts leave the content whole, so text and bitmap may share
        // it.
        if (Layout == painted::kLayoutLeft) content.left = parts.bitmap.x + m_imageSize.cx;
        if (Layout == painted::kLayoutRight) content.right = parts.bitmap.x;
        if (Layout == painted::kLayoutTop) content.top = parts.bitmap.y + m_imageSize.cy;
        if (Layout == painted::kLayoutBottom) content.bottom = parts.bitmap.y;
        // Must come before DrawButtonText, which clips to this rectangle.
        ExtraRect = content;
    }
    if (!HasText()) return;
    DrawButtonText(dc, font, parts.text, text);
    TextRect = CRect(parts.text.x, parts.text.y, parts.text.x + text.cx, parts.text.y + text.cy);
}
