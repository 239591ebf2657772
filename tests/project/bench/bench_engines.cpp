// Benchmark of the whole-project engines. The leverage memory: a memory of 100,000 units (every text of
// the script's store, translated, plus generated units) is filled, written to a .lev file and read back,
// and the leverage pass runs over the script's store; beside them, in the same run, the reference: the
// same pass looking each raw text up in a std::unordered_map of the same pairs and counting the words of
// each hit, and the pass against the memory without the generated units.
// The statistics: the rows of the file view (one per file, kind and resource, string tables one group
// row) rolled up, then the complexity tally with the remaining-word pass; beside them the store's
// CountWords pass (one word count per text) and the script's whitespace-separated words.
// The pseudo-translation pass (for a Japanese target, every kind, overwriting) and then the quality
// checks of its targets (every switch on) are timed beside the store's word count, in the same run.
// The glossary: the same 100,000 units exported as termbase records and as delimited lines (the CSV
// preset) and read back, beside the .lev write and read of the same units as the reference; with the
// number of progress posts of each export.
// Usage: bench_engines <script.rc>   (make one with bench_genscript)
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>

#include "model/projectinfo.h"
#include "model/qacounters.h"
#include "model/wordcount.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "platform/core/appcontext.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/project.h"
#include "project/pseudotrans.h"
#include "project/qachecker.h"
#include "tests/project/statstest.h"
#include "tests/support/fakes.h"

namespace {

constexpr LCID kEnglish = 1033;
constexpr LCID kGerman = 1031;
constexpr std::size_t kMemoryUnits = 100000;
constexpr int kRuns = 3;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <class F> double Best(F&& run) {
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, Seconds(start));
    }
    return best;
}

// Translates every text ("[de] " before it) and records the raw pairs.
class CTranslator : public ILeverageMemory {
public:
    bool Leverage(const CRunContext&, CCodePageString& text, int) override {
        std::string target = "[de] " + text.GetText();
        pairs.emplace(text.GetText(), target);
        text = CCodePageString(target, static_cast<int>(kGerman));
        return true;
    }
    bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
    LCID GetTargetLcid() const override { return kGerman; }
    void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    std::unordered_map<std::string, std::string> pairs;
};

// The reference: each raw text looked up in a map of the raw pairs, the words of each hit counted.
class CMapMemory : public ILeverageMemory {
public:
    explicit CMapMemory(const std::unordered_map<std::string, std::string>& map) : pairs(map) {}
    bool Leverage(const CRunContext&, CCodePageString& text, int) override {
        const auto it = pairs.find(text.GetText());
        if (it == pairs.end()) return false;
        words += CountWords(text.GetText(), kEnglish);
        text = CCodePageString(it->second, static_cast<int>(kGerman));
        return true;
    }
    bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
    LCID GetTargetLcid() const override { return kGerman; }
    void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    const std::unordered_map<std::string, std::string>& pairs;
    long words = 0;
};

// The pseudo-translation and QA passes beside the store's word count.
void BenchPseudoAndQa(CTestApp& app, CResourceStore& store) {
    constexpr LCID kJapanese = 0x0411;
    app.fakeSettings.values["PseudoTranslating"] = "11111111";
    // A project whose target is Japanese: the hooks store the results in its code page.
    struct CJapaneseProject : CProjectInfo {
        LCID GetSourceLcid() const override { return kEnglish; }
        LCID GetTargetLcid() const override { return kJapanese; }
    } project;
    const CProjectInfo* previousProject = std::exchange(AfxGetAppContext()->openProject, &project);
    const double countWords = Best([&] {
        CWordCountMap counts(TestFiles());
        store.CountWords(CAppRun(), counts);
    });
    int words = 0;
    const CAppRun pseudoRun;
    const double pseudo = Best([&] {
        CPseudoTrans engine(pseudoRun);
        store.PseudoTranslate(pseudoRun, engine);
        words = engine.wordTotal;
    });
    std::size_t findings = 0;
    const double qa = Best([&] {
        CQaCounters counters;
        CRunServices services = RunServicesOf(*AfxGetAppContext());
        services.qaCounters = &counters;
        const CRunContext context(services);
        CQAChecker checker(context, kEnglish, kJapanese);
        checker.sameText = true;
        checker.dialogFitsVga = true;
        store.CheckQuality(checker);
        findings = 0;
        for (std::size_t type = 0; type <= TypeNone; ++type)
            findings += static_cast<std::size_t>(counters[type]);
    });
    AfxGetAppContext()->openProject = previousProject;
    std::printf("pseudo-translation and QA, best of %d runs\n", kRuns);
    std::printf("  word count pass      %8.3f s   (reference)\n", countWords);
    std::printf("  pseudo-translation   %8.3f s   words %d   ratio %.2f (target <= 4)\n", pseudo, words,
                pseudo / countWords);
    std::printf("  QA of its targets    %8.3f s   findings %zu   ratio %.2f (target <= 4)\n", qa, findings,
                qa / countWords);
}

