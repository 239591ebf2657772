// The statistics rows: rolling words, resources, items and remaining words up the file tree, and the
// remaining words the storage object gives them from a parsed project.
#include <gtest/gtest.h>

#include "model/stringtable.h"
#include "project/project.h"
#include "project/stats.h"
#include "tests/project/statstest.h"
#include "tests/support/fakes.h"

namespace {

// One input row for a test, written as a brace list in this field order. `level` is the depth in
// the tree and `remaining` is held back until the second pass of Build, since a row's constructor
// takes only the first three counters.
struct RowValues {
    int level;
    int kind;
    int words, resources, items, remaining;
};

using Getter = int (CStatsRow::*)(int) const;
// Pointers to the four getters let ExpectSumsOfChildren run one check over each counter; they
// share the signature that takes a kind.
const Getter kCounters[] = {&CStatsRow::GetWords, &CStatsRow::GetResources, &CStatsRow::GetItems,
                            &CStatsRow::GetRemaining};

// Builds the list from the values (first pass), then runs the remaining-word pass over it.
void Build(CStatsRowList& list, const std::vector<RowValues>& values) {
    // A row is marked as having children exactly when its kind is kStatsTotal, so inner nodes of
    // the tree are written with that kind and zero counters.
    for (const RowValues& s : values)
        list.AddRow(std::make_unique<CStatsRow>(CStatsTreeRow{"r", "", s.kind == kStatsTotal, s.level},
                                                s.kind, 0, s.words, s.resources, s.items));
    // Finish must come before the remaining words, because the loop below counts on the total row
    // standing at index 0. That row's kind also keeps `values[i - 1]` from being read at i = 0.
    // With no values the list stays empty and the loop does nothing.
    list.Finish();
    // Row 0 is the total, row i + 1 the values i; rows of no single resource get 0, as the tally gives.
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        list.SetRemainingWords(i, list.GetRow(i).GetKind() == kStatsTotal ? 0 : values[i - 1].remaining);
    // Rolls the values just set on the single rows up to their parents; until then the parents
    // hold only the 0 given above.
    list.FinishRemainingWords();
}

// Every row with rows below it holds, in every counter and every kind, the sum of its direct children
// (the rows whose nearest row above with a smaller level it is).
void ExpectSumsOfChildren(const CStatsRowList& list) {
    // Recomputes each sum by brute force from levels alone, independently of how the list does its
    // roll-up. The cost is quadratic or worse, which is fine for the short lists here.
    for (std::size_t parent = 0; parent < list.GetCount(); ++parent) {
        const CStatsRow& p = list.GetRow(parent);
        // Rows of a single resource have nothing below them to sum.
        if (p.GetKind() != kStatsTotal) continue;
        for (Getter get : kCounters)
            for (int kind = 0; kind < kStatsKinds; ++kind) {
                int sum = 0;
                for (std::size_t c = parent + 1; c < list.GetCount(); ++c) {
                    const CStatsRow& child = list.GetRow(c);
                    // Rows are in depth-first order, so the first row that is no deeper than the
                    // parent ends its subtree.
                    if (child.GetLevel() <= p.GetLevel()) break;
                    std::size_t nearest = c - 1;
                    // Walks back over siblings and deeper rows to the real parent. It stops at
                    // `parent` at the latest, whose level is smaller than the child's, so the
                    // index can't run below 0.
                    while (list.GetRow(nearest).GetLevel() >= child.GetLevel())
                        --nearest;
                    // Only direct children count, as they already hold their own subtrees. In the
                    // two-file test, b.rc is row 7: rows 8 (level 2) and 9 (level 1) are both its
                    // children, while row 10 belongs to row 9.
                    if (nearest == parent) sum += (child.*get)(kind);
                }
                EXPECT_EQ((p.*get)(kind), sum) << "row " << parent << " kind " << kind;
            }
    }
}

// The order is words, resources, items, remaining; the expected lists in the tests rely on it.
std::vector<int> Totals(const CStatsRow& row) {
    return {row.GetWords(kStatsTotal), row.GetResources(kStatsTotal), row.GetItems(kStatsTotal),
            row.GetRemaining(kStatsTotal)};
}

} // namespace

