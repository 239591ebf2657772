// Scripts that rely on what the resource compiler's C preprocessor does: conditions with every operator,
// #define values with more after a quoted text, macros that stand for parts of statements or whole
// resources. Each fixture of tests/fixtures/preprocessor gives the resources windres makes of it, and an
// untranslated regeneration compiles to the same resources as the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/dialogresource.h"
#include "model/stringtable.h"
#include "model/textfuncs.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// The fixtures copied into a folder of their own, so that a regeneration can be written beside them.
std::string CopyFixtures(const CTempDir& dir) {
    const std::string folder = dir.File("src");
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(FixturePath("preprocessor")))
        fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    return folder;
}

} // namespace

// Every fixture parses without an Error line, to the resources windres compiles, and its untranslated
// regeneration decompiles byte for byte as the script does.
TEST(Preprocessor, FixturesGiveTheResourceCompilersResources) {
    const char* fixtures[] = {"ifoperators.rc", "definetail.rc", "joinedsuffix.rc",
                              "macrostyle.rc",  "appversion.rc", "pasting.rc"};
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    CTempDir dir;
    const std::string folder = CopyFixtures(dir);
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        CTestApp app;
        CResourceStore store(0x409, false);
        const std::string script = folder + "/" + name;
        EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(script));
        for (const std::string& line : app.output.Texts(OutputPane::ParseErrors))
            EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
        CAppRun run;
        CReplaceListSet same(run, nullptr, folder);
        store.AddReplacements(same);
        same.AddFile(script);
        const std::string out = dir.File(std::string("out-") + name);
        same.WriteFiles(out);
        if (windres.empty()) continue;
        std::string compiled, regenerated;
        const std::string work = dir.File(std::string("work-") + name);
        fs::create_directories(work + "/regen");
        ASSERT_TRUE(WindresRoundTrip(windres, script, folder, work, compiled)) << compiled;
        EXPECT_EQ(CountStore(store), CountDecompiled(compiled)) << compiled;
        ASSERT_TRUE(WindresRoundTrip(windres, out + "/" + name, folder, work + "/regen", regenerated))
            << regenerated;
        EXPECT_EQ(regenerated, compiled);
    }
    if (windres.empty()) GTEST_SKIP() << "windres is not installed: only the parse was checked";
}

// A text followed by #define names with quoted values reads as the texts joined, and its span runs over
// the names, so that a translation replaces all of it.
TEST(Preprocessor, NamesAfterATextJoinIt) {
    CTestApp app;
    CResourceStore store(0x409, false);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(FixturePath("preprocessor/joinedsuffix.rc")));
    ASSERT_EQ(store.GetResources(TypeStringTable).size(), 2u);
    const CTextPiece& text =
        static_cast<CStringTableString*>(store.GetResources(TypeStringTable).front())->GetText();
    std::string shown = text.GetText();
    UnescapeText(shown, 0x409);
    EXPECT_EQ(shown, "\"Version 1.0 (abc123)\"");
    EXPECT_EQ(text.GetStartLine(), 12u);
    EXPECT_EQ(text.GetStartOffset(), 8u);
    EXPECT_EQ(text.GetEndOffset(), 8u + std::string("\"Version 1.0\" SUFFIX").size());
    auto* dialog = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    std::string caption = dialog->GetCaption().GetText();
    UnescapeText(caption, 0x409);
    EXPECT_EQ(caption, "\"About (abc123)\"");
}

namespace {
// The version value whose text is `text`, of the store's version resources.
const CUserResourceString* FindVersionValue(const CResourceStore& store, const std::string& text) {
    for (const auto* resource : store.GetResources(TypeVersionInfo)) {
        for (const auto& [key, block] : static_cast<const CVersionInfoResource*>(resource)->Blocks)
            for (const auto& value : block->Values)
                if (value && value->piece.GetSymbolOrText() == text) return value.get();
    }
    return nullptr;
}
} // namespace

