// Benchmark of the string table editor (not a test; build Release): 20,000 generated entries in 4 files,
// a third of them translated. Times the first fill ("General"), a filtered refill, a sort on a header
// click and 100 typed characters, each beside the bare tree-grid doing the same with the same texts.
// Then the menu editor on a generated menu of 2,000 parts: ShowMenu and one typed character. Then the
// project workspace over the same store plus 500 dialogs and 200 menus: the row lists built on a thread
// other than the user-interface thread, the file view's tree applied, the resource view and a filter
// rebuild, each beside the bare tree-grid filled with as many rows. Then Find & Replace over that store: a
// search of every source text beside a byte-wise scan of the same texts, and Replace All of every
// translated target with its rows in the Find & Replace pane, beside the bare pane filled with as many
// rows. Then the #define editor on 5,000 entries beside the bare grid. Last the hex view on a 16 MB
// block: one screen painted and one Page Down, beside a painter drawing the same screen's texts prepared
// beforehand.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <vector>

#include "editors/hashdefeditor.h"
#include "editors/hexarea.h"
#include "editors/hexline.h"
#include "editors/hexview.h"
#include "editors/menueditor.h"
#include "editors/menupreview.h"
#include "editors/stringtableeditor.h"
#include "model/dialogresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/ui/celledit.h"
#include "parsing/store/resourcestore.h"
#include "platform/treegrid/sfttree.h"
#include "project/findreplace.h"
#include "project/project.h"
#include "project/projectdatabase.h"
#include "shell/outputbar.h"
#include "shell/workspacewnd.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

#include <thread>

namespace {

// AddWorkspaceResources uses file ids as indexes into a list of kFiles keys, so every place that
// hands out file ids must keep them within 1 to kFiles.
constexpr int kEntries = 20000, kFiles = 4;

// Returns the seconds since the timer was last started and restarts it, so consecutive calls time
// adjacent stages with no gap. Anything done between two calls counts toward the second; work that
// should not count needs a t.restart() after it. An elapsed 2,500,000 ns gives 0.0025.
double Seconds(QElapsedTimer& t) {
    const double s = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    return s;
}

void Fill(CProject& project) {
    CResourceStore& store = project.GetStore();
    // The fixed seed makes every run use the same identifiers, so timings of different runs
    // compare the same data. The generator relies on unsigned arithmetic wrapping around, which
    // the language defines.
    unsigned seed = 4711;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < kEntries; ++i) {
        CTextPiece id(0x409), text(0x409);
        // The identifier numbers follow no order, unlike the entry numbers, and the modulo keeps
        // them below 1,000,000. Two entries may draw the same one.
        id.SetText("IDS_TEXT_" + std::to_string(next() % 1000000));
        text.SetText("\"Source text number " + std::to_string(i) + " of the generated table\"");
        auto* entry = new CStringTableString(0, id, text);
        // Entries go round the files in turn: entry 0 gets file 1, entry 3 file 4, entry 4 file 1
        // again. Numbers start at 1 and run on across all files.
        entry->SetFileId(1 + i % kFiles);
        entry->SetNumber(i + 1);
        // Entries 0, 3, 6 and so on up to 19,998 get a target, 6,667 in all. The rest stay without
        // one, which gives the filtered refill something to tell apart.
        if (i % 3 == 0) {
            CTextPiece target(0x407);
            target.SetText("\"Zieltext Nummer " + std::to_string(i) + "\"");
            entry->GetText().SetTarget(CAppRun(), target);
            entry->UpdateFlags();
        }
        store.AddResource(entry);
    }
}

// The bare grid with the same texts: fill and sort by the identifier column.
void BareGrid(CProject& project, double& fill, double& sort) {
    // The grid is created and shown before the timer starts, so the fill time covers the columns,
    // the rows and the painting, but not the window's creation.
    CSftTree grid;
    grid.resize(1000, 600);
    grid.show();
    QElapsedTimer t;
    t.start();
    grid.SetColumns({{"Status", 20}, {"ID", 120}, {"Original Text", 220}, {"Translated Text", 300}});
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable)) {
        // The cast is unchecked and relies on the store's list for TypeStringTable holding
        // CStringTableString objects, as Fill puts there.
        auto* e = static_cast<CStringTableString*>(r);
        const int row = grid.AddRow();
        grid.SetRowData(row, r);
        grid.SetCellText(row, 1, QString::fromStdString(r->GetIdText()));
        grid.SetCellText(row, 2, QString::fromStdString(e->GetText().GetText()));
        grid.SetCellText(row, 3, QString::fromStdString(e->GetText().GetTarget().GetText()));
    }
    // Sync and processEvents belong inside the measured span: without them pending layout and
    // paint work would fall into the next stage's time.
    grid.Sync();
    QApplication::processEvents();
    fill = Seconds(t);
    // The 3 is the same number that main passes to OnHeaderClicked, so that the two sort times can
    // be set side by side.
    grid.SortRows(-1, 3);
    grid.Sync();
    QApplication::processEvents();
    sort = Seconds(t);
}

