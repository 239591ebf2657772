// Real scripts pseudo-translated and regenerated, judged by the GNU resource compiler: a project of each
// script (target German) pseudo-translates every text and writes its output files; windres compiles the
// output with the script's own include folder after the output's, and what it makes of the output is
// compared with what it makes of the source. Every text the project translated must reach the compiled
// resources whole, with both of its markers; nothing else may differ but the coordinates of dialogs.
//
// The scripts come from the list TRAMVIK_EXTRA_CORPUS names (the extra-corpus check's list), and from
// the fixtures' own list, which holds a case of each way a translation used to be lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>

#include "model/textfuncs.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "project/project.h"
#include "project/pseudokeptspans.h"
#include "project/pseudotrans.h"
#include "tests/parsing/compilablecopy.h"
#include "tests/parsing/compiledres.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/pseudotransrun.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// One line of windres's script: the line with each quoted string taken out, and the strings (between
// their quotes, with the L of a wide string).
struct CScriptLine {
    std::string skeleton;
    struct CString {
        std::string text;
        bool wide = false;
    };
    std::vector<CString> strings;
};

CScriptLine SplitLine(const std::string& line) {
    CScriptLine out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool wide = line[i] == 'L' && i + 1 < line.size() && line[i + 1] == '"';
        if (line[i] != '"' && !wide) {
            out.skeleton += line[i];
            continue;
        }
        std::size_t at = i + (wide ? 2 : 1);
        std::string text;
        for (; at < line.size(); ++at) {
            if (line[at] == '\\' && at + 1 < line.size()) {
                text += line.substr(at++, 2);
            } else if (line[at] == '"' && at + 1 < line.size() && line[at + 1] == '"') {
                text += "\"\"";
                ++at;
            } else if (line[at] == '"') {
                break;
            } else {
                text += line[at];
            }
        }
        out.strings.push_back({text, wide});
        out.skeleton += '\x01';
        i = at;
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string WithoutDigits(std::string text) {
    for (char& c : text)
        if (c >= '0' && c <= '9') c = '#';
    return text;
}

bool StartsResource(const std::string& line, const char* kind) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t') return false;
    std::istringstream words(line);
    std::string name, word;
    words >> name >> word;
    return word == kind;
}

// "L<number>" at both ends of the text, the same number: the line-number markers of a pseudo-translation.
bool HasWholeMarkers(const std::u16string& text) {
    const std::size_t last = text.rfind(u'L');
    if (last == std::u16string::npos || last + 1 == text.size()) return false;
    const std::u16string marker = text.substr(last);
    for (std::size_t i = 1; i < marker.size(); ++i)
        if (marker[i] < u'0' || marker[i] > u'9') return false;
    return text.size() >= 2 * marker.size() && text.compare(0, marker.size(), marker) == 0;
}

// The source texts of the project's translations, read as the resource compiler reads them.
struct CProjectTexts {
    std::set<std::u16string> translated;
    int count = 0;
};

std::u16string ReadAsCompiled(const std::string& text, unsigned codePage) {
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return DecodeWindresText(quoted ? text.substr(1, text.size() - 2) : text, false, codePage);
}

// The texts the regeneration replaced: every translation of the store.
CProjectTexts TranslatedTexts(CResourceStore& store, const std::string& common, unsigned codePage) {
    CProjectTexts texts;
    CAppRun run;
    CReplaceListSet set(run, nullptr, common);
    store.AddReplacements(set);
    for (const auto& [key, path] : store.GetFileNames()) {
        const CReplaceList* list = set.FindList(path);
        if (!list) continue;
        for (const auto& piece : list->GetPieces()) {
            texts.translated.insert(ReadAsCompiled(piece->GetText(), codePage));
            ++texts.count;
        }
    }
    return texts;
}

