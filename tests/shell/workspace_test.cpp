// The project workspace: the order of sibling rows, the rows of the file, resource and filter views,
// the status commands on a row, opening from a row, and the bar in the main window.
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>

#include "editors/hashdefeditor.h"
#include "editors/hexarea.h"
#include "editors/hexview.h"
#include "editors/hexviewregistration.h"
#include "editors/stringedit.h"
#include "editors/stringtableeditor.h"
#include "editors/stringtableregistration.h"
#include "editors/versioneditorsregistration.h"
#include "host/editoropener.h"
#include "host/itemorder.h"
#include "model/graphicresource.h"
#include "model/languagelist.h"
#include "model/resourcekinds.h"
#include "platform/core/resstrings.h"
#include "project/projectfile.h"
#include "resources/stringids.h"
#include "shell/mainframe.h"
#include "shell/outputbar.h"
#include "shell/pluginclass.h"
#include "shell/workspacewnd.h"
#include "tests/shell/shelltest.h"
#include "tests/shell/workspacetest.h"
#include "tests/support/filekeys.h"
#include "tests/support/qt/screenshots.h"

namespace {

const std::string kAppScript = "/work/project/app.rc";
const std::string kOther = "/work/project/other.rc";
const std::string kCond = "/work/project/cond.rc";
const std::string kHeader = "/work/project/resource.h";

// One line per row: indentation by level, the texts, "+" for a parent mark, the key.
std::string Dump(const CWorkspaceRows& rows) {
    std::ostringstream out;
    for (const CWorkspaceRow& row : rows) {
        out << std::string(std::size_t(row.level) * 2, ' ') << row.text;
        if (!row.path.empty()) out << " | " << row.path;
        if (row.parent) out << " +";
        if (row.hasKey)
            out << " {" << row.key.KeyNumber << "," << row.key.KeyItem << "," << row.key.KeyType << "}";
        out << "\n";
    }
    return out.str();
}

// The same dump read back from a tree.
std::string Dump(const CProjectView& view) {
    CWorkspaceRows rows;
    for (int r = 0; r < view.GetRowCount(); ++r) {
        CWorkspaceRow row;
        row.text = view.GetCellText(r, 0).toStdString();
        row.path = view.GetCellText(r, 1).toStdString();
        row.level = view.GetRowLevel(r);
        row.parent = view.GetParentMark(r);
        if (const CResourceKey* key = view.GetRowKey(r)) {
            row.hasKey = true;
            row.key = *key;
        }
        rows.push_back(row);
    }
    return Dump(rows);
}

std::string Name(int kind) {
    return GetResourceTypeName(kind);
}

TEST(ItemOrderTest, NumbersFirstThenTextsThenTheGroupRows) {
    std::vector<QString> texts = {"10", "9", "ABOUT", "100 A", "Dependents"};
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return ItemSort(a, b) < 0; });
    EXPECT_EQ(texts, (std::vector<QString>{"9", "10", "100 A", "ABOUT", "Dependents"}));
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"0", "5", 1},                                 // 0 reads as no number
        {"0", "ABOUT", -1},                            // and sorts among the plain texts
        {"Conditional Resource(s)", "Dependents", -1}, // the two group rows last, in this order
        {"Zeta", "Conditional Resource(s)", -1},       //
        {"abc", "abc", 0},                             //
        {"007 Bond", "7", 0},                          // equal numbers
    };
    for (const Case& c : cases) {
        const int result = ItemSort(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
    EXPECT_NE(ItemSort("abc", "ABC"), 0); // case-sensitive
}

TEST(ProjectViewTest, SortingASubtreeLeavesTheRestAndMinusOneSortsEveryLevel) {
    CTestApp app;
    CProjectView view;
    CWorkspaceRows rows;
    for (auto [text, level] : std::vector<std::pair<const char*, int>>{
             {"Zeta", 0}, {"10", 1}, {"9", 1}, {"Alpha", 0}, {"b", 1}, {"a", 1}}) {
        CWorkspaceRow row;
        row.text = text;
        row.level = level;
        row.parent = level == 0;
        rows.push_back(row);
    }
    view.ApplyRows(rows);
    view.SortChildren(0);
    auto texts = [&] {
        std::string all;
        for (int r = 0; r < view.GetRowCount(); ++r)
            all += view.GetCellText(r, 0).toStdString() + " ";
        return all;
    };
    EXPECT_EQ(texts(), "Zeta 9 10 Alpha b a ");
    view.SortChildren(-1);
    EXPECT_EQ(texts(), "Alpha a b Zeta 9 10 ");
    // GetCellText of a column the tree does not have.
    EXPECT_EQ(view.GetCellText(0, 5), "");
    EXPECT_EQ(CProjectView::GetKindPicture(TypeNone), 0u);
    EXPECT_FALSE(LoadResourcePicture(CProjectView::GetKindPicture(TypeDialog)).isNull());
}

TEST(ProjectViewTest, TheFirstColumnFitsItsWidestRowAmongManyShortOnes) {
    CTestApp app;
    // The widest row is not the one with the most characters, nor on the top level; a text beyond 7-bit
    // characters is measured as it is. Many short rows surround them.
    const std::vector<std::pair<std::string, int>> widest = {
        {"WWWWWWWWWWWWWWWWWWWW", 0},
        {"MMMMMMMMMMMMMMMMM", 3},
        {"\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4"
         "\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc",
         1}};
    for (std::size_t chosen = 0; chosen < widest.size(); ++chosen) {
        CProjectView view;
        CWorkspaceRows rows;
        auto add = [&rows](const std::string& text, int level) {
            CWorkspaceRow row;
            row.text = text;
            row.level = level;
            rows.push_back(row);
        };
        for (int i = 0; i < 500; ++i)
            add("IDS_" + std::to_string(i), i % 3);
        add(std::string(40, 'i'), 0);
        add(widest[chosen].first, widest[chosen].second);
        view.ApplyRows(rows);
        const QFontMetrics metrics(view.font());
        int expected = 0;
        for (const CWorkspaceRow& row : rows)
            expected = std::max(expected, (row.level + 1) * 16 + 16 + 12 +
                                              metrics.horizontalAdvance(QString::fromStdString(row.text)));
        EXPECT_EQ(view.columnWidth(0), expected) << widest[chosen].first;
    }
}

TEST(ProjectViewTest, EveryKindShowsAPictureOfItsOwn) {
    CTestApp app;
    std::set<UINT> pictures;
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        const UINT picture = CProjectView::GetKindPicture(kind.type);
        EXPECT_EQ(picture, kind.picture);
        EXPECT_TRUE(pictures.insert(picture).second);
        EXPECT_FALSE(LoadResourcePicture(picture).isNull());
    }
    for (int code : {-1, int(TypeNone), 42})
        EXPECT_EQ(CProjectView::GetKindPicture(code), 0u) << code;
}

