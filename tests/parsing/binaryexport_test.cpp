// The export of binary modules: translated copies written through the parser plug-in, checked by
// reading the written module back (through the plug-in and through wrestool).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "model/accel.h"
#include "model/bmp.h"
#include "model/cursor.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/engines.h"
#include "model/graphicresource.h"
#include "model/icon.h"
#include "model/menu.h"
#include "model/runcontext.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/binary/binarybridge.h"
#include "platform/com/com.h"
#include "plugin/records/iparse.h"
#include "tests/parsing/pluginsetup.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

using plugintest::BuildDir;

// Every resource of a module: "--type=T --name=N --language=L" -> its bytes.
std::map<std::string, std::string> Resources(const std::string& module, const std::string& scratch) {
    // Lists the module with wrestool and then extracts one resource after another. The map sorts
    // its keys as text, so type 10 stands before type 4, which the expected lists below have to
    // follow.
    std::map<std::string, std::string> result;
    const std::string wrestool = FindTool("wrestool");
    const std::string list = scratch + "/list.txt";
    EXPECT_TRUE(RunTool({wrestool, "-l", module}, nullptr, list));
    std::istringstream lines(ReadFileBytes(list));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> args{wrestool, "-x", "--raw"};
        std::string key, word;
        // A line of the listing also holds words such as offset and size, which may change between
        // two modules. The three kept words identify a resource in one module.
        while (words >> word)
            if (word.rfind("--type=", 0) == 0 || word.rfind("--name=", 0) == 0 ||
                word.rfind("--language=", 0) == 0) {
                key += (key.empty() ? "" : " ") + word;
                // The key keeps the quotes that the listing puts round a string name, as in
                // --name='DATA', while the argument for wrestool loses them.
                word.erase(std::remove(word.begin(), word.end(), '\''), word.end());
                args.push_back(word);
            }
        if (key.empty()) continue;
        args.push_back(module);
        // The same scratch file serves for each resource, so it is read before the next extraction
        // replaces it.
        const std::string out = scratch + "/res.bin";
        EXPECT_TRUE(RunTool(args, nullptr, out)) << key;
        result[key] = ReadFileBytes(out);
    }
    return result;
}

// Sets a French target (0x040C is 1036) and marks the piece as translated. The text carries its
// quotation marks, as texts of a script do.
void Translate(CTransPiece& piece, const std::string& text) {
    CTextPiece target(int(0x040C));
    target.SetText(text);
    piece.SetTarget(CAppRun(), target);
    piece.SetTranslated(true);
}

class BinaryExportTest : public ::testing::Test {
protected:
    // The result is kept in a static member, as SetUpTestSuite runs before a fixture object
    // exists; SetUp checks it for each test.
    static void SetUpTestSuite() { s_registered = plugintest::RegisterPlugin(); }
    static void TearDownTestSuite() { plugintest::UnregisterPlugin(); }
    void SetUp() override {
        ASSERT_TRUE(s_registered) << "the plug-in could not be registered";
        // The check for the tools stands before CoInitializeEx, so a skipped test has nothing to
        // undo. TearDown relies on this order.
        if (FindTool("x86_64-w64-mingw32-windres").empty() || FindTool("x86_64-w64-mingw32-gcc").empty() ||
            FindTool("wrestool").empty())
            GTEST_SKIP() << "mingw-w64 or wrestool is missing";
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
        // The module lies one folder below the source root, so the tests also show that an export
        // repeats the folder "sub" under the output root.
        fs::create_directories(dir.Path() + "/src/sub");
        fs::create_directories(dir.Path() + "/scratch");
        // Fixtures and tests that need another module build it later and replace this path.
        module = BuildModule();
    }
    void TearDown() override {
        // GTEST_SKIP leaves SetUp before COM is initialised, and CoUninitialize has to be paired
        // with a successful initialisation.
        if (!IsSkipped()) CoUninitialize();
    }

    // Compiles a fixture script into src/sub/<name>.dll (image files are searched in the scratch folder
    // and beside the plug-in fixtures).
    std::string BuildModule(const std::string& script = "binary/export.rc",
                            const std::string& name = "export") {
        // The default name "export" is the one that Output() expects; a test that compiles another
        // script keeps this name so that Output() still fits.
        const std::string source = FixturePath(script);
        const std::string res = dir.Path() + "/scratch/" + name + ".res";
        const std::string object = dir.Path() + "/scratch/" + name + ".o";
        const std::string out = dir.Path() + "/src/sub/" + name + ".dll";
        std::string log;
        EXPECT_TRUE(RunTool({FindTool("x86_64-w64-mingw32-windres"), "-I", dir.Path() + "/scratch", "-I",
                             fs::path(FixturePath("plugin/sample.ico")).parent_path().string(), source, "-O",
                             "res", "-o", res},
                            &log))
            << log;
        EXPECT_TRUE(RunTool({FindTool("x86_64-w64-mingw32-windres"), "-i", res, "-o", object}, &log)) << log;
        // Links a DLL with no library and no entry point, so the object with the resources is its
        // whole input. The path is returned even after a failed step; the failure itself is
        // already recorded by EXPECT.
        EXPECT_TRUE(RunTool(
            {FindTool("x86_64-w64-mingw32-gcc"), "-shared", "-nostdlib", "-Wl,--entry=0", "-o", out, object},
            &log))
            << log;
        return out;
    }

