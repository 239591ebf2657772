/*
 * Exercises the passes that run over a store of parsed resources: replacement and regeneration of
 * scripts, alignment with a translated copy, update from an earlier version, leverage and
 * pseudo-translation. The tests fill stores by hand with small helper entries, with recording
 * resources that note which calls reach them, or by parsing real scripts. Settings, panes, prompts
 * and progress come from a CTestApp, which has to exist before a pass runs, because CAppRun()
 * takes its context from what is installed at that moment. Settings are strings of 0 and 1 in
 * which the position picks the switch, so a test writes the string first and then runs the pass.
 * Results are read back from the stores, the recorded calls, the output panes or the written
 * files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <type_traits>

#include "model/dialogresource.h"
#include "model/graphicresource.h"
#include "model/settingswitches.h"
#include "model/stringtable.h"
#include "model/update.h"
#include "model/userresource.h"
#include "parsing/script/passprogress.h"
#include "parsing/script/rcparser.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/identifiergroups.h"
#include "parsing/translate/replacelist.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "tests/parsing/regen_support.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;
using namespace regentest;

namespace {

// A string-table entry whose identifier and text lie in `path` (identifier key: the file's key).
CStringTableString* Entry(const std::string& path, const std::string& id, const std::string& text,
                          int conditional = 0) {
    // The file key is set on both pieces because alignment and update pair entries by file as well
    // as by identifier. No file has to exist at the path, so tests that compare only texts can use
    // made-up names such as /en/app.rc.
    CTextPiece idPiece = Text(id);
    idPiece.SetFileKey(GetFileKey(path));
    CTextPiece textPiece = Text(text);
    textPiece.SetFileKey(GetFileKey(path));
    // The entry is returned as a bare pointer. Callers hand it to AddResource and do not delete it
    // themselves.
    return new CStringTableString(conditional, idPiece, textPiece);
}

CStringTableString* PlacedEntry(const std::string& path, const std::string& id, const std::string& text,
                                int conditional = 0) {
    // Both pieces come from Span, which is given the path as well as the words, where Entry uses
    // Text and sets a file key. The test that writes regenerated files uses this helper on a
    // fixture copied to disk.
    CTextPiece idPiece = Span(path, id);
    CTextPiece textPiece = Span(path, text);
    return new CStringTableString(conditional, idPiece, textPiece);
}

// A storage object that records what the update hands it.
class CNumberingStorage : public IProjectStorage {
public:
    std::string GetFileName(const CFileTable&, std::int32_t) override { return {}; }
    // Image and binary reads report failure and the writes report success without keeping
    // anything, so a test learns from this object just which resources were added or forgotten.
    bool ReadImageData(int, std::int32_t, std::vector<std::uint8_t>&, int) override { return false; }
    bool WriteImageData(int, std::uint32_t, std::int32_t, const std::vector<std::uint8_t>*, int) override {
        return true;
    }
    bool ReadBinaryData(std::int32_t, std::vector<std::uint8_t>&, int) override { return false; }
    bool WriteBinaryData(std::int32_t, std::int32_t, const std::vector<std::uint8_t>&, int) override {
        return true;
    }
    bool WriteResource(CResourceObject&) override { return true; }
    bool AddResource(CResourceObject& r, bool conditional) override {
        // The suffix makes the conditional flag visible in a plain string comparison, so one list
        // checks identifier, order and flag together.
        added.push_back(r.GetIdText() + (conditional ? " (conditional)" : ""));
        // The number is taken after the push, so the first resource gets 101 and the second 102.
        // That keeps new numbers apart from the small ones, 7 and 9, that a test gives to
        // resources of the earlier version.
        r.SetNumber(100 + static_cast<std::int32_t>(added.size()));
        return true;
    }
    void ForgetResource(CResourceObject& r) override { forgotten.push_back(r.GetIdText()); }
    std::vector<std::string> added, forgotten;

private:
    // Declared last, so it is built after the two vectors and destroyed before them: they exist
    // for as long as the scope refers to this object. Creating the storage is enough for a pass
    // run with CAppRun() to find it.
    CProjectStorageScope m_installed{this};
};

// A resource of a binary module: an identifier in `path` and the given bytes.
template <class Resource>
Resource* ModuleResource(const std::string& path, const std::string& id, std::vector<BYTE> bytes,
                         int conditional = 0) {
    // Works like Entry for resources that carry bytes instead of text. The identifier gets the key
    // of the module's path, so resources of two versions can be paired by file and identifier.
    CTextPiece idPiece = Text(id);
    idPiece.SetFileKey(GetFileKey(path));
    Resource* r = nullptr;
    // A user resource needs a type piece as a third argument, which the graphic kinds do not take.
    // The choice must be made at compile time, since the branch that does not fit the template
    // argument would otherwise have to compile too.
    if constexpr (std::is_same_v<Resource, CUserResource>)
        r = new CUserResource(conditional, idPiece, Text("RCDATA"));
    else
        r = new Resource(conditional, idPiece);
    // The resource is marked as not coming from a script, which is the case the numbering test is
    // about: its content lies in the storage object under a number.
    r->SetFromScript(false);
    r->SetSourceData(std::move(bytes));
    return r;
}

// Walks to the entry with std::advance, so the list needs no index access. The position must be
// below the list's size, and the resource there must be a string entry, because the cast is
// unchecked; the tests that read the conditional list this way put nothing but string entries into
// it.
const CStringTableString& EntryAt(const CResourceStore::ResourceList& list, std::size_t i) {
    auto it = list.begin();
    std::advance(it, i);
    return static_cast<const CStringTableString&>(**it);
}

} // namespace

// Checks that the output switches decide which translations reach the regenerated files, while
// both registered files are written in each case, changed or not.
TEST(TranslationPassesTest, ReplacementsFollowTheOutputSettings) {
    CTestApp app;
    CTempDir dir;
    // The sources are copied into a temporary folder because the replacements are cut into real
    // files, and the output goes to a sibling folder, so the copies stay available for comparison.
    const std::string src = CopyFixture("regen/main.rc", dir.Path() + "/src/main.rc");
    const std::string inc = CopyFixture("regen/regen.h", dir.Path() + "/src/regen.h");
    CResourceStore store(1033, true);
    store.RegisterSourceFile(src);
    store.RegisterSourceFile(inc);
    auto* hello = PlacedEntry(src, "IDS_HELLO  ", "\"Hello\"");
    hello->GetText().SetTarget(CAppRun(), Text("\"Hallo\""));
    store.AddResource(hello);
    auto* bye = PlacedEntry(src, "IDS_BYE  ", "\"Goodbye\"", 1); // a conditional copy
    bye->GetText().SetTarget(CAppRun(), Text("\"Tschüss\""));
    store.AddResource(bye);

    // Position 4 of the string is the switch for string tables and position 5 the one for
    // conditional resources. In 000010000 the plain entry is replaced and the conditional one is
    // not; 000011000 adds the second; in 000001000 the conditional switch alone replaces nothing,
    // as the kind itself is off.
    struct Case {
        const char* settings;
        std::size_t hello, bye;
    } cases[] = {
        {"000001000", 0, 0}, // every kind off but conditional resources: files only
        {"000010000", 1, 0}, // string tables without conditional resources
        {"000011000", 1, 1},
        {"111101111", 0, 0}, // everything but string tables
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        app.fakeSettings.values["RC Output"] = c.settings;
        // Context and set are made anew for each case, after its settings are in place, so no
        // replacement collected under the previous string can be counted again.
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/src");
        store.AddReplacements(set);
        // Each registered file has a list even when nothing in it is replaced, so the header
        // counts here with zero replacements and is still written below.
        EXPECT_EQ(set.GetFileCount(), 2u);
        ASSERT_NE(set.FindList(src), nullptr);
        // Each expected value is 0 or 1, so the sum is the number of replacements: 1 + 0 for
        // string tables alone and 1 + 1 with conditional resources as well.
        EXPECT_EQ(set.FindList(src)->GetCount(), c.hello + c.bye);
        EXPECT_EQ(set.FindList(inc)->GetCount(), 0u);
        EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 2);
        std::string out = ReadFileBytes(dir.Path() + "/out/main.rc");
        EXPECT_EQ(out.find("\"Hallo\"") != std::string::npos, c.hello == 1);
        EXPECT_EQ(out.find("\"Tschüss\"") != std::string::npos, c.bye == 1);
        EXPECT_EQ(ReadFileBytes(dir.Path() + "/out/regen.h"), ReadFileBytes(inc));
    }
}

namespace {

// A resource of any kind that records each request for its replacements.
class CRecordingResource : public CResourceObject {
public:
    // Each resource gets the same identifier, so the type code and the conditional flag are what
    // tells them apart. The vector is held by reference and must outlive the store that holds the
    // resource, which is why the tests declare it first.
    CRecordingResource(int typeCode, int conditional, std::vector<int>& asked)
        : CResourceObject(conditional, Text("ID")), m_asked(asked) {
        m_typeCode = typeCode;
    }
    void AddReplacements(IReplacementSet&) override {
        // Adding 100 marks a conditional resource within the same list of numbers. This stays
        // unambiguous as long as no two type codes lie exactly 100 apart.
        m_asked.push_back(m_typeCode + (m_conditional ? 100 : 0));
    }
    // The remaining overrides exist to make the class concrete. They do nothing or give a neutral
    // value, so a pass that reaches them leaves no trace in the recorded list.
    void UpdateFlags() override {}
    void SetLocked(bool) override {}
    void SetFinalized(bool) override {}
    void SetSourceEqualsTarget(const CRunContext&) override {}
    void Align(CResourceObject&, CUpdateList&, bool) override {}
    bool Leverage(const CRunContext&, ILeverageMemory&) override { return false; }
    void UpdateFrom(CResourceObject&, CUpdate&) override {}
    void PseudoTranslate(IPseudoTranslator&) override {}
    void Untranslate(const CRunContext&) override {}
    void CountWords(CWordCountMap&) override {}
    int GetWordCount(bool) override { return 0; }
    int GetItemCount() const override { return 0; }
    int GetChangedWordCount() override { return 0; }
    void AddToMemory(ILeverageMemory&) override {}
    void QualityCheck(CQA&) override {}
    void NumberItems(CItemCounters&) override {}
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override { return nullptr; }

private:
    std::vector<int>& m_asked;
};

// Every kind, in type-code order.
constexpr int kEveryKind[] = {TypeMenu,        TypeDialog,     TypeStringTable, TypeUserResource,
                              TypeVersionInfo, TypeHashDefine, TypeDlgInit,     TypeBitmap,
                              TypeCursor,      TypeIcon,       TypeAccelerator};

// The value of a settings group of `count` switches ("RC Output" unless told) with only the given ones on.
std::string OnlySwitches(std::initializer_list<SettingSwitchId> on,
                         std::size_t count = switches::RcOutput::Count) {
    // Starts from all switches off and turns on the ones given by their index: index 4 in a group
    // of nine gives 000010000. The indexes must be below the count, as the access is unchecked, so
    // switches of another group need that group's count passed along.
    std::string value(count, '0');
    for (const SettingSwitchId& id : on)
        value[id.index] = '1';
    return value;
}

} // namespace

// Fills a store with one recording resource of each kind and checks, switch by switch, which of
// them are asked for their replacements.
TEST(TranslationPassesTest, EachOutputCheckBoxControlsExactlyItsKind) {
    namespace out = switches::RcOutput;
    CTestApp app;
    std::vector<int> asked;
    CResourceStore store(1033, true);
    for (int type : kEveryKind)
        store.AddResource(new CRecordingResource(type, 0, asked), "USERTYPE");
    // It goes in as a second string entry beside the plain one, so the cases can tell the kind's
    // own switch from the one for conditional resources.
    store.AddResource(new CRecordingResource(TypeStringTable, 1, asked)); // a conditional string entry
    const int conditionalString = TypeStringTable + 100;

    // The lists are compared without sorting, so they also pin the order of the walk, in which the
    // conditional entry comes after the plain kinds up to the dialog init data and before the
    // accelerators. Dialogs brings the dialog init data along. ConditionalResources alone gives an
    // empty list, because a conditional resource needs the switch of its kind as well.
    struct Case {
        std::string settings;
        std::vector<int> asked; // type codes asked, in iteration order; conditional ones + 100
    } cases[] = {
        {OnlySwitches({out::Dialogs}), {TypeDialog, TypeDlgInit}},
        {OnlySwitches({out::Menus}), {TypeMenu}},
        {OnlySwitches({out::UserResources}), {TypeUserResource}},
        {OnlySwitches({out::VersionInfo}), {TypeVersionInfo}},
        {OnlySwitches({out::StringTables}), {TypeStringTable}},
        {OnlySwitches({out::ConditionalResources}), {}},
        {OnlySwitches({out::StringTables, out::ConditionalResources}), {TypeStringTable, conditionalString}},
        {OnlySwitches({out::Defines}), {TypeHashDefine}},
        {OnlySwitches({out::Graphics}), {}}, // images are written as files by the run, never replaced
        {OnlySwitches({out::Accelerators}), {TypeAccelerator}},
        {std::string(out::Count, '1'),
         {TypeDialog, TypeMenu, TypeStringTable, TypeUserResource, TypeVersionInfo, TypeHashDefine,
          TypeDlgInit, conditionalString, TypeAccelerator}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        app.fakeSettings.values[out::Group] = c.settings;
        // The resources live in one store for all cases and write to the same vector, so calls
        // from the case before must be dropped first.
        asked.clear();
        CAppRun run;
        CReplaceListSet set(run, nullptr, "/");
        store.AddReplacements(set);
        EXPECT_EQ(asked, c.asked);
    }
}

namespace {

// A recording resource that records each pseudo-translation instead.
class CPseudoRecordingResource : public CRecordingResource {
public:
    // The base keeps its reference private, so this class holds a second one to the same vector. A
    // replacement request would land in that list too, but the pseudo-translation pass is the one
    // these resources are made for.
    CPseudoRecordingResource(int typeCode, int conditional, std::vector<int>& asked)
        : CRecordingResource(typeCode, conditional, asked), m_pseudoAsked(asked) {}
    void PseudoTranslate(IPseudoTranslator&) override {
        m_pseudoAsked.push_back(m_typeCode + (m_conditional ? 100 : 0));
    }

private:
    std::vector<int>& m_pseudoAsked;
};

// The holder is listed as the first base, so its context is built before IPseudoTranslator
// receives it. Swapping the bases would pass on a member that does not exist yet.
class CNoPseudo : private CAppRunHolder, public IPseudoTranslator {
public:
    CNoPseudo() : IPseudoTranslator(appRun) {}
    int GetIdNumber(const std::string&) override { return 0; }
    void Translate(CCodePageString&) override {}
};

} // namespace

// The counterpart of the output test for pseudo-translation. Here some kinds are reached whatever
// the settings say, so each case lists just what its switches add.
TEST(TranslationPassesTest, EachPseudoTranslationCheckBoxControlsExactlyItsKind) {
    namespace pseudo = switches::PseudoTranslating;
    CTestApp app;
    std::vector<int> asked;
    CResourceStore store(1033, true);
    for (int type : kEveryKind)
        store.AddResource(new CPseudoRecordingResource(type, 0, asked), "USERTYPE");
    store.AddResource(new CPseudoRecordingResource(TypeMenu, 1, asked)); // a conditional menu
    const int conditionalMenu = TypeMenu + 100;
    // Images and accelerator tables have no check box of their own: they are always asked.
    const std::vector<int> always = {TypeBitmap, TypeCursor, TypeIcon, TypeAccelerator};
    // The pseudo-translation group has its own number of switches, so its count replaces the
    // default, which belongs to the output group.
    auto only = [](std::initializer_list<SettingSwitchId> on) { return OnlySwitches(on, pseudo::Count); };
    struct Case {
        std::string settings;
        std::vector<int> asked; // besides `always`, in iteration order; conditional ones + 100
    } cases[] = {
        {only({}), {}},
        {only({pseudo::Dialogs}), {TypeDialog, TypeDlgInit}},
        {only({pseudo::Menus}), {TypeMenu}},
        {only({pseudo::StringTables}), {TypeStringTable}},
        {only({pseudo::UserResources}), {TypeUserResource}},
        {only({pseudo::VersionInfo}), {TypeVersionInfo}},
        {only({pseudo::Defines}), {TypeHashDefine}},
        {only({pseudo::ConditionalResources}), {}},
        {only({pseudo::Menus, pseudo::ConditionalResources}), {TypeMenu, conditionalMenu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        app.fakeSettings.values[pseudo::Group] = c.settings;
        asked.clear();
        CNoPseudo translator;
        store.PseudoTranslate(CAppRun(), translator);
        // The kinds without a switch are added to the case's list, so the first case, with
        // everything off, still expects four calls.
        std::vector<int> expected = c.asked;
        expected.insert(expected.end(), always.begin(), always.end());
        // Both lists are sorted because the order of the calls does not matter here. Repeats
        // survive the sorting, so a resource asked twice still fails the comparison.
        std::sort(asked.begin(), asked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(asked, expected);
    }
}

namespace {

// A recording resource that records each update from a previous version instead.
class CUpdateRecordingResource : public CRecordingResource {
public:
    // The conditional flag is fixed to 0, as the test checks the turns of the kinds and has no
    // conditional resource among them.
    CUpdateRecordingResource(int typeCode, std::vector<int>& asked)
        : CRecordingResource(typeCode, 0, asked), m_updateAsked(asked) {}
    void UpdateFrom(CResourceObject&, CUpdate&) override { m_updateAsked.push_back(m_typeCode); }

private:
    std::vector<int>& m_updateAsked;
};

} // namespace

// Each kind is updated in its turn, under its own check box, with the Log line of its turn.
TEST(TranslationPassesTest, EachUpdateCheckBoxControlsExactlyItsKindInItsTurn) {
    namespace upd = switches::Updating;
    CTestApp app;
    // Calls that reach resources of the old store go to the second vector, which is not checked;
    // the update is expected to call the new version's resources. Both vectors are declared before
    // the stores because the resources refer to them.
    std::vector<int> asked, unused;
    CResourceStore old(1033, true), fresh(1033, true);
    // Each kind appears once in both versions, under the same identifier, so each new resource has
    // a counterpart to be updated from.
    for (int type : kEveryKind) {
        old.AddResource(new CUpdateRecordingResource(type, unused), "USERTYPE");
        fresh.AddResource(new CUpdateRecordingResource(type, asked), "USERTYPE");
    }
    old.SetTargetLanguage(1031);
    auto only = [](std::initializer_list<SettingSwitchId> on) { return OnlySwitches(on, upd::Count); };
    // The recorded order and the Log lines are checked side by side. Accelerators come first and
    // images last, and neither writes a line, so those cases expect a call without a line. With
    // all switches on there is also a line for conditional resources, although the stores hold
    // none.
    struct Case {
        std::string settings;
        std::vector<int> updated; // in the order of the update
        std::vector<UINT> logged;
    } cases[] = {
        {only({}), {}, {}},
        {only({upd::Dialogs}), {TypeDialog, TypeDlgInit}, {IDS_UPDATING_DIALOGS}},
        {only({upd::Menus}), {TypeMenu}, {IDS_UPDATING_MENUS}},
        {only({upd::UserResources}), {TypeUserResource}, {IDS_UPDATING_OTHER_RESOURCES}},
        {only({upd::VersionInfo}), {TypeVersionInfo}, {IDS_UPDATING_VERSION_INFO}},
        {only({upd::StringTables}), {TypeStringTable}, {IDS_UPDATING_STRING_TABLE_ENTRIES}},
        {only({upd::Defines}), {TypeHashDefine}, {IDS_UPDATING_DEFINE_TEXT}},
        {only({upd::Graphics}), {TypeBitmap, TypeCursor, TypeIcon}, {}},
        {only({upd::Accelerators}), {TypeAccelerator}, {}},
        {std::string(upd::Count, '1'),
         {TypeAccelerator, TypeDialog, TypeDlgInit, TypeMenu, TypeHashDefine, TypeStringTable,
          TypeUserResource, TypeVersionInfo, TypeBitmap, TypeCursor, TypeIcon},
         {IDS_UPDATING_DIALOGS, IDS_UPDATING_MENUS, IDS_UPDATING_DEFINE_TEXT,
          IDS_UPDATING_STRING_TABLE_ENTRIES, IDS_UPDATING_OTHER_RESOURCES, IDS_UPDATING_VERSION_INFO,
          IDS_UPDATING_APPLICABLE_CONDITIONAL_RESOURCES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        app.fakeSettings.values[upd::Group] = c.settings;
        asked.clear();
        // All cases share one application, so the rows of the case before must go, or its lines
        // would be compared again.
        app.output.rows.clear();
        CTestUpdate update(nullptr);
        fresh.UpdateFrom(CAppRun(), old, update);
        EXPECT_EQ(asked, c.updated);
        std::vector<std::string> logged;
        for (UINT id : c.logged)
            logged.push_back(LoadResString(id));
        EXPECT_EQ(app.output.Texts(OutputPane::Log), logged);
    }
}

// Checks how the files of two stores are matched: by name without regard to case, and by the
// longest common end of the path where a name occurs more than once.
TEST(TranslationPassesTest, PairsFilesByNameAndPathTail) {
    // A pair that is alone in the result is stored with 0 instead of the other file's key: /s/a.rc
    // against /t/A.RC gives 0, and two single files pair even when their names differ. With two or
    // more pairs each carries the real key. Where the tails decide nothing, as with A and B
    // against X and Y, no pair is made and the Log names both groups.
    struct Case {
        std::vector<std::string> mine, theirs;
        std::vector<std::pair<std::string, std::string>> pairs; // "" as value: the lone pair's 0
        std::string log;
    } cases[] = {
        {{"/s/one.rc"}, {"/t/other.rc"}, {{"/s/one.rc", ""}}, ""},
        {{"/s/A/res.rc", "/s/B/res.rc"},
         {"/x/X/A/res.rc", "/x/X/B/res.rc"},
         {{"/s/A/res.rc", "/x/X/A/res.rc"}, {"/s/B/res.rc", "/x/X/B/res.rc"}},
         ""},
        {{"/s/A/res.rc", "/s/B/res.rc"},
         {"/x/X/res.rc", "/x/Y/res.rc"},
         {},
         "Unable to align the file \"/s/A/res.rc, /s/B/res.rc\" with the file \"/x/X/res.rc, /x/Y/res.rc\" "
         "because of ambiguous paths."},
        {{"/s/a.rc", "/s/b.rc"},
         {"/t/a.rc", "/t/b.rc"},
         {{"/s/a.rc", "/t/a.rc"}, {"/s/b.rc", "/t/b.rc"}},
         ""},
        {{"/s/a.rc", "/s/b.rc"}, {"/t/A.RC"}, {{"/s/a.rc", ""}}, ""},
        {{"/s/a.rc", "/s/b.rc"},
         {"/t/a.rc", "/t/c.rc"},
         {{"/s/a.rc", ""}},
         "The file \"/t/c.rc\" has no corresponding source file. It may need to be renamed in order to "
         "match."},
        // More copies than sources: the source pairs with the copy sharing the longest tail.
        {{"/s/en/A/x.rc", "/s/en/B/x.rc"},
         {"/t/de/B/x.rc", "/t/de/A/x.rc", "/t/de/C/x.rc"},
         {{"/s/en/A/x.rc", "/t/de/A/x.rc"}, {"/s/en/B/x.rc", "/t/de/B/x.rc"}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mine[0] + " / " + c.theirs[0]);
        CTestApp app;
        // This switch turns on the Log line for a translated file without a source. The block
        // after the loop runs nearly the same files with it off.
        app.fakeSettings.values["Translating"] = "1";
        CResourceStore mine(1033, true), theirs(1031, true);
        for (const auto& p : c.mine)
            mine.RegisterSourceFile(p);
        for (const auto& p : c.theirs)
            theirs.RegisterSourceFile(p);
        mine.PairFiles(CAppRun(), theirs);
        std::unordered_map<DWORD, DWORD> expected;
        for (const auto& [a, b] : c.pairs)
            expected[GetFileKey(a)] = b.empty() ? 0 : GetFileKey(b);
        EXPECT_EQ(mine.GetFilePairs(), expected);
        auto log = app.output.Texts(OutputPane::Log);
        if (c.log.empty())
            EXPECT_TRUE(log.empty()) << log[0];
        else
            EXPECT_EQ(log, std::vector<std::string>{c.log});
    }
    // A copy without a source is reported only when reporting is on.
    CTestApp app;
    app.fakeSettings.values["Translating"] = "0";
    CResourceStore mine(1033, true), theirs(1031, true);
    mine.RegisterSourceFile("/s/a.rc");
    mine.RegisterSourceFile("/s/b.rc");
    theirs.RegisterSourceFile("/t/c.rc");
    theirs.RegisterSourceFile("/t/a.rc");
    // The stores hold the same files as the case with /t/c.rc above, registered in another order.
    // There the unmatched copy gave one Log line, here it must give none.
    mine.PairFiles(CAppRun(), theirs);
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty());
}

// Checks that alignment takes a translation from the entry with the same identifier in the paired
// file, and leaves entries without a counterpart alone.
TEST(TranslationPassesTest, AlignTakesTheTranslatedTextsOfMatchingResources) {
    CTestApp app;
    app.fakeSettings.values["Translating"] = "1";
    CResourceStore english(1033, true), german(1031, true);
    for (const char* f : {"/en/app.rc", "/en/dlg.rc"})
        english.RegisterSourceFile(f);
    for (const char* f : {"/de/app.rc", "/de/dlg.rc"})
        german.RegisterSourceFile(f);
    // IDS_OPEN occurs in both files with different texts, and the German entries are added in
    // another order. Pairing by identifier or position alone would give the first entry the text
    // meant for the dialog file.
    english.AddResource(Entry("/en/app.rc", "IDS_OPEN", "\"Open\""));
    english.AddResource(Entry("/en/app.rc", "IDS_ONLY_EN", "\"English only\""));
    english.AddResource(Entry("/en/dlg.rc", "IDS_OPEN", "\"Open file\""));
    german.AddResource(Entry("/de/dlg.rc", "IDS_OPEN", "\"Datei öffnen\""));
    german.AddResource(Entry("/de/app.rc", "IDS_OPEN", "\"Öffnen\""));
    german.AddResource(Entry("/de/app.rc", "IDS_ONLY_DE", "\"Nur deutsch\""));
    CTestUpdateList list;
    ASSERT_TRUE(english.MatchTranslation(CAppRun(), german, list, false));
    EXPECT_EQ(english.GetTargetLcid(), 1031u);
    EXPECT_EQ(list.language, 1031u) << "the update list carries the translations' language";
    // The indexes below follow the order in which the English entries were added: 0 is IDS_OPEN of
    // app.rc, 1 the entry without a counterpart, 2 IDS_OPEN of dlg.rc.
    const auto& strings = english.GetResources(TypeStringTable);
    EXPECT_EQ(EntryAt(strings, 0).GetText().GetTarget().GetText(), "\"Öffnen\"");
    EXPECT_FALSE(EntryAt(strings, 1).GetText().IsTranslated());
    EXPECT_EQ(EntryAt(strings, 2).GetText().GetTarget().GetText(), "\"Datei öffnen\"");
    // Two of the three English entries found a partner. The German entry that exists on one side
    // only adds nothing to the count.
    EXPECT_EQ(list.takenOverCount, 2);
    // A second translated language is refused and changes nothing.
    CResourceStore french(1036, true);
    french.RegisterSourceFile("/fr/app.rc");
    // The store already has 1031 as its target language, so a store in 1036 is turned away before
    // any text is taken, and the count stays at 2.
    EXPECT_FALSE(english.MatchTranslation(CAppRun(), french, list, false));
    EXPECT_EQ(list.takenOverCount, 2);
    // The import of coordinates takes the other store's language for its list.
    CTestUpdateList coordinates;
    english.ImportCoordinates(CAppRun(), french, coordinates);
    EXPECT_EQ(coordinates.language, 1036u);
}

// Checks that an update carries a translation to the entry of the same identifier in the new
// version, and that it does so under the switch of the kind.
TEST(TranslationPassesTest, UpdateTakesOverTranslationsOfTheSameIdentifier) {
    CTestApp app;
    app.fakeSettings.values["Updating"] = "00000100000"; // string tables only
    CResourceStore old(1033, true), fresh(1033, true);
    old.RegisterSourceFile("/v1/app.rc");
    fresh.RegisterSourceFile("/v2/app.rc");
    auto* a = Entry("/v1/app.rc", "IDS_A", "\"Open\"");
    a->GetText().SetTarget(CAppRun(), Text("\"Öffnen\""));
    old.AddResource(a);
    // The old store must know its target language, since the update hands it on to the new one, as
    // the check for 1031 below shows.
    old.SetTargetLanguage(1031);
    fresh.AddResource(Entry("/v2/app.rc", "IDS_A", "\"Open\""));
    fresh.AddResource(Entry("/v2/app.rc", "IDS_B", "\"Close\""));
    CTestUpdate update(nullptr);
    fresh.UpdateFrom(CAppRun(), old, update);
    EXPECT_EQ(fresh.GetTargetLcid(), 1031u);
    EXPECT_EQ(EntryAt(fresh.GetResources(TypeStringTable), 0).GetText().GetTarget().GetText(), "\"Öffnen\"");
    // IDS_B is new in the second version, so there is nothing to take over and it stays
    // untranslated.
    EXPECT_FALSE(EntryAt(fresh.GetResources(TypeStringTable), 1).GetText().IsTranslated());
    // With the box off nothing is taken over.
    app.fakeSettings.values["Updating"] = "00000000000";
    CResourceStore other(1033, true);
    other.RegisterSourceFile("/v3/app.rc");
    other.AddResource(Entry("/v3/app.rc", "IDS_A", "\"Open\""));
    // The old store still holds its translation and the entry matches as before, so the switch is
    // the one difference from the first update.
    other.UpdateFrom(CAppRun(), old, update);
    EXPECT_FALSE(EntryAt(other.GetResources(TypeStringTable), 0).GetText().IsTranslated());
}

// Checks how an update keeps the storage object in step: matched resources inherit their number,
// new ones are added, and resources that are gone are forgotten.
TEST(TranslationPassesTest, UpdateNumbersNewModuleResourcesAndForgetsUnmatchedOnes) {
    CTestApp app;
    app.fakeSettings.values["Updating"] = "00010010010"; // user resources, conditional resources, graphics
    // Has to live through the update, because CAppRun() below takes the storage object from what
    // is installed.
    CNumberingStorage storage;
    CResourceStore old(1033, true), fresh(1033, true);
    old.RegisterSourceFile("/v1/app.exe");
    fresh.RegisterSourceFile("/v2/app.exe");
    auto* oldLogo = ModuleResource<CBitmapResource>("/v1/app.exe", "IDB_LOGO", {1, 2});
    // The numbers 7 and 9 say where the old content lies in the storage. They are below 100, so a
    // number handed out by AddResource could not be mistaken for one taken over.
    oldLogo->SetNumber(7);
    old.AddResource(oldLogo);
    old.AddResource(ModuleResource<CBitmapResource>("/v1/app.exe", "IDB_GONE", {3}));
    auto* oldData = ModuleResource<CUserResource>("/v1/app.exe", "IDR_DATA", {5});
    oldData->SetNumber(9);
    old.AddResource(oldData, "RCDATA");
    old.AddResource(ModuleResource<CUserResource>("/v1/app.exe", "IDR_OLD", {6}), "RCDATA");
    old.SetTargetLanguage(1031);

    auto* logo = ModuleResource<CBitmapResource>("/v2/app.exe", "IDB_LOGO", {1, 2});
    fresh.AddResource(logo);
    fresh.AddResource(ModuleResource<CBitmapResource>("/v2/app.exe", "IDB_NEW", {4}));
    // A conditional resource without a counterpart in the old version. It must still be added,
    // with the conditional flag passed as true.
    fresh.AddResource(ModuleResource<CIconResource>("/v2/app.exe", "IDI_ONLY_IF", {4}, 1));
    auto* data = ModuleResource<CUserResource>("/v2/app.exe", "IDR_DATA", {5});
    fresh.AddResource(data, "RCDATA");
    fresh.AddResource(ModuleResource<CUserResource>("/v2/app.exe", "IDR_MORE", {8}), "RCDATA");

    CTestUpdate update(nullptr);
    fresh.UpdateFrom(CAppRun(), old, update);
    EXPECT_EQ(logo->GetNumber(), 7) << "taken over from the previous version";
    EXPECT_EQ(data->GetNumber(), 9);
    // The order shows the turns of the update: user resources first, then graphics, then
    // conditional resources. IDB_LOGO and IDR_DATA are missing from the list because they kept
    // their old numbers instead of being added again.
    EXPECT_EQ(storage.added, std::vector<std::string>({"IDR_MORE", "IDB_NEW", "IDI_ONLY_IF (conditional)"}));
    // Resources of the old version that found no partner, in the same turns. Matched ones must not
    // appear here, since their numbers are now used by the new version.
    EXPECT_EQ(storage.forgotten, std::vector<std::string>({"IDR_OLD", "IDB_GONE"}));
}

TEST(TranslationPassesTest, LeverageAndPseudoTranslationDriveTheEngines) {
    CTestApp app;
    struct Memory : ILeverageMemory {
        bool Leverage(const CRunContext&, CCodePageString& text, int) override {
            // The engine knows one sentence. For another text it returns false and leaves the text
            // as it was, which the store must take as no match.
            if (text.GetText() != "\"Open\"") return false;
            text.SetText("\"Ouvrir\"");
            return true;
        }
        bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
        LCID GetTargetLcid() const override { return 1036; }
        void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override { ++units; }
        int units = 0;
    } memory;
    struct Pseudo : private CAppRunHolder, IPseudoTranslator {
        Pseudo() : IPseudoTranslator(appRun) {}
        int GetIdNumber(const std::string&) override { return 1; }
        void Translate(CCodePageString& text) override { text.SetText("[" + text.GetText() + "]"); }
    } pseudo;
    CResourceStore store(1033, true);
    store.RegisterSourceFile("/s/app.rc");
    store.AddResource(Entry("/s/app.rc", "IDS_A", "\"Open\""));
    store.AddResource(Entry("/s/app.rc", "IDS_B", "\"Close\"", 1));

    // The last argument is the source language of the memory. The store is in 1033, so 1031 ends
    // the pass with one message box; the same call with 1033 then goes through.
    store.Leverage(CAppRun(), memory, 1031); // wrong source language: refused with a message box
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0],
              "The leverage memory does not use the same codepage as the source language.");
    store.Leverage(CAppRun(), memory, 1033);
    EXPECT_EQ(store.GetTargetLcid(), 1036u);
    EXPECT_EQ(EntryAt(store.GetResources(TypeStringTable), 0).GetText().GetTarget().GetText(), "\"Ouvrir\"");

    // IDS_B found no match, so the store holds one translated pair, and one unit reaches the
    // memory.
    store.BuildLeverageMemory(CAppRun(), memory);
    EXPECT_EQ(memory.units, 1); // translated texts only (the memory is no glossary)

    // The fill on a thread beside the user interface leaves a walk of the store where it was, and stops
    // when told to.
    std::atomic<bool> stop{false};
    // The store holds two resources, and the walk stops after the first. If the fill used the same
    // position it would run to the end, and the next call would return null instead of the second
    // resource.
    store.BeginIteration(RK_ALL);
    ASSERT_NE(store.GetNextResource(), nullptr);
    EXPECT_TRUE(store.FillLeverageMemory(memory, stop));
    EXPECT_EQ(memory.units, 2);
    EXPECT_NE(store.GetNextResource(), nullptr) << "the fill took the place of the walk beside it";
    stop = true;
    // With the flag set beforehand the fill returns false without adding a unit, so the count
    // stays at 2. The caller can thus tell a stopped fill from a finished one.
    EXPECT_FALSE(store.FillLeverageMemory(memory, stop));
    EXPECT_EQ(memory.units, 2);

    // Position 3 is the switch for string tables in this group. The conditional entry also needs
    // the switch for conditional resources, which is off, so it is expected to stay untranslated.
    app.fakeSettings.values["PseudoTranslating"] = "0001000"; // string tables, no conditional ones
    CResourceStore fresh(1033, true);
    fresh.RegisterSourceFile("/s/app.rc");
    fresh.AddResource(Entry("/s/app.rc", "IDS_A", "\"Open\""));
    fresh.AddResource(Entry("/s/app.rc", "IDS_B", "\"Close\"", 1));
    fresh.PseudoTranslate(CAppRun(), pseudo);
    EXPECT_EQ(fresh.GetTargetLcid(), 1033u); // no target language: the source language
    EXPECT_TRUE(EntryAt(fresh.GetResources(TypeStringTable), 0).GetText().IsTranslated());
    EXPECT_FALSE(EntryAt(fresh.GetConditional(), 0).GetText().IsTranslated());
}

// The translations that leverage and pseudo-translation write into a store's texts lie in the store's
// arena and go with it in one piece; what a memory keeps of the texts it is asked about does not, nor
// what the events handled between the steps write.
TEST(TranslationPassesTest, LeverageAndPseudoTranslationWriteTheirTranslationsIntoTheStoresArena) {
    CTestApp app;
    app.fakeSettings.values["PseudoTranslating"] = "0001000"; // string tables
    // A short string may keep its characters inside the string object, where the address of its
    // data says nothing about who allocated it. The texts here are longer than fifteen bytes, so
    // their characters lie in memory of their own that the arena can be asked about.
    const std::string translated = "\"Un texte bien au-dela des quinze octets tenus en place\"";
    struct CKeepingMemory : ILeverageMemory {
        explicit CKeepingMemory(const std::string& t) : translation(t) {}
        bool Leverage(const CRunContext&, CCodePageString& text, int) override {
            // The copy is taken while the pass is running, before the text is overwritten. Even so
            // it must not land in the store's arena, because the memory outlives the store.
            asked.push_back(text);
            text.SetText(translation);
            return true;
        }
        bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
        LCID GetTargetLcid() const override { return 1036; }
        void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
        std::string translation;
        std::vector<CCodePageString> asked;
    } memory(translated);
    struct Pseudo : private CAppRunHolder, IPseudoTranslator {
        Pseudo() : IPseudoTranslator(appRun) {}
        int GetIdNumber(const std::string&) override { return 1; }
        void Translate(CCodePageString& text) override { text.SetText("[" + text.GetText() + "]"); }
    } pseudo;
    // Both passes run under the same checks. The memory and the pseudo-translator are shared,
    // while each pass gets a new store.
    const std::pair<const char*, std::function<void(CResourceStore&)>> passes[] = {
        {"leverage", [&](CResourceStore& store) { store.Leverage(CAppRun(), memory, 1033); }},
        {"pseudo-translation", [&](CResourceStore& store) { store.PseudoTranslate(CAppRun(), pseudo); }},
    };
    CTransPiece outside(Text("\"A text of no store, written while the pass lets events through\""));
    for (const auto& [name, pass] : passes) {
        SCOPED_TRACE(name);
        CResourceStore store(1033, true);
        // Runs from inside the pass whenever it handles events, and writes to a piece that belongs
        // to no store. Its memory must come from outside the arena although the pass is in the
        // middle of writing there.
        app.fakeProgress.onPump = [&] {
            outside.SetTarget(CAppRun(), Text(translated + " (" + name + ")"));
            EXPECT_FALSE(store.GetArena().Owns(outside.GetTarget().GetText().data()));
        };
        store.RegisterSourceFile("/s/app.rc");
        for (int i = 0; i < 3; ++i)
            store.AddResource(
                Entry("/s/app.rc", "IDS_" + std::to_string(i),
                      "\"A source text longer than fifteen bytes, " + std::to_string(i) + "\""));
        pass(store);
        for (std::size_t i = 0; i < 3; ++i) {
            const CTextPiece& target = EntryAt(store.GetResources(TypeStringTable), i).GetText().GetTarget();
            // Makes sure that the text is too long to be held in the string object, so that the
            // arena check after it means something.
            EXPECT_GT(target.GetText().size(), 16u);
            EXPECT_TRUE(store.GetArena().Owns(target.GetText().data())) << i;
        }
        // In the second round the list still holds the copies from leverage, as pseudo-translation
        // does not ask the memory. They are checked again after their own store has gone.
        for (const CCodePageString& asked : memory.asked)
            EXPECT_FALSE(store.GetArena().Owns(asked.GetText().data()));
    }
    // The callback refers to the store of the last round, which no longer exists, so it must be
    // removed before anything else handles events.
    app.fakeProgress.onPump = nullptr;
    EXPECT_EQ(memory.asked.size(), 3u); // by leverage alone
    // At least one pump for each of the two passes, which shows that the callback with its own
    // check did run.
    EXPECT_GE(app.fakeProgress.pumps, 2);
}

// Checks that a long pass handles events by elapsed time and not once per resource.
TEST(TranslationPassesTest, APassOverManyResourcesHandlesTheEventsNowAndThen) {
    // An engine without matches keeps the work per resource small, so 2000 entries go by quickly
    // and pumping at each one would far exceed the limit below.
    struct NoMatch : ILeverageMemory {
        bool Leverage(const CRunContext&, CCodePageString&, int) override { return false; }
        bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
        LCID GetTargetLcid() const override { return 1036; }
        void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    } memory;
    CTestApp app;
    CResourceStore store(1033, true);
    store.RegisterSourceFile("/s/app.rc");
    constexpr int kEntries = 2000;
    for (int i = 0; i < kEntries; ++i)
        store.AddResource(
            Entry("/s/app.rc", "IDS_" + std::to_string(i), "\"Text " + std::to_string(i) + "\""));
    const auto started = std::chrono::steady_clock::now();
    store.Leverage(CAppRun(), memory, 1033);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The bar and the events once at the start and then at most once per interval, not at every one
    // of the thousands of resources (a repaint per resource made a large project's passes take seconds).
    const CFakeProgress& progress = app.fakeProgress;
    EXPECT_GT(progress.pumps, 0);
    // The limit grows with the measured time, so a slow machine does not fail the test. With an
    // interval of 100 milliseconds and a pass of 250, for example, the division gives 2 and the
    // limit is 4. The extra 2 covers the pump at the start and the parts lost by rounding down.
    EXPECT_LE(progress.pumps, 2 + elapsed.count() / CPassProgress::kPumpMilliseconds);
    // The bar is set once for each time events are handled, and its first position is 0.
    EXPECT_EQ(progress.positions.size(), std::size_t(progress.pumps));
    EXPECT_EQ(progress.positions.front(), 0);
}

// An update sorts each kind's resources of both versions into groups of one identifier before it
// compares the first group: with hundreds of thousands of texts that took longer than a repaint may wait,
// so the window handles its events while the groups are made, before the bar first moves.
TEST(TranslationPassesTest, AnUpdateHandlesTheEventsWhileItGroupsAKindsResources) {
    class CFirstPumps : public CFakeProgress {
    public:
        void PumpMessages(int messages) override {
            CFakeProgress::PumpMessages(messages);
            // Counts the pumps that come while the bar has not been given a position yet, which is
            // the time in which the groups are made.
            if (positions.empty()) ++beforeTheBar;
        }
        int beforeTheBar = 0;
    } progress;
    CTestApp app;
    app.fakeSettings.values["Updating"] = "00000100000"; // string tables only
    // Replaces the application's own fake with the counting one. It is declared before the
    // application, so it is destroyed after it.
    app.progress = &progress;
    CResourceStore old(1033, true), fresh(1033, true);
    old.RegisterSourceFile("/v1/app.rc");
    fresh.RegisterSourceFile("/v2/app.rc");
    // One entry per version is enough: the events must be handled during grouping even when there
    // is next to nothing to group.
    old.AddResource(Entry("/v1/app.rc", "IDS_A", "\"Open\""));
    old.SetTargetLanguage(1031);
    fresh.AddResource(Entry("/v2/app.rc", "IDS_A", "\"Open\""));
    CTestUpdate update(nullptr);
    ASSERT_TRUE(fresh.UpdateFrom(CAppRun(), old, update));
    EXPECT_GT(progress.beforeTheBar, 0);
}

// Two scripts of one program, each with string entries, a dialog and a menu of the same identifiers;
// `v2` changes some texts and adds an entry.
std::string ProgramScript(const std::string& name, bool german, bool v2) {
    // Picks the language and adds the quotes. The texts that differ in the second version have an
    // empty translation, so german and v2 are not meant to be set together; the callers ask for
    // English, German and the new English version.
    auto t = [&](const char* english, const char* translated) {
        return "\"" + std::string(german ? translated : english) + "\"";
    };
    // Entries 1 and 3 are the same in both versions, entry 2 changes its text and entry 4 is new,
    // so an update meets an unchanged, a changed and an added text in one table.
    std::string script = "STRINGTABLE\nBEGIN\n 1 " + t("Open the file", "Datei oeffnen") + "\n 2 " +
                         (v2 ? t("Save every file", "") : t("Save all", "Alles speichern")) + "\n 3 " +
                         t("Close", "Schliessen") + "\n";
    if (v2) script += " 4 \"Print\"\n";
    // The label changes only in b.rc of the second version. This is the one place where the two
    // scripts differ, so a mix-up of the files shows in the regenerated text.
    script += "END\nABOUT DIALOG 0, 0, 100, 50\nCAPTION " + t("About", "Info") + "\nBEGIN\n LTEXT " +
              (v2 && name == "b.rc" ? t("Version two", "") : t("Version one", "Version eins")) +
              ", 101, 5, 5, 80, 10\n PUSHBUTTON " + t("Close now", "Jetzt schliessen") +
              ", 1, 5, 20, 40, 14\nEND\nMAINMENU MENU\nBEGIN\n POPUP " + t("File", "Datei") +
              "\n BEGIN\n  MENUITEM " + (v2 ? t("Quit", "") : t("Exit", "Beenden")) + ", 200\n END\nEND\n";
    return script;
}

// What an update gives: the regenerated scripts of the new version, the Log lines and the counts.
struct UpdateOutcome {
    std::map<std::string, std::string> scripts;
    std::vector<std::string> log;
    int takenOver = 0, compared = 0, coordinates = 0, sourceWords = 0, translatedWords = 0;
    // The defaulted comparison covers each field, so a count added to the structure later is
    // compared without further work.
    bool operator==(const UpdateOutcome&) const = default;
};

// The update of the two scripts' new version from the translated old one, with the groups of both
// versions made ahead on their threads or by the comparison itself.
UpdateOutcome UpdateProgram(CTestApp& app, const std::string& folder, bool groupsAhead) {
    // Both calls of a test use the same folder and write the same content again, so paths that
    // appear in Log lines are equal in both outcomes.
    for (const char* version : {"v1", "de", "v2", "out"})
        fs::create_directories(folder + "/" + version);
    for (const char* name : {"a.rc", "b.rc"}) {
        WriteFileBytes(folder + "/v1/" + name, ProgramScript(name, false, false));
        WriteFileBytes(folder + "/de/" + name, ProgramScript(name, true, false));
        WriteFileBytes(folder + "/v2/" + name, ProgramScript(name, false, true));
    }
    // Reads both scripts of one version into a single store, so that identifiers that occur in
    // both files must be kept apart by file.
    auto parse = [&](const std::string& version, LCID language) {
        auto store = std::make_unique<CResourceStore>(language, true);
        for (const char* name : {"a.rc", "b.rc"})
            EXPECT_TRUE(CStoreBuilder(CAppRun(), *store).ParseRCFile(folder + "/" + version + "/" + name));
        return store;
    };
    auto old = parse("v1", 1033), german = parse("de", 1031), fresh = parse("v2", 1033);
    CTestUpdateList aligned;
    // Gives the old version its translations and its target language. Without this step the update
    // would have nothing to take over.
    EXPECT_TRUE(old->MatchTranslation(CAppRun(), *german, aligned, true));
    // The alignment, and an earlier call with the same application, may already have written to
    // the Log. Remembering the length lets the outcome hold the lines of this update alone.
    const std::size_t logBefore = app.output.Texts(OutputPane::Log).size();
    CTestUpdate update(nullptr);
    if (groupsAhead) {
        // The groups are made from both stores before the comparison starts and stay alive until
        // it has returned, as it is given pointers to them. They are gone before the counts are
        // read.
        CGroupsAhead freshGroups(*fresh), oldGroups(*old);
        EXPECT_TRUE(fresh->UpdateFrom(CAppRun(), *old, update, &freshGroups, &oldGroups));
    } else {
        EXPECT_TRUE(fresh->UpdateFrom(CAppRun(), *old, update));
    }
    // Comes after the update and before the counts are read, so that the outcome holds the
    // finished numbers.
    update.CountCarried();
    UpdateOutcome outcome;
    const std::vector<std::string> log = app.output.Texts(OutputPane::Log);
    outcome.log.assign(log.begin() + long(logBefore), log.end());
    outcome.takenOver = update.updateList.takenOverCount;
    outcome.compared = update.updateList.comparedCount;
    outcome.coordinates = update.coordinateCount;
    // The counts are kept per file and summed here, so the outcome is one number for both scripts.
    for (const auto& [file, unit] : update.wordCounts) {
        outcome.sourceWords += unit.sourceWords;
        outcome.translatedWords += unit.translatedSourceWords;
    }
    CAppRun run;
    // The base is the folder of the new version, so v2/a.rc is written as out/a.rc.
    CReplaceListSet set(run, nullptr, folder + "/v2");
    fresh->AddReplacements(set);
    EXPECT_EQ(set.WriteFiles(folder + "/out"), 2);
    for (const char* name : {"a.rc", "b.rc"})
        outcome.scripts[name] = ReadFileBytes(folder + "/out/" + name);
    return outcome;
}

// The groups of both versions made ahead on threads of their own give the update that the comparison
// gives when it groups each kind itself: the same translations taken over, Log lines and counts, also
// with the update of a kind switched off (its groups are made and not asked for).
TEST(TranslationPassesTest, GroupsMadeAheadGiveTheUpdateTheComparisonGivesAlone) {
    // Position 2 is the switch for menus and position 5 the one for string tables. The last two
    // cases leave groups that were made ahead but are not used, which must neither change the
    // result nor block the end of the update.
    const struct {
        const char* name;
        const char* switches;
    } cases[] = {
        {"every kind", "11111111111"},
        {"menus off", "11011111111"},
        {"only string tables", "00000100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestApp app;
        app.fakeSettings.values["Updating"] = c.switches;
        app.fakeSettings.values["RC Output"] = "111111111";
        CTempDir dir;
        const UpdateOutcome expected = UpdateProgram(app, dir.Path(), false);
        // Two updates that did nothing would also be equal. These checks make sure that
        // translations were taken over, words were counted and a German text reached the second
        // script.
        EXPECT_GT(expected.takenOver, 0);
        EXPECT_GT(expected.sourceWords, 0);
        EXPECT_NE(expected.scripts.at("b.rc").find("Datei oeffnen"), std::string::npos);
        const UpdateOutcome outcome = UpdateProgram(app, dir.Path(), true);
        // Log and scripts are compared on their own first, so a failure shows what differs. The
        // whole structure is compared last and adds the counts.
        EXPECT_EQ(outcome.log, expected.log);
        EXPECT_EQ(outcome.scripts, expected.scripts);
        EXPECT_TRUE(outcome == expected);
    }
}

#ifdef TRAMVIK_CORPUS_DIR
TEST(TranslationPassesTest, AlignOfTheGermanCorpusScriptTakesItsTextsOver) {
    const std::string english = std::string(TRAMVIK_CORPUS_DIR) + "/notepad4/src/Notepad4.rc";
    const std::string german = std::string(TRAMVIK_CORPUS_DIR) + "/notepad4/locale/de/Notepad4.rc";
    if (!fs::exists(english) || !fs::exists(german)) GTEST_SKIP() << "corpus not found";
    CTestApp app;
    CResourceStore en(1033, true), de(1031, true);
    if (!CStoreBuilder(CAppRun(), en).ParseRCFile(english) ||
        !CStoreBuilder(CAppRun(), de).ParseRCFile(german) || en.GetResources(TypeStringTable).empty())
        GTEST_SKIP() << "scripts cannot be read into resources in this build";
    CTestUpdateList list;
    ASSERT_TRUE(en.MatchTranslation(CAppRun(), de, list, false));
    // Collects the German source texts by identifier. If an identifier occurs twice the later text
    // replaces the earlier one.
    std::map<std::string, std::string> germanTexts;
    for (CResourceObject* r : de.GetResources(TypeStringTable))
        germanTexts[r->GetIdentifier().GetSymbolOrText()] =
            static_cast<CStringTableString*>(r)->GetText().GetSource().GetText();
    int matched = 0;
    for (CResourceObject* r : en.GetResources(TypeStringTable)) {
        auto* entry = static_cast<CStringTableString*>(r);
        auto found = germanTexts.find(r->GetIdentifier().GetSymbolOrText());
        // An entry that the German script lacks has no expected text and is passed over, so it
        // does not count as matched either.
        if (found == germanTexts.end()) continue;
        ++matched;
        EXPECT_EQ(entry->GetText().GetTarget().GetText(), found->second) << r->GetIdText();
    }
    // The comparison in the loop would hold for no matches at all, so a minimum shows that the
    // scripts really share entries.
    EXPECT_GT(matched, 50);
    // The list is not limited to string entries, so its count may be higher than the number
    // matched here.
    EXPECT_GE(list.takenOverCount, matched);
}
#endif

namespace {

// Runs a shell command and returns what it writes to standard output; error text is included only
// if the command redirects it. The status is the one from pclose, so 0 means success, but another
// value is not the plain exit code: exit code 1 gives 256 on Linux. It is -1 when the pipe could
// not be opened.
std::string RunTool(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    // The output is read to its end before pclose, which waits for the command. Closing earlier
    // could cut off a command that is still writing.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

// Regenerates every file of the parsed store below `out` and checks the copies equal their sources.
void ExpectUnchangedRegeneration(CResourceStore& store, const std::string& base, const std::string& out) {
    CAppRun run;
    CReplaceListSet set(run, nullptr, base);
    store.AddReplacements(set);
    set.WriteFiles(out);
    // Both paths are put into canonical form, so a folder reached through a link or written with
    // dots still matches as a prefix.
    const std::string root = fs::weakly_canonical(base).generic_string();
    for (const auto& [key, path] : store.GetFileNames()) {
        const std::string full = fs::weakly_canonical(path).generic_string();
        // The slash is part of the comparison, so with the root /t/src a file in /t/src2 is not
        // taken for one inside it.
        if (full.compare(0, root.size() + 1, root + "/") != 0) continue; // outside the run's folder
        // The rest keeps its leading slash: /t/src/main.rc below /t/src gives /main.rc, which can
        // be added directly to the output folder.
        const std::string relative = full.substr(root.size());
        EXPECT_EQ(ReadFileBytes(out + relative), ReadFileBytes(path)) << path;
    }
}

} // namespace

// Regenerates parsed scripts twice: without translations, where the files must come back
// unchanged, and with a target for each string, where the result must also compile and contain the
// new texts.
TEST(TranslationPassesTest, ParsedScriptsRegenerateUnchangedAndWithTheirTargets) {
    CTestApp app;
    app.fakeSettings.values["RC Output"] = "111111111";
    CTempDir dir;
    const std::string src = CopyFixture("regen/main.rc", dir.Path() + "/src/main.rc");
    CopyFixture("regen/regen.h", dir.Path() + "/src/regen.h");
    CResourceStore store(1033, true);
    if (!CStoreBuilder(CAppRun(), store).ParseRCFile(src) || store.GetResources(TypeStringTable).empty())
        GTEST_SKIP() << "scripts cannot be read into resources in this build";
    ExpectUnchangedRegeneration(store, dir.Path() + "/src", dir.Path() + "/same");
#ifdef TRAMVIK_CORPUS_DIR
    const std::string corpus = std::string(TRAMVIK_CORPUS_DIR) + "/notepad4";
    if (fs::exists(corpus + "/src/Notepad4.rc")) {
        CResourceStore notepad(1033, true);
        CStoreBuilder(CAppRun(), notepad).ParseRCFile(corpus + "/src/Notepad4.rc");
        ExpectUnchangedRegeneration(notepad, corpus, dir.Path() + "/corpus");
    }
#endif

    std::vector<std::string> targets;
    for (CResourceObject* r : store.GetResources(TypeStringTable)) {
        // The identifier becomes part of the text, so each entry gets a translation that can be
        // found again by itself in the compiled result.
        const std::string target = "\"T" + r->GetIdText() + "\"";
        static_cast<CStringTableString*>(r)->GetText().SetTarget(CAppRun(), Text(target));
        targets.push_back(target);
    }
    CAppRun run;
    // A new set is needed because the one used for the unchanged copies was filled before the
    // targets were set.
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    store.AddReplacements(set);
    ASSERT_GE(set.WriteFiles(dir.Path() + "/out"), 1);
    int status = 0;
    // Asks for the version to find out whether the tool exists. A missing command makes the shell
    // fail with a status other than 0, and the rest of the test is skipped.
    RunTool("x86_64-w64-mingw32-windres --version >/dev/null 2>&1", status);
    if (status != 0) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    // Compiles the regenerated script from within its folder, with the source folder as an include
    // path. Error output is merged into the text so it does not appear among the test's own
    // messages.
    RunTool("cd '" + dir.Path() + "/out' && x86_64-w64-mingw32-windres -I '" + dir.Path() +
                "/src' -i main.rc -O res -o main.res 2>&1",
            status);
    ASSERT_EQ(status, 0);
    // Turns the compiled resource back into script text, so the translations are looked for in
    // what the compiler understood and not just in the bytes that were written.
    const std::string decompiled =
        RunTool("x86_64-w64-mingw32-windres -i '" + dir.Path() + "/out/main.res' -O rc", status);
    ASSERT_EQ(status, 0);
    for (const auto& t : targets)
        EXPECT_NE(decompiled.find(t), std::string::npos) << t;
    // The source texts must be gone; if they were still there, a translation would have been added
    // beside its source instead of replacing it.
    EXPECT_EQ(decompiled.find("\"Hello\""), std::string::npos);
    EXPECT_EQ(decompiled.find("\"Goodbye\""), std::string::npos);
}

// Coordinates with comments or line breaks between them come back byte for byte when nothing moved
// them, also in a dialog whose caption is translated.
TEST(TranslationPassesTest, UntouchedCoordinatesKeepWhatLiesBetweenThem) {
    CTestApp app;
    app.fakeSettings.values["RC Output"] = "111111111";
    CTempDir dir;
    CopyFixture("regen/regen.h", dir.Path() + "/src/regen.h");
    // Covers a comment before a value, one after it and one with spaces around it, a line break
    // before the last value, and a comment behind the whole statement.
    const std::string script = "#include \"regen.h\"\n"
                               "IDD_ABOUT DIALOGEX 0, /*x*/ 0, 186, /* height */ 95\n"
                               "CAPTION \"About\"\n"
                               "BEGIN\n"
                               "    LTEXT \"Text\", IDC_STATIC, 7, /*y*/ 7, 100,\n"
                               "          8\n"
                               "    DEFPUSHBUTTON \"OK\", IDOK, 129 /* right */, 7, 50, 14 // end\n"
                               "END\n";
    const std::string src = dir.Path() + "/src/main.rc";
    WriteFileBytes(src, script);
    CResourceStore store(1033, true);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(src));
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);
    // First without a translation, where the whole file has to match. The caption below then makes
    // the dialog a changed one while its coordinates stay as they were.
    ExpectUnchangedRegeneration(store, dir.Path() + "/src", dir.Path() + "/same");

    auto* dialog = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    dialog->GetCaption().SetTarget(CAppRun(), Text("\"Info\""));
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    store.AddReplacements(set);
    ASSERT_GE(set.WriteFiles(dir.Path() + "/out"), 1);
    std::string expected = script;
    // Seven characters are the word and its two quotes. The search includes the quotes, so it
    // finds the caption and not the identifier IDD_ABOUT.
    expected.replace(expected.find("\"About\""), 7, "\"Info\"");
    EXPECT_EQ(ReadFileBytes(dir.Path() + "/out/main.rc"), expected);
}

