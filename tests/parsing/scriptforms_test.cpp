// Script forms that real projects use and resource compilers accept: each must parse without stopping
// the rest of the file, and give the resources the compiler makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "model/accel.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/textfuncs.h"
#include "parsing/script/directivelines.h"
#include "parsing/script/rclexer.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/store/storepasses.h"
#include "parsing/translate/replacelist.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// A store parsed from `script` (written as main.rc into `dir`), with the Parse Errors pane's texts.
struct CParsed {
    CTestApp app;
    CResourceStore store{0x409, false};
    bool complete = false;
    std::vector<std::string> errors;

    CParsed(const CTempDir& dir, const std::string& script) {
        WriteFileBytes(dir.File("main.rc"), script);
        complete = CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("main.rc"));
        CStorePasses(CAppRun(), store).ScanRCStatements(); // accelerator tables and images
        errors = app.output.Texts(OutputPane::ParseErrors);
    }
};

CResourceObject* Nth(const CResourceStore::ResourceList& list, std::size_t index) {
    EXPECT_LT(index, list.size());
    return index < list.size() ? *std::next(list.begin(), std::ptrdiff_t(index)) : nullptr;
}

std::string PieceText(const CTextPiece& piece) {
    return piece.GetText();
}

const CMenuPopup& Root(const CResourceStore& store, std::size_t menu = 0) {
    return *static_cast<const CMenuResource*>(Nth(store.GetResources(TypeMenu), menu))->GetRootPopup();
}

} // namespace

TEST(ScriptForms, WideTextsAreReadWhereverAQuotedTextStands) {
    CTempDir dir;
    CParsed p(dir, "1 DIALOGEX 0, 0, 100, 50\n"
                   "CAPTION L\"Wide caption\"\n"
                   "FONT 8, L\"MS Shell Dlg\"\n"
                   "BEGIN\n"
                   "    LTEXT L\"Name:\", 100, 5, 5, 40, 8\n"
                   "END\n"
                   "2 MENU\nBEGIN\n    MENUITEM L\"&Open\", 10\nEND\n"
                   "STRINGTABLE\nBEGIN\n    20, L\"Twenty\"\nEND\n"
                   "3 ACCELERATORS\nBEGIN\n    L\"^S\", 10\nEND\n");
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    ASSERT_EQ(p.store.GetResources(TypeDialog).size(), 1u);
    auto* dialog = static_cast<CDialogResource*>(Nth(p.store.GetResources(TypeDialog), 0));
    EXPECT_EQ(PieceText(dialog->GetCaption()), "\"Wide caption\"");
    EXPECT_EQ(PieceText(dialog->GetFontName()), "\"MS Shell Dlg\"");
    ASSERT_EQ(dialog->GetItems().size(), 1u);
    EXPECT_EQ(PieceText(dialog->GetItems()[0]->GetText()), "\"Name:\"");
    ASSERT_EQ(Root(p.store).Children.size(), 1u);
    EXPECT_EQ(PieceText(Root(p.store).Children[0]->text), "\"&Open\"");
    ASSERT_EQ(p.store.GetResources(TypeStringTable).size(), 1u);
    ASSERT_EQ(p.store.GetResources(TypeAccelerator).size(), 1u);
    auto* table = static_cast<CAccelResource*>(Nth(p.store.GetResources(TypeAccelerator), 0));
    ASSERT_EQ(table->Entries.size(), 1u);
    EXPECT_EQ(PieceText(table->Entries[0]->KeyPiece), "^S");
}

