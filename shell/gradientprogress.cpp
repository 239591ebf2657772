/*
 * Keeps the range, position, pattern phase and style of a progress bar and paints them as a
 * gradient band with optional text. Messages, timer ticks and direct calls change the state;
 * position changes end in MovePos, which holds the position inside the range, and a later
 * paintEvent draws the result. Paint turns values into pixel distances along the bar's axis, and
 * MapSegment turns those into rectangles for the four orientations. DrawText must run before
 * DrawTextClipped, because it leaves the text's place in g_place for it.
 */
#include "shell/gradientprogress.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>

// ---- CGradientPainter
// --------------------------------------------------------------------------------------

CGradientPainter::CGradientPainter() {
    SetColors({kColorActiveCaption, kColorActiveCaption});
}

int CGradientPainter::SetPos(int p) {
    int old = m_position;
    if (!SnakeStep(p, false)) MovePos(p);
    return old;
}

int CGradientPainter::DeltaPos(int d) {
    int old = m_position;
    if (!SnakeStep(d, true)) MovePos(m_position + d);
    return old;
}

int CGradientPainter::SetStep(int s) {
    int old = m_step;
    m_step = s;
    return old;
}

// The bounds may come in either order. Moving to the current position pulls it into the new range:
// 80 becomes 50 when the range shrinks to 0..50, unless OnPosChanging refuses.
void CGradientPainter::SetRange(int a, int b) {
    m_lower = std::min(a, b);
    m_upper = std::max(a, b);
    MovePos(m_position);
}

void CGradientPainter::MovePos(int p) {
    p = std::clamp(p, m_lower, m_upper);
    // An unchanged position leaves before the hooks, so they hear of real moves only. OnPosChanged
    // runs after the store and sees the new value.
    if (p == m_position) return;
    if (!OnPosChanging(m_position, p)) return;
    m_position = p;
    OnPosChanged(p);
}

// Moves a band of m_snakeLength whose head may run past the upper bound, so that its tail can
// slide out. In 0..100 with length 40, a value of 120 puts the start at 80 and the clamped
// position at 100.
bool CGradientPainter::SnakeStep(int value, bool relative) {
    if (!(GetStyle() & PBS_SNAKE)) return false;
    int head;
    if (relative) {
        int step = std::abs(value);
        head = m_position + step;
        // The stored position can't show how far the head is past the bound, so the head is
        // rebuilt from the tail: start 80 and step 10 give 80 + 40 + 10 = 130.
        if (m_position == m_upper && m_position - m_snakeStart < m_snakeLength)
            head = m_snakeStart + m_snakeLength + step;
    } else {
        head = value;
    }
    if (head > m_upper + m_snakeLength) {
        // Once the tail is out too, the excess starts a new pass and the direction flips, so the
        // band comes back from the end where it vanished: 150 becomes 150 - 40 - 100 = 10.
        head = std::min(head + m_lower - m_snakeLength - m_upper, m_upper + m_snakeLength);
        DWORD style = GetStyle();
        if (style & PBS_REVERSE)
            ModifyStyle(PBS_REVERSE, 0);
        else
            ModifyStyle(0, PBS_REVERSE);
    }
    // Set apart from MovePos, which does nothing while the head stays clamped at the upper bound;
    // the start must still move on then.
    m_snakeStart = std::max(head - m_snakeLength, m_lower);
    MovePos(head);
    return true;
}

// Gives 0 when both text bits are set or neither is. Equal bounds give 0 percent instead of a
// division by zero; position 100 in 50..250 gives 25.
float CGradientPainter::GetShownValue() {
    DWORD bits = GetStyle() & (PBS_TEXT_PERCENT | PBS_TEXT_POSITION);
    if (bits == PBS_TEXT_PERCENT)
        return m_upper == m_lower ? 0.0f : float(m_position - m_lower) * 100.0f / float(m_upper - m_lower);
    if (bits == PBS_TEXT_POSITION) return float(m_position);
    return 0.0f;
}

