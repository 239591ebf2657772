// Outside check of pseudo-translated scripts: a script pseudo-translated for a Japanese and for a
// Western target, written by the translated-file writer, compiles with the GNU resource compiler in the
// target's code page, and each string it gives back is our target text read in that code page.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "model/projectinfo.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "platform/core/appcontext.h"
#include "platform/nls/nls.h"
#include "project/pseudotrans.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/pseudotransrun.h"
#include "tests/support/tools.h"

namespace {

namespace fs = std::filesystem;

const char* const kPseudoScript = "STRINGTABLE\r\n"
                                  "BEGIN\r\n"
                                  "  1 \"Open the file\"\r\n"
                                  "  2 \"Are you sure? Yes! Cancel\"\r\n"
                                  "  3 \"&Dialog Box\"\r\n"
                                  "  4 \"Quoted \"\"name\"\" in text\"\r\n"
                                  "  5 \"Yellow Numbers: %d of %s\"\r\n"
                                  "  6 \"x\"\r\n"
                                  "END\r\n";

struct CTargetProject : CProjectInfo {
    explicit CTargetProject(LCID target) : target(target) {}
    LCID GetSourceLcid() const override { return kEnglish; }
    LCID GetTargetLcid() const override { return target; }
    LCID target;
};

// The strings of the STRINGTABLE blocks of a script, by id: the text between the quotes as written
// (windres's own output: from the opening quote, with the L of a wide string).
std::map<int, std::string> ScriptStrings(const std::string& script, bool wide) {
    std::map<int, std::string> out;
    const std::regex entry(wide ? R"re(^\s*(\d+),?\s+(L?"(.*))"\s*$)re" : R"re(^\s*(\d+)\s+"(.*)"\s*$)re");
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, entry)) out[std::stoi(m[1])] = m[2];
    }
    return out;
}

// Our text of a string as the compiler reads it: a doubled quote as one, in the target's code page.
std::u16string DecodeOurs(const std::string& text, unsigned codePage) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
    }
    return nls::ToWide(codePage, bytes).value_or(u"?");
}

} // namespace

TEST(PseudoWindres, TranslatedScriptsCompileInTheTargetCodePage) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    for (const auto& [target, codePage] : {std::pair{LCID(0x0411), 932u}, std::pair{LCID(0x0407), 1252u}}) {
        CTestApp app;
        app.fakeSettings.values["PseudoTranslating"] = "11111111";
        app.fakeSettings.values["RC Output"] = "111111111";
        CTargetProject project(target);
        const CProjectInfo* previous = std::exchange(AfxGetAppContext()->openProject, &project);
        CTempDir dir;
        fs::create_directories(dir.Path() + "/src");
        const std::string source = dir.Path() + "/src/strings.rc";
        WriteFileBytes(source, kPseudoScript);
        CResourceStore store(kEnglish, false);
        ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(source));
        CTestPseudoTrans engine;
        store.PseudoTranslate(CAppRun(), engine);
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/src");
        store.AddReplacements(set);
        ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
        AfxGetAppContext()->openProject = previous;

        std::string written;
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path() + "/out"))
            if (entry.is_regular_file()) written = entry.path().string();
        ASSERT_FALSE(written.empty());
        const std::string res = dir.File("out.res"), back = dir.File("back.rc");
        const ToolRun compile =
            RunWithTimeout({windres, "-c", std::to_string(codePage), "-i", written, "-O", "res", "-o", res},
                           60, {}, {}, true);
        ASSERT_EQ(compile.exitCode, 0) << compile.out;
        const ToolRun decompile =
            RunWithTimeout({windres, "-i", res, "-O", "rc", "-o", back}, 60, {}, {}, true);
        ASSERT_EQ(decompile.exitCode, 0) << decompile.out;

        const auto ours = ScriptStrings(ReadFileBytes(written), false);
        const auto theirs = ScriptStrings(ReadFileBytes(back), true);
        ASSERT_EQ(ours.size(), 6u) << ReadFileBytes(written);
        ASSERT_EQ(theirs.size(), ours.size()) << ReadFileBytes(back);
        for (const auto& [id, text] : ours) {
            EXPECT_NE(text, ScriptStrings(kPseudoScript, false).at(id)) << "not translated: " << id;
            // windres's text from its opening quote (after the L of a wide string).
            const std::string& back = theirs.at(id);
            const bool wideString = back.rfind("L\"", 0) == 0;
            EXPECT_EQ(DecodeWindresText(back.substr(wideString ? 2 : 1), wideString, codePage),
                      DecodeOurs(text, codePage))
                << codePage << " string " << id;
        }
    }
}
