// Benchmark of the whole-project engines. The leverage memory: a memory of 100,000 units (every text of
// the script's store, translated, plus generated units) is filled, written to a .lev file and read back,
// and the leverage pass runs over the script's store; beside them, in the same run, the reference: the
// same pass looking each raw text up in a std::unordered_map of the same pairs and counting the words of
// each hit, and the pass against the memory without the generated units.
// The glossary: the same 100,000 units exported as termbase records and as delimited lines (the CSV
// preset) and read back, beside the .lev write and read of the same units as the reference; with the
// number of progress posts of each export.
// Usage: bench_engines <script.rc>   (make one with bench_genscript)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "model/wordcount.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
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
    bool Leverage(CCodePageString& text, int) override {
        std::string target = "[de] " + text.GetText();
        pairs.emplace(text.GetText(), target);
        text = CCodePageString(target, static_cast<int>(kGerman));
        return true;
    }
    bool LeverageSize(std::string&, std::string&) override { return false; }
    LCID GetTargetLcid() const override { return kGerman; }
    void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    std::unordered_map<std::string, std::string> pairs;
};

// The reference: each raw text looked up in a map of the raw pairs, the words of each hit counted.
class CMapMemory : public ILeverageMemory {
public:
    explicit CMapMemory(const std::unordered_map<std::string, std::string>& map) : pairs(map) {}
    bool Leverage(CCodePageString& text, int) override {
        const auto it = pairs.find(text.GetText());
        if (it == pairs.end()) return false;
        words += CountWords(text.GetText(), kEnglish);
        text = CCodePageString(it->second, static_cast<int>(kGerman));
        return true;
    }
    bool LeverageSize(std::string&, std::string&) override { return false; }
    LCID GetTargetLcid() const override { return kGerman; }
    void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    const std::unordered_map<std::string, std::string>& pairs;
    long words = 0;
};

CTextPiece Piece(const std::string& text, LCID language) {
    CTextPiece piece(static_cast<int>(language));
    piece.SetText(text);
    return piece;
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
    if (!CStoreBuilder(store).ParseRCFile(argv[1])) {
        std::fprintf(stderr, "%s: not parsed\n", argv[1]);
        return 1;
    }
    CTranslator translator;
    store.Leverage(translator, kEnglish);

    CLeverageMemory small;
    small.SetLanguages(kEnglish, kGerman);
    store.BuildLeverageMemory(small);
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
            store.BuildLeverageMemory(memory);
            for (std::size_t i = 0; i < generated.size(); ++i)
                memory.AddUnit(static_cast<int>(i % TextUnknown), Piece(generated[i].first, kEnglish),
                               Piece(generated[i].second, kGerman));
        });
    }
    CLeverageMemory memory;
    memory.SetLanguages(kEnglish, kGerman);
    store.BuildLeverageMemory(memory);
    for (std::size_t i = 0; i < generated.size(); ++i)
        memory.AddUnit(static_cast<int>(i % TextUnknown), Piece(generated[i].first, kEnglish),
                       Piece(generated[i].second, kGerman));
    std::string error;
    const double write = Best([&] {
        if (!memory.Create(path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    });
    const double read = Best([&] {
        CLeverageMemory readBack;
        if (!readBack.Open(path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    });

    CMapMemory reference(pairs);
    const double referencePass = Best([&] { store.Leverage(reference, kEnglish); });
    memory.ResetCounters();
    const double pass = Best([&] { store.Leverage(memory, kEnglish); });
    small.ResetCounters();
    const double smallPass = Best([&] { store.Leverage(small, kEnglish); });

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

    // The glossary.
    CGlossary glossary(kEnglish, kGerman);
    for (const CLeverageUnit& unit : memory.GetUnits())
        glossary.AddUnit(unit);
    std::printf("glossary: %zu units, best of %d runs\n", glossary.GetUnits().GetCount(), kRuns);
    const std::string glossaryPath = dir.File("bench-glossary.txt");
    for (const int format : {GlossaryTermbase, GlossaryDelimited}) {
        app.fakeSettings.values["Glossary Export"] = format == GlossaryTermbase ? "1110" : "1111";
        app.fakeSettings.values["Custom Field List"] = WriteCustomFieldList(1, 1, DefaultCustomFields());
        app.fakeSettings.values["Quoralex Field List"] = WriteQuoralexFieldList(DefaultQuoralexFields());
        app.fakeProgress.positions.clear();
        int written = 0;
        const double exportTime = Best([&] { written = glossary.Export(glossaryPath); });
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
            readBack.ReadFile();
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