QString CGradientPainter::FormatText(const QString& textTemplate, float value) {
    QString t = textTemplate;
    if (t.isEmpty()) {
        DWORD bits = GetStyle() & (PBS_TEXT_PERCENT | PBS_TEXT_POSITION);
        if (bits == PBS_TEXT_PERCENT)
            t = QStringLiteral("%d%%");
        else if (bits == PBS_TEXT_POSITION)
            t = QStringLiteral("%d");
        else
            return {};
    }
    // The template takes one integer: "%d" (or "%i") is the value, "%%" a percent sign; any other
    // sequence is kept as it stands (the template is never used as a format string).
    int number = static_cast<int>(value);
    QString out;
    bool used = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('%') && i + 1 < t.size()) {
            QChar n = t[i + 1];
            if (n == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            // Only the first placeholder takes the number; a later one is copied as text, so "%d
            // of %d" at 7 gives "7 of %d".
            if ((n == QLatin1Char('d') || n == QLatin1Char('i')) && !used) {
                out += QString::number(number);
                used = true;
                ++i;
                continue;
            }
        }
        out += t[i];
    }
    return out;
}

// b and e are pixels counted from the end where the lower bound lies. For a bar from 0 to 200,
// segment 20..50 covers x 20..50, or 150..180 when reversed; a vertical bar counts from the
// bottom, or from the top when reversed.
CRect CGradientPainter::MapSegment(const ProgressDrawInfo& info, int b, int e) const {
    const CRect& r = info.bar;
    if (info.style & PBS_VERTICAL) {
        if (info.reverse) return CRect(r.left, r.top + b, r.right, r.top + e);
        return CRect(r.left, r.bottom - e, r.right, r.bottom - b);
    }
    if (info.reverse) return CRect(r.right - e, r.top, r.right - b, r.bottom);
    return CRect(r.left + b, r.top, r.left + e, r.bottom);
}

namespace {
// Where the text goes: the reference point (bottom centre of the text) and the text box.
struct TextPlace {
    int x = 0, y = 0, cx = 0, cy = 0;
};
thread_local TextPlace g_place;
} // namespace

void CGradientPainter::DrawText(ProgressDrawInfo& info, const CRect& whole, const CRect& filled) {
    DWORD style = info.style;
    if (!(style & (PBS_TEXT_PERCENT | PBS_TEXT_POSITION))) return;
    QString text = FormatText(m_text, GetShownValue());
    if (text.isEmpty()) return;
    QPainter& dc = *info.dc;
    dc.save();
    if (m_font) dc.setFont(*m_font);
    QFontMetrics fm(dc.font());
    int cx = fm.horizontalAdvance(text), cy = fm.height();
    int boxW = cx, boxH = cy, xoff = 0, yoff = cy; // no escapement: 0 degrees
    const CRect& frame = (style & PBS_TEXT_ON_BAR) ? filled : info.bar;
    DWORD h = style & (PBS_TEXT_LEFT | PBS_TEXT_RIGHT), v = style & (PBS_TEXT_TOP | PBS_TEXT_BOTTOM);
    // The offsets are halved below. In a frame 200 wide, text 40 wide gets -160 for left, so its
    // centre is (200 - 160) / 2 = 20, and 160 for right, centre 180; with both bits or neither it
    // stays at 100.
    if (h == PBS_TEXT_LEFT) xoff += frame.left + boxW - frame.right;
    if (h == PBS_TEXT_RIGHT) xoff += frame.right - frame.left - boxW;
    if (v == PBS_TEXT_TOP) yoff += frame.top + boxH - frame.bottom;
    if (v == PBS_TEXT_BOTTOM) yoff += frame.bottom - frame.top - boxH;
    g_place = {frame.left + (frame.Width() + xoff) / 2, frame.top + (frame.Height() + yoff) / 2, cx, cy};
    if (style & PBS_TEXT_ON_BAR) {
        int along = (style & PBS_VERTICAL) ? filled.Height() : filled.Width();
        int box = (style & PBS_VERTICAL) ? boxH : boxW;
        if (along >= box) {
            dc.setPen(ToQColor(m_textOverBar));
            DrawTextClipped(info, filled, text);
        }
    } else {
        dc.setPen(ToQColor(m_textOverBackground));
        // Two passes with different clips let a letter that straddles the bar's edge change colour
        // there; the pass over the filled part must come second to cover the first.
        DrawTextClipped(info, whole, text);
        if (m_textOverBar != m_textOverBackground) {
            dc.setPen(ToQColor(m_textOverBar));
            DrawTextClipped(info, filled, text);
        }
    }
    dc.restore();
}

