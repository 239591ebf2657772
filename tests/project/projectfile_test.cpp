// The project file: a rich project saved and reopened dumps equal, failures at every save step leave
// the old file as it was, bad files are refused with one message and the project untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "model/accel.h"
#include "model/dialogresource.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/resourcekinds.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "platform/com/com.h"
#include "plugin/records/iparse.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "resources/stringids.h"
#include "tests/support/fakes.h"
#include "tests/support/oneprocessor.h"
#include "tests/support/openproject.h"
#include "tests/support/storedump.h"
#include "tests/support/testmodules.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// A 1x1 24-bit bitmap file.
std::string BitmapFile() {
    // The array holds 58 bytes, and Translate saves an edited copy of the same length, so a test
    // that looks for the target image in a dump can search for the size 58.
    const unsigned char bytes[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                                   0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                                   0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};
    // The length is passed because the data contains zero bytes: a string built from the pointer
    // alone would end at the first of them, after three characters.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Brings in what the tests need beside the sample script: a bitmap whose file lies next to the
// script, a resource of a user type with a text in it, and the same include named two times.
// IDR_DATA is not defined here, so the name itself is the identifier.
const char* const kExtraScript = "#define TITLE_TEXT \"Title\"\r\n"
                                 "10 BITMAP \"pic.bmp\"\r\n"
                                 "IDR_DATA MYDATA\r\nBEGIN\r\n  \"Hello user\"\r\nEND\r\n"
                                 "#include \"twice.rc\"\r\n#include \"twice.rc\"\r\n";
// The text of string 900 is also the source of the glossary unit made in SetUp. Tests that need a
// second, unrelated project use this script as its whole content, because it includes nothing and
// so needs no other file.
const char* const kTwiceScript = "STRINGTABLE\r\nBEGIN\r\n  900 \"Shared text\"\r\nEND\r\n";

// A UTF-8 script of an English project with a Chinese text, which the language's page cannot hold.
const char* const kPagedScript = "#pragma code_page(65001)\r\nSTRINGTABLE\r\nBEGIN\r\n"
                                 "  910 \"\xE6\x95\xB0\xE6\x8D\xAE\"\r\n  911 \"Data\"\r\nEND\r\n";

// Fixture for the tests: SetUp builds a translated project in a temporary folder but does not save
// it. A test therefore calls Create with `path` before it reads, copies or opens that file;
// ChangedCopy, for one, throws if the file is not there. Hooks set through the application, such
// as a save fault, fake progress or collected output rows, act on the whole process, so a test
// resets them between its steps.
class ProjectFileTest : public ::testing::Test {
protected:
    // The order matters. The scripts, the include and the bitmap are on disk before AddFiles
    // parses them, and Translate comes last so that it reaches the resources of all three added
    // files. A failed ASSERT here makes googletest skip the test body, so the tests can rely on a
    // filled project.
    void SetUp() override {
        WriteFileBytes(dir.File("sample.rc"), ReadFileBytes(FixturePath("store/sample.rc")));
        WriteFileBytes(dir.File("extra.rc"), kExtraScript);
        WriteFileBytes(dir.File("twice.rc"), kTwiceScript);
        WriteFileBytes(dir.File("pic.bmp"), BitmapFile());
        project = std::make_unique<CProject>();
        // The name given here differs in case from the file saved later, rich.loc, which lets a
        // test see that an open takes the name from the file. The languages 0x409 and 0x407 are
        // 1033 and 1031 in decimal, the form in which SQL queries and dumps show them.
        project->SetProperties("Rich", "Ostrel", "2.1", 0x409, 0x407);
        ASSERT_TRUE(project->AddFiles(CAppRun(), {dir.File("sample.rc"), dir.File("extra.rc")}, 0x409,
                                      BinaryParseMode::AnyLanguage));
        // A later file that includes what an earlier one included: its resources are duplicates.
        WriteFileBytes(dir.File("third.rc"), "#include \"twice.rc\"\r\n");
        // Added in a call of its own, after the call that brought in extra.rc, so that twice.rc
        // already belongs to the project when this script includes it again.
        ASSERT_TRUE(
            project->AddFiles(CAppRun(), {dir.File("third.rc")}, 0x409, BinaryParseMode::AnyLanguage));
        project->m_strOutputFolder = dir.File("out");
        project->m_strTranslationFolder = dir.File("trans");
        // A source that is listed without a loaded memory: the pointer is null, and the save has
        // to store that as well as the two filled ones below. Dump writes just the name and the
        // kind for it.
        project->GetLeverageSources().entries.push_back({"memory.lev", 1, nullptr});
        // Sources with memories: a leverage memory and a glossary, each with a unit.
        auto memory = std::make_unique<CLeverageMemory>();
        // The memory gets its languages through this call and its pieces keep language 0, while
        // the glossary below gets them in its constructor and has them on its pieces too. The two
        // units thus cover both ways. The byte 0xD6 in the target has to come back from the file
        // unchanged.
        memory->SetLanguages(0x409, 0x407);
        memory->AddUnit(TextMenuItem, Piece("\"&Open...\""), Piece("\"\xd6&ffnen...\""), 40, 12);
        project->GetLeverageSources().entries.push_back({"built.lev", 2, std::move(memory)});
        auto glossary = std::make_unique<CGlossary>(0x409, 0x407);
        // The target contains a tab, a character that a text format could take for a separator, so
        // the save also has to carry a tab inside a text.
        glossary->AddUnit(TextStringTable, Piece("\"Shared text\"", 0x409),
                          Piece("\"Geteilter\tText\"", 0x407));
        project->GetLeverageSources().entries.push_back({dir.File("terms.txt"), 0, std::move(glossary)});
        Translate(*project);
        path = dir.File("rich.loc");
    }

    // Builds a piece from the text exactly as given, without adding quotation marks. Callers that
    // want the quoted form of a script write the marks themselves, as in "\"&Neu\"". Language 0
    // stays on the piece when none is passed.
    static CTextPiece Piece(const std::string& text, LCID language = 0) {
        CTextPiece piece;
        piece.SetText(text);
        piece.SetLanguage(language);
        return piece;
    }

    // Every kind translated, with every state a piece can carry.
    static void Translate(CProject& p) {
        // BeginIteration sets the position from which GetNextResource goes on until it returns
        // null. The position belongs to the store and not to this loop, so the body must not start
        // another iteration on the same store.
        CResourceStore& store = p.GetStore();
        // Counts string table entries alone, which makes their values predictable: the first has
        // the note "note 0" and the time 1700000000, and a test looks for exactly these. Locked
        // follows n % 2 and finalized n % 3, so 0 has both, 1 has neither, 2 is locked only and 3
        // is finalized only; four strings cover the four combinations.
        int n = 0;
        store.BeginIteration(RK_ALL);
        while (CResourceObject* r = store.GetNextResource()) {
            // Done for each resource before the branches, so that the special values they set are
            // the last ones written. Kinds without a branch below, such as menus and accelerators,
            // keep this plain translation.
            r->SetSourceEqualsTarget(CAppRun());
            // Sets the modified flag so that the dump before a save differs from the one after it;
            // without this, a save that forgot to clear the flags could go unnoticed.
            r->SetModified(true);
            if (auto* s = dynamic_cast<CStringTableString*>(r)) {
                // The target starts as a copy of the source piece and only its text is replaced,
                // so its other properties, such as the language, agree with the source.
                CTextPiece target = s->GetText();
                // The literal is split after \xc4 because b and e are hexadecimal digits: written
                // in one piece, the escape would run on as \xc4be and no longer fit in a char.
                target.SetText("\xc4"
                               "bersetzt " +
                               std::to_string(n));
                s->GetText().SetTarget(CAppRun(), target);
                s->GetText().SetTranslator("ana");
                s->GetText().SetTime(1700000000 + n);
                s->GetText().SetExtraText("note " + std::to_string(n));
                s->GetText().SetLocked(n % 2 == 0);
                s->GetText().SetFinalized(n % 3 == 0);
                ++n;
            } else if (auto* d = dynamic_cast<CDialogResource*>(r)) {
                // Moves the first control and leaves the others with coordinates equal to their
                // source, a difference that the test of translated coordinates depends on. front()
                // needs a control to be there, so a script passed through Translate must not hold
                // a dialog without one.
                CTransCoord& c = d->GetItems().front()->GetCoordinates();
                // The set starts from the source coordinates, and only x and y are replaced, by 9
                // and 11. Width and height stay those of the source, which agrees with the XY-only
                // flag set below.
                CCoordinates moved = c.GetSource();
                moved.GetX().SetText("9");
                moved.GetY().SetText("11");
                c.SetTranslated(moved);
                c.SetXYOnly(true);
                d->GetCaption().SetLeveraged(true);
                // The identity a module import gives (no module in this project: set by hand).
                d->EditBinaryItem().thirdName = "module.dll";
                d->SetBinaryWord(0x0407);
                // The face name and the class name below are plain words that a test can find
                // again in the saved dump, as "|Tahoma|" and "record=BUTTON|".
                d->header.faceName = "Tahoma";
                d->GetItems().front()->EditBinaryRecord().className = "BUTTON";
                d->GetItems().front()->EditCreationData() = {1, 2, 3};
            } else if (auto* u = dynamic_cast<CUserResource*>(r)) {
                // The data begins with a zero byte and ends with 0xFF, so code that handled it as
                // text, or stopped at a zero, would lose part of it.
                u->TargetData = std::vector<BYTE>{0, 1, 2, 0xFF};
            } else if (r->GetTypeCode() == TypeBitmap) {
                // The translated image goes into the project's database under the type and number
                // of the resource, not into the resource object. Only the last byte is changed, to
                // 7: the target differs from the source but has the same length. Dump is given the
                // database together with the store and can therefore show it.
                const std::string original = BitmapFile();
                std::vector<std::uint8_t> edited(original.begin(), original.end());
                edited.back() = 7;
                p.GetDatabase().WriteImageData(TypeBitmap, 0, r->GetNumber(), &edited,
                                               CGraphicResource::Target);
            }
        }
    }

    // The items whose own modified flag is set, by kind and position.
    static std::vector<std::string> ModifiedItems(CProject& p) {
        // Gives one name for each flagged item, built from the resource number and the positions
        // below it, so two lists can be compared as a whole. The first entry of the first popup of
        // menu 3 is "menu part 3.0.0". Kinds without a cast here, such as dialogs and string table
        // entries, add no name, and a flag on the resource itself is not reported either.
        std::vector<std::string> names;
        // A std::function rather than a plain lambda variable, because the body calls itself by
        // name for nested popups. The root popup gets the bare resource number as its position,
        // and each level below appends its index, so a popup is listed ahead of its children.
        std::function<void(const CMenuPart&, const std::string&)> part = [&](const CMenuPart& m,
                                                                             const std::string& at) {
            if (m.modified) names.push_back("menu part " + at);
            if (auto* popup = dynamic_cast<const CMenuPopup*>(&m))
                for (std::size_t i = 0; i < popup->Children.size(); ++i)
                    part(*popup->Children[i], at + "." + std::to_string(i));
        };
        CResourceStore& store = p.GetStore();
        store.BeginIteration(RK_ALL);
        while (CResourceObject* r = store.GetNextResource()) {
            const std::string n = std::to_string(r->GetNumber());
            if (auto* menu = dynamic_cast<CMenuResource*>(r)) part(*menu->GetRootPopup(), n);
            if (auto* accel = dynamic_cast<CAccelResource*>(r))
                for (std::size_t i = 0; i < accel->Entries.size(); ++i)
                    if (accel->Entries[i]->modified) names.push_back("accel " + n + "." + std::to_string(i));
            if (auto* user = dynamic_cast<CUserResource*>(r))
                for (std::size_t i = 0; i < user->Strings.size(); ++i)
                    if (user->Strings[i]->modified) names.push_back("user " + n + "." + std::to_string(i));
            if (auto* version = dynamic_cast<CVersionInfoResource*>(r)) {
                // Values can hold null entries, which the check below passes over; the index still
                // counts them, so a name gives the true position in the block. Translations are
                // stored apart from the blocks and get a prefix of their own.
                for (const auto& [key, block] : version->Blocks)
                    for (std::size_t i = 0; i < block->Values.size(); ++i)
                        if (block->Values[i] && block->Values[i]->modified)
                            names.push_back("version " + n + " " + key + "." + std::to_string(i));
                for (std::size_t i = 0; i < version->Translations.size(); ++i)
                    if (version->Translations[i]->modified)
                        names.push_back("translation " + n + "." + std::to_string(i));
            }
        }
        return names;
    }

    // Turns a project into one text, so that a single comparison covers its properties, counters,
    // leverage sources and store. The project name and folder are not in this header, because they
    // follow the path of the opened file; dumps of the same content saved under two names can thus
    // be equal. Modified flags are in the text, so a dump to compare with a reopened project is
    // taken after a save.
    static std::string Dump(CProject& p) {
        std::string out = p.m_strVendor + "|" + p.m_strVersion + "|" + p.m_strOutputFolder + "|" +
                          p.m_strTranslationFolder + "|" + p.m_strSingleFileFolder + "\n";
        // The next number of each kind is included because an open has to restore the numbering:
        // otherwise a resource added later could get a number that is already taken. Reading the
        // number does not use it up, so two dumps in a row give the same text.
        for (int kind = 0; kind < TypeNone; ++kind)
            out += std::to_string(p.GetDatabase().GetNextNumber(kind)) + " ";
        out += std::to_string(p.GetDatabase().itemCounters.dialogControls) + " " +
               std::to_string(p.GetDatabase().itemCounters.menuParts) + "\n";
        for (const auto& entry : p.GetLeverageSources().entries) {
            out += "leverage " + entry.name + " " + std::to_string(entry.kind) + "\n";
            // The cast gives null for an entry without a memory, which then has just its name
            // line. A glossary passes the same cast, and IsGlossary chooses the label, so a memory
            // reopened as the wrong sort changes the dump.
            if (const auto* memory = dynamic_cast<const CLeverageMemory*>(entry.memory.get()))
                out += std::string(memory->IsGlossary() ? "glossary " : "memory ") +
                       memory->GetFileBytes(TestFiles());
        }
        return out + storedump::DumpStore(p.GetStore(), &p.GetDatabase());
    }

    // Every file a regeneration of the project's scripts and images writes under `out`, by name.
    std::map<std::string, std::string> Regenerate(CProject& p, const std::string& out) {
        // Scripts and images take separate ways: the replacements are gathered from the whole
        // store before WriteFiles writes the scripts, and the bitmaps are then written one by one
        // from the database. Each call needs a folder of its own, since files left there by an
        // earlier call would be in the result too.
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path());
        p.GetStore().AddReplacements(set);
        set.WriteFiles(out);
        for (CResourceObject* r : p.GetStore().GetResources(TypeBitmap))
            static_cast<CGraphicResource*>(r)->WriteImageFile(CAppRun(), &p.GetDatabase(), dir.Path(), out);
        // Keys are paths relative to `out`, so the results of two different folders can be
        // compared directly.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(out))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), out).string()] = ReadFileBytes(entry.path().string());
        return files;
    }

    // Lists project files and temporary files, so a comparison with the expected names also shows
    // a temporary file left by a save: one such as .rich.loc.123.0.tmp has the extension .tmp. The
    // names are sorted because a directory iterator returns them in no fixed order.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".loc" || entry.path().extension() == ".tmp")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A copy of the saved file changed by SQL (nothing run when `sql` is empty).
    std::string ChangedCopy(const std::string& name, const std::string& sql) {
        // Starts from the file at `path` each time and overwrites a copy with the same name, so a
        // loop can reuse one name without the changes of earlier rounds adding up.
        const std::string copy = dir.File(name);
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        if (!sql.empty()) {
            sqlite3* db = nullptr;
            // EXPECT is used because googletest's ASSERT macros return without a value and cannot
            // stand in a function that returns a string. A failed statement is reported here, and
            // the caller still gets the path.
            EXPECT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
            // Closing before the return ends the connection, so the file is not held open by this
            // one when the test opens it.
            sqlite3_close(db);
        }
        return copy;
    }

    // Declared first and so destroyed last: members go in reverse order, which means the project
    // is gone before the temporary folder, and the folder before the application object.
    CTestApp app;
    CTempDir dir;
    std::unique_ptr<CProject> project;
    std::string path;
};

} // namespace

