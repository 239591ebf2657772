// Benchmark of the dialog editor view on a generated dialog of 400 controls of every kind: opening it
// (a new view loading the dialog) and repainting it (the whole canvas), each the median of several runs in
// wall time and in the thread's processor time, printed next to references measured in the same run
// (parsing the script; filling and copying an image of the view's size). Usage: bench_dlgeditview (run by
// hand; the targets are 300 ms to open and 30 ms to repaint in a Release build).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/staticobjects.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "tests/support/benchtiming.h"
#include "tests/support/fakes.h"

namespace {

using benchtiming::Print;
using benchtiming::Timing;

constexpr int kControls = 400;
constexpr int kRuns = 9;
constexpr int kColumns = 20;

// A captioned dialog of 400 controls in a grid of 20 columns, the kinds taken in turn.
std::string GenerateScript() {
    static const char* const kinds[] = {
        "LTEXT \"Label %d\",-1",
        "EDITTEXT %d",
        "COMBOBOX %d",
        "LISTBOX %d",
        "PUSHBUTTON \"Button %d\",%d",
        "AUTOCHECKBOX \"Check %d\",%d",
        "AUTORADIOBUTTON \"Radio %d\",%d",
        "GROUPBOX \"Group %d\",%d",
        "CONTROL \"\",%d,\"msctls_trackbar32\",0",
        "CONTROL \"\",%d,\"SysListView32\",0",
    };
    std::string script = "1 DIALOGEX 0, 0, 1100, 520\nSTYLE WS_POPUP | WS_CAPTION\nCAPTION \"Many\"\nBEGIN\n";
    char line[160];
    for (int i = 0; i < kControls; ++i) {
        const int id = 1000 + i;
        char head[80];
        std::snprintf(head, sizeof head, kinds[i % std::size(kinds)], id, id);
        std::snprintf(line, sizeof line, "    %s,%d,%d,50,12\n", head, 4 + (i % kColumns) * 54,
                      4 + (i / kColumns) * 25);
        script += line;
    }
    return script + "END\n";
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    CTestApp app;
    RegisterPaintedControlClasses();
    RegisterStaticObjectClasses();
    const std::string script = GenerateScript();
    CResourceStore store{0x409, false};
    if (!CStoreBuilder(store).ParseRCText(script, "many.rc") || store.GetDialogs().empty()) {
        std::fprintf(stderr, "the generated script did not parse\n");
        return 1;
    }
    auto* dialog = static_cast<CDialogResource*>(store.GetDialogs().front());

    const Timing parse = benchtiming::Measure(
        kRuns,
        [&] {
            CResourceStore other{0x409, false};
            CStoreBuilder(other).ParseRCText(script, "many.rc");
        },
        [] {});
    std::unique_ptr<CDlgEditDoc> document;
    CDlgEditView* view = nullptr;
    const auto close = [&] {
        delete view;
        view = nullptr;
        document.reset();
    };
    const Timing open = benchtiming::Measure(
        kRuns,
        [&] {
            view = new CDlgEditView;
            document->AddView(view);
            view->resize(1200, 800);
            view->OnInitialUpdate();
            view->SetDialogResource(dialog);
        },
        [&] {
            close();
            document = std::make_unique<CDlgEditDoc>();
        });
    std::printf("dialog: %zu items, %zu objects\n", dialog->GetItems().size(), view->GetObjects().size());
    const Timing repaint = benchtiming::Measure(
        kRuns, [&] { view->PaintCanvas(); }, [] {});
    const Timing fill = benchtiming::Measure(
        kRuns,
        [&] {
            QImage image(1200, 800, QImage::Format_RGB32);
            image.fill(Qt::white);
            QImage copy(1200, 800, QImage::Format_RGB32);
            QPainter(&copy).drawImage(0, 0, image);
        },
        [] {});
    Print("reference (parse the script)", parse);
    Print("open (load into a new view)", open);
    Print("reference (fill and copy an image)", fill);
    Print("repaint (the whole canvas)", repaint);
    close();
    return 0;
}
