// Benchmark of the dialog editor on a generated dialog of 400 controls of every kind: opening it (the
// view made, its fonts, the dialog laid out and one form object made per control) and repainting the
// whole view, each the median of several runs in wall time and in the thread's processor time, printed
// next to a reference measured in the same run (parsing the same script into a resource store). Texts
// are measured in the program's font measurer. Usage: bench_dlgeditor (run by hand; the targets are
// 0.3 s to open and 30 ms to repaint in a Release build).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/staticobjects.h"
#include "model/ui/fonttextmeasurer.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "tests/support/benchtiming.h"
#include "tests/support/fakes.h"

namespace {

constexpr int kControls = 400;
constexpr int kRuns = 9;
constexpr int kColumns = 10;

using benchtiming::Print;
using benchtiming::Timing;

Timing Measure(const std::function<void()>& work, const std::function<void()>& reset) {
    return benchtiming::Measure(kRuns, work, reset);
}

// One statement per control, cycling through the kinds, on a grid of 10 columns.
std::string GenerateScript() {
    // Arguments: the number, x, y.
    static const char* const kStatements[] = {
        "LTEXT \"Label %1$d:\",%1$d,%2$d,%3$d,40,8",
        "EDITTEXT %1$d,%2$d,%3$d,40,12,ES_AUTOHSCROLL",
        "COMBOBOX %1$d,%2$d,%3$d,40,60,CBS_DROPDOWNLIST | WS_VSCROLL",
        "PUSHBUTTON \"Button %1$d\",%1$d,%2$d,%3$d,40,14",
        "AUTOCHECKBOX \"Check %1$d\",%1$d,%2$d,%3$d,40,10",
        "AUTORADIOBUTTON \"Radio %1$d\",%1$d,%2$d,%3$d,40,10",
        "GROUPBOX \"Group %1$d\",%1$d,%2$d,%3$d,40,14",
        "LISTBOX %1$d,%2$d,%3$d,40,14,LBS_NOINTEGRALHEIGHT",
        "CONTROL \"\",%1$d,\"SysListView32\",LVS_REPORT,%2$d,%3$d,40,14",
        "CONTROL \"\",%1$d,\"msctls_progress32\",0,%2$d,%3$d,40,10",
    };
    std::string script =
        "1 DIALOGEX 0, 0, 480, 820\nSTYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
        "CAPTION \"Four hundred controls\"\nFONT 8, \"MS Shell Dlg\"\nBEGIN\n";
    char line[200];
    for (int i = 0; i < kControls; ++i) {
        const int x = 5 + (i % kColumns) * 47;
        const int y = 5 + (i / kColumns) * 20;
        std::snprintf(line, sizeof line, kStatements[i % std::size(kStatements)], 1000 + i, x, y);
        script += "    ";
        script += line;
        script += '\n';
    }
    return script + "END\n";
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CTestApp context;
    InstallFontTextMeasurer();
    RegisterPaintedControlClasses();
    RegisterStaticObjectClasses();
    const std::string script = GenerateScript();

    std::unique_ptr<CResourceStore> store;
    const Timing parse = Measure(
        [&] {
            store = std::make_unique<CResourceStore>(0x409, false);
            CStoreBuilder(CAppRun(), *store).ParseRCText(script, "generated.rc");
        },
        [] {});
    auto* dialog = static_cast<CDialogResource*>(store->GetResources(TypeDialog).front());

    std::unique_ptr<CDlgEditDoc> document;
    CDlgEditView* view = nullptr;
    const auto close = [&] {
        delete view;
        view = nullptr;
        document.reset();
    };
    const Timing open = Measure(
        [&] {
            document = std::make_unique<CDlgEditDoc>();
            view = new CDlgEditView;
            document->AddView(view);
            view->resize(1000, 800);
            view->OnInitialUpdate();
            view->SetDialogResource(dialog);
        },
        close);
    view->show();
    QApplication::processEvents();
    const Timing repaint = Measure([&] { view->repaint(); }, [] {});
    std::printf("dialog: %zu items, %zu objects, base units %ld x %ld\n", dialog->GetItems().size(),
                view->GetObjects().size(), long(view->GetDialogBaseUnits().cx),
                long(view->GetDialogBaseUnits().cy));
    Print("reference (parse the script)", parse);
    Print("open (view, fonts, layout, objects)", open);
    Print("repaint the whole view", repaint);
    close();
    return 0;
}