// Follows one project through two rounds of saving and opening. The dump taken after the first
// save is the reference for both, since the one before it still has the modified flags set.
TEST_F(ProjectFileTest, ARichProjectReopensToAnEqualDumpAlsoAfterASecondSave) {
    const std::string before = Dump(*project);
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path)) << project->GetDatabase().GetLastError();
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"rich.loc"});
    // The dump of the saved project differs from the one before only by the cleared modified flags.
    const std::string saved = Dump(*project);
    EXPECT_NE(saved.find("mod=0"), std::string::npos);
    EXPECT_EQ(saved.find("mod=1"), std::string::npos);
    EXPECT_NE(before, saved);

    // Regenerated while the project still exists; the reset on the next line destroys it, so that
    // the reopened project can get its content from nowhere but the file.
    const auto originalFiles = Regenerate(*project, dir.File("out0"));
    project.reset();
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    // SetUp named the project "Rich", so the lower-case name shows that it comes from the file
    // name without its extension. The folder ends with a slash.
    EXPECT_EQ(reopened.m_strName, "rich");
    EXPECT_EQ(reopened.m_strFolder, dir.Path() + "/");
    EXPECT_FALSE(reopened.m_bNoSourceFiles);
    EXPECT_EQ(Dump(reopened), saved);
    // Equal dumps would prove little if both lacked a feature, so the saved dump is searched for a
    // sample of each state that SetUp and Translate put in: lists, images, translator data,
    // coordinates, module identity, the memory and the glossary.
    for (const char* kind :
         {"list conditional 2", "list duplicates 1", "list user:MYDATA 1",
          "side1=58:", "by=ana at=1700000000 x=note 0", "xy=1", "side1=4:", "module.dll", "|Tahoma|",
          "record=BUTTON|", "memory ===", "built.lev 2", "\xd6&ffnen", "glossary ===", "Geteilter"})
        EXPECT_NE(saved.find(kind), std::string::npos) << kind;

    // The regenerated scripts and images are the original's.
    const auto regenerated = Regenerate(reopened, dir.File("out1"));
    // The two counts make sure that the comparison after them is not one of two empty maps.
    EXPECT_EQ(regenerated.count("sample.rc"), 1u);
    EXPECT_EQ(regenerated.count("pic.bmp"), 1u);
    EXPECT_EQ(regenerated, originalFiles);

    // A second save of the reopened project, and numbering that goes on where it stopped.
    ASSERT_TRUE(reopened.GetDatabase().Create(CAppRun(), path));
    CProject third;
    ASSERT_TRUE(third.GetDatabase().Open(CAppRun(), path));
    EXPECT_EQ(Dump(third), saved);
    // GetNextNumber only looks at the counter, so the value read here is the number that the next
    // new string must get. The check at the end of the test compares it with the string of
    // more.rc, the last one in the list.
    const std::int32_t next = third.GetDatabase().GetNextNumber(TypeStringTable);
    WriteFileBytes(dir.File("more.rc"), "STRINGTABLE\r\nBEGIN\r\n  950 \"More\"\r\nEND\r\n");
    ASSERT_TRUE(third.AddFiles(CAppRun(), {dir.File("more.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    EXPECT_EQ(third.GetStore().GetResources(TypeStringTable).back()->GetNumber(), next);
}

// An open makes the resources in the arena of the project's store, with their parts and translations, as
// a parse does: what is copied from them outlives the project, and they go one by one as any resource.
TEST_F(ProjectFileTest, AnOpenMakesTheResourcesAndTheirPartsInTheArenaOfTheStore) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    project.reset();
    // Both are declared outside the block because they are read after the project, and the arena
    // with it, has been destroyed. If the copy still pointed into the arena, those reads would
    // touch freed memory.
    CTransPiece copied;
    std::string target;
    {
        CProject reopened;
        ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path));
        CResourceStore& store = reopened.GetStore();
        const CArena& arena = store.GetArena();
        // Counts resources as well as strays: the check for more than ten keeps the test from
        // passing on an empty store, in which nothing could lie outside the arena.
        int resources = 0, elsewhere = 0;
        store.BeginIteration(RK_ALL);
        while (CResourceObject* r = store.GetNextResource()) {
            ++resources;
            if (!arena.Owns(r)) ++elsewhere;
        }
        EXPECT_GT(resources, 10);
        EXPECT_EQ(elsewhere, 0);
        const auto* entry =
            static_cast<const CStringTableString*>(store.GetResources(TypeStringTable).front());
        ASSERT_TRUE(entry->GetText().IsTranslated());
        EXPECT_TRUE(arena.Owns(&entry->GetText().GetTarget()));
        copied = entry->GetText();
        target = entry->GetText().GetTarget().GetText();
        // Removes some of the resources singly while the project lives on, and leaves the rest to
        // its destructor, so both ways of releasing objects made in the arena are run.
        store.RemoveResourcesOfFile(dir.File("extra.rc"), TestFiles());
    }
    EXPECT_EQ(copied.GetTarget().GetText(), target);
    EXPECT_EQ(copied.GetTranslator(), "ana");
}