// Two files with string tables, a conditional string table, a file with only conditional resources,
// a menu, user resources and a dependent header.
class WorkspaceRowsTest : public workspacetest::ProjectFixture {
protected:
    void SetUp() override {
        a = AddEntry(kAppScript, "IDS_A", 1);
        b = AddEntry(kAppScript, "IDS_B", 2);
        c = AddEntry(kAppScript, "IDS_C", 3, true);
        about = AddResource<CDialogResource>(kAppScript, "IDD_ABOUT", 1, false);
        x = AddEntry(kOther, "IDS_X", 10);
        menu = AddResource<CMenuResource>(kOther, "IDR_MAIN", 1, false);
        CTextPiece typeName(0x409);
        typeName.SetText("BLOB");
        blob = AddResource<CUserResource>(kOther, "IDR_BLOB", 1, false, typeName);
        cond = AddResource<CDialogResource>(kCond, "IDD_COND", 2, true);
        project.GetStore().RegisterIncludedFile(kAppScript, kHeader);
        project.GetStore().RegisterIncludedFile("/work/project/gone.rc", kHeader);
        appId = a->GetFileId();
        otherId = x->GetFileId();
    }
    std::string Key(int number, int type) {
        return " {" + std::to_string(number) + ",0," + std::to_string(type) + "}";
    }
    std::string ExpectedFileRows() {
        const std::string st = Name(TypeStringTable);
        return "app.rc | /work/project +\n"
               "  " +
               Name(TypeDialog) +
               " +\n"
               "    IDD_ABOUT" +
               Key(1, TypeDialog) +
               "\n"
               "  " +
               st +
               " +\n"
               "    " +
               st + Key(appId * 2, TypeStringTable) +
               "\n"
               "  Conditional Resource(s) +\n"
               "    " +
               st +
               " +\n"
               "      " +
               st + Key(appId * 2 + 1, TypeStringTable) +
               "\n"
               "  Dependents +\n"
               "    resource.h | /work/project\n"
               "cond.rc | /work/project +\n"
               "  Conditional Resource(s) +\n"
               "    " +
               Name(TypeDialog) +
               " +\n"
               "      IDD_COND" +
               Key(2, TypeDialog) +
               "\n"
               "other.rc | /work/project +\n"
               "  " +
               Name(TypeMenu) +
               " +\n"
               "    IDR_MAIN" +
               Key(1, TypeMenu) +
               "\n"
               "  " +
               st +
               " +\n"
               "    " +
               st + Key(otherId * 2, TypeStringTable) +
               "\n"
               "  " +
               Name(TypeUserResource) +
               " +\n"
               "    BLOB +\n"
               "      IDR_BLOB" +
               Key(1, TypeUserResource) + "\n";
    }

