/*
 * Draws classic control parts on a QPainter and turns a LOGFONT into a QFont. DrawFrameControl
 * picks a helper by kind; the helper splits the state into a part number and modifier bits, fills
 * a style option through Prepare, and leaves arrows, indicators and icons to the shared style
 * while DrawFace paints most faces. A helper that does not know the part returns FALSE before it
 * paints, and the caller's rectangle then stays as it was. The colours come from the system colour
 * table at each call.
 */
#include "platform/framework/classicstyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"

QStyle* ClassicStyle() {
    // The application owns the style and deletes it; the QPointer then turns null, so a later call
    // makes a new one instead of using a dangling pointer. The fallback below is not stored, so
    // creation is tried again next time.
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create("Windows");
        if (!style) return QApplication::style();
        style->setParent(qApp);
    }
    return style;
}

QPalette ClassicPalette() {
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, int index) {
        palette.setColor(QPalette::All, role, ToQColor(GetSysColor(index)));
    };
    set(QPalette::Window, COLOR_BTNFACE);
    set(QPalette::Button, COLOR_BTNFACE);
    set(QPalette::Light, COLOR_BTNHIGHLIGHT);
    set(QPalette::Midlight, COLOR_3DLIGHT);
    set(QPalette::Mid, COLOR_BTNSHADOW);
    set(QPalette::Dark, COLOR_BTNSHADOW);
    set(QPalette::Shadow, COLOR_3DDKSHADOW);
    set(QPalette::Base, COLOR_WINDOW);
    set(QPalette::Text, COLOR_WINDOWTEXT);
    set(QPalette::WindowText, COLOR_WINDOWTEXT);
    set(QPalette::ButtonText, COLOR_BTNTEXT);
    set(QPalette::Highlight, COLOR_HIGHLIGHT);
    set(QPalette::HighlightedText, COLOR_HIGHLIGHTTEXT);
    // These come after the calls above because QPalette::All writes the disabled group too and
    // would overwrite the grey texts.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    return palette;
}