// The escape sequences and format directives of a string as windres writes it, numbers in octal or
// hexadecimal left out (windres writes every character outside ASCII so).
std::vector<std::string> KeptParts(const std::string& text) {
    std::vector<std::string> parts;
    for (const CKeptSpan& span : FindKeptSpans(text, 1252)) {
        const std::string part = text.substr(span.begin, span.end - span.begin);
        const bool number =
            part.size() > 1 && part[0] == '\\' && (part[1] == 'x' || (part[1] >= '0' && part[1] <= '7'));
        if (!number) parts.push_back(part);
    }
    return parts;
}

struct CComparison {
    int changed = 0, resized = 0;
};

// Compares windres's script of the source with that of the output.
CComparison CompareDecompiled(const std::string& source, const std::string& output,
                              const CProjectTexts& texts, unsigned codePage) {
    CComparison result;
    const std::vector<std::string> before = Lines(source), after = Lines(output);
    EXPECT_EQ(before.size(), after.size()) << "the compiled output differs in its resources";
    bool inDialog = false;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (StartsResource(before[i], "DIALOG") || StartsResource(before[i], "DIALOGEX")) inDialog = true;
        if (before[i].rfind("END", 0) == 0) inDialog = false;
        if (before[i] == after[i]) {
            // A text the project translated that reached the compiled resources untranslated.
            for (const auto& s : SplitLine(before[i]).strings) {
                const std::u16string text = DecodeWindresText(s.text, s.wide, codePage);
                EXPECT_FALSE(texts.translated.count(text))
                    << "translated in the project, but compiled as the source: " << before[i];
            }
            continue;
        }
        const CScriptLine a = SplitLine(before[i]), b = SplitLine(after[i]);
        if (a.skeleton != b.skeleton) {
            EXPECT_TRUE(inDialog && WithoutDigits(a.skeleton) == WithoutDigits(b.skeleton))
                << "changed:\n  " << before[i] << "\n  " << after[i];
            ++result.resized;
        }
        if (a.strings.size() != b.strings.size()) continue;
        for (std::size_t k = 0; k < a.strings.size(); ++k) {
            if (a.strings[k].text == b.strings[k].text) continue;
            ++result.changed;
            EXPECT_TRUE(HasWholeMarkers(DecodeWindresText(b.strings[k].text, b.strings[k].wide, codePage)))
                << "not whole:\n  " << before[i] << "\n  " << after[i];
            EXPECT_EQ(KeptParts(a.strings[k].text), KeptParts(b.strings[k].text))
                << "escapes or formats changed:\n  " << before[i] << "\n  " << after[i];
        }
    }
    return result;
}

// Compares the texts of the compiled source with those of the compiled output (for an output windres
// cannot read back): the same texts stand in both, each one the project translated changed, whole.
CComparison CompareCompiledTexts(const std::map<std::string, std::u16string>& source,
                                 const std::map<std::string, std::u16string>& output,
                                 const CProjectTexts& texts) {
    CComparison result;
    EXPECT_EQ(source.size(), output.size()) << "the compiled output differs in its texts";
    for (const auto& [where, text] : source) {
        const auto found = output.find(where);
        if (found == output.end()) {
            ADD_FAILURE() << "not in the compiled output: " << where;
            continue;
        }
        if (found->second == text) {
            EXPECT_FALSE(texts.translated.count(text))
                << "translated in the project, but compiled as the source: " << where;
            continue;
        }
        ++result.changed;
        EXPECT_TRUE(HasWholeMarkers(found->second)) << "not whole: " << where;
    }
    return result;
}