// Separators stay in the menu where the script has them, and no translation ever reaches them.
TEST(ScriptForms, MenuSeparatorsAreItemsOfTheMenu) {
    CTempDir dir;
    CParsed p(dir, "1 MENU\nBEGIN\n"
                   "    POPUP \"&File\"\n    BEGIN\n"
                   "        MENUITEM \"&Open\", 10\n"
                   "        MENUITEM SEPARATOR\n"
                   "        MENUITEM \"E&xit\", 11\n"
                   "        MENUITEM SEPARATOR\n"
                   "    END\n"
                   "    MENUITEM SEPARATOR\n"
                   "    MENUITEM \"&Help\", 12\n"
                   "END\n"
                   "2 MENU\nBEGIN\n"
                   "    POPUP \"&File\"\n    BEGIN\n"
                   "        MENUITEM \"&Open\", 10\n        MENUITEM \"E&xit\", 11\n"
                   "    END\n"
                   "    MENUITEM \"&Help\", 12\n"
                   "END\n");
    EXPECT_TRUE(p.complete);
    const CMenuPopup& root = Root(p.store);
    ASSERT_EQ(root.Children.size(), 3u);
    auto separator = [](const CMenuPart& part) {
        return !part.isPopup && static_cast<const CMenuItem&>(part).IsSeparator();
    };
    const auto& file = static_cast<const CMenuPopup&>(*root.Children[0]);
    ASSERT_EQ(file.Children.size(), 4u);
    EXPECT_EQ(PieceText(file.Children[0]->text), "\"&Open\"");
    EXPECT_TRUE(separator(*file.Children[1]));
    EXPECT_EQ(PieceText(file.Children[2]->text), "\"E&xit\"");
    EXPECT_TRUE(separator(*file.Children[3]));
    EXPECT_FALSE(separator(*file.Children[0]));
    EXPECT_TRUE(separator(*root.Children[1]));
    EXPECT_EQ(PieceText(root.Children[2]->text), "\"&Help\"");
    EXPECT_FALSE(file.Children[1]->text.HasPosition(TestFiles()));
    // The separators add no untranslated text to the menu.
    ASSERT_EQ(p.store.GetResources(TypeMenu).size(), 2u);
    EXPECT_EQ(Nth(p.store.GetResources(TypeMenu), 0)->GetWordCount(true),
              Nth(p.store.GetResources(TypeMenu), 1)->GetWordCount(true));
}

TEST(ScriptForms, AcceleratorTablesReadEntriesWithoutOptionsAndSkipComments) {
    CTempDir dir;
    CParsed p(dir, "1 ACCELERATORS\nBEGIN\n"
                   "    \"^S\", 10\n"
                   "    // \"^Q\", 99, VIRTKEY\n"
                   "    VK_F1, 11, VIRTKEY /* help */\n"
                   "    /* \"^W\", 98\n"
                   "       still a comment */\n"
                   "    \"^O\", 12\n"
                   "END\n"
                   "STRINGTABLE\nBEGIN\n    20, \"after\"\nEND\n");
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    ASSERT_EQ(p.store.GetResources(TypeAccelerator).size(), 1u);
    auto* table = static_cast<CAccelResource*>(Nth(p.store.GetResources(TypeAccelerator), 0));
    ASSERT_EQ(table->Entries.size(), 3u);
    EXPECT_EQ(PieceText(table->Entries[0]->KeyPiece), "^S");
    EXPECT_EQ(PieceText(table->Entries[0]->FlagsPiece), "");
    EXPECT_EQ(PieceText(table->Entries[1]->FlagsPiece), "VIRTKEY");
    EXPECT_EQ(PieceText(table->Entries[2]->KeyPiece), "^O");
    EXPECT_EQ(p.store.GetResources(TypeStringTable).size(), 1u);
}

// In an included C or C++ file only the preprocessor lines count; its declarations are no statements.
TEST(ScriptForms, IncludedSourceFilesGiveOnlyTheirDirectives) {
    CTempDir dir;
    WriteFileBytes(dir.File("compiler.h"), "#pragma once\n"
                                           "/* #define IDS_HIDDEN 99\n"
                                           "   comment */\n"
                                           "typedef struct tagPOINT { long x; long y; } POINT;\n"
                                           "#define IDS_NAME \\\n    21 // the name\n"
                                           "static const char* kText = \"BEGIN END\";\n"
                                           "#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
                                           "int Function(int a, int b);\n");
    CParsed p(dir, "#include \"compiler.h\"\n"
                   "STRINGTABLE\nBEGIN\n    IDS_NAME, \"Name\"\nEND\n");
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    ASSERT_EQ(p.store.GetResources(TypeStringTable).size(), 1u);
    EXPECT_EQ(Nth(p.store.GetResources(TypeStringTable), 0)->GetIdentifier().GetSymbol(), "21");

    // Lines and columns keep their numbers; a directive ends at its line end.
    const std::string kept = KeepDirectiveLines("int a;\r\n  #define X /* c\n */ 1\nint b; /* x */\n");
    EXPECT_EQ(kept, "      \r\n  #define X     \n     \n              \n");
    EXPECT_TRUE(IsCSourceFile("dir.rc/Compiler.H"));
    EXPECT_TRUE(IsCSourceFile("a.cpp"));
    EXPECT_FALSE(IsCSourceFile("a.rc"));
    EXPECT_FALSE(IsCSourceFile("headers.h/a"));
}