// Every control of the rich project has translated coordinates, the first of each dialog moved: after an
// open the moved sets read back moved, in the arena of the store, and the others read back as their source
// is, without a set of their own.
TEST_F(ProjectFileTest, AnOpenMakesOnlyTheMovedControlsTranslatedCoordinatesInTheArenaOfTheStore) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    project.reset();
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path));
    const CArena& arena = reopened.GetStore().GetArena();
    int moved = 0, unmoved = 0;
    for (const CResourceObject* r : reopened.GetStore().GetResources(TypeDialog)) {
        const auto& items = static_cast<const CDialogResource*>(r)->GetItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const CTransCoord& c = items[i]->GetCoordinates();
            ASSERT_TRUE(c.HasTranslated());
            // The first control is the one that Translate moved to 9 and 11; the others were given
            // coordinates equal to their source.
            if (i == 0) {
                ++moved;
                EXPECT_EQ(c.GetTranslated().GetX().GetText(), "9");
                EXPECT_EQ(c.GetTranslated().GetY().GetText(), "11");
                EXPECT_TRUE(arena.Owns(&c.GetTranslated()));
                continue;
            }
            ++unmoved;
            EXPECT_FALSE(c.IsMoved());
            // The addresses are compared, not the values: GetTranslated hands back the source set
            // itself when no separate set exists. HasTranslated is still true for such a control,
            // so it is IsMoved that tells the two cases apart.
            EXPECT_EQ(&c.GetTranslated(), &c.GetSource());
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(unmoved, 0);
}

