#pragma once
// CGradientProgressCtrl: the progress bar of the progress dialogs, drawn with a gradient through an
// off-screen image. It answers the progress-bar messages (PBM_*, also as methods) and can animate the
// gradient pattern inside the bar (the owner advances the phase with timer 12). Own style bits add a
// text (percentage or position), vertical and reversed bars and a moving "snake" band; the program's
// dialogs use none of them.
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>

#include "platform/framework/cmdtarget.h"
#include "shell/gradient.h"

// Progress-bar messages and styles.
enum : UINT {
    PBM_SETRANGE = 0x401,
    PBM_SETPOS = 0x402,
    PBM_DELTAPOS = 0x403,
    PBM_SETSTEP = 0x404,
    PBM_STEPIT = 0x405,
    PBM_SETRANGE32 = 0x406,
    PBM_GETRANGE = 0x407,
    PBM_GETPOS = 0x408,
    PBM_SETBARCOLOR = 0x409,
    CCM_SETBKCOLOR = 0x2001,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_TIMER = 0x0113,
};

enum : DWORD {
    PBS_VERTICAL = 0x0004,
    PBS_TEXT_LEFT = 0x0010,
    PBS_TEXT_RIGHT = 0x0020,
    PBS_TEXT_TOP = 0x0040,
    PBS_TEXT_BOTTOM = 0x0080,
    PBS_TEXT_PERCENT = 0x0100,
    PBS_TEXT_POSITION = 0x0200,
    PBS_TEXT_ON_BAR = 0x1000,
    PBS_SQUEEZE = 0x2000,
    PBS_REVERSE = 0x4000,
    PBS_SNAKE = 0x8000,
};

// The pair PBM_GETRANGE fills.
struct PBRANGE {
    int iLow;
    int iHigh;
};

// The classic system colours the bar starts with.
constexpr COLORREF kColorBtnFace = RGB(212, 208, 200);
constexpr COLORREF kColorActiveCaption = RGB(10, 36, 106);
constexpr COLORREF kColorCaptionText = RGB(255, 255, 255);
constexpr COLORREF kColorBtnText = RGB(0, 0, 0);

struct ProgressDrawInfo {
    QPainter* dc = nullptr;
    DWORD style = 0;
    CRect bar;
    int position = 0;
    int lower = 0;
    int upper = 0;
    bool reverse = false;
};

// The drawing state of a gradient progress bar.
class CGradientPainter : public CGradient {
public:
    CGradientPainter();

    virtual DWORD GetStyle() const = 0;
    virtual void ModifyStyle(DWORD remove, DWORD add) = 0;
    virtual void DrawText(ProgressDrawInfo& info, const CRect& whole, const CRect& filled);
    virtual void DrawTextClipped(ProgressDrawInfo& info, const CRect& segment, const QString& text);
    virtual bool SnakeStep(int value, bool relative);
    virtual QString FormatText(const QString& textTemplate, float value);
    virtual float GetShownValue();
    virtual bool OnPosChanging(int oldPos, int newPos) {
        (void)oldPos, (void)newPos;
        return true;
    }
    virtual void OnPosChanged(int newPos) { (void)newPos; }

    // Position operations; each returns the previous value.
    int SetPos(int p);
    int DeltaPos(int d);
    int StepIt() { return DeltaPos(m_step); }
    int SetStep(int s);
    void SetRange(int a, int b);
    void MovePos(int p);
    QString GetText() const { return m_text; }

    // Paints the bar into `dc` over `rect` through an off-screen image.
    void Paint(QPainter& dc, const CRect& rect);
    // The rectangle of axis segment [b, e) of the bar.
    CRect MapSegment(const ProgressDrawInfo& info, int b, int e) const;

    int GetPos() const { return m_position; }
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    int GetStep() const { return m_step; }
    int GetPhase() const { return m_phase; }
    int GetSnakeStart() const { return m_snakeStart; }

protected:
    COLORREF m_background = kColorBtnFace; // CLR_NONE: no background
    COLORREF m_textOverBar = kColorCaptionText;
    COLORREF m_textOverBackground = kColorBtnText;
    int m_snakeStart = 0;
    int m_snakeLength = 40;
    int m_step = 10;
    int m_lower = 0;
    int m_upper = 100;
    QString m_text;
    const QFont* m_font = nullptr; // referenced, never owned
    int m_position = 0;
    int m_phase = 0;
};

class CGradientProgressCtrl : public CWndT<QWidget>, public CGradientPainter {
    Q_OBJECT
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr, DWORD style = 0);

    DWORD GetStyle() const override { return m_style; }
    void ModifyStyle(DWORD remove, DWORD add) override;

    // How the progress dialogs set the range: upper is raised to lower + 1 when not above lower.
    void SetRange32(int lower, int upper);
    void SetBarColors(COLORREF first, COLORREF second);
    void SetBkColor(COLORREF color);
    void SetWindowText(const QString& text);
    void SetTextFont(const QFont* font, bool redraw);
    // The phase advance of one animation tick (timer 12); the progress dialog sets 1.
    void SetAnimationStep(int step) { m_animationStep = step; }
    // Starts (ms > 0) or stops the owner's timer `id` (11 steps the bar, 12 animates it).
    void SetTimer(int id, int milliseconds);
    // One timer tick.
    void OnTimer(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Repaint() { update(); }
    DWORD m_style;
    int m_animationStep = 0;
    std::map<int, QTimer*> m_timers;
};