// An include is looked up beside the including file, then beside the files that include it.
TEST(ScriptForms, IncludesAreFoundBesideTheIncludingFilesOutward) {
    CTempDir dir;
    fs::create_directories(dir.File("res/inner"));
    WriteFileBytes(dir.File("ids.h"), "#define IDS_OUTER 31\n");
    WriteFileBytes(dir.File("res/inner/own.h"), "#define IDS_INNER 32\n");
    WriteFileBytes(dir.File("res/inner/part.rc"), "#include \"own.h\"\n#include \"ids.h\"\n"
                                                  "STRINGTABLE\nBEGIN\n    IDS_INNER, \"inner\"\n"
                                                  "    IDS_OUTER, \"outer\"\nEND\n");
    CParsed p(dir, "#include \"res/inner/part.rc\"\n");
    EXPECT_TRUE(p.complete);
    ASSERT_EQ(p.store.GetResources(TypeStringTable).size(), 2u);
    EXPECT_EQ(Nth(p.store.GetResources(TypeStringTable), 0)->GetIdentifier().GetSymbol(), "32");
    EXPECT_EQ(Nth(p.store.GetResources(TypeStringTable), 1)->GetIdentifier().GetSymbol(), "31");
}

TEST(ScriptForms, DoubledQuotesUnescapeToOneQuote) {
    std::string text = "Say \"\"hi\"\"\\tnow";
    UnescapeText(text, 0x409);
    EXPECT_EQ(text, "Say \"hi\"\tnow");
    EXPECT_EQ(UnescapeRcString(CCodePageString("a \"\"b\"\" \\101", 0x409)).GetText(), "a \"b\" A");
    std::string shown = "\"\"Quoted\"\"";
    CDialogItem::UnescapeText(shown, 0x409, 0);
    EXPECT_EQ(shown, "\"Quoted\"");
}

// An icon file whose image is PNG-compressed becomes an icon resource.
TEST(ScriptForms, IconStatementReadsAPngIcon) {
    CTempDir dir;
    std::string png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                       0,      1,   0,   0,   0,    1,    0,      8,    6, 0, 0, 0,  1,   2,   3,   4};
    png += std::string(20, 'x');
    std::string file = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
    for (unsigned value : {unsigned(png.size()), 22u})
        for (int shift = 0; shift < 32; shift += 8)
            file += char((value >> shift) & 0xFF);
    WriteFileBytes(dir.File("big.ico"), file + png);
    CParsed p(dir, "1 ICON \"big.ico\"\n");
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    EXPECT_EQ(p.store.GetResources(TypeIcon).size(), 1u);
}

// The entries of a table are those of the conditional branches taken, as the resource compiler sees it.
TEST(ScriptForms, AcceleratorTablesHonourConditionalBlocks) {
    CTempDir dir;
    CParsed p(dir, "#define WITH_QUIT\n"
                   "1 ACCELERATORS\nBEGIN\n"
                   "    \"^S\", 10\n"
                   "#ifdef WITH_QUIT\n    \"^Q\", 13\n#else\n    \"^X\", 14\n#endif\n"
                   "#if 0\n    \"^Z\", 15\n#endif\n"
                   "    \"^O\", 12\n"
                   "END\n");
    EXPECT_TRUE(p.complete);
    ASSERT_EQ(p.store.GetResources(TypeAccelerator).size(), 1u);
    auto* table = static_cast<CAccelResource*>(Nth(p.store.GetResources(TypeAccelerator), 0));
    std::vector<std::string> keys;
    for (const auto& entry : table->Entries)
        keys.push_back(PieceText(entry->KeyPiece));
    EXPECT_EQ(keys, (std::vector<std::string>{"^S", "^Q", "^O"}));
}