    CStringTableString *a = nullptr, *b = nullptr, *c = nullptr, *x = nullptr;
    CDialogResource *about = nullptr, *cond = nullptr;
    CMenuResource* menu = nullptr;
    CUserResource* blob = nullptr;
    int appId = 0, otherId = 0;
};

TEST_F(WorkspaceRowsTest, TheFileViewGroupsByFileAndRegistersItsKeys) {
    const CWorkspaceRows rows = BuildFileViewRows(&project);
    EXPECT_EQ(Dump(rows), ExpectedFileRows());
    // The keys lead back: a group row to its number (file id and conditional bit), a resource to itself.
    const auto group = project.FindResource(CResourceKey(appId * 2 + 1, 0, TypeStringTable));
    ASSERT_TRUE(group);
    EXPECT_EQ(std::get<std::int32_t>(*group), appId * 2 + 1);
    const auto dialog = project.FindResource(CResourceKey(2, 0, TypeDialog));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(std::get<CResourceObject*>(*dialog), cond);

    // The tree shows the rows collapsed; the statistics rows are the tree rows.
    CFileView view;
    view.ApplyRows(rows);
    EXPECT_EQ(Dump(view), Dump(rows));
    for (int r = 0; r < view.GetRowCount(); ++r)
        EXPECT_FALSE(view.IsRowExpanded(r)) << r;
    FillStatsRows(rows, project.GetStatsRows());
    const CStatsRowList& stats = project.GetStatsRows();
    ASSERT_EQ(stats.GetCount(), std::size_t(view.GetRowCount()) + 1); // with "Project Total"
    for (int r = 0; r < view.GetRowCount(); ++r) {
        const CStatsRow& row = stats.GetRow(std::size_t(r) + 1);
        EXPECT_EQ(row.GetFirstText(), view.GetCellText(r, 0).toStdString());
        EXPECT_EQ(row.GetLevel(), view.GetRowLevel(r));
    }
    EXPECT_EQ(stats.GetRow(0).GetResources(kStatsTotal), 4 + 4); // four resources, four entries

    // Without source files, or without a project.
    CProject empty;
    EXPECT_EQ(Dump(BuildFileViewRows(&empty)), "Unrecognized or Empty Resource(s)\n");
    EXPECT_EQ(Dump(BuildResourceViewRows(&empty)), "Unrecognized or Empty Resource(s)\n");
    EXPECT_TRUE(BuildFileViewRows(nullptr).empty());
}

TEST_F(WorkspaceRowsTest, TheResourceViewHasOneGroupPerConditionalBit) {
    const std::string st = Name(TypeStringTable);
    EXPECT_EQ(Dump(BuildResourceViewRows(&project)),
              Name(TypeDialog) + " +\n  IDD_ABOUT" + Key(1, TypeDialog) + "\n" + Name(TypeMenu) +
                  " +\n  IDR_MAIN" + Key(1, TypeMenu) + "\n" + st + " +\n  " + st + Key(0, TypeStringTable) +
                  "\n" + Name(TypeUserResource) + " +\n  BLOB +\n    IDR_BLOB" + Key(1, TypeUserResource) +
                  "\nConditional Resource(s) +\n  " + Name(TypeDialog) + " +\n    IDD_COND" +
                  Key(2, TypeDialog) + "\n  " + st + " +\n    " + st + Key(1, TypeStringTable) + "\n");
    const auto whole = project.FindResource(CResourceKey(1, 0, TypeStringTable));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::get<std::int32_t>(*whole), 1);
    EXPECT_EQ(project.GetSubItems(CResourceKey(0, 0, TypeStringTable))->size(), 3u);
}

// The workspace builds its two views side by side: the rows, and what every key of them names, are
// those of building one after the other, the whole-kind string-table rows only the resource view has
// among them.
TEST_F(WorkspaceRowsTest, TheViewsBuiltSideBySideAreThoseBuiltOneAfterTheOther) {
    project.ClearResourceIndex();
    const CWorkspaceRows fileRows = BuildFileViewRows(&project);
    const CWorkspaceRows resourceRows = BuildResourceViewRows(&project);
    std::vector<std::pair<CResourceKey, std::optional<CIndexValue>>> named;
    for (const CWorkspaceRows* rows : {&fileRows, &resourceRows})
        for (const CWorkspaceRow& row : *rows)
            if (row.hasKey) named.emplace_back(row.key, project.LookupResource(row.key));
    ASSERT_TRUE(project.LookupResource(CResourceKey(0, 0, TypeStringTable)));
    ASSERT_TRUE(project.LookupResource(CResourceKey(1, 0, TypeStringTable)));

    const CWorkspaceRowSet both = CProjectWorkspaceWnd::BuildRows(&project);
    EXPECT_EQ(Dump(both.fileRows), Dump(fileRows));
    EXPECT_EQ(Dump(both.resourceRows), Dump(resourceRows));
    for (const auto& [key, value] : named)
        EXPECT_EQ(project.LookupResource(key), value) << key.KeyNumber << "," << key.KeyType;
}

