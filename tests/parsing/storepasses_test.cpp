/*
 * Checks how statements that the grammar leaves as bare outlines become real resources. A typical
 * test writes a small script into a temporary folder, registers outlines for its statements
 * through CStoreBuilder, and then runs a CStorePasses scan, which goes back to the script by file
 * key and line to read entries, image names or translation pairs. Results are read from the
 * CResourceStore and messages from the Parse Errors pane of the test's CTestApp, so the script
 * must be on disk and the outlines closed before the scan. The last test needs no script and
 * drives the builder alone, in the order of calls a parse would make.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model/accel.h"
#include "model/dlginit.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/store/storepasses.h"
#include "tests/support/fakes.h"

namespace {

// Makes a piece that lies on one line of `file`. Columns count from 1 and the end is exclusive:
// "END" at column 5 covers 5 to 8. The file key ties the piece to the script that a later scan
// opens.
CTextPiece At(const std::string& text, const std::string& file, std::uint32_t line, std::uint32_t start = 1) {
    CTextPiece p(0x409);
    p.SetText(text);
    p.SetPosition(line, line, start, start + std::uint32_t(text.size()));
    p.SetFileKey(GetFileKey(file));
    return p;
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, text);
}

// A user resource as the grammar leaves an outline statement (type word, identifier on `line`).
void AddOutline(CResourceStore& store, const std::string& type, const std::string& id,
                const std::string& file, std::uint32_t line, bool inactive = false) {
    CAppRun run;
    CStoreBuilder builder(run, store);
    // Column 10 fits an identifier of eight characters such as IDR_MAIN; after IDR_ALT the type
    // word really starts at column 9. Expected results therefore must not hinge on this column,
    // while the line has to be right.
    CTextPiece t = At(type, file, line, 10), i = At(id, file, line);
    // The flag is set around both the opening and the end of the resource. After the scan an
    // accelerator table added this way reports GetConditional() 1, and a bitmap is found in the
    // store's conditional list.
    builder.SetInactiveBranch(inactive);
    builder.BeginUserResource(&t, &i);
    // The END is put on the statement's own line although a table runs over several, so the scan
    // has to find the true end of the block in the script.
    CTextPiece end = At("END", file, line);
    builder.EndResource(&end);
    builder.SetInactiveBranch(false);
}

// A 1x1 24-bit BMP file.
std::string TinyBmp() {
    // 14 bytes of file header, 40 of info header and one pixel row make the 58 stored at offset 2;
    // the pixels start at offset 54. The row is blue 0, green 0, red 255 and one byte that pads it
    // to a multiple of four.
    const unsigned char b[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                               0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                               0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};
    // The length is passed because the data holds zero bytes; built from the pointer alone, the
    // string would end after the first three.
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// Gives text and span as "text@line:column-line:column", so one comparison checks both and a
// failure shows both.
std::string Dump(const CTextPiece& p) {
    return p.GetText() + "@" + std::to_string(p.GetStartLine()) + ":" + std::to_string(p.GetStartOffset()) +
           "-" + std::to_string(p.GetEndLine()) + ":" + std::to_string(p.GetEndOffset());
}

} // namespace

// Three tables cover the outcomes of a scan: IDR_MAIN is complete, IDR_ALT is complete but in an
// inactive branch, and IDR_BROKEN meets the end of the file without an END. The first two become
// resources; the third is dropped with a message.
TEST(StorePasses, AcceleratorTablesAreReadFromTheScript) {
    CTestApp app;
    CTempDir dir;
    const std::string rc = dir.File("keys.rc");
    WriteText(rc, "// keys\r\n"
                  "IDR_MAIN ACCELERATORS\r\n"
                  "BEGIN\r\n"
                  "    \"^C\", ID_EDIT_COPY, ASCII\r\n"
                  "    VK_END, ID_GO_END, VIRTKEY, NOINVERT\r\n"
                  "    VK_F1, ID_HELP, VIRTKEY\r\n"
                  "END\r\n"
                  "#ifdef NEVER\r\n"
                  "IDR_ALT ACCELERATORS\r\n"
                  "BEGIN\r\n"
                  "    \"a\", ID_A, ASCII\r\n"
                  "END\r\n"
                  "#endif\r\n"
                  "IDR_BROKEN ACCELERATORS\r\n"
                  "BEGIN\r\n"
                  "    \"b\", ID_B\r\n");
    CResourceStore store(0x409, false);
    // The line numbers are those of the statements in the script above, counted from 1 with the
    // comment line and the #ifdef included. A line added to the script means changing them here.
    AddOutline(store, "ACCELERATORS", "IDR_MAIN", rc, 2);
    AddOutline(store, "ACCELERATORS", "IDR_ALT", rc, 9, true);
    AddOutline(store, "ACCELERATORS", "IDR_BROKEN", rc, 14);
    CStorePasses(CAppRun(), store).ScanRCStatements();
    // No outline may stay behind as a user resource, neither the converted ones nor the broken
    // one.
    EXPECT_TRUE(store.GetUserResources().empty());
    EXPECT_TRUE(store.GetConditional().empty());
    ASSERT_EQ(store.GetResources(TypeAccelerator).size(), 2u);
    auto* main = dynamic_cast<CAccelResource*>(store.GetResources(TypeAccelerator).front());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetConditional(), 0);
    ASSERT_EQ(main->Entries.size(), 3u);
    // The key piece leaves out the quotes: after four blanks the quote is at column 5, so ^C
    // covers 6 to 8. The identifier and the flags on the same line follow at 11 and 25.
    EXPECT_EQ(Dump(main->Entries[0]->KeyPiece), "^C@4:6-4:8");
    EXPECT_EQ(Dump(main->Entries[0]->IdPiece), "ID_EDIT_COPY@4:11-4:23");
    EXPECT_EQ(Dump(main->Entries[0]->FlagsPiece), "ASCII@4:25-4:30");
    // END inside a key name does not end the table.
    EXPECT_EQ(main->Entries[1]->KeyPiece.GetText(), "VK_END");
    // All options after the identifier form one piece: 17 characters from column 24 end at 41, the
    // comma between them included.
    EXPECT_EQ(Dump(main->Entries[1]->FlagsPiece), "VIRTKEY, NOINVERT@5:24-5:41");
    EXPECT_EQ(main->Entries[2]->IdPiece.GetText(), "ID_HELP");
    auto* alt = dynamic_cast<CAccelResource*>(store.GetResources(TypeAccelerator).back());
    ASSERT_NE(alt, nullptr);
    // The inactive table is kept with its entry and lies in the same list as the active one; this
    // mark tells them apart.
    EXPECT_EQ(alt->GetConditional(), 1);
    EXPECT_EQ(alt->Entries.size(), 1u);
    auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Accelerator resource is not in correct format."), std::string::npos);
}

namespace {

// The entries of an accelerator table as "key|id|options" lines.
std::vector<std::string> EntryTexts(const CResourceObject* resource) {
    std::vector<std::string> out;
    // A null pointer or a resource of another type fails the cast and gives an empty list, which
    // then shows up as a plain mismatch in the caller's comparison.
    if (auto* table = dynamic_cast<const CAccelResource*>(resource))
        for (const auto& entry : table->Entries)
            out.push_back(entry->KeyPiece.GetText() + "|" + entry->IdPiece.GetText() + "|" +
                          entry->FlagsPiece.GetText());
    return out;
}

} // namespace

// The same table written with BEGIN and END, with braces, and with entries on the line of the opening
// word: every form gives the same entries and no message.
TEST(StorePasses, AcceleratorBlockFormsGiveEqualTables) {
    // The last entry has no options, so its text ends with the bar. The options read "VIRTKEY,
    // CONTROL" even for the form that writes them without a blank, so their separator is the same
    // in the result however the script spaces it.
    const std::vector<std::string> expected = {"^C|ID_COPY|ASCII", "VK_F1|ID_HELP|VIRTKEY, CONTROL",
                                               "x|ID_X|"};
    // Besides the block words, the forms vary what may stand around the entries: a comment before
    // or after one, lower-case begin and end, DISCARDABLE after the type word, an entry continued
    // on the next line, and a closing word right behind the last entry.
    const char* forms[] = {
        "IDR_KEYS ACCELERATORS\nBEGIN\n \"^C\", ID_COPY, ASCII\n VK_F1, ID_HELP, VIRTKEY, CONTROL\n \"x\", "
        "ID_X\nEND\n",
        "IDR_KEYS ACCELERATORS\n{\n \"^C\", ID_COPY, ASCII\n VK_F1, ID_HELP, VIRTKEY, CONTROL\n \"x\", "
        "ID_X\n}\n",
        "IDR_KEYS ACCELERATORS\nBEGIN \"^C\", ID_COPY, ASCII\n VK_F1, ID_HELP, VIRTKEY, CONTROL\n \"x\", "
        "ID_X END\n",
        "IDR_KEYS ACCELERATORS { \"^C\",ID_COPY,ASCII\n VK_F1,ID_HELP,VIRTKEY,CONTROL // help\n \"x\",ID_X "
        "}\n",
        "IDR_KEYS ACCELERATORS DISCARDABLE\nbegin\n /* keys */ \"^C\", ID_COPY, ASCII\n VK_F1, ID_HELP,\n  "
        "VIRTKEY, CONTROL\n \"x\", ID_X\nend\n",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        // App, folder and store are new for each form, so tables and messages of one form cannot
        // be counted for the next.
        CTestApp app;
        CTempDir dir;
        const std::string rc = dir.File("keys.rc");
        WriteText(rc, form);
        CResourceStore store(0x409, false);
        AddOutline(store, "ACCELERATORS", "IDR_KEYS", rc, 1);
        CStorePasses(CAppRun(), store).ScanRCStatements();
        ASSERT_EQ(store.GetResources(TypeAccelerator).size(), 1u);
        EXPECT_EQ(EntryTexts(store.GetResources(TypeAccelerator).front()), expected);
        EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
    }
}

