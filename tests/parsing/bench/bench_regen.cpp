// Benchmark of regeneration and of the store-wide align and update passes (built with the tests, run
// by hand; prints its times):
//   bench_regen [number of string-table entries, default 60000]
//   bench_regen script.rc        (a script, e.g. written by bench_genscript)
//
// With a number: a generated string table with every text translated is written as a translated copy;
// then two stores of that size spread over 50 files are aligned and updated. With a script: the script
// is parsed, every text translated (pseudo-translation of every kind), and the translated copy written;
// then two stores parsed from it are aligned and updated.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/runcontext.h"
#include "model/stringtable.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "platform/core/appcontext.h"
#include "tests/support/filekeys.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

CTextPiece Piece(const std::string& text, DWORD file, std::uint32_t line, std::uint32_t start) {
    CTextPiece p;
    p.SetText(text);
    p.SetFileKey(file);
    p.SetPosition(line, line, start, start + static_cast<std::uint32_t>(text.size()));
    return p;
}

// Every box of every settings group on.
class CAllOn : public CSettingsReader {
public:
    std::string GetValue(std::string_view) const override { return "11111111111"; }
};

// Marks every text translated, changing it a little.
class CMarker : public IPseudoTranslator {
public:
    explicit CMarker(const CRunContext& run) : IPseudoTranslator(run) {}
    int GetIdNumber(const std::string&) override { return 1; }
    void Translate(CCodePageString& text) override {
        std::string t = text.GetText();
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
            t.insert(1, "~");
        else
            t += "0";
        text.SetText(t);
    }
};

int BenchScript(const CRunContext& run, const std::string& script) {
    const std::string base = std::filesystem::path(script).parent_path().string();
    const std::string out = (std::filesystem::temp_directory_path() / "tramvik-bench-regen-out").string();
    std::filesystem::remove_all(out);
    CMarker marker(run);
    {
        CResourceStore store(1033, true);
        auto t0 = std::chrono::steady_clock::now();
        CStoreBuilder(run, store).ParseRCFile(script);
        std::printf("parse: %.3f s\n", Seconds(t0));
        store.PseudoTranslate(run, marker);
        auto t1 = std::chrono::steady_clock::now();
        CReplaceListSet set(run, nullptr, base);
        store.AddReplacements(set);
        int pieces = 0;
        if (CReplaceList* list = set.FindList(script)) pieces = static_cast<int>(list->GetCount());
        const int written = set.WriteFiles(out);
        std::printf("regeneration with %d replacements: %.3f s (%d file(s) written)\n", pieces, Seconds(t1),
                    written);
    }
    {
        CResourceStore english(1033, true), german(1031, true), fresh(1033, true);
        CStoreBuilder(run, english).ParseRCFile(script);
        CStoreBuilder(run, german).ParseRCFile(script);
        CStoreBuilder(run, fresh).ParseRCFile(script);
        CUpdateList list(run);
        auto t2 = std::chrono::steady_clock::now();
        english.MatchTranslation(run, german, list, true);
        std::printf("align of two parsed stores: %.3f s (%d texts taken over)\n", Seconds(t2),
                    list.takenOverCount);
        CUpdate update(run, nullptr);
        auto t3 = std::chrono::steady_clock::now();
        fresh.UpdateFrom(run, english, update);
        std::printf("update of two parsed stores: %.3f s\n", Seconds(t3));
    }
    std::filesystem::remove_all(out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CAppContext app;
    CAllOn settings;
    app.settings = &settings;
    AfxSetAppContext(&app);
    const CRunContext run(RunServicesOf(app));
    if (argc > 1 && std::filesystem::is_regular_file(argv[1])) {
        const int rc = BenchScript(run, std::filesystem::absolute(argv[1]).string());
        AfxSetAppContext(nullptr);
        return rc;
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 60000;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tramvik-bench-regen";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "src");
    const std::string script = (dir / "src" / "big.rc").string();
    {
        std::ofstream out(script, std::ios::binary);
        out << "STRINGTABLE\r\nBEGIN\r\n";
        for (int i = 0; i < count; ++i)
            out << "    " << (1000 + i) << " \"Text number " << i << "\"\r\n";
        out << "END\r\n";
    }
    const DWORD key = GetFileKey(script);

    // Regeneration: every text translated, registered from the last entry to the first (the worst
    // order for an insertion walk).
    auto t0 = std::chrono::steady_clock::now();
    int written = 0;
    {
        CReplaceListSet set(run, nullptr, (dir / "src").string());
        set.AddFile(script);
        for (int i = count - 1; i >= 0; --i) {
            const std::string id = std::to_string(1000 + i);
            const std::string text = "\"Text number " + std::to_string(i) + "\"";
            const std::uint32_t line = static_cast<std::uint32_t>(i + 3);
            set.AddReplacement(Piece(text, key, line, static_cast<std::uint32_t>(6 + id.size())),
                               Piece("\"Text Nummer " + std::to_string(i) + "\"", 0, 0, 0));
        }
        written = set.WriteFiles((dir / "out").string());
    }
    std::printf("regeneration of %d translated texts: %.3f s (%d file written)\n", count, Seconds(t0),
                written);

    // Align and update of two stores of that size over 50 files.
    auto fill = [&](CResourceStore& store, const std::string& folder, bool translated) {
        for (int f = 0; f < 50; ++f)
            store.RegisterSourceFile(folder + "/file" + std::to_string(f) + ".rc");
        for (int i = 0; i < count; ++i) {
            const std::string file = folder + "/file" + std::to_string(i % 50) + ".rc";
            CTextPiece id;
            id.SetText(std::to_string(1000 + i));
            id.SetFileKey(GetFileKey(file));
            CTextPiece text;
            text.SetText((translated ? "\"Text Nummer " : "\"Text number ") + std::to_string(i) + "\"");
            text.SetFileKey(id.GetFileKey());
            auto* entry = new CStringTableString(0, id, text);
            if (translated) entry->GetText().SetTarget(run, text);
            store.AddResource(entry);
        }
    };
    {
        CResourceStore english(1033, true), german(1031, true);
        fill(english, "/bench/en", false);
        fill(german, "/bench/de", false);
        CUpdateList list(run);
        auto t1 = std::chrono::steady_clock::now();
        english.MatchTranslation(run, german, list, true);
        std::printf("align of two stores of %d entries: %.3f s (%d taken over)\n", count, Seconds(t1),
                    list.takenOverCount);
    }
    {
        CResourceStore old(1033, true), fresh(1033, true);
        fill(old, "/bench/v1", true);
        old.SetTargetLanguage(1031);
        fill(fresh, "/bench/v2", false);
        CUpdate update(run, nullptr);
        auto t2 = std::chrono::steady_clock::now();
        fresh.UpdateFrom(run, old, update);
        std::printf("update of two stores of %d entries: %.3f s\n", count, Seconds(t2));
    }
    std::filesystem::remove_all(dir);
    AfxSetAppContext(nullptr);
    return 0;
}
