/*
 * Walks the table returned by GetResourceKinds() and holds each entry to its rules: unique names
 * and bits, lookups by code and by class name that lead back to the entry, and a create function
 * that makes the matching object. The tests on translations and on texts pair the table with a
 * local map from type code to sample changes, so a kind missing there fails instead of being
 * passed over. Both cast the created object to its concrete class without a check, which relies on
 * create() matching the type code, as the first test verifies. The last test covers codes and
 * names that belong to no kind.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/accel.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/resourcekinds.h"
#include "model/resourceobject.h"
#include "model/resourcetextvisitor.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "platform/core/resstrings.h"
#include "resfakes.h"

namespace {

// Every description is complete and no two kinds share what names one: a kind added without its name,
// bit, list, picture, column or switches, or with another kind's, shows here.
TEST(ResourceKinds, EveryKindIsDescribedOnceAndCompletely) {
    // Each set grows over the whole loop. insert().second is false for a value already there, so a
    // duplicate fails at the second kind that uses it, under that kind's trace.
    std::set<std::string> names, classes, lists, headings;
    std::set<unsigned> pictures;
    std::set<int> columns;
    std::uint32_t bits = 0;
    ASSERT_EQ(GetResourceKinds().size(), std::size_t(TypeNone));
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        // Addresses are compared, not contents: if two entries had the same type code, the lookup
        // would return one entry for both and the other would fail. That keeps the codes distinct
        // without a set.
        EXPECT_EQ(FindResourceKind(kind.type), &kind);
        EXPECT_EQ(FindResourceKindOfClass(kind.className), &kind);

        const std::string name = LoadResString(kind.nameId);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(classes.insert(kind.className).second);

        EXPECT_EQ(std::popcount(kind.mask), 1);
        // bits holds the masks of the kinds already seen. After masks 1 and 2 it is 3, so another
        // kind with mask 2 would give 3 & 2 = 2 and fail.
        EXPECT_EQ(bits & kind.mask, 0u);
        EXPECT_EQ(kind.mask & RK_CONDITIONAL, 0u);
        bits |= kind.mask;
        EXPECT_EQ(KindMaskOfType(kind.type), kind.mask);

        // Only user-defined resources are kept per type name instead of in a list of their own.
        EXPECT_EQ(kind.listName == nullptr, kind.type == TypeUserResource);
        if (kind.listName) {
            EXPECT_TRUE(lists.insert(kind.listName).second) << kind.listName;
        }

        EXPECT_TRUE(pictures.insert(kind.picture).second);
        // Column 0 is the file, column 1 the total.
        EXPECT_GE(kind.statsColumn, 2);
        // The allowed columns are 2 to TypeNone + 1, as many as there are kinds. As no column may
        // repeat, the kinds together fill the range without a gap.
        EXPECT_LT(kind.statsColumn, 2 + int(TypeNone));
        EXPECT_TRUE(columns.insert(kind.statsColumn).second) << kind.statsColumn;
        const std::string heading = LoadResString(kind.statsHeadingId);
        EXPECT_FALSE(heading.empty());
        EXPECT_TRUE(headings.insert(heading).second) << heading;

        EXPECT_STREQ(kind.binaryOutput.group, switches::BinaryOutput::Group);
        EXPECT_LT(kind.binaryOutput.index, switches::BinaryOutput::Count);
        // Script output and pseudo-translation are optional for a kind, so their switches are
        // checked only when present; binary output and updating are required. An index must lie
        // below its group's Count.
        if (kind.scriptOutput) {
            EXPECT_STREQ(kind.scriptOutput->group, switches::RcOutput::Group);
            EXPECT_LT(kind.scriptOutput->index, switches::RcOutput::Count);
        }
        if (kind.pseudoTranslating) {
            EXPECT_STREQ(kind.pseudoTranslating->group, switches::PseudoTranslating::Group);
            EXPECT_LT(kind.pseudoTranslating->index, switches::PseudoTranslating::Count);
        }
        EXPECT_STREQ(kind.updating.group, switches::Updating::Group);
        EXPECT_LT(kind.updating.index, switches::Updating::Count);
        if (kind.updatingMessageId) {
            EXPECT_FALSE(LoadResString(kind.updatingMessageId).empty());
        }

        const std::unique_ptr<CResourceObject> made = kind.create();
        // A null result ends the test here, since the lines below dereference it. The object has
        // to agree with its entry on code, class name and type name, and it starts unconditional.
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetTypeCode(), kind.type);
        EXPECT_STREQ(made->GetClassName(), kind.className);
        EXPECT_EQ(made->GetTypeName(), name);
        EXPECT_EQ(made->GetConditional(), 0);
    }
    // The selection of every unconditional resource selects every kind.
    EXPECT_EQ(bits & ~std::uint32_t(RK_ALL_UNCONDITIONAL), 0u);
}

// A written copy takes a resource as translated when one of its texts is translated, its coordinates
// moved or its data edited; a new resource of any kind carries no translation.
TEST(ResourceKinds, EveryKindTellsWhetherItCarriesATranslation) {
    using Change = std::function<void(CResourceObject&)>;
    const auto flagged = [](CResourceObject& r) { r.GetFlags().SetBits(Translated); };
    // Maps a type code to changes that must each be enough alone to count as a translation. A
    // dialog has three: its caption, a control's text and its coordinates.
    const std::map<int, std::vector<Change>> changes = {
        {TypeMenu, {[](CResourceObject& r) {
             auto& menu = static_cast<CMenuResource&>(r);
             menu.BeginPopup(Piece("&File"));
             // The popup stays untranslated, so the answer has to come from the item added after
             // it.
             menu.AddItem(Piece("ID_OPEN"), Piece("&Open"))->text.SetTranslated(true);
         }}},
        {TypeDialog,
         {[](CResourceObject& r) { static_cast<CDialogResource&>(r).GetCaption().SetTranslated(true); },
          [](CResourceObject& r) {
              static_cast<CDialogResource&>(r)
                  .AddItem(Piece("LTEXT"), Piece("IDC_A"))
                  ->GetText()
                  .SetTranslated(true);
          },
          [](CResourceObject& r) {
              CTransCoord& coords = static_cast<CDialogResource&>(r).GetCoordinates();
              // The position moves from 0,0 to 1,2 while the size stays 30 x 40, so a move alone
              // has to count.
              SetCoords(coords, 0, 0, 30, 40);
              coords.SetTranslated(Coords(1, 2, 30, 40));
          }}},
        {TypeStringTable,
         {[](CResourceObject& r) { static_cast<CStringTableString&>(r).GetText().SetTranslated(true); }}},
        {TypeHashDefine,
         {[](CResourceObject& r) { static_cast<CHashDefineResource&>(r).GetText().SetTranslated(true); }}},
        {TypeUserResource, {[](CResourceObject& r) {
             auto& user = static_cast<CUserResource&>(r);
             // No flag is set: target bytes {2} against source bytes {1} are all that tells of the
             // edit.
             user.SourceData = std::vector<BYTE>{1};
             user.TargetData = std::vector<BYTE>{2};
         }}},
        {TypeVersionInfo, {[](CResourceObject& r) {
             static_cast<CVersionInfoResource&>(r)
                 .AddBlock(Piece("\"040904B0\""), "040904B0")
                 ->KeyPiece.SetTranslated(true);
         }}},
        {TypeDlgInit, {[](CResourceObject& r) {
             auto& data = static_cast<CDlgInitResource&>(r);
             data.AppendEntry(std::make_unique<CDlgInitString>(&data, Piece("1001"), std::vector<BYTE>{1}, 0))
                 ->TargetData = std::vector<BYTE>{2};
         }}},
        {TypeBitmap, {flagged}},
        {TypeCursor, {flagged}},
        {TypeIcon, {flagged}},
        {TypeAccelerator, {[](CResourceObject& r) {
             auto& table = static_cast<CAccelResource&>(r);
             table.AddEntry(std::make_unique<CAccelItem>(&table, Piece("ID_OPEN")))
                 ->KeyPiece.SetTranslated(true);
         }}},
    };
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        // Checked before any change, or a HasTranslation that returned true for everything would
        // pass the loop below.
        EXPECT_FALSE(kind.create()->HasTranslation(nullptr));
        const auto found = changes.find(kind.type);
        ASSERT_NE(found, changes.end()) << "no translated form of the kind in this test";
        for (std::size_t i = 0; i < found->second.size(); ++i) {
            // A new resource for each change: on a shared one, the first change would hide a later
            // one that goes unnoticed.
            const std::unique_ptr<CResourceObject> resource = kind.create();
            found->second[i](*resource);
            EXPECT_TRUE(resource->HasTranslation(nullptr)) << "change " << i;
        }
    }
}

// Records what a resource tells of its texts: one line per text, "<call> <item id>".
class TextRecorder : public CResourceTextVisitor {
public:
    // A text that belongs to no item comes with an empty id, so a dialog's caption is recorded as
    // "text " with the blank at its end.
    void Text(CTransPiece&, const CResourceKey&, const std::string& itemId) override {
        told.push_back("text " + itemId);
    }
    void MenuPart(CMenuPart&, const std::string& itemId) override { told.push_back("menu " + itemId); }
    void UserString(CUserResourceString&, const std::string& name) override {
        told.push_back("user " + name);
    }
    void DlgInitEntry(CDlgInitString&) override { told.push_back("dlginit "); }
    std::vector<std::string> told;
};

// Every kind that holds texts tells them to Find & Replace, and the kinds without texts tell none: a
// kind whose texts could not be found shows here.
TEST(ResourceKinds, EveryKindTellsTheTextsItHolds) {
    using Fill = std::function<void(CResourceObject&)>;
    struct TextCase {
        Fill fill;
        std::vector<std::string> told;
    };
    const auto text = [](const std::string& s) { return CTransPiece(Piece("\"" + s + "\"")); };
    const std::map<int, TextCase> cases = {
        {TypeMenu,
         {[](CResourceObject& r) {
              auto& menu = static_cast<CMenuResource&>(r);
              menu.BeginPopup(Piece("\"&File\""));
              menu.AddItem(Piece("ID_OPEN"), Piece("\"&Open\""));
          },
          {"menu ", "menu ID_OPEN"}}},
        {TypeDialog,
         {[&](CResourceObject& r) {
              auto& dialog = static_cast<CDialogResource&>(r);
              dialog.GetCaption() = text("About");
              dialog.AddItem(Piece("LTEXT"), Piece("IDC_A"))->GetText() = text("Name");
              // This control gets no text, and the expected lines name only IDC_A: a control
              // without text must not be told.
              dialog.AddItem(Piece("EDITTEXT"), Piece("IDC_B"));
          },
          {"text ", "text IDC_A"}}},
        {TypeStringTable,
         {[&](CResourceObject& r) { static_cast<CStringTableString&>(r).GetText() = text("Hello"); },
          {"text "}}},
        {TypeHashDefine,
         {[&](CResourceObject& r) { static_cast<CHashDefineResource&>(r).GetText() = text("Hello"); },
          {"text "}}},
        {TypeUserResource,
         {[](CResourceObject& r) { static_cast<CUserResource&>(r).AddString(Piece("\"Hi\"")); }, {"user "}}},
        {TypeVersionInfo,
         {[&](CResourceObject& r) {
              CVersionStringBlock* block =
                  static_cast<CVersionInfoResource&>(r).AddBlock(Piece("\"040904B0\""), "040904B0");
              block->Values[0]->piece = text("Tramvik");
          },
          {"user " + GetVersionStringName(0)}}},
        {TypeDlgInit,
         {[](CResourceObject& r) {
              auto& data = static_cast<CDlgInitResource&>(r);
              data.AppendEntry(std::make_unique<CDlgInitString>(&data, Piece("1001"), Piece("4")))
                  ->SourceText = "Red";
              // This entry is made from raw bytes, not text; the single expected line belongs to
              // the entry before it.
              data.AppendEntry(
                  std::make_unique<CDlgInitString>(&data, Piece("1002"), std::vector<BYTE>{1}, 0));
          },
          {"dlginit "}}},
    };
    // A kind without texts must be named here. One found neither here nor in cases stops the test,
    // so a new kind can't pass as having none by default.
    const std::set<int> withoutTexts = {TypeBitmap, TypeCursor, TypeIcon, TypeAccelerator};
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        const std::unique_ptr<CResourceObject> resource = kind.create();
        const auto found = cases.find(kind.type);
        ASSERT_TRUE(found != cases.end() || withoutTexts.count(kind.type))
            << "neither texts nor none of the kind in this test";
        if (found != cases.end()) found->second.fill(*resource);
        TextRecorder recorder;
        resource->VisitTexts(recorder);
        // Whole vectors are compared, so a text told twice, left out or out of order fails; a kind
        // from withoutTexts is held to an empty list.
        EXPECT_EQ(recorder.told, found != cases.end() ? found->second.told : std::vector<std::string>());
    }
}

TEST(ResourceKinds, CodesAndClassesNoKindHasFindNothing) {
    // Tries a code below the range, the end marker itself and one far beyond it; each gives null
    // and an empty mask.
    for (int code : {-1, int(TypeNone), 42}) {
        EXPECT_EQ(FindResourceKind(code), nullptr) << code;
        EXPECT_EQ(KindMaskOfType(code), 0u) << code;
    }
    for (const char* name : {"CResourceObject", "CGraphicResource", "CMenuItem", ""})
        EXPECT_EQ(FindResourceKindOfClass(name), nullptr) << name;
}

} // namespace