// The hex view on 16 MB: milliseconds to paint one screen and to page down (each the mean of
// `rounds`), and the reference: a painter drawing the same pieces, prepared beforehand, on a like image.
struct HexTimes {
    // All three are milliseconds. main holds paint and pageDown to its limit of 10 and prints
    // reference for comparison only.
    double paint = 0, pageDown = 0, reference = 0;
};
HexTimes BenchHexView() {
    constexpr int rounds = 20;
    // The block is declared before the view and therefore destroyed after it, so the pointer given
    // to SetData stays valid for the view's whole life.
    std::vector<BYTE> block(16u << 20);
    // Multiplying and shifting spreads the values, so that neighbouring bytes differ and the
    // screen is not one repeated text. Byte 0 is 0, and byte 1 is the low byte of 324027, which is
    // 187.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 2654435761u >> 13);
    CHexView view;
    view.resize(1000, 700);
    view.show();
    view.SetData(block.data(), std::uint32_t(block.size()));
    QApplication::processEvents();
    CHexArea& area = view.Area();
    // Both the view and the reference painter draw into this one image, so size and pixel format
    // are the same for both.
    QImage image(area.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    HexTimes times;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i)
        area.viewport()->render(&image);
    times.paint = Seconds(t) * 1000 / rounds;
    for (int i = 0; i < rounds; ++i) {
        // Each round pages down and then renders, so the time per page includes painting the new
        // screen. Twenty rounds move through different parts of the block rather than repainting
        // one.
        QTest::keyClick(&area, Qt::Key_PageDown);
        area.viewport()->render(&image);
    }
    times.pageDown = Seconds(t) * 1000 / rounds;

    // The division drops a partly visible last line, and the 1 added covers it. A height of 700
    // with lines of 16 gives 43 + 1 = 44.
    const int lines = area.viewport()->height() / area.LineHeight() + 1;
    std::vector<std::pair<QPoint, QString>> texts;
    for (int line = 0; line < lines; ++line) {
        const std::size_t offset = std::size_t(line) * HEX_BYTES_PER_LINE;
        // The texts are formatted here, before the restart below, so the reference time holds only
        // the clearing of the image and the drawing. The gap between it and the view's time is
        // what formatting and the view's own work cost.
        for (const HexPiece& piece : hexLine(offset, std::span<const BYTE>(block.data() + offset, 16), 1252))
            texts.emplace_back(QPoint(piece.column * area.CharWidth(), (line + 1) * area.LineHeight()),
                               QString::fromStdString(piece.text));
    }
    t.restart();
    for (int i = 0; i < rounds; ++i) {
        // Clearing is part of each round, and the painter is created anew and ends with the round,
        // before the image is filled again.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(area.viewport()->font());
        for (const auto& [at, text] : texts)
            painter.drawText(at, text);
    }
    times.reference = Seconds(t) * 1000 / rounds;
    return times;
}

// The bare grid filled with the rows' texts and levels.
double BareTree(const CWorkspaceRows& rows) {
    CSftTree grid;
    grid.resize(300, 600);
    grid.show();
    QElapsedTimer t;
    t.start();
    // Redraw is off while rows are added and must be on again before Sync, so that the painting
    // happens once, for the finished tree, and still inside the measured time.
    grid.SetRedraw(false);
    for (const CWorkspaceRow& row : rows) {
        const int added = grid.AddRow(QString::fromStdString(row.text));
        grid.SetRowLevel(added, row.level);
        grid.SetParentMark(added, row.parent);
    }
    grid.SetRedraw(true);
    grid.Sync();
    QApplication::processEvents();
    return Seconds(t);
}

