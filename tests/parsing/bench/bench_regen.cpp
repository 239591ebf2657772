// Benchmark of regeneration and of the store-wide align and update passes (built with the tests, run
// by hand; prints its times): bench_regen [number of string-table entries, default 60000].
//
// A generated script with every text translated is written as a translated copy; then two stores of
// that size spread over 50 files are aligned and updated.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/stringtable.h"
#include "model/update.h"
#include "parsing/replacelist.h"
#include "parsing/resourcestore.h"
#include "platform/core/appcontext.h"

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

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 60000;
    CAppContext app;
    CAllOn settings;
    app.settings = &settings;
    AfxSetAppContext(&app);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tramvik-bench-regen";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "src");
    const std::string script = (dir / "src" / "big.rc").string();
    {
        std::ofstream out(script, std::ios::binary);
        out << "STRINGTABLE\r\nBEGIN\r\n";
        for (int i = 0; i < count; ++i) out << "    " << (1000 + i) << " \"Text number " << i << "\"\r\n";
        out << "END\r\n";
    }
    const DWORD key = GetFileKey(script);

    // Regeneration: every text translated, registered from the last entry to the first (the worst
    // order for an insertion walk).
    auto t0 = std::chrono::steady_clock::now();
    int written = 0;
    {
        CReplaceListSet set(nullptr, (dir / "src").string());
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
    std::printf("regeneration of %d translated texts: %.3f s (%d file written)\n", count, Seconds(t0), written);

    // Align and update of two stores of that size over 50 files.
    auto fill = [&](CResourceStore& store, const std::string& folder, bool translated) {
        for (int f = 0; f < 50; ++f) store.RegisterSourceFile(folder + "/file" + std::to_string(f) + ".rc");
        for (int i = 0; i < count; ++i) {
            const std::string file = folder + "/file" + std::to_string(i % 50) + ".rc";
            CTextPiece id;
            id.SetText(std::to_string(1000 + i));
            id.SetFileKey(GetFileKey(file));
            CTextPiece text;
            text.SetText((translated ? "\"Text Nummer " : "\"Text number ") + std::to_string(i) + "\"");
            text.SetFileKey(id.GetFileKey());
            auto* entry = new CStringTableString(0, id, text);
            if (translated) entry->GetText().SetTarget(text);
            store.AddResource(entry);
        }
    };
    {
        CResourceStore english(1033, true), german(1031, true);
        fill(english, "/bench/en", false);
        fill(german, "/bench/de", false);
        CUpdateList list;
        auto t1 = std::chrono::steady_clock::now();
        english.MatchTranslation(german, list, true);
        std::printf("align of two stores of %d entries: %.3f s (%d taken over)\n", count, Seconds(t1),
                    list.takenOverCount);
    }
    {
        CResourceStore old(1033, true), fresh(1033, true);
        fill(old, "/bench/v1", true);
        old.m_targetLcid = 1031;
        fill(fresh, "/bench/v2", false);
        CUpdate update(nullptr);
        auto t2 = std::chrono::steady_clock::now();
        fresh.UpdateFrom(old, update);
        std::printf("update of two stores of %d entries: %.3f s\n", count, Seconds(t2));
    }
    std::filesystem::remove_all(dir);
    AfxSetAppContext(nullptr);
    return 0;
}