// A text given as an argument of a macro stands at the macro's use and is translated there; a text of the
// macro's own body is named by a #define entry at its place in the header, which is translated there.
TEST(Preprocessor, MacroTextsAreTranslatedWhereTheyAreWritten) {
    CTestApp app;
    CTempDir dir;
    const std::string folder = CopyFixtures(dir);
    const std::string script = folder + "/appversion.rc";
    CResourceStore store(0x409, false);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(script));
    ASSERT_EQ(store.GetResources(TypeVersionInfo).size(), 2u);
    const CUserResourceString* description = FindVersionValue(store, "\"My Program\"");
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->piece.HasPosition(TestFiles()));
    EXPECT_EQ(description->piece.GetStartLine(), 5u);
    EXPECT_EQ(description->piece.GetStartOffset(), 13u);
    EXPECT_EQ(description->piece.GetEndOffset(), 13u + std::string("\"My Program\"").size());
    EXPECT_FALSE(description->piece.IsLocked());
    // The body's text shows its value, and is translated only through its entry.
    const CUserResourceString* company = FindVersionValue(store, "\"Example Company\"");
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(company->piece.IsSymbol());
    EXPECT_EQ(company->piece.GetWordCount(true), 0);
    ASSERT_EQ(store.GetResources(TypeHashDefine).size(), 1u);
    auto* entry = static_cast<CHashDefineResource*>(store.GetResources(TypeHashDefine).front());
    EXPECT_EQ(entry->GetIdentifier().GetText(), "APP_VERSION");
    EXPECT_EQ(entry->GetState(), 1);
    const CTextPiece& value = entry->GetText();
    EXPECT_EQ(value.GetText(), "\"Example Company\"");
    EXPECT_EQ(value.GetFileName(TestFiles()), folder + "/appversion.h");
    EXPECT_EQ(value.GetStartLine(), 13u);
    EXPECT_EQ(value.GetStartOffset(), 34u);
    for (const std::string& line : app.output.Texts(OutputPane::ParseErrors))
        EXPECT_EQ(line.find("comes from the body of the macro"), std::string::npos) << line;

    CAppRun run;
    CReplaceListSet set(run, nullptr, folder);
    set.AddFile(script);
    set.AddFile(folder + "/appversion.h");
    CTextPiece translation = description->piece;
    translation.SetText("\"Mein Programm\"");
    set.AddReplacement(description->piece, translation);
    translation = value;
    translation.SetText("\"Beispielfirma\"");
    set.AddReplacement(value, translation);
    set.WriteFiles(dir.File("out"));
    const std::string written = ReadFileBytes(dir.File("out/appversion.rc"));
    EXPECT_NE(written.find("APP_VERSION(\"Mein Programm\", \"myprog\")"), std::string::npos) << written;
    const std::string header = ReadFileBytes(dir.File("out/appversion.h"));
    EXPECT_NE(header.find("VALUE \"CompanyName\", \"Beispielfirma\" \\\n"), std::string::npos) << header;
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) return;
    fs::copy_file(folder + "/consts.h", dir.File("out/consts.h"));
    std::string decompiled;
    ASSERT_TRUE(
        WindresRoundTrip(windres, dir.File("out/appversion.rc"), dir.File("out"), dir.Path(), decompiled))
        << decompiled;
    EXPECT_NE(decompiled.find("VALUE \"FileDescription\", \"Mein Programm\""), std::string::npos)
        << decompiled;
    EXPECT_NE(decompiled.find("VALUE \"CompanyName\", \"Beispielfirma\""), std::string::npos) << decompiled;
}