    // Imports the module and translates its English dialog, menu and strings into French.
    std::unique_ptr<CResourceStore> ImportAndTranslate() {
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        // Exact language, so the German and other resources of the module stay out of the store.
        // The export has to carry them over from the module itself.
        auto store = bridge.ImportFiles({module}, 1033, 1033, BinaryParseMode::ExactLanguage);
        if (!store) {
            // A refused import explains itself through prompts, which the fakes swallow; they are
            // repeated here as the failure text.
            for (const auto& shown : app.fakePrompts.shown)
                ADD_FAILURE() << "import refused: " << shown;
            return store;
        }
        for (CResourceObject* r : store->GetResources(TypeDialog)) {
            auto* d = dynamic_cast<CDialogResource*>(r);
            if (!d || r->GetBinaryWord() != 0x0409) continue;
            Translate(d->GetCaption(), "\"Bonjour\"");
            Translate(d->GetItems()[0]->GetText(), "\"Oui\"");
            // Starts from a copy of the source rectangle and changes the width alone, so the
            // read-back can check both the new width of 150 and the old x position of 10.
            CCoordinates moved = d->GetCoordinates().GetSource();
            moved.GetWidth().SetText("150");
            d->GetCoordinates().SetTranslated(moved);
        }
        // The mask chooses the kinds to walk through, and GetNextResource ends the walk with a
        // null pointer. Dialogs are left out, as they were handled above.
        store->BeginIteration(RK_MENUS | RK_STRINGS | RK_ACCELERATORS | RK_USER | RK_VERSIONS);
        while (CResourceObject* r = store->GetNextResource()) {
            // 0x09 is FVIRTKEY (1) with FCONTROL (8). The export test finds it as 0x89 in the
            // written table, where 0x80 marks the last entry.
            if (auto* a = dynamic_cast<CAccelResource*>(r))
                a->Entries[0]->SetTargetKey(CAppRun(), 'B', 0x09); // VIRTKEY, CONTROL
            else if (auto* u = dynamic_cast<CUserResource*>(r))
                u->TargetData = std::vector<BYTE>{'n', 'e', 'w', 0};
            else if (auto* m = dynamic_cast<CMenuResource*>(r))
                Translate(m->GetRootPopup()->Children[0]->text, "\"&Fichier\"");
            else if (auto* s = dynamic_cast<CStringTableString*>(r); s && s->GetIdentifier().GetText() == "3")
                Translate(s->GetText(), "\"Trois\\nlignes\"");
            else if (auto* v = dynamic_cast<CVersionInfoResource*>(r))
                for (auto& [key, block] : v->Blocks)
                    for (std::size_t i = 0; i < block->Values.size(); ++i)
                        if (block->Values[i] && block->Names[i].GetText() == "\"FileDescription\"")
                            Translate(block->Values[i]->piece, "\"Exemple\"");
        }
        return store;
    }

    // The mirror of src/sub/export.dll under the output root. The function is not virtual: the
    // graphics fixture hides it with a path of its own.
    std::string Output() const { return dir.Path() + "/out/sub/export.dll"; }

    CTestApp app;
    CTempDir dir;
    // Path of the source module, the file that an export reads again and must leave unchanged.
    std::string module;
    static bool s_registered;
};
bool BinaryExportTest::s_registered = false;

// The six resources that ImportAndTranslate changes: dialog, menu, string block, accelerators, raw
// data and version. Each prefix runs up to "--language=", so a name that merely begins alike, such
// as 1000 for 100, does not match.
const char* const kTranslated[] = {"--type=5 --name=100 --language=",     "--type=4 --name=200 --language=",
                                   "--type=6 --name=1 --language=",       "--type=9 --name=300 --language=",
                                   "--type=10 --name='DATA' --language=", "--type=16 --name=1 --language="};

bool IsTranslatedKey(const std::string& key) {
    // A prefix matches in whatever language. The German records (1031) are taken out again,
    // because the import reads English alone and they have to come through unchanged.
    return std::any_of(std::begin(kTranslated), std::end(kTranslated), [&](const char* prefix) {
        return key.rfind(prefix, 0) == 0 && key.find("1031") == std::string::npos;
    });
}

// Reads the written module back and checks the French texts.
void ExpectFrenchTexts(const std::string& output) {
    // Reads with a bridge of its own, so what it finds comes from the written file and not from
    // the store that was exported.
    const CRunContext readerContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge reader(readerContext);
    auto back = reader.ImportFiles({output}, 0x040C, 0x040C, 2);
    ASSERT_TRUE(back);
    int dialogs = 0;
    for (CResourceObject* r : back->GetResources(TypeDialog)) {
        auto* d = dynamic_cast<CDialogResource*>(r);
        ASSERT_TRUE(d);
        ++dialogs;
        EXPECT_EQ(d->GetCaption().GetText(), "\"Bonjour\"");
        EXPECT_EQ(d->GetItems()[0]->GetText().GetText(), "\"Oui\"");
        EXPECT_EQ(d->GetCoordinates().GetWidth().GetText(), "150");
        // The x position was not changed, nor was the font name below; both have to arrive in the
        // French dialog from the source.
        EXPECT_EQ(d->GetCoordinates().GetX().GetText(), "10");
        EXPECT_EQ(d->header.faceName, "MS Shell Dlg");
    }
    // The checks in the loop would pass with no dialog at all, so the number is checked as well.
    EXPECT_EQ(dialogs, 1);
    std::map<std::string, std::string> strings;
    std::string menuText;
    back->BeginIteration(RK_MENUS | RK_STRINGS);
    while (CResourceObject* r = back->GetNextResource()) {
        if (auto* m = dynamic_cast<CMenuResource*>(r))
            menuText = m->GetRootPopup()->Children[0]->text.GetText();
        else if (auto* s = dynamic_cast<CStringTableString*>(r))
            strings[s->GetIdentifier().GetText()] = s->GetText().GetText();
    }
    EXPECT_EQ(menuText, "\"&Fichier\"");
    // String 1 was not translated, but it shares a block with string 3. A block is one resource,
    // so the French block has to hold the source text of its other strings. A missing string would
    // read as an empty text here and fail.
    EXPECT_EQ(strings["1"], "\"One\"");
    EXPECT_EQ(strings["3"], "\"Trois\\nlignes\"");
}

