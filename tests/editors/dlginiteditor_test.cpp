// The DLGINIT editor: typing re-encodes the entry's length and data words (and the regenerated script
// compiles), the maximum length shown, raw binary entries keep their data, and an empty resource.
#include <QLineEdit>

#include "editors/dlginiteditor.h"
#include "model/dlginit.h"
#include "parsing/translate/replacelist.h"
#include "tests/editors/editorfixture.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/filekeys.h"

namespace {

// Holds one editor at a time. A test calls OpenDlgInit with either a resource read from a script
// or one built by hand, then works through dlgInit.
class DlgInitEditorTest : public EditorTest {
protected:
    // Each call replaces the previous editor, so a test can open the same resource again with
    // changed data. The window is shown and its events handled before the resource is set.
    CDlgInitEditor& OpenDlgInit(CDlgInitResource* resource) {
        dlgInit = std::make_unique<CDlgInitEditor>();
        dlgInit->resize(900, 420);
        dlgInit->show();
        dlgInit->OnInitialUpdate();
        QApplication::processEvents();
        dlgInit->ShowResource(resource, nullptr);
        return *dlgInit;
    }
    // The one DLGINIT resource of a script added to the project.
    CDlgInitResource* AddScript(const std::string& path, const std::string& text) {
        WriteFileBytes(path, text);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A
        // failed load ends in a null pointer, which the caller has to check.
        EXPECT_TRUE(project.AddFiles(CAppRun(), {path}, 0x409, BinaryParseMode::AnyLanguage));
        const auto& list = project.GetStore().GetResources(TypeDlgInit);
        return list.empty() ? nullptr : dynamic_cast<CDlgInitResource*>(list.front());
    }
    void TearDown() override {
        // The editor goes first, while what the base fixture set up still exists.
        dlgInit.reset();
        EditorTest::TearDown();
    }

    std::unique_ptr<CDlgInitEditor> dlgInit;
};

// The entries as the GNU resource compiler wants them: a comma after every number.
const char kScript[] = "100 DLGINIT\r\nBEGIN\r\n"
                       "    1000, 0x403, 4, 0,\r\n0x6e6f, 0x0065,\r\n"
                       "    1000, 0x403, 4, 0,\r\n0x7774, 0x006f,\r\n"
                       "    0\r\nEND\r\n";

} // namespace

TEST_F(DlgInitEditorTest, TypingReEncodesAndTheScriptCompiles) {
    CTempDir dir;
    const std::string script = dir.File("init.rc");
    CDlgInitResource* resource = AddScript(script, kScript);
    ASSERT_NE(resource, nullptr);
    OpenDlgInit(resource);
    ASSERT_EQ(dlgInit->Grid().GetRowCount(), 2);
    EXPECT_EQ(dlgInit->Grid().GetCellText(0, 1), "1000");
    // Data words are stored low byte first: 0x6e6f, 0x0065 are the bytes 6f 6e 65 00, which read
    // "one" and a closing zero. The length of 4 counts that zero.
    EXPECT_EQ(dlgInit->Grid().GetCellText(0, 2), "one");
    EXPECT_EQ(dlgInit->Grid().GetCellText(1, 3), "two");

    CCellEdit& field = dlgInit->TargetField();
    field.setFocus();
    QTest::keyClicks(&field, "eins");
    // Moves from row 0 to row 1, as the check on Entries[1] below shows; the 0 is therefore not
    // the row to go to. The field needs the focus again before the second text is typed.
    dlgInit->MoveCaretRow(0);
    field.setFocus();
    QTest::keyClicks(&field, "zwei!");
    CDlgInitString& first = *resource->Entries[0];
    EXPECT_EQ(first.TargetText, "eins");
    // Four characters and the zero byte make 5.
    EXPECT_EQ(first.LengthPiece.GetTarget().GetText(), "5");
    // Compares with the encoder's own output, so it shows only that the editor stored the encoded
    // text. Whether the encoding is right is checked on the compiled bytes further down.
    EXPECT_EQ(first.DataPiece.GetTarget().GetText(), CDlgInitString::DataWords("eins"));
    EXPECT_EQ(resource->Entries[1]->TargetText, "zwei!");
    EXPECT_TRUE(resource->IsModified());

    const std::string windres = "x86_64-w64-mingw32-windres";
    // Placed after the editor checks, which therefore run on every machine; only the compiling
    // part depends on the tool.
    if (!RunTool({windres, "--version"})) GTEST_SKIP() << windres << " is not installed";
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    set.AddFile(script);
    resource->AddReplacements(set);
    ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    // The compiled data holds each new text with its zero byte, after its byte count.
    const std::string res = dir.File("init.res");
    std::string messages;
    ASSERT_TRUE(RunTool({windres, "-i", dir.Path() + "/out/init.rc", "-O", "res", "-o", res}, &messages))
        << messages;
    const std::string compiled = ReadFileBytes(res);
    // The explicit size is needed because the zero bytes would otherwise end the string: 4 bytes
    // of count, 4 letters and the zero make 9. The literal is split because "e" is a hex digit and
    // would be read as part of the escape before it.
    EXPECT_NE(compiled.find(std::string("\x05\x00\x00\x00"
                                        "eins\x00",
                                        9)),
              std::string::npos);
    // Five letters and the zero give a count of 6, and with the 4 count bytes a size of 10.
    EXPECT_NE(compiled.find(std::string("\x06\x00\x00\x00"
                                        "zwei!\x00",
                                        10)),
              std::string::npos);
}

