// Whole project operations on bench_regen's shape of project (60,000 string-table entries over 50
// script files): Update of unchanged files, Align with translated copies, Leverage from a memory of
// 60,000 units and Regenerate into a temporary folder. Each is printed beside the store pass it runs
// (measured in the same run on stores parsed from the same files); the rest of the operation, less the
// parse of its files, is the project layer's share. Targets (Release): each operation under 1 s, the
// project layer's share no larger than the pass.
#include "tests/project/bench/bench_projectops.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/runcontext.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "platform/core/appcontext.h"
#include "project/leveragememory.h"
#include "project/parsedriver.h"
#include "project/project.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 50;
constexpr int kEntries = 60000;
constexpr LCID kEnglish = 1033, kGerman = 1031;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class CAllOn : public CSettingsReader {
public:
    std::string GetValue(std::string_view) const override { return "11111111111"; }
};

// 50 scripts of string tables under `folder`, the texts in English or German.
std::vector<std::string> WriteScripts(const fs::path& folder, bool german) {
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (int f = 0; f < kFiles; ++f) {
        files.push_back((folder / ("file" + std::to_string(f) + ".rc")).string());
        std::ofstream out(files.back(), std::ios::binary);
        out << "STRINGTABLE\r\nBEGIN\r\n";
        for (int i = f; i < kEntries; i += kFiles)
            out << "    " << (1000 + i) << (german ? " \"Text Nummer " : " \"Text number ") << i << "\"\r\n";
        out << "END\r\n";
    }
    return files;
}

// The parse alone, into a scratch store.
double Parse(CResourceStore& store, const std::vector<std::string>& files) {
    auto t0 = std::chrono::steady_clock::now();
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CSourceFileParser(context, nullptr).Run(store, files, kEnglish, BinaryParseMode::AnyLanguage, 0);
    return Seconds(t0);
}

void Print(const char* name, double whole, double parse, double pass) {
    const double share = whole - parse - pass;
    std::printf("%-28s %.3f s (target < 1 s); its parse %.3f s, the store pass %.3f s (reference), "
                "project layer %.3f s = %.2f x the pass (target <= 1)\n",
                name, whole, parse, pass, share, pass > 0 ? share / pass : 0.0);
}

} // namespace

int BenchProjectOperations() {
    CAppContext app;
    CAllOn settings;
    app.settings = &settings;
    CAppContext* previous = AfxSetAppContext(&app);
    const fs::path dir = fs::temp_directory_path() / ("tramvik-bench-ops-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::vector<std::string> english = WriteScripts(dir / "src", false);
    const std::vector<std::string> german = WriteScripts(dir / "de", true);
    int failures = 0;
    {
        COpenTestProject project;
        project.SetProperties("Bench", "", "", kEnglish, kGerman);
        if (!project.AddFiles(CAppRun(), english, kEnglish, BinaryParseMode::AnyLanguage)) ++failures;

        // Align: the operation, and the pass over two parsed stores.
        auto t0 = std::chrono::steady_clock::now();
        if (!project.AlignFiles(CAppRun(), german, kGerman, BinaryParseMode::AnyLanguage)) ++failures;
        const double align = Seconds(t0);
        double alignPass = 0, parse = 0;
        {
            CResourceStore mine(kEnglish, true), theirs(kGerman, true);
            Parse(mine, english);
            parse = Parse(theirs, german);
            mine.SetTargetLanguage(kGerman);
            const CRunContext run(RunServicesOf(app));
            CUpdateList list(run);
            auto t1 = std::chrono::steady_clock::now();
            mine.MatchTranslation(run, theirs, list, true);
            alignPass = Seconds(t1);
        }
        Print("Align (50 files):", align, parse, alignPass);

        // Update of the unchanged files: the operation, and the pass over two parsed stores.
        auto t2 = std::chrono::steady_clock::now();
        if (!project.Update(CAppRun(), english, kEnglish, BinaryParseMode::AnyLanguage)) ++failures;
        const double update = Seconds(t2);
        double updatePass = 0;
        {
            // The previous version translated, and a memory of its texts, as the operation has them.
            CResourceStore old(kEnglish, true), translated(kGerman, true), fresh(kEnglish, true);
            Parse(old, english);
            Parse(translated, german);
            const CRunContext run(RunServicesOf(app));
            CUpdateList list(run);
            old.MatchTranslation(run, translated, list, true);
            CLeverageMemory memory;
            memory.SetLanguages(kEnglish, kGerman);
            old.BuildLeverageMemory(run, memory);
            parse = Parse(fresh, english);
            CUpdate record(run, &memory);
            auto t3 = std::chrono::steady_clock::now();
            fresh.UpdateFrom(run, old, record);
            updatePass = Seconds(t3);
        }
        Print("Update (unchanged files):", update, parse, updatePass);

        // Leverage from a memory of 60,000 units built from the translated project.
        CLeverageMemory memory;
        memory.SetLanguages(kEnglish, kGerman);
        project.GetStore().BuildLeverageMemory(CRunContext(RunServicesOf(app)), memory);
        const double leveragePass = [&] {
            CResourceStore store(kEnglish, true);
            Parse(store, english);
            auto t4 = std::chrono::steady_clock::now();
            store.Leverage(CRunContext(RunServicesOf(app)), memory, kEnglish);
            return Seconds(t4);
        }();
        auto t5 = std::chrono::steady_clock::now();
        if (!project.Leverage(CAppRun(), memory)) ++failures;
        Print("Leverage (60,000 units):", Seconds(t5), 0, leveragePass);

        // Regenerate into a temporary folder, beside the script writer alone (with the project's copier).
        const double writePass = [&] {
            const CRunContext run(RunServicesOf(app));
            CReplaceListSet set(run, &project.GetDatabase(), (dir / "src").string());
            project.GetStore().AddReplacements(set);
            auto t6 = std::chrono::steady_clock::now();
            set.WriteFiles((dir / "pass").string());
            return Seconds(t6);
        }();
        auto t7 = std::chrono::steady_clock::now();
        if (!project.CreateOutputFiles(CAppRun(), (dir / "out").string())) ++failures;
        Print("Regenerate (50 files):", Seconds(t7), 0, writePass);
    }
    fs::remove_all(dir);
    AfxSetAppContext(previous);
    if (failures) std::printf("%d operation(s) FAILED\n", failures);
    return failures;
}