// Adjacent quoted texts are one text over the span of all its pieces: unchanged it is written back
// byte for byte, and a translation replaces the whole of it.
TEST(ScriptForms, AdjacentQuotedTextsAreOneText) {
    CTempDir dir;
    const std::string script = "1 MENU\nBEGIN\n"
                               "    MENUITEM \"&About \" \"Tramvik...\", 10\n"
                               "    MENUITEM \"Continued \"\n             L\"on the next line\", 11\n"
                               "END\n"
                               "2 DIALOG 0, 0, 80, 40\nCAPTION \"Cap\" \"tion\"\nBEGIN\n"
                               "    LTEXT \"Say \"\"hi\"\" \" \"now\", 100, 5, 5, 60, 8\nEND\n"
                               "STRINGTABLE\nBEGIN\n    20, \"one \" \"text\"\n    21, \"next\"\nEND\n";
    CParsed p(dir, script);
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    const CMenuPopup& root = Root(p.store);
    ASSERT_EQ(root.Children.size(), 2u);
    const CTransPiece& about = root.Children[0]->text;
    EXPECT_EQ(PieceText(about), "\"&About \" \"Tramvik...\"");
    EXPECT_EQ(about.GetStartLine(), 3u);
    EXPECT_EQ(about.GetStartOffset(), 14u);
    EXPECT_EQ(about.GetEndOffset(), 36u);
    const CTransPiece& continued = root.Children[1]->text;
    EXPECT_EQ(continued.GetStartLine(), 4u);
    EXPECT_EQ(continued.GetEndLine(), 5u);
    std::string shown = PieceText(continued).substr(1, PieceText(continued).size() - 2);
    UnescapeText(shown, 0x409);
    EXPECT_EQ(shown, "Continued on the next line");

    auto* dialog = static_cast<CDialogResource*>(Nth(p.store.GetResources(TypeDialog), 0));
    EXPECT_EQ(PieceText(dialog->GetCaption()), "\"Cap\" \"tion\"");
    std::string control = PieceText(dialog->GetItems().at(0)->GetText());
    control = control.substr(1, control.size() - 2);
    CDialogItem::UnescapeText(control, 0x409, 0);
    EXPECT_EQ(control, "Say \"hi\" now");
    ASSERT_EQ(p.store.GetResources(TypeStringTable).size(), 2u);
    EXPECT_EQ(PieceText(Nth(p.store.GetResources(TypeStringTable), 0)->GetIdentifier()), "20");

    // The whole span is replaced by a translation.
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    set.AddFile(dir.File("main.rc"));
    CTextPiece translation = about;
    translation.SetText("\"&Info\"");
    set.AddReplacement(about, translation);
    set.WriteFiles(dir.File("out"));
    std::string expected = script;
    expected.replace(expected.find("\"&About \" \"Tramvik...\""), 22, "\"&Info\"");
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string written = ReadFileBytes(dir.File("out/main.rc"));
    EXPECT_TRUE(written == expected || written == crlf) << written;
}

