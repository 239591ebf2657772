// Scripts in other code pages than their language's, and UTF-16 scripts: their texts are read in the
// project's page, and a translated copy is written in the code page (and encoding) in force where each
// text stands, so that windres compiles every translated text whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "platform/nls/nls.h"
#include "platform/nls/textencoding.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/tools.h"

namespace {

std::string Latin1(const std::string& utf8) {
    return nls::FromUtf8(1252, utf8).value();
}

struct CFile {
    std::string name;
    std::string bytes;
};

// A project's work on a script: parsed in `source`, the entries given translated (by their order in the
// store, as quoted texts in the target's own page), written into `out`.
struct CTranslatedScript {
    CTestApp app;
    CTempDir dir;
    CResourceStore store;

    CTranslatedScript(const std::vector<CFile>& files, LCID source) : store(source, false) {
        std::filesystem::create_directories(dir.File("src"));
        for (const CFile& file : files)
            WriteFileBytes(dir.File("src/" + file.name), file.bytes);
        app.fakeSettings.values["RC Output"] = "111111111";
        EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("src/" + files.front().name)));
    }
    std::string Source(std::size_t entry) {
        return static_cast<CStringTableString*>(store.GetResources(TypeStringTable).at(entry))
            ->GetText()
            .GetSource()
            .GetText();
    }
    void Translate(std::size_t entry, const std::string& quoted, LCID target) {
        CTextPiece piece;
        piece.SetText(quoted);
        piece.SetLanguage(target);
        static_cast<CStringTableString*>(store.GetResources(TypeStringTable).at(entry))
            ->GetText()
            .SetTarget(CAppRun(), piece);
    }
    std::string Write(const std::string& name) {
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.File("src"));
        store.AddReplacements(set);
        set.WriteFiles(dir.File("out"));
        return ReadFileBytes(dir.File("out/" + name));
    }
    // The copy as a project opened from its file writes it: without the parse's notes of the page in
    // force, which its scripts are searched for.
    std::string WriteSearched(const std::string& name) {
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.File("src"));
        store.AddReplacements(set);
        set.SetCodePageMap(nullptr);
        set.WriteFiles(dir.File("searched"));
        return ReadFileBytes(dir.File("searched/" + name));
    }
    // windres's strings of the translated copy (a UTF-16 copy handed over as UTF-8).
    std::map<int, std::string> Compiled(const std::string& name) {
        const std::string windres = FindTool("x86_64-w64-mingw32-windres");
        if (windres.empty()) return {};
        std::string decompiled;
        EXPECT_TRUE(
            WindresRoundTrip(windres, dir.File("out/" + name), dir.File("src"), dir.Path(), decompiled))
            << decompiled;
        return DecompiledStrings(decompiled);
    }
};

std::string Utf16(const std::string& utf8, nls::TextEncoding encoding) {
    return nls::EncodeUtf16("\xEF\xBB\xBF" + utf8, encoding);
}

const std::string kOpen = "Neues &Fenster \xC3\xB6"
                          "ffnen (gr\xC3\xB6\xC3\x9F"
                          "er)"; // UTF-8
const std::string kUndo = "R\xC3\xBC"
                          "ckg\xC3\xA4ngig"; // UTF-8

} // namespace