void CGradientPainter::DrawTextClipped(ProgressDrawInfo& info, const CRect& segment, const QString& text) {
    // An empty segment shows nothing (the filled part at the lower bound).
    if (segment.IsRectEmpty()) return;
    QPainter& dc = *info.dc;
    dc.save();
    dc.setClipRect(QRect(segment.left, segment.top, segment.Width(), segment.Height()));
    const TextPlace& p = g_place;
    dc.drawText(QRect(p.x - p.cx, p.y - p.cy, 2 * p.cx, p.cy), Qt::AlignHCenter | Qt::AlignBottom, text);
    dc.restore();
}

void CGradientPainter::Paint(QPainter& target, const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    GradientDevice device = DeviceOf(target);
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent); // with no background the target shows through
    QPainter dc(&image);
    dc.setFont(target.font());
    dc.translate(-rect.left, -rect.top);
    if (m_background != CLR_NONE)
        dc.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(m_background));
    ProgressDrawInfo info;
    info.dc = &dc;
    info.style = GetStyle();
    info.bar = rect;
    info.position = m_position;
    info.lower = m_lower;
    info.upper = m_upper;
    info.reverse = info.style & PBS_REVERSE;
    bool vertical = info.style & PBS_VERTICAL;
    int length = vertical ? rect.Height() : rect.Width();
    long long range = (long long)m_upper - m_lower;
    // The product is widened to 64 bits before the division; 200 pixels at position 25 of 0..100
    // give 50. A zero range fills nothing.
    int e = range > 0 ? int((long long)length * (m_position - m_lower) / range) : 0;
    int s = 0;
    if ((info.style & PBS_SNAKE) && range > 0) s = int((long long)length * (m_snakeStart - m_lower) / range);
    int segB = 0, segE = length;
    // With squeeze the gradient spans just the filled part; otherwise it spans the whole bar and
    // the filled part shows a slice of it.
    if (info.style & PBS_SQUEEZE) segB = s, segE = e;
    SetDirection(vertical ? (info.reverse ? GradientTopToBottom : GradientBottomToTop)
                          : (info.reverse ? GradientRightToLeft : GradientLeftToRight));
    // The phase is in range units and becomes pixels of the gradient's span: phase 25 of 100 over
    // 200 pixels gives 50.
    int offset = range > 0 ? int((long long)(segE - segB) * m_phase / range) : 0;
    if (e > s) Draw(dc, MapSegment(info, segB, segE), s - segB, e - segB, offset, device);
    DrawText(info, MapSegment(info, 0, length), MapSegment(info, s, e));
    dc.end();
    target.drawImage(rect.left, rect.top, image);
}

