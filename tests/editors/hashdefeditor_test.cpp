// The #define editor: listing by file index and filter in the store's order, the filtered refill, a
// typed value regenerated quoted, Lock on a multi-selection, and the maximum of 255.
#include "editors/hashdefeditor.h"
#include "model/stringtable.h"
#include "parsing/translate/replacelist.h"
#include "tests/editors/editorfixture.h"

namespace {

// Fixture that puts #define entries straight into the project's store and then opens a fresh
// editor on them. The entries have to be in the store before OpenDefines, because ShowDefines is
// the step that fills the grid from it.
class HashDefEditorTest : public EditorTest {
protected:
    CHashDefineResource* AddDefine(const std::string& name, const std::string& text, int file, int number) {
        CTextPiece identifier(0x409), source(0x409);
        identifier.SetText(name);
        // The value goes in with its quotes, the way a script writes it, while the grid shows it
        // without them.
        source.SetText("\"" + text + "\"");
        auto* entry = new CHashDefineResource(0, identifier, source);
        entry->SetFileId(file);
        entry->SetNumber(number);
        project.GetStore().AddResource(entry);
        return entry;
    }
    CHashDefEditor& OpenDefines(int fileIndex, bool filtered) {
        defines = std::make_unique<CHashDefEditor>();
        defines->resize(900, 420);
        defines->show();
        defines->OnInitialUpdate();
        QApplication::processEvents();
        // File index 0 lists the defines of every file; another index is matched against the
        // entry's file id, so an unknown one such as 7 gives an empty grid.
        defines->ShowDefines(&project, fileIndex, false, nullptr, filtered, false);
        return *defines;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int row = 0; row < defines->Grid().GetRowCount(); ++row)
            names.push_back(defines->Grid().GetCellText(row, 1).toStdString());
        return names;
    }
    void TearDown() override {
        // The view goes before the base class tears down, while the project it was opened on still
        // exists.
        defines.reset();
        EditorTest::TearDown();
    }

    std::unique_ptr<CHashDefEditor> defines;
};

} // namespace

TEST_F(HashDefEditorTest, ListingByFileAndFilterInStoreOrder) {
    AddDefine("Z_TITLE", "Title", 1, 1);
    AddDefine("A_NAME", "Name", 2, 2);
    Translate(AddDefine("M_DONE", "Done", 1, 3), "Fertig", 0x407);
    Add("IDS_STRING", "Not a define", 1, 4); // a string-table entry is not listed
    struct Case {
        int file;
        bool filtered;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, false, {"Z_TITLE", "A_NAME", "M_DONE"}},
        {1, false, {"Z_TITLE", "M_DONE"}},
        {7, false, {}},
        {0, true, {"Z_TITLE", "A_NAME"}}, // the filter passes only Untranslated
    };
    for (const Case& c : cases) {
        // Each case builds a new editor, so no row or filter is carried over from the case before.
        OpenDefines(c.file, c.filtered);
        EXPECT_EQ(Names(), c.names) << c.file << c.filtered;
    }
    // A changed filter refills the filtered list with the same file key.
    project.GetFilterSettings().FilterTranslated = 1;
    // No file index is passed, so the editor has to remember the one from ShowDefines. The last
    // case left it at 0 with the filter on, and M_DONE now joins the two untranslated entries.
    defines->RefillFiltered();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z_TITLE", "A_NAME", "M_DONE"}));
}

TEST_F(HashDefEditorTest, ATypedTargetRegeneratesQuoted) {
    CTempDir dir;
    const std::string script = dir.File("defs.rc");
    WriteFileBytes(script, "#define APP_TITLE \"Hello\"\r\n#define APP_NAME \"World\"\r\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {script}, 0x409, BinaryParseMode::AnyLanguage));
    OpenDefines(0, false);
    ASSERT_EQ(defines->Grid().GetRowCount(), 2);
    EXPECT_EQ(defines->Grid().GetCellText(0, 2), "Hello");
    // With false as the last argument the edit opens inside the cell; the Lock test passes true to
    // work with the fields below the grid instead.
    defines->BeginCellEdit(0, COL_TARGET, false);
    ASSERT_NE(defines->GetInPlaceEditor(), nullptr);
    EXPECT_EQ(defines->GetInPlaceEditor()->Rules().GetLimit(), 255);
    defines->GetInPlaceEditor()->setText("Hallo");
    // The typed text has to be stored before AddReplacements reads the entries.
    defines->FinishCellEdit();

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    set.AddFile(script);
    // The untouched APP_NAME adds its replacements too, so the second search below proves that its
    // line comes out unchanged.
    for (CResourceObject* entry : project.GetStore().GetResources(TypeHashDefine))
        entry->AddReplacements(set);
    ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    const std::string written = ReadFileBytes(dir.Path() + "/out/defs.rc");
    EXPECT_NE(written.find("#define APP_TITLE \"Hallo\""), std::string::npos) << written;
    EXPECT_NE(written.find("#define APP_NAME \"World\""), std::string::npos) << written;
}

TEST_F(HashDefEditorTest, LockOnAMultiSelectionTogglesEachRow) {
    CHashDefineResource* a = AddDefine("A", "One", 1, 1);
    CHashDefineResource* b = AddDefine("B", "Two", 1, 2);
    b->SetLocked(true);
    OpenDefines(0, false);
    // Row -1 stands for the whole grid.
    defines->Grid().SelectRow(-1, true);
    // Each row flips its own state instead of taking over a common one: a goes from unlocked to
    // locked, b from locked to unlocked.
    defines->ToggleLocked();
    EXPECT_TRUE(a->GetText().IsLocked());
    EXPECT_FALSE(b->GetText().IsLocked());
    // A Locked entry shows the padlock and read-only fields.
    defines->BeginCellEdit(0, COL_TARGET, true);
    EXPECT_TRUE(defines->TargetField().isReadOnly());
    EXPECT_TRUE(defines->MaxField().isReadOnly());
}
