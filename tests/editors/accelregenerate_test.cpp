// An accelerator table edited through every key handler regenerates into a script that the GNU resource
// compiler accepts, with the new keys and options.
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include "editors/acceleditor.h"
#include "model/accel.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, text);
}

// Compares column 1, where the grid shows the command id as text, and returns the first matching
// row or -1. The ids 100 to 106 in the test's script are distinct, so the first match is the only
// one.
int RowOf(CAccelEditor& view, const std::string& id) {
    for (int row = 0; row < view.Grid().GetRowCount(); ++row)
        if (view.Grid().GetCellText(row, 1).toStdString() == id) return row;
    return -1;
}

// Runs handlers on the row of `id`; a key handler chooses `key` in the key list first.
void Edit(CAccelEditor& view, const std::string& id, std::initializer_list<AccelKeyHandler> handlers,
          const QString& key = QString()) {
    const int row = RowOf(view, id);
    // A failed ASSERT returns from Edit alone. The calling test goes on with its next edit, so the
    // id in the message tells which one was missed.
    ASSERT_GE(row, 0) << id;
    // Row -1 stands for all rows here: the old selection is cleared first so that the handlers act
    // on this one row. OnCaretRowChanged is then called by hand, before any handler runs.
    view.Grid().SelectRow(-1, false);
    view.Grid().SetCaretRow(row);
    view.Grid().SelectRow(row, true);
    view.OnCaretRowChanged();
    // Handlers run in the order given, each on the result of the one before. The key argument
    // matters to KeyChange alone, which is why calls without that handler leave it out.
    for (AccelKeyHandler handler : handlers) {
        if (handler == AccelKeyHandler::KeyChange)
            view.KeyList().setCurrentIndex(view.KeyList().findText(key));
        view.RunKeyHandler(handler);
    }
}

} // namespace

TEST(AccelRegenerate, EveryHandlersResultCompilesWithTheNewKeysAndOptions) {
    const std::string windres = "x86_64-w64-mingw32-windres";
    // GTEST_SKIP returns from the test at once, so on a machine without the tool none of the
    // editor steps below run either.
    if (!RunTool({windres, "--version"})) GTEST_SKIP() << windres << " is not installed";
    CTestApp app;
    CProject project;
    project.SetProperties("P", "V", "1", 0x409, 0x407);
    CTempDir dir;
    // These values come back as decimal numbers in the expected lines: VK_F2 is 0x71, so 113, and
    // VK_F3 is 0x72, so 114.
    WriteText(dir.File("keys.h"), "#define VK_F1 0x70\r\n#define VK_F2 0x71\r\n#define VK_F3 0x72\r\n");
    const std::string script = dir.File("keys.rc");
    WriteText(script, "#include \"keys.h\"\r\n"
                      "IDR_MAIN ACCELERATORS\r\n"
                      "BEGIN\r\n"
                      "    \"O\", 100, VIRTKEY, CONTROL\r\n"
                      "    VK_F1, 101, VIRTKEY\r\n"
                      "    \"a\", 102\r\n"
                      "    \"^C\", 103\r\n"
                      "    \"X\", 104, ASCII\r\n"
                      "    \"Z\", 105, VIRTKEY\r\n"
                      "    VK_F3, 106, VIRTKEY\r\n"
                      "END\r\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {script}, 0x409, BinaryParseMode::AnyLanguage));
    ASSERT_EQ(project.GetStore().GetResources(TypeAccelerator).size(), 1u);
    auto* table = dynamic_cast<CAccelResource*>(project.GetStore().GetResources(TypeAccelerator).front());
    ASSERT_NE(table, nullptr);

    CAccelEditor view;
    view.resize(900, 420);
    view.show();
    view.OnInitialUpdate();
    view.ShowAccelerators(table);
    ASSERT_EQ(view.Grid().GetRowCount(), 7);
    using H = AccelKeyHandler;
    Edit(view, "100", {H::KeyChange}, "VK_F2");                   // a character becomes a key name
    Edit(view, "101", {H::KeyChange, H::Shift, H::Control}, "B"); // a key name becomes a character
    Edit(view, "102", {H::Alt});                                  // an entry without options gets some
    Edit(view, "103", {H::KeyChange}, "^D");
    // Entries 104 and 105 take opposite ways. "X" turns from ASCII into a virtual key and is
    // expected as its code 88, while "Z" loses VIRTKEY and is expected as a quoted character.
    Edit(view, "104", {H::VirtKey});
    Edit(view, "105", {H::Ascii});
    Edit(view, "106", {H::NoInvert});
    // None of the edits may have been answered with a message to the user.
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_TRUE(table->IsModified());

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    // The script has to be in the set before the table adds its replacements. WriteFiles then
    // returns the number of files written, one here, and puts the result under "out", which leaves
    // the input script as it was.
    set.AddFile(script);
    table->AddReplacements(set);
    ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    std::string decompiled;
    ASSERT_TRUE(WindresRoundTrip(windres, dir.Path() + "/out/keys.rc", dir.Path(), dir.Path(), decompiled))
        << decompiled;
    // windres writes a caret key as its letter with CONTROL, and leaves NOINVERT out of its script.
    for (const char* line :
         {"113, 100, VIRTKEY, CONTROL", "66, 101, VIRTKEY, SHIFT, CONTROL", "\"a\", 102, ALT",
          "68, 103, VIRTKEY, CONTROL", "88, 104, VIRTKEY", "\"Z\", 105", "114, 106, VIRTKEY"})
        EXPECT_NE(decompiled.find(line), std::string::npos) << line << "\n" << decompiled;
    // The written text is read directly for this entry, since the round trip shows 114 for the
    // key. Here the name VK_F3 must still stand in the script, followed by the option.
    const std::string regenerated = ReadFileBytes(dir.Path() + "/out/keys.rc");
    EXPECT_NE(regenerated.find("VK_F3, 106, VIRTKEY, NOINVERT"), std::string::npos) << regenerated;
}

TEST(AccelRegenerate, ACharacterOrCaretKeyStandsBetweenQuotesAKeyNameOrNumberBare) {
    // "65" and "0x70" are the cases to watch: they consist of plain characters, yet count as key
    // codes and stay bare, whereas the single character "A" needs quotes.
    struct Case {
        const char* key;
        bool quoted;
    } const cases[] = {{"A", true}, {"^C", true}, {"VK_F1", false}, {"65", false}, {"0x70", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CAccelItem::IsQuotedKey(c.key), c.quoted) << c.key;
    // Inside the quotes a quote and a backslash are each doubled. A lone quote thus becomes four
    // quotes in a row, and a lone backslash becomes two between quotes.
    EXPECT_EQ(CAccelItem::QuotedKey("A"), "\"A\"");
    EXPECT_EQ(CAccelItem::QuotedKey("\""), "\"\"\"\"");
    EXPECT_EQ(CAccelItem::QuotedKey("\\"), "\"\\\\\"");
}