// A translated text is written in the code page in force where it stands (a pragma, a UTF-8 byte-order
// mark, a pragma switching mid-file or in an include, "DEFAULT"), and the source texts of a UTF-8
// region are read into the language's page: the project sees "Rückgängig", windres compiles each
// translation whole.
TEST(ScriptEncoding, TranslationsAreWrittenInTheCodePageInForce) {
    const std::string table = "STRINGTABLE\r\nBEGIN\r\n  1 \"" + kUndo + "\"\r\nEND\r\n";
    struct Case {
        const char* name;
        std::vector<CFile> files;
        std::vector<int> ids;   // the entries, in store order
        std::string translated; // the file that holds them
    } cases[] = {
        {"pragma", {{"main.rc", "#pragma code_page(65001)\r\n" + table}}, {1}, "main.rc"},
        {"byte-order mark", {{"main.rc", "\xEF\xBB\xBF" + table}}, {1}, "main.rc"},
        {"pragma mid-file, DEFAULT, another page",
         {{"main.rc", "#pragma code_page(65001)\r\n" + table +
                          "#pragma code_page(DEFAULT)\r\nSTRINGTABLE\r\nBEGIN\r\n  2 \"" + Latin1(kUndo) +
                          "\"\r\nEND\r\n#pragma code_page(1252)\r\nSTRINGTABLE\r\nBEGIN\r\n  3 \"" +
                          Latin1(kUndo) + "\"\r\nEND\r\n"}},
         {1, 2, 3},
         "main.rc"},
        {"pragma in an include",
         {{"main.rc", "#include \"strings.rc\"\r\n"}, {"strings.rc", "#pragma code_page(65001)\r\n" + table}},
         {1},
         "strings.rc"},
        {"pragma carried into an include",
         {{"main.rc", "#pragma code_page(65001)\r\n#include \"strings.rc\"\r\n"}, {"strings.rc", table}},
         {1},
         "strings.rc"},
        {"pragma carried out of an include",
         {{"main.rc", "#include \"page.h\"\r\n" + table}, {"page.h", "#pragma code_page(65001)\r\n"}},
         {1},
         "main.rc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTranslatedScript script(c.files, kEnglish);
        ASSERT_EQ(script.store.GetResources(TypeStringTable).size(), c.ids.size());
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(script.Source(i), "\"" + Latin1(kUndo) + "\"");
            script.Translate(i, "\"" + Latin1(kOpen) + "\"", kGerman);
        }
        const std::string copy = script.Write(c.translated);
        EXPECT_NE(copy.find("  1 \"" + kOpen + "\""), std::string::npos) << copy;
        if (c.ids.size() == 3) {
            EXPECT_NE(copy.find("  2 \"" + Latin1(kOpen) + "\""), std::string::npos) << copy;
            EXPECT_NE(copy.find("  3 \"" + Latin1(kOpen) + "\""), std::string::npos) << copy;
        }
        // The main script's copy is compiled, its include's copy beside it.
        if (c.translated != c.files.front().name) {
            std::filesystem::copy_file(script.dir.File("src/" + c.files.front().name),
                                       script.dir.File("out/" + c.files.front().name),
                                       std::filesystem::copy_options::skip_existing);
        }
        const std::map<int, std::string> compiled = script.Compiled(c.files.front().name);
        for (int id : c.ids)
            if (!compiled.empty()) {
                EXPECT_EQ(compiled.at(id), kOpen) << id;
            }
    }
}