// The passes reach nothing but the command's context they are given: its settings, panes and QA
// counters, message boxes, storage object and progress dialog, whatever the application has installed
// meanwhile.
TEST(TranslationPassesTest, PassesReportToTheContextTheyAreGiven) {
    CTestApp given;
    given.fakeSettings.values["Translating"] = "1";
    given.fakeSettings.values["Updating"] = "00010000000"; // user resources
    CNumberingStorage givenStorage;
    // The storage object is put into the services by hand, so it belongs to the context whatever
    // is installed later.
    CRunServices services = RunServicesOf(given);
    services.storage = &givenStorage;
    const CRunContext run(services);
    // Created after the context, so this application is the one that a lookup of the installed one
    // would find. Its Translating switch is the opposite of the given one, and its storage object
    // is installed last as well.
    CTestApp installed;
    installed.fakeSettings.values["Translating"] = "0";
    CNumberingStorage installedStorage;

    CResourceStore english(1033, true), german(1031, true);
    english.RegisterSourceFile("/en/app.rc");
    german.RegisterSourceFile("/de/app.rc");
    english.AddResource(Entry("/en/app.rc", "IDS_OPEN", "\"Open\""));
    // The same entry twice against a single German one: the first takes the translation and the
    // second is left over, which gives exactly one QA line and one count.
    english.AddResource(Entry("/en/app.rc", "IDS_OPEN", "\"Open\""));
    german.AddResource(Entry("/de/app.rc", "IDS_OPEN", "\"Öffnen\""));
    CTestUpdateList list;
    ASSERT_TRUE(english.MatchTranslation(run, german, list, false));
    EXPECT_EQ(given.output.Texts(OutputPane::QaErrors).size(), 1u) << "the second entry has no counterpart";
    EXPECT_EQ(given.qaCounters[TypeStringTable], 1);
    EXPECT_FALSE(given.output.Texts(OutputPane::Log).empty());
    EXPECT_FALSE(given.fakeProgress.positions.empty());

    struct : ILeverageMemory {
        bool Leverage(const CRunContext&, CCodePageString&, int) override { return false; }
        bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
        LCID GetTargetLcid() const override { return 1031; }
        void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    } memory;
    // The store is in 1033 and the memory is said to be in 1036, so the refusal produces the
    // message box that this step is after.
    english.Leverage(run, memory, 1036); // another source language: refused with a message box
    EXPECT_EQ(given.fakePrompts.shown.size(), 1u);

    CResourceStore old(1033, true), fresh(1033, true);
    old.RegisterSourceFile("/v1/app.exe");
    fresh.RegisterSourceFile("/v2/app.exe");
    old.SetTargetLanguage(1031);
    // The old store has no resources, so this one is new and must be added to a storage object,
    // which shows which of the two is used.
    fresh.AddResource(ModuleResource<CUserResource>("/v2/app.exe", "IDR_NEW", {1}), "RCDATA");
    CTestUpdate update(nullptr);
    EXPECT_TRUE(fresh.UpdateFrom(run, old, update));
    EXPECT_EQ(givenStorage.added, std::vector<std::string>({"IDR_NEW"}));

    // Each channel that was used above is checked on the other application: panes, QA counters,
    // message boxes, progress and storage must all be untouched.
    EXPECT_TRUE(installed.output.rows.empty());
    EXPECT_EQ(installed.qaCounters[TypeStringTable], 0);
    EXPECT_TRUE(installed.fakePrompts.shown.empty());
    EXPECT_TRUE(installed.fakeProgress.positions.empty());
    EXPECT_TRUE(installedStorage.added.empty());
}