// Checks the sums both by rule and by worked numbers: words 5 + 7 + 2 + 10 + 0 = 24, of which 3 +
// 0 + 2 + 5 + 0 = 10 remain.
TEST(StatsRows, RollUpOverTwoFilesWithLevelJumps) {
    const int T = kStatsTotal;
    // a.rc: dialogs and menus; b.rc: string entries straight under the file (a drop of two levels)
    // after a climb back from level 2 to 0, then its icons.
    const std::vector<RowValues> tree = {
        {0, T, 0, 0, 0, 0},          {1, T, 0, 0, 0, 0},
        {2, TypeDialog, 5, 1, 3, 3}, {2, TypeDialog, 7, 1, 4, 0},
        {1, T, 0, 0, 0, 0},          {2, TypeMenu, 2, 1, 2, 2},
        {0, T, 0, 0, 0, 0},          {2, TypeStringTable, 10, 4, 4, 5},
        {1, T, 0, 0, 0, 0},          {2, TypeIcon, 0, 1, 0, 0},
    };
    CStatsRowList list;
    Build(list, tree);
    ASSERT_EQ(list.GetCount(), tree.size() + 1);
    const CStatsRow& total = list.GetRow(0);
    EXPECT_EQ(total.GetFirstText(), "Project Total");
    // Level -1 puts the total above the files at level 0, so they are its children by the same
    // rule as any other row.
    EXPECT_EQ(total.GetLevel(), -1);
    EXPECT_TRUE(total.HasChildren());
    ExpectSumsOfChildren(list);
    EXPECT_EQ(Totals(total), (std::vector<int>{24, 8, 13, 10}));
    EXPECT_EQ(Totals(list.GetRow(1)), (std::vector<int>{14, 3, 9, 5})); // a.rc
    EXPECT_EQ(Totals(list.GetRow(7)), (std::vector<int>{10, 5, 4, 5})); // b.rc
    EXPECT_EQ(total.GetWords(TypeDialog), 12);
    // 3 of 12 dialog words remain, which is 25 percent. Over all kinds it is 10 of 24, or 41.67,
    // and the fraction is dropped.
    EXPECT_EQ(total.GetRemainingPercent(TypeDialog), 25);
    EXPECT_EQ(total.GetRemainingPercent(T), 41);
    EXPECT_EQ(total.GetRemainingPercent(TypeIcon), 100); // a kind without words
    // A second remaining-word pass starts afresh.
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        list.SetRemainingWords(i, 0);
    // The 10 words of the first pass must not linger in the parents. `total` is a reference into
    // the list, so it shows the new result.
    list.FinishRemainingWords();
    EXPECT_EQ(total.GetRemaining(T), 0);
    EXPECT_EQ(total.GetRemainingPercent(T), 0);
}