// A #define name whose value is a quoted text may stand between two pieces of one text, as a
// resource compiler's preprocessor joins them. The text reads with the value in place, keeps the span
// of all of it (written back byte for byte), and a translation replaces the whole span. A name whose
// value is no quoted text joins nothing and stops the statement as before.
TEST(ScriptForms, DefineNameBetweenTextPiecesIsPartOfTheText) {
    CTempDir dir;
    const std::string script =
        "#define APP_NAME \"Tramvik\"\n#define WIDE_NAME L\"Kit\"\n"
        "1 MENU\nBEGIN\n"
        "    MENUITEM \"&About \" APP_NAME \"...\", 10\n"
        "    MENUITEM \"Use \" WIDE_NAME\n             \" now\", 11\n"
        "END\n"
        "2 DIALOG 0, 0, 80, 40\nCAPTION \"About \" APP_NAME \"!\"\nBEGIN\nEND\n"
        "STRINGTABLE\nBEGIN\n    20, \"Welcome to \" APP_NAME \" \" WIDE_NAME \".\"\nEND\n";
    CParsed p(dir, script);
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    const CMenuPopup& root = Root(p.store);
    ASSERT_EQ(root.Children.size(), 2u);
    const CTransPiece& about = root.Children[0]->text;
    std::string shown = PieceText(about);
    UnescapeText(shown, 0x409);
    EXPECT_EQ(shown, "\"&About Tramvik...\"");
    EXPECT_EQ(about.GetStartLine(), 5u);
    EXPECT_EQ(about.GetStartOffset(), 14u);
    EXPECT_EQ(about.GetEndOffset(), 14u + std::string("\"&About \" APP_NAME \"...\"").size());
    std::string wide = PieceText(root.Children[1]->text);
    UnescapeText(wide, 0x409);
    EXPECT_EQ(wide, "\"Use Kit now\"");
    EXPECT_EQ(root.Children[1]->text.GetEndLine(), 7u);
    auto* dialog = static_cast<CDialogResource*>(Nth(p.store.GetResources(TypeDialog), 0));
    std::string caption = PieceText(dialog->GetCaption());
    UnescapeText(caption, 0x409);
    EXPECT_EQ(caption, "\"About Tramvik!\"");
    ASSERT_EQ(p.store.GetResources(TypeStringTable).size(), 1u);
    std::string welcome =
        PieceText(static_cast<CStringTableString*>(Nth(p.store.GetResources(TypeStringTable), 0))->GetText());
    UnescapeText(welcome, 0x409);
    EXPECT_EQ(welcome, "\"Welcome to Tramvik Kit.\"");

    // Untranslated, the script comes back byte for byte; a translation replaces the whole span.
    CAppRun run;
    CReplaceListSet same(run, nullptr, dir.Path());
    p.store.AddReplacements(same);
    same.AddFile(dir.File("main.rc"));
    same.WriteFiles(dir.File("same"));
    EXPECT_EQ(ReadFileBytes(dir.File("same/main.rc")), script);
    CReplaceListSet set(run, nullptr, dir.Path());
    set.AddFile(dir.File("main.rc"));
    CTextPiece translation = about;
    translation.SetText("\"&Info\"");
    set.AddReplacement(about, translation);
    set.WriteFiles(dir.File("out"));
    std::string expected = script;
    const std::string span = "\"&About \" APP_NAME \"...\"";
    expected.replace(expected.find(span), span.size(), "\"&Info\"");
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string written = ReadFileBytes(dir.File("out/main.rc"));
    EXPECT_TRUE(written == expected || written == crlf) << written;

    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (!windres.empty()) {
        std::string decompiled;
        ASSERT_TRUE(WindresRoundTrip(windres, dir.File("main.rc"), dir.Path(), dir.Path(), decompiled))
            << decompiled;
        EXPECT_NE(decompiled.find("\"&About Tramvik...\""), std::string::npos) << decompiled;
        EXPECT_NE(decompiled.find("Welcome to Tramvik Kit."), std::string::npos) << decompiled;
    }

    CTempDir other;
    CParsed number(other, "#define COUNT 5\n1 MENU\nBEGIN\n    MENUITEM \"a \" COUNT \"b\", 10\nEND\n");
    EXPECT_FALSE(number.errors.empty());
}

