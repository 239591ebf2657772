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
#include "tests/parsing/lexdump.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

std::string Le16(unsigned v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string Le32(unsigned v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// A device-independent bitmap header of a 1 by 1 image of `bits` per pixel; `height` is 2 for the image
// of an icon or cursor (colour rows and mask rows).
std::string InfoHeader(unsigned height, unsigned bits, unsigned imageSize) {
    return Le32(40) + Le32(1) + Le32(height) + Le16(1) + Le16(bits) + Le32(0) + Le32(imageSize) + Le32(0) +
           Le32(0) + Le32(0) + Le32(0);
}

// An icon (type 1) or cursor (type 2) file of one 1 by 1 image in 32 bits, its mask row included.
std::string TinyIconFile(unsigned type) {
    const std::string image = InfoHeader(2, 32, 8) + std::string(4, '\0') + std::string(4, '\0');
    const unsigned planesOrHotspotX = type == 1 ? 1 : 0, bitsOrHotspotY = type == 1 ? 32 : 0;
    return Le16(0) + Le16(type) + Le16(1) +                                          // directory header
           std::string{1, 1, 0, 0} + Le16(planesOrHotspotX) + Le16(bitsOrHotspotY) + // its one entry
           Le32(unsigned(image.size())) + Le32(6 + 16) + image;
}

// A bitmap file of one 1 by 1 pixel in 24 bits (one row padded to four bytes).
std::string TinyBitmapFile() {
    const std::string info = InfoHeader(1, 24, 4);
    return "BM" + Le32(14 + unsigned(info.size()) + 4) + Le32(0) + Le32(14 + unsigned(info.size())) + info +
           std::string(4, '\0');
}

// A valid stand-in for a missing file named by a resource statement, by its extension; any other kind
// (a manifest, raw data) is an empty file.
std::string StandInFor(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    for (char& ch : ext)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".ico") return TinyIconFile(1);
    if (ext == ".cur") return TinyIconFile(2);
    if (ext == ".bmp") return TinyBitmapFile();
    return {};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsWordChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// Every file a statement "<name> <type> [OPTIONS] "<file>"" of the script names, its escapes undone.
std::vector<std::string> NamedFiles(const std::string& script) {
    std::vector<std::string> files;
    for (const std::string& line : Lines(script)) {
        const std::size_t open = line.find('"'), close = line.find_last_not_of(" \t");
        if (open == std::string::npos || close <= open || line[close] != '"' ||
            line.find('"', open + 1) != close)
            continue;
        std::istringstream in(line.substr(0, open));
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        bool statement = words.size() >= 2;
        for (std::size_t i = 0; statement && i < words.size(); ++i)
            for (char ch : words[i])
                statement =
                    statement && (i < 2 ? IsWordChar(ch) : std::isupper(static_cast<unsigned char>(ch)) != 0);
        if (!statement) continue;
        std::string name;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) ++i;
            name += line[i];
        }
        files.push_back(name);
    }
    return files;
}

// The names of the #include "..." lines of a file.
std::vector<std::string> QuotedIncludes(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        const std::size_t open = line.find_first_not_of(" \t", i + 7);
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (open != std::string::npos && line[open] == '"' && close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// The words of `text` that begin with `prefix`.
std::set<std::string> WordsWithPrefix(const std::string& text, const std::string& prefix) {
    std::set<std::string> words;
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at > 0 && IsWordChar(text[at - 1])) continue;
        std::size_t end = at;
        while (end < text.size() && IsWordChar(text[end]))
            ++end;
        words.insert(text.substr(at, end - at));
    }
    return words;
}

// Numbers the headers of `folder` use anywhere, so that made-up identifiers stay clear of them.
std::set<long> NumbersInHeaders(const fs::path& folder) {
    std::set<long> numbers;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() != ".h") continue;
        const std::string text = ReadFileBytes(e.path().string());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])) || (i > 0 && IsWordChar(text[i - 1])))
                continue;
            char* end = nullptr;
            numbers.insert(std::strtol(text.c_str() + i, &end, 0));
            i = std::size_t(end - text.c_str());
        }
    }
    return numbers;
}

// The script copy prepared for windres. Two things stand in for what the corpus lacks:
// - every file a resource statement names that is not there gets a valid stand-in of its kind. The
//   names are written with backslashes, which windres on this system takes as part of a file name,
//   so the stand-in (or a copy of the file when it does exist) goes into the script's folder under the
//   name exactly as written;
// - every header the script includes that is not there gets a stand-in: empty, except for the headers
//   whose names the scripts need as numbers or texts: the version header (the version numbers and
//   texts of the VERSIONINFO statement) and the two headers of lexer and style names (the ids of two
//   string tables; one number each, none that the corpus headers use, so that no entry of the
//   table replaces another).
// windres also wants the comma between a MENUITEM's text and its identifier, which the resource
// compiler of the platform leaves optional and our grammar reads without (one Japanese item is written
// so); the copy gets that comma.
class CCompilableCopy {
public:
    CCompilableCopy(const fs::path& corpus, const fs::path& into) : m_corpus(corpus), m_root(into) {
        fs::copy(corpus, m_root, fs::copy_options::recursive);
        for (const auto& e : fs::recursive_directory_iterator(m_root))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        m_used = NumbersInHeaders(m_root);
    }