// A table in braces followed by one in BEGIN and END keeps its own entries, and the second table is
// kept; a broken table that reads past the statements after it loses none of them without a word.
TEST(StorePasses, NoStatementIsLostToTheTableBeforeIt) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("a.bmp"), TinyBmp());
    const std::string rc = dir.File("keys.rc");
    WriteText(rc, "IDR_ONE ACCELERATORS\n"
                  "{\n"
                  "    \"a\", ID_A, ASCII\n"
                  "}\n"
                  "IDR_TWO ACCELERATORS\n"
                  "BEGIN\n"
                  "    \"b\", ID_B, ASCII\n"
                  "END\n"
                  "IDR_BROKEN ACCELERATORS\n"
                  "BEGIN\n"
                  "    \"c\", ID_C, ASCII\n"
                  "IDB_AFTER BITMAP \"a.bmp\"\n"
                  "IDR_THREE ACCELERATORS\n"
                  "BEGIN\n"
                  "    \"d\", ID_D\n"
                  "END\n");
    CResourceStore store(0x409, false);
    AddOutline(store, "ACCELERATORS", "IDR_ONE", rc, 1);
    AddOutline(store, "ACCELERATORS", "IDR_TWO", rc, 5);
    AddOutline(store, "ACCELERATORS", "IDR_BROKEN", rc, 9);
    AddOutline(store, "BITMAP", "IDB_AFTER", rc, 12);
    AddOutline(store, "ACCELERATORS", "IDR_THREE", rc, 13);
    CStorePasses(CAppRun(), store).ScanRCStatements();
    std::vector<std::string> names;
    // Name and entry count together show both a lost table and one that has taken entries from its
    // neighbour.
    for (CResourceObject* r : store.GetResources(TypeAccelerator))
        names.push_back(r->GetIdentifier().GetText() + ":" + std::to_string(EntryTexts(r).size()));
    EXPECT_EQ(names, (std::vector<std::string>{"IDR_ONE:1", "IDR_TWO:1", "IDR_THREE:1"}));
    EXPECT_EQ(EntryTexts(store.GetResources(TypeAccelerator).front()),
              std::vector<std::string>{"a|ID_A|ASCII"});
    EXPECT_EQ(store.GetResources(TypeBitmap).size(), 1u);
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    // The broken table is reported once, and the statements it runs into add no messages of their
    // own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Accelerator resource is not in correct format."), std::string::npos);
}

