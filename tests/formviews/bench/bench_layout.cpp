// Benchmark of the layout engine on a form of 500 objects in 20 groups: taking and applying an undo
// record, aligning and arrow-moving a selection of all 500, each the median of several runs, printed next
// to a reference measured in the same run (one pass setting every object's rectangle, the least any of the
// operations does). Usage: bench_layout (run by hand; the target is 10 ms each in a Release build).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

namespace {

constexpr int kObjects = 500;
constexpr int kGroups = 20;
constexpr int kRuns = 15;

double MedianMilliseconds(const std::function<void()>& work, const std::function<void()>& reset) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        reset();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 500 objects of 10 x 6 on a 1200 x 1200 form, grouped in 20 runs of 25; all selected.
void BuildForm(CZedavUvez& view) {
    view.GetViewObject()->ScrollBars = 1;
    view.GetViewObject()->ScrollWidth = 1200;
    view.GetViewObject()->ScrollHeight = 1200;
    std::vector<CHyperOb*> objects;
    for (int i = 0; i < kObjects; ++i) {
        const CRect rect(20 + (i % 25) * 40, 20 + (i / 25) * 40, 30 + (i % 25) * 40, 26 + (i / 25) * 40);
        objects.push_back(view.CHyperRunView::AddObject(std::make_unique<CHyperOb>(), &rect));
    }
    const int perGroup = kObjects / kGroups;
    for (int g = 0; g < kGroups; ++g) {
        view.ClearSelection(FALSE);
        for (int i = 0; i < perGroup; ++i)
            view.AddToSelection(objects[std::size_t(g * perGroup + i)]);
        view.OnGroup();
    }
    view.ClearSelection(FALSE);
    view.OnEditSelectAll();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CZedavUvez view;
    BuildForm(view);
    std::printf("form: %zu objects, %zu selected\n", view.GetObjects().size(), view.GetSelection().size());
    const auto none = [] {};
    const double reference = MedianMilliseconds(
        [&] {
            for (CHyperOb* object : view.GetObjects()) {
                CRect rect;
                object->GetRect(rect, nullptr);
                object->SetObjectRect(rect);
            }
        },
        none);
    std::unique_ptr<CUndoRecord> record;
    const double take = MedianMilliseconds([&] { record = view.MakeUndoRecord(IDS_UNDO_MOVE_RESIZE); }, none);
    const double apply = MedianMilliseconds([&] { view.ApplyUndoRecord(std::move(record)); },
                                            [&] { record = view.MakeUndoRecord(IDS_UNDO_MOVE_RESIZE); });
    const double align = MedianMilliseconds([&] { view.AlignSelection(kAlignTop, nullptr); }, none);
    int step = 0;
    const double arrow = MedianMilliseconds(
        [&] { view.OnKeyDownEdit(++step % 2 ? layoutkeys::kRight : layoutkeys::kLeft, 1, FALSE, FALSE); },
        none);
    std::printf("%-28s %8.3f ms\n", "reference (set every rect)", reference);
    std::printf("%-28s %8.3f ms\n", "take an undo record", take);
    std::printf("%-28s %8.3f ms\n", "apply an undo record", apply);
    std::printf("%-28s %8.3f ms\n", "align 500 (top)", align);
    std::printf("%-28s %8.3f ms\n", "arrow-move 500", arrow);
    std::printf("selection after the runs: %zu\n", view.GetSelection().size());
    return 0;
}