namespace {
// The low byte selects the part and the modifier bits lie above it; without the mask, a pushed
// arrow would match no case.
constexpr UINT kPartMask = 0x00FF;
constexpr int kFaceEdge = 2; // the raised edge of a face: outer and inner border

QRect ToQRect(const CRect& r) {
    // Built from width and height because QRect's right and bottom are inclusive: a CRect of (0,
    // 0, 10, 10) has a QRect right() of 9.
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Sets exactly one of sunken and raised; the indicators in DrawButtonPart remove that choice
// again.
void Prepare(QStyleOption& option, const CRect& rect, UINT state) {
    option.rect = ToQRect(rect);
    option.palette = ClassicPalette();
    option.state = QStyle::State_None;
    if (!(state & DFCS_INACTIVE)) option.state |= QStyle::State_Enabled;
    if (state & DFCS_PUSHED)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (state & DFCS_HOT) option.state |= QStyle::State_MouseOver;
}

// A button face: raised edge and face colour; pushed or flat: a 1-pixel shadow frame around the face.
void DrawFace(QPainter& painter, const CRect& rect, UINT state) {
    CPainterDC dc(painter);
    CRect r = rect;
    if (state & (DFCS_PUSHED | DFCS_FLAT)) {
        // The shadow fills the whole rectangle and the face then covers all but the outermost
        // pixel: a 20 by 20 part keeps an 18 by 18 face.
        dc.FillSolidRect(r, GetSysColor(COLOR_BTNSHADOW));
        r.DeflateRect(1, 1);
        dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
    } else {
        dc.DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

BOOL DrawScrollPart(QPainter& painter, const CRect& rect, UINT state) {
    const UINT part = state & kPartMask;
    QStyleOption option;
    Prepare(option, rect, state);
    // The size grip has neither arrow nor button face, so it is finished before the arrow is
    // chosen.
    if (part == DFCS_SCROLLSIZEGRIP) {
        painter.fillRect(option.rect, option.palette.button());
        QStyleOptionSizeGrip grip;
        static_cast<QStyleOption&>(grip) = option;
        grip.corner = Qt::BottomRightCorner;
        ClassicStyle()->drawControl(QStyle::CE_SizeGrip, &grip, &painter);
        return TRUE;
    }
    QStyle::PrimitiveElement arrow;
    switch (part) {
    case DFCS_SCROLLUP:
        arrow = QStyle::PE_IndicatorArrowUp;
        break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
        arrow = QStyle::PE_IndicatorArrowDown;
        break;
    case DFCS_SCROLLLEFT:
        arrow = QStyle::PE_IndicatorArrowLeft;
        break;
    case DFCS_SCROLLRIGHT:
        arrow = QStyle::PE_IndicatorArrowRight;
        break;
    default:
        return FALSE;
    }
    // The face is painted only once the part is known, and before the arrow, which it would
    // otherwise cover.
    DrawFace(painter, rect, state);
    // The arrow gets the room inside the edge: in a 16 by 16 part it has 12 by 12 pixels at (2,
    // 2), or at (3, 3) when pushed and not flat.
    option.rect = ToQRect(rect).adjusted(kFaceEdge, kFaceEdge, -kFaceEdge, -kFaceEdge);
    if ((state & DFCS_PUSHED) && !(state & DFCS_FLAT)) option.rect.translate(1, 1);
    ClassicStyle()->drawPrimitive(arrow, &option, &painter);
    return TRUE;
}

BOOL DrawButtonPart(QPainter& painter, const CRect& rect, UINT state) {
    const UINT part = state & kPartMask;
    QStyleOptionButton option;
    Prepare(option, rect, state);
    // Tested as a bit, unlike the scroll and caption parts, which are compared as whole values. A
    // part that is neither push button nor radio is drawn as a check box, so this helper always
    // returns TRUE.
    if (part & DFCS_BUTTONPUSH) {
        if (state & DFCS_PUSHED)
            DrawFace(painter, rect, state);
        else
            ClassicStyle()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        return TRUE;
    }
    // Prepare marks an option that is not pushed as raised, which suits faces; an indicator gets
    // sunken only while pushed, and always either on or off.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
    if (state & DFCS_PUSHED) option.state |= QStyle::State_Sunken;
    option.state |= (state & DFCS_CHECKED) ? QStyle::State_On : QStyle::State_Off;
    const bool radio = (part & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) != 0;
    ClassicStyle()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                                  &option, &painter);
    return TRUE;
}

BOOL DrawCaptionPart(QPainter& painter, const CRect& rect, UINT state) {
    QStyle::StandardPixmap icon;
    switch (state & kPartMask) {
    case DFCS_CAPTIONCLOSE:
        icon = QStyle::SP_TitleBarCloseButton;
        break;
    case DFCS_CAPTIONMIN:
        icon = QStyle::SP_TitleBarMinButton;
        break;
    case DFCS_CAPTIONMAX:
        icon = QStyle::SP_TitleBarMaxButton;
        break;
    case DFCS_CAPTIONRESTORE:
        icon = QStyle::SP_TitleBarNormalButton;
        break;
    case DFCS_CAPTIONHELP:
        icon = QStyle::SP_TitleBarContextHelpButton;
        break;
    default:
        return FALSE;
    }
    DrawFace(painter, rect, state);
    QRect inner = ToQRect(rect).adjusted(kFaceEdge, kFaceEdge, -kFaceEdge, -kFaceEdge);
    // Pushing shifts the icon by a pixel even with DFCS_FLAT, unlike the scroll arrows.
    if (state & DFCS_PUSHED) inner.translate(1, 1);
    const QIcon image = ClassicStyle()->standardIcon(icon);
    image.paint(&painter, inner, Qt::AlignCenter, (state & DFCS_INACTIVE) ? QIcon::Disabled : QIcon::Normal);
    return TRUE;
}
} // namespace

BOOL DrawFrameControl(QPainter& painter, CRect* rect, UINT type, UINT state) {
    // Works on a normalized copy, so a rectangle with swapped edges still draws, and the caller's
    // own changes only through DFCS_ADJUSTRECT.
    CRect r = *rect;
    r.NormalizeRect();
    if (r.IsRectEmpty()) return FALSE;
    // The helpers and the style may change pen, brush or transform; the save and restore pair
    // keeps that from the caller, also when nothing is drawn.
    painter.save();
    BOOL drawn = FALSE;
    switch (type) {
    case DFC_SCROLL:
        drawn = DrawScrollPart(painter, r, state);
        break;
    case DFC_BUTTON:
        drawn = DrawButtonPart(painter, r, state);
        break;
    case DFC_CAPTION:
        drawn = DrawCaptionPart(painter, r, state);
        break;
    default:
        break;
    }
    painter.restore();
    // Written back only after a successful draw: (0, 0, 20, 20) becomes (2, 2, 18, 18).
    if (drawn && (state & DFCS_ADJUSTRECT)) {
        r.DeflateRect(kFaceEdge, kFaceEdge);
        *rect = r;
    }
    return drawn;
}

BOOL DrawEdge(QPainter& painter, CRect* rect, UINT edge, UINT flags) {
    painter.save();
    const QTransform transform = painter.transform();
    CPainterDC dc(painter);
    // The painter's transform becomes the device context's mapping of whole pixels (translation only).
    dc.SetViewportOrg(int(transform.dx()), int(transform.dy()));
    const BOOL done = dc.DrawEdge(rect, edge, flags);
    painter.restore();
    return done;
}

QFont FontFromLogFont(const LOGFONT& font) {
    constexpr int kDefaultPixels = 11;
    constexpr int kNormalWeight = 400;
    constexpr BYTE kFixedPitch = 1;
    constexpr BYTE kNonAntialiased = 3;
    enum : BYTE {
        FamilyRoman = 0x10,
        FamilySwiss = 0x20,
        FamilyModern = 0x30,
        FamilyScript = 0x40,
        FamilyDecorative = 0x50
    };

    QFont result;
    // The length is bounded because a face name may fill the whole array with no terminating zero.
    // An empty name leaves Qt's default family.
    const std::size_t faceLength = strnlen(font.lfFaceName, LF_FACESIZE);
    if (faceLength) result.setFamilies({QString::fromLocal8Bit(font.lfFaceName, qsizetype(faceLength))});
    const BYTE family = font.lfPitchAndFamily & 0xF0;
    QFont::StyleHint hint = QFont::AnyStyle;
    // A fixed pitch wins over the family bits: 0x11, roman with fixed pitch, gives monospace and
    // not serif.
    if ((font.lfPitchAndFamily & 0x03) == kFixedPitch || family == FamilyModern)
        hint = QFont::Monospace;
    else if (family == FamilyRoman)
        hint = QFont::Serif;
    else if (family == FamilySwiss)
        hint = QFont::SansSerif;
    else if (family == FamilyScript)
        hint = QFont::Cursive;
    else if (family == FamilyDecorative)
        hint = QFont::Decorative;
    result.setStyleHint(hint, font.lfQuality == kNonAntialiased ? QFont::NoAntialias : QFont::PreferDefault);
    if (hint == QFont::Monospace) result.setFixedPitch(true);

    // Qt accepts weights from 1 to 1000, so zero and negative values become 400 and larger ones
    // are cut to 1000.
    const int weight = font.lfWeight <= 0 ? kNormalWeight : std::min<int>(font.lfWeight, 1000);
    result.setWeight(QFont::Weight(weight));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);

    if (font.lfHeight < 0) {
        // Widened to 64 bits before the sign changes, because the lowest 32-bit value has no
        // positive counterpart. A height of -13 gives 13 pixels.
        result.setPixelSize(int(std::min<std::int64_t>(-std::int64_t(font.lfHeight), 4096)));
    } else if (font.lfHeight > 0) {
        // The cap also keeps cell * cell below within an int.
        const int cell = std::min<int>(font.lfHeight, 4096);
        result.setPixelSize(cell);
        const int measured = QFontMetrics(result).height();
        // Scales down in proportion: if a cell of 20 measures 24 high, the size becomes 20 * 20 /
        // 24 = 16. The lower bound is there because Qt rejects a pixel size of 0.
        if (measured > cell) result.setPixelSize(std::max(1, cell * cell / measured));
    } else {
        result.setPixelSize(kDefaultPixels);
    }
    if (font.lfWidth > 0) {
        // Measured after the pixel size is settled, since the average width depends on it. A
        // wanted width of 9 against an average of 6 gives a stretch of 150 percent.
        const int average = QFontMetrics(result).averageCharWidth();
        if (average > 0)
            result.setStretch(std::clamp(int(100 * std::int64_t(font.lfWidth) / average), 1, 4000));
    }
    return result;
}