// A caret key without a control code is named in a message; its entry is kept with key code 0.
TEST(StorePasses, CaretKeysWithoutAControlCodeAreReported) {
    CTestApp app;
    CTempDir dir;
    const std::string rc = dir.File("keys.rc");
    // A caret key stands for a control character: ^a gives code 1, the same as Ctrl+A, so lower
    // case is accepted. The digit in ^1 has no such code.
    WriteText(rc, "IDR_KEYS ACCELERATORS\nBEGIN\n \"^1\", ID_ONE\n \"^a\", ID_A\nEND\n");
    CResourceStore store(0x409, false);
    AddOutline(store, "ACCELERATORS", "IDR_KEYS", rc, 1);
    CStorePasses(CAppRun(), store).ScanRCStatements();
    ASSERT_EQ(store.GetResources(TypeAccelerator).size(), 1u);
    auto* table = dynamic_cast<CAccelResource*>(store.GetResources(TypeAccelerator).front());
    ASSERT_EQ(table->Entries.size(), 2u);
    // The entry with the bad key stays in the table, so the count above is two and the entry after
    // it keeps its place.
    EXPECT_EQ(table->Entries[0]->GetSourceKey().first, 0);
    EXPECT_EQ(table->Entries[1]->GetSourceKey().first, 1);
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"^1\" is not valid"), std::string::npos) << errors[0];
}

