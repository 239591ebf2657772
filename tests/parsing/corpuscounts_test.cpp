// The public scripts of the corpus parsed into a store and counted against what the GNU resource
// compiler makes of the same scripts.
//
// The scripts do not compile as they are: they name images and a manifest of a folder that is not part
// of the corpus, and they include headers that are not either. The test copies the corpus into a
// temporary folder, puts a small valid stand-in of its kind beside every file that is missing there,
// compiles each script with windres and writes the result back as a script, whose dialogs, controls,
// menus, string-table entries and version resources are counted. The parse itself reads the corpus
// scripts in place, with the same files missing: what it counts must not depend on them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "tests/parsing/compilablecopy.h"
#include "tests/parsing/lexdump.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

// windres runs the preprocessor of the platform's compiler and keeps only the taken side of every
// conditional; the store keeps that side in its kind lists and puts what lies in a branch not taken into
// its conditional list (whole resources, and copies of resources that have parts there). Both read the
// same configuration header, so the kind lists hold the selection windres compiled; the conditional list
// is left out of the count. The one condition they see differently is the target (_WIN64 and the
// compiler's own names), which here only chooses menu items and headers, never a counted resource.
TEST(CorpusCounts, ScriptsCountAsTheResourceCompilerMakesThem) {
    const std::string corpus = CorpusFolder();
    if (corpus.empty()) GTEST_SKIP() << "the corpus is not beside the repository";
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    CTempDir dir;
    CCompilableCopy copy(fs::path(corpus) / "notepad4", fs::path(dir.Path()) / "notepad4");
    for (const std::string relative : {"src/Notepad4.rc", "locale/de/Notepad4.rc", "locale/ja/Notepad4.rc"}) {
        SCOPED_TRACE(relative);
        const std::string script = copy.Prepare(relative);
        std::string decompiled;
        ASSERT_TRUE(WindresRoundTrip(windres, script, fs::path(script).parent_path().string(), dir.Path(),
                                     decompiled))
            << decompiled;
        const CKindCounts theirs = CountDecompiled(decompiled);

        CTestApp app;
        CResourceStore store(0x409, false);
        EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(corpus + "/notepad4/" + relative));
        const CKindCounts ours = CountStore(store);
        EXPECT_EQ(ours, theirs);
        // Nothing of the count may come out empty on both sides alike.
        EXPECT_GT(theirs.dialogs, 0);
        EXPECT_GT(theirs.controls, theirs.dialogs);
        EXPECT_GT(theirs.menus, 0);
        EXPECT_GT(theirs.strings, 0);
        EXPECT_GT(theirs.versions, 0);
    }
}

// Any real script checked as the corpus is: it parses without an error, gives the counts windres gives
// where windres compiles it, and comes back byte for byte when written with no translations.
TEST(CorpusCounts, ExtraScriptsFromTheEnvironment) {
    const std::vector<CExtraScript> scripts = ExtraScripts();
    if (scripts.empty()) GTEST_SKIP() << "TRAMVIK_EXTRA_CORPUS names no script";
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    for (const CExtraScript& script : scripts) {
        SCOPED_TRACE(script.path);
        ASSERT_TRUE(fs::is_regular_file(script.path));
        CTestApp app;
        app.fakeSettings.values["RC Output"] = "111111111";
        CResourceStore store(script.lcid, false);
        EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(script.path));
        for (const std::string& text : app.output.Texts(OutputPane::ParseErrors))
            EXPECT_EQ(text.find("Unexpected"), std::string::npos) << text;

        const std::string folder = fs::path(script.path).parent_path().string();
        CTempDir dir;
        std::string decompiled;
        if (!windres.empty() && WindresRoundTrip(windres, script.path, folder, dir.Path(), decompiled)) {
            EXPECT_EQ(CountStore(store), CountDecompiled(decompiled));
        }

        CAppRun run;
        CReplaceListSet set(run, nullptr, folder);
        store.AddReplacements(set);
        set.WriteFiles(dir.Path() + "/regenerated");
        const std::string root = fs::weakly_canonical(folder).generic_string();
        for (const auto& [key, path] : store.GetFileNames()) {
            const std::string full = fs::weakly_canonical(path).generic_string();
            if (full.compare(0, root.size() + 1, root + "/") != 0) continue; // outside the script's folder
            const std::string copy = dir.Path() + "/regenerated" + full.substr(root.size());
            if (fs::exists(copy)) {
                EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(path)) << path;
            }
        }
    }
}