// #define names whose values join other names grow fourfold a line here; unbounded, a few more lines
// would join gigabytes. A name whose value would make a text longer than a string resource can be, or
// pass the megabyte of values one parse joins beyond its scripts' size, is reported and joins as an empty
// text; the parse goes on.
TEST(ScriptForms, JoinedDefineValuesStayWithinBounds) {
    std::string script = "#define L0 \"" + std::string(1100, 'x') + "\"\n";
    for (int level = 1; level <= 12; ++level) {
        const std::string below = "L" + std::to_string(level - 1);
        script += "#define L" + std::to_string(level) + " \"-\" " + below + " \"-\" " + below + " \"-\" " +
                  below + " \"-\" " + below + " \"-\"\n";
    }
    script += "STRINGTABLE\nBEGIN\n";
    for (int id = 1; id <= 80; ++id)
        script += "    " + std::to_string(id) + ", \"<\" L2 \">\"\n";
    script += "    100, \"<\" L12 \">\"\nEND\n";
    CTempDir dir;
    CParsed p(dir, script);
    auto reported = [&](const std::string& text) {
        return std::count_if(p.errors.begin(), p.errors.end(),
                             [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(p.complete);
    EXPECT_EQ(reported("The #define name L2 is not joined to the text around it: the text would be longer "
                       "than 65535 characters."),
              1);
    EXPECT_GE(reported("The #define name L2 is not joined to the text around it: the values joined into "
                       "this script's texts would pass"),
              1);
    size_t joined = 0;
    for (CResourceObject* object : p.store.GetResources(TypeStringTable)) {
        const size_t length = static_cast<CStringTableString*>(object)->GetText().GetText().size();
        EXPECT_LE(length, CRCLexer::kMaxJoinedTextLength);
        if (length > 4 * 4 * 1100) ++joined;
    }
    // The levels above L2 join about half a megabyte; the rest holds some thirty texts of 17 KB.
    EXPECT_GE(joined, 20u);
    EXPECT_LT(joined, 80u);
}

// In a double-byte code page adjacent texts are one text too, read with the double-byte rules: the
// second byte of a character may be a backslash (0x5C) and does not escape the quote after it.
TEST(ScriptForms, AdjacentDoubleByteTextsAreOneText) {
    CTempDir dir;
    const std::string script = "#pragma code_page(932)\r\nLANGUAGE 0x11, 1\r\n"
                               "STRINGTABLE\r\nBEGIN\r\n    1, \"\x82\xa0\x82\xa2\" \"\x82\xa4\"\r\n"
                               "    2, \"next\"\r\nEND\r\n"
                               "1 MENU\r\nBEGIN\r\n    MENUITEM \"\x95\x5c\x8e\xa6\"\r\n"
                               "             \"(&V)\", 10\r\nEND\r\n";
    CParsed p(dir, script);
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    const CMenuPopup& root = Root(p.store);
    ASSERT_EQ(root.Children.size(), 1u);
    const CTransPiece& item = root.Children[0]->text;
    EXPECT_EQ(PieceText(item), "\"\x95\x5c\x8e\xa6\"\n             \"(&V)\"");
    EXPECT_EQ(item.GetStartLine(), 10u);
    EXPECT_EQ(item.GetEndLine(), 11u);
    ASSERT_EQ(p.store.GetResources(TypeStringTable).size(), 2u);
    EXPECT_EQ(
        PieceText(static_cast<CStringTableString*>(Nth(p.store.GetResources(TypeStringTable), 0))->GetText()),
        "\"\x82\xa0\x82\xa2\" \"\x82\xa4\"");

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    p.store.AddReplacements(set);
    set.AddFile(dir.File("main.rc"));
    set.WriteFiles(dir.File("out"));
    EXPECT_EQ(ReadFileBytes(dir.File("out/main.rc")), script);

    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    std::string decompiled;
    ASSERT_TRUE(WindresRoundTrip(windres, dir.File("main.rc"), dir.Path(), dir.Path(), decompiled))
        << decompiled;
    EXPECT_NE(decompiled.find("L\"\\x3042\\x3044\\x3046\""), std::string::npos) << decompiled;
    EXPECT_NE(decompiled.find("L\"\\x8868\\x793a(&V)\""), std::string::npos) << decompiled;
}

// The parse's own language decides how texts are read when the script names no code page: in a
// Japanese parse a character whose second byte is 0x5C ends its text at the quote after it.
TEST(ScriptForms, ParseLanguageReadsDoubleByteTextsWithoutACodePage) {
    CTempDir dir;
    CTestApp app;
    CResourceStore store{0x411, false};
    const std::string script = "STRINGTABLE\nBEGIN\n    1, \"\x95\x5C\"\n    2, \"next\"\nEND\n";
    WriteFileBytes(dir.File("main.rc"), script);
    EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("main.rc")));
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
    ASSERT_EQ(store.GetResources(TypeStringTable).size(), 2u);
    EXPECT_EQ(
        PieceText(static_cast<CStringTableString*>(Nth(store.GetResources(TypeStringTable), 0))->GetText()),
        "\"\x95\x5C\"");
}