// The translation pairs must come out the same from BEGIN and END, from braces, and from a block
// whose values start on the line of its brace and continue on the next.
TEST(StorePasses, VersionTranslationsInEitherBlockForm) {
    const char* forms[] = {
        "VS_VERSION_INFO VERSIONINFO\nBEGIN\n BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x409, "
        "1200, 0x407, 1252\n END\nEND\n",
        "VS_VERSION_INFO VERSIONINFO\n{\n BLOCK \"VarFileInfo\"\n {\n  VALUE \"Translation\", 0x409, 1200, "
        "0x407, 1252\n }\n}\n",
        "VS_VERSION_INFO VERSIONINFO\n{\n BLOCK \"VarFileInfo\" { VALUE \"Translation\", 0x409, 1200,\n  "
        "0x407, 1252 }\n\n\n}\n",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        CTestApp app;
        CTempDir dir;
        const std::string rc = dir.File("ver.rc");
        WriteText(rc, form);
        CResourceStore store(0x409, false);
        CAppRun run;
        CStoreBuilder builder(run, store);
        CTextPiece id = At("VS_VERSION_INFO", rc, 1);
        builder.BeginVersionInfo(&id);
        CTextPiece end = At("END", rc, 7);
        builder.EndResource(&end);
        CStorePasses(CAppRun(), store).ScanVersionInfo();
        auto* version = dynamic_cast<CVersionInfoResource*>(store.GetResources(TypeVersionInfo).front());
        ASSERT_NE(version, nullptr);
        // The four numbers are two pairs of language and code page, and one piece holds a whole
        // pair with its comma.
        ASSERT_EQ(version->Translations.size(), 2u);
        EXPECT_EQ(version->Translations[0]->piece.GetText(), "0x409, 1200");
        EXPECT_EQ(version->Translations[1]->piece.GetText(), "0x407, 1252");
        EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
    }
}