// Pseudo-translates `script` for German (or the script's target), regenerates it and judges the output;
// prints the counts.
void CheckScriptTranslated(const CExtraScript& script, const std::string& windres) {
    SCOPED_TRACE(script.path);
    ASSERT_TRUE(fs::is_regular_file(script.path));
    CTestApp app;
    app.fakeSettings.values["PseudoTranslating"] = "11111111";
    app.fakeSettings.values["RC Output"] = "111111111";
    CTempDir dir;
    const std::string folder = fs::path(script.path).parent_path().string();
    std::string sourceScript;
    ASSERT_TRUE(WindresRoundTrip(windres, script.path, folder, dir.Path(), sourceScript)) << sourceScript;
    const std::string sourceRes = ReadFileBytes(dir.Path() + "/windres.res");
    fs::remove(dir.Path() + "/windres.res");

    CProject project;
    project.SetProperties("P", "V", "1", script.lcid, script.target != 0 ? script.target : kGerman);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {script.path}, script.lcid, BinaryParseMode::AnyLanguage));
    CTestPseudoTrans engine;
    engine.outputFolder = dir.Path() + "/out/";
    ASSERT_TRUE(project.PseudoTranslate(CAppRun(), engine));

    CResourceStore& store = project.GetStore();
    const std::string common = store.GetCommonSourceFolder(TestFiles());
    const std::string main = MakeContainedOutputPath(script.path, common, engine.outputFolder);
    ASSERT_TRUE(fs::is_regular_file(main)) << main;
    // Nothing of the run lies outside the output folder.
    std::string written;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != "windres.res" && name != "windres.rc") {
            EXPECT_EQ(e.path().string().rfind(dir.Path() + "/out/", 0), 0u) << e.path();
            written += "\n  " + e.path().string();
        }
    }
    SCOPED_TRACE("written:" + written);

    const unsigned codePage = unsigned(GetAnsiCodePage(script.lcid));
    const CProjectTexts texts = TranslatedTexts(store, common, codePage);
    std::string outputScript;
    CComparison c;
    if (WindresRoundTrip(windres, main, {fs::path(main).parent_path().string(), folder}, dir.Path(),
                         outputScript)) {
        c = CompareDecompiled(sourceScript, outputScript, texts, codePage);
    } else {
        // windres compiles, but does not read back, a version resource whose last value ends on half of a
        // 4-byte unit (it refuses llvm-rc's compiled file alike): the texts are read from the compiled file.
        ASSERT_NE(outputScript.find("greater than resource length"), std::string::npos) << outputScript;
        c = CompareCompiledTexts(CompiledTexts(sourceRes),
                                 CompiledTexts(ReadFileBytes(dir.Path() + "/windres.res")), texts);
    }
    EXPECT_GT(c.changed, 0);
    std::cout << "[translated] " << script.path << ": " << texts.count << " texts translated, " << c.changed
              << " compiled strings changed, " << c.resized << " lines resized" << std::endl;
}

// The characters outside ASCII of a UTF-8 text, in their order.
std::vector<std::string> NonAsciiCharacters(const std::string& utf8) {
    std::vector<std::string> characters;
    for (std::size_t p = 0; p < utf8.size();) {
        std::size_t length = 1;
        while (p + length < utf8.size() && (static_cast<unsigned char>(utf8[p + length]) & 0xC0) == 0x80)
            ++length;
        if (static_cast<unsigned char>(utf8[p]) >= 0x80) characters.push_back(utf8.substr(p, length));
        p += length;
    }
    return characters;
}

// Whether `text` holds each of `characters` in their order.
bool HoldsInOrder(const std::string& text, const std::vector<std::string>& characters) {
    std::size_t from = 0;
    for (const std::string& c : characters) {
        from = text.find(c, from);
        if (from == std::string::npos) return false;
        from += c.size();
    }
    return true;
}

std::vector<CExtraScript> FixtureScripts() {
    const std::string list = FixturePath("translated/scripts.txt");
    return ReadScriptList(ReadFileBytes(list), fs::path(list).parent_path().string());
}

} // namespace

TEST(ScriptsTranslated, ExtraScriptsTranslated) {
    const std::vector<CExtraScript> scripts = ExtraScripts();
    if (scripts.empty()) GTEST_SKIP() << "TRAMVIK_EXTRA_CORPUS names no script";
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    for (const CExtraScript& script : scripts)
        CheckScriptTranslated(script, windres);
}

