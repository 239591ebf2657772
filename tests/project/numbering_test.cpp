// The storage object: numbering (through the parse driver), image loading, file copies, stored data
// and the complexity tally.
#include <gtest/gtest.h>

#include "model/dialogresource.h"
#include "model/graphicresource.h"
#include "model/stringtable.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/project.h"
#include "project/tallyrecord.h"
#include "resources/stringids.h"
#include "tests/project/projecttest.h"
#include "tests/support/fakes.h"

using namespace projecttest;

namespace {

// Gives control i the id 1000 + i and the text "&" plus the letter i places after A, so
// Dialog("TWO", 2) has "&A" as 1000 and "&B" as 1001. The markers stay letters from A to Z up to
// 26 controls.
std::string Dialog(const std::string& id, int hotkeys = 1) {
    std::string text = id + " DIALOG 0, 0, 100, 50\nBEGIN\n";
    for (int i = 0; i < hotkeys; ++i)
        text += "    LTEXT \"&" + std::string(1, char('A' + i)) + "\", " + std::to_string(1000 + i) +
                ", 1, 1, 20, 8\n";
    return text + "END\n";
}

class NumberingTest : public ::testing::Test {
protected:
    // The project's languages are set before a test adds files: source 0x409 is US English, target
    // 0x407 German.
    void SetUp() override { project.SetProperties("P", "V", "1", 0x409, 0x407); }
    std::string Script(const std::string& name, const std::string& text) {
        WriteFileBytes(dir.File(name), text);
        return dir.File(name);
    }
    // Members are built from the top down and destroyed in reverse, so the application context
    // exists before the project and outlives it.
    CTestApp app;
    CTempDir dir;
    CProject project;
};

// Keeps the order of the list. The filter by kind matters for the conditional list, which is not
// kept per kind.
std::vector<std::pair<std::string, int>> Numbers(const CResourceStore::ResourceList& list, int kind) {
    std::vector<std::pair<std::string, int>> out;
    for (CResourceObject* r : list)
        if (r->GetTypeCode() == kind) out.emplace_back(r->GetIdText(), r->GetNumber());
    return out;
}

} // namespace

TEST_F(NumberingTest, ModulesFirstThenScriptsEachMainBeforeConditionalAndLaterFilesContinue) {
    // The import supplies dialogs 100 and 101 as main resources and 102 as a conditional one, as
    // the expected rows below show.
    CFakeImport import(2, 1);
    WriteFileBytes(dir.File("app.dll"), ModuleBytes());
    // NEVER is not defined, so D3 lands in the conditional list while D1 and D2 are main
    // resources.
    const std::string first =
        Script("first.rc", Dialog("D1") + Dialog("D2") + "#ifdef NEVER\n" + Dialog("D3") +
                               "#endif\nSTRINGTABLE\nBEGIN\n 1 \"One\"\n 2 \"Two\"\nEND\n"
                               "#define ONE \"One\"\n");
    ASSERT_TRUE(
        project.AddFiles(CAppRun(), {dir.File("app.dll"), first}, 0x409, BinaryParseMode::AnyLanguage));
    CResourceStore& store = project.GetStore();
    using Row = std::pair<std::string, int>;
    // Numbers run file by file: the module takes 0 and 1 for its main dialogs and 2 for its
    // conditional one, then the script takes 3 and 4 for D1 and D2 and 5 for D3. The main list
    // therefore has a gap at 2.
    EXPECT_EQ(Numbers(store.GetResources(TypeDialog), TypeDialog),
              (std::vector<Row>{{"100", 0}, {"101", 1}, {"D1", 3}, {"D2", 4}}));
    EXPECT_EQ(Numbers(store.GetConditional(), TypeDialog), (std::vector<Row>{{"102", 2}, {"D3", 5}}));
    // Entries and items start at 1: 0 in a key's item part means "no item".
    EXPECT_EQ(Numbers(store.GetResources(TypeStringTable), TypeStringTable),
              (std::vector<Row>{{"1", 1}, {"2", 2}}));
    // Each kind has its own count, so the define gets 1 although string entries already used that
    // number.
    EXPECT_EQ(Numbers(store.GetResources(TypeHashDefine), TypeHashDefine), (std::vector<Row>{{"ONE", 1}}));
    // Two steps past the module's dialogs 100 and 101 lies D1.
    auto* d1 = static_cast<CDialogResource*>(*std::next(store.GetResources(TypeDialog).begin(), 2));
    ASSERT_EQ(d1->GetItems().size(), 1u);
    EXPECT_EQ(d1->GetItems()[0]->GetItemNumber(), 1);
    // The file id is the key of the path, narrowed to 32 bits.
    EXPECT_EQ(d1->GetFileId(), std::int32_t(FindFileKey(first)));
    // Numbering changes the resources after parsing, and that must not make them look edited by
    // the user.
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource())
        EXPECT_FALSE(r->IsModified()) << r->GetIdText();
    // One entry: the module and the script were added under a single worker caption.
    EXPECT_EQ(app.workerCaptions, std::vector<UINT>{3494});
    EXPECT_TRUE(app.lastPassOnOtherThread);

    const std::string second =
        Script("second.rc", Dialog("D4") + "STRINGTABLE\nBEGIN\n 3 \"Three\"\nEND\n#define TWO \"Two\"\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {second}, 0x409, BinaryParseMode::AnyLanguage));
    // Continues after D3, the conditional dialog that took 5, not after the last main dialog.
    EXPECT_EQ(Numbers(store.GetResources(TypeDialog), TypeDialog).back(), Row("D4", 6));
    EXPECT_EQ(Numbers(store.GetResources(TypeStringTable), TypeStringTable).back(), Row("3", 3));
    EXPECT_EQ(Numbers(store.GetResources(TypeHashDefine), TypeHashDefine).back(), Row("TWO", 2));
    auto* d4 = static_cast<CDialogResource*>(store.GetResources(TypeDialog).back());
    EXPECT_EQ(d4->GetItems()[0]->GetItemNumber(), 4); // D1, D2 and D3 took 1 to 3
    // Removing files never gives numbers back.
    project.RemoveFiles(CAppRun(), {second});
    // D4 had 6, the highest number so far. It is gone from the store, but the next dialog still
    // gets 7.
    EXPECT_EQ(project.GetDatabase().GetNextNumber(TypeDialog), 7);
}