// Five statements take the different ways through the image scan: a quoted path with a folder, a
// bare name, a file that does not exist, a file that is no complete bitmap, and an inactive
// statement.
TEST(StorePasses, ImageStatements) {
    CTestApp app;
    CTempDir dir;
    std::filesystem::create_directories(dir.File("res"));
    WriteFileBytes(dir.File("res/logo.bmp"), TinyBmp());
    WriteFileBytes(dir.File("plain.bmp"), TinyBmp());
    // The file exists and starts with the BMP signature but ends after four bytes, so opening it
    // succeeds and reading the image fails. That separates its message from the one for the file
    // that is not there.
    WriteFileBytes(dir.File("broken.bmp"), "BM\x01\x02");
    const std::string rc = dir.File("app.rc");
    // The script itself holds a doubled backslash in the first name, which has to be unescaped to
    // one and then taken as a folder separator to reach res/logo.bmp.
    WriteText(rc, "IDB_LOGO BITMAP \"res\\\\logo.bmp\"\n"
                  "IDB_PLAIN BITMAP DISCARDABLE plain.bmp\n"
                  "IDB_GONE BITMAP \"gone.bmp\"\n"
                  "IDB_BAD BITMAP broken.bmp\n"
                  "IDB_COND BITMAP res/logo.bmp\n");
    CResourceStore store(0x409, false);
    AddOutline(store, "BITMAP", "IDB_LOGO", rc, 1);
    AddOutline(store, "BITMAP", "IDB_PLAIN", rc, 2);
    AddOutline(store, "BITMAP", "IDB_GONE", rc, 3);
    AddOutline(store, "BITMAP", "IDB_BAD", rc, 4);
    // Nothing in the script makes this statement conditional; the outline's flag alone does. It
    // names the same existing file as IDB_LOGO, so it is not a missing image that keeps it out of
    // the bitmap list.
    AddOutline(store, "BITMAP", "IDB_COND", rc, 5, true);
    CStorePasses(CAppRun(), store).ScanRCStatements();
    ASSERT_EQ(store.GetResources(TypeBitmap).size(), 2u);
    auto* logo = dynamic_cast<CGraphicResource*>(store.GetResources(TypeBitmap).front());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->FileName, dir.File("res/logo.bmp"));
    EXPECT_EQ(logo->GetIdentifier().GetText(), "IDB_LOGO");
    // Loading the image from its file during the scan must not count as a change by the user.
    EXPECT_FALSE(logo->IsModified());
    EXPECT_NE(logo->GetSourceImage(), nullptr);
    // A bare name lies beside the script.
    EXPECT_EQ(static_cast<CGraphicResource*>(store.GetResources(TypeBitmap).back())->FileName,
              dir.File("plain.bmp"));
    ASSERT_EQ(store.GetConditional().size(), 1u);
    EXPECT_EQ(store.GetConditional().front()->GetTypeCode(), TypeBitmap);
    // One kept image lies beside the script and the other in res, so the folder they share is the
    // script's own, given with a slash at the end.
    EXPECT_EQ(store.GetCommonSourceFolder(TestFiles()), dir.Path() + "/");
    auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Could not open file gone.bmp"), std::string::npos);
    EXPECT_NE(errors[1].find("Invalid bitmap: IDB_BAD"), std::string::npos);
}

TEST(StorePasses, VersionTranslations) {
    CTestApp app;
    CTempDir dir;
    const std::string rc = dir.File("ver.rc");
    WriteText(rc, "VS_VERSION_INFO VERSIONINFO\n"
                  "BEGIN\n"
                  "    BLOCK \"VarFileInfo\"\n"
                  "    BEGIN\n"
                  "        VALUE \"Translation\", 0x409, 1200, 0x407, 1252\n"
                  "    END\n"
                  "END\n");
    CResourceStore store(0x409, false);
    CAppRun run;
    CStoreBuilder builder(run, store);
    CTextPiece id = At("VS_VERSION_INFO", rc, 1);
    builder.BeginVersionInfo(&id);
    CTextPiece end = At("END", rc, 7);
    builder.EndResource(&end);
    // The builder calls above hand over just the identifier and the end of the statement; the
    // pairs are read from the script on disk by this pass.
    CStorePasses(CAppRun(), store).ScanVersionInfo();
    auto* version = dynamic_cast<CVersionInfoResource*>(store.GetResources(TypeVersionInfo).front());
    ASSERT_NE(version, nullptr);
    ASSERT_EQ(version->Translations.size(), 2u);
    // Eight blanks, VALUE and the quoted name with its comma put the first number at column 30;
    // the pair is 11 characters long and so ends at 41.
    EXPECT_EQ(Dump(version->Translations[0]->piece), "0x409, 1200@5:30-5:41");
    EXPECT_EQ(version->Translations[1]->piece.GetText(), "0x407, 1252");
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
}

