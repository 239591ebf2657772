// Benchmark of the layout engine on a form of 500 objects in 20 groups: taking and applying an undo
// record, aligning and arrow-moving a selection of all 500, each the median of several runs in wall time and
// in the thread's processor time, printed next to a reference measured in the same run (a copy of every
// object, the least a snapshot does). Usage: bench_layout (run by hand; the target is 10 ms each in a Release
// build).
#include <QApplication>
#include <cstdio>
#include <vector>

#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"
#include "tests/support/benchtiming.h"

namespace {

using benchtiming::Print;
using benchtiming::Timing;

constexpr int kObjects = 500;
constexpr int kGroups = 20;
constexpr int kRuns = 15;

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
    // The reference: a copy of every object, the least a snapshot of the form does.
    const Timing reference = benchtiming::Measure(
        kRuns,
        [&] {
            for (CHyperOb* object : view.GetObjects())
                delete object->Clone();
        },
        none);
    std::unique_ptr<CUndoRecord> record;
    const Timing take = benchtiming::Measure(
        kRuns, [&] { record = view.MakeUndoRecord(IDS_UNDO_MOVE_RESIZE); }, none);
    const Timing apply = benchtiming::Measure(
        kRuns, [&] { view.ApplyUndoRecord(std::move(record)); },
        [&] { record = view.MakeUndoRecord(IDS_UNDO_MOVE_RESIZE); });
    const Timing align = benchtiming::Measure(
        kRuns, [&] { view.AlignSelection(kAlignTop, nullptr); }, none);
    int step = 0;
    const Timing arrow = benchtiming::Measure(
        kRuns,
        [&] { view.OnKeyDownEdit(++step % 2 ? layoutkeys::kRight : layoutkeys::kLeft, 1, FALSE, FALSE); },
        none);
    Print("reference (copy every object)", reference);
    Print("take an undo record", take);
    Print("apply an undo record", apply);
    Print("align 500 (top)", align);
    Print("arrow-move 500", arrow);
    std::printf("selection after the runs: %zu\n", view.GetSelection().size());
    return 0;
}