TEST_F(NumberingTest, MissingImageIsReportedOnceAndHeldImagesAreNotReadAgain) {
    // gone.bmp is never written, so adding the script itself succeeds while its image cannot be
    // loaded.
    const std::string rc = Script("img.rc", "IDB_GONE BITMAP \"gone.bmp\"\n" + Dialog("D1"));
    ASSERT_TRUE(project.AddFiles(CAppRun(), {rc}, 0x409, BinaryParseMode::AnyLanguage));
    int rows = 0;
    // Looks through the rows of every pane, so a second report elsewhere would be counted as well.
    for (const auto& row : app.output.rows)
        if (row.text.find("Could not open file ") != std::string::npos) {
            ++rows;
            EXPECT_EQ(row.pane, OutputPane::ParseErrors);
            EXPECT_EQ(row.text.rfind(LoadResString(IDS_PREFIX_ERROR), 0), 0u) << row.text; // severity 3
        }
    EXPECT_EQ(rows, 1);

    CBitmapResource fromModule(0, Piece("1", dir.File("m.dll")));
    // An image that does not come from a script needs no file: the load succeeds although no file
    // name is set.
    fromModule.SetFromScript(false);
    EXPECT_TRUE(project.GetDatabase().LoadExternalFile(CAppRun(), fromModule));
    // Also has no file name, but is not marked as coming from a module, so the load fails.
    CBitmapResource unnamed(0, Piece("2", rc));
    EXPECT_FALSE(project.GetDatabase().LoadExternalFile(CAppRun(), unnamed));
    CBitmapResource missing(0, Piece("3", rc));
    missing.FileName = dir.File("none.bmp");
    EXPECT_FALSE(project.GetDatabase().LoadExternalFile(CAppRun(), missing));
    // The newest row has to name the full path that was tried.
    EXPECT_NE(
        app.output.Texts(OutputPane::ParseErrors).back().find("Could not open file " + dir.File("none.bmp")),
        std::string::npos);
}

TEST_F(NumberingTest, ImageAndBinaryDataReadBack) {
    CProjectDatabase& db = project.GetDatabase();
    const std::vector<std::uint8_t> source{1, 2, 3}, target{9};
    // The last argument chooses the side: 0 is the source, 1 the target. Both are kept under
    // number 4 and must not overwrite each other.
    EXPECT_TRUE(db.WriteImageData(TypeIcon, 0, 4, &source, 0));
    EXPECT_TRUE(db.WriteImageData(TypeIcon, 0, 4, &target, 1));
    EXPECT_TRUE(db.WriteBinaryData(7, 4, {5, 6}, 0));
    struct Case {
        int kind;
        int which;
        std::vector<std::uint8_t> expected;
    };
    // Bitmap and cursor have nothing stored under number 4. Reading them still succeeds and gives
    // no bytes, so data is held per kind and its absence is no error.
    for (const Case& c : {Case{TypeIcon, 0, source}, Case{TypeIcon, 1, target}, Case{TypeBitmap, 0, {}},
                          Case{TypeCursor, 1, {}}}) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(db.ReadImageData(c.kind, 4, bytes, c.which));
        EXPECT_EQ(bytes, c.expected) << c.kind << "/" << c.which;
    }
    std::vector<std::uint8_t> data;
    EXPECT_TRUE(db.ReadBinaryData(4, data, 0));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{5, 6}));
    // Emptied first, so that the result below comes from the read and not from the bytes of the
    // source side.
    data.clear();
    EXPECT_TRUE(db.ReadBinaryData(4, data, 1));
    EXPECT_TRUE(data.empty());
    // Null image bytes and empty binary data clear what was stored.
    EXPECT_TRUE(db.WriteImageData(TypeIcon, 0, 4, nullptr, 1));
    EXPECT_TRUE(db.WriteBinaryData(7, 4, {}, 0));
    std::vector<std::uint8_t> cleared;
    db.ReadImageData(TypeIcon, 4, cleared, 1);
    db.ReadBinaryData(4, cleared, 0);
    EXPECT_TRUE(cleared.empty());
    // The model reaches the same storage while the project is open.
    EXPECT_EQ(AfxGetAppContext()->projectStorage, &db);
    EXPECT_EQ(AfxGetAppContext()->openProject, &project);
    EXPECT_EQ(GetOpenProject(), &project);
}