// The same judge over the fixtures' list: includes through "..", escapes and formats, a version value
// given by a name the project cannot resolve.
TEST(ScriptsTranslated, FixtureScriptsTranslated) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    for (const CExtraScript& script : FixtureScripts())
        CheckScriptTranslated(script, windres);
}

// The public corpus (UTF-8 scripts with "#pragma code_page(65001)", a version block in a file of another
// folder), made compilable as the corpus count check makes it.
TEST(ScriptsTranslated, CorpusScriptsTranslated) {
#ifdef TRAMVIK_CORPUS_DIR
    const std::string corpus = TRAMVIK_CORPUS_DIR;
#else
    const std::string corpus;
#endif
    std::error_code ec;
    if (corpus.empty() || !fs::is_directory(corpus, ec))
        GTEST_SKIP() << "the corpus is not beside the repository";
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    CTempDir dir;
    CCompilableCopy copy(fs::path(corpus) / "notepad4", fs::path(dir.Path()) / "notepad4");
    const std::pair<const char*, LCID> scripts[] = {
        {"src/Notepad4.rc", 0x0409}, {"locale/de/Notepad4.rc", 0x0407}, {"locale/ja/Notepad4.rc", 0x0411}};
    for (const auto& [relative, lcid] : scripts)
        CheckScriptTranslated({copy.Prepare(relative), lcid}, windres);
}

// Chinese and Japanese texts of an English project's UTF-8 script, and of a Shift-JIS part after it, are
// pseudo-translated in whole characters when the target's page holds them, and compiled with every
// character of the source; for a target whose page cannot hold them they stay as they are, and the Log
// names each one.
TEST(ScriptsTranslated, TextsOfAnotherPageThanTheLanguagesStayWhole) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    const std::string path = FixturePath("translated/cjk/cjk.rc");
    const std::string folder = fs::path(path).parent_path().string();
    struct Case {
        LCID target;
        std::vector<int> translated, kept; // string ids
    } cases[] = {
        {0x0411, {2, 3, 4, 5, 6}, {1}}, // 1 is Chinese with a character Shift-JIS does not hold
        {kGerman, {6}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CTestApp app;
        app.fakeSettings.values["PseudoTranslating"] = "11111111";
        app.fakeSettings.values["RC Output"] = "111111111";
        CTempDir dir;
        std::string decompiled;
        ASSERT_TRUE(WindresRoundTrip(windres, path, folder, dir.Path(), decompiled)) << decompiled;
        const std::map<int, std::string> source = DecompiledStrings(decompiled);

        CProject project;
        project.SetProperties("P", "V", "1", 0x0409, c.target);
        ASSERT_TRUE(project.AddFiles(CAppRun(), {path}, 0x0409, BinaryParseMode::AnyLanguage));
        CTestPseudoTrans engine;
        engine.outputFolder = dir.Path() + "/out/";
        ASSERT_TRUE(project.PseudoTranslate(CAppRun(), engine));
        const std::string output = engine.outputFolder + "cjk.rc";
        ASSERT_TRUE(WindresRoundTrip(windres, output, folder, dir.Path(), decompiled)) << decompiled;
        const std::map<int, std::string> compiled = DecompiledStrings(decompiled);
        for (int id : c.translated) {
            EXPECT_NE(compiled.at(id), source.at(id)) << id;
            EXPECT_TRUE(HoldsInOrder(compiled.at(id), NonAsciiCharacters(source.at(id))))
                << id << ": " << compiled.at(id);
        }
        for (int id : c.kept)
            EXPECT_EQ(compiled.at(id), source.at(id)) << id;
        int named = 0;
        for (const std::string& line : app.output.Texts(OutputPane::Log))
            if (line.find("it is not pseudo-translated") != std::string::npos) ++named;
        EXPECT_GE(named, static_cast<int>(c.kept.size()));
    }
}
