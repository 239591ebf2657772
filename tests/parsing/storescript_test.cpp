// Scripts parsed into a store: a golden dump of every resource with each piece's text and position,
// and the merge of two scripts that include one file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/accel.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/resourcestore.h"
#include "tests/support/fakes.h"

namespace {

#if __has_include("parsing/rcparser.h")
constexpr bool kHaveParser = true;
#else
constexpr bool kHaveParser = false;
#endif

std::string P(const CTextPiece& p) {
    std::ostringstream out;
    out << p.GetText();
    if (p.IsSymbol()) out << "{" << p.GetSymbol() << "}";
    out << "@" << p.GetStartLine() << ":" << p.GetStartOffset() << "-" << p.GetEndLine() << ":" << p.GetEndOffset();
    return out.str();
}

void DumpMenu(std::ostream& out, const CMenuPopup& popup, int depth) {
    for (const auto& part : popup.Children) {
        out << std::string(std::size_t(depth) * 2 + 2, ' ');
        if (auto* sub = dynamic_cast<const CMenuPopup*>(part.get())) {
            out << "POPUP " << P(sub->text) << (sub->text.IsLocked() ? " locked" : "") << "\n";
            DumpMenu(out, *sub, depth + 1);
        } else if (auto* item = dynamic_cast<const CMenuItem*>(part.get())) {
            out << "ITEM " << P(item->IdPiece) << " " << P(item->text) << (item->text.IsLocked() ? " locked" : "")
                << "\n";
        }
    }
}

void DumpResource(std::ostream& out, CResourceObject* r) {
    out << r->GetTypeCode() << (r->GetConditional() ? " conditional " : " ") << P(r->GetIdentifier()) << "\n";
    if (auto* d = dynamic_cast<CDialogResource*>(r)) {
        out << "  caption " << P(d->GetCaption()) << " font " << P(d->GetFontName()) << " " << P(d->GetFontSize())
            << " style " << P(d->GetStyle()) << "\n";
        for (const auto& item : d->GetItems())
            out << "  " << P(item->GetKeyword()) << " " << P(item->GetIdentifier()) << " text " << P(item->GetText())
                << (item->GetText().IsLocked() ? " locked" : "") << "\n";
    } else if (auto* m = dynamic_cast<CMenuResource*>(r)) {
        DumpMenu(out, *m->GetRootPopup(), 0);
    } else if (auto* s = dynamic_cast<CStringTableString*>(r)) {
        out << "  " << P(s->GetText()) << "\n";
    } else if (auto* v = dynamic_cast<CVersionInfoResource*>(r)) {
        for (const auto& [key, block] : v->Blocks) {
            out << "  block " << key << " " << P(block->KeyPiece) << "\n";
            for (std::size_t i = 0; i < block->Values.size(); ++i)
                if (block->IsFilled(int(i)))
                    out << "    " << P(block->Names[i]) << " " << P(block->Values[i]->piece) << "\n";
        }
        for (const auto& t : v->Translations) out << "  translation " << P(t->piece) << "\n";
    } else if (auto* g = dynamic_cast<CDlgInitResource*>(r)) {
        for (const auto& e : g->Entries)
            out << "  entry " << P(e->ControlId) << " " << P(e->DataPiece) << "\n";
    } else if (auto* a = dynamic_cast<CAccelResource*>(r)) {
        for (const auto& e : a->Entries)
            out << "  " << P(e->KeyPiece) << " " << P(e->IdPiece) << " " << P(e->FlagsPiece) << "\n";
    } else if (auto* u = dynamic_cast<CUserResource*>(r)) {
        out << "  type " << P(u->TypeName) << "\n";
        for (const auto& s2 : u->Strings) out << "  " << P(s2->piece) << "\n";
    }
}

std::string DumpStore(CResourceStore& store) {
    std::ostringstream out;
    store.BeginIteration(RK_ALL);
    std::vector<CResourceObject*> all;
    while (CResourceObject* r = store.GetNextResource()) all.push_back(r);
    for (CResourceObject* r : all) DumpResource(out, r);
    return out.str();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(StoreScripts, GoldenDumpOfTheSampleScript) {
    if (!kHaveParser) GTEST_SKIP() << "the script parser is not part of this build";
    CTestApp app;
    CResourceStore store(0x409, false);
    const std::string script = FixturePath("store/sample.rc");
    ASSERT_TRUE(store.ParseRCFile(script));
    store.DropFilesWithoutResources({});
    store.ScanRCStatements();
    store.ScanVersionInfo();
    const std::string dump = DumpStore(store);
    const std::string golden = FixturePath("store/sample.dump");
    if (std::getenv("TRAMVIK_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << dump;
    }
    EXPECT_EQ(dump, ReadText(golden));
}

TEST(StoreScripts, SharedIncludeReadTwiceGoesToDuplicates) {
    if (!kHaveParser) GTEST_SKIP() << "the script parser is not part of this build";
    CTestApp app;
    CResourceStore store(0x409, false);
    EXPECT_TRUE(store.ParseRCFile(FixturePath("store/one.rc")));
    EXPECT_TRUE(store.ParseRCFile(FixturePath("store/two.rc")));
    EXPECT_EQ(store.GetStrings().size(), 1u);
    EXPECT_EQ(store.GetDuplicates().size(), 1u);
    EXPECT_EQ(store.DropFilesWithoutResources({}), 2); // the two scripts hold only the include
    EXPECT_EQ(store.GetFileNames().size(), 1u);
}