// The Chinese and Japanese texts of an English project's UTF-8 script and of its Shift-JIS part keep the
// page their bytes are in through a save and an open, and so do their targets; the script's other texts
// have the language's.
TEST_F(ProjectFileTest, TheCodePageOfTextsKeptInTheScriptsPageSurvivesASaveAndAnOpen) {
    COpenTestProject cjk;
    cjk.SetProperties("Cjk", "Ostrel", "1", 0x409, 0x411);
    ASSERT_TRUE(
        cjk.AddFiles(CAppRun(), {FixturePath("translated/cjk/cjk.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    // Strings other than 6 get a target equal to their source, so their target must report the
    // same page. String 6 stays untranslated and shows what an empty target gives.
    for (CResourceObject* r : cjk.GetStore().GetResources(TypeStringTable))
        if (r->GetIdentifier().GetText() != "6") r->SetSourceEqualsTarget(CAppRun());
    ASSERT_TRUE(cjk.GetDatabase().Create(CAppRun(), path)) << cjk.GetDatabase().GetLastError();
    COpenTestProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    // 65001 is UTF-8 and 932 is Shift-JIS. Page 0 means that the text has no page of its own and
    // uses the one of its language.
    const std::map<std::string, UINT> expected = {{"1", 65001}, {"2", 65001}, {"3", 65001},
                                                  {"4", 932},   {"5", 932},   {"6", 0}};
    std::map<std::string, UINT> sources, targets;
    for (const CResourceObject* r : reopened.GetStore().GetResources(TypeStringTable)) {
        const auto* s = static_cast<const CStringTableString*>(r);
        const std::string id = s->GetIdentifier().GetText();
        sources[id] = s->GetText().GetTextPage();
        targets[id] = s->GetText().GetTarget().GetTextPage();
    }
    EXPECT_EQ(sources, expected);
    EXPECT_EQ(targets, expected); // 6 is untranslated: its empty target has the language's page
}

// A save writes the oldest format its texts fit: a project with a text kept in its script's page needs
// the format that stores the page, one without stays in the format an older build still opens.
TEST_F(ProjectFileTest, OnlyAProjectWithATextKeptInItsScriptsPageIsSavedInTheFormatThatStoresThePage) {
    struct Case {
        const char* name;
        const char* script;
        int format;
    };
    // Both scripts declare UTF-8, so the declaration alone does not decide the format. The first
    // has plain ASCII text, which fits the page of the language; the second has Chinese text,
    // which does not.
    const Case cases[] = {
        {"plain UTF-8", "#pragma code_page(65001)\r\nSTRINGTABLE\r\nBEGIN\r\n  1 \"Open\"\r\nEND\r\n",
         CProjectFile::kFirstCompactFormat},
        {"Chinese in UTF-8", kPagedScript, CProjectFile::kFormatVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.File("paged.rc"), c.script);
        CProject paged;
        paged.SetProperties("Paged", "Ostrel", "1", 0x409, 0x407);
        ASSERT_TRUE(paged.AddFiles(CAppRun(), {dir.File("paged.rc")}, 0x409, BinaryParseMode::AnyLanguage));
        // In the second round the path already holds the file of the first, written by another
        // project object. Saving over it is expected to succeed, unlike in the test where a
        // project's own file has been changed since its last save.
        ASSERT_TRUE(paged.GetDatabase().Create(CAppRun(), path)) << paged.GetDatabase().GetLastError();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* version = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(version, 0), c.format);
        sqlite3_finalize(version);
        // The format number is stored in two places, the user_version of the database header and a
        // row of the meta table. A save has to write the same number to both.
        sqlite3_stmt* meta = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'format'", -1, &meta, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(meta), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(meta, 0), c.format);
        sqlite3_finalize(meta);
        sqlite3_close(db);
        CProject reopened;
        ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
        EXPECT_EQ(Dump(reopened), Dump(paged));
    }
}

// Repeats the round trip with resources imported from a compiled module, whose binary identity is
// made by the parser instead of being set by hand as in Translate. It needs the parser plug-in,
// the mingw-w64 tools to build the module, and COM initialised before the import.
TEST_F(ProjectFileTest, AnImportedTwoLanguageModuleReopensToAnEqualDump) {
    CRegisteredPlugin plugin(kParserPluginFileName);
    ASSERT_TRUE(plugin.IsRegistered()) << plugin.GetLog();
    const std::string module = BuildFixtureModule("binary/mixedlang.rc", dir.Path(), "app.dll");
    ASSERT_FALSE(module.empty()) << "mingw-w64 windres and gcc are needed";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    app.fakeSettings.values["Binary Parser"] = "10Report.htm|";
    project->m_strFolder = dir.Path() + "/";
    ASSERT_TRUE(project->AddFiles(CAppRun(), {module}, 0x409, BinaryParseMode::AnyLanguage));
    // Both languages of the module (no identifier is in both) are in the project, with their module
    // identity.
    const std::string imported = Dump(*project);
    for (const char* part : {"/app.dll/", "lang=1031", "lang=1033"})
        EXPECT_NE(imported.find(part), std::string::npos) << part;
    // Comes after the checks on the imported dump, because Translate overwrites part of the
    // identity of each dialog with fixed values such as module.dll. It runs over the whole store,
    // so the resources from SetUp are translated a second time.
    Translate(*project);
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    const std::string saved = Dump(*project);
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(reopened), saved);
    ASSERT_TRUE(reopened.GetDatabase().Create(CAppRun(), path));
    CProject third;
    ASSERT_TRUE(third.GetDatabase().Open(CAppRun(), path));
    EXPECT_EQ(Dump(third), saved);
    CoUninitialize();
}

// Makes the save fail at one step after another and compares the file at `path` byte for byte with
// the one from the first save. The steps up to and including the rename must leave the old file;
// the folder flush is tested apart, since by then the new file has taken its place.
TEST_F(ProjectFileTest, AFailureAtEachSaveStepLeavesTheOldFileAndNoTemporaryFile) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    const std::string old = ReadFileBytes(path);
    using Step = CProjectFile::SaveStep;
    for (Step step : {Step::StepCreate, Step::StepWrite, Step::StepCommit, Step::StepClose, Step::StepSync,
                      Step::StepRename}) {
        SCOPED_TRACE(int(step));
        // The save before the loop cleared the flags, so a resource is marked again. IsModified at
        // the end of the round then shows that a failed save does not leave the project looking
        // saved.
        project->GetStore().GetResources(TypeStringTable).front()->SetModified(true);
        // The hook is called with the number of a step and makes that step fail by returning true.
        // It is set on the application, so it is removed right after the call; left in place, it
        // would make later saves fail as well.
        AfxGetAppContext()->saveFault = [step](int at) { return at == step; };
        EXPECT_FALSE(project->GetDatabase().Create(CAppRun(), path));
        AfxGetAppContext()->saveFault = nullptr;
        EXPECT_NE(project->GetDatabase().GetLastError().find("could not be saved to " + path),
                  std::string::npos);
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_EQ(FolderFiles(), std::vector<std::string>{"rich.loc"});
        EXPECT_TRUE(project->IsModified());
    }
    // The folder flush comes after the rename: the new file is in place, and the save still reports it.
    AfxGetAppContext()->saveFault = [](int at) { return at == Step::StepSyncFolder; };
    EXPECT_FALSE(project->GetDatabase().Create(CAppRun(), path));
    AfxGetAppContext()->saveFault = nullptr;
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"rich.loc"});
    EXPECT_TRUE(
        project->GetDatabase().Create(CAppRun(), path)); // the file we wrote is not taken for someone else's
}

// A save moves the progress bar and lets the interface handle its events; a Cancel pressed meanwhile
// stops it before the file is complete, as a failure does, but said as a cancel.
TEST_F(ProjectFileTest, ASaveShowsProgressAndACancelLeavesTheOldFileAndNoTemporaryFile) {
    // A new fake progress sets its counters back to zero, so that the values checked below come
    // from this one save.
    app.fakeProgress = CFakeProgress();
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    EXPECT_EQ(app.fakeProgress.statuses, std::vector<unsigned>{IDS_SAVING_PROJECT});
    EXPECT_GT(app.fakeProgress.pumps, 0);
    EXPECT_GT(app.fakeProgress.range, 0);
    const std::string old = ReadFileBytes(path);

    project->GetStore().GetResources(TypeStringTable).front()->SetModified(true);
    project->m_bModified = true;
    // Set before the save starts, so the first check for a cancel already finds it. It is cleared
    // again afterwards, because the last save of the test has to run to its end.
    app.fakeProgress.cancelled = true;
    EXPECT_FALSE(project->GetDatabase().Create(CAppRun(), path));
    app.fakeProgress.cancelled = false;
    EXPECT_NE(project->GetDatabase().GetLastError().find("The save was cancelled: the project file " + path),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"rich.loc"});
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(project->GetDatabase().Create(CAppRun(), path));
}

// A Cancel pressed while a project file is read stops the read after its first row of resources: the
// project reading it gets none of them, the file and its folder stay as they were, and the message says
// it was a cancel.
TEST_F(ProjectFileTest, ACancelledOpenLeavesTheProjectEmptyAndTheFileAsItWas) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    const std::string bytes = ReadFileBytes(path);
    const std::vector<std::string> files = FolderFiles();
    app.fakeProgress = CFakeProgress();
    // With 0 the fake reports a cancel from the first check on. Other tests use 3 or 10 to let
    // some of the work go by before the cancel.
    app.fakeProgress.cancelAfterChecks = 0;
    CProject reopened;
    EXPECT_FALSE(reopened.GetDatabase().Open(CAppRun(), path));
    EXPECT_GT(app.fakeProgress.cancelChecks, 0);
    EXPECT_NE(reopened.GetDatabase().GetLastError().find("The opening of the project file " + path +
                                                         " was cancelled: the file is as it was."),
              std::string::npos)
        << reopened.GetDatabase().GetLastError();
    // No strings and an empty path: after the cancel the project is not tied to the file. That the
    // same object can then open the file in full shows that nothing was left half set.
    EXPECT_TRUE(reopened.GetStore().GetResources(TypeStringTable).empty());
    EXPECT_TRUE(reopened.GetDatabase().GetPath().empty());
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(FolderFiles(), files);

    app.fakeProgress = CFakeProgress();
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(reopened.GetStore().GetResources(TypeStringTable).size(),
              project->GetStore().GetResources(TypeStringTable).size());
}

