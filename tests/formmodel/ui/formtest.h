#pragma once
// What the form objects', layout views' and dialog editor's drawing tests share: pixel values, system
// colours as pixels, the screenshot folder and an object's stored bytes.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "formmodel/ui/hyperctrl.h"
#include "platform/core/archive.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "tests/support/qt/screenshots.h"

inline constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF008000,
                      kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;
// The light grey a tool bar picture leaves transparent.
inline constexpr QRgb kMask = 0xFFC0C0C0;

// The system colour `index` as a pixel.
inline QRgb Sys(int index) {
    return ToQColor(GetSysColor(index)).rgb();
}
inline QRgb Rgb(COLORREF colour) {
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
inline QPoint Centre(const CRect& r) {
    return QPoint(r.left + r.Width() / 2, r.top + r.Height() / 2);
}
// Where the object's live window stands (empty without one).
inline QRect Geometry(const CHyperCtrl& object) {
    return object.GetLiveWindow() ? object.GetLiveWindow()->geometry() : QRect();
}
inline QString ScreenshotDir() {
    return testshots::Folder("formmodel");
}
// The bytes the object's Serialize writes.
inline std::vector<BYTE> Store(CObject& object) {
    CArchive out;
    object.Serialize(out);
    return out.GetBuffer();
}