TEST_F(DlgInitEditorTest, MaxShownAndBinaryEntries) {
    CDlgInitResource resource(0, CTextPiece(0x409));
    CTextPiece control(0x409), length(0x409);
    control.SetText("1000");
    length.SetText("4");
    CDlgInitString* text = resource.AddEntry(control, length, TestFiles());
    text->SourceText = "one";
    // Becomes Entries[1], after the text entry at index 0; the rows used below follow that order.
    resource.AppendEntry(
        std::make_unique<CDlgInitString>(&resource, control, std::vector<BYTE>{1, 2, 3}, 0x1234));
    struct Case {
        std::string stored, shown;
    };
    // 255 is the default and leaves the field blank, just like no stored value at all, while 254
    // is a limit of its own and is shown.
    const Case cases[] = {{"255", ""}, {"254", "254"}, {"", ""}};
    for (const Case& c : cases) {
        text->DataPiece.SetExtraText(c.stored);
        // Opened anew for each case, so that the field is filled from the value just stored.
        OpenDlgInit(&resource);
        EXPECT_EQ(dlgInit->MaxField().text().toStdString(), c.shown) << c.stored;
    }
    // A Max above 255 becomes the default, logged.
    dlgInit->MaxField().setText("300");
    dlgInit->ApplyMaxLength();
    EXPECT_EQ(text->DataPiece.GetExtraText(), "255");
    // Exactly one line: opening the editor with the three stored values must not have logged
    // anything.
    ASSERT_EQ(app.output.Texts(OutputPane::Log).size(), 1u);
    EXPECT_NE(app.output.Texts(OutputPane::Log)[0].find("255"), std::string::npos);
    // A text typed for the binary entry leaves its data as it was.
    dlgInit->SetTarget(1, "x");
    EXPECT_EQ(*resource.Entries[1]->SourceData, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_FALSE(resource.Entries[1]->TargetData.has_value());
    // Lock toggles each selected entry.
    text->DataPiece.SetLocked(true);
    // The two entries start in different states, the text locked and the binary one not, so a
    // command that gave both the same state would fail one of the checks.
    dlgInit->Grid().SelectRow(-1, true);
    dlgInit->ToggleLocked();
    EXPECT_FALSE(text->IsLocked());
    EXPECT_TRUE(resource.Entries[1]->IsLocked());
}

TEST_F(DlgInitEditorTest, AnEmptyResourceGivesAnEmptyGridAndInertCommands) {
    CDlgInitResource resource(0, CTextPiece(0x409));
    OpenDlgInit(&resource);
    EXPECT_EQ(dlgInit->Grid().GetRowCount(), 0);
    const editorrules::CommandEnabling none = dlgInit->GetEnabling();
    // With no row to work on, every command must be reported as unavailable.
    EXPECT_FALSE(none.copy || none.cut || none.paste || none.erase || none.finalized || none.lock);
    // Called although they are disabled: each has to return without a caret row or selection to
    // act on, leave the resource unmodified and open no in-place editor.
    dlgInit->ToggleLocked();
    dlgInit->ToggleFinalized();
    dlgInit->Untranslate();
    dlgInit->SetSourceEqualsTarget();
    dlgInit->EditTargetCell();
    dlgInit->OnUpdate(nullptr, 0, nullptr);
    EXPECT_FALSE(resource.IsModified());
    EXPECT_EQ(dlgInit->GetInPlaceEditor(), nullptr);
}
