/*
 * Keeps one set of drop-down measures in a static object built on first use; replacing it assigns
 * into that same object, so a reference taken earlier shows the new values.
 */
#include "formmodel/ui/dropdownmetrics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "platform/framework/gdi/sysmetrics.h"

namespace {

DropDownMetrics& Current() {
    static DropDownMetrics metrics;
    return metrics;
}

} // namespace

DropDownMetrics::DropDownMetrics()
    : edge(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)),
      smallCaptionHeight(GetSystemMetrics(SM_CYSMCAPTION)), messageFont("Tahoma") {
    messageFont.setPointSize(8);
}

int DropDownMetrics::MeasureTextHeight() const {
    return textHeight > 0 ? textHeight : QFontMetrics(messageFont).height();
}

QRect DropDownMetrics::WorkAreaAt(const QPoint& point) const {
    // A work area that was set wins over the screens; with no screen at the point and no primary
    // screen the answer is an empty rectangle.
    if (!workArea.isEmpty()) return workArea;
    if (QScreen* screen = QGuiApplication::screenAt(point)) return screen->availableGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return {};
}

const DropDownMetrics& GetDropDownMetrics() {
    return Current();
}

void SetDropDownMetrics(const DropDownMetrics* metrics) {
    Current() = metrics ? *metrics : DropDownMetrics();
}

QFont GetDefaultGuiFont() {
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    return font;
}