// Feeds the roll-up levels and kinds that no well-formed tree has, and expects sums that still
// agree with the levels the rows report afterwards.
TEST(StatsRows, BadInputRollsUpWithoutReadingPastTheStack) {
    const int T = kStatsTotal;
    struct Case {
        const char* what;
        std::vector<RowValues> rows;
        std::vector<int> totals; // words, resources, items, remaining of the total row
    };
    // In the first case the level 5 row hangs directly under the total, giving 2 + 3 = 5 words. In
    // the kinds case the three rows of nines add nothing, so only the icon's single resource is
    // left.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"deep first row, then back to 0",
         {{5, TypeMenu, 2, 1, 1, 1}, {0, TypeMenu, 3, 1, 1, 3}},
         {5, 2, 2, 4}},
        {"negative levels count as 0",
         {{-4, TypeDialog, 2, 1, 1, 2}, {-1, T, 0, 0, 0, 0}, {1, TypeMenu, 1, 1, 1, 0}},
         {3, 2, 2, 2}},
        {"kinds outside 0-11 count nothing",
         {{0, T, 0, 0, 0, 0},
          {1, -1, 9, 9, 9, 9},
          {1, 12, 9, 9, 9, 9},
          {1, 99, 9, 9, 9, 9},
          {1, TypeIcon, 0, 1, 0, 0}},
         {0, 1, 0, 0}},
        {"climb of several levels",
         {{0, T, 0, 0, 0, 0},
          {1, T, 0, 0, 0, 0},
          {2, T, 0, 0, 0, 0},
          {3, TypeDialog, 4, 1, 2, 1},
          {0, TypeMenu, 1, 1, 1, 1}},
         {5, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStatsRowList list;
        Build(list, c.rows);
        if (c.rows.empty()) {
            // Without rows there is no total row either, so the checks below, which read row 0,
            // must be skipped.
            EXPECT_TRUE(list.IsEmpty());
            continue;
        }
        ExpectSumsOfChildren(list);
        EXPECT_EQ(Totals(list.GetRow(0)), c.totals);
        // Starts at 1 because the total row's level is rightly negative. Whatever was passed in, a
        // stored level is at least 0 and a stored kind is a usable index.
        for (std::size_t i = 1; i < list.GetCount(); ++i) {
            EXPECT_GE(list.GetRow(i).GetLevel(), 0);
            EXPECT_GE(list.GetRow(i).GetKind(), 0);
            EXPECT_LE(list.GetRow(i).GetKind(), T);
        }
    }
}

TEST(StatsRows, RemainingPercent) {
    struct Case {
        int words, remaining, kind, percent;
    };
    // Percentages round down: 1 of 3 gives 33. Index 42 falls back to the total, where 3 of 10
    // words give 30.
    const Case cases[] = {
        {0, 0, TypeMenu, 100}, {10, 3, TypeMenu, 30}, {3, 1, TypeMenu, 33},
        {3, 3, TypeMenu, 100}, {10, 0, TypeMenu, 0},  {10, 3, 42, 30}, // an index outside reads the total
    };
    for (const Case& c : cases) {
        CStatsRow row(CStatsTreeRow{"r", "", false, 2}, TypeMenu, 7, c.words, 1, 1);
        row.SetRemaining(c.remaining);
        EXPECT_EQ(row.GetRemainingPercent(c.kind), c.percent) << c.words << " " << c.remaining;
        // The row's words all belong to menus, so its dialog count is 0 words and reads as 100
        // percent.
        EXPECT_EQ(row.GetRemainingPercent(TypeDialog), 100);
    }
    // SetRemaining replaces what AddRemaining gathered.
    CStatsRow total;
    CStatsRow dialog(CStatsTreeRow{"d", "", false, 1}, TypeDialog, 0, 4, 1, 1);
    dialog.SetRemaining(4);
    // Adding the same row twice gives 4 + 4 = 8 under its kind. SetRemaining(1) then clears that
    // per-kind count as well as replacing the total.
    total.AddRemaining(dialog);
    total.AddRemaining(dialog);
    EXPECT_EQ(total.GetRemaining(TypeDialog), 8);
    total.SetRemaining(1);
    EXPECT_EQ(total.GetRemaining(TypeDialog), 0);
    EXPECT_EQ(total.GetRemaining(kStatsTotal), 1);
}

// ---- remaining words from a parsed project ----