// A "#pragma code_page" line in a branch not taken is dropped, as the resource compiler's preprocessor
// drops it; one in a branch taken is applied, also when the branch's #endif ends an include. After a
// UTF-8 pragma, a pragma for 1252 in each conditional: the table after it is written in the page that
// is then in force, read by the project as "Rückgängig", written back and compiled in that page.
TEST(ScriptEncoding, APragmaInABranchNotTakenIsDropped) {
    const auto table = [](const std::string& text, const std::string& head = std::string()) {
        return "STRINGTABLE\r\nBEGIN\r\n" + head + "  1 \"" + text + "\"\r\nEND\r\n";
    };
    const std::string pragma = "#pragma code_page(1252)\r\n";
    struct Case {
        const char* name;
        std::string conditional; // holds the pragma for 1252
        bool applied;
        // Where the conditional stands: before the table, inside it, or at the end of an include that
        // the table follows.
        enum { BeforeTable, InTable, EndingInclude } where = BeforeTable;
    } cases[] = {
        {"#if 0", "#if 0\r\n" + pragma + "#endif\r\n", false},
        {"#ifdef of an undefined name", "#ifdef UNDEFINED_NAME\r\n" + pragma + "#endif\r\n", false},
        {"#else of a branch taken", "#if 1\r\n#else\r\n" + pragma + "#endif\r\n", false},
        {"#elif after a branch taken", "#ifndef UNDEFINED_NAME\r\n#elif 1\r\n" + pragma + "#endif\r\n",
         false},
        {"nested in a branch not taken", "#if 0\r\n#if 1\r\n" + pragma + "#endif\r\n#endif\r\n", false},
        {"two pragmas, one in each branch",
         "#if 0\r\n#pragma code_page(932)\r\n#else\r\n" + pragma + "#endif\r\n", true},
        {"#if 1", "#if 1\r\n" + pragma + "#endif\r\n", true},
        {"#else of a branch not taken", "#ifdef UNDEFINED_NAME\r\n#else\r\n" + pragma + "#endif\r\n", true},
        {"a name the script defines as 0",
         "#define WITH_LATIN 0\r\n#if WITH_LATIN\r\n" + pragma + "#endif\r\n", false},
        {"a name the script defines", "#define WITH_LATIN\r\n#ifdef WITH_LATIN\r\n" + pragma + "#endif\r\n",
         true},
        {"a name the script undefines",
         "#define WITH_LATIN\r\n#undef WITH_LATIN\r\n#ifdef WITH_LATIN\r\n" + pragma + "#endif\r\n", false},
        {"#if 0 in the table", "#if 0\r\n" + pragma + "#endif\r\n", false, Case::InTable},
        {"#if 0 at the end of an include", "#if 0\r\n" + pragma + "#endif\r\n", false, Case::EndingInclude},
        {"#else at the end of an include", "#if 0\r\n#else\r\n" + pragma + "#endif\r\n", true,
         Case::EndingInclude},
        {"after a branch not taken, at the end of an include", "#if 0\r\n#endif\r\n" + pragma, true,
         Case::EndingInclude},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string undo = c.applied ? Latin1(kUndo) : kUndo;
        std::vector<CFile> files;
        if (c.where == Case::EndingInclude)
            files = {{"main.rc", "#pragma code_page(65001)\r\n#include \"inc.rc\"\r\n" + table(undo)},
                     {"inc.rc", c.conditional}};
        else if (c.where == Case::InTable)
            files = {{"main.rc", "#pragma code_page(65001)\r\n" + table(undo, c.conditional)}};
        else
            files = {{"main.rc", "#pragma code_page(65001)\r\n" + c.conditional + table(undo)}};
        CTranslatedScript script(files, kEnglish);
        ASSERT_EQ(script.store.GetResources(TypeStringTable).size(), 1u);
        EXPECT_EQ(script.Source(0), "\"" + Latin1(kUndo) + "\"");
        const DWORD main = FindFileKey(script.dir.File("src/main.rc"));
        const int tableLine =
            1 + static_cast<int>(std::count(files[0].bytes.begin(), files[0].bytes.end(), '\n')) - 2;
        EXPECT_EQ(script.store.GetCodePageMap().PageAt(main, static_cast<std::uint32_t>(tableLine), 1),
                  c.applied ? 1252 : 65001);
        script.Translate(0, "\"" + Latin1(kOpen) + "\"", kGerman);
        const std::string copy = script.Write("main.rc");
        EXPECT_NE(copy.find("  1 \"" + (c.applied ? Latin1(kOpen) : kOpen) + "\""), std::string::npos)
            << copy;
        if (c.where == Case::EndingInclude) WriteFileBytes(script.dir.File("out/inc.rc"), c.conditional);
        const std::map<int, std::string> compiled = script.Compiled("main.rc");
        if (!compiled.empty()) {
            EXPECT_EQ(compiled.at(1), kOpen);
        }
        // A project opened from its file searches its scripts for the page in force: the same copy.
        EXPECT_EQ(script.WriteSearched("main.rc"), copy);
    }
}

// UTF-16 scripts in either byte order are read (their texts in the language's page) and their copies
// are written in the same encoding with the same byte-order mark, byte for byte outside the translated
// text; windres, handed the copy as UTF-8, compiles the translation whole.
TEST(ScriptEncoding, Utf16ScriptsAreReadAndWrittenInTheirEncoding) {
    const std::string script = "// \xF0\x9F\x98\x80 comment\r\nSTRINGTABLE\r\nBEGIN\r\n  1 \"" + kUndo +
                               "\"\r\n  2 \"Same\"\r\nEND\r\n";
    for (nls::TextEncoding encoding : {nls::TextEncoding::Utf16LE, nls::TextEncoding::Utf16BE}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        CTranslatedScript project({{"wide.rc", Utf16(script, encoding)}}, kEnglish);
        ASSERT_EQ(project.store.GetResources(TypeStringTable).size(), 2u);
        EXPECT_EQ(project.Source(0), "\"" + Latin1(kUndo) + "\"");
        EXPECT_EQ(project.Source(1), "\"Same\"");
        project.Translate(0, "\"" + Latin1(kOpen) + "\"", kGerman);
        std::string expected = script;
        expected.replace(expected.find(kUndo), kUndo.size(), kOpen);
        EXPECT_EQ(project.Write("wide.rc"), Utf16(expected, encoding));
        const std::map<int, std::string> compiled = project.Compiled("wide.rc");
        if (!compiled.empty()) {
            EXPECT_EQ(compiled.at(1), kOpen);
        }
    }
}