// Checks the flags of single items, which lie below those of the resources. A failed save has to
// restore exactly the set that was flagged before, neither clearing the flags nor setting them
// everywhere.
TEST_F(ProjectFileTest, ASaveClearsTheItemsModifiedFlagsAndAFailedSaveSetsThemAgain) {
    // The list is first checked for names of several kinds, where rfind with position 0 means
    // "starts with". Without this, the comparisons with an empty list further down could pass
    // because nothing had ever been flagged.
    const std::vector<std::string> translated = ModifiedItems(*project);
    for (const char* kind : {"menu part ", "accel ", "user ", "translation "})
        EXPECT_TRUE(std::any_of(translated.begin(), translated.end(), [&](const std::string& name) {
            return name.rfind(kind, 0) == 0;
        })) << kind;
    AfxGetAppContext()->saveFault = [](int at) { return at == CProjectFile::StepWrite; };
    EXPECT_FALSE(project->GetDatabase().Create(CAppRun(), path));
    AfxGetAppContext()->saveFault = nullptr;
    EXPECT_EQ(ModifiedItems(*project), translated);

    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    EXPECT_EQ(ModifiedItems(*project), std::vector<std::string>{});
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path));
    EXPECT_EQ(ModifiedItems(reopened), std::vector<std::string>{});

    // An edit marks its own item only.
    CResourceStore& store = project->GetStore();
    // The edits rely on the sample project: a menu whose first root entry is a popup with at least
    // one item, an accelerator table with at least two entries, and one user resource with a
    // string.
    auto* accel = static_cast<CAccelResource*>(store.GetResources(TypeAccelerator).front());
    auto* menu = static_cast<CMenuResource*>(store.GetResources(TypeMenu).front());
    auto* user = static_cast<CUserResource*>(store.GetUserResources().begin()->second.front());
    const std::string menuNumber = std::to_string(menu->GetNumber());
    struct Edit {
        std::string item;
        std::function<void()> apply;
    };
    // Each edit is stored as a function and run later in the loop, with the name that
    // ModifiedItems gives its item. Entry 1 of the accelerator table becomes "accel", its number
    // and ".1"; the first item of the first popup becomes "menu part", its number and ".0.0".
    const std::vector<Edit> edits = {
        {"accel " + std::to_string(accel->GetNumber()) + ".1", [&] { accel->Entries[1]->SetLocked(true); }},
        {"menu part " + menuNumber + ".0.0",
         [&] {
             auto& file = static_cast<CMenuPopup&>(*menu->GetRootPopup()->Children[0]);
             file.Children[0]->ApplyUpdate(CAppRun(), Piece("\"&Neu\""));
         }},
        {"user " + std::to_string(user->GetNumber()) + ".0", [&] { user->SetLocked(true); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.item);
        edit.apply();
        EXPECT_EQ(ModifiedItems(*project), std::vector<std::string>{edit.item});
        // Saving between the edits clears the flag of the one just made, so the next round can
        // expect exactly one name.
        ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
        EXPECT_EQ(ModifiedItems(*project), std::vector<std::string>{});
    }
}

// The project remembers the state of the file it saved and refuses to write over it when that no
// longer fits, so a change made by someone else is not lost. Saving under another name is still
// possible, and the project then belongs to the new file.
TEST_F(ProjectFileTest, AFileChangedOnDiskIsNotReplacedButSaveAsWorks) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    WriteFileBytes(path, ReadFileBytes(path) + "x");
    const std::string changed = ReadFileBytes(path);
    EXPECT_FALSE(project->GetDatabase().Create(CAppRun(), path));
    EXPECT_NE(project->GetDatabase().GetLastError().find("was changed on disk"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), changed);
    EXPECT_TRUE(project->GetDatabase().Create(CAppRun(), dir.File("other.loc")));
    EXPECT_EQ(project->GetDatabase().GetPath(), dir.File("other.loc"));
}