// One builder makes four resources of different kinds in turn, which works because each is ended
// before the next begins. The path names no file written here; it just gives the pieces a common
// file key.
TEST(StoreBuilding, MenusUserResourcesVersionBlocksAndDlgInit) {
    CTestApp app;
    const std::string f = "/s/all.rc";
    CResourceStore store(0x409, false);
    CAppRun run;
    CStoreBuilder builder(run, store);
    CTextPiece mid = At("IDR_MENU", f, 1);
    builder.BeginMenu(&mid);
    CTextPiece popup = At("\"&File\"", f, 3, 11);
    builder.BeginPopup(&popup);
    // The identifier is passed before the text, although the text stands first in the script
    // (column 18 against 30).
    CTextPiece iid = At("ID_OPEN", f, 5, 30), itext = At("\"&Open\"", f, 5, 18);
    builder.AddMenuItem(&iid, &itext);
    CTextPiece end1 = At("END", f, 6, 5), end2 = At("END", f, 7);
    builder.EndResource(&end1); // the popup's END
    // An END closes the innermost open level: after the popup's END the menu is still being built,
    // and the second END returns the builder to TypeNone.
    EXPECT_EQ(builder.GetBuildingKind(), TypeMenu);
    builder.EndResource(&end2);
    EXPECT_EQ(builder.GetBuildingKind(), TypeNone);
    ASSERT_EQ(store.GetResources(TypeMenu).size(), 1u);
    auto* menu = static_cast<CMenuResource*>(store.GetResources(TypeMenu).front());
    // The root has the popup as its one child; the item was added while the popup was open and so
    // does not appear at this level.
    ASSERT_EQ(menu->GetRootPopup()->Children.size(), 1u);

    CTextPiece type = At("HELPTEXT", f, 10, 8), uid = At("IDU_HELP", f, 10);
    builder.BeginUserResource(&type, &uid);
    CTextPiece s1 = At("\"one\"", f, 12, 5);
    builder.AddText(&s1);
    CTextPiece uend = At("END", f, 13);
    builder.EndResource(&uend);
    // User resources are kept in a map under their type word, here HELPTEXT, not under a type
    // code.
    ASSERT_EQ(store.GetUserResources().count("HELPTEXT"), 1u);
    auto* user = static_cast<CUserResource*>(store.GetUserResources().at("HELPTEXT").front());
    EXPECT_EQ(user->Strings.size(), 1u);

    CTextPiece vid = At("1", f, 20);
    builder.BeginVersionInfo(&vid);
    CTextPiece key = At("\"040904b0\"", f, 23, 15);
    builder.BeginVersionBlock(&key);
    CTextPiece k1 = At("\"Comments\"", f, 25, 19), v1 = At("\"first\"", f, 25, 31);
    CTextPiece k2 = At("\"Comments\"", f, 26, 19), v2 = At("\"second\"", f, 26, 31);
    CTextPiece k3 = At("\"Unknown\"", f, 27, 19), v3 = At("\"x\"", f, 27, 31);
    // The same name twice in a block gives the one message expected below. The name "Unknown"
    // passes without one.
    builder.AddVersionString(&k1, &v1);
    builder.AddVersionString(&k2, &v2);
    builder.AddVersionString(&k3, &v3);
    CTextPiece vend = At("END", f, 30);
    // The version block gets no end call of its own here, unlike the popup above.
    builder.EndResource(&vend);
    auto* version = static_cast<CVersionInfoResource*>(store.GetResources(TypeVersionInfo).front());
    // The key was passed in with its quotes and is looked up without them.
    ASSERT_EQ(version->Blocks.count("040904b0"), 1u);
    auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Duplicate VersionInfo \"Comments\" string"), std::string::npos);

    CTextPiece did = At("IDD_DLG", f, 40);
    builder.BeginDlgInit(&did);
    CTextPiece cid = At("IDC_COMBO", f, 42, 5), len = At("12", f, 42, 25);
    builder.BeginDlgInitEntry(&cid, &len);
    CTextPiece w1 = At("0x6e4f", f, 42, 29), w2 = At("0x0065", f, 42, 37), z = At("\"\\000\"", f, 42, 45);
    // Data words belong to the entry opened just before them, so they come between its begin and
    // end calls. The terminator text follows the words, and the same piece then marks where the
    // entry ends.
    builder.AddDlgInitWord(&w1);
    builder.AddDlgInitWord(&w2);
    builder.AddDlgInitTerminator(&z);
    builder.EndDlgInitEntry(&z);
    CTextPiece dend = At("END", f, 44);
    builder.EndResource(&dend);
    ASSERT_EQ(store.GetResources(TypeDlgInit).size(), 1u);
    auto* dlginit = static_cast<CDlgInitResource*>(store.GetResources(TypeDlgInit).front());
    ASSERT_EQ(dlginit->Entries.size(), 1u);
    EXPECT_EQ(dlginit->Entries[0]->ControlId.GetText(), "IDC_COMBO");
}