// A translation the code page in force cannot hold is reported in the Log with the resource, the file
// and the line;
// bytes of a text that are not valid in the page in force are kept byte for byte and reported.
TEST(ScriptEncoding, CharactersThePageCannotHoldAndInvalidBytesAreReported) {
    {
        CTranslatedScript project(
            {{"main.rc", "#pragma code_page(1252)\r\nSTRINGTABLE\r\nBEGIN\r\n  1 \"Open\"\r\nEND\r\n"}},
            kEnglish);
        project.Translate(0, "\"" + nls::FromUtf8(932, "\xE9\x96\x8B\xE3\x81\x8F").value() + "\"", kJapanese);
        project.Write("main.rc");
        bool reported = false;
        for (const std::string& line : project.app.output.Texts(OutputPane::Log))
            if (line.find("Resource 1,") != std::string::npos && line.find("line 4") != std::string::npos &&
                line.find("1252") != std::string::npos)
                reported = true;
        EXPECT_TRUE(reported);
    }
    {
        // "Tést" in Latin-1 bytes under a UTF-8 pragma.
        CTranslatedScript project(
            {{"main.rc", "#pragma code_page(65001)\r\nSTRINGTABLE\r\nBEGIN\r\n  1 \"T\xE9st\"\r\nEND\r\n"}},
            kEnglish);
        EXPECT_EQ(project.Source(0), "\"T\xE9st\"");
        bool reported = false;
        for (const std::string& line : project.app.output.Texts(OutputPane::ParseErrors))
            if (line.find("65001") != std::string::npos) reported = true;
        EXPECT_TRUE(reported);
    }
}

// A UTF-8 script read as Japanese (code page 932) without a pragma: a text whose last byte is a lead
// byte of 932 keeps it, in a quoted text, a string table, a joined text, and is reported.
TEST(ScriptEncoding, ALoneLeadByteBeforeTheClosingQuoteIsKept) {
    const std::string test =
        "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"; // UTF-8 "テスト": 0x88 is a 932 lead byte
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"string table", "STRINGTABLE\r\nBEGIN\r\n  1 \"" + test + "\"\r\nEND\r\n"},
        {"joined", "STRINGTABLE\r\nBEGIN\r\n  1 \"a\" \"" + test + "\"\r\nEND\r\n"},
        {"menu", "1 MENU\r\nBEGIN\r\n  MENUITEM \"" + test + "\", 100\r\nEND\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTranslatedScript project({{"main.rc", c.script}}, kJapanese);
        bool reported = false;
        for (const std::string& line : project.app.output.Texts(OutputPane::ParseErrors))
            if (line.find("932") != std::string::npos) reported = true;
        EXPECT_TRUE(reported);
        if (project.store.GetResources(TypeStringTable).empty()) continue;
        const std::string source = project.Source(0);
        EXPECT_EQ(source.substr(source.size() - test.size() - 1), test + "\"");
    }
}

