#pragma once
// Shared pieces of the paint control tests: images, synthesized mouse and key events, a recording Text
// Tool bar and a signal counter.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "imageeditor/paintctrl.h"
#include "model/graphic.h"

// Colours the painting tests use, and the side of their square images.
inline constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0x000000;
inline constexpr int kSide = 32;

// The bytes of an image as its resource holds them.
inline std::vector<BYTE> GraphicBytes(const CGraphic& g) {
    return std::vector<BYTE>(g.GetData(), g.GetData() + g.GetDataSize());
}

namespace painttest {
// A white image of the given depth as the image objects would hand it out.
inline CDibBitmap WhiteBitmap(int width, int height, int bitCount = 24) {
    CDIBSection d;
    d.Create(width, height, 1, bitCount, nullptr);
    return d.GetBitmap();
}

// An 8-bit image whose pixels run through the table.
inline CDibBitmap PatternBitmap(int width, int height) {
    CDibBitmap b = WhiteBitmap(width, height, 8);
    for (std::size_t i = 0; i < b.bits.size(); ++i)
        b.bits[i] = BYTE(i * 7 % 256);
    return b;
}

// A bitmap file image (.bmp) of a DIB.
inline std::vector<BYTE> BmpFile(const CDibBitmap& b) {
    constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;
    std::vector<BYTE> file(kFileHeader + kInfoHeader);
    file[0] = 'B', file[1] = 'M';
    graphic::Put32(&file[10], DWORD(kFileHeader + kInfoHeader + b.colours.size()));
    graphic::Put32(&file[14], DWORD(kInfoHeader));
    graphic::Put32(&file[18], DWORD(b.width));
    graphic::Put32(&file[22], DWORD(b.height));
    file[26] = 1;
    file[28] = BYTE(b.bitCount);
    file.insert(file.end(), b.colours.begin(), b.colours.end());
    file.insert(file.end(), b.bits.begin(), b.bits.end());
    graphic::Put32(&file[2], DWORD(file.size()));
    return file;
}

inline void Mouse(CPntCtrl& ctrl, QEvent::Type type, CPoint client, Qt::MouseButton button,
                  Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(client.x, client.y);
    QMouseEvent event(type, local, local, ctrl.viewport()->mapToGlobal(local), button, held, modifiers);
    QCoreApplication::sendEvent(ctrl.viewport(), &event);
}

// Mouse actions at image pixels (converted with the control's own mapping, to the pixel's top-left).
inline void Press(CPntCtrl& c, CPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Mouse(c, QEvent::MouseButtonPress, c.ImageToClient(p), b, b, m);
}
inline void Move(CPntCtrl& c, CPoint p) {
    Mouse(c, QEvent::MouseMove, c.ImageToClient(p), Qt::NoButton, Qt::LeftButton);
}
inline void Release(CPntCtrl& c, CPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Mouse(c, QEvent::MouseButtonRelease, c.ImageToClient(p), b, Qt::NoButton, m);
}
inline void Click(CPntCtrl& c, CPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Press(c, p, b, m);
    Release(c, p, b, m);
}
inline void Drag(CPntCtrl& c, std::vector<CPoint> path) {
    Press(c, path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        Move(c, path[i]);
    Release(c, path.back());
}
inline void Key(CPntCtrl& c, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, m, text);
    QCoreApplication::sendEvent(&c, &event);
}

// The Text Tool bar as a record of what the control asked of it.
class CRecordingTextBar : public CTextToolBarLink {
public:
    void Show() override { shown = true, calls.push_back("show"); }
    void Hide() override { shown = false, calls.push_back("hide"); }
    bool IsShown() const override { return shown; }
    void Clear() override { calls.push_back("clear"); }
    void Focus() override { calls.push_back("focus"); }
    void ForwardKey(const QKeyEvent& event) override { keys.push_back(event.text().toStdString()); }

    bool shown = false;
    std::vector<std::string> calls;
    std::vector<std::string> keys;
};

// How often each of the control's signals came.
struct SSignals {
    explicit SSignals(CPntCtrl& c) {
        QObject::connect(&c, &CPntCtrl::imageChanged, [this] { ++imageChanged; });
        QObject::connect(&c, &CPntCtrl::magnificationChanged, [this] { ++magnification; });
        QObject::connect(&c, &CPntCtrl::colourSampled, [this] { ++colourSampled; });
        QObject::connect(&c, &CPntCtrl::modeChanged, [this] { ++modeChanged; });
        QObject::connect(&c, &CPntCtrl::hotspotPicked, [this](QPoint p) { picks.push_back(p); });
    }
    int imageChanged = 0, magnification = 0, colourSampled = 0, modeChanged = 0;
    std::vector<QPoint> picks;
};
} // namespace painttest
