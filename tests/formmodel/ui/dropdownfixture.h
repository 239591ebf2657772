#pragma once
// Shared pieces of the drop-down and tool bar tests: an owner window that records the notifications it
// gets (and answers them as told), image strips, fixed metrics and the screenshot folder.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <functional>
#include <vector>

#include "formmodel/ui/coolcombo.h"
#include "formmodel/ui/dropdownmetrics.h"
#include "platform/framework/cmdtarget.h"
#include "tests/support/qt/screenshots.h"

struct Notice {
    UINT code;
    int value;
    bool operator==(const Notice&) const = default;
};

class NotifyRecorder : public CWndT<QWidget> {
public:
    NotifyRecorder() {
        OnMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == NM_CUSTOMDRAW) return answer ? answer(*header) : 0;
            notices.push_back({header->code, reinterpret_cast<const NMCOOLCOMBO*>(lParam)->value});
            return answer ? answer(*header) : 0;
        });
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const Notice& n : notices)
            codes.push_back(n.code);
        return codes;
    }
    // The codes without the hot-item reports.
    std::vector<UINT> Events() const {
        std::vector<UINT> codes;
        for (const Notice& n : notices)
            if (n.code != CCN_HOTITEM) codes.push_back(n.code);
        return codes;
    }
    std::vector<Notice> notices;
    std::function<LRESULT(const NMHDR&)> answer;
};

// `count` images of `width` × `height`, image n filled with colours[n % size] inside a one-pixel border
// of the mask colour.
inline QImage MakeStrip(int count, int width, int height, const std::vector<QRgb>& colours, QRgb mask) {
    QImage strip(count * width, height, QImage::Format_RGB32);
    strip.fill(mask);
    for (int n = 0; n < count; ++n)
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                strip.setPixel(n * width + x, y, colours[size_t(n) % colours.size()]);
    return strip;
}

// The metrics of the worked example: edges 2 × 2, small caption 15, "M" 13 pixels high, a work area of
// 1024 × 768; the classic ones again when the object goes.
class FixedMetrics {
public:
    explicit FixedMetrics(QRect workArea = QRect(0, 0, 1024, 768)) {
        DropDownMetrics m;
        m.edge = CSize(2, 2);
        m.smallCaptionHeight = 15;
        m.textHeight = 13;
        m.workArea = workArea;
        SetDropDownMetrics(&m);
    }
    ~FixedMetrics() { SetDropDownMetrics(nullptr); }
};

inline void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline QString DropDownScreenshotDir() {
    return testshots::Folder("formmodel");
}

inline COLORREF PixelColour(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
}