// The file view's string-table groups, per file and per conditional bit, count for the statistics what
// the store counts for the same group; a #define entry of one file and a second file's strings with it.
TEST_F(WorkspaceRowsTest, EveryEntryGroupOfTheFileViewCountsWhatTheStoreCountsForIt) {
    AddEntry(kOther, "IDS_Y", 11);
    AddEntry(kOther, "IDS_Z", 12, true);
    CTextPiece value(0x409);
    value.SetText("\"a define of three words\"");
    AddResource<CHashDefineResource>(kAppScript, "IDS_DEFINED", 1, false, value);
    int groups = 0;
    for (const CWorkspaceRow& row : BuildFileViewRows(&project)) {
        if (!row.hasKey || (row.kind != TypeStringTable && row.kind != TypeHashDefine)) continue;
        SCOPED_TRACE(row.text + " " + std::to_string(row.key.KeyNumber));
        int words = -1, count = -1;
        project.GetStore().GetStringStats(row.kind, row.key.KeyNumber, words, count);
        EXPECT_GT(count, 0);
        EXPECT_EQ(row.words, words);
        EXPECT_EQ(row.resources, count);
        EXPECT_EQ(row.items, count);
        ++groups;
    }
    EXPECT_EQ(groups, 5); // app.rc: strings, conditional strings, defines; other.rc: strings, conditional
}

TEST_F(WorkspaceRowsTest, TheFilterKeepsPassingRowsAndTheGroupsAboveThem) {
    // Only Untranslated passes (the initial filter). The strings of app.rc are translated, all of
    // other.rc is translated: other.rc goes, app.rc loses its empty string-table kind but keeps its
    // untranslated dialog, its conditional strings and its dependents.
    SetTarget(a, "A");
    SetTarget(b, "B");
    SetTarget(x, "X");
    menu->GetFlags().SetBits(Translated);
    blob->GetFlags().SetBits(Translated);
    const CWorkspaceRows base = BuildFileViewRows(&project);
    const std::string st = Name(TypeStringTable);
    EXPECT_EQ(Dump(BuildFilterRows(project, base)),
              "app.rc +\n  " + Name(TypeDialog) + " +\n    IDD_ABOUT" + Key(1, TypeDialog) +
                  "\n  Conditional Resource(s) +\n    " + st + " +\n      " + st +
                  Key(appId * 2 + 1, TypeStringTable) +
                  "\n  Dependents +\n    resource.h\ncond.rc +\n  Conditional Resource(s) +\n    " +
                  Name(TypeDialog) + " +\n      IDD_COND" + Key(2, TypeDialog) + "\n");

    // A keyed row whose state the project does not know is left out, whatever the row before it.
    CWorkspaceRows unknown = {base[0], base[1], base[2], base[2]};
    unknown[3].text = "IDD_UNKNOWN";
    unknown[3].key = CResourceKey(99, 0, TypeDialog);
    EXPECT_EQ(Dump(BuildFilterRows(project, unknown)),
              "app.rc +\n  " + Name(TypeDialog) + " +\n    IDD_ABOUT" + Key(1, TypeDialog) + "\n");
    unknown.erase(unknown.begin() + 2);
    EXPECT_EQ(Dump(BuildFilterRows(project, unknown)), "");
}

TEST(PruneEmptyGroupsTest, RemovesTheChainOfEmptyParentsDownToTheStopLevel) {
    auto rows = [](std::initializer_list<int> levels) {
        CWorkspaceRows made;
        for (int level : levels) {
            CWorkspaceRow row;
            row.level = level;
            row.parent = true;
            made.push_back(row);
        }
        return made;
    };
    struct Case {
        std::initializer_list<int> levels;
        int row, stop;
        std::size_t left;
    };
    const Case cases[] = {
        {{0, 1, 2}, 2, 2, 2},  // the empty group goes, its parent (the new row's parent) stays
        {{0, 1, 2}, 2, -1, 0}, // at the end every empty parent goes
        {{0, 1, 1}, 2, 0, 2},  // only a parent directly above it, never its sibling
        {{0, 1}, 9, 1, 1},     // an index beyond the rows means the last row
    };
    for (const Case& c : cases) {
        CWorkspaceRows made = rows(c.levels);
        PruneEmptyGroups(made, c.row, c.stop);
        EXPECT_EQ(made.size(), c.left) << c.row << " " << c.stop;
    }
}

