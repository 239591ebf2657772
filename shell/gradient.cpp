/*
 * Paints a gradient as a row of solid rectangles. Draw gets a list of colour and length pairs from
 * BuildShiftedBands, which has BuildBands make the pattern and rotates it when there is an offset.
 * BuildBands shares the length among neighbouring colours and leaves each transition to
 * BuildPairBands. Bands carry no position, so Draw adds up their lengths from start, and BandRect
 * maps the distances to the current direction.
 */
#include "shell/gradient.h"

#include <QPaintDevice>
#include <algorithm>
#include <cstdlib>

#include "platform/framework/qtgeometry.h"

void CGradient::SetColors(const std::vector<COLORREF>& colors) {
    m_colors = colors;
    if (m_colors.size() < 2) {
        m_stops.clear();
        return;
    }
    // Three colours make two pairs, so each gets a stop of 50.
    m_stops.assign(m_colors.size() - 1, 100.0 / double(m_colors.size() - 1));
}

GradientDevice CGradient::DeviceOf(const QPainter& painter) {
    const QPaintDevice* dev = painter.device();
    int depth = dev ? dev->depth() : 32;
    if (depth < 8) return GradientDevice::LowColor;
    if (depth == 8) return GradientDevice::Palette;
    return GradientDevice::TrueColor;
}

// Distances run from the edge where the gradient begins. In a rectangle from x = 0 to 100, the
// part 10 to 30 covers x = 70 to 90 for right to left.
CRect CGradient::BandRect(const CRect& rect, int start, int end) const {
    bool vertical = m_direction == GradientTopToBottom || m_direction == GradientBottomToTop;
    if (end == -1) end = vertical ? rect.Height() : rect.Width();
    switch (m_direction) {
    case GradientRightToLeft:
        return CRect(rect.right - end, rect.top, rect.right - start, rect.bottom);
    case GradientTopToBottom:
        return CRect(rect.left, rect.top + start, rect.right, rect.top + end);
    case GradientBottomToTop:
        return CRect(rect.left, rect.bottom - end, rect.right, rect.bottom - start);
    case GradientLeftToRight:
    default:
        return CRect(rect.left + start, rect.top, rect.left + end, rect.bottom);
    }
}

void CGradient::Draw(QPainter& painter, const CRect& rect, int start, int end, int offset) {
    Draw(painter, rect, start, end, offset, DeviceOf(painter));
}

void CGradient::Draw(QPainter& painter, const CRect& rect, int start, int end, int offset,
                     GradientDevice device) {
    if (m_colors.empty()) return;
    if (device == GradientDevice::LowColor) {
        CRect r = BandRect(rect, start, end);
        if (!r.IsRectEmpty()) painter.fillRect(ToQRect(r), ToQColor(m_colors.front()));
        return;
    }
    bool vertical = m_direction == GradientTopToBottom || m_direction == GradientBottomToTop;
    int axis = vertical ? rect.Height() : rect.Width();
    if (end == -1) end = axis;
    int cycle = static_cast<int>(double(axis) * double(m_scale));
    unsigned maxSteps = device == GradientDevice::Palette ? 236u : kGradientNoLimit;
    std::vector<GradientBand> bands;
    BuildShiftedBands(bands, offset, cycle, start, end, maxSteps);
    int pos = start;
    for (const GradientBand& b : bands) {
        CRect r = BandRect(rect, pos, pos + b.length);
        if (!r.IsRectEmpty()) painter.fillRect(ToQRect(r), ToQColor(b.color));
        pos += b.length;
    }
}

void CGradient::BuildShiftedBands(std::vector<GradientBand>& out, int offset, int cycleLength, int start,
                                  int end, unsigned maxSteps) {
    int L = cycleLength;
    int off = 0;
    if (L < 0) L = 0;
    if (L != 0) {
        long long o = offset;
        // Brings a negative offset into the cycle: with L = 100, -30 gets 100 added and becomes
        // 70, while 250 needs only the remainder and becomes 50.
        if (o < 0) o += ((-o + L - 1) / L) * (long long)L; // L added until non-negative
        off = int(o % L);
    }
    if (L == 0 || off == 0 || m_colors.size() < 2) {
        BuildBands(out, L, start, end, maxSteps);
        return;
    }
    if (end == -1) end = L;
    std::vector<GradientBand> cycle;
    BuildBands(cycle, L, 0, -1, maxSteps);
    if (cycle.size() < 2) {
        out.push_back({m_colors.front(), end - start});
        return;
    }
    // Rotate right by `off`: the last `off` pixels of the cycle come first.
    std::vector<GradientBand> tail;
    // Takes bands from the end of the cycle until `off` pixels are gathered, splitting the last
    // one if needed. With bands A 60 and B 40 and an offset of 50, the tail becomes A 10, B 40 and
    // the cycle keeps A 50.
    int need = off;
    int idx = int(cycle.size()) - 1;
    while (need > 0 && idx >= 0) {
        GradientBand& b = cycle[idx];
        if (b.length <= need) {
            tail.insert(tail.begin(), b);
            need -= b.length;
            --idx;
        } else {
            tail.insert(tail.begin(), GradientBand{b.color, need});
            b.length -= need;
            need = 0;
        }
    }
    std::vector<GradientBand> rotated = tail;
    // idx is the last band not wholly moved, so idx + 1 also takes in the remainder of a split
    // band.
    rotated.insert(rotated.end(), cycle.begin(), cycle.begin() + (idx + 1));
    // Clip to [start, end).
    int h = 0;
    for (const GradientBand& b : rotated) {
        if (h + b.length > start) {
            int len = std::min(h + b.length, end) - std::max(h, start);
            if (len > 0) out.push_back({b.color, len});
        }
        h += b.length;
        if (h >= end) break;
    }
}