TEST_F(BinaryExportTest, ReplaceWritesTargetsAndCarriesEverythingElseOver) {
    // One character per switch. As the tests below show, counted from 0, position 0 is Dialogs, 1
    // Graphics, 4 String tables, 2 updates an output in place, and 7 chooses between Replace (0)
    // and Add (1).
    app.fakeSettings.values["Binary Output"] = "110111101";
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    // Taken before the export, to show afterwards that the source file was only read.
    const std::string before = ReadFileBytes(module);
    // A stale file at the output path is overwritten by a fresh copy.
    fs::create_directories(dir.Path() + "/out/sub");
    WriteFileBytes(Output(), "stale");
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    // The result is the number of modules written, here the single one of the store.
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    EXPECT_EQ(ReadFileBytes(module), before) << "the source module must stay untouched";
    ASSERT_TRUE(fs::exists(Output()));

    const auto source = Resources(module, dir.Path() + "/scratch");
    const auto written = Resources(Output(), dir.Path() + "/scratch");
    // The explicit length of 8 keeps the zero bytes, at the first of which a plain literal would
    // end. This also proves that the fixture holds the data expected.
    EXPECT_EQ(source.at("--type=10 --name='DATA' --language=1033"), std::string("raw\0\x07\0\0\0", 8));
    // What must survive: the source without the English records of the six translated resources.
    // The loop below strikes off what it meets, so the rest at the end is what the export lost.
    std::map<std::string, std::string> expected;
    for (const auto& [key, bytes] : source) {
        if (IsTranslatedKey(key)) continue; // replaced by the French one
        expected[key] = bytes;
    }
    int french = 0;
    for (const auto& [key, bytes] : written) {
        if (IsTranslatedKey(key)) {
            EXPECT_NE(key.find("--language=1036"), std::string::npos) << key;
            ++french;
            continue;
        }
        // Fatal, and placed before the use of expected[key]: the index operator would add an empty
        // entry for an unknown key and blur the result.
        ASSERT_TRUE(expected.count(key)) << "unexpected " << key;
        EXPECT_EQ(bytes, expected[key]) << key << " must be carried over unchanged";
        expected.erase(key);
    }
    // One record for each of the six prefixes. Fewer would mean that a translation was dropped
    // without a sign, since the loop above cannot notice an absent record.
    EXPECT_EQ(french, 6);
    const std::string& version = written.at("--type=16 --name=1 --language=1036");
    // The version text is stored as UTF-16, so the seven characters of "Exemple" take 14 bytes.
    EXPECT_NE(version.find(std::string("E\0x\0e\0m\0p\0l\0e\0", 14)), std::string::npos);
    // One accelerator entry of 8 bytes: flags 0x89 (last entry, CONTROL, VIRTKEY), the key 'B',
    // the command 0x65, which is 101, and two bytes of padding.
    EXPECT_EQ(written.at("--type=9 --name=300 --language=1036"), std::string("\x89\0B\0\x65\0\0\0", 8));
    EXPECT_EQ(written.at("--type=10 --name='DATA' --language=1036"), std::string("new\0", 4));
    for (const auto& [key, bytes] : expected)
        ADD_FAILURE() << key << " was lost";
    ExpectFrenchTexts(Output());
}

TEST_F(BinaryExportTest, AddToExistingKeepsTheSourceLanguageBesideTheTarget) {
    // Differs from the Replace setting at position 7 alone.
    app.fakeSettings.values["Binary Output"] = "110111111";
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    const auto source = Resources(module, dir.Path() + "/scratch");
    auto written = Resources(Output(), dir.Path() + "/scratch");
    // Under Add every source resource has to be found again byte for byte. Those found are removed
    // from the map, so what is left is exactly what the export added.
    for (const auto& [key, bytes] : source) {
        ASSERT_TRUE(written.count(key)) << key << " was lost";
        EXPECT_EQ(written[key], bytes) << key;
        written.erase(key);
    }
    std::vector<std::string> added;
    for (const auto& [key, bytes] : written)
        added.push_back(key);
    // The order is that of the map, which compares text: "--type=10" and "--type=16" stand before
    // "--type=4".
    EXPECT_EQ(added, (std::vector<std::string>{
                         "--type=10 --name='DATA' --language=1036", "--type=16 --name=1 --language=1036",
                         "--type=4 --name=200 --language=1036", "--type=5 --name=100 --language=1036",
                         "--type=6 --name=1 --language=1036", "--type=9 --name=300 --language=1036"}));
    ExpectFrenchTexts(Output());

    // Again, in place: the module there is updated in its present state, the French copy replaced.
    app.fakeSettings.values["Binary Output"] = "111111111";
    // Has to be read before the second export, which writes to the same path. Equal maps then show
    // that a repeated export neither doubles the French records nor changes the others.
    const auto first = Resources(Output(), dir.Path() + "/scratch");
    const CRunContext againContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge again(againContext);
    EXPECT_EQ(again.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch"), first);
}

// A translated caret key without a control code never reaches the module: the table is refused with a
// message naming the key, and the other translations are written.
TEST_F(BinaryExportTest, ACaretKeyWithoutAControlCodeIsRefused) {
    app.fakeSettings.values["Binary Output"] = "110111101";
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->GetResources(TypeAccelerator).empty());
    auto* table = dynamic_cast<CAccelResource*>(store->GetResources(TypeAccelerator).front());
    ASSERT_TRUE(table);
    // Replaces the valid target key that ImportAndTranslate has set, so this entry alone separates
    // the test from a normal export.
    table->Entries[0]->KeyPiece.GetTarget().SetText("^1");
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    // The refused table does not count against the module: it is still written and counted.
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    const auto written = Resources(Output(), dir.Path() + "/scratch");
    // The string block proves that the missing accelerator table is an exception and not the sign
    // of an empty export.
    EXPECT_EQ(written.count("--type=9 --name=300 --language=1036"), 0u);
    EXPECT_EQ(written.count("--type=6 --name=1 --language=1036"), 1u);
    const auto log = app.output.Texts(OutputPane::Log);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("\"^1\" is not valid") != std::string::npos;
    }));
}

TEST_F(BinaryExportTest, OutputsThatCannotBePreparedAreReportedOnceAndLeftAlone) {
    auto store = ImportAndTranslate();
    ASSERT_TRUE(store);
    const std::string before = ReadFileBytes(module);
    struct Case {
        const char* settings;
        std::string outFolder;
    };
    // Three ways in which no output can be opened. The second is the dangerous one for the user's
    // files, as the output folder equals the source folder and the copy would land on the module
    // itself.
    const Case cases[] = {
        {"111111111", dir.Path() + "/out"}, // in place, but nothing is there yet
        {"110111101", dir.Path() + "/src"}, // the output would be the module itself
        {"110111101", ""},                  // no output folder
    };
    for (const Case& c : cases) {
        // The pane is shared by the cases, and the count below has to see the lines of one export.
        app.output.Clear(OutputPane::Log);
        app.fakeSettings.values["Binary Output"] = c.settings;
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        bridge.ExportFiles(*store, dir.Path() + "/src", c.outFolder, 0x040C);
        const auto log = app.output.Texts(OutputPane::Log);
        // The store holds several translated resources, so a message made per resource would show
        // up here as a count above 1.
        const auto unable = std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("Unable to open output file ", 0) == 0;
        });
        EXPECT_EQ(unable, 1) << c.settings << " " << c.outFolder;
        EXPECT_FALSE(fs::exists(Output()));
        // Matters most where output and source folder are the same: the module there has to be
        // left as it was.
        EXPECT_EQ(ReadFileBytes(module), before);
    }
}

} // namespace