// The parse notes where the page in force changes (file, position, page), into an include and back out
// of it, and the writer takes the page from those notes: a "#pragma code_page" line inside a comment
// changes nothing, as for the resource compiler, and the translation under the UTF-8 pragma before it
// is written (and compiled) in UTF-8.
TEST(ScriptEncoding, TheWriterTakesThePageInForceFromTheParse) {
    const std::string table = "STRINGTABLE\r\nBEGIN\r\n  1 \"" + kUndo + "\"\r\nEND\r\n";
    struct Case {
        const char* name;
        std::string between; // after the UTF-8 pragma, before the table
    } cases[] = {
        {"pragma in a block comment", "/*\r\n#pragma code_page(1252)\r\n*/\r\n"},
        {"pragma in a comment of two lines' start", "/* one\r\n   #pragma code_page(932) */\r\n"},
        {"conditional in a block comment",
         "#pragma code_page(1252)\r\n/*\r\n#if 0\r\n*/\r\n#pragma code_page(65001) // /*\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTranslatedScript script({{"main.rc", "#pragma code_page(65001)\r\n" + c.between + table}}, kEnglish);
        ASSERT_EQ(script.store.GetResources(TypeStringTable).size(), 1u);
        EXPECT_EQ(script.Source(0), "\"" + Latin1(kUndo) + "\"");
        script.Translate(0, "\"" + Latin1(kOpen) + "\"", kGerman);
        const std::string copy = script.Write("main.rc");
        EXPECT_NE(copy.find("  1 \"" + kOpen + "\""), std::string::npos) << copy;
        const std::map<int, std::string> compiled = script.Compiled("main.rc");
        if (!compiled.empty()) {
            EXPECT_EQ(compiled.at(1), kOpen);
        }
        EXPECT_EQ(script.WriteSearched("main.rc"), copy);
    }

    CTranslatedScript script({{"main.rc", "#pragma code_page(65001)\r\n#include \"inc.rc\"\r\n" + table +
                                              "#pragma code_page(DEFAULT)\r\n"},
                              {"inc.rc", "// none\r\n#pragma code_page(932)\r\n"}},
                             kEnglish);
    const CCodePageMap& pages = script.store.GetCodePageMap();
    const DWORD main = FindFileKey(script.dir.File("src/main.rc"));
    const DWORD inc = FindFileKey(script.dir.File("src/inc.rc"));
    EXPECT_EQ(pages.PageAt(main, 1, 1), 0);
    EXPECT_EQ(pages.PageAt(main, 2, 1), 65001);
    EXPECT_EQ(pages.PageAt(inc, 1, 1), 65001); // carried into the include
    EXPECT_EQ(pages.PageAt(inc, 3, 1), 932);
    EXPECT_EQ(pages.PageAt(main, 5, 1), 932); // and out of it
    EXPECT_EQ(pages.PageAt(main, 8, 1), 0);   // DEFAULT

    // A project opened from its file has no notes of a parse: its scripts are searched for their
    // pragmas, with the same copy as the result.
    script.Translate(0, "\"" + nls::FromUtf8(932, "\xE9\x96\x8B\xE3\x81\x8F").value() + "\"", kJapanese);
    const std::string noted = script.Write("main.rc");
    EXPECT_NE(noted.find(nls::FromUtf8(932, "\xE9\x96\x8B\xE3\x81\x8F").value()), std::string::npos);
    EXPECT_EQ(script.WriteSearched("main.rc"), noted);
}

// The search of a script opened from its project file reads it a block at a time: a pragma whose word
// stands across two blocks, behind a megabyte of comments, is found as the parse found it.
TEST(ScriptEncoding, TheSearchFindsAPragmaAcrossItsBlocks) {
    constexpr std::size_t kBlockBytes = std::size_t(1) << 20;
    const std::string pragma = "#pragma code_page(65001)\r\n";
    // The comment lines end so that the block ends inside "code_page".
    const std::size_t pragmaStart = kBlockBytes - 4 - pragma.find("code_page");
    std::string padding;
    const std::string line = "// " + std::string(60, 'x') + "\r\n";
    while (padding.size() + line.size() < pragmaStart - 8)
        padding += line;
    padding += "//" + std::string(pragmaStart - padding.size() - 4, 'y') + "\r\n";
    ASSERT_EQ(padding.size(), pragmaStart);
    const std::string table = "STRINGTABLE\r\nBEGIN\r\n  1 \"" + kUndo + "\"\r\nEND\r\n";
    CTranslatedScript script({{"main.rc", padding + pragma + table}}, kEnglish);
    ASSERT_EQ(script.store.GetResources(TypeStringTable).size(), 1u);
    script.Translate(0, "\"" + Latin1(kOpen) + "\"", kGerman);
    const std::string copy = script.WriteSearched("main.rc");
    EXPECT_NE(copy.find("  1 \"" + kOpen + "\""), std::string::npos);
    EXPECT_EQ(copy, script.Write("main.rc"));
}

// A pragma on the line after an #include comes into force after the included file, as the resource
// compiler reads them: the include's texts are read and written in the page before it.
TEST(ScriptEncoding, APragmaAfterAnIncludeFollowsTheIncludedFile) {
    const auto table = [](int id, const std::string& text) {
        return "STRINGTABLE\r\nBEGIN\r\n  " + std::to_string(id) + " \"" + text + "\"\r\nEND\r\n";
    };
    CTranslatedScript script({{"main.rc", "#pragma code_page(1252)\r\n#include \"strings.rc\"\r\n"
                                          "#pragma code_page(65001)\r\n" +
                                              table(2, kUndo)},
                              {"strings.rc", table(1, Latin1(kUndo))}},
                             kEnglish);
    ASSERT_EQ(script.store.GetResources(TypeStringTable).size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(script.Source(i), "\"" + Latin1(kUndo) + "\"") << i;
        script.Translate(i, "\"" + Latin1(kOpen) + "\"", kGerman);
    }
    const std::string strings = script.Write("strings.rc");
    const std::string main = ReadFileBytes(script.dir.File("out/main.rc"));
    EXPECT_NE(strings.find("  1 \"" + Latin1(kOpen) + "\""), std::string::npos) << strings;
    EXPECT_NE(main.find("  2 \"" + kOpen + "\""), std::string::npos) << main;
    const std::map<int, std::string> compiled = script.Compiled("main.rc");
    if (!compiled.empty()) {
        EXPECT_EQ(compiled.at(1), kOpen);
        EXPECT_EQ(compiled.at(2), kOpen);
    }
    EXPECT_EQ(script.WriteSearched("strings.rc"), strings);
    EXPECT_EQ(ReadFileBytes(script.dir.File("searched/main.rc")), main);
}
