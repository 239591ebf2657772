/*
 * Exercises user resources in text and binary form, and version info resources, by building small
 * ones in memory, running an operation on them and checking what is left. Alignment takes
 * translations from a second resource of the same kind, while an update takes them from an earlier
 * state of the resource. Results are read from targets, flags, counters, the texts collected by
 * the test application's output panes and, for binary data, from a storage fake that remembers its
 * writes. The settings and log rows belong to the test application, so each test creates that
 * first, and clears the rows before checking a second run.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/update.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "tests/model/resfakes.h"
#include "tests/model/textfakes.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

namespace {

// A storage object that keeps what it is given.
class CKeepingStorage : public IProjectStorage {
public:
    // The image and resource calls keep nothing, and those that return a bool report success; only
    // binary data is recorded, because the tests below look at nothing else.
    std::string GetFileName(const CFileTable&, std::int32_t) override { return {}; }
    bool ReadImageData(int, std::int32_t, std::vector<std::uint8_t>&, int) override { return true; }
    bool WriteImageData(int, std::uint32_t, std::int32_t, const std::vector<std::uint8_t>*, int) override {
        return true;
    }
    // A number and side that were never written still give true and leave the caller's buffer as
    // it was, so a caller cannot tell a missing entry from a stored one by the result.
    bool ReadBinaryData(std::int32_t number, std::vector<std::uint8_t>& data, int side) override {
        auto it = binary.find({number, side});
        if (it != binary.end()) data = it->second;
        return true;
    }
    bool WriteBinaryData(std::int32_t, std::int32_t number, const std::vector<std::uint8_t>& data,
                         int side) override {
        // The first argument is not part of the key. Side 0 is the source and side 1 the
        // translation, so resource 12 has its source under {12, 0} and its translation under {12,
        // 1}. A later write replaces the earlier one, but both are counted.
        binary[{number, side}] = data;
        ++writes;
        return true;
    }
    bool WriteResource(CResourceObject&) override { return true; }
    bool AddResource(CResourceObject&, bool) override { return true; }
    void ForgetResource(CResourceObject&) override {}
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> binary;
    int writes = 0;

private:
    // UpdateFrom is handed no storage, yet its writes arrive here: this scope makes the object
    // reachable while it lives. Being the last member, it is built after the map and the counter
    // and ends before them.
    CProjectStorageScope m_installed{this};
};

std::unique_ptr<CUserResource> TextFormResource(const std::string& file, std::vector<std::string> strings,
                                                unsigned line = 1) {
    auto r = std::make_unique<CUserResource>(0, Piece("IDR_DATA", file, line), Piece("MYTYPE"));
    for (std::size_t i = 0; i < strings.size(); ++i)
        r->AddString(Piece(strings[i], file, line + 2 + unsigned(i), 5));
    return r;
}

// SetFromScript(false) is what selects the binary form; the resource then has bytes for its
// content and no string items.
std::unique_ptr<CUserResource> BinaryResource(std::vector<BYTE> bytes) {
    auto r = std::make_unique<CUserResource>(0, Piece("IDR_BIN"), Piece("RCDATA"));
    r->SetFromScript(false);
    r->SetSourceData(std::move(bytes));
    return r;
}

} // namespace

TEST(UserResource, TextFormCountsAndNumbering) {
    CTestApp app;
    auto r = TextFormResource("app.rc", {"\"Hello\"", "\"World\""});
    EXPECT_EQ(2, r->GetItemCount());
    EXPECT_EQ(0, r->GetWordCount(true));
    CItemCounters counters;
    // Starting at 40 instead of 0 shows that numbering continues from the counter: the first
    // string takes 40 and the second 41.
    counters.userStrings = 40;
    r->NumberItems(counters);
    EXPECT_EQ(40, r->Strings[0]->GetItemNumber());
    EXPECT_EQ(41, r->Strings[1]->GetItemNumber());
    // In text form the flags are worked out from the strings, and neither has a translation yet.
    // The binary test below expects the opposite, that the flags set on the resource stay.
    r->UpdateFlags();
    EXPECT_EQ(DWORD(Untranslated), r->GetFlags().GetBits());

    auto moved = TextFormResource("app.rc", {"\"Hello\"", "\"World\""}, 7);
    EXPECT_FALSE(r->IsSameResource(*moved)) << "strings at other positions";
    EXPECT_TRUE(r->IsSameResource(*TextFormResource("app.rc", {"\"Hello\"", "\"World\""})));
    // The copy is a shell for the same resource: it takes none of the two strings along.
    auto copy = r->CreateConditionalCopy();
    EXPECT_EQ(0, copy->GetItemCount());
}

TEST(UserResource, TextAlignStopsOrReports) {
    CTestApp app;
    app.fakeSettings.values["Translating"] = "101";
    auto r = TextFormResource("app.rc", {"\"a\"", "\"b\"", "\"c\""});
    CTestUpdateList list;
    // Strings are paired in order, so "a" gets "A" and "b" gets "B". The third has no partner,
    // which ends the alignment with one message, but the two targets set before that stay.
    r->Align(*TextFormResource("fr.rc", {"\"A\"", "\"B\""}), list, false);
    EXPECT_EQ("\"B\"", r->Strings[1]->piece.GetTarget().GetText());
    EXPECT_FALSE(r->Strings[2]->IsTranslated());
    EXPECT_EQ(
        std::vector<std::string>{
            "User Resources resource text \"c\" not found in the translation. Translation of "
            "this resource aborted. (User Resources: IDR_DATA)"},
        app.output.Texts(OutputPane::Log));
    // An aborted alignment does not mark the resource as modified, although two of its strings
    // were given targets.
    EXPECT_FALSE(r->IsModified());
    app.output.rows.clear();
    // A surplus on the translation's side is milder than a gap: "D" is reported, but all three
    // strings are aligned and the resource counts as modified.
    r->Align(*TextFormResource("fr.rc", {"\"A\"", "\"B\"", "\"C\"", "\"D\""}), list, false);
    EXPECT_EQ("\"C\"", r->Strings[2]->piece.GetTarget().GetText());
    EXPECT_EQ(
        std::vector<std::string>{
            "User Resources resource text \"D\" only found in translation. (User Resources: IDR_DATA)"},
        app.output.Texts(OutputPane::Log));
    EXPECT_TRUE(r->IsModified());
}

TEST(UserResource, BinaryFormAlignUpdateAndUntranslate) {
    CTestApp app;
    CKeepingStorage store;
    auto r = BinaryResource({1, 2, 3});
    EXPECT_EQ(1, r->GetItemCount());
    r->GetFlags().SetBits(Finalized);
    r->UpdateFlags();
    EXPECT_EQ(DWORD(Finalized), r->GetFlags().GetBits()) << "binary form keeps its flags";

    // The store has no translation for this resource, so the target starts out as the source
    // bytes.
    r->PrepareData(&store, 1);
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), *r->TargetData);
    // The extra byte is a marker: if the second call filled the target again, the size would drop
    // from 4 back to 3.
    r->TargetData->push_back(9);
    r->PrepareData(&store, 1);
    EXPECT_EQ(4u, r->TargetData->size()) << "a second call does nothing";
    // The prepared target is dropped so that the alignment below starts from a resource without a
    // translation.
    r->TargetData.reset();

    auto translated = BinaryResource({1, 2, 3});
    CTestUpdateList list;
    // Set beforehand, so that the false expected after the alignment shows the mark being taken
    // away and not merely never set.
    r->SetModified(true);
    r->Align(*translated, list, false);
    EXPECT_TRUE(r->GetFlags().Test(Translated | SourceEqualsTarget));
    EXPECT_FALSE(r->IsModified());
    // Align takes the bytes out of the translation resource, so its source data must not be read
    // afterwards.
    EXPECT_FALSE(translated->SourceData.has_value());

    auto other = BinaryResource({1, 2, 3});
    auto different = BinaryResource({7, 7});
    other->Align(*different, list, false);
    EXPECT_TRUE(other->GetFlags().Test(Translated));
    EXPECT_FALSE(other->GetFlags().Test(SourceEqualsTarget));
    EXPECT_EQ((std::vector<BYTE>{7, 7}), *other->TargetData);

    // Update with unchanged bytes carries the translation over; the source stays readable.
    auto next = BinaryResource({1, 2, 3});
    // Built without a leverage memory, so the translation expected below can only come from the
    // previous resource.
    CTestUpdate update(nullptr);
    next->UpdateFrom(*other, update);
    EXPECT_EQ((std::vector<BYTE>{7, 7}), *next->TargetData);
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), *next->SourceData);

    // Locked: untranslate keeps the translation; SetLocked(false) unlocks.
    next->SetLocked(true);
    next->Untranslate(CAppRun());
    EXPECT_TRUE(next->TargetData.has_value());
    next->SetLocked(false);
    next->Untranslate(CAppRun());
    EXPECT_FALSE(next->TargetData.has_value());
    EXPECT_TRUE(next->GetFlags().Test(Untranslated));
}

TEST(UserResource, BinaryUpdateCarriesThePreviousStateOrStartsAfresh) {
    CTestApp app;
    using Bytes = std::vector<BYTE>;
    // The rows follow one rule. Unchanged bytes carry over flags, translation and number. Changed
    // bytes keep the number but drop the translation and reset the flags, unless the previous
    // resource was Locked, which keeps both. A new resource that is itself Locked takes nothing
    // over.
    struct Case {
        const char* what;
        DWORD previousFlags;
        bool previousTarget; // the previous version holds the translation {7, 7}
        Bytes newBytes;      // the previous source is {1, 2, 3}
        bool locked;         // the new resource is Locked
        DWORD flags;         // expected
        bool target;         // expected: the translation {7, 7}
        // The previous resource has number 12 and the new one 99, so 12 means the number was taken
        // over and 99 that the new resource kept its own.
        std::int32_t number; // expected
        bool targetCleared;  // the stored translation was cleared
    } cases[] = {
        {"untranslated, same bytes", 0, false, {1, 2, 3}, false, 0, false, 12, false},
        {"reset, same bytes", Untranslated, false, {1, 2, 3}, false, Untranslated, false, 12, false},
        {"translated, same bytes", Translated, true, {1, 2, 3}, false, Translated, true, 12, false},
        {"finalized, same bytes",
         Translated | Finalized,
         true,
         {1, 2, 3},
         false,
         Translated | Finalized,
         true,
         12,
         false},
        {"translated, new bytes", Translated, true, {4, 5}, false, Untranslated, false, 12, true},
        {"previous Locked, new bytes",
         Translated | Locked,
         true,
         {4, 5},
         false,
         Translated | Locked,
         true,
         12,
         false},
        {"new resource Locked", Translated, true, {4, 5}, true, Locked | Untranslated, false, 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKeepingStorage store;
        auto previous = BinaryResource({1, 2, 3});
        previous->SetNumber(12);
        previous->GetFlags().SetBits(c.previousFlags);
        if (c.previousTarget) {
            previous->TargetData = Bytes{7, 7};
            // The translation is put into the store as well as into the resource, so that clearing
            // it there can be told from never having stored it.
            store.binary[{12, 1}] = Bytes{7, 7};
        }
        auto next = BinaryResource(c.newBytes);
        next->SetNumber(99);
        if (c.locked) next->SetLocked(true);
        CTestUpdate update(nullptr);
        next->UpdateFrom(*previous, update);
        EXPECT_EQ(c.flags, next->GetFlags().GetBits());
        // Named constants are used because the preprocessor would split a braced list at its comma
        // when it stands directly in a macro argument.
        const Bytes translation{7, 7};
        EXPECT_EQ(c.target, next->TargetData == translation);
        EXPECT_EQ(c.number, next->GetNumber());
        // The count comes first because operator[] on a map would insert an empty entry for a
        // missing key.
        const bool stillStored = store.binary.count({12, 1}) && store.binary[{12, 1}] == translation;
        // Rows without a previous translation put nothing in the store, so there is nothing that
        // could still be there or be cleared.
        if (c.previousTarget) {
            EXPECT_EQ(!c.targetCleared, stillStored);
        }
        const Bytes previousBytes{1, 2, 3};
        const std::pair<int, int> storedSource{12, 0};
        // Changed bytes must be stored under the number taken over: {4, 5} is expected at {12, 0},
        // not at 99.
        if (c.newBytes != previousBytes && !c.locked) {
            EXPECT_EQ(c.newBytes, store.binary[storedSource]);
        }
        // Every WriteBinaryData call raises the counter, so zero also rules out a write that
        // merely clears an entry.
        if (c.locked) {
            EXPECT_EQ(0, store.writes);
        }
    }
}

TEST(VersionBlock, SlotsParsingAndCounts) {
    CTestApp app;
    for (int i = 0; i < kVersionStringSlots; ++i)
        EXPECT_FALSE(GetVersionStringName(i).empty());
    EXPECT_EQ("\"CompanyName\"", GetVersionStringName(1));
    // Slot names include their quotes. The slots run from 0 to 12, so 13 is the first index past
    // the end and gives an empty name.
    EXPECT_EQ("\"SpecialBuild\"", GetVersionStringName(12));
    EXPECT_EQ("", GetVersionStringName(13));

    CVersionInfoResource res(0, Piece("VS_VERSION_INFO", "app.rc", 1));
    CVersionStringBlock* b = res.AddBlock(Piece("\"040904B0\"", "app.rc", 5), "040904B0");
    b->ParseString(CAppRun(), Piece("\"CompanyName\"", "app.rc", 6, 9), Piece("\"Ostrel\"", "app.rc", 6, 30));
    b->ParseString(CAppRun(), Piece("\"ProductName\"", "app.rc", 7, 9),
                   Piece("\"Tramvik\"", "app.rc", 7, 30));
    // The next three calls are each refused with a message: the first name has no slot, the second
    // lacks the quotes that belong to a slot name, and the third finds its slot filled. A
    // duplicate does not replace the value, so slot 1 keeps "Ostrel" and two items remain.
    b->ParseString(CAppRun(), Piece("\"Version\"", "app.rc", 8, 9), Piece("\"1\"", "app.rc", 8, 30));
    b->ParseString(CAppRun(), Piece("CompanyName", "app.rc", 9, 9), Piece("\"x\"", "app.rc", 9, 30));
    b->ParseString(CAppRun(), Piece("\"CompanyName\"", "app.rc", 10, 9),
                   Piece("\"Other\"", "app.rc", 10, 30));
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(3u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Unsupported version string type: \"Version\""));
    EXPECT_NE(std::string::npos, errors[1].find("Unsupported version string type: CompanyName"));
    EXPECT_NE(std::string::npos,
              errors[2].find("Duplicate VersionInfo \"CompanyName\" string in the same block."));
    EXPECT_EQ("\"Ostrel\"", b->Values[1]->piece.GetText());
    EXPECT_EQ(2, b->GetItemCount());

    // Both filled slots get a target, yet the block is not translated: of its 13 slots the other
    // 11 count as well.
    b->Values[1]->piece.SetTarget(CAppRun(), Piece("\"Ostrel SA\""));
    b->Values[10]->piece.SetTarget(CAppRun(), Piece("\"Tramvik FR\""));
    EXPECT_FALSE(b->IsTranslated()) << "eleven slots are empty";
    b->SetLocked(true);
    EXPECT_FALSE(b->IsLocked()) << "empty slots are not locked";

    b->ParseString(CAppRun(), Piece("\"Comments\"", "app.rc", 11, 9), Piece("\"c\"", "app.rc", 11, 30));
    // Only filled slots are numbered: the two from before and "Comments" make 3 values, not 13.
    CItemCounters counters;
    b->NumberItems(counters);
    EXPECT_EQ(3, counters.versionValues);
    EXPECT_EQ(1, counters.versionBlocks);
    // The first four hex digits of the key are the language and the last four the code page:
    // "040904B0" is language 0x409 and code page 0x4B0, which is 1200.
    EXPECT_EQ(LCID{0x409}, b->GetLanguage());
}

TEST(VersionInfo, AlignByLanguageAndTranslationValues) {
    CTestApp app;
    app.fakeSettings.values["Translating"] = "101";
    // The project's languages decide which blocks are paired: 1033 is 0x409 and 1036 is 0x40C, so
    // the block 040904B0 is aligned with 040C04B0.
    CFakeProject project(1033, 1036);
    CVersionInfoResource res(0, Piece("VS_VERSION_INFO", "app.rc", 1));
    auto fill = [](CVersionStringBlock* b, const std::string& file, const std::string& company,
                   bool comments) {
        b->ParseString(CAppRun(), Piece("\"CompanyName\"", file, 6, 9), Piece(company, file, 6, 30));
        if (comments)
            b->ParseString(CAppRun(), Piece("\"Comments\"", file, 7, 9), Piece("\"c\"", file, 7, 30));
    };
    fill(res.AddBlock(Piece("\"040904B0\"", "app.rc", 5), "040904B0"), "app.rc", "\"Ostrel\"", true);
    fill(res.AddBlock(Piece("\"040704B0\"", "app.rc", 15), "040704B0"), "app.rc", "\"Ostrel DE\"", false);
    // The low word is the language and the high word the code page: 0x04B00409 splits into 0x409
    // and 0x4B0, written as "0x409, 1200".
    res.AddTranslation(0x04B00409);
    EXPECT_EQ("0x409, 1200", res.Translations[0]->piece.GetText());

    CVersionInfoResource fr(0, Piece("VS_VERSION_INFO", "fr.rc", 1));
    // The French block has no "Comments", which the English one has; that gap produces the single
    // message expected below. The German block is not in the source language, so it gets neither a
    // translation nor a message.
    fill(fr.AddBlock(Piece("\"040C04B0\"", "fr.rc", 5), "040C04B0"), "fr.rc", "\"Ostrel FR\"", false);
    fr.AddTranslation(0x04B0040C);
    CTestUpdateList list;
    res.Align(fr, list, false);
    CVersionStringBlock& en = *res.Blocks.at("040904B0");
    EXPECT_EQ("\"Ostrel FR\"", en.Values[1]->piece.GetTarget().GetText());
    EXPECT_EQ("\"040C04B0\"", en.KeyPiece.GetTarget().GetText());
    EXPECT_FALSE(res.Blocks.at("040704B0")->Values[1]->IsTranslated()) << "German passed over";
    EXPECT_EQ(
        std::vector<std::string>{
            "Could not find a version info string of type \"Comments\" in the translated "
            "codepage block 040904B0 (Version: VS_VERSION_INFO)"},
        app.output.Texts(OutputPane::Log));
    EXPECT_EQ("0x40c, 1200", res.Translations[0]->piece.GetTarget().GetText());
    // With true the values are packed from the targets, with false from the sources, so the
    // alignment leaves the second list as it was.
    EXPECT_EQ((std::vector<DWORD>{0x04B0040C}), res.GetTranslationValues(true));
    EXPECT_EQ((std::vector<DWORD>{0x04B00409}), res.GetTranslationValues(false));
    EXPECT_TRUE(res.IsModified());

    // Without a French block: the English block and the translation's block are reported.
    app.output.rows.clear();
    // Language 0x410 is not the project's target 0x40C, so neither block finds a partner.
    CVersionInfoResource none(0, Piece("VS_VERSION_INFO", "fr.rc", 1));
    fill(none.AddBlock(Piece("\"041004B0\"", "fr.rc", 5), "041004B0"), "fr.rc", "\"x\"", false);
    none.AddTranslation(0x04B00410);
    res.Align(none, list, false);
    const auto log = app.output.Texts(OutputPane::Log);
    // Stops the test on a wrong count, since the lines below index the log directly.
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("No string block with codepage \"040904B0\" (040904B0) found in the translation.", log[0]);
    EXPECT_EQ(
        "The string block with codepage \"041004B0\" (041004B0) exists only in the translation. (Version: "
        "VS_VERSION_INFO)",
        log[1]);
}

TEST(VersionInfo, ValuesNumberingSamenessAndLocks) {
    CTestApp app;
    CVersionInfoResource res(0, Piece("VS_VERSION_INFO"));
    res.AddTranslation(0x04B00409);
    res.AddTranslation(0x04E4040C);
    EXPECT_EQ((std::vector<DWORD>{0x04B00409, 0x04E4040C}), res.GetTranslationValues(false));
    // The text form is packed like the number: 1252 is 0x4E4 and goes into the high word, 0x407
    // into the low one, giving 0x04E40407.
    res.AddTranslationString(Piece("0x0407, 1252"));
    EXPECT_EQ(0x04E40407u, res.GetTranslationValues(false).back());
    res.Translations.pop_back();
    // Either number may be written in decimal or in hexadecimal.
    for (const char* pair : {"1036, 1252", "0x40C, 0x4E4", "0X040c,1252L"}) {
        // All three spellings mean 1036 (0x40C) and 1252 (0x4E4). The last also has a capital X,
        // no space after the comma and a trailing L, none of which may change the value.
        res.AddTranslationString(Piece(pair));
        EXPECT_EQ(0x04E4040Cu, res.GetTranslationValues(false).back()) << pair;
        res.Translations.pop_back();
    }
    for (const char* key : {"040904B0", "040704B0"}) {
        CVersionStringBlock* b = res.AddBlock(Piece(key), key);
        for (const char* name : {"\"CompanyName\"", "\"ProductName\"", "\"FileVersion\""})
            b->ParseString(CAppRun(), Piece(name), Piece("\"v\""));
    }
    // It has one block and no translation values, against two of each in the other resource.
    CVersionInfoResource one(0, Piece("VS_VERSION_INFO"));
    one.AddBlock(Piece("040904B0"), "040904B0");
    EXPECT_FALSE(res.IsSameResource(one));
    CItemCounters counters;
    // Two blocks of three strings give 6 version values. The blocks and the translation value have
    // counters of their own, and the item count of 6 includes neither.
    CVersionInfoResource single(0, Piece("VS_VERSION_INFO"));
    for (const char* key : {"040904B0", "040704B0"}) {
        CVersionStringBlock* b = single.AddBlock(Piece(key), key);
        for (const char* name : {"\"CompanyName\"", "\"ProductName\"", "\"FileVersion\""})
            b->ParseString(CAppRun(), Piece(name), Piece("\"v\""));
    }
    single.AddTranslation(0x04B00409);
    single.NumberItems(counters);
    EXPECT_EQ(6, counters.versionValues);
    EXPECT_EQ(2, counters.versionBlocks);
    EXPECT_EQ(1, counters.versionTranslations);
    EXPECT_EQ(6, single.GetItemCount());

    // Locking the whole resource reaches its translation values too, not just its string blocks.
    res.SetLocked(true);
    EXPECT_TRUE(res.Translations[0]->piece.IsLocked());
    res.SetLocked(false);
    EXPECT_FALSE(res.Translations[0]->piece.IsLocked());
    EXPECT_FALSE(res.Blocks.begin()->second->Values[1]->piece.IsLocked());

    // Of the two blocks the copy has only 040704B0, the one added last, as its current block and
    // without any strings.
    auto copy = res.CreateConditionalCopy();
    auto* v = dynamic_cast<CVersionInfoResource*>(copy.get());
    ASSERT_TRUE(v);
    ASSERT_EQ(1u, v->Blocks.size());
    EXPECT_EQ("040704B0", v->GetCurrentBlock()->KeyText);
    EXPECT_EQ(0, v->GetCurrentBlock()->GetItemCount());
}