void CGradient::BuildBands(std::vector<GradientBand>& out, int length, int start, int end,
                           unsigned maxSteps) {
    if (end == -1) end = length;
    if (m_colors.empty()) return;
    if (m_colors.size() == 1) {
        out.push_back({m_colors.front(), end - start});
        return;
    }
    size_t pairs = m_colors.size() - 1;
    // The limit holds for the whole pattern, so the pairs share it: 236 steps and three colours
    // give 118 for each pair.
    unsigned perPair = maxSteps / unsigned(pairs);
    int pairBegin = 0;
    double sum = 0;
    for (size_t i = 0; i < pairs; ++i) {
        sum += i < m_stops.size() ? m_stops[i] : 0.0;
        int g = static_cast<int>(double(length) * sum * 0.01);
        // The last pair ends at the full length whatever the stops add up to, so rounding leaves
        // no gap at the end.
        int pairEnd = i + 1 == pairs ? length : g;
        if (pairEnd >= start) {
            int clippedEnd = std::min(pairEnd, end);
            // Positions are passed relative to the pair. With length 200, stops of 50 and a
            // segment from 150 to 180, the first pair is skipped and the second gets length 100,
            // start 50 and end 80.
            BuildPairBands(out, m_colors[i], m_colors[i + 1], pairEnd - pairBegin,
                           std::max(pairBegin, start) - pairBegin, clippedEnd - pairBegin, perPair);
            if (clippedEnd == end) break;
        }
        pairBegin = g;
    }
}

void CGradient::BuildPairBands(std::vector<GradientBand>& out, COLORREF a, COLORREF b, int length, int start,
                               int end, unsigned maxSteps) {
    int L = length;
    if (end == -1) end = L;
    int dR = int(GetRValue(b)) - int(GetRValue(a));
    int dG = int(GetGValue(b)) - int(GetGValue(a));
    int dB = int(GetBValue(b)) - int(GetBValue(a));
    // One band per step of the channel that changes most, but no more than maxSteps or one per
    // pixel. Black to RGB(10, 0, 0) over 100 pixels gives 10 bands of 10 pixels.
    unsigned n = unsigned(std::max({std::abs(dR), std::abs(dG), std::abs(dB)}));
    if (n > maxSteps) n = maxSteps;
    if (int(n) > L) n = L > 0 ? unsigned(L) : 0u;
    // Equal colours or a zero length would give no bands and a division by zero below.
    if (n < 1) n = 1;
    float rs = float(dR) / float(n), gs = float(dG) / float(n), bs = float(dB) / float(n);
    float width = float(L) / float(n);
    for (unsigned v = 0; v < n; ++v) {
        int b0 = static_cast<int>(float(v) * width);
        // The last band ends exactly at L, taking up what the truncated widths lose.
        int b1 = v + 1 == n ? L : static_cast<int>(float(v + 1) * width);
        if (b1 <= start) continue; // ends before the segment
        b0 = std::max(b0, start);
        b1 = std::min(b1, end);
        // Each band has the colour of its beginning, so the first is exactly a and the last stays
        // a step short of b, with which the next pair starts.
        BYTE r = BYTE((GetRValue(a) + static_cast<int>(float(v) * rs)) & 0xFF);
        BYTE g = BYTE((GetGValue(a) + static_cast<int>(float(v) * gs)) & 0xFF);
        BYTE bl = BYTE((GetBValue(a) + static_cast<int>(float(v) * bs)) & 0xFF);
        if (b1 > b0) out.push_back({RGB(r, g, bl), b1 - b0});
        if (b1 >= end) break;
    }
}