namespace {

// Runs a real project over small scripts in a temporary folder. Members are destroyed in reverse
// order, so the project goes first, while the folder and the application object still exist.
class StatsProjectTest : public ::testing::Test {
protected:
    void SetUp() override { project.SetProperties("P", "V", "1", 0x409, 0x407); }
    std::string Script(const std::string& name, const std::string& text) {
        WriteFileBytes(dir.File(name), text);
        return dir.File(name);
    }
    // Fills the rows, tallies and returns the file row named `file`.
    const CStatsRow& Tally(const std::string& file) {
        // The order matters: rows must exist before TallyComplexity can give them their remaining
        // words. The tally records themselves are not used here.
        statstest::FillRows(project);
        std::vector<CTallyRecord> tally;
        project.GetDatabase().TallyComplexity(tally);
        const CStatsRowList& rows = project.GetStatsRows();
        for (std::size_t i = 0; i < rows.GetCount(); ++i)
            if (rows.GetRow(i).GetLevel() == 0 && rows.GetRow(i).GetFirstText() == file)
                return rows.GetRow(i);
        // The failure is recorded without ending the test, and the total row is returned because a
        // reference has to refer to something.
        ADD_FAILURE() << "no row " << file;
        return rows.GetRow(0);
    }
    CTestApp app;
    CTempDir dir;
    CProject project;
};

} // namespace

// Sets each state flag alone on one string and expects exactly that string's words to leave the
// remaining count, in the kind, the file and the project.
TEST_F(StatsProjectTest, RemainingWordsFollowEveryStateFlag) {
    const std::string strings = Script("strings.rc", "#define GREETING \"Hello there world\"\n"
                                                     "STRINGTABLE\nBEGIN\n 1 \"Open the file\"\n"
                                                     " 2 \"Save it\"\n 3 GREETING\nEND\n");
    const std::string dialogs = Script("dialogs.rc", "D1 DIALOG 0, 0, 100, 50\nCAPTION \"Find some text\"\n"
                                                     "BEGIN\n LTEXT \"&Name:\", 10, 1, 1, 20, 8\nEND\n"
                                                     "EMPTY DIALOG 0, 0, 10, 10\nBEGIN\nEND\n");
    const std::string empty = Script("empty.rc", "E DIALOG 0, 0, 10, 10\nBEGIN\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {strings, dialogs, empty}, 0x409, BinaryParseMode::AnyLanguage));

    // The symbol-named text counts no words.
    const CStatsRow& stringsRow = Tally("strings.rc");
    // "Open the file" has 3 words and "Save it" has 2; the GREETING entry adds a resource but no
    // words.
    EXPECT_EQ(stringsRow.GetWords(TypeStringTable), 5);
    EXPECT_EQ(stringsRow.GetResources(TypeStringTable), 3);
    EXPECT_EQ(stringsRow.GetRemaining(TypeStringTable), 5);
    // Kept as plain numbers, since each later Tally fills the list again and a row reference from
    // before shouldn't be relied on.
    const int fileRemaining = stringsRow.GetRemaining(kStatsTotal);
    const int projectRemaining = project.GetStatsRows().GetRow(0).GetRemaining(kStatsTotal);
    EXPECT_EQ(Tally("dialogs.rc").GetWords(kStatsTotal), 4);
    const CStatsRow& emptyRow = Tally("empty.rc");
    EXPECT_EQ(emptyRow.GetWords(kStatsTotal), 0);
    for (int kind = 0; kind < kStatsKinds; ++kind)
        EXPECT_EQ(emptyRow.GetRemainingPercent(kind), 100);

    CStringTableString* open = nullptr;
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
        if (r->GetIdText() == "1") open = static_cast<CStringTableString*>(r);
    // Stops the test here if no entry has the identifier 1, as the loop below dereferences the
    // pointer.
    ASSERT_NE(open, nullptr);
    for (DWORD flag :
         {DWORD(Translated), DWORD(SourceEqualsTarget), DWORD(Finalized), DWORD(Locked), DWORD(Leveraged)}) {
        SCOPED_TRACE(flag);
        open->GetText().SetFlags(flag);
        open->SetModified(true); // as an edit does: the entry counts its words again
        const CStatsRow& row = Tally("strings.rc");
        // The flagged string has 3 words, so 2 of the 5 string words remain, which is 40 percent.
        EXPECT_EQ(row.GetRemaining(kStatsTotal), fileRemaining - 3);
        EXPECT_EQ(row.GetRemaining(TypeStringTable), 2);
        EXPECT_EQ(row.GetRemainingPercent(TypeStringTable), 40);
        EXPECT_EQ(project.GetStatsRows().GetRow(0).GetRemaining(kStatsTotal), projectRemaining - 3);
        // Clears the flag so that the next round tests its own flag alone; the modified mark makes
        // the entry count again.
        open->GetText().SetFlags(0);
        open->SetModified(true);
    }
    // The rows are still those of the last Tally, made while the last flag was set; clearing it
    // afterwards didn't refresh them.
    ExpectSumsOfChildren(project.GetStatsRows());
}

TEST_F(StatsProjectTest, AnAllTranslatedProjectHasNothingLeft) {
    const std::string a = Script("a.rc", "STRINGTABLE\nBEGIN\n 1 \"Open the file\"\n 2 \"Save it\"\nEND\n");
    const std::string b = Script("b.rc", "STRINGTABLE\nBEGIN\n 10 \"Close all windows now\"\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a, b}, 0x409, BinaryParseMode::AnyLanguage));
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable)) {
        static_cast<CStringTableString*>(r)->GetText().SetTranslated(true);
        r->SetModified(true);
    }
    for (const char* file : {"a.rc", "b.rc"}) {
        const CStatsRow& row = Tally(file);
        // A row without words would read 100 percent, so this shows that the 0 expected next comes
        // from words that are all done.
        EXPECT_GT(row.GetWords(kStatsTotal), 0);
        EXPECT_EQ(row.GetRemainingPercent(kStatsTotal), 0);
    }
    const CStatsRow& total = project.GetStatsRows().GetRow(0);
    // 3 + 2 words in a.rc and 4 in b.rc.
    EXPECT_EQ(total.GetWords(kStatsTotal), 9);
    EXPECT_EQ(total.GetRemainingPercent(kStatsTotal), 0);
    ExpectSumsOfChildren(project.GetStatsRows());
}