// Each case is a file that must be refused, with a part of the message expected for it. The SQL
// cases run on separate copies of one good file, so each carries a single kind of damage.
TEST_F(ProjectFileTest, BadFilesAreRefusedWithOneMessageAndTheProjectUntouched) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    const std::string good = ReadFileBytes(path);
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    WriteFileBytes(dir.File("empty.loc"), "");
    WriteFileBytes(dir.File("text.loc"), "Just some text\r\n");
    // Half of the file keeps its beginning, so it is still recognised as a project and reported as
    // damaged, unlike the text file, which is no project at all.
    WriteFileBytes(dir.File("half.loc"), good.substr(0, good.size() / 2));
    // List names are stored as blobs, and SQLite does not treat a text as equal to a blob with the
    // same bytes, so the statements cast the name before they compare or store it. The case with
    // format 7 spells out the highest version that can be read, 3, and has to follow when a newer
    // format is added.
    const std::vector<Case> cases = {
        {"missing", dir.File("none.loc"), "could not be opened"},
        {"empty", dir.File("empty.loc"), "is not a Tramvik project (the file is empty)"},
        {"text", dir.File("text.loc"), "is not a Tramvik project"},
        {"foreign", ChangedCopy("foreign.loc", "PRAGMA application_id=0"), "is not a Tramvik project"},
        {"newer", ChangedCopy("newer.loc", "PRAGMA user_version=7"),
         "has format version 7; this version of "
         "Tramvik reads format versions up to 3"},
        {"no table", ChangedCopy("notable.loc", "DROP TABLE lists"), "is damaged"},
        {"truncated", dir.File("half.loc"), "is damaged"},
        {"short body", ChangedCopy("short.loc", "UPDATE resources SET body = substr(body, 1, 40)"),
         "is damaged"},
        {"oversized count", ChangedCopy("count.loc", "UPDATE resources SET count = 100000"), "is damaged"},
        {"list counts beyond any number",
         ChangedCopy("listcount.loc", "UPDATE lists SET count = 9223372036854775807"), "is damaged"},
        {"negative list count", ChangedCopy("negative.loc", "UPDATE lists SET count = -1"), "is damaged"},
        {"trailing bytes", ChangedCopy("trail.loc", "UPDATE resources SET body = body || x'00'"),
         "is damaged"},
        {"unknown class",
         ChangedCopy("class.loc", "UPDATE resources SET body = CAST(x'03585858' || substr(body, 15) AS BLOB) "
                                  "WHERE list = CAST('menus' AS BLOB)"),
         "unknown resource class XXX"},
        {"unknown list",
         ChangedCopy("list.loc",
                     "UPDATE lists SET name = CAST('plates' AS BLOB) WHERE name = CAST('menus' AS BLOB)"),
         "is damaged"},
        {"rows of no list",
         ChangedCopy("nolist.loc",
                     "INSERT INTO resources SELECT CAST('plates' AS BLOB), sequence, count, body "
                     "FROM resources WHERE list = CAST('menus' AS BLOB)"),
         "resources outside the listed lists"},
        {"dangling file", ChangedCopy("dangling.loc", "DELETE FROM files"), "is damaged"},
        {"damaged memory",
         ChangedCopy("memory.loc", "UPDATE leverage_sources SET memory = x'41' WHERE memory IS NOT NULL"),
         "the memory of the leverage source"},
        {"two project rows", ChangedCopy("rows.loc", "INSERT INTO project SELECT * FROM project"),
         "is damaged"},
    };
    CProject other;
    // The project that tries the opens has content and a target language of its own, so a refused
    // open that replaced or emptied any of it would show in the dump.
    other.SetProperties("Other", "", "", 0x409, 0x40C);
    WriteFileBytes(dir.File("o.rc"), kTwiceScript);
    ASSERT_TRUE(other.AddFiles(CAppRun(), {dir.File("o.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    const std::string before = Dump(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case names a file that does not exist, so its bytes can be neither read before
        // nor compared after the open.
        const bool exists = fs::exists(c.file);
        const std::string bytes = exists ? ReadFileBytes(c.file) : std::string();
        // Cleared in each round so that the count below is the number of Log lines written by this
        // one open: a refusal is reported once, not once for each layer it passes through.
        app.output.rows.clear();
        EXPECT_FALSE(other.GetDatabase().Open(CAppRun(), c.file));
        const std::string& error = other.GetDatabase().GetLastError();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(app.output.Texts(OutputPane::Log).size(), 1u);
        EXPECT_EQ(Dump(other), before);
        if (exists) {
            EXPECT_EQ(ReadFileBytes(c.file), bytes);
        }
    }
}

// A project of many rows is decoded beside its reading: it reopens whole and in order, and a damaged row
// among them, or a Cancel while later rows are being decoded, leaves the project as it was.
TEST_F(ProjectFileTest, AProjectOfManyRowsReopensInOrderAndADamagedOrCancelledOpenLeavesItAsItWas) {
    std::string script = "STRINGTABLE\r\nBEGIN\r\n";
    // Forty times the chunk size gives enough strings for many rows. The row with sequence 30, cut
    // to 100 bytes further down, then lies well inside them, with good rows before and after it.
    for (int i = 0; i < 40 * CProjectFile::kChunkSize; ++i)
        script += "  " + std::to_string(1000 + i) + " \"Text number " + std::to_string(i) + "\"\r\n";
    WriteFileBytes(dir.File("many.rc"), script + "END\r\n");
    CProject many;
    many.SetProperties("Many", "", "", 0x409, 0x407);
    ASSERT_TRUE(many.AddFiles(CAppRun(), {dir.File("many.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    Translate(many);
    const std::string file = dir.File("many.loc");
    ASSERT_TRUE(many.GetDatabase().Create(CAppRun(), file));
    const std::string saved = Dump(many);
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), file)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(reopened), saved);

    const std::string damaged = dir.File("damaged.loc");
    fs::copy_file(file, damaged);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(damaged.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE resources SET body = substr(body, 1, 100) WHERE sequence = 30",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    CProject other;
    other.SetProperties("Other", "", "", 0x409, 0x40C);
    WriteFileBytes(dir.File("o.rc"), kTwiceScript);
    ASSERT_TRUE(other.AddFiles(CAppRun(), {dir.File("o.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    const std::string before = Dump(other);
    EXPECT_FALSE(other.GetDatabase().Open(CAppRun(), damaged));
    EXPECT_NE(other.GetDatabase().GetLastError().find("is damaged"), std::string::npos)
        << other.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(other), before);

    app.fakeProgress = CFakeProgress();
    // Ten checks go by before the fake cancels, so the read has already got some way into the
    // file. Since `other` has content of its own, resources handed over too early would change its
    // dump.
    app.fakeProgress.cancelAfterChecks = 10;
    EXPECT_FALSE(other.GetDatabase().Open(CAppRun(), file));
    EXPECT_NE(other.GetDatabase().GetLastError().find("was cancelled"), std::string::npos)
        << other.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(other), before);
}

namespace {

// A script of many resources of several kinds, the dialogs large beside the strings.
std::string ManyKindsScript() {
    // Dialogs are numbered 2000 to 2299, menus 5000 to 5099 and strings 10000 to 14999, so the
    // identifiers of the three kinds do not meet.
    std::string script;
    for (int d = 0; d < 300; ++d) {
        script += std::to_string(2000 + d) + " DIALOGEX 0, 0, 200, 120\r\nCAPTION \"Dialog " +
                  std::to_string(d) + "\"\r\nBEGIN\r\n";
        // The number of controls runs from 1 to 12 and starts again: dialog 0 has 1, dialog 11 has
        // 12, dialog 12 has 1 again. This gives bodies of uneven size. The count must not fall to
        // 0, because Translate takes the first control of each dialog.
        for (int c = 0; c < 1 + d % 12; ++c)
            script += "  LTEXT \"Label " + std::to_string(c) + "\", " + std::to_string(3000 + c) + ", 10, " +
                      std::to_string(10 + 12 * c) + ", 80, 10\r\n";
        script += "END\r\n";
    }
    for (int m = 0; m < 100; ++m)
        script += std::to_string(5000 + m) +
                  " MENU\r\nBEGIN\r\n  POPUP \"&File\"\r\n  BEGIN\r\n"
                  "    MENUITEM \"&Open\", 101\r\n    MENUITEM \"&Close\", 102\r\n  END\r\nEND\r\n";
    script += "STRINGTABLE\r\nBEGIN\r\n";
    for (int i = 0; i < 5000; ++i)
        script += "  " + std::to_string(10000 + i) + " \"String number " + std::to_string(i) + "\"\r\n";
    return script + "END\r\n";
}

// Every row of the resources table of the project file at `path`: its list, sequence, count and body.
std::vector<std::string> ResourceRows(const std::string& path) {
    // Rows are read in rowid order, so comparing two results also compares the order in which the
    // rows stand in the table. Blobs and numbers are both read as bytes; SQLite turns a number
    // into its text for this.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT list, sequence, count, body FROM resources ORDER BY rowid", -1,
                                 &query, nullptr),
              SQLITE_OK);
    while (sqlite3_step(query) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 4; ++column) {
            // SQLite returns a null pointer for a blob of length zero, which is made an empty
            // string here. The byte count is asked for after this call, since the call may convert
            // the value and change its length.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, column));
            row += std::string(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(query, column))) + '|';
        }
        rows.push_back(row);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

} // namespace

// The bodies of a large project are encoded on helper threads, one per processor: the rows are those
// written on a single processor, byte for byte, rows of different kinds and sizes alike, and the project
// reopens to the saved dump. A Cancel while the helpers encode stops the save as it does without them.
TEST_F(ProjectFileTest, ALargeProjectWritesTheSameRowsOnOneProcessorAsOnMany) {
    WriteFileBytes(dir.File("kinds.rc"), ManyKindsScript());
    CProject large;
    large.SetProperties("Large", "", "", 0x409, 0x407);
    ASSERT_TRUE(large.AddFiles(CAppRun(), {dir.File("kinds.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    Translate(large);
    const std::string many = dir.File("many.loc");
    const std::string one = dir.File("one.loc");
    ASSERT_TRUE(large.GetDatabase().Create(CAppRun(), many)) << large.GetDatabase().GetLastError();
    CProjectFileStamp stamp;
    std::string error;
    // Calls Save itself, with a stamp and an error text that belong to the test, to write the same
    // project a second time. A failed ASSERT inside the lambda leaves only the lambda, so the
    // comparison of the rows further down is still reached.
    OnOneProcessor([&] { ASSERT_TRUE(CProjectFile::Save(CAppRun(), large, one, stamp, error)) << error; });
    const std::vector<std::string> rows = ResourceRows(many);
    // A minimum number of rows, so that the comparison below is not made on two empty or nearly
    // empty tables.
    EXPECT_GT(rows.size(), 10u);
    EXPECT_EQ(rows, ResourceRows(one));
    const std::string saved = Dump(large);
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), many)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(reopened), saved);
    // The file the helpers' bodies went into is sound as the SQLite shell reads it.
    if (const std::string sqlite = FindTool("sqlite3"); !sqlite.empty()) {
        const ToolRun check = RunWithTimeout({sqlite, "-readonly", many, "PRAGMA integrity_check;"});
        EXPECT_EQ(check.exitCode, 0);
        EXPECT_EQ(check.out, "ok\n");
        const ToolRun strings = RunWithTimeout(
            {sqlite, "-readonly", many, "SELECT count FROM lists WHERE name = CAST('strings' AS BLOB);"});
        EXPECT_EQ(strings.out, std::to_string(large.GetStore().GetResources(TypeStringTable).size()) + "\n");
    }

    const std::string old = ReadFileBytes(many);
    app.fakeProgress = CFakeProgress();
    // The cancel comes after three checks, when the save is under way, and not before it starts.
    // The folder listing at the end shows that no temporary file is left beside the two saved
    // ones.
    app.fakeProgress.cancelAfterChecks = 3;
    EXPECT_FALSE(large.GetDatabase().Create(CAppRun(), many));
    EXPECT_NE(large.GetDatabase().GetLastError().find("The save was cancelled"), std::string::npos)
        << large.GetDatabase().GetLastError();
    EXPECT_EQ(ReadFileBytes(many), old);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"many.loc", "one.loc"}));
}

// Damages the bodies at random and opens the result again and again. Reaching the end is the main
// check, since a crash would end the test program; the count at the end shows that nearly all of
// the damaged files are refused as well.
TEST_F(ProjectFileTest, MutatedBodiesNeverCrashTheOpen) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    // A fixed seed repeats the cut positions and lengths from run to run. The inserted bytes come
    // from SQLite's randomblob, which the seed does not control, so they differ each time.
    std::mt19937 random(28);
    sqlite3* db = nullptr;
    const std::string copy = ChangedCopy("mutated.loc", "");
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    int refused = 0;
    for (int round = 0; round < 60; ++round) {
        // Joins a beginning of the body, one to eight random bytes, and a rest that starts at
        // another place, which can drop or repeat a stretch. With a body of 100 bytes and the
        // numbers 250, 4 and 130, it keeps the first 50 bytes, adds 4 and goes on from byte 31,
        // 124 bytes in all. The inserted bytes keep the length above zero for the next modulus.
        const std::string sql = "UPDATE resources SET body = CAST(substr(body, 1, abs(" +
                                std::to_string(random() % 4000) + ") % length(body)) || randomblob(" +
                                std::to_string(1 + random() % 8) + ") || substr(body, 1 + abs(" +
                                std::to_string(random() % 4000) + ") % length(body)) AS BLOB)";
        // The same copy is changed in each round, so the damage adds up; the statement commits by
        // itself, and the open that follows reads the new bodies.
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        CProject target;
        if (!target.GetDatabase().Open(CAppRun(), copy)) ++refused;
    }
    sqlite3_close(db);
    EXPECT_GT(refused, 50);
}

// A save that is cut off by a kill has no chance to tidy up, so the file at `path` must be a whole
// project at every moment: the old one until it is replaced, and the new one after that.
TEST_F(ProjectFileTest, AChildKilledWhileSavingLeavesTheOldOrTheNewProject) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    // Taken after the save, when the modified flags are clear, because a project read from the
    // file has them clear too.
    const std::string oldDump = Dump(*project);
    // The new project: one more file.
    WriteFileBytes(dir.File("more.rc"), "STRINGTABLE\r\nBEGIN\r\n  950 \"More\"\r\nEND\r\n");
    ASSERT_TRUE(project->AddFiles(CAppRun(), {dir.File("more.rc")}, 0x409, BinaryParseMode::AnyLanguage));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child saves over and over until it is killed, so the signal is likely to arrive in
        // the middle of a save, whatever the speed of the machine. It does not leave the loop, and
        // so does not run the rest of the test in a second process.
        for (;;) {
            CProjectFileStamp stamp;
            std::string error;
            CProjectFile::Save(CAppRun(), *project, path, stamp, error);
        }
    }
    // The wait lets the child get into its saves. waitpid then makes sure that it has ended before
    // the parent looks at the file.
    usleep(150000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Saves the extended project under another name to get the expected new dump from a file, as
    // the old one is. The fork gave the child a copy of the project, so its saves changed nothing
    // in this one.
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), dir.File("new.loc")));
    CProject expectNew;
    ASSERT_TRUE(expectNew.GetDatabase().Open(CAppRun(), dir.File("new.loc")));
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    const std::string dump = Dump(reopened);
    // Either result is right, since it depends on the moment of the kill; a mixture of the two, or
    // a file that does not open, is not.
    EXPECT_TRUE(dump == oldDump || dump == Dump(expectNew));
}