// Gives the entries the files of their ids, and adds 500 dialogs and 200 menus over the four files.
void AddWorkspaceResources(CProject& project) {
    // keys[0] belongs to file id 1, keys[3] to file id 4.
    std::vector<DWORD> keys;
    for (int f = 1; f <= kFiles; ++f)
        keys.push_back(GetFileKey("/bench/project/file" + std::to_string(f) + ".rc"));
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable)) {
        // Works once per project: it reads the ids 1 to kFiles that Fill gave and overwrites them
        // with file keys. On a second call the ids would be keys already and would index far
        // outside the list.
        const DWORD key = keys[std::size_t(r->GetFileId() - 1)];
        r->GetIdentifier().SetFileKey(key);
        // The key is unsigned and the file id signed, so a key above 0x7FFFFFFF is stored as a
        // negative id. Code comparing the two must cast the same way.
        r->SetFileId(std::int32_t(key));
    }
    // Sets the key in both places, the identifier and the file id, as the loop above does for the
    // strings. With i taken modulo kFiles, each file gets 125 of the 500 dialogs and 50 of the 200
    // menus.
    auto add = [&](CResourceObject* r, int i) {
        r->GetIdentifier().SetFileKey(keys[std::size_t(i % kFiles)]);
        r->SetFileId(std::int32_t(keys[std::size_t(i % kFiles)]));
        r->SetNumber(i + 1);
        project.GetStore().AddResource(r);
    };
    for (int i = 0; i < 500; ++i) {
        CTextPiece id(0x409);
        id.SetSymbol("IDD_DIALOG_" + std::to_string(i));
        add(new CDialogResource(0, id), i);
    }
    for (int i = 0; i < 200; ++i) {
        CTextPiece id(0x409);
        id.SetSymbol("IDR_MENU_" + std::to_string(i));
        add(new CMenuResource(0, id), i);
    }
    // No file was loaded for these resources, they went straight into the store, so the flag is
    // set by hand.
    project.m_bNoSourceFiles = false;
}

bool BenchWorkspace(CProject& project) {
    // Runs before the timer starts and before the rows are built, because the rows are made from
    // the store as it stands at that moment. The menu that BenchMenuEditor added is in the store
    // too.
    AddWorkspaceResources(project);
    CProjectWorkspaceWnd workspace;
    workspace.resize(300, 600);
    workspace.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    CWorkspaceRowSet rows;
    // The worker writes rows through the reference. The join right after it makes the result
    // visible here and ensures that no two threads touch rows at once. The time includes starting
    // and ending the thread.
    std::thread worker([&] { rows = CProjectWorkspaceWnd::BuildRows(&project); });
    worker.join();
    const double build = Seconds(t);
    // Copies are taken because rows is moved into the workspace further down, while both lists are
    // still needed for the bare trees. The copying falls into the file view's time.
    const CWorkspaceRows fileRows = rows.fileRows, resourceRows = rows.resourceRows;
    workspace.GetFileView()->ApplyRows(fileRows);
    QApplication::processEvents();
    const double applyFile = Seconds(t);
    workspace.GetResourceView()->ApplyRows(resourceRows);
    QApplication::processEvents();
    const double applyResource = Seconds(t);
    // The workspace as a whole receives the rows before the filter is rebuilt. This is not timed,
    // hence the restart after it.
    workspace.ApplyRows(std::move(rows));
    QApplication::processEvents();
    t.restart();
    workspace.RebuildFilter(&project);
    QApplication::processEvents();
    const double filter = Seconds(t);
    const double bareFile = BareTree(fileRows);
    const double bareResource = BareTree(resourceRows);
    const int filterRows = workspace.GetFilterView()->GetRowCount();
    std::printf("workspace: file view rows %zu, resource view rows %zu, filter view rows %d\n",
                fileRows.size(), resourceRows.size(), filterRows);
    std::printf("row lists built off the user-interface thread: %.3f s\n", build);
    std::printf("file view tree applied: %.3f s (bare grid with as many rows %.3f s)\n", applyFile, bareFile);
    std::printf("resource view tree applied: %.3f s (bare grid with as many rows %.3f s)\n", applyResource,
                bareResource);
    std::printf("filter rebuild: %.3f s (bare grid with the file view's rows %.3f s)\n", filter, bareFile);
    // The bare grid's times are printed but not judged; the limits are fixed at 0.3 s for each of
    // the four stages.
    return build < 0.3 && applyFile < 0.3 && applyResource < 0.3 && filter < 0.3;
}