// The workspace in a main window of its own, editors opened into it.
class WorkspaceWindowTest : public WorkspaceRowsTest {
protected:
    void SetUp() override {
        WorkspaceRowsTest::SetUp();
        winApp.SetMainWnd(&frame);
        frame.resize(1000, 640);
        frame.show();
        RegisterStringTableEditor(opener);
        workspace.GetFileView()->SetEditorOpener(&opener);
        workspace.RefreshViews(&project);
    }
    void TearDown() override {
        for (const auto& t : winApp.GetDocTemplates())
            t->CloseAllDocuments();
        QApplication::processEvents();
    }
    int RowWithKey(const CProjectView& view, const CResourceKey& key) {
        for (int r = 0; r < view.GetRowCount(); ++r)
            if (view.GetRowKey(r) && *view.GetRowKey(r) == key) return r;
        return -1;
    }
    std::size_t TableDocuments() { return opener.GetTemplate(TypeStringTable)->GetDocuments().size(); }

    CWinApp winApp;
    CMDIFrameWnd frame;
    CEditorOpener opener{winApp, [this] { return &project; }};
    CProjectWorkspaceWnd workspace;
};

TEST_F(WorkspaceWindowTest, LockUnlockOnAGroupSwapsEachEntryAndUntranslateAsksFirst) {
    CFileView& view = *workspace.GetFileView();
    EXPECT_EQ(Dump(view), ExpectedFileRows());
    // The rows were built off the user-interface thread.
    EXPECT_EQ(app.workerCaptions.size(), 1u);
    EXPECT_TRUE(app.lastPassOnOtherThread);
    SetTarget(a, "A", Locked);
    SetTarget(b, "B");
    const int group = RowWithKey(view, CResourceKey(appId * 2, 0, TypeStringTable));
    ASSERT_GE(group, 0);
    view.SetRememberedRow(group);
    view.ExecuteCommand(ID_WORKSPACE_LOCK_UNLOCK);
    EXPECT_FALSE(a->GetText().IsLocked());
    EXPECT_TRUE(b->GetText().IsLocked());
    EXPECT_TRUE(a->IsModified() && b->IsModified());
    EXPECT_EQ(view.GetRememberedRow(), -1);
    // The group's editor was opened for the change.
    ASSERT_EQ(TableDocuments(), 1u);
    auto* document = static_cast<CResourceDoc*>(opener.GetTemplate(TypeStringTable)->GetDocuments()[0]);
    EXPECT_EQ(document->GetFileIndex(), appId);

    // Untranslate asks question 129; No changes nothing and keeps the row; Yes untranslates the
    // unlocked entry.
    view.SetRememberedRow(group);
    app.fakePrompts.answers = {IDNO};
    view.RunStatusCommand(ID_WORKSPACE_UNTRANSLATE);
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], LoadResString(IDS_CONFIRM_OPERATION));
    EXPECT_TRUE(a->GetText().IsTranslated());
    EXPECT_EQ(view.GetRememberedRow(), group);
    app.fakePrompts.answers = {IDYES};
    view.RunStatusCommand(ID_WORKSPACE_UNTRANSLATE);
    EXPECT_FALSE(a->GetText().IsTranslated());
    EXPECT_TRUE(b->GetText().IsTranslated()); // locked
    // A row without a key offers no menu and changes nothing; a key the project does not know neither.
    EXPECT_EQ(view.MakeContextMenu(0), nullptr);
    ASSERT_NE(view.MakeContextMenu(group), nullptr);
    EXPECT_EQ(view.MakeContextMenu(group)->actions().size(), 4);
    const CResourceKey unknown(12345, 0, TypeDialog);
    view.OpenResource(&unknown);
    EXPECT_EQ(frame.GetChildFrames().size(), 1u);
    // The filter view: 3142 with Refresh on a keyed row, Refresh alone elsewhere; it opens the
    // string tables filtered.
    CFilterView& filter = *workspace.GetFilterView();
    // A rebuild of the filter rows after a pass walks every resource: on the worker thread.
    app.workerCaptions.clear();
    const int filterRows = filter.GetRowCount();
    workspace.RebuildFilter(&project);
    EXPECT_EQ(app.workerCaptions.size(), 1u);
    EXPECT_TRUE(app.lastPassOnOtherThread);
    EXPECT_EQ(filter.GetRowCount(), filterRows);
    EXPECT_EQ(filter.MakeContextMenu(-1)->actions().size(), 1);
    const CResourceKey conditional(appId * 2 + 1, 0, TypeStringTable);
    const int filterRow = RowWithKey(filter, conditional);
    ASSERT_GE(filterRow, 0);
    EXPECT_EQ(filter.MakeContextMenu(filterRow)->actions().size(), 6);
    filter.SetEditorOpener(&opener);
    filter.OpenResource(filter.GetRowKey(filterRow));
    EXPECT_EQ(frame.MDIGetActive()->GetActiveDocument()->GetTitle(),
              QString::fromStdString("String Table (" + kAppScript + ", Conditional, Filtered)"));
}