TEST_F(NumberingTest, CopyFileReplacesTheTargetOnlyWhenTheCopySucceeds) {
    CProjectDatabase& db = project.GetDatabase();
    WriteFileBytes(dir.File("from.rc"), "new");
    WriteFileBytes(dir.File("to.rc"), "old");
    EXPECT_TRUE(db.CopyFile(dir.File("from.rc"), dir.File("to.rc")));
    EXPECT_EQ(ReadFileBytes(dir.File("to.rc")), "new");
    // Puts the old content back after the successful copy, so that the two failing copies below
    // can be seen to leave it alone.
    WriteFileBytes(dir.File("to.rc"), "old");
    EXPECT_FALSE(db.CopyFile(dir.File("missing.rc"), dir.File("to.rc")));
    // Fails on the target side: the source exists, but the folder does not.
    EXPECT_FALSE(db.CopyFile(dir.File("from.rc"), dir.File("no/such/folder/to.rc")));
    EXPECT_EQ(ReadFileBytes(dir.File("to.rc")), "old");
    // A path that was never added has the id 0.
    EXPECT_EQ(db.GetFileId(TestFiles(), dir.File("never-seen.rc")), 0);
}

TEST_F(NumberingTest, TallyWithThresholds) {
    app.fakeSettings.values = {
        {"StatsDlgMed", "3"}, {"StatsDlgComp", "8"}, {"StatsMenuMed", "3"}, {"StatsMenuComp", "8"}};
    // Two, three and eight hotkeys lie just below the first threshold and exactly on each of them.
    // The counts below show that a limit belongs to the higher class: 2 is simple, 3 medium and 8
    // complex.
    const std::string dialogs =
        Script("dialogs.rc", Dialog("TWO", 2) + Dialog("THREE", 3) + Dialog("EIGHT", 8) +
                                 "M1 MENU\nBEGIN\n MENUITEM \"&Open\", 1\nEND\n");
    // The entries cover a marker alone, a format specifier alone, both together and neither.
    const std::string strings = Script(
        "strings.rc", "STRINGTABLE\nBEGIN\n 1 \"&Save\"\n 2 \"%d files\"\n 3 \"&%s\"\n 4 \"plain\"\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {dialogs, strings}, 0x409, BinaryParseMode::AnyLanguage));
    // One row for the total and one for each of the two files; the caller provides them before the
    // call.
    std::vector<CTallyRecord> rows(3);
    project.GetDatabase().TallyComplexity(CAppRun(), rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "Project Total");
    EXPECT_EQ(rows[1].Name, "dialogs.rc");
    EXPECT_EQ(rows[2].Name, "strings.rc");
    // Puts the counters into one list, so that a single comparison checks a row and a failure
    // prints all of it.
    auto counts = [](const CTallyRecord& r) {
        return std::vector<int>{r.DialogsSimple, r.DialogsMedium, r.DialogsComplex, r.MenusSimple,
                                r.MenusMedium,   r.MenusComplex,  r.Strings1,       r.Strings2};
    };
    EXPECT_EQ(counts(rows[1]), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(counts(rows[2]), (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 2}));
    // The total is the sum of the two file rows, column by column.
    EXPECT_EQ(counts(rows[0]), (std::vector<int>{1, 1, 1, 1, 0, 0, 2, 2}));
    // Remaining words: per resource, and per file row and whole kind for string-table entries.
    const CRemainingWordsMap& words = project.GetDatabase().GetRemainingWords();
    const std::int32_t row = std::int32_t(FindFileKey(strings)) * 2;
    EXPECT_GT(words.at(TypeStringTable).at(row), 0);
    // Key 0 holds the sum for the kind. Only strings.rc has string entries, so its row and the sum
    // are equal.
    EXPECT_EQ(words.at(TypeStringTable).at(row), words.at(TypeStringTable).at(0));
    EXPECT_EQ(words.at(TypeStringTable).at(1), 0);
    // Checks only that dialogs have a sum, not how many words it holds.
    EXPECT_TRUE(words.at(TypeDialog).count(0));
}