// ---- CGradientProgressCtrl
// ------------------------------------------------------------------------------------

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent, DWORD style)
    : CWndT<QWidget>(parent), m_style(style) {
    // Qt skips erasing under an opaque widget, so this may be set only while a background colour
    // fills the whole area; SetBkColor keeps it in step.
    setAttribute(Qt::WA_OpaquePaintEvent, m_background != CLR_NONE);
    auto toInt = [](WPARAM w) { return int(static_cast<std::intptr_t>(w)); };
    OnMessage(PBM_SETRANGE32, [this](WPARAM w, LPARAM l) {
        unsigned oldUpper = unsigned(m_upper), oldLower = unsigned(m_lower);
        SetRange(int(static_cast<std::intptr_t>(w)), int(l));
        Repaint();
        return LRESULT((oldUpper << 16) | (oldLower & 0xFFFF));
    });
    OnMessage(PBM_SETRANGE, [this](WPARAM, LPARAM l) {
        return SendMessage(this, PBM_SETRANGE32, LOWORD(DWORD(l)), HIWORD(DWORD(l)));
    });
    OnMessage(PBM_SETPOS, [this, toInt](WPARAM w, LPARAM) {
        int old = SetPos(toInt(w));
        Repaint();
        return LRESULT(old);
    });
    OnMessage(PBM_DELTAPOS, [this, toInt](WPARAM w, LPARAM) {
        int old = DeltaPos(toInt(w));
        Repaint();
        return LRESULT(old);
    });
    OnMessage(PBM_SETSTEP, [this, toInt](WPARAM w, LPARAM) {
        int old = SetStep(toInt(w));
        Repaint();
        return LRESULT(old);
    });
    OnMessage(PBM_STEPIT, [this](WPARAM, LPARAM) {
        int old = StepIt();
        Repaint();
        return LRESULT(old);
    });
    OnMessage(PBM_GETRANGE, [this](WPARAM w, LPARAM l) {
        if (l) *reinterpret_cast<PBRANGE*>(l) = PBRANGE{m_lower, m_upper};
        return LRESULT(w ? m_lower : m_upper);
    });
    OnMessage(PBM_GETPOS, [this](WPARAM, LPARAM) { return LRESULT(m_position); });
    OnMessage(PBM_SETBARCOLOR, [this](WPARAM w, LPARAM l) {
        COLORREF first = COLORREF(l);
        SetColors({first, w ? COLORREF(w) : first});
        return LRESULT(CLR_DEFAULT);
    });
    OnMessage(CCM_SETBKCOLOR, [this](WPARAM, LPARAM l) {
        SetBkColor(COLORREF(l));
        return LRESULT(CLR_DEFAULT);
    });
    OnMessage(WM_SETTEXT, [this](WPARAM, LPARAM l) {
        m_text = l ? QString::fromUtf8(reinterpret_cast<const char*>(l)) : QString();
        Repaint();
        return LRESULT(TRUE);
    });
    OnMessage(WM_GETTEXT, [this](WPARAM w, LPARAM l) {
        QByteArray bytes = m_text.toUtf8();
        // w is the buffer size in bytes. The zero terminator is written only if a byte is left: a
        // text of 4 bytes needs a w of 5 or more.
        size_t n = std::min<size_t>(w, size_t(bytes.size()));
        if (l && n) std::memcpy(reinterpret_cast<char*>(l), bytes.constData(), n);
        if (l && n < w) reinterpret_cast<char*>(l)[n] = '\0';
        return LRESULT(n);
    });
    OnMessage(WM_GETTEXTLENGTH, [this](WPARAM, LPARAM) { return LRESULT(m_text.toUtf8().size()); });
    OnMessage(WM_SETFONT, [this](WPARAM w, LPARAM l) {
        SetTextFont(reinterpret_cast<const QFont*>(w), LOWORD(DWORD(l)) != 0);
        return LRESULT(0);
    });
    OnMessage(WM_GETFONT,
              [this](WPARAM, LPARAM) { return LRESULT(reinterpret_cast<std::intptr_t>(m_font)); });
    OnMessage(WM_TIMER, [this, toInt](WPARAM w, LPARAM) {
        OnTimer(toInt(w));
        return LRESULT(0);
    });
}

void CGradientProgressCtrl::ModifyStyle(DWORD remove, DWORD add) {
    m_style = (m_style & ~remove) | add;
    Repaint();
}

// Differs from SetRange on reversed bounds: 10 and 5 give 10..11 here, while SetRange would swap
// them to 5..10.
void CGradientProgressCtrl::SetRange32(int lower, int upper) {
    if (upper <= lower) upper = lower + 1;
    SendMessage(this, PBM_SETRANGE32, WPARAM(std::intptr_t(lower)), LPARAM(upper));
}

void CGradientProgressCtrl::SetBarColors(COLORREF first, COLORREF second) {
    SendMessage(this, PBM_SETBARCOLOR, second, LPARAM(first));
}

void CGradientProgressCtrl::SetBkColor(COLORREF color) {
    m_background = color;
    setAttribute(Qt::WA_OpaquePaintEvent, color != CLR_NONE);
}

void CGradientProgressCtrl::SetWindowText(const QString& text) {
    QByteArray bytes = text.toUtf8();
    SendMessage(this, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.constData()));
}

// Only the pointer is kept, so the font must outlive its use here. repaint() draws at once, while
// Repaint() just schedules an update.
void CGradientProgressCtrl::SetTextFont(const QFont* font, bool redraw) {
    m_font = font;
    if (redraw) repaint();
}

void CGradientProgressCtrl::SetTimer(int id, int milliseconds) {
    QTimer*& t = m_timers[id];
    if (milliseconds <= 0) {
        if (t) t->stop();
        return;
    }
    if (!t) {
        t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    t->start(milliseconds);
}

void CGradientProgressCtrl::OnTimer(int id) {
    if (id == 11) {
        StepIt();
        Repaint();
    } else if (id == 12) {
        int cycle = static_cast<int>(double(m_upper - m_lower) * double(GetCycleScale()));
        // The phase wraps at the cycle: with a cycle of 200 and a step of 3, 199 becomes 2. A
        // cycle of 0 resets it, which also avoids a modulo by zero.
        m_phase = cycle > 0 ? (m_phase + m_animationStep) % cycle : 0;
        Repaint();
    }
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p, CRect(0, 0, width(), height()));
}