// Checks the file with a separate program instead of the code that wrote it, so an error made
// alike in writing and reading would show up. The test is skipped where the shell is not
// installed.
TEST_F(ProjectFileTest, TheSqliteShellReadsWhatTheStoreHolds) {
    const std::string sqlite = FindTool("sqlite3");
    if (sqlite.empty()) GTEST_SKIP() << "sqlite3 is not installed (scripts/setup)";
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    auto query = [&](const std::string& sql) {
        const ToolRun run = RunWithTimeout({sqlite, "-readonly", path, sql});
        EXPECT_EQ(run.exitCode, 0);
        return run.out;
    };
    EXPECT_EQ(query("PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(query("PRAGMA application_id;"), std::to_string(CProjectFile::kApplicationId) + "\n");
    // The project has no text kept in another page than its language's: the format an older build opens.
    EXPECT_EQ(query("PRAGMA user_version;"), std::to_string(CProjectFile::kFirstCompactFormat) + "\n");
    // The shell separates columns with a bar and prints the languages in decimal: 1033 is 0x409
    // and 1031 is 0x407.
    EXPECT_EQ(query("SELECT vendor, version, source_lcid, target_lcid FROM project;"),
              "Ostrel|2.1|1033|1031\n");
    const CResourceStore& store = project->GetStore();
    EXPECT_EQ(query("SELECT count FROM lists WHERE name = CAST('dialogs' AS BLOB);"),
              std::to_string(store.GetResources(TypeDialog).size()) + "\n");
    EXPECT_EQ(query("SELECT count FROM lists WHERE name = CAST('strings' AS BLOB);"),
              std::to_string(store.GetResources(TypeStringTable).size()) + "\n");
    EXPECT_EQ(query("SELECT count FROM lists WHERE name = CAST('conditional' AS BLOB);"),
              std::to_string(store.GetConditional().size()) + "\n");
}

// The kinds' lists stand in the file under these names and in this order, which older files keep: each
// kind's list holds its resources, and a reopened project files them back into the same lists.
TEST_F(ProjectFileTest, EveryKindsListIsStoredUnderItsNameAndReadBack) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::pair<std::string, std::size_t>> lists;
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, count FROM lists ORDER BY ord", -1, &row, nullptr),
              SQLITE_OK);
    // Names are read as blobs with their length, because they are stored as blobs and so are not
    // promised to end with a zero.
    while (sqlite3_step(row) == SQLITE_ROW)
        lists.emplace_back(std::string(static_cast<const char*>(sqlite3_column_blob(row, 0)),
                                       std::size_t(sqlite3_column_bytes(row, 0))),
                           std::size_t(sqlite3_column_int64(row, 1)));
    sqlite3_finalize(row);
    sqlite3_close(db);

    std::vector<std::string> names;
    // Lists of user types are left out here, because their names contain the type, such as
    // user:MYDATA, and depend on the project.
    for (const auto& [name, count] : lists)
        if (name.rfind("user:", 0) != 0) names.push_back(name);
    // Spelled out here and not taken from the table of kinds, so that a renamed or reordered list
    // in the program fails this comparison instead of changing both sides at once.
    const std::vector<std::string> stored = {"menus",   "dialogs",      "strings",     "versions",
                                             "defines", "dlginits",     "bitmaps",     "cursors",
                                             "icons",   "accelerators", "conditional", "duplicates"};
    EXPECT_EQ(names, stored);

    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        // Kinds without a list name have no list of their own in the file.
        if (!kind.listName) continue;
        SCOPED_TRACE(kind.listName);
        const auto stored = std::find_if(lists.begin(), lists.end(),
                                         [&](const auto& list) { return list.first == kind.listName; });
        ASSERT_NE(stored, lists.end());
        const CResourceStore::ResourceList* saved = &project->GetStore().GetResources(kind.type);
        const CResourceStore::ResourceList* read = &reopened.GetStore().GetResources(kind.type);
        ASSERT_TRUE(saved && read);
        EXPECT_EQ(stored->second, saved->size());
        ASSERT_EQ(read->size(), saved->size());
        // Compares position by position, so the order inside a list has to survive as well as its
        // content.
        for (std::size_t i = 0; i < read->size(); ++i) {
            EXPECT_EQ((*read)[i]->GetTypeCode(), kind.type);
            EXPECT_EQ((*read)[i]->GetIdText(), (*saved)[i]->GetIdText());
        }
    }
}

// The project file of each format, checked in with its dump: every later program still reads it. The
// pair of the current format is written once, when TRAMVIK_CREATE_FORMAT_FIXTURE is set and neither file
// exists, and never again (the checked-in files were compacted to 4 KiB pages with VACUUM; the page size
// is no part of the format).
TEST_F(ProjectFileTest, TheFixtureOfEveryFormatOpensToItsDump) {
    for (int format = 1; format <= CProjectFile::kFormatVersion; ++format) {
        SCOPED_TRACE(format);
        const std::string name = "project/format" + std::to_string(format);
        const std::string fixture = FixturePath(name + ".loc");
        const std::string expected = FixturePath(name + ".dump");
        if (format == CProjectFile::kFormatVersion && std::getenv("TRAMVIK_CREATE_FORMAT_FIXTURE") &&
            !fs::exists(fixture) && !fs::exists(expected)) {
            // The format stores the page of a text kept in its script's page: the fixture holds one.
            WriteFileBytes(dir.File("paged.rc"), kPagedScript);
            ASSERT_TRUE(
                project->AddFiles(CAppRun(), {dir.File("paged.rc")}, 0x409, BinaryParseMode::AnyLanguage));
            ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), fixture));
            CProject written;
            ASSERT_TRUE(written.GetDatabase().Open(CAppRun(), fixture));
            // The expected dump is taken from a project that has just opened the fixture, the same
            // way the check below gets its own, and not from the project that wrote it.
            WriteFileBytes(expected, Dump(written));
        }
        ASSERT_TRUE(fs::exists(fixture));
        const std::string bytes = ReadFileBytes(fixture);
        app.output.rows.clear();
        CProject opened;
        ASSERT_TRUE(opened.GetDatabase().Open(CAppRun(), fixture)) << opened.GetDatabase().GetLastError();
        EXPECT_EQ(Dump(opened), ReadFileBytes(expected));
        // Opening an older format must not convert the file where it is: its bytes stay the same.
        EXPECT_EQ(ReadFileBytes(fixture), bytes);
        // Its source files are gone: one Log line each, and the project opens.
        const auto lines = app.output.Texts(OutputPane::Log);
        // The count is compared with the number of source files the project names, so a file
        // reported two times or not at all fails, and so does an additional line about something
        // else.
        EXPECT_EQ(lines.size(), opened.GetStore().GetFileNames().size());
        for (const std::string& line : lines)
            EXPECT_NE(line.find("was not found"), std::string::npos) << line;
    }
}