// A macro used twice gives its body's text one entry, so that one translation is written once; a text
// that no file holds (made by #) stays read-only with a note.
TEST(Preprocessor, MacroBodyTextUsedTwiceHasOneEntry) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("twice.rc"), "#define OK_BUTTON(id) DEFPUSHBUTTON \"OK\", id, 5, 5, 40, 14\n"
                                         "#define LABEL(x) LTEXT #x, 3, 5, 25, 40, 8\n"
                                         "1 DIALOG 0, 0, 100, 50\nBEGIN\n  OK_BUTTON(1)\n  LABEL(Name)\nEND\n"
                                         "2 DIALOG 0, 0, 100, 50\nBEGIN\n  OK_BUTTON(2)\nEND\n");
    CResourceStore store(0x409, false);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("twice.rc")));
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 2u);
    ASSERT_EQ(store.GetResources(TypeHashDefine).size(), 1u);
    const CTextPiece& value =
        static_cast<CHashDefineResource*>(store.GetResources(TypeHashDefine).front())->GetText();
    EXPECT_EQ(value.GetStartLine(), 1u);
    EXPECT_EQ(value.GetStartOffset(), 37u);
    for (const CResourceObject* resource : store.GetResources(TypeDialog)) {
        const auto* dialog = static_cast<const CDialogResource*>(resource);
        const CTransPiece& text = dialog->GetItems().front()->GetText();
        EXPECT_TRUE(text.IsSymbol());
        EXPECT_EQ(text.GetSymbolOrText(), "\"OK\"");
    }
    const auto* first = static_cast<const CDialogResource*>(store.GetResources(TypeDialog).front());
    const CTransPiece& label = first->GetItems().back()->GetText();
    EXPECT_EQ(label.GetText(), "\"Name\"");
    EXPECT_TRUE(label.IsLocked());
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    EXPECT_NE(
        std::find(errors.begin(), errors.end(),
                  "Note: The text \"Name\" comes from the body of the macro LABEL, not from the script: "
                  "it is shown read-only."),
        errors.end());
}

namespace {
// The text of a piece as the compiled resource holds it: escapes resolved, without its quotes.
std::string ResourceText(const CTextPiece& piece) {
    std::string text = piece.GetSymbolOrText();
    UnescapeText(text, 0x409);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}
} // namespace

// # makes a quoted text of an argument (after the names in it are expanded, when it passes through another
// macro) and ## pastes two tokens into one, as the preprocessor does: the texts and identifiers are
// those windres compiles.
TEST(Preprocessor, StringizingAndPastingGiveThePreprocessorsTokens) {
    CTestApp app;
    CResourceStore store(0x409, false);
    const std::string script = FixturePath("preprocessor/pasting.rc");
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(script));
    std::map<int, std::string> strings;
    for (const CResourceObject* resource : store.GetResources(TypeStringTable)) {
        const auto* entry = static_cast<const CStringTableString*>(resource);
        strings[std::atoi(std::string(entry->GetIdentifier().GetSymbolOrText()).c_str())] =
            ResourceText(entry->GetText());
    }
    const std::map<int, std::string> expected = {
        {1, "2"}, {2, "VER_MINOR"}, {3, "spaced out words"}, {7, "Pasted name"}, {40, "Pasted number"}};
    EXPECT_EQ(strings, expected);
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 1u);
    const auto* dialog = static_cast<const CDialogResource*>(store.GetResources(TypeDialog).front());
    EXPECT_EQ(ResourceText(dialog->GetCaption()), "Stringized caption");
    ASSERT_EQ(dialog->GetItems().size(), 3u);
    EXPECT_EQ(ResourceText(dialog->GetItems()[0]->GetText()), "First label");
    EXPECT_EQ(ResourceText(dialog->GetItems()[1]->GetText()), "\"Quoted\" label");
    EXPECT_TRUE(dialog->GetItems()[1]->GetText().IsLocked());
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "windres is not installed: only the parse was checked";
    CTempDir dir;
    std::string compiled;
    ASSERT_TRUE(WindresRoundTrip(windres, script, FixturePath("preprocessor"), dir.Path(), compiled))
        << compiled;
    EXPECT_EQ(DecompiledStrings(compiled), expected) << compiled;
    EXPECT_NE(compiled.find("CAPTION \"Stringized caption\""), std::string::npos) << compiled;
    EXPECT_NE(compiled.find("LTEXT \"\"\"Quoted\"\" label\", 100,"), std::string::npos) << compiled;
}