namespace {

TEST_F(BinaryExportTest, AModuleThatCannotBeReadAgainIsReportedAndNotRewritten) {
    // Add and Replace both have to read the module's present resources before they can merge, so
    // both are tried.
    for (const char* settings : {"110111111", "110111101"}) {
        app.output.Clear(OutputPane::Log);
        app.fakeSettings.values["Binary Output"] = settings;
        // The import needs the whole module, so it comes before the file is cut.
        auto store = ImportAndTranslate();
        ASSERT_TRUE(store);
        // The module was cut short after the import: nothing can be merged into it.
        const std::string bytes = ReadFileBytes(module);
        // 200 bytes are too few to read resources from, while the store still holds the
        // translations to be written.
        WriteFileBytes(module, bytes.substr(0, 200));
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C);
        const auto log = app.output.Texts(OutputPane::Log);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) {
                                    return line.rfind("Unable to read the resources of ", 0) == 0;
                                }),
                  1)
            << settings;
        // The output is a plain copy of the shortened module: the copying was done, but nothing
        // was merged into it.
        EXPECT_EQ(ReadFileBytes(Output()), bytes.substr(0, 200)) << settings;
        // Puts the module back, because the next round imports it again.
        WriteFileBytes(module, bytes);
    }
}

} // namespace

namespace {

// The first colour byte of the image in sample.ico: 6-byte header, one 16-byte entry, 40-byte image
// header, 16 palette entries.
constexpr std::size_t kIconPixel = 6 + 16 + 40 + 64;

// Reads a 16-bit little-endian number: the bytes 2C 01 give 0x012C, which is 300. The casts keep
// bytes above 0x7F from turning negative. Past the end the result is -1, with which the counting
// loops below do not run at all.
int Word(const std::string& bytes, std::size_t at) {
    return at + 2 <= bytes.size() ? BYTE(bytes[at]) | (BYTE(bytes[at + 1]) << 8) : -1;
}

// The icon file that a group of a module's resources and the images it names make: the group's header,
// one 16-byte entry per image (the group entry's first 12 bytes and the image's offset), the images.
// An image is found by its identifier whatever its language, as a loader finds it (wrestool would ask
// for the group's language, while the images of a translated group keep their own).
std::string IconFile(const std::map<std::string, std::string>& resources, const std::string& group) {
    // The number of images stands at byte 4 of the group's header.
    const int count = Word(group, 4);
    std::string head = group.substr(0, 6), images;
    // The images begin behind the header and the table: with two images the first lies at 6 + 2 *
    // 16 = 38.
    std::size_t offset = 6 + 16 * std::size_t(count);
    for (int i = 0; i < count; ++i) {
        // An entry of a group has 14 bytes, two fewer than one in a file: it ends with a 2-byte
        // identifier where the file has a 4-byte offset.
        const std::string entry = group.substr(6 + 14 * std::size_t(i), 14);
        // The space at the end closes the number, so image 2 is not taken for image 20.
        const std::string prefix = "--type=3 --name=" + std::to_string(Word(entry, 12)) + " ";
        // The first key not below the prefix is the first one that begins with it, if there is one
        // at all, whatever language follows. The check below covers the two other outcomes: the
        // end of the map and a key of something else.
        auto image = resources.lower_bound(prefix);
        // The text cannot equal an icon file, so the caller's comparison fails and shows which
        // image was sought.
        if (image == resources.end() || image->first.rfind(prefix, 0) != 0) return "missing image " + prefix;
        head += entry.substr(0, 12);
        // Appends the 4-byte offset, lowest byte first. The offset then moves on by the size of
        // the image, so the table and the images behind it agree.
        for (int shift = 0; shift < 32; shift += 8)
            head += char((offset >> shift) & 0xFF);
        offset += image->second.size();
        images += image->second;
    }
    return head + images;
}

// The groups of one kind in a module's resources: "name language" -> the image identifiers its
// directory names, in entry order. Checks that every named image exists once and that no image is left
// that no group names.
std::map<std::string, std::vector<int>> Groups(const std::map<std::string, std::string>& resources,
                                               int groupType, int imageType) {
    // Types come in pairs: 14 with 3 for icons and 12 with 1 for cursors. The first of each pair
    // is the group, the second its images.
    std::map<std::string, std::vector<int>> groups;
    std::set<int> named;
    std::map<int, int> images; // identifier -> records of that identifier (one per language)
    for (const auto& [key, bytes] : resources) {
        int type = 0, name = 0, language = 0;
        // A key with a name in quotes, such as 'DATA', does not give three numbers and is passed
        // over.
        if (std::sscanf(key.c_str(), "--type=%d --name=%d --language=%d", &type, &name, &language) != 3)
            continue;
        if (type == imageType) ++images[name];
        if (type != groupType) continue;
        std::vector<int>& ids = groups[std::to_string(name) + " " + std::to_string(language)];
        for (int i = 0; i < Word(bytes, 4); ++i) {
            // The identifier is the last field of the 14-byte entry, 12 bytes in: for the first
            // entry at byte 18, for the second at byte 32.
            ids.push_back(Word(bytes, 6 + 14 * std::size_t(i) + 12));
            named.insert(ids.back());
        }
    }
    // For a number without an image the index operator yields 0, so a missing image fails here
    // just as a doubled one does.
    for (int id : named)
        EXPECT_EQ(images[id], 1) << "type " << imageType << ": image " << id << " must exist once";
    for (const auto& [id, count] : images)
        EXPECT_TRUE(named.count(id)) << "type " << imageType << ": image " << id << " is named by no group";
    return groups;
}

class BinaryGraphicsExportTest : public BinaryExportTest {
protected:
    void SetUp() override {
        BinaryExportTest::SetUp();
        // The macros in the base class return from its SetUp alone, so this one has to ask whether
        // it may go on.
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string sample = ReadFileBytes(FixturePath("plugin/sample.ico"));
        // Four icons that differ in a single colour byte, 0x11 to 0x44. That is enough to tell
        // from the written module which image ended up in which group.
        for (int k = 1; k <= 4; ++k) {
            std::string variant = sample;
            variant[kIconPixel] = char(0x11 * k);
            icons[k] = variant;
            // The files have to exist before the script is compiled; BuildModule searches the
            // scratch folder first.
            WriteFileBytes(dir.Path() + "/scratch/icon" + std::to_string(k) + ".ico", variant);
        }
        // Takes the place of the module that the base class has built; from here on the tests
        // import graphics.dll.
        module = BuildModule("binary/graphics.rc", "graphics");
    }