// The #define editor on 5,000 entries (a third translated): the listing and the filtered refill, beside
// the bare grid filled with as many rows.
bool BenchDefines() {
    constexpr int defines = 5000;
    // A project of its own keeps these entries and the filter setting below out of the store that
    // main passes on to the next benchmark.
    COpenTestProject project;
    project.SetProperties("Bench", "V", "1", 0x409, 0x407);
    for (int i = 0; i < defines; ++i) {
        CTextPiece id(0x409), text(0x409);
        id.SetText("DEFINE_TEXT_" + std::to_string(i));
        text.SetText("\"Defined text number " + std::to_string(i) + "\"");
        auto* entry = new CHashDefineResource(0, id, text);
        entry->SetFileId(1 + i % kFiles);
        entry->SetNumber(i + 1);
        // Entries 0, 3, 6 up to 4,998 are translated, which makes 1,667 of the 5,000.
        if (i % 3 == 0) {
            CTextPiece target(0x407);
            target.SetText("\"Definierter Text " + std::to_string(i) + "\"");
            entry->GetText().SetTarget(CAppRun(), target);
            entry->UpdateFlags();
        }
        project.GetStore().AddResource(entry);
    }
    CHashDefEditor view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    view.ShowDefines(&project, 0, false, nullptr, false, false);
    QApplication::processEvents();
    const double show = Seconds(t);
    // The setting has to be in place before the second ShowDefines, whose time is the filtered
    // refill.
    project.GetFilterSettings().FilterUntranslated = 1;
    view.ShowDefines(&project, 0, false, nullptr, true, true);
    QApplication::processEvents();
    const double refill = Seconds(t);
    CSftTree grid;
    grid.resize(1000, 700);
    grid.show();
    t.restart();
    grid.SetColumns({{"Status", 20}, {"ID", 120}, {"Original Text", 220}, {"Translated Text", 300}});
    for (CResourceObject* r : project.GetStore().GetResources(TypeHashDefine)) {
        const int row = grid.AddRow();
        grid.SetRowData(row, r);
        grid.SetCellText(row, 1, QString::fromStdString(r->GetIdText()));
        // Another unchecked cast: it relies on every object listed under TypeHashDefine being a
        // CStringTableString as well.
        grid.SetCellText(row, 2,
                         QString::fromStdString(static_cast<CStringTableString*>(r)->GetText().GetText()));
    }
    grid.Sync();
    QApplication::processEvents();
    const double bare = Seconds(t);
    std::printf("#define entries: %d; ShowDefines %.3f s, filtered refill %.3f s (bare grid %.3f s)\n",
                defines, show, refill, bare);
    return show < 0.2 && refill < 0.2;
}

// A generated menu of 2,000 parts: 50 popups on the bar, each with 30 items and a popup of 9 items.
CMenuResource* MakeBenchMenu(CProject& project) {
    CTextPiece id(0x409);
    id.SetSymbol("IDR_BENCH");
    auto* menu = new CMenuResource(0, id);
    // One counter serves popups and items alike, so each part has its own number. The first popup
    // is 1, its items are 2 to 31, the nested popup is 32 with items 33 to 40, and the second
    // popup starts at 41. Fifty times 40 parts makes 2,000.
    int number = 1;
    // Adds the quotes that the script form of a text has, so callers pass the bare text.
    auto text = [](const std::string& t) {
        CTextPiece piece(0x409);
        piece.SetText("\"" + t + "\"");
        return piece;
    };
    // The same number goes into the command id, the text and the item number, and is raised only
    // afterwards. The first item has number 2, so its command is 1002 and its text is "Command
    // &2", a \t escape and "Ctrl+F2".
    auto item = [&](CMenuPopup& popup) {
        CTextPiece command(0x409);
        command.SetText(std::to_string(1000 + number));
        popup
            .AddItem(command,
                     text("Command &" + std::to_string(number) + "\\tCtrl+F" + std::to_string(number % 12)))
            ->SetItemNumber(number);
        ++number;
    };
    for (int p = 0; p < 50; ++p) {
        CMenuPopup* popup = menu->GetRootPopup()->AddPopup(text("&Menu " + std::to_string(p)));
        popup->SetItemNumber(number++);
        for (int i = 0; i < 30; ++i)
            item(*popup);
        CMenuPopup* nested = popup->AddPopup(text("More " + std::to_string(p)));
        nested->SetItemNumber(number++);
        for (int i = 0; i < 8; ++i)
            item(*nested);
    }
    project.GetStore().AddResource(menu);
    return menu;
}