// A construct the grammar cannot take is an Error line at its place, and the parse goes on at the next
// statement: the resources after it are those windres compiles of the script without the broken parts
// (a dialog whose body breaks is kept as far as it was read).
TEST(Preprocessor, ParseResumesAfterABrokenConstruct) {
    const std::string before = "STRINGTABLE\nBEGIN\n  1 \"One\"\n  2 \"Two\"\nEND\n";
    const std::string after = "10 DIALOG 0, 0, 100, 50\nCAPTION \"After\"\nBEGIN\n"
                              "  PUSHBUTTON \"OK\", 1, 5, 5, 40, 14\n  LTEXT \"Text\", 2, 5, 25, 40, 8\nEND\n"
                              "STRINGTABLE\nBEGIN\n  3 \"Three\"\nEND\n";
    const std::string broken = "NOT_A_STATEMENT\n11 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n"         // lines 6 to 9
                               "12 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"X\" 1 2\nEND\n"; // 10 to 13
    CTempDir dir;
    WriteFileBytes(dir.File("good.rc"), before + "12 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n" + after);
    WriteFileBytes(dir.File("bad.rc"), before + broken + after);
    CTestApp app;
    CResourceStore store(0x409, false);
    CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("bad.rc"));

    std::vector<std::string> errors;
    for (const RecordedRow& row : app.output.rows)
        if (row.pane == OutputPane::ParseErrors && row.text.rfind("Error: Unexpected text: ", 0) == 0)
            errors.push_back(row.location.value_or(""));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("line 7, column 4 in " + dir.File("bad.rc"), 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("line 12, column 20 in " + dir.File("bad.rc"), 0), 0u) << errors[1];

    ASSERT_EQ(store.GetResources(TypeStringTable).size(), 3u);
    ASSERT_EQ(store.GetResources(TypeDialog).size(), 2u);
    std::string caption =
        static_cast<CDialogResource*>(store.GetResources(TypeDialog).back())->GetCaption().GetText();
    EXPECT_EQ(caption, "\"After\"");
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "windres is not installed: only the parse was checked";
    std::string compiled;
    fs::create_directories(dir.File("work"));
    ASSERT_TRUE(WindresRoundTrip(windres, dir.File("good.rc"), dir.Path(), dir.File("work"), compiled))
        << compiled;
    EXPECT_EQ(CountStore(store), CountDecompiled(compiled)) << compiled;
}

// Words that make no resource leave the lexer reading a resource's head; the parse still finds the next
// statement, on the next line.
TEST(Preprocessor, ParseResumesAfterWordsThatMakeNoResource) {
    CTempDir dir;
    WriteFileBytes(dir.File("words.rc"), "#if 1\nFOO BAR BAZ\n#endif\nSTRINGTABLE\nBEGIN\n  2 \"y\"\nEND\n");
    CTestApp app;
    CResourceStore store(0x409, false);
    EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("words.rc")));
    EXPECT_EQ(store.GetResources(TypeStringTable).size(), 1u);
    const auto texts = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind("Error: Unexpected text: BAZ ", 0), 0u) << texts[0];
}