    // Imports the English resources with the bitmap numbered 7; none when the import failed or read no
    // single bitmap.
    std::unique_ptr<CResourceStore> ImportNumberedBitmap() {
        const CRunContext importerContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge importer(importerContext);
        auto store = importer.ImportFiles({module}, 1033, 1033, BinaryParseMode::ExactLanguage);
        // The callers take the first bitmap without asking, so they rely on a null result when
        // there is not exactly one.
        if (!store || store->GetResources(TypeBitmap).size() != 1u) return nullptr;
        // The number is part of the key under which CStoredImages keeps an image, so it has to be
        // set before KeepTarget is called.
        store->GetResources(TypeBitmap).front()->SetNumber(7);
        return store;
    }
    // The sample bitmap file with one byte of its pixels changed.
    static std::string EditedBitmapFile() {
        std::string edited = ReadFileBytes(FixturePath("plugin/sample.bmp"));
        // Byte 54 is the first one behind the file header of 14 bytes and the image header of 40.
        edited[54] = char(0x5A);
        return edited;
    }

    // Imports the English resources, edits the bitmap, the cursor and icon 20, and translates the
    // first DLGINIT string.
    std::unique_ptr<CResourceStore> ImportAndEdit() {
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        auto store = bridge.ImportFiles({module}, 1033, 1033, 2);
        if (!store) return store;
        // One walk over four kinds; the chain of casts below sorts them out. An icon other than 20
        // matches no branch and stays untranslated.
        store->BeginIteration(RK_BITMAPS | RK_ICONS | RK_CURSORS | RK_DLGINITS);
        while (CResourceObject* r = store->GetNextResource()) {
            if (auto* b = dynamic_cast<CBitmapResource*>(r)) {
                auto* image = static_cast<CBMP*>(b->GetImage(nullptr, CGraphicResource::Target));
                auto bits = image->CreateBitmapInfo(CAppRun());
                // Flipping the bits changes the byte whatever its value was, so the edited image
                // is sure to differ from the source.
                bits->bits[0] ^= 0xFF;
                EXPECT_TRUE(image->SetBitmap(*bits));
                // The bytes are copied after the edit, in the form of a whole file. The test
                // compares the export with this copy, not with the live image.
                editedBitmap.assign(reinterpret_cast<const char*>(image->GetData()), image->GetDataSize());
                b->SetTranslated(true);
            } else if (auto* c = dynamic_cast<CCursorResource*>(r)) {
                auto* image = static_cast<CCursor*>(c->GetImage(nullptr, CGraphicResource::Target));
                // Image 1 gets the hot spot x 7, y 9, which the test expects as the bytes 07 00 09
                // 00 in front of the written cursor image.
                EXPECT_TRUE(image->SetHotspot(1, 7, 9));
                c->SetTranslated(true);
            } else if (auto* i = dynamic_cast<CIconResource*>(r); i && i->GetIdentifier().GetText() == "20") {
                auto* image = static_cast<CIcon*>(i->GetImage(nullptr, CGraphicResource::Target));
                auto bits = image->CreateImageBitmap(CAppRun(), 1);
                // Without the picture there is nothing to edit; the null store makes the caller's
                // assertion fail.
                if (!bits) return nullptr;
                bits->bits[0] ^= 0xFF;
                EXPECT_TRUE(image->SetImageColor(1, *bits));
                editedIcon.assign(reinterpret_cast<const char*>(image->GetData()), image->GetDataSize());
                i->SetTranslated(true);
            } else if (auto* d = dynamic_cast<CDlgInitResource*>(r)) {
                // The line break is written as backslash and n, as in a script; the module
                // receives a real line feed byte.
                d->Entries[0]->SetTargetText(CAppRun(), "Un\\nDeux", 0x040C, nullptr);
                d->Entries[0]->DataPiece.SetTranslated(true);
                // The second entry is binary data. It grows from two bytes to three, so its length
                // field has to change too.
                d->Entries[1]->TargetData = std::vector<BYTE>{3, 4, 5};
            }
        }
        return store;
    }

    // Hides the function of the base class, so the tests of this fixture look for graphics.dll.
    std::string Output() const { return dir.Path() + "/out/sub/graphics.dll"; }

