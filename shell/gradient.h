#pragma once
// CGradient: fills a segment of a rectangle with a multi-colour linear gradient made of solid bands.
// Between each two neighbouring colours a stop gives the share (in percent) of the length that their
// transition takes. The bands can be rotated by an offset so that the pattern moves when the offset
// changes. On devices with fewer than 256 colours the segment is one solid colour; on palette devices
// a transition has at most 236 / (colours - 1) bands.
#include <QPainter>
#include <initializer_list>
#include <vector>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

enum GradientDirection {
    GradientLeftToRight = 0,
    GradientRightToLeft = 1,
    GradientTopToBottom = 2,
    GradientBottomToTop = 3
};

struct GradientBand {
    COLORREF color = 0;
    int length = 0;
    bool operator==(const GradientBand&) const = default;
};

// What the painted device can show.
enum class GradientDevice { TrueColor, Palette, LowColor };

// No limit on the number of bands.
constexpr unsigned kGradientNoLimit = ~0u;

class CGradient {
public:
    CGradient() = default;
    virtual ~CGradient() = default;

    // The colour list becomes exactly these colours; the stops are shared equally.
    void SetColors(std::initializer_list<COLORREF> colors) { SetColors(std::vector<COLORREF>(colors)); }
    void SetColors(const std::vector<COLORREF>& colors);
    const std::vector<COLORREF>& GetColors() const { return m_colors; }
    // One stop per neighbouring pair, in percent; they should sum to 100.
    void SetStops(const std::vector<double>& stops) { m_stops = stops; }
    const std::vector<double>& GetStops() const { return m_stops; }
    void SetDirection(GradientDirection d) { m_direction = d; }
    GradientDirection GetDirection() const { return m_direction; }
    // The length of one cycle of the pattern as a multiple of the painted axis.
    void SetCycleScale(float scale) { m_scale = scale; }
    float GetCycleScale() const { return m_scale; }

    // Paints [start, end) of the rectangle's axis (end -1: the whole axis), the pattern rotated by
    // `offset`; the device kind comes from the painter's device depth.
    virtual void Draw(QPainter& painter, const CRect& rect, int start, int end, int offset);
    void Draw(QPainter& painter, const CRect& rect, int start, int end, int offset, GradientDevice device);
    // The part [start, end) of the rectangle along the current direction (end -1: the axis length).
    CRect BandRect(const CRect& rect, int start, int end) const;

    virtual void BuildShiftedBands(std::vector<GradientBand>& out, int offset, int cycleLength, int start,
                                   int end, unsigned maxSteps);
    virtual void BuildBands(std::vector<GradientBand>& out, int length, int start, int end,
                            unsigned maxSteps);
    virtual void BuildPairBands(std::vector<GradientBand>& out, COLORREF a, COLORREF b, int length, int start,
                                int end, unsigned maxSteps);

    static GradientDevice DeviceOf(const QPainter& painter);

private:
    std::vector<COLORREF> m_colors;
    std::vector<double> m_stops;
    GradientDirection m_direction = GradientLeftToRight;
    float m_scale = 1.0f;
};

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromQColor(const QColor& c) {
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}