// A statement that begins at the very token the error is at is read: a string table right after a broken
// resource head (of the script or of a script it includes) is kept, and the conditional levels opened before
// an error close where their #else and #endif stand. Words of a header (.h) are no statements, as for the
// resource compiler.
TEST(Preprocessor, ParseResumesAtTheStatementTheErrorIsAt) {
    struct Case {
        const char* name;
        const char* include; // the file the script includes first, and its text
        const char* included;
        const char* script;
        bool error;
        std::size_t conditional; // strings in a branch not taken
        // The Error line, on one line, naming what could stand there; and where it is.
        const char* message = nullptr;
        const char* at = nullptr;
    };
    const char* const table = "STRINGTABLE\nBEGIN\n  1, \"kept\"\nEND\n";
    const Case cases[] = {
        {"words of a header", "words.h", "#define A 1\nFOO BAR\n", table, false, 0},
        {"a dialog head without a body", "empty.h", "",
         "10 DIALOG 0, 0, 10, 10\nSTRINGTABLE\nBEGIN\n  1, \"kept\"\nEND\n", true, 0,
         "Error: Unexpected text: STRINGTABLE Expected CAPTION, BEGIN (dialog), EXSTYLE, STYLE, CLASS, FONT, "
         "or "
         "MENU (in dialogex hdr). Failed to recover.",
         "line 3, column 1 in "},
        {"an included script ends in a dialog head", "head.rc", "10 DIALOG 0, 0, 10, 10\n", table, true, 0,
         "Error: Unexpected text: STRINGTABLE Expected operator, - (minus), , (comma), CAPTION, BEGIN "
         "(dialog), "
         "EXSTYLE, STYLE, CLASS, FONT, or MENU (in dialogex hdr). Failed to recover.",
         "line 2, column 1 in "},
        {"a broken statement in a branch taken", "empty.h", "",
         "#ifdef RC_INVOKED\nFOO BAR BAZ\n#else\nSTRINGTABLE\nBEGIN\n  2, \"not taken\"\nEND\n#endif\n"
         "STRINGTABLE\nBEGIN\n  1, \"kept\"\nEND\n",
         true, 1},
        {"a broken statement before a nested #endif", "empty.h", "",
         "#if 1\n#if 1\nFOO BAR BAZ\n#endif\n#elif 1\nSTRINGTABLE\nBEGIN\n  2, \"not taken\"\nEND\n#endif\n"
         "STRINGTABLE\nBEGIN\n  1, \"kept\"\nEND\n",
         true, 1},
        {"a broken statement in a branch not taken", "empty.h", "",
         "#if 0\nFOO BAR BAZ\n#if 1\n#endif\n#else\nSTRINGTABLE\nBEGIN\n  1, \"kept\"\nEND\n#endif\n", true,
         0},
    };
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        WriteFileBytes(dir.File(c.include), c.included);
        WriteFileBytes(dir.File("script.rc"), "#include \"" + std::string(c.include) + "\"\n" + c.script);
        CTestApp app;
        CResourceStore store(0x409, false);
        CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("script.rc"));
        ASSERT_EQ(store.GetResources(TypeStringTable).size(), 1u);
        EXPECT_EQ(static_cast<CStringTableString*>(store.GetResources(TypeStringTable).front())
                      ->GetText()
                      .GetText(),
                  "\"kept\"");
        EXPECT_EQ(store.GetConditional().size(), c.conditional);
        const auto texts = app.output.Texts(OutputPane::ParseErrors);
        EXPECT_EQ(std::any_of(texts.begin(), texts.end(),
                              [](const std::string& t) { return t.rfind("Error: ", 0) == 0; }),
                  c.error);
        EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.rfind("Error: Unexpected text: #e", 0) == 0;
        })) << texts.back();
        if (c.message) {
            const auto error =
                std::find_if(app.output.rows.begin(), app.output.rows.end(), [](const RecordedRow& r) {
                    return r.pane == OutputPane::ParseErrors && r.text.rfind("Error: ", 0) == 0;
                });
            ASSERT_NE(error, app.output.rows.end());
            EXPECT_EQ(error->text, c.message);
            EXPECT_EQ(error->location.value_or(""), c.at + dir.File("script.rc"));
        }
        if (c.error || windres.empty()) continue;
        std::string compiled;
        ASSERT_TRUE(WindresRoundTrip(windres, dir.File("script.rc"), dir.Path(), dir.Path(), compiled))
            << compiled;
        EXPECT_EQ(CountStore(store), CountDecompiled(compiled)) << compiled;
    }
}
