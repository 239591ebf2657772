// Benchmark of the paint control on a 1024 x 768 8-bit image: repaint at 100 and 600 percent, a 200-step
// pen stroke, a whole-image fill and a snapshot, each beside a reference measured in the same run (a
// plain copy of the same pixels). Run by hand: bench_imageeditor (release build, one core).
#include <QApplication>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "imageeditor/paintmodes.h"
#include "tests/imageeditor/paintsupport.h"

namespace {
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRuns = 20;

// Milliseconds per run, the best of kRuns.
double Time(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void Report(const char* what, double ms, double targetMs, double referenceMs) {
    char target[32] = "no target";
    if (targetMs > 0) std::snprintf(target, sizeof target, "target %.0f ms", targetMs);
    std::printf("%-28s %9.3f ms  (%-12s; reference copy of the pixels %7.3f ms)\n", what, ms, target,
                referenceMs);
}
} // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CPntCtrl ctrl;
    ctrl.resize(1280, 900);
    ctrl.SetImage(painttest::PatternBitmap(kWidth, kHeight));
    ctrl.show();

    std::vector<BYTE> from(std::size_t(kWidth) * kHeight * 4, 1), to(from.size());
    const double reference = Time([&] { std::memcpy(to.data(), from.data(), from.size()); });

    QImage target(ctrl.viewport()->size(), QImage::Format_RGB32);
    auto repaint = [&] { ctrl.viewport()->render(&target); };
    ctrl.SetZoom(100);
    Report("repaint at 100 %", Time(repaint), 16, reference);
    ctrl.SetZoom(600);
    Report("repaint at 600 %", Time(repaint), 16, reference);
    ctrl.SetGrid(FALSE, 600);
    Report("repaint at 600 %, no grid", Time(repaint), 16, reference);
    ctrl.SetGrid(TRUE, 600);
    ctrl.SetZoom(100);

    ctrl.SetMode(paintmode::kPen);
    ctrl.SetLineWidth(3);
    const double stroke = Time([&] {
        painttest::Press(ctrl, CPoint(10, 10));
        for (int i = 1; i <= 200; ++i)
            painttest::Move(ctrl, CPoint(10 + i * 5 % 1000, 10 + i * 3 % 750));
        painttest::Release(ctrl, CPoint(10, 10));
    });
    Report("200-step pen stroke", stroke, 0, reference);

    CDIBSection white;
    white.Create(kWidth, kHeight, 1, 8, nullptr);
    COLORREF colours[2] = {0x0000FF, 0x00FF00};
    int flip = 0;
    Report("whole-image fill", Time([&] { white.FloodFill(0, 0, colours[flip++ % 2]); }), 20, reference);

    Report("snapshot", Time([&] { ctrl.PushUndo(); }), 2, reference);
    ctrl.ClearHistory();
    Report("turning back into the DIB", Time([&] { (void)ctrl.GetImage(); }), 0, reference);
    return 0;
}