// The keys the context menu shows work on the current row, and the tree opens from the keyboard.
TEST_F(WorkspaceWindowTest, TheStatusKeysAndTheExpandKeysWorkInTheTree) {
    CFileView& view = *workspace.GetFileView();
    SetTarget(a, "A");
    SetTarget(b, "B");
    const int group = RowWithKey(view, CResourceKey(appId * 2, 0, TypeStringTable));
    ASSERT_GE(group, 0);
    view.setFocus();
    view.SetCaretRow(group);
    QTest::keyClick(&view, Qt::Key_F8);
    EXPECT_TRUE(a->GetText().IsLocked() && b->GetText().IsLocked());
    QTest::keyClick(&view, Qt::Key_F8);
    EXPECT_FALSE(a->GetText().IsLocked());
    QTest::keyClick(&view, Qt::Key_F10);
    EXPECT_TRUE(a->GetText().IsFinalized());

    int parent = 0;
    while (parent < view.GetRowCount() && !view.GetParentMark(parent))
        ++parent;
    ASSERT_LT(parent, view.GetRowCount());
    view.CollapseRow(parent);
    view.SetCaretRow(parent);
    const struct {
        Qt::Key key;
        bool expanded;
    } steps[] = {{Qt::Key_Right, true}, {Qt::Key_Minus, false}, {Qt::Key_Plus, true}, {Qt::Key_Left, false}};
    for (const auto& step : steps) {
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(view.IsRowExpanded(parent), step.expanded) << step.key;
        EXPECT_EQ(view.GetCaretRow(), parent);
    }
    view.ExpandRow(parent);
    view.SetCaretRow(parent + 1);
    QTest::keyClick(&view, Qt::Key_Left); // a child row: to its parent
    EXPECT_EQ(view.GetCaretRow(), parent);
    // The file and resource trees, opened from the keyboard.
    for (CProjectView* tree :
         {static_cast<CProjectView*>(&view), static_cast<CProjectView*>(workspace.GetResourceView())}) {
        tree->setFocus();
        for (int r = 0; r < tree->GetRowCount(); ++r) {
            tree->SetCaretRow(r);
            QTest::keyClick(tree, Qt::Key_Right);
        }
        EXPECT_TRUE(tree->IsRowExpanded(0));
    }
    workspace.resize(360, 480);
    workspace.show();
    testshots::Save(workspace, "workspace", "file_view_expanded");
    workspace.GetTabWnd()->setCurrentIndex(1);
    testshots::Save(workspace, "workspace", "resource_view_expanded");
}

TEST_F(WorkspaceWindowTest, UntranslateOnAnImageRowGivesItAFreshCopyOfTheSource) {
    auto* logo = AddResource<CBitmapResource>(kOther, "IDB_LOGO", 1, false);
    const std::string bytes = ReadFileBytes(FixturePath("plugin/sample.bmp"));
    logo->SetSourceData(std::vector<BYTE>(bytes.begin(), bytes.end()));
    ASSERT_NE(logo->GetImage(&project.GetDatabase(), CGraphicResource::Target), nullptr);
    logo->SetTranslated(true);
    workspace.RefreshViews(&project);
    CFileView& view = *workspace.GetFileView();
    view.SetCaretRow(RowWithKey(view, CResourceKey(1, 0, TypeBitmap)));
    app.fakePrompts.answers = {IDYES};
    view.ExecuteCommand(ID_WORKSPACE_UNTRANSLATE);
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_TRUE(logo->GetFlags().Test(Untranslated));
    EXPECT_NE(logo->GetTargetImage(), nullptr);
    EXPECT_EQ(frame.GetChildFrames().size(), 0u); // no image editor registered: nothing opens
}