    // The icon files by the number k of the loop in SetUp; the test maps them to the groups of the
    // script.
    std::map<int, std::string> icons;
    // Both are filled by ImportAndEdit and are empty until it has run.
    std::string editedBitmap, editedIcon;
};

TEST_F(BinaryGraphicsExportTest, ImagesAndDlgInitAreWrittenAndImagesNumberedAnew) {
    const std::string sampleBmp = ReadFileBytes(FixturePath("plugin/sample.bmp"));
    // A cursor file with one image begins with 6 bytes of header and one entry of 16; what follows
    // from byte 22 on is the image.
    const std::string cursorImage = ReadFileBytes(FixturePath("plugin/sample.cur")).substr(22);
    // Two entries, each with control, message, a 4-byte length and the data, closed by a zero
    // word. "One" with its end takes 4 bytes: 8 + 4 + 8 + 2 + 2 = 24.
    const std::string sourceDlgInit("\xE9\x03\x03\x04\x04\0\0\0One\0\xEA\x03\x01\x04\x02\0\0\0\x01\x02\0\0",
                                    24);
    // The new text has 8 bytes with its line feed and final zero, the new data 3: 8 + 8 + 8 + 3 +
    // 2 = 29. Both length fields have to follow.
    const std::string translatedDlgInit(
        "\xE9\x03\x03\x04\x08\0\0\0Un\nDeux\0\xEA\x03\x01\x04\x03\0\0\0\x03\x04\x05\0\0", 29);
    struct Case {
        const char* settings;
        bool edited;     // Graphics on: the edited images are written
        bool translated; // Dialogs on: the translated DLGINIT string and data are written
        std::map<std::string, std::vector<int>> icons, cursors;
    };
    // The maps give the image numbers expected for each group, written as "name language". The
    // numbers run on without gaps over the groups of the module.
    const Case cases[] = {
        // Replace existing: the edited English group gives way, the French group met first keeps the
        // first number, the new group follows, then the untouched English group and the German group.
        {"110111101",
         true,
         true,
         {{"22 1036", {1}}, {"20 1036", {2}}, {"21 1033", {3}}, {"20 1031", {4}}},
         {{"30 1036", {1}}}},
        // Add to existing: the English groups stay and are numbered after the new one.
        {"110111111",
         true,
         true,
         {{"22 1036", {1}}, {"20 1036", {2}}, {"20 1033", {3}}, {"21 1033", {4}}, {"20 1031", {5}}},
         {{"30 1033", {1}}, {"30 1036", {2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        app.fakeSettings.values["Binary Output"] = c.settings;
        auto store = ImportAndEdit();
        ASSERT_TRUE(store);
        // If the edit had no effect, the check of group 20 could not tell the edited image from
        // the source one.
        ASSERT_NE(editedIcon, icons[1]);
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
        const auto source = Resources(module, dir.Path() + "/scratch");
        const auto written = Resources(Output(), dir.Path() + "/scratch");
        // Groups also fails by itself on a missing, doubled or unused image, so these two lines
        // check more than the numbers.
        EXPECT_EQ(Groups(written, 14, 3), c.icons);
        EXPECT_EQ(Groups(written, 12, 1), c.cursors);

        // Every group gives back its own icon file; the new French group 20 its edited or source image.
        const std::map<std::string, std::string> files = {
            {"22 1036", icons[3]}, {"20 1036", c.edited ? editedIcon : icons[1]},
            {"21 1036", icons[2]}, {"20 1033", icons[1]},
            {"21 1033", icons[2]}, {"20 1031", icons[4]}};
        for (const auto& [key, ids] : c.icons) {
            const std::string name = key.substr(0, key.find(' ')), language = key.substr(key.find(' ') + 1);
            // Puts the icon file together from the written records, so a group that points to the
            // wrong number yields the wrong picture and fails.
            EXPECT_EQ(IconFile(written, written.at("--type=14 --name=" + name + " --language=" + language)),
                      files.at(key))
                << key;
        }
        // Groups whose images share their language, as wrestool reads them.
        for (const char* key : {"22 1036", "20 1031"}) {
            const std::string out = dir.Path() + "/scratch/group.ico";
            // Splits "22 1036" at fixed positions, which works for names of two digits.
            const std::string name = std::string(key).substr(0, 2), language = std::string(key).substr(3);
            EXPECT_TRUE(RunTool({FindTool("wrestool"), "-x", "--type=14", "--name=" + name,
                                 "--language=" + language, Output()},
                                nullptr, out));
            // (wrestool may append bytes behind the last image)
            EXPECT_EQ(ReadFileBytes(out).substr(0, files.at(key).size()), files.at(key)) << key;
        }
        // The source holds image 99, while the written numbers go no further than 5 and Groups
        // finds no unnamed image: the old number is gone after the export.
        EXPECT_TRUE(source.count("--type=3 --name=99 --language=1033"));
        // The new icon image keeps its English language; the group takes French.
        EXPECT_TRUE(written.count("--type=3 --name=2 --language=1033"));

        // The cursor: width, height of both bands, planes and bit count from the image, the byte count
        // of the cursor resource; the image with its (edited) hot spot in front.
        const int french = c.cursors.at("30 1036")[0];
        // Header of 6 bytes, then width 16, height 32 for colour and mask together, 1 plane, 4
        // bits, the size 0x012C and the image number. The size of 300 is the 4 bytes of hot spot
        // and 296 bytes of image. The number is added as one byte and a zero, which fits numbers
        // below 256.
        EXPECT_EQ(written.at("--type=12 --name=30 --language=1036"),
                  std::string("\0\0\2\0\1\0\x10\0\x20\0\1\0\4\0\x2C\x01\0\0", 18) + char(french) + '\0');
        // In a module the hot spot stands in front of the image instead of in the directory. The
        // image record keeps its English language under the French group.
        EXPECT_EQ(written.at("--type=1 --name=" + std::to_string(french) + " --language=1033"),
                  (c.edited ? std::string("\7\0\x09\0", 4) : std::string("\3\0\5\0", 4)) + cursorImage);

        // A bitmap resource is the file without its 14-byte file header.
        EXPECT_EQ(written.at("--type=2 --name=10 --language=1036"),
                  (c.edited ? editedBitmap : sampleBmp).substr(14));
        EXPECT_EQ(written.at("--type=240 --name=40 --language=1036"),
                  c.translated ? translatedDlgInit : sourceDlgInit);
        EXPECT_EQ(source.at("--type=240 --name=40 --language=1033"), sourceDlgInit);
        // Position 7 is the choice between Replace and Add. Under Add the English bitmap and
        // DLGINIT stay, under Replace they are gone.
        const bool add = c.settings[7] == '1';
        EXPECT_EQ(written.count("--type=2 --name=10 --language=1033"), add ? 1u : 0u);
        EXPECT_EQ(written.count("--type=240 --name=40 --language=1033"), add ? 1u : 0u);
        if (add) {
            for (const auto& [key, bytes] : source) {
                int type = 0;
                std::sscanf(key.c_str(), "--type=%d", &type);
                // Icons, cursors and their groups are left out, as renumbering changes their names
                // and the identifiers inside them; the checks above cover those.
                if (type != 1 && type != 3 && type != 12 && type != 14) {
                    EXPECT_EQ(written.at(key), bytes) << key;
                }
            }
            // Again, in place: nothing changes, no image is added or left behind.
            app.fakeSettings.values["Binary Output"] = "001111111";
            const CRunContext againContext(RunServicesOf(*AfxGetAppContext()));
            CBinaryBridge again(againContext);
            EXPECT_EQ(again.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
            EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch"), written);
        }
    }
}

TEST_F(BinaryGraphicsExportTest, ATranslatedDlgInitStringIsReadBackWithItsLineBreak) {
    app.fakeSettings.values["Binary Output"] = "110111101";
    auto store = ImportAndEdit();
    ASSERT_TRUE(store);
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    const CRunContext readerContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge reader(readerContext);
    auto back = reader.ImportFiles({Output()}, 0x040C, 0x040C, 2);
    ASSERT_TRUE(back);
    std::vector<std::string> texts;
    back->BeginIteration(RK_DLGINITS);
    // The cast is to a reference, so a resource of another kind would throw instead of being
    // passed over.
    while (CResourceObject* r = back->GetNextResource())
        for (const auto& entry : dynamic_cast<CDlgInitResource&>(*r).Entries)
            if (!entry->IsBinary())
                texts.push_back(entry->SourceText.substr(0, entry->SourceText.find('\0')));
    // The line feed byte in the module comes back as backslash and n, the form in which the
    // translation was entered. The binary entry was left out above.
    EXPECT_EQ(texts, std::vector<std::string>{"Un\\nDeux"});
    EXPECT_EQ(back->GetResources(TypeIcon).size(), 2u); // the untouched group 21 stays English
    EXPECT_EQ(back->GetResources(TypeCursor).size(), 1u);
    EXPECT_EQ(back->GetResources(TypeBitmap).size(), 1u);
    // Whatever the reader complains about fails the test, with its own text as the message.
    for (const auto& line : app.output.Texts(OutputPane::ParseErrors))
        ADD_FAILURE() << line;
}

// The project's storage object holding an edited bitmap that was never loaded.
class CStoredImages : public IProjectStorage {
public:
    std::string GetFileName(const CFileTable&, std::int32_t) override { return {}; }
    bool ReadImageData(int kind, std::int32_t number, std::vector<std::uint8_t>& bytes, int which) override {
        // An image is found by kind, number and side together. If it is not kept here, the answer
        // is false and the caller's buffer is left alone.
        auto found = images.find({kind, number, which});
        if (found == images.end()) return false;
        bytes = found->second;
        return true;
    }
    // Accepts the data and drops it, as do the other writing methods. The stored images therefore
    // change through KeepTarget alone, whatever an export might save.
    bool WriteImageData(int, std::uint32_t, std::int32_t, const std::vector<std::uint8_t>*, int) override {
        return true;
    }
    bool ReadBinaryData(std::int32_t, std::vector<std::uint8_t>&, int) override { return false; }
    bool WriteBinaryData(std::int32_t, std::int32_t, const std::vector<std::uint8_t>&, int) override {
        return true;
    }
    bool WriteResource(CResourceObject&) override { return true; }
    bool AddResource(CResourceObject&, bool) override { return true; }
    void ForgetResource(CResourceObject&) override {}

    // Keeps `file` as the translated image of `resource`.
    void KeepTarget(const CResourceObject& resource, const std::string& file) {
        // The key has to match the one that ReadImageData builds. The resource needs its final
        // number at this point; renumbered later, it would no longer be found.
        images[{resource.GetTypeCode(), resource.GetNumber(), CGraphicResource::Target}] =
            std::vector<std::uint8_t>(file.begin(), file.end());
    }

    std::map<std::tuple<int, std::int32_t, int>, std::vector<std::uint8_t>> images;

private:
    // Takes this object at construction, so making a CStoredImages is all a test has to do to
    // install it. As the last member it is destroyed first, while the map still exists.
    CProjectStorageScope m_installed{this};
};

TEST_F(BinaryGraphicsExportTest, AnEditedImageKeptByTheProjectIsWritten) {
    app.fakeSettings.values["Binary Output"] = "110111101";
    auto store = ImportNumberedBitmap();
    ASSERT_TRUE(store);
    const std::string edited = EditedBitmapFile();
    // Stands before the run context below, which takes its services from the application.
    CStoredImages storage;
    storage.KeepTarget(*store->GetResources(TypeBitmap).front(), edited);
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    // The store itself was never edited, so these pixels can come from the storage alone.
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch").at("--type=2 --name=10 --language=1036"),
              edited.substr(14));
}

TEST_F(BinaryGraphicsExportTest, TheSwitchesAndTheStorageAreThoseOfTheExportsContext) {
    auto store = ImportNumberedBitmap();
    ASSERT_TRUE(store);
    const std::string edited = EditedBitmapFile();
    CStoredImages given;
    given.KeepTarget(*store->GetResources(TypeBitmap).front(), edited);
    // Settings that are handed to the context directly and are not installed in the application.
    CFakeSettings givenSettings;
    givenSettings.values["Binary Output"] = "110111101";
    // What the application has installed meanwhile: graphics switched off and a storage that keeps no
    // edited image.
    app.fakeSettings.values["Binary Output"] = "100111101";
    // Made after `given`, so it is the later of the two to be installed, and it holds no image.
    CStoredImages installed;
    // Names settings and storage explicitly. If the export asked the application for either,
    // graphics would be off or no edited image would be found, and the French bitmap below would
    // be missing.
    const CRunContext context({.settings = &givenSettings, .storage = &given});
    CBinaryBridge bridge(context);
    EXPECT_EQ(bridge.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch").at("--type=2 --name=10 --language=1036"),
              edited.substr(14));
}

} // namespace

namespace {

// UTF-16 little-endian bytes of a text given in UTF-8 (BMP characters only).
std::string Utf16(const std::u16string& text) {
    std::string bytes;
    // Writes the low byte first: U+2192 becomes the bytes 92 21.
    for (char16_t unit : text) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

bool Holds(const std::string& bytes, const std::u16string& text) {
    // A plain search over the bytes: it finds a text inside a longer one too and says nothing
    // about where in the resource it stands.
    return bytes.find(Utf16(text)) != std::string::npos;
}

// An export never changes what was not translated: the module's own UTF-16 texts stay, a translation is
// encoded through the code page of its own language, and a resource without a translation keeps every
// byte and its language.
TEST_F(BinaryExportTest, WhatWasNotTranslatedKeepsTheModulesOwnBytes) {
    // Keeps the name "export", so that Output() still names the written file.
    module = BuildModule("binary/unicode.rc", "export");
    app.fakeSettings.values["Binary Output"] = "110111101";
    const CRunContext importerContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge importer(importerContext);
    auto store = importer.ImportFiles({module}, 1033, 1033, BinaryParseMode::ExactLanguage);
    ASSERT_TRUE(store);
    const auto source = Resources(module, dir.Path() + "/scratch");
    // The arrow and the Greek letter do not exist in code page 1252, so a way through that code
    // page would lose them. This line makes sure that the fixture holds them to begin with.
    ASSERT_TRUE(Holds(source.at("--type=5 --name=100 --language=1033"), u"Next \u2192 \u03A9"));

    const CRunContext untouchedContext(RunServicesOf(*AfxGetAppContext()));

    CBinaryBridge untouched(untouchedContext);
    EXPECT_EQ(untouched.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x0419), 1);
    // Compares the whole maps, so a changed byte, an added Russian record and a changed language
    // would each show.
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch"), source) << "nothing was translated";

    // Russian translations of the plain texts, in the Russian code page (1251).
    auto* dialog = dynamic_cast<CDialogResource*>(store->GetResources(TypeDialog).front());
    ASSERT_TRUE(dialog);
    // The same steps as Translate, but for Russian, with the text as bytes of code page 1251.
    auto russian = [](CTransPiece& piece, const std::string& cp1251) {
        CTextPiece target(int(0x0419));
        target.SetText(cp1251);
        piece.SetTarget(CAppRun(), target);
        piece.SetTranslated(true);
    };
    russian(dialog->GetItems()[1]->GetText(), "\"\xCF\xF0\xEE\xF1\xF2\xEE\""); // Просто
    for (CResourceObject* r : store->GetResources(TypeStringTable))
        if (auto* s = dynamic_cast<CStringTableString*>(r); s && s->GetIdentifier().GetText() == "2")
            russian(s->GetText(), "\"\xC4\xF0\xF3\xE3\xEE\xE5\""); // Другое
    // With the Dialogs and String tables switches off nothing of them is translated either.
    app.fakeSettings.values["Binary Output"] = "010101101";
    const CRunContext switchedOffContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge switchedOff(switchedOffContext);
    EXPECT_EQ(switchedOff.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x0419), 1);
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch"), source);

    app.fakeSettings.values["Binary Output"] = "110111101";
    const CRunContext translatedContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge translated(translatedContext);
    EXPECT_EQ(translated.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x0419), 1);
    const auto written = Resources(Output(), dir.Path() + "/scratch");
    // 1033 is English and 1049, which is 0x0419, is Russian.
    EXPECT_EQ(written.count("--type=5 --name=100 --language=1033"), 0u) << "replaced by the translation";
    const std::string& newDialog = written.at("--type=5 --name=100 --language=1049");
    EXPECT_TRUE(Holds(newDialog, u"Next \u2192 \u03A9"))
        << "the untranslated caption and button keep their text";
    // The byte CF of code page 1251 has become U+041F. Decoded through a western code page it
    // would be a different letter.
    EXPECT_TRUE(Holds(newDialog, u"\u041F\u0440\u043E\u0441\u0442\u043E"));
    const std::string& newStrings = written.at("--type=6 --name=1 --language=1049");
    // The string block is written as a whole, so the untranslated text has to stand in the Russian
    // block beside the new one.
    EXPECT_TRUE(Holds(newStrings, u"Next \u2192 \u03A9"));
    EXPECT_TRUE(Holds(newStrings, u"\u0414\u0440\u0443\u0433\u043E\u0435"));
}

// With one language of a two-language module imported, Replace rewrites only the translated
// language's resource: the Arabic menu that the import left out stays as the module has it, and nothing
// is written where nothing was translated.
TEST_F(BinaryExportTest, ReplaceKeepsTheLanguagesThatTheImportLeftOut) {
    module = BuildModule("binary/languages.rc", "export");
    app.fakeSettings.values["Binary Output"] = "110111101";
    const CRunContext importerContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge importer(importerContext);
    auto store = importer.ImportFiles({module}, 1033, 1033, BinaryParseMode::ExactLanguage);
    ASSERT_TRUE(store);
    // One menu in the store, two resources in the module: the difference is the Arabic menu, which
    // the export can know from the module alone.
    ASSERT_EQ(store->GetResources(TypeMenu).size(), 1u);
    const auto source = Resources(module, dir.Path() + "/scratch");
    ASSERT_EQ(source.size(), 2u);

    const CRunContext untouchedContext(RunServicesOf(*AfxGetAppContext()));

    CBinaryBridge untouched(untouchedContext);
    EXPECT_EQ(untouched.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    // Writing the English menu anew would already show here, though no text was translated.
    EXPECT_EQ(Resources(Output(), dir.Path() + "/scratch"), source);

    // Translates the first item of the menu and leaves the second as it is, so that both can be
    // checked in the French copy.
    for (CResourceObject* r : store->GetResources(TypeMenu))
        if (r->GetBinaryWord() == 0x0409)
            Translate(static_cast<CMenuResource*>(r)->GetRootPopup()->Children[0]->text, "\"&Fichier\"");
    const CRunContext translatedContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge translated(translatedContext);
    EXPECT_EQ(translated.ExportFiles(*store, dir.Path() + "/src", dir.Path() + "/out", 0x040C), 1);
    // 1025 is Arabic, 1033 English and 1036 French. Replace takes the English record out and
    // leaves the Arabic one with the same bytes.
    const auto written = Resources(Output(), dir.Path() + "/scratch");
    EXPECT_EQ(written.at("--type=4 --name=200 --language=1025"),
              source.at("--type=4 --name=200 --language=1025"));
    EXPECT_EQ(written.count("--type=4 --name=200 --language=1033"), 0u);
    const std::string& french = written.at("--type=4 --name=200 --language=1036");
    EXPECT_TRUE(Holds(french, u"&Fichier"));
    // The second item was not translated, so the new French menu has to hold the source text with
    // its accented letter.
    EXPECT_TRUE(Holds(french, u"&Open \u00E9"));
}

} // namespace
