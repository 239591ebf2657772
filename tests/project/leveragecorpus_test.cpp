#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>
#include <vector>

#include "model/textfuncs.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "project/leveragememory.h"
#include "project/leveragetext.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"

namespace fs = std::filesystem;

namespace {

// (kind, source form, target form) of a unit.
using UnitKey = std::tuple<int, std::string, std::string>;

// Collects the units of a store's translated texts, as a memory would build them.
class CUnitCollector : public CLeverageMemory {
public:
    bool AddUnit(const CLeverageUnit& unit) override {
        units.emplace(unit.GetKind(), unit.GetSourceForm().GetText(), unit.GetTargetForm().GetText());
        return false;
    }
    std::set<UnitKey> units;
};

// A memory that records every hit: the kind and the text asked for, and the unit that answered.
class CRecordingMemory : public CLeverageMemory {
public:
    struct Hit {
        int kind;
        std::string text;
        UnitKey unit;
    };
    bool Leverage(const CRunContext& run, CCodePageString& text, int kind) override {
        const std::string asked = text.GetText();
        if (!CLeverageMemory::Leverage(run, text, kind)) return false;
        const CLeverageUnit& unit = *GetLastMatchedUnit();
        hits.push_back(
            {kind, asked, {unit.GetKind(), unit.GetSourceForm().GetText(), unit.GetTargetForm().GetText()}});
        return true;
    }
    std::vector<Hit> hits;
};

// The form under which a lookup compares a text: hotkey marker, then quotes, then escapes.
std::string LookupForm(const std::string& text) {
    CCodePageString form(text, static_cast<int>(kEnglish));
    std::string marker;
    StripHotkey(form, marker);
    StripQuotesMbcs(form);
    return DecodeLeverageEscapes(form).GetText();
}

} // namespace

#ifdef TRAMVIK_CORPUS_DIR
TEST(LeverageCorpusTest, AnAlignedScriptFillsAMemoryThatLeveragesAFreshParse) {
    const std::string english = std::string(TRAMVIK_CORPUS_DIR) + "/notepad4/src/Notepad4.rc";
    const std::string german = std::string(TRAMVIK_CORPUS_DIR) + "/notepad4/locale/de/Notepad4.rc";
    if (!fs::exists(english) || !fs::exists(german)) GTEST_SKIP() << "corpus not found";
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111110110";
    CResourceStore aligned(kEnglish, true), de(kGerman, true);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), aligned).ParseRCFile(english));
    ASSERT_TRUE(CStoreBuilder(CAppRun(), de).ParseRCFile(german));
    CTestUpdateList list;
    ASSERT_TRUE(aligned.MatchTranslation(CAppRun(), de, list, false));

    CRecordingMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    aligned.BuildLeverageMemory(CAppRun(), memory);
    EXPECT_GT(memory.GetUnitsAdded(), 200);
    CUnitCollector alignedUnits;
    ASSERT_TRUE(alignedUnits.SetLanguages(kEnglish, kGerman));
    aligned.BuildLeverageMemory(CAppRun(), alignedUnits);

    CResourceStore fresh(kEnglish, true);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), fresh).ParseRCFile(english));
    memory.ResetCounters();
    fresh.Leverage(CAppRun(), memory, kEnglish);
    EXPECT_GT(memory.GetWordsLeveraged(), 500);

    // Every hit came from an aligned unit of the kind and form asked for.
    EXPECT_GT(memory.hits.size(), 200u);
    for (const CRecordingMemory::Hit& hit : memory.hits) {
        SCOPED_TRACE(hit.text);
        EXPECT_EQ(std::get<0>(hit.unit), hit.kind);
        EXPECT_EQ(std::get<1>(hit.unit), LookupForm(hit.text));
        EXPECT_TRUE(alignedUnits.units.count(hit.unit));
    }
}
#endif
