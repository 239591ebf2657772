// A real translation into a UTF-8 script: a leverage memory with umlauts (kept in the languages' own
// page, 1252) meets the script's UTF-8 texts, and the translated copy compiled by windres holds every
// translated text whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "platform/nls/nls.h"
#include "project/leveragememory.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/tools.h"

namespace {

// Converts the literal from UTF-8 to code page 1252 and labels the piece with its language.
// value() relies on 1252 holding every character of the text, so a new sample with others needs
// another page here.
CTextPiece Utf8Piece(const std::string& utf8, LCID language) {
    CTextPiece piece(static_cast<int>(language));
    piece.SetText(nls::FromUtf8(1252, utf8).value());
    return piece;
}

} // namespace

TEST(CodePageLeverage, LeveragedUmlautsReachTheCompiledUtf8ScriptWhole) {
    // The literals are split after an escape because a hexadecimal escape takes in every hex digit
    // that follows: unsplit, \xBC and the c of "ckg" would be read as one number.
    const std::string undo = "R\xC3\xBC"
                             "ckg\xC3\xA4ngig",
                      undoDe = "\xC3\x84nderung zur\xC3\xBC"
                               "cknehmen";
    const std::string open = "Open a new window", openDe = "Neues Fenster \xC3\xB6"
                                                           "ffnen (gr\xC3\xB6\xC3\x9F"
                                                           "er)";
    CTestApp app;
    app.fakeSettings.values["Leverage"] = "1111110110";
    app.fakeSettings.values["RC Output"] = "111111111";
    CTempDir dir;
    std::filesystem::create_directories(dir.File("src"));
    WriteFileBytes(dir.File("src/app.rc"), "#pragma code_page(65001)\r\nSTRINGTABLE\r\nBEGIN\r\n    1, \"" +
                                               undo + "\"\r\n    2, \"" + open + "\"\r\nEND\r\n");
    CResourceStore store(kEnglish, true);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(dir.File("src/app.rc")));

    CLeverageMemory memory;
    // The language pair is set before the units are added, and the units are labelled with the
    // same two languages.
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    memory.AddUnit(TextStringTable, Utf8Piece(undo, kEnglish), Utf8Piece(undoDe, kGerman));
    memory.AddUnit(TextStringTable, Utf8Piece(open, kEnglish), Utf8Piece(openDe, kGerman));
    store.Leverage(CAppRun(), memory, kEnglish);
    ASSERT_EQ(store.GetResources(TypeStringTable).size(), 2u);
    for (CResourceObject* entry : store.GetResources(TypeStringTable))
        EXPECT_TRUE(static_cast<CStringTableString*>(entry)->GetText().IsTranslated());

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.File("src"));
    store.AddReplacements(set);
    // The written copy is checked before windres is looked for, so parsing, leverage and writing
    // are still tested on a machine without it.
    ASSERT_EQ(set.WriteFiles(dir.File("out")), 1);
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    std::string decompiled;
    ASSERT_TRUE(WindresRoundTrip(windres, dir.File("out/app.rc"), dir.File("src"), dir.Path(), decompiled))
        << decompiled;
    const std::map<int, std::string> compiled = DecompiledStrings(decompiled);
    EXPECT_EQ(compiled.at(1), undoDe);
    EXPECT_EQ(compiled.at(2), openDe);
}
