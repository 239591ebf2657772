// The update's comparison of a large project on helper threads: the new store, its translations,
// states, numbers and counters and the Log are those the comparison gives on one thread, and a Cancel
// while the helpers compare leaves the project as it was.
#include <regex>

#include "platform/core/processors.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "tests/project/opsfixture.h"
#include "tests/support/oneprocessor.h"

using namespace projecttest;

namespace {

// Lists long enough that an update shares their comparison, of every kind an update compares by
// identifier. Every version of the script has them; `Version` says which texts it holds.
constexpr int kStrings = 1200, kDialogs = 600, kMenus = 600;

enum class Version { Old, German, New };

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The old version's text `name` of resource `i`, or its translation.
std::string Text(Version version, const std::string& name, int i) {
    return (version == Version::German ? "Uebersetzt " : "") + name + " " + std::to_string(i);
}

// The string table. The new version drops some strings, rewrites some, gives some the old text of
// another (found in the memory of the project's translations) and adds some with old texts.
std::string Strings(Version version) {
    std::string out = "STRINGTABLE\r\nBEGIN\r\n";
    auto entry = [&](int id, const std::string& text) {
        out += "  " + std::to_string(id) + ", " + Quoted(text) + "\r\n";
    };
    for (int i = 0; i < kStrings; ++i) {
        if (version != Version::New) {
            entry(1000 + i, Text(version, "String", i));
        } else if (i % 53 != 7) {
            const bool leveraged = i % 37 == 5, rewritten = i % 41 == 3;
            entry(1000 + i, leveraged   ? Text(Version::Old, "String", i + 1)
                            : rewritten ? "Rewritten " + std::to_string(i)
                                        : Text(Version::Old, "String", i));
        }
    }
    if (version == Version::New)
        for (int j = 0; j < 20; ++j)
            entry(9000 + j, Text(Version::Old, "String", 3 * j));
    return out + "END\r\n";
}

// The dialogs. The translation widens some controls; the new version gives some a label of another
// dialog (leveraged with its size), some one more control (their contents differ) and moves some.
std::string Dialogs(Version version) {
    std::string out;
    for (int d = 0; d < kDialogs; ++d) {
        out += std::to_string(2000 + d) + " DIALOGEX 0, 0, 200, 120\r\nCAPTION " +
               Quoted(Text(version, "Dialog", d)) + "\r\nBEGIN\r\n";
        const int controls = 2 + d % 4 + (version == Version::New && d % 43 == 2 ? 1 : 0);
        for (int c = 0; c < controls; ++c) {
            std::string label = Text(version, "Label", d * 10 + c);
            if (version == Version::New && d % 31 == 4 && c == 0)
                label = Text(Version::Old, "Label", d * 10 + 11);
            const int width = 80 + (version == Version::German && d % 3 == 0 ? 20 : 0);
            const int y = 10 + 12 * c + (version == Version::New && d % 17 == 1 ? 2 : 0);
            out += "  LTEXT " + Quoted(label) + ", " + std::to_string(3000 + c) + ", 10, " +
                   std::to_string(y) + ", " + std::to_string(width) + ", 10\r\n";
        }
        out += "END\r\n";
    }
    return out;
}

// The menus; the new version renames some items and gives some the old text of another.
std::string Menus(Version version) {
    std::string out;
    for (int m = 0; m < kMenus; ++m) {
        std::string second = Text(version, "Item", m * 2 + 1);
        if (version == Version::New && m % 33 == 1) second = Text(Version::Old, "Item", m * 2 + 3);
        if (version == Version::New && m % 47 == 5) second = "Renamed " + std::to_string(m);
        out += std::to_string(5000 + m) + " MENU\r\nBEGIN\r\n  POPUP " + Quoted(Text(version, "&Menu", m)) +
               "\r\n  BEGIN\r\n    MENUITEM " + Quoted(Text(version, "Item", m * 2)) +
               ", 101\r\n    MENUITEM " + Quoted(second) + ", 102\r\n  END\r\nEND\r\n";
    }
    return out;
}

// Accelerators, version information and conditional resources of either branch.
std::string Others(Version version) {
    return "KEYS ACCELERATORS\r\nBEGIN\r\n  \"N\", 101, VIRTKEY, CONTROL\r\nEND\r\n"
           "1 VERSIONINFO\r\nFILEVERSION 1,0,0,1\r\nBEGIN\r\n  BLOCK \"StringFileInfo\"\r\n  BEGIN\r\n"
           "    BLOCK \"040904b0\"\r\n    BEGIN\r\n      VALUE \"FileDescription\", " +
           Quoted(Text(version, "Description", 1)) +
           "\r\n    END\r\n  END\r\nEND\r\n"
           "#ifdef NOT_DEFINED\r\nSTRINGTABLE\r\nBEGIN\r\n  8000, " +
           Quoted(Text(version, "Conditional", 1)) +
           "\r\nEND\r\n#else\r\n8001 DIALOGEX 0, 0, 90, 40\r\nBEGIN\r\n  LTEXT " +
           Quoted(Text(version, "Conditional", 2)) + ", 1, 5, 5, 60, 10\r\nEND\r\n#endif\r\n";
}

std::string MixedScript(Version version) {
    return Strings(version) + Dialogs(version) + Menus(version) + Others(version);
}

class SharedUpdateTest : public OpsFixture {
protected:
    // The project's store and the update's Log.
    struct Outcome {
        std::string dump;
        std::vector<std::string> log;
    };