    // The copy of the corpus script `relative`, made compilable; its folder is windres's include folder.
    std::string Prepare(const std::string& relative) {
        const fs::path script = m_root / relative;
        const std::string text = ReadFileBytes(script.string());
        for (const std::string& name : NamedFiles(text)) {
            const fs::path asWritten = script.parent_path() / name;
            if (fs::exists(asWritten)) continue;
            std::string slashes = name;
            for (char& ch : slashes)
                ch = ch == '\\' ? '/' : ch;
            const fs::path real = script.parent_path() / slashes;
            WriteFileBytes(asWritten.string(),
                           fs::is_regular_file(real) ? ReadFileBytes(real.string()) : StandInFor(name));
        }
        SupplyHeaders(script, text, text);
        WriteFileBytes(script.string(), WithMenuItemCommas(text));
        return script.string();
    }

private:
    void SupplyHeaders(const fs::path& file, const std::string& text, const std::string& script) {
        for (const std::string& name : QuotedIncludes(text)) {
            const fs::path header = file.parent_path() / name;
            if (fs::exists(header)) {
                SupplyHeaders(header, ReadFileBytes(header.string()), script);
                continue;
            }
            fs::create_directories(header.parent_path());
            WriteFileBytes(header.string(), HeaderStandIn(header.filename().string(), script));
        }
    }

    std::string HeaderStandIn(const std::string& name, const std::string& script) {
        if (name == "Version.h")
            return "#define VERSION_FILEVERSION_NUM 1,0,0,0\n#define VERSION_FILEVERSION \"1.0.0.0\"\n"
                   "#define MY_APPNAME \"Notepad4\"\n#define MY_APPNAME_DESCRIPTION \"Notepad4\"\n"
                   "#define VERSION_COMPANYNAME \"Notepad4\"\n#define VERSION_LEGALCOPYRIGHT \"Notepad4\"\n";
        if (name == "EditLexer.h") return NumberedNames(script, "NP2LEX_");
        if (name == "EditStyle.h") return NumberedNames(script, "NP2STYLE_");
        return {};
    }

    std::string NumberedNames(const std::string& script, const std::string& prefix) {
        std::string defines;
        for (const std::string& n : WordsWithPrefix(script, prefix)) {
            while (m_used.count(m_next))
                ++m_next;
            m_used.insert(m_next);
            defines += "#define " + n + " " + std::to_string(m_next) + "\n";
        }
        return defines;
    }

    // The line with a comma put between a MENUITEM's quoted text and an identifier that follows it.
    static std::string WithMenuItemComma(std::string line) {
        constexpr auto npos = std::string::npos;
        const std::size_t keyword = line.find_first_not_of(" \t");
        if (keyword == npos || line.compare(keyword, 8, "MENUITEM") != 0) return line;
        const std::size_t quote = line.find_first_not_of(" \t", keyword + 8);
        if (quote == npos || quote == keyword + 8 || line[quote] != '"') return line;
        std::size_t close = quote + 1;
        while (close < line.size() && (line[close] != '"' || line.compare(close, 2, "\"\"") == 0))
            close += line[close] == '"' ? 2 : 1;
        if (close >= line.size()) return line;
        const std::size_t next = line.find_first_not_of(" \t", close + 1);
        if (next != npos && (std::isalpha(static_cast<unsigned char>(line[next])) || line[next] == '_'))
            line.insert(close + 1, ",");
        return line;
    }

    static std::string WithMenuItemCommas(const std::string& text) {
        std::string out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            out += WithMenuItemComma(line) + "\n";
        return out;
    }

    fs::path m_corpus, m_root;
    std::set<long> m_used;
    long m_next = 30000;
};

} // namespace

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
        EXPECT_TRUE(CStoreBuilder(store).ParseRCFile(corpus + "/notepad4/" + relative));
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
        EXPECT_TRUE(CStoreBuilder(store).ParseRCFile(script.path));
        for (const std::string& text : app.output.Texts(OutputPane::ParseErrors))
            EXPECT_EQ(text.find("Unexpected"), std::string::npos) << text;

        const std::string folder = fs::path(script.path).parent_path().string();
        CTempDir dir;
        std::string decompiled;
        if (!windres.empty() && WindresRoundTrip(windres, script.path, folder, dir.Path(), decompiled)) {
            EXPECT_EQ(CountStore(store), CountDecompiled(decompiled));
        }

        CReplaceListSet set(nullptr, folder);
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