// The menu editor on the generated menu: ShowMenu and one typed character, beside two bare grids filled
// with as many rows and a bare cell and entry changed per character.
bool BenchMenuEditor(CProject& project) {
    CMenuResource* menu = MakeBenchMenu(project);
    CMenuEditor view;
    view.resize(1000, 700);
    view.show();
    view.OnInitialUpdate();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    view.ShowMenu(menu, nullptr);
    QApplication::processEvents();
    const double show = Seconds(t);
    const int rows = view.TargetGrid().GetRowCount();
    // Times one more rebuild on its own, after ShowMenu has finished. The figure is an estimate of
    // the preview's share and is not taken out of the ShowMenu time.
    view.Preview().Rebuild(menu->GetRootPopup());
    const double preview = Seconds(t);

    CSftTree source, target;
    for (CSftTree* grid : {&source, &target}) {
        grid->resize(1000, 300);
        grid->show();
    }
    t.restart();
    for (CSftTree* grid : {&source, &target}) {
        grid->SetColumns({{"Status", 20}, {"ID", 120}, {"Text", 220}});
        // The texts are copied from the editor's target grid into both bare grids, so the
        // reference has the same number of rows and real text widths.
        for (int row = 0; row < rows; ++row) {
            const int added = grid->AddRow();
            grid->SetCellText(added, 1, view.TargetGrid().GetCellText(row, 1));
            grid->SetCellText(added, 2, view.TargetGrid().GetCellText(row, 2));
        }
        grid->Sync();
    }
    QApplication::processEvents();
    const double bare = Seconds(t);

    // The window is activated and the field focused before the restart, so the cost of opening the
    // cell for editing stays out of the time per character.
    view.activateWindow();
    view.BeginCellEdit(rows / 2, MENU_COL_TEXT, true);
    view.TargetField().setFocus();
    QApplication::processEvents();
    t.restart();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(&view.TargetField(), char('a' + i % 26));
    // A total in seconds times 1000, divided by the 100 keys, gives milliseconds for one: 0.5 s in
    // all is 5 ms. Unlike typing in main, this value is already per keystroke.
    const double typing = Seconds(t) * 1000 / 100;
    // The middle row must be a part for which the preview holds an action, since the loop below
    // uses the pointer directly.
    QAction* action = view.Preview().ActionOf(view.GetRowPart(rows / 2));
    t.restart();
    for (int i = 0; i < 100; ++i) {
        // The text grows by one character each round, as the typed field does: round 0 sets "a",
        // round 2 sets "ccc". The cell is read back for the action, so both show the same text.
        target.SetCellText(rows / 2, 2, QString(i + 1, QChar('a' + i % 26)));
        action->setText(target.GetCellText(rows / 2, 2));
    }
    target.Sync();
    const double bareTyping = Seconds(t) * 1000 / 100;
    std::printf("menu editor: %d rows\n", rows);
    std::printf("ShowMenu: %.3f s, of which the preview %.3f s (two bare grids with as many rows %.3f s)\n",
                show, preview, bare);
    std::printf("menu typing: %.2f ms a keystroke (bare cell and entry %.2f ms)\n", typing, bareTyping);
    return show < 0.2 && typing < 20;
}