// A flag command changes what open editors show: each shows the change, and what one held typed is
// stored before the change, not over it. (A hex view kept the bytes an Untranslate freed and painted
// them; an open #define editor stayed writable after Lock.)
TEST_F(WorkspaceWindowTest, FlagCommandsRefreshTheOpenEditorsOfWhatTheyChange) {
    RegisterHexView(opener);
    RegisterHashDefEditor(opener);
    blob->SetFromScript(false);
    blob->SetSourceData({'s', 'r', 'c'});
    blob->TargetData = std::vector<BYTE>(64, 0x41);
    CTextPiece name(0x409), value(0x409);
    name.SetText("APP_TITLE");
    name.SetFileKey(GetFileKey(kAppScript));
    value.SetText("\"Title\"");
    auto* define = new CHashDefineResource(0, name, value);
    define->SetFileId(appId);
    define->SetNumber(1);
    project.GetStore().AddResource(define);
    SetTarget(define, "Titel");
    workspace.RefreshViews(&project);
    CFileView& view = *workspace.GetFileView();
    app.fakePrompts.answers = {IDYES, IDYES};

    // The hex view of the user resource, open when its translation is dropped.
    const CResourceKey blobKey(1, 0, TypeUserResource);
    view.OpenResource(&blobKey);
    ASSERT_EQ(opener.GetTemplate(TypeUserResource)->GetDocuments().size(), 1u);
    auto& hex =
        *static_cast<CHexView*>(opener.GetTemplate(TypeUserResource)->GetDocuments()[0]->GetFirstView());
    ASSERT_EQ(hex.Area().GetData(), blob->TargetData->data());
    view.SetRememberedRow(RowWithKey(view, blobKey));
    view.ExecuteCommand(ID_WORKSPACE_UNTRANSLATE);
    hex.Area().grab(); // a paint of the bytes shown
    EXPECT_TRUE(blob->GetFlags().Test(Untranslated));
    ASSERT_TRUE(blob->TargetData.has_value());
    EXPECT_EQ(hex.Area().GetData(), blob->TargetData->data());
    testshots::Save(frame, "workspace", "hexview-after-untranslate");

    // The #define editor of the group: read-only rows after Lock.
    const int group = RowWithKey(view, CResourceKey(appId * 2, 0, TypeHashDefine));
    ASSERT_GE(group, 0);
    view.SetRememberedRow(group);
    view.ExecuteCommand(ID_WORKSPACE_LOCK_UNLOCK);
    ASSERT_TRUE(define->GetText().IsLocked());
    ASSERT_EQ(opener.GetTemplate(TypeHashDefine)->GetDocuments().size(), 1u);
    auto& defines =
        *static_cast<CHashDefEditor*>(opener.GetTemplate(TypeHashDefine)->GetDocuments()[0]->GetFirstView());
    ASSERT_EQ(defines.Grid().GetRowCount(), 1);
    EXPECT_TRUE(defines.Grid().IsRowReadOnly(0));
    view.SetRememberedRow(group);
    view.ExecuteCommand(ID_WORKSPACE_LOCK_UNLOCK);
    EXPECT_FALSE(defines.Grid().IsRowReadOnly(0));

    // A text typed into the editor is stored before Untranslate, which then drops it; the editor shows
    // the untranslated entry and holds nothing that could store the old text again.
    defines.BeginCellEdit(0, COL_TARGET, false);
    ASSERT_NE(defines.GetInPlaceEditor(), nullptr);
    defines.GetInPlaceEditor()->setText("\"Typed\"");
    view.SetRememberedRow(group);
    view.ExecuteCommand(ID_WORKSPACE_UNTRANSLATE);
    EXPECT_FALSE(define->GetText().IsTranslated());
    EXPECT_EQ(defines.GetInPlaceEditor(), nullptr);
    EXPECT_NE(defines.Grid().GetCellText(0, COL_TARGET).toStdString().find("Title"), std::string::npos);
    for (const auto& t : winApp.GetDocTemplates())
        t->CloseAllDocuments();
    EXPECT_FALSE(define->GetText().IsTranslated());
}

TEST_F(WorkspaceWindowTest, DoubleClickOnAStringTableRowOpensItsEditorMaximisedOnce) {
    CFileView& view = *workspace.GetFileView();
    workspace.resize(400, 500);
    workspace.show();
    const int group = RowWithKey(view, CResourceKey(otherId * 2, 0, TypeStringTable));
    ASSERT_GE(group, 0);
    for (int r = 0; r < group; ++r)
        if (view.GetParentMark(r)) view.ExpandRow(r);
    QApplication::processEvents();
    auto doubleClick = [&] {
        QRect rect;
        ASSERT_TRUE(view.GetCellRect(group, 0, rect));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    };
    doubleClick();
    ASSERT_EQ(TableDocuments(), 1u);
    auto* document = static_cast<CResourceDoc*>(opener.GetTemplate(TypeStringTable)->GetDocuments()[0]);
    EXPECT_EQ(document->GetTitle(), QString::fromStdString("String Table (" + kOther + ")"));
    EXPECT_TRUE(frame.MDIGetActive()->GetSubWindow()->isMaximized());
    auto* editor = static_cast<CStringTableEditor*>(document->GetFirstView());
    EXPECT_EQ(editor->Grid().GetRowCount(), 1);
    doubleClick();
    EXPECT_EQ(TableDocuments(), 1u);
    EXPECT_EQ(frame.MDIGetActive()->GetActiveDocument(), document);
    // A group row expands instead.
    QRect rect;
    ASSERT_TRUE(view.GetCellRect(0, 0, rect));
    const bool expanded = view.IsRowExpanded(0);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_NE(view.IsRowExpanded(0), expanded);
}

TEST_F(WorkspaceRowsTest, ASavedAndReopenedProjectShowsTheSameFileViewRows) {
    const std::string before = Dump(BuildFileViewRows(&project));
    CTempDir dir;
    const std::string path = dir.File("rows.loc");
    CProjectFileStamp stamp;
    std::string error;
    ASSERT_TRUE(CProjectFile::Save(CAppRun(), project, path, stamp, error)) << error;
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    CProjectWorkspaceWnd workspace;
    workspace.Reset(&reopened);
    EXPECT_EQ(Dump(*workspace.GetFileView()), before);
    EXPECT_EQ(reopened.GetStatsRows().GetCount(), std::size_t(workspace.GetFileView()->GetRowCount()) + 1);
}

