// The keyword piece of every control statement: the keyword as the script writes it, with the one
// blank after it that belongs to the keyword's token, at the keyword's position.
#include <gtest/gtest.h>

#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "tests/support/fakes.h"

namespace {

struct KeywordCase {
    const char* statement; // one line of the dialog body
    const char* keyword;   // the text of its keyword piece
    unsigned column;       // where the keyword starts
};

const KeywordCase kCases[] = {
    {"    PUSHBUTTON \"OK\",IDOK,5,30,40,14", "PUSHBUTTON ", 5},
    {"    DEFPUSHBUTTON \"OK\", 1, 5, 30, 40, 14, WS_GROUP", "DEFPUSHBUTTON ", 5},
    {"\tGROUPBOX\t\"Frame\", -1, 1, 1, 90, 40", "GROUPBOX\t", 2},
    {"    ltext \"lower case\", -1, 1, 1, 9, 9", "ltext ", 5},
    {"    EDITTEXT 10, 1, 1, 40, 12, ES_AUTOHSCROLL", "EDITTEXT ", 5},
    {"    COMBOBOX 11, 1, 1, 40, 60", "COMBOBOX ", 5},
    {"    CONTROL \"Check\",12,\"Button\",BS_AUTOCHECKBOX | WS_TABSTOP,5,5,40,10", "CONTROL ", 5},
    {"  CONTROL \"\", 13, \"SysLink\", 0, 1, 2, 3, 4", "CONTROL ", 3},
    {"    ICON 1, 14, 3, 4", "ICON ", 5},
    {"    PUSHBUTTON IDS_UNDEFINED, 15, 1, 1, 9, 9", "PUSHBUTTON ", 5},
    {"    LTEXT TEXT_DEFINED 16, 1, 1, 9, 9", "LTEXT ", 5},
    {"    CONTROL IDS_UNDEFINED, 17, \"Button\", 0, 1, 1, 9, 9", "CONTROL ", 5},
    {"    CONTROL TEXT_DEFINED, 18, CLASS_UNDEFINED, 0, 1, 1, 9, 9", "CONTROL ", 5},
};

} // namespace

TEST(DialogKeywords, KeywordPieceHoldsTheKeywordAsWritten) {
    std::string script = "#define TEXT_DEFINED \"Defined\"\n1 DIALOGEX 0, 0, 100, 50\nCAPTION \"C\"\nBEGIN\n";
    for (const KeywordCase& c : kCases)
        script += std::string(c.statement) + "\n";
    // The same kind of statement in a branch not taken goes to the dialog's conditional copy.
    script += "#ifdef NEVER\n    AUTOCHECKBOX \"Never\", 20, 1, 1, 9, 9\n#endif\nEND\n";
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("keywords.rc"), script);
    CResourceStore store(0x409, false);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("keywords.rc")));
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);
    const auto& items = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front())->GetItems();
    ASSERT_EQ(items.size(), std::size(kCases));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const KeywordCase& c = kCases[i];
        SCOPED_TRACE(c.statement);
        const CTextPiece& keyword = items[i]->GetKeyword();
        EXPECT_EQ(keyword.GetText(), c.keyword);
        const std::uint32_t line = 5 + std::uint32_t(i);
        EXPECT_EQ(keyword.GetStartLine(), line);
        EXPECT_EQ(keyword.GetEndLine(), line);
        EXPECT_EQ(keyword.GetStartOffset(), c.column);
        EXPECT_EQ(keyword.GetEndOffset(), c.column + std::string(c.keyword).size());
    }
    ASSERT_EQ(store.GetConditional().size(), 1u);
    const auto& copyItems = static_cast<CDialogResource*>(store.GetConditional().front())->GetItems();
    ASSERT_FALSE(copyItems.empty());
    EXPECT_EQ(copyItems.back()->GetKeyword().GetText(), "AUTOCHECKBOX ");
    EXPECT_EQ(copyItems.back()->GetKeywordText(), "AUTOCHECKBOX");
}