// Find & Replace over the whole store (after BenchWorkspace added the dialogs and menus).
bool BenchFindReplace(CProject& project) {
    CAppContext* app = AfxGetAppContext();
    // The sink is put back before this function returns, because bar is a local object and the
    // application context would otherwise keep a pointer to a destroyed one.
    COutputSink* previous = app->outputSink;
    COutputControlBar bar;
    bar.resize(1000, 200);
    bar.show();
    app->outputSink = &bar;
    QElapsedTimer t;
    t.start();
    const CFindSummary found =
        project.GetDatabase().FindText(CAppRun(), " 0, 1, 2", "number 1", LookInSource, 0);
    QApplication::processEvents();
    const double find = Seconds(t);
    int scanned = 0;
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
        scanned +=
            static_cast<CStringTableString*>(r)->GetText().GetText().find("number 1") != std::string::npos;
    const double scan = Seconds(t);
    // The sought word is in lower case while Fill wrote "Zieltext", so a match depends on the
    // search ignoring case. The targets are changed for good, so any measurement that needs the
    // generated targets has to come earlier.
    const CFindSummary replaced = project.GetDatabase().ReplaceText(
        CAppRun(), " 2", "zieltext", "Target text", LookInTarget, 0, ReplaceMode::All);
    QApplication::processEvents();
    const double replace = Seconds(t);
    COutputPane* pane = bar.GetPane(OutputPane::FindReplace);
    // Emptied before the restart, so that the bare pane starts without rows and the clearing is
    // not counted.
    pane->Clear();
    t.restart();
    for (int i = 0; i < replaced.matches; ++i)
        pane->AddCells({"file1.rc", "IDS_TEXT", "String Table", "Translated", "Zieltext", "Target text"},
                       nullptr);
    QApplication::processEvents();
    const double barePane = Seconds(t);
    app->outputSink = previous;
    std::printf("find: %d matches (byte scan %d): %.3f s (byte-wise scan of the same texts %.3f s)\n",
                found.matches, scanned, find, scan);
    std::printf("replace all: %d replaced with pane rows: %.3f s (bare pane with as many rows %.3f s)\n",
                replaced.replaced, replace, barePane);
    return find < 0.2 && replace < 1.0;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, as Qt picks its platform plugin there. A value
    // set by the user is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    CTestApp app;
    COpenTestProject project;
    project.SetProperties("Bench", "V", "1", 0x409, 0x407);
    Fill(project);

    double bareFill = 0, bareSort = 0;
    // Runs first, while the store holds the generated strings alone; its fill time is also part of
    // the pass condition at the end.
    BareGrid(project, bareFill, bareSort);

    CStringTableEditor view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    // This call and the event loop after it make up the "open" time, which is judged both against
    // 0.3 s and against three times the bare grid's fill.
    view.ShowStrings(&project, nullptr, 0, false, false, false);
    QApplication::processEvents();
    const double open = Seconds(t);
    const int rows = view.Grid().GetRowCount();

    project.GetFilterSettings().FilterUntranslated = 1;
    t.restart();
    view.ShowStrings(&project, nullptr, 0, false, true, true);
    QApplication::processEvents();
    const double refill = Seconds(t);
    const int filteredRows = view.Grid().GetRowCount();

    // Fills the view again with the fifth argument false, as in the first fill, so the sort does
    // not run on the filtered listing. The restart after it keeps this refill out of the sort
    // time.
    view.ShowStrings(&project, nullptr, 0, false, false, true);
    QApplication::processEvents();
    t.restart();
    view.OnHeaderClicked(3);
    QApplication::processEvents();
    const double sort = Seconds(t);

    view.activateWindow();
    view.TargetField().setFocus();
    QApplication::processEvents();
    t.restart();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(&view.TargetField(), char('a' + i % 26));
    // This is the total for all 100 keys in seconds. The printed line and the check below both
    // divide it: 0.4 s is 4 ms a key and passes the limit of 0.005 s.
    const double typing = Seconds(t);

    std::printf("entries: %d, rows shown: %d, filtered rows: %d\n", kEntries, rows, filteredRows);
    std::printf("bare grid fill: %.3f s, bare grid sort: %.3f s\n", bareFill, bareSort);
    std::printf("ShowStrings \"General\": %.3f s (%.1f x the bare grid)\n", open, open / bareFill);
    std::printf("filtered refill: %.3f s (%.1f x the bare grid)\n", refill, refill / bareFill);
    std::printf("header sort: %.3f s (bare grid %.3f s)\n", sort, bareSort);
    std::printf("typing: %.2f ms a keystroke\n", typing * 1000 / 100);
    // The order matters: each call leaves its changes in the shared project, and the search needs
    // the resources that BenchWorkspace adds. Results are kept in variables, so one missed target
    // does not stop the later benchmarks.
    const bool menuOk = BenchMenuEditor(project);
    const bool workspaceOk = BenchWorkspace(project);
    const bool definesOk = BenchDefines();
    const bool findOk = BenchFindReplace(project);
    const HexTimes hex = BenchHexView();
    std::printf(
        "hex view, 16 MB: one screen %.2f ms, Page Down %.2f ms (painter with prepared texts %.2f ms)\n",
        hex.paint, hex.pageDown, hex.reference);
    // The ratio to the bare fill ties the first fill to the speed of the machine, while the other
    // limits are absolute. With a bare fill of 0.05 s the first fill must stay below 0.15 s.
    const bool ok = open < 0.3 && refill < 0.3 && open < 3 * bareFill && sort < 0.1 && typing / 100 < 0.005 &&
                    menuOk && workspaceOk && findOk && definesOk && hex.paint < 10 && hex.pageDown < 10;
    std::printf("%s\n", ok ? "within the targets" : "OUTSIDE the targets");
    // The exit code lets a script tell a run within the targets from one outside them without
    // reading the output.
    return ok ? 0 : 1;
}