// A save killed midway leaves its temporary file: the next save or open of the project removes those of
// processes that are gone, and leaves every other file (a running save's, another project's).
TEST_F(ProjectFileTest, StaleTemporaryFilesOfKilledSavesGoAtTheNextSaveOrOpen) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Waiting for the child removes it from the process table. Until then, a process that has
    // ended still has its number and would look alive to a check by process id.
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child), alive = std::to_string(getppid());
    const std::string ours = std::to_string(getpid());
    // Each name fails one condition for removal: the number of a running process, the number of
    // this process, another project's name, a counter that is not a number, no leading dot, and
    // another extension.
    const std::vector<std::string> kept = {".rich.loc." + alive + ".3.tmp", ".rich.loc." + ours + ".9.tmp",
                                           ".other.loc." + gone + ".0.tmp", ".rich.loc." + gone + ".x.tmp",
                                           "rich.loc." + gone + ".0.tmp",   ".rich.loc." + gone + ".0.bak"};
    const std::string stale = ".rich.loc." + gone + ".0.tmp";
    const std::string staleToo = ".rich.loc." + gone + ".17.tmp";
    for (const std::string& name : kept)
        WriteFileBytes(dir.File(name), "x");
    auto present = [&](const std::string& name) { return fs::exists(dir.File(name)); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "save" : "open");
        // The stale files are made anew for each round because the round before removed them. One
        // has content and one is empty, so the size must play no part. The kept files are written
        // once and have to survive both the save and the open.
        WriteFileBytes(dir.File(stale), std::string(4096, 'x'));
        WriteFileBytes(dir.File(staleToo), "");
        if (round == 0) {
            ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
        } else {
            CProject reopened;
            ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path));
        }
        EXPECT_FALSE(present(stale));
        EXPECT_FALSE(present(staleToo));
        for (const std::string& name : kept)
            EXPECT_TRUE(present(name)) << name;
    }
}

// An open reads the file and writes nothing beside it, whatever journal mode its header names.
TEST_F(ProjectFileTest, AnOpenMakesNoFileBesideTheProjectAlsoInWriteAheadMode) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    const std::string copy = ChangedCopy("wal.loc", "PRAGMA journal_mode=WAL");
    // Unlike FolderFiles, this lists the folder without a filter, so that a -wal or -shm file made
    // by the open would be seen.
    auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files();
    ASSERT_EQ(std::count(before.begin(), before.end(), "wal.loc-wal"), 0);
    const std::string bytes = ReadFileBytes(copy);
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), copy)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(reopened), Dump(*project));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(ReadFileBytes(copy), bytes);
}

// A change another program left half done, and a file cut short: the message says what was found and
// what to do, and nothing beside the file is touched.
TEST_F(ProjectFileTest, AnUnfinishedChangeOrACutFileIsNamedWithWhatToDo) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    const std::string good = ReadFileBytes(path);
    // A program that began to change the file in a transaction and was killed: its journal is hot.
    const std::string journalled = ChangedCopy("journal.loc", "");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(journalled.c_str(), &db);
        // With a cache of one page, SQLite has to write changed pages to the file before the
        // commit, and must save their old content in the journal first. _exit then ends the child
        // without closing the database, so nothing is rolled back and the journal stays beside the
        // half-changed file.
        sqlite3_exec(db,
                     "PRAGMA cache_size=1; BEGIN; UPDATE data SET bytes = zeroblob(70000); "
                     "UPDATE resources SET body = CAST(body || x'00' AS BLOB);",
                     nullptr, nullptr, nullptr);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(fs::exists(journalled + "-journal"));
    const std::string journal = ReadFileBytes(journalled + "-journal");
    // Kept for comparison after the open. SQLite by itself would play a hot journal back as soon
    // as the file is read, changing the file and removing the journal; here both must stay as they
    // are.
    const std::string half = ReadFileBytes(journalled);
    {
        CProject other;
        EXPECT_FALSE(other.GetDatabase().Open(CAppRun(), journalled));
        const std::string& error = other.GetDatabase().GetLastError();
        EXPECT_NE(error.find("the file " + journalled +
                             "-journal beside it holds a change to it that another "
                             "program began and did not finish"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("with the sqlite3 shell, to finish or roll back that change"), std::string::npos)
            << error;
        EXPECT_EQ(ReadFileBytes(journalled + "-journal"), journal);
        EXPECT_EQ(ReadFileBytes(journalled), half);
    }
    // The cut sizes are worked out from pages of 65536 bytes, and the check below fails if a saved
    // file is not a whole number of them.
    const std::size_t page = 65536;
    ASSERT_EQ(good.size() % page, 0u);
    struct Case {
        const char* name;
        // One cut falls on a page boundary and the other inside the last page. For a file of 10
        // pages, 655360 bytes, they leave 589824 and 654360 bytes; the message has to give the
        // actual size as well as the full one.
        std::size_t size;
    } cases[] = {{"a page short", good.size() - page}, {"within a page", good.size() - 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.File("cut.loc"), good.substr(0, c.size));
        CProject other;
        EXPECT_FALSE(other.GetDatabase().Open(CAppRun(), dir.File("cut.loc")));
        const std::string& error = other.GetDatabase().GetLastError();
        EXPECT_NE(error.find("is damaged: the file is cut short: it holds " + std::to_string(c.size) +
                             " bytes of the " + std::to_string(good.size()) + " its header gives"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("open a complete copy of the project, such as a backup"), std::string::npos);
        // SQLite's integrity check heads its findings with rows of asterisks; such raw text must
        // not appear in the message.
        EXPECT_EQ(error.find("***"), std::string::npos);
    }
}

// A stored value of the wrong type or out of its range is damage, named by its table and column (a path
// stored as a number made the project's source files one file named 12345).
TEST_F(ProjectFileTest, StoredValuesOfTheWrongTypeOrRangeAreDamage) {
    ASSERT_TRUE(project->GetDatabase().Create(CAppRun(), path));
    // Outside strict tables, an SQLite column accepts a value of another type when it cannot
    // convert it, so these statements succeed and the open has to find the mismatch. The limit
    // 4294967295 is the largest unsigned 32-bit number, and 4294967296 is the first value beyond
    // it. The updates with min(rowid) change a single row, which must be enough for a refusal.
    struct Case {
        const char* sql;
        const char* message;
    } cases[] = {
        {"UPDATE files SET path = 12345",
         "the column path of the table files holds a whole number, not bytes"},
        {"UPDATE project SET source_lcid = 'abc'",
         "the column source_lcid of the table project holds text, not a whole number"},
        {"UPDATE lists SET count = 1.5 WHERE name = CAST('menus' AS BLOB)",
         "the column count of the table lists holds a fraction, not a whole number"},
        {"UPDATE resources SET count = 1.5", "the column count of the table resources holds a fraction"},
        {"UPDATE project SET target_lcid = -1",
         "the column target_lcid of the table project holds -1, outside 0 to 4294967295"},
        {"UPDATE project SET vendor = NULL",
         "the column vendor of the table project holds nothing, not bytes"},
        {"UPDATE files SET role = x'00'", "the column role of the table files holds bytes, not text"},
        {"UPDATE counters SET value = 4294967296 WHERE kind = 'resource'",
         "the column value of the table counters holds 4294967296"},
        {"UPDATE data SET side = 2 WHERE rowid = (SELECT min(rowid) FROM data)",
         "the column side of the table data holds 2, outside 0 to 1"},
        {"UPDATE data SET kind = 99 WHERE rowid = (SELECT min(rowid) FROM data)",
         "the column kind of the table data holds 99"},
        {"UPDATE leverage_sources SET kind = 'memory'",
         "the column kind of the table leverage_sources holds text, not a whole number"},
        {"UPDATE includes SET included = 'twice.rc'", "the column included of the table includes holds text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each round starts again from the good file and overwrites the copy, so the message can
        // come only from this statement.
        const std::string copy = ChangedCopy("typed.loc", c.sql);
        CProject other;
        EXPECT_FALSE(other.GetDatabase().Open(CAppRun(), copy));
        const std::string& error = other.GetDatabase().GetLastError();
        EXPECT_NE(error.find("is damaged: " + std::string(c.message)), std::string::npos) << error;
        // No source file may have been taken over, even where the bad value lies in a table other
        // than files.
        EXPECT_TRUE(other.GetStore().GetFileNames().empty());
    }
}