// Resources read from a module in another language than the project's source name their language in
// the trees; resources in the source language and those of scripts do not.
class WorkspaceLanguagesTest : public workspacetest::ProjectFixture {
protected:
    void SetUp() override { app.languageList.LoadDefaults(); }
    template <class Resource> Resource* FromModule(const std::string& id, int number, LANGID language) {
        auto* resource = AddResource<Resource>(kModule, id, number, false);
        resource->SetFromScript(false);
        resource->SetBinaryWord(language);
        return resource;
    }
    CStringTableString* EntryFromModule(const std::string& id, int number, LANGID language) {
        CStringTableString* entry = AddEntry(kModule, id, number);
        entry->SetFromScript(false);
        entry->SetBinaryWord(language);
        return entry;
    }
    const std::string kModule = "/work/project/app.dll";
};

TEST_F(WorkspaceLanguagesTest, RowsOfAnotherLanguageNameIt) {
    FromModule<CDialogResource>("100", 1, 0x0409);
    FromModule<CDialogResource>("101", 2, 0x0407);
    FromModule<CMenuResource>("200", 1, 0x0419);
    EntryFromModule("1", 1, 0x0409);
    EntryFromModule("17", 2, 0x0407);
    AddResource<CDialogResource>(kAppScript, "IDD_ABOUT", 3, false);
    const CWorkspaceRows rows = BuildFileViewRows(&project);
    const std::string dump = Dump(rows);
    for (const std::string& row : std::vector<std::string>{
             "    100 {", "    101 [German (Germany)] {", "    200 [Russian] {",
             "    " + Name(TypeStringTable) + " [German (Germany), English (USA)] {", "    IDD_ABOUT {"})
        EXPECT_NE(dump.find(row), std::string::npos) << row << " in\n" << dump;
    EXPECT_NE(Dump(BuildResourceViewRows(&project)).find("  101 [German (Germany)] {"), std::string::npos);

    // As the translator sees it.
    CFileView view;
    view.ApplyRows(rows);
    for (int r = 0; r < view.GetRowCount(); ++r)
        view.ExpandRow(r, true);
    view.resize(420, 320);
    view.show();
    testshots::Save(view, "shell", "workspace-languages");
}

// The program's main window: the workspace bar in place, filled, beside an open editor.
class WorkspaceInMainWindowTest : public WorkspaceRowsTest {
protected:
    void TearDown() override { shelltest::Settle(); }
    shelltest::ScopedRegistry m_registry;
};

TEST_F(WorkspaceInMainWindowTest, TheBarHasItsThreeTabsAndOpensFromTheOutputPanes) {
    shelltest::RegisterClassKeys(kParserPluginClass);
    auto tramvik = std::make_unique<CTramvikApp>();
    tramvik->showSplash = false;
    tramvik->runLogin = shelltest::ScriptedLogin("Marta");
    RegisterStringTableEditor(tramvik->GetEditors());
    ASSERT_TRUE(tramvik->InitInstance({}));
    const COpenProjectScope open(&project); // the application shows the fixture's project
    CMainFrame* frame = tramvik->GetMainFrame();
    CProjectWorkspaceWnd* workspace = frame->GetWorkspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(frame->GetWorkspaceDock(), workspace);
    EXPECT_EQ(workspace->windowTitle(), "Project Workspace");
    CTabWnd* tabs = workspace->GetTabWnd();
    ASSERT_EQ(tabs->count(), 3);
    const char* const titles[] = {"File View", "Resource View", "Filter View"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), titles[i]);
        EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
    }
    EXPECT_EQ(tabs->widget(0), workspace->GetFileView());

    workspace->Reset(&project);
    CFileView& view = *workspace->GetFileView();
    EXPECT_EQ(Dump(view), ExpectedFileRows());
    view.ExpandRow(0, true);
    // A Log row with a key opens the resource through the file view.
    const CResourceKey key(appId * 2, 2, TypeStringTable);
    tramvik->GetOutputBar()->GetPane(OutputPane::Log)->AddLine("IDS_B", &key);
    emit tramvik->GetOutputBar()->GetPane(OutputPane::Log)->rowActivated(0, 0);
    QApplication::processEvents();
    CMDIChildWnd* active = frame->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveDocument()->GetTitle(),
              QString::fromStdString("String Table (" + kAppScript + ")"));
    EXPECT_TRUE(active->GetSubWindow()->isMaximized());

    frame->resize(1100, 700);
    frame->show();
    QApplication::processEvents();
    const QString dir = QString::fromStdString(shelltest::BuildDir()) + "/screenshots/shell";
    QDir().mkpath(dir);
    EXPECT_TRUE(frame->grab().save(dir + "/workspace.png"));
    tramvik->CloseAllEditors();
    workspace->Clear();
    tramvik->ExitInstance();
}

} // namespace
