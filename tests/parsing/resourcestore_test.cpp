/*
 * Tests CResourceStore and the classes around it with resources built by hand or parsed from short
 * scripts. A store files resources by kind, keeps those of branches not taken and repeated ones in
 * lists of their own, and hands them out through an iteration chosen by a mask. CStoreBuilder
 * fills it from pieces in script order, CStorePasses and CDefineEntryIndex work on its lists, and
 * stores pass resources on by merging or lending. File and line decide what is a duplicate, so the
 * helpers below place their pieces with care.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/resourcekinds.h"
#include "model/stringtable.h"
#include "parsing/store/defineentryindex.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/store/storepasses.h"
#include "tests/support/fakes.h"

namespace {

// A piece of `file` at (line, start..end).
CTextPiece Piece(const std::string& text, const std::string& file, std::uint32_t line,
                 std::uint32_t start = 1) {
    // The end offset is exclusive and follows from the text: "IDS_X" at offset 1 covers 1 to 6.
    // The file key together with the line is what the merge tests rely on to recognise a position.
    CTextPiece p(0x409);
    p.SetText(text);
    p.SetPosition(line, line, start, start + std::uint32_t(text.size()));
    p.SetFileKey(GetFileKey(file));
    return p;
}

// Returns a bare pointer for a store to take over. The text stands at offset 10 of the same line,
// clear of the identifier, and `conditional` set to 1 marks an entry of a branch not taken.
CStringTableString* Str(const std::string& file, std::uint32_t line, int conditional = 0,
                        const std::string& id = "IDS_X") {
    return new CStringTableString(conditional, Piece(id, file, line), Piece("\"t\"", file, line, 10));
}

// The identifier's place serves as the position of the dialog, so two of these with the same file
// and line stand for one dialog read twice.
CDialogResource* Dlg(const std::string& file, std::uint32_t line, int conditional = 0) {
    return new CDialogResource(conditional, Piece("IDD_X", file, line));
}

// The position of the walk lives in the store, so two walks of one store cannot be interleaved.
// BeginIteration starts again from the front, which lets the tests call this repeatedly.
std::vector<int> VisitTypes(CResourceStore& store, std::uint32_t mask) {
    std::vector<int> types;
    store.BeginIteration(mask);
    while (CResourceObject* r = store.GetNextResource())
        types.push_back(r->GetTypeCode());
    return types;
}

} // namespace

TEST(ResourceStore, IterationOrderAndMasks) {
    CTestApp app;
    CResourceStore store(0x409, false);
    // The string goes in before the dialog, yet the walk below meets the dialog first: the order
    // comes from the kind and not from the time of adding.
    store.AddResource(Str("/s/a.rc", 5));
    store.AddResource(Dlg("/s/a.rc", 1));
    store.AddResource(
        new CHashDefineResource(0, Piece("NAME", "/s/a.rc", 7), Piece("\"v\"", "/s/a.rc", 7, 14)));
    store.AddResource(Dlg("/s/a.rc", 20, 1));
    store.AddResource(Str("/s/a.rc", 21, 1));
    // Dialog 1, string 2 and define 5, followed by the conditional dialog and string, which are
    // walked after the three plain ones.
    EXPECT_EQ(VisitTypes(store, RK_ALL), (std::vector<int>{1, 2, 5, 1, 2}));
    EXPECT_EQ(VisitTypes(store, RK_ALL_UNCONDITIONAL), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(VisitTypes(store, 0), std::vector<int>{});
    EXPECT_EQ(VisitTypes(store, RK_CONDITIONAL), std::vector<int>{}); // each must match its kind too
    // The conditional bit widens the choice and does not narrow it: the plain string is met as
    // well as the conditional one, while the dialogs stay out.
    EXPECT_EQ(VisitTypes(store, RK_CONDITIONAL | RK_STRINGS), (std::vector<int>{2, 2}));
    EXPECT_EQ(store.CountResources(RK_DIALOGS | RK_CONDITIONAL), 2);
    // After the end, GetNextResource keeps answering null.
    store.BeginIteration(RK_DIALOGS);
    // Without the conditional bit the mask meets the one plain dialog, so the very next call is
    // already past the end.
    EXPECT_NE(store.GetNextResource(), nullptr);
    EXPECT_EQ(store.GetNextResource(), nullptr);
    EXPECT_EQ(store.GetNextResource(), nullptr);
}

// Every kind of the table is filed in a list of its own (user resources in their type name's), met by a
// walk at its place and exactly when its bit selects it, and taken over, lent and removed with the rest:
// a kind the store keeps no list for, or walks at another place, shows here.
TEST(ResourceStore, EveryKindIsFiledWalkedAndTakenOver) {
    CTestApp app;
    const std::string userType = "PAGES";
    CResourceStore first(0x409, false);
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        // The unique_ptr holds the object until release() passes it to the store, which owns it
        // from then on.
        std::unique_ptr<CResourceObject> made = kind.create();
        made->SetFromScript(false); // no file position: never a duplicate
        // The type name is passed for each kind, but only the user resource is looked up under it
        // below.
        first.AddResource(made.release(), userType);
    }
    // Left marked as coming from a script, unlike the resources above. This difference decides
    // what is lent further down.
    first.AddResource(Dlg("/s/a.rc", 20, 1));
    // The order of a walk, which every output made by walking a store shows.
    const std::vector<int> walk = {TypeDialog,      TypeMenu,       TypeStringTable, TypeUserResource,
                                   TypeVersionInfo, TypeHashDefine, TypeDlgInit,     TypeBitmap,
                                   TypeCursor,      TypeIcon,       TypeDialog,      TypeAccelerator};
    EXPECT_EQ(VisitTypes(first, RK_ALL), walk);
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        // The mask of a kind does not include the conditional bit, so the dialog mask gives one
        // dialog here and not two.
        EXPECT_EQ(VisitTypes(first, kind.mask), std::vector<int>{kind.type});
        // A kind without a list name has no list under its type code; its resources are found by
        // the name of the user type.
        const CResourceStore::ResourceList& list =
            kind.listName ? first.GetResources(kind.type) : first.GetUserResources().at(userType);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front()->GetTypeCode(), kind.type);
    }

    CResourceStore merged(0x409, false);
    // Merging moves the resources: the walk of `first` is empty afterwards, and `merged` shows the
    // same order, conditional dialog included.
    merged.AddResourcesFrom(first);
    EXPECT_EQ(VisitTypes(first, RK_ALL), std::vector<int>{});
    EXPECT_EQ(VisitTypes(merged, RK_ALL), walk);
    // The resources made from the table have no script position, so they cannot clash with each
    // other although they were merged together.
    EXPECT_TRUE(merged.GetDuplicates().empty());
    {
        CResourceStore borrower(0x409, true);
        // No file is listed and the flag is false, so what is lent are the resources that do not
        // come from a script.
        merged.CopyResourcesTo(borrower, {}, false, TestFiles());
        std::vector<int> lent = walk;
        // Index 10 is the second dialog of the walk, between the icon and the accelerators.
        lent.erase(lent.begin() + 10); // the conditional dialog is from a script
        EXPECT_EQ(VisitTypes(borrower, RK_ALL), lent);
        // Lent resources still belong to `merged`. The borrower lets go of them before it is
        // destroyed, and the count of 12 after the block shows that none was lost.
        borrower.DetachAll();
        EXPECT_EQ(borrower.CountResources(RK_ALL), 0);
    }
    EXPECT_EQ(merged.CountResources(RK_ALL), int(walk.size()));
    merged.RemoveAll();
    EXPECT_EQ(merged.CountResources(RK_ALL), 0);
}

TEST(ResourceStore, Languages) {
    CTestApp app;
    // Language 0 leaves the source language open. As long as no file is registered it can be set
    // and changed at will, even to an odd value.
    CResourceStore store(0, false);
    EXPECT_TRUE(store.SetSourceLanguage(0x12345)); // no files: anything goes
    EXPECT_TRUE(store.SetSourceLanguage(0x409));
    // From here on the source language is fixed: another one is refused, while setting the same
    // one again still succeeds.
    store.RegisterSourceFile("/s/a.rc");
    EXPECT_FALSE(store.SetSourceLanguage(0x407));
    EXPECT_TRUE(store.SetSourceLanguage(0x409));
    // 0 is no valid target. The first real target is accepted and then holds: 0x40C is refused,
    // 0x407 again is fine, and the refusal leaves the value as it was.
    EXPECT_FALSE(store.SetTargetLanguage(0));
    EXPECT_TRUE(store.SetTargetLanguage(0x407));
    EXPECT_FALSE(store.SetTargetLanguage(0x40C));
    EXPECT_TRUE(store.SetTargetLanguage(0x407));
    EXPECT_EQ(store.GetTargetLcid(), 0x407u);
    // Emptying the store also clears the target language, so a new one could be chosen for the
    // next contents.
    store.RemoveAll();
    EXPECT_EQ(store.GetTargetLcid(), 0u);
}

TEST(ResourceStore, MergeSendsScriptResourcesAtKnownPositionsToDuplicates) {
    CTestApp app;
    CResourceStore store(0x409, false);
    store.AddResource(Str("/s/shared.h", 3));
    // Held by pointer so that the test can destroy this store before it looks at the resources
    // that were moved out of it.
    auto other = std::make_unique<CResourceStore>(0x409, true);
    other->AddResource(Str("/s/shared.h", 3));          // same file and line: a duplicate
    other->AddResource(Str("/s/shared.h", 4));          // new
    CStringTableString* binary = Str("/s/shared.h", 3); // from a module: never a duplicate
    // Set before the resource is added, since the mark exempts it from the comparison of
    // positions. It shares file and line with the first string and is still filed as a normal one.
    binary->SetFromScript(false);
    other->AddResource(binary);
    other->AddResource(Dlg("/s/shared.h", 3, 1)); // conditional, same position
    other->RegisterSourceFile("/s/shared.h");
    other->RegisterIncludedFile("/s/a.rc", "/s/shared.h");
    store.AddResourcesFrom(*other);
    EXPECT_EQ(store.GetResources(TypeStringTable).size(), 3u);
    EXPECT_EQ(store.GetDuplicates().size(), 2u);
    EXPECT_TRUE(store.GetConditional().empty());
    EXPECT_EQ(other->CountResources(RK_ALL), 0);
    // File names are stored under an upper-case key, and the include relations below are keyed by
    // the including file in the same way.
    EXPECT_EQ(store.GetFileNames().count("/S/SHARED.H"), 1u);
    ASSERT_EQ(store.GetIncludeRelations().count("/S/A.RC"), 1u);
    other.reset(); // the moved resources live on in the store
    // Duplicates are left out of the count, otherwise it would be 5.
    EXPECT_EQ(store.CountResources(RK_ALL), 3);
}

// Resources a store made in its arena, and their controls, live on in the stores that took them over,
// through a chain of stores each destroyed in turn, and are deleted one by one as any resource is.
TEST(ResourceStore, ResourcesMadeInAStoreLiveOnWhereTheyAreTaken) {
    CTestApp app;
    // Declared outside both blocks, so it outlives the two stores whose arenas the resources were
    // made in.
    CResourceStore last(0x409, false);
    {
        CResourceStore middle(0x409, true);
        {
            CResourceStore first(0x409, true);
            // The many entries make the arena grow well past a small first block, and the text is
            // too long for the buffer many std::string implementations keep inside the object.
            // Memory released too early would therefore show in the checks below.
            for (std::uint32_t line = 1; line <= 3000; ++line)
                first.AddResource(first.MakeResource<CStringTableString>(
                    0, Piece("IDS_X", "/s/first.rc", line),
                    Piece("\"a text longer than fifteen bytes\"", "/s/first.rc", line, 10)));
            // The controls are made in the same arena as their dialog, so taking over the dialog
            // has to keep their memory alive as well.
            auto* dialog = first.MakeResource<CDialogResource>(0, Piece("IDD_A", "/s/first.rc", 5000));
            for (std::uint32_t line = 5001; line <= 5100; ++line)
                dialog->AddItem(CDialogItem::MakeInArena(first.GetArena(), dialog,
                                                         Piece("PUSHBUTTON", "/s/first.rc", line),
                                                         Piece("IDC_BUTTON", "/s/first.rc", line, 20)));
            first.AddResource(dialog);
            middle.AddResourcesFrom(first);
        }
        // A store that has taken over resources can still make its own, so `last` receives objects
        // from two arenas in one merge.
        middle.AddResource(middle.MakeResource<CStringTableString>(0, Piece("IDS_Y", "/s/middle.rc", 1),
                                                                   Piece("\"t\"", "/s/middle.rc", 1, 10)));
        last.AddResourcesFrom(middle);
    }
    ASSERT_EQ(last.GetResources(TypeStringTable).size(), 3001u);
    ASSERT_EQ(last.GetResources(TypeDialog).size(), 1u);
    const auto& items = static_cast<CDialogResource*>(last.GetResources(TypeDialog).front())->GetItems();
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(items.back()->GetKeywordText(), "PUSHBUTTON");
    EXPECT_EQ(static_cast<CStringTableString*>(last.GetResources(TypeStringTable)[2999])->GetText().GetText(),
              "\"a text longer than fifteen bytes\"");
    EXPECT_EQ(
        static_cast<CStringTableString*>(last.GetResources(TypeStringTable).back())->GetText().GetText(),
        "\"t\"");
    // Deletes the 3000 strings and the dialog one by one while the string from the middle store
    // stays usable and is the one left in the count.
    last.RemoveResourcesOfFile("/s/first.rc", TestFiles());
    EXPECT_EQ(last.CountResources(RK_ALL), 1);
}

TEST(ResourceStore, LendAndDetach) {
    CTestApp app;
    CResourceStore owner(0x409, false);
    owner.AddResource(Str("/s/a.rc", 1));
    owner.AddResource(Str("/s/b.rc", 1));
    // Conditional, and on a line of its own, so the owner holds three resources: two of a.rc and
    // one of b.rc.
    owner.AddResource(Str("/s/a.rc", 9, 1));
    {
        CResourceStore borrower(0x409, true);
        // With b.rc listed and the flag true, two of the three resources are lent, and the
        // borrower knows one file name.
        owner.CopyResourcesTo(borrower, {{"/S/B.RC", "/s/b.rc"}}, true, TestFiles());
        EXPECT_EQ(borrower.CountResources(RK_ALL), 2);
        EXPECT_EQ(borrower.GetFileNames().size(), 1u);
        borrower.DetachAll();
    }
    EXPECT_EQ(owner.CountResources(RK_ALL), 3);
    // Reads through the pointer after the borrower is gone, which would fail if the borrower had
    // deleted what it was lent.
    EXPECT_EQ(owner.GetResources(TypeStringTable).front()->GetIdentifier().GetText(), "IDS_X");
}

TEST(ResourceStore, RemoveResourcesOfFileAndStats) {
    CTestApp app;
    CResourceStore store(0x409, false);
    for (std::uint32_t line = 1; line <= 3; ++line)
        store.AddResource(Str("/s/a.rc", line));
    store.AddResource(Str("/s/b.rc", 1));
    store.AddResource(Str("/s/b.rc", 8, 1));
    store.RegisterSourceFile("/s/a.rc");
    // The walk goes through the unconditional strings alone: the three of a.rc get file number 1
    // and the one of b.rc gets 2. The conditional string keeps the number it was made with.
    int i = 0;
    for (CResourceObject* r : store.GetResources(TypeStringTable))
        r->SetFileId(++i <= 3 ? 1 : 2);
    int words = 0, count = 0;
    // The filter 0 counts the four unconditional strings. With 2 * 2 the count is the single
    // string of file number 2, and with 1 it is one, the number of conditional strings. Type 7 has
    // no resources here and gives 0.
    store.GetStringStats(2, 0, words, count);
    EXPECT_EQ(count, 4);
    store.GetStringStats(2, 2 * 2, words, count);
    EXPECT_EQ(count, 1);
    store.GetStringStats(2, 1, words, count);
    EXPECT_EQ(count, 1);
    store.GetStringStats(7, 0, words, count);
    EXPECT_EQ(count, 0);
    // Takes away the resources and the registered name together; the one unconditional string left
    // is that of b.rc.
    store.RemoveResourcesOfFile("/s/a.rc", TestFiles());
    EXPECT_EQ(store.GetResources(TypeStringTable).size(), 1u);
    EXPECT_EQ(store.GetFileNames().count("/S/A.RC"), 0u);
}

TEST(ResourceStore, BuildingDialogsWithDuplicatesAndConditionals) {
    CTestApp app;
    CResourceStore store(0x409, false);
    CAppRun run;
    CStoreBuilder builder(run, store);
    CDefineMap defines{{"IDD_ABOUT", "100"}};
    // The builder keeps the pointer, so the map has to live as long as it is set. It is declared
    // after the builder and destroyed before it, hence the reset at the end of the test.
    builder.SetActiveDefines(&defines);
    const std::string f = "/s/dlg.rc";
    // The pieces are gone when the lambda returns, so the builder must copy what it needs from
    // them. Called twice with the same line, it imitates a dialog read twice.
    auto begin = [&](std::uint32_t line) {
        CTextPiece id = Piece("IDD_ABOUT", f, line), x = Piece("0", f, line, 20), y = Piece("0", f, line, 23),
                   w = Piece("100", f, line, 26), h = Piece("50", f, line, 31);
        builder.BeginDialog(&id, &x, &y, &w, &h);
    };
    begin(1);
    CTextPiece caption = Piece("\"About\"", f, 2, 9);
    builder.SetDialogCaption(&caption);
    CTextPiece kw = Piece("EDITTEXT", f, 4, 5), eid = Piece("IDC_E", f, 4, 14);
    // No text follows for this control, and that is why its text is expected to be locked below.
    builder.BeginDialogItem(&kw, &eid);
    CTextPiece kw2 = Piece("LTEXT", f, 5, 5), lid = Piece("IDC_L", f, 5, 20),
               text = Piece("\"Name\"", f, 5, 11);
    builder.BeginDialogItem(&kw2, &lid);
    builder.AddText(&text);
    CTextPiece kw3 = Piece("LTEXT", f, 6, 5), lid3 = Piece("IDC_M", f, 6, 16),
               empty = Piece("\"\"", f, 6, 11);
    builder.BeginDialogItem(&kw3, &lid3);
    // An empty text "" also ends up locked, in contrast to "Name" of the control before it.
    builder.AddText(&empty);
    // A caption inside a branch not taken makes a conditional copy.
    builder.PushConditionalContext(true);
    builder.SetInactiveBranch(true);
    CTextPiece other = Piece("\"Other\"", f, 8, 9);
    builder.SetDialogCaption(&other);
    builder.SetInactiveBranch(false);
    builder.PopConditionalContext();
    CTextPiece end = Piece("END", f, 9);
    // Closes the dialog before the same one is begun again; without this the second start would
    // come in the middle of the first.
    builder.EndResource(&end);
    // The same dialog read again (an include reached twice).
    begin(1);
    builder.EndResource(&end);

    // One dialog in each list: the first reading, the second one at the same file and line, and
    // the conditional copy made for the caption.
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);
    ASSERT_EQ(store.GetDuplicates().size(), 1u);
    ASSERT_EQ(store.GetConditional().size(), 1u);
    auto* d = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    EXPECT_EQ(d->GetIdentifier().GetText(), "IDD_ABOUT");
    // The identifier was found among the active defines, so the name stays as the text and its
    // value 100 becomes the symbol.
    EXPECT_TRUE(d->GetIdentifier().IsSymbol());
    EXPECT_EQ(d->GetIdentifier().GetSymbol(), "100");
    // The caption of the branch not taken went into the copy and did not overwrite this one.
    EXPECT_EQ(d->GetCaption().GetText(), "\"About\"");
    EXPECT_EQ(d->GetCaption().GetStartLine(), 2u);
    EXPECT_EQ(d->GetCaption().GetStartOffset(), 9u);
    ASSERT_EQ(d->GetItems().size(), 3u);
    EXPECT_TRUE(d->GetItem(0)->GetText().IsLocked());
    EXPECT_FALSE(d->GetItem(1)->GetText().IsLocked());
    EXPECT_EQ(d->GetItem(1)->GetText().GetText(), "\"Name\"");
    EXPECT_TRUE(d->GetItem(2)->GetText().IsLocked());
    auto* copy = static_cast<CDialogResource*>(store.GetConditional().front());
    EXPECT_EQ(copy->GetCaption().GetText(), "\"Other\"");
    // Lets go of the local map before it is destroyed.
    builder.SetActiveDefines(nullptr);
}

TEST(ResourceStore, PartsWithoutAResourceAreReported) {
    CTestApp app;
    CResourceStore store(0x409, false);
    CAppRun run;
    CStoreBuilder builder(run, store);
    const std::string f = "/s/split.rc";
    CTextPiece id = Piece("1", f, 1), x = Piece("0", f, 1, 5);
    // One piece stands for all four coordinates; their values play no part in this test.
    builder.BeginDialog(&id, &x, &x, &x, &x);
    CTextPiece kw = Piece("CONTROL", f, 2), cid = Piece("IDC_C", f, 2, 20);
    builder.BeginDialogItem(&kw, &cid);
    // The style of a control begun outside the branch not taken.
    builder.SetInactiveBranch(true);
    // The control was begun in an active branch, so a style from a branch not taken has no
    // conditional control to go to. It is reported, and the control keeps an empty style.
    CTextPiece style = Piece("WS_BORDER", f, 4);
    builder.SetItemStyle(&style);
    builder.SetInactiveBranch(false);
    auto texts = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("conditional subitems"), std::string::npos);
    // EndResource was not called, yet the dialog is in the store: it is filed before its end is
    // reached.
    auto* d = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    EXPECT_TRUE(d->GetItem(0)->GetStyle().GetText().empty());
}

TEST(ResourceStore, StringEntriesDefinesAndConditionalDuplicates) {
    CTestApp app;
    CResourceStore store(0x409, false);
    CAppRun run;
    CStoreBuilder builder(run, store);
    const std::string f = "/s/str.rc";
    // The offsets count from 1: "#define " has eight characters, so the name starts at 9.
    CTextPiece name = Piece("APP_NAME", f, 1, 9), value = Piece("\"Tramvik\"", f, 1, 18);
    builder.AddHashDefine(&name, &value);
    builder.BeginStringTable();
    CTextPiece id = Piece("IDS_A", f, 4), text = Piece("\"A\"", f, 4, 12);
    builder.AddStringTableEntry(&id, &text);
    builder.SetInactiveBranch(true);
    CTextPiece id2 = Piece("IDS_B", f, 6), text2 = Piece("\"B\"", f, 6, 12);
    builder.AddStringTableEntry(&id2, &text2);
    CTextPiece id3 = Piece("IDS_B", f, 8), text3 = Piece("\"B2\"", f, 8, 12);
    builder.AddStringTableEntry(&id3, &text3);
    // The same dialog in two branches not taken: the later copy goes.
    for (std::uint32_t line : {10u, 20u}) {
        // The dialogs share the identifier and differ only in their lines, 10 and 20. Unlike the
        // string entries they count as the same resource.
        CTextPiece did = Piece("IDD_A", f, line), x = Piece("0", f, line, 10);
        builder.BeginDialog(&did, &x, &x, &x, &x);
        CTextPiece end = Piece("END", f, line + 2);
        builder.EndResource(&end);
    }
    builder.SetInactiveBranch(false);
    EXPECT_EQ(store.GetResources(TypeStringTable).size(), 1u);
    // Two string entries and two dialogs; the removal then drops the later dialog, which leaves
    // three.
    EXPECT_EQ(store.GetConditional().size(), 4u);
    store.RemoveConditionalDuplicates();
    // Entries of one identifier at other places are different entries.
    EXPECT_EQ(store.GetConditional().size(), 3u);
    EXPECT_EQ(store.CountResources(RK_CONDITIONAL | RK_DIALOGS), 1);
    ASSERT_NE(store.FindHashDefine("APP_NAME"), nullptr);
    // Names of defines are looked up with their case, as the C preprocessor treats them.
    EXPECT_EQ(store.FindHashDefine("app_name"), nullptr);
    EXPECT_EQ(store.GetConditional().front()->GetConditional(), 1);
}

namespace {
// The resources of branches not taken that stay, found as the first of each group of same resources:
// every resource compared with each earlier one that stays.
std::vector<const CResourceObject*> FirstOfEachSame(const CResourceStore::ResourceList& list) {
    // A slow but plain reference for RemoveConditionalDuplicates. Each resource is compared just
    // with those kept so far, so the order of the list decides which one of a group stays.
    std::vector<const CResourceObject*> kept;
    for (const CResourceObject* r : list)
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const CResourceObject* k) { return k->IsSameResource(*r); }))
            kept.push_back(r);
    return kept;
}
} // namespace

TEST(ResourceStore, ConditionalDuplicatesAreTheLaterOfSameResources) {
    CTestApp app;
    CResourceStore store(0x409, false);
    const std::string f = "/s/cond.rc", g = "/s/other.rc";
    // Identifiers that match ignoring case, through a symbol either way, or not at all: a lead byte's
    // next byte is compared exactly in a double-byte language only.
    const std::string lead = "\x82";
    struct Id {
        std::string text, symbol;
        LCID language;
    };
    const Id ids[] = {
        {"IDS_A", "", 0x409},    {"ids_a", "", 0x409},    {"IDS_A", "100", 0x409}, {"100", "", 0x409},
        {"IDS_C", "100", 0x409}, {"IDS_B", "", 0x409},    {lead + "a", "", 0x411}, {lead + "A", "", 0x411},
        {lead + "A", "", 0x409}, {lead + "a", "", 0x409}, {"Ids_B", "101", 0x411}, {"101", "", 0x409},
    };
    // The language replaces the default set by Piece. A symbol is set only when there is one, so
    // "IDS_A" without a symbol differs from "IDS_A" with the symbol 100.
    auto piece = [](const Id& id, const std::string& file, std::uint32_t line) {
        CTextPiece p = Piece(id.text, file, line);
        p.SetLanguage(id.language);
        if (!id.symbol.empty()) p.SetSymbol(id.symbol);
        return p;
    };
    // Each identifier as string entries whose texts stand at two places, and as dialogs.
    for (int round = 0; round < 3; ++round)
        for (const Id& id : ids) {
            const std::string& file = round == 1 ? g : f;
            store.AddResource(
                new CStringTableString(1, piece(id, file, 1), Piece("\"t\"", file, round == 2 ? 9 : 1, 10)));
            store.AddResource(new CDialogResource(1, piece(id, file, 2)));
        }
    // Worked out before the removal, because it reads the resources. Afterwards the pointers are
    // only compared, so it does not matter that some of the objects are gone.
    const std::vector<const CResourceObject*> expected = FirstOfEachSame(store.GetConditional());
    // Makes sure there is something to remove; otherwise a removal that does nothing would pass.
    ASSERT_LT(expected.size(), store.GetConditional().size());
    store.RemoveConditionalDuplicates();
    // Comparing the pointers in order proves that the earlier resource of each group stays and
    // that the survivors are not rearranged.
    EXPECT_EQ(
        std::vector<const CResourceObject*>(store.GetConditional().begin(), store.GetConditional().end()),
        expected);
}

// The index finds what a search of the list in its order finds, as the list grows and after it was cut.
TEST(ResourceStore, DefineEntriesAreFoundAsTheListIsSearched) {
    const std::string f = "/s/defines.h";
    // Owns the entries, while the list holds bare pointers. An entry cut from the list therefore
    // stays alive, and a stale pointer returned by the index would fail the comparison and not
    // crash.
    std::vector<std::unique_ptr<CHashDefineResource>> made;
    CDefineEntryIndex::EntryList list;
    auto define = [&](const std::string& name, std::uint32_t valueLine) {
        made.push_back(std::make_unique<CHashDefineResource>(0, Piece(name, f, valueLine),
                                                             Piece("\"v\"", f, valueLine, 20)));
        list.push_back(made.back().get());
        return made.back().get();
    };
    CDefineEntryIndex index;
    CHashDefineResource* first = define("S_A", 1);
    CHashDefineResource* second = define("S_A", 2);
    CHashDefineResource* lower = define("s_a", 3);
    EXPECT_EQ(index.FindByName(list, "S_A"), first);
    EXPECT_EQ(index.FindByName(list, "s_a"), lower);
    EXPECT_EQ(index.FindByName(list, "S_B"), nullptr);
    // Entries filed after a look-up are found too; the first of a place stays the one found.
    CHashDefineResource* later = define("S_B", 1);
    // The search for "S_B" failed a moment ago, so the index must neither remember the miss nor
    // stop at the length the list had then.
    EXPECT_EQ(index.FindByName(list, "S_B"), later);
    EXPECT_EQ(index.FindByValuePlace(list, Piece("\"v\"", f, 1, 20)), first);
    EXPECT_EQ(index.FindByValuePlace(list, Piece("\"v\"", f, 2, 20)), second);
    // File, line and offset must all agree: one offset further, or another file on the next line,
    // finds nothing.
    EXPECT_EQ(index.FindByValuePlace(list, Piece("\"v\"", f, 2, 21)), nullptr);
    EXPECT_EQ(index.FindByValuePlace(list, Piece("\"v\"", "/s/other.h", 2, 20)), nullptr);
    // Cuts the entry that answered both kinds of search and shifts the others. The next match in
    // list order has to take its place, the second "S_A" by name and the later "S_B" by position.
    list.erase(list.begin());
    EXPECT_EQ(index.FindByName(list, "S_A"), second);
    EXPECT_EQ(index.FindByValuePlace(list, Piece("\"v\"", f, 1, 20)), later);
}

// A text given by a #define name marks the name's first entry as used.
TEST(ResourceStore, TextOfADefineNameMarksItsFirstEntry) {
    CTestApp app;
    CResourceStore store(0x409, false);
    // "S_A" is defined twice and used once as the text of string 1; "S_B" is not used.
    const std::string script = "#define S_A \"one\"\n#define S_B \"two\"\n#define S_A \"three\"\n"
                               "STRINGTABLE\nBEGIN\n  1 S_A\nEND\n";
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCText(script, "/s/names.rc"));
    const CResourceStore::ResourceList& entries = store.GetResources(TypeHashDefine);
    ASSERT_EQ(entries.size(), 3u);
    std::vector<int> states;
    for (const CResourceObject* entry : entries)
        states.push_back(static_cast<const CHashDefineResource*>(entry)->GetState());
    // State 1 for the first "S_A" alone. The second entry of that name stays 0, like the unused
    // "S_B".
    EXPECT_EQ(states, (std::vector<int>{1, 0, 0}));
}

TEST(ResourceStore, DropFilesWithoutResources) {
    CTestApp app;
    CResourceStore store(0x409, false);
    store.AddResource(Str("/s/keep.rc", 1));
    store.RegisterSourceFile("/s/keep.rc");
    // Registered but without a resource, so it is dropped together with the empty file passed in
    // below, which the store does not know. That makes the expected 2.
    store.RegisterSourceFile("/s/only-includes.rc");
    int dropped = CStorePasses(CAppRun(), store).DropFilesWithoutResources({{"/S/EMPTY.RC", "/s/empty.rc"}});
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(store.GetFileNames().size(), 1u);
    auto log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(log.size(), 2u);
    // The file passed in is reported first, and by its path, not by its upper-case key.
    EXPECT_EQ(log[0], "The RC file /s/empty.rc has no resources and so will not be included in the project");
}

TEST(ResourceStore, ImageFileNames) {
    CTestApp app;
    CTempDir dir;
    std::filesystem::create_directories(dir.File("res"));
    WriteFileBytes(dir.File("res/Logo.bmp"), {'B', 'M'});
    WriteFileBytes(dir.File("icon.ico"), {0, 0, 1, 0});
    // The script itself is not created, as its path serves to find the folder that relative image
    // names start from.
    const std::string script = dir.File("app.rc");
    struct Case {
        std::string line;
        CImageNameResult::Status status;
        std::string path;
    } cases[] = {
        {"IDB_LOGO BITMAP \"res\\\\logo.bmp\"", CImageNameResult::Found, dir.File("res/Logo.bmp")},
        {"IDB_LOGO BITMAP res\\logo.bmp  \r\n", CImageNameResult::Found, dir.File("res/Logo.bmp")},
        {"IDI_APP ICON DISCARDABLE icon.ico", CImageNameResult::Found, dir.File("icon.ico")},
        {"IDI_APP ICON \"ICON.ICO\"", CImageNameResult::Found, dir.File("icon.ico")},
        {"IDB_GONE BITMAP \"res\\\\gone.bmp\"", CImageNameResult::Missing, ""},
        {"IDB_GONE BITMAP gone.bmp", CImageNameResult::Missing, ""},
        {"BITMAP", CImageNameResult::NoFileInfo, ""},
        {"IDB_X BITMAP \"res\\\\x.bmp", CImageNameResult::NoQuotePair, ""},
        {"IDB_X BITMAP \"\\\\\\\\server\\\\x.bmp\"", CImageNameResult::Unc, ""},
    };
    // Quoted names have doubled backslashes and unquoted ones single; both lead to res/Logo.bmp,
    // in the spelling of the disk. Blanks and the line end after an unquoted name are ignored, and
    // so is DISCARDABLE. A name with one quote, a network name and a line without a file each have
    // their own status.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CImageNameResult r = ResolveImageFileName(c.line, script, false, false);
        EXPECT_EQ(r.status, c.status);
        // A path comes back for found files alone; in the other cases it is empty, also when the
        // name could be read but the file is missing.
        EXPECT_EQ(r.path, c.path);
    }
}