    // `p` over the old version of the mixed script, translated by its German copy; then the new version
    // written in its place.
    void TranslatedMixedProject(CProject& p) {
        Write("de/mixed.rc", MixedScript(Version::German));
        const std::string file = Write("src/mixed.rc", MixedScript(Version::Old));
        ASSERT_TRUE(p.AddFiles(CAppRun(), {file}, kEnglish, BinaryParseMode::AnyLanguage));
        ASSERT_TRUE(
            p.AlignFiles(CAppRun(), {dir.File("de/mixed.rc")}, kGerman, BinaryParseMode::AnyLanguage));
        Write("src/mixed.rc", MixedScript(Version::New));
    }

    // Updates `p`, a new project, from the new version of the mixed script.
    Outcome UpdateMixedProject(CProject& p) {
        TranslatedMixedProject(p);
        EXPECT_TRUE(p.Update(CAppRun(), {dir.File("src/mixed.rc")}, kEnglish, BinaryParseMode::AnyLanguage));
        // The times of the translations leveraged are the seconds in which each update ran.
        static const std::regex time(" at=[0-9]+");
        return {std::regex_replace(Dump(p), time, " at=T"), LogFrom(LoadResString(IDS_UPDATING_HEADING))};
    }
};

} // namespace

TEST_F(SharedUpdateTest, AnUpdateComparedOnHelperThreadsGivesWhatOneThreadGives) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "helper threads need a second processor";
    const Outcome shared = UpdateMixedProject(project);
    Outcome alone;
    OnOneProcessor([&] {
        COpenTestProject single;
        single.SetProperties("P", "V", "1", kEnglish, kGerman);
        alone = UpdateMixedProject(single);
    });
    EXPECT_EQ(shared.dump, alone.dump);
    EXPECT_EQ(shared.log, alone.log);
    // The project is one in which each part of a comparison shows: texts taken over, leveraged with and
    // without their sizes, and new ones.
    auto line = [&](const std::string& start) {
        for (const std::string& row : shared.log)
            if (row.rfind(start, 0) == 0) return row;
        return std::string();
    };
    EXPECT_EQ(line("0 out of the"), "") << "no new words leveraged";
    EXPECT_EQ(line("0 Width Coordinates"), "") << "no size leveraged";
    EXPECT_EQ(line("0 Coordinates Updated"), "") << "no coordinates taken over";
}

// A Cancel pressed once a long kind's comparison began: the helpers stop, and the project keeps its store
// and translations. The cases: the Log line at which Cancel is pressed.
class SharedUpdateCancelTest : public SharedUpdateTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SharedUpdateCancelTest, ACancelWhileTheHelpersCompareLeavesTheProjectAsItWas) {
    TranslatedMixedProject(project);
    project.m_bModified = project.m_bStoragePending = false;
    const std::string before = Dump(project);
    const CResourceStore* store = &project.GetStore();
    CCancelAtLogLine cancelling(app.output, GetParam());
    app.progress = &cancelling;

    EXPECT_FALSE(
        project.Update(CAppRun(), {dir.File("src/mixed.rc")}, kEnglish, BinaryParseMode::AnyLanguage));
    app.progress = &app.fakeProgress;
    EXPECT_TRUE(cancelling.pressed);
    EXPECT_EQ(&project.GetStore(), store);
    EXPECT_EQ(Dump(project), before);
    EXPECT_FALSE(project.m_bModified);
    EXPECT_EQ(LastLog(), "Cancelled.");
}

INSTANTIATE_TEST_SUITE_P(LongKinds, SharedUpdateCancelTest,
                         ::testing::Values(IDS_UPDATING_DIALOGS, IDS_UPDATING_MENUS,
                                           IDS_UPDATING_STRING_TABLE_ENTRIES));