TEST_F(StatsProjectTest, MenusAtExactThresholdsAreMediumAndComplex) {
    // Must be in place before the tally, which sorts menus by these limits. With 3 and 8, the
    // menus of 2, 3 and 8 items fall just below the first limit and exactly on each of the two.
    app.fakeSettings.values = {
        {"StatsDlgMed", "3"}, {"StatsDlgComp", "8"}, {"StatsMenuMed", "3"}, {"StatsMenuComp", "8"}};
    // Each item gets its own letter after the ampersand, from A on, and the popup has none, so
    // `hotkeys` is the menu's exact number of hotkeys.
    auto menu = [](const std::string& id, int hotkeys) {
        std::string text = id + " MENU\nBEGIN\n POPUP \"File\"\n BEGIN\n";
        for (int i = 0; i < hotkeys; ++i)
            text +=
                "  MENUITEM \"&" + std::string(1, char('A' + i)) + "\", " + std::to_string(100 + i) + "\n";
        return text + " END\nEND\n";
    };
    ASSERT_TRUE(project.AddFiles(CAppRun(),
                                 {Script("m.rc", menu("TWO", 2) + menu("THREE", 3) + menu("EIGHT", 8))},
                                 0x409, BinaryParseMode::AnyLanguage));
    statstest::FillRows(project);
    std::vector<CTallyRecord> tally;
    project.GetDatabase().TallyComplexity(tally);
    ASSERT_EQ(tally.size(), 2u);
    // A count equal to a limit belongs to the higher grade: 2 is simple, 3 medium and 8 complex.
    EXPECT_EQ(tally[1].MenusSimple, 1);
    EXPECT_EQ(tally[1].MenusMedium, 1);
    EXPECT_EQ(tally[1].MenusComplex, 1);
    EXPECT_EQ(tally[0].MenusComplex, 1);
}