CTextPiece Piece(const std::string& text, LCID language) {
    CTextPiece piece(static_cast<int>(language));
    piece.SetText(text);
    return piece;
}

// The words of the file as LC_ALL=C wc -w counts them: runs of bytes that are not C-locale white space.
long WcWords(const char* path) {
    std::ifstream in(path, std::ios::binary);
    long words = 0;
    bool inWord = false;
    for (char c; in.get(c);) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

// The statistics of the script parsed into a project, beside the store's CountWords pass.
void BenchStatistics(const char* script) {
    CProject project;
    project.SetProperties("Bench", "", "", kEnglish, kGerman);
    if (!project.AddFiles(CAppRun(), {script}, kEnglish, BinaryParseMode::AnyLanguage)) {
        std::fprintf(stderr, "%s: not parsed into a project\n", script);
        return;
    }
    std::vector<CTallyRecord> tally;
    const double statistics = Best([&] {
        statstest::FillRows(project);
        project.GetDatabase().TallyComplexity(CAppRun(), tally);
    });
    long countedWords = 0;
    const double countWords = Best([&] {
        CWordCountMap counts(TestFiles());
        project.GetStore().CountWords(CAppRun(), counts);
        countedWords = 0;
        for (const auto& [file, unit] : counts)
            countedWords += unit.sourceWords;
    });
    const CStatsRow& total = project.GetStatsRows().GetRow(0);
    std::printf("statistics: %zu rows, %zu tally records, best of %d runs\n",
                project.GetStatsRows().GetCount(), tally.size(), kRuns);
    std::printf(
        "  rows to remaining    %8.3f s   words %d, remaining %d   ratio %.2f (target <= 3, < 0.2 s)\n",
        statistics, total.GetWords(kStatsTotal), total.GetRemaining(kStatsTotal), statistics / countWords);
    std::printf("  CountWords pass      %8.3f s   words %ld\n", countWords, countedWords);
    std::printf("  LC_ALL=C wc -w       %8s     words %ld\n", "", WcWords(script));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <script.rc>\n", argv[0]);
        return 2;
    }
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111111111"; // every kind, and overwrite: each pass does the work
    CResourceStore store(kEnglish, true);
    if (!CStoreBuilder(CAppRun(), store).ParseRCFile(argv[1])) {
        std::fprintf(stderr, "%s: not parsed\n", argv[1]);
        return 1;
    }
    CTranslator translator;
    store.Leverage(CAppRun(), translator, kEnglish);

    CLeverageMemory small;
    small.SetLanguages(kEnglish, kGerman);
    store.BuildLeverageMemory(CAppRun(), small);
    const std::size_t storeUnits = small.GetUnits().GetCount();

    std::unordered_map<std::string, std::string> pairs = translator.pairs;
    std::vector<std::pair<std::string, std::string>> generated;
    for (std::size_t i = 0; storeUnits + generated.size() < kMemoryUnits; ++i)
        generated.emplace_back("Generated text number " + std::to_string(i) + " of the memory",
                               "Erzeugter Text Nummer " + std::to_string(i));
    for (const auto& [s, t] : generated)
        pairs.emplace(s, t);

    CTempDir dir;
    const std::string path = dir.File("bench.lev");
    double fill = 0;
    {
        fill = Best([&] {
            CLeverageMemory memory;
            memory.SetLanguages(kEnglish, kGerman);
            store.BuildLeverageMemory(CAppRun(), memory);
            for (std::size_t i = 0; i < generated.size(); ++i)
                memory.AddUnit(static_cast<int>(i % TextUnknown), Piece(generated[i].first, kEnglish),
                               Piece(generated[i].second, kGerman));
        });
    }
    CLeverageMemory memory;
    memory.SetLanguages(kEnglish, kGerman);
    store.BuildLeverageMemory(CAppRun(), memory);
    for (std::size_t i = 0; i < generated.size(); ++i)
        memory.AddUnit(static_cast<int>(i % TextUnknown), Piece(generated[i].first, kEnglish),
                       Piece(generated[i].second, kGerman));
    std::string error;
    const double write = Best([&] {
        if (!memory.Create(path, TestFiles(), error)) std::fprintf(stderr, "%s\n", error.c_str());
    });
    const double read = Best([&] {
        CLeverageMemory readBack;
        if (!readBack.Open(path, TestFiles(), error)) std::fprintf(stderr, "%s\n", error.c_str());
    });

    CMapMemory reference(pairs);
    const double referencePass = Best([&] { store.Leverage(CAppRun(), reference, kEnglish); });
    memory.ResetCounters();
    const double pass = Best([&] { store.Leverage(CAppRun(), memory, kEnglish); });
    small.ResetCounters();
    const double smallPass = Best([&] { store.Leverage(CAppRun(), small, kEnglish); });

    std::printf("leverage memory: %zu units (%zu from the store), best of %d runs\n",
                memory.GetUnits().GetCount(), storeUnits, kRuns);
    std::printf("  fill                 %8.3f s   (target < 0.5 s)\n", fill);
    std::printf("  .lev write           %8.3f s   (target < 0.5 s)\n", write);
    std::printf("  .lev read            %8.3f s   (target < 0.5 s)\n", read);
    std::printf("  leverage pass        %8.3f s   words %d\n", pass, memory.GetWordsLeveraged() / kRuns);
    std::printf("  reference pass       %8.3f s   words %ld   ratio %.2f (target <= 3)\n", referencePass,
                reference.words / kRuns, pass / referencePass);
    std::printf("  pass, store units    %8.3f s   words %d   ratio %.2f (target <= 1.5)\n", smallPass,
                small.GetWordsLeveraged() / kRuns, pass / smallPass);
    BenchStatistics(argv[1]);
    BenchPseudoAndQa(app, store);

    // The glossary.
    CGlossary glossary(kEnglish, kGerman);
    for (const CLeverageUnit& unit : memory.GetUnits())
        glossary.AddUnit(unit);
    std::printf("glossary: %zu units, best of %d runs\n", glossary.GetUnits().GetCount(), kRuns);
    const std::string glossaryPath = dir.File("bench-glossary.txt");
    for (const int format : {GlossaryTermbase, GlossaryDelimited}) {
        app.fakeSettings.values["Glossary Export"] = format == GlossaryTermbase ? "1110" : "1111";
        app.fakeSettings.values["Custom Field List"] = WriteCustomFieldList(1, 1, DefaultCustomFields());
        app.fakeSettings.values["Quoralex Field List"] =
            WriteQuoralexFieldList(DefaultQuoralexFields(), app.openProject);
        app.fakeProgress.positions.clear();
        int written = 0;
        const double exportTime = Best([&] { written = glossary.Export(CAppRun(), glossaryPath); });
        const std::size_t posts = app.fakeProgress.positions.size() / kRuns;
        std::size_t readUnits = 0;
        const double readTime = Best([&] {
            CGlossary readBack(kEnglish, kGerman);
            GlossaryImportSettings settings;
            settings.format = format;
            settings.filePath = glossaryPath;
            settings.quoralexFields = DefaultQuoralexFields();
            settings.customFields = DefaultCustomFields();
            settings.delimiterIndex = 1;
            settings.qualifierIndex = 1;
            readBack.TakeImportSettings(settings);
            readBack.ReadFile(CAppRun());
            readUnits = readBack.GetUnits().GetCount();
        });
        const char* name = format == GlossaryTermbase ? "termbase" : "CSV";
        std::printf("  %-8s export      %8.3f s   (target < 1 s)   %d records, %zu progress posts\n", name,
                    exportTime, written, posts);
        std::printf("  %-8s read back   %8.3f s   (target < 1 s)   %zu units\n", name, readTime, readUnits);
    }
    std::printf("  reference: .lev write %.3f s, read %.3f s\n", write, read);
    return 0;
}
