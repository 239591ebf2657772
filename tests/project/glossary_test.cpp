// The glossary: adding units, the export in both formats (golden texts of a fixed five-unit glossary),
// reading files back, and the code pages of an export checked by the system's iconv.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/nls/nls.h"
#include "project/glossary.h"
#include "resources/stringids.h"
#include "tests/model/textfakes.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/textpieces.h"

namespace {

// One text pair for Fill. Both texts are bytes already in the code page of their side's language,
// and "\\t" in them is a backslash and a t, not a tab character. An empty target stands for an
// untranslated text.
struct UnitRow {
    int kind;
    std::string source, target;
};

// Takes both LCIDs from the glossary, so the same helper serves the German and the Japanese tests.
// The result of AddUnit is dropped: a refused row shows up only in the unit count. The two file
// names reappear in the golden texts as the file references.
void Fill(CGlossary& glossary, const std::vector<UnitRow>& units) {
    for (const UnitRow& u : units)
        glossary.AddUnit(u.kind, TextPiece(u.source, glossary.GetSourceLcid(), "app.rc"),
                         TextPiece(u.target, glossary.GetTargetLcid(), "app_de.rc"));
}

// "\n" as CR LF, as the file holds it.
std::string Crlf(const std::string& text) {
    // Expects bare line feeds; a text that already holds CR LF would end up with two carriage
    // returns. The two-character "\\t" of an accelerator passes through unchanged.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Turns UTF-8 literals into the single-byte form the glossary holds, so "Ö" goes from two bytes to
// one. A text that cannot be converted becomes empty, which Fill would then pass on as
// untranslated.
std::string Latin1(const char* utf8) {
    return nls::FromUtf8(1252, utf8).value_or("");
}

// The settings of the "Glossary Export" page: its group and field lists.
void UseSettings(CTestApp& app, const std::string& group, const CGlossaryFieldList& custom, int delimiter,
                 int qualifier, const CQuoralexFieldList& quoralex = DefaultQuoralexFields()) {
    // The group is a string of four digits. The first lets untranslated texts in when it is 1, the
    // two middle ones strip hotkey ampersands and accelerators, and the last picks the layout: 0
    // for the marked termbase records, 1 for the custom field list.
    app.fakeSettings.values["Glossary Export"] = group;
    // Delimiter and qualifier are list positions, not characters, and are stored in the same
    // string as the custom fields.
    app.fakeSettings.values["Custom Field List"] = WriteCustomFieldList(delimiter, qualifier, custom);
    app.fakeSettings.values["Quoralex Field List"] = WriteQuoralexFieldList(quoralex, app.openProject);
}

// Exported columns follow the order of this list. The context abbreviation stays without a
// qualifier even where the two texts get one, as in "Open","Öffnen",MITM.
const CGlossaryFieldList kThreeFields = {CGlossaryField("", GlossaryFieldKind::OriginalText, false),
                                         CGlossaryField("", GlossaryFieldKind::TranslatedText, false),
                                         CGlossaryField("", GlossaryFieldKind::ContextAbbr, false)};

// Each test gets a fresh fixture, so settings, logged rows and temporary files do not carry over
// from one test to the next. Within a test they do add up, which is why some tests clear or check
// them between steps.
class GlossaryTest : public ::testing::Test {
protected:
    // Starts with untranslated texts included and the termbase layout; tests that need something
    // else overwrite the value before they add units or export.
    void SetUp() override { app.fakeSettings.values["Glossary Export"] = "1110"; }

    // The five units: a menu item and a string-table text with the same accelerator text, a target
    // hotkey at another place than the source's with a doubled ampersand, a menu item whose source is
    // only its accelerator, and an untranslated caption.
    void FillFive(CGlossary& glossary) {
        // The golden texts depend on the order of these rows and on their exact hotkeys. The last
        // row gets in only while the first digit of the group is 1.
        Fill(glossary, {{TextMenuItem, "&Open\\tCtrl+O", Latin1("&Öffnen\\tStrg+O")},
                        {TextStringTable, "Open\\tCtrl+O", Latin1("Öffnen\\tStrg+O")},
                        {TextDialogItem, "Save && &Exit", "Speichern && B&eenden"},
                        {TextMenuItem, "\\tF1", "Hilfe\\tF1"},
                        {TextDialogCaption, "About", ""}});
    }

    // Exports the five units with the given settings and returns the file's bytes.
    std::string ExportFive() {
        // UseSettings has to run before this, because both adding and exporting depend on the
        // settings. A new glossary for each call keeps units of an earlier case out.
        CGlossary glossary(kEnglish, kGerman, &app.fakeSettings);
        FillFive(glossary);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(glossary.GetUnits().GetCount(), 5u);
        // Repeated calls reuse this path, so the exact comparison in GoldenExports also shows that
        // an export replaces the old file instead of appending to it.
        const std::string path = dir.File("out/glossary.txt");
        EXPECT_EQ(glossary.Export(CAppRun(), path), 5);
        return ReadFileBytes(path);
    }

    CTestApp app;
    CTempDir dir;
};

} // namespace

// Changes the group between two fills of one glossary, so it also shows that AddUnit follows the
// current setting and not the one in force when the glossary was built.
TEST_F(GlossaryTest, AddUnitTakesUntranslatedTextsOnlyWhenIncluded) {
    CGlossary glossary(kEnglish, kGerman, &app.fakeSettings);
    EXPECT_TRUE(glossary.IsGlossary());
    EXPECT_EQ(glossary.GetDefaultFileName(), "Glossary.txt");
    app.fakeSettings.values["Glossary Export"] = "0110";
    // One of three rows gets in: the first has no target while the leading digit is 0, the second
    // has no source, which is refused even though it has a target, and the third is complete.
    Fill(glossary,
         {{TextDialogItem, "&Name:", ""}, {TextDialogItem, "", "Leer"}, {TextMenuItem, "&File", "&Datei"}});
    EXPECT_EQ(glossary.GetUnits().GetCount(), 1u);
    app.fakeSettings.values["Glossary Export"] = "1110";
    Fill(glossary, {{TextDialogItem, "&Name:", ""}});
    // Fatal on a wrong count, because the next line steps to the second unit and dereferences it.
    ASSERT_EQ(glossary.GetUnits().GetCount(), 2u);
    const CLeverageUnit& added = *std::next(glossary.GetUnits().begin());
    EXPECT_EQ(added.GetTargetWithHotkey(), "&Name:"); // its own source, hotkey included
    // The source file's name, not app_de.rc: the target is taken over from the source together
    // with its file. This is why the "About" record in the golden texts names app.rc twice.
    EXPECT_EQ(added.GetTargetPiece().GetFileName(TestFiles()), "app.rc");
    // Another language pair is refused.
    CLeverageUnit french(TextMenuItem, TextPiece("Edit", kEnglish, "a.rc"),
                         TextPiece("Editer", 0x040C, "b.rc"));
    // The English source fits; the French target alone, 0x040C against the glossary's German, is
    // enough for the refusal.
    EXPECT_FALSE(glossary.AddUnit(french));
    // Its file is the glossary itself: opening or creating a memory file reads and writes nothing.
    const std::string lev = dir.File("Temp.lev");
    EXPECT_TRUE(glossary.Create(CAppRun(), lev));
    EXPECT_TRUE(glossary.Open(CAppRun(), lev));
    glossary.Close(CAppRun());
    EXPECT_FALSE(std::filesystem::exists(lev));
}

// Compares whole files byte for byte. In the stripped cases "Save && &Exit" becomes "Save & Exit":
// the single ampersand goes and the doubled one turns into one. Accelerators are cut from menu
// items only, so the string-table text keeps its "\\tCtrl+O". The menu item "\\tF1" is left with
// an empty source after the cut; its unit is still written, but the source is left out together
// with its marker or delimiter, giving "Hilfe", then the context.
TEST_F(GlossaryTest, GoldenExports) {
    // Spliced into the expected texts because this source is UTF-8 while the exported file holds
    // the letter as one byte of code page 1252.
    const std::string oe = Latin1("Ö");
    struct Case {
        const char* name;
        std::string group;
        CGlossaryFieldList custom;
        // Positions in the delimiter and qualifier lists. The cases show delimiter 0 as tab, 1 as
        // comma and 3 as line feed, which also puts an empty line after each record; qualifier 0
        // is none, 1 the double quote and 3 a pair of parentheses.
        int delimiter, qualifier;
        // Written with bare line feeds; Crlf adds the carriage returns before the comparison.
        std::string expected;
    } cases[] = {
        {"default termbase layout", "1110", DefaultCustomFields(), 0, 0,
         "**\n<CATEGORY>Software\n<PLATFORM>Win32\n<CONTEXT>Menu item\n<SOURCE>Open\n<REFERENCE>app.rc\n"
         "<TARGET>" +
             oe +
             "ffnen\n<REFERENCE>app_de.rc\n"
             "**\n<CATEGORY>Software\n<PLATFORM>Win32\n<CONTEXT>Stringtable\n<SOURCE>Open\\tCtrl+O\n"
             "<REFERENCE>app.rc\n<TARGET>" +
             oe +
             "ffnen\\tStrg+O\n<REFERENCE>app_de.rc\n"
             "**\n<CATEGORY>Software\n<PLATFORM>Win32\n<CONTEXT>Dialog item\n<SOURCE>Save & Exit\n"
             "<REFERENCE>app.rc\n<TARGET>Speichern & Beenden\n<REFERENCE>app_de.rc\n"
             "**\n<CATEGORY>Software\n<PLATFORM>Win32\n<CONTEXT>Menu item\n" // no source line: empty after
                                                                             // the cut
             "<REFERENCE>app.rc\n<TARGET>Hilfe\n<REFERENCE>app_de.rc\n"
             "**\n<CATEGORY>Software\n<PLATFORM>Win32\n<CONTEXT>Dialog caption\n<SOURCE>About\n"
             "<REFERENCE>app.rc\n<TARGET>About\n<REFERENCE>app.rc\n"},
        {"tab", "1111", DefaultCustomFields(), 0, 0,
         "Open\t" + oe +
             "ffnen\tMenu item\tapp.rc\tapp_de.rc\tTramvik Generated Glossary\n"
             "Open\\tCtrl+O\t" +
             oe +
             "ffnen\\tStrg+O\tStringtable\tapp.rc\tapp_de.rc\tTramvik Generated Glossary\n"
             "Save & Exit\tSpeichern & Beenden\tDialog item\tapp.rc\tapp_de.rc\tTramvik Generated Glossary\n"
             "Hilfe\tMenu item\tapp.rc\tapp_de.rc\tTramvik Generated Glossary\n"
             "About\tAbout\tDialog caption\tapp.rc\tapp.rc\tTramvik Generated Glossary\n"},
        {"line feed", "1111", kThreeFields, 3, 0,
         "Open\n" + oe + "ffnen\nMITM\n\nOpen\\tCtrl+O\n" + oe +
             "ffnen\\tStrg+O\nSTRN\n\n"
             "Save & Exit\nSpeichern & Beenden\nDITM\n\nHilfe\nMITM\n\nAbout\nAbout\nDCAP\n\n"},
        {"CSV preset", "1111", kThreeFields, 1, 1,
         "\"Open\",\"" + oe + "ffnen\",MITM\n\"Open\\tCtrl+O\",\"" + oe +
             "ffnen\\tStrg+O\",STRN\n"
             "\"Save & Exit\",\"Speichern & Beenden\",DITM\n\"Hilfe\",MITM\n\"About\",\"About\",DCAP\n"},
        {"qualifier 3", "1111", kThreeFields, 0, 3,
         "(Open)\t(" + oe + "ffnen)\tMITM\n(Open\\tCtrl+O)\t(" + oe +
             "ffnen\\tStrg+O)\tSTRN\n"
             "(Save & Exit)\t(Speichern & Beenden)\tDITM\n(Hilfe)\tMITM\n(About)\t(About)\tDCAP\n"},
        {"ampersands kept, accelerators kept", "1001", kThreeFields, 0, 0,
         "&Open\\tCtrl+O\t&" + oe + "ffnen\\tStrg+O\tMITM\nOpen\\tCtrl+O\t" + oe +
             "ffnen\\tStrg+O\tSTRN\n"
             "Save & &Exit\tSpeichern & B&eenden\tDITM\n\\tF1\tHilfe\\tF1\tMITM\nAbout\tAbout\tDCAP\n"},
    };
    for (const Case& c : cases) {
        UseSettings(app, c.group, c.custom, c.delimiter, c.qualifier);
        EXPECT_EQ(ExportFive(), Crlf(c.expected)) << c.name;
    }
    // Each run logged where it wrote, by its format.
    const auto log = app.output.Texts(OutputPane::Log);
    // One row for each of the six cases, in their order. The fatal check protects the two index
    // accesses that follow.
    ASSERT_EQ(log.size(), 6u);
    // The first case ran with the last group digit 0 and the second with 1, and each layout has
    // its own wording.
    EXPECT_EQ(log[0], "Project exported as glossary to " + dir.File("out/glossary.txt"));
    EXPECT_EQ(log[1], "Glossary saved as " + dir.File("out/glossary.txt"));
}

TEST_F(GlossaryTest, ExportSkipsUntranslatedUnitsAndPostsBoundedProgress) {
    // With the first digit 0 the caption "About" is left out, so four of the five texts reach the
    // file.
    UseSettings(app, "0111", kThreeFields, 0, 0);
    CGlossary glossary(kEnglish, kGerman, &app.fakeSettings);
    FillFive(glossary);
    EXPECT_EQ(glossary.Export(CAppRun(), dir.File("g.txt")), 4); // the caption has no translation of its own
    EXPECT_EQ(app.fakeProgress.statuses, std::vector<unsigned>{IDS_CREATING_EXPORT_FILE});
    // Must be fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(app.fakeProgress.positions.empty());
    // Fewer positions than units written: progress is not posted once per unit, yet it still has
    // to finish at 100.
    EXPECT_LE(app.fakeProgress.positions.size(), 3u);
    EXPECT_EQ(app.fakeProgress.positions.back(), 100);

    // Comes after the progress checks, as a second export could add to the same recorded lists. It
    // has no settings and no units, and must give 0, not the -1 of a failed export.
    CGlossary empty(kEnglish, kGerman);
    EXPECT_EQ(empty.Export(CAppRun(), dir.File("empty.txt")), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("empty.txt")), "");
}

TEST_F(GlossaryTest, UnwritablePathGivesMinusOneTheMessageAndNoFile) {
    CGlossary glossary(kEnglish, kGerman, &app.fakeSettings);
    FillFive(glossary);
    // Two different obstacles: a plain file where the path needs a directory, and a directory
    // where the output file itself should go.
    WriteFileBytes(dir.File("plain"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    for (const std::string& path : {dir.File("plain/sub/g.txt"), dir.File("folder")}) {
        // Clears the rows of the previous path, so that exactly one message is expected for each
        // failure.
        app.output.rows.clear();
        EXPECT_EQ(glossary.Export(CAppRun(), path), -1) << path;
        const auto log = app.output.Texts(OutputPane::Log);
        ASSERT_EQ(log.size(), 1u);
        // rfind with position 0 tests for a prefix. The text after it, the reason for the failure,
        // is left out of the comparison because it differs between the two paths.
        EXPECT_EQ(log[0].rfind("File error: could not open the output file " + path + ". ", 0), 0u) << log[0];
    }
    // A failed export must leave the obstacles as they were. The empty folder also shows that no
    // temporary file stays behind in it.
    EXPECT_EQ(ReadFileBytes(dir.File("plain")), "x");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
    // The temporary file of a good export is gone once the glossary is in place.
    std::filesystem::create_directory(dir.File("ok"));
    EXPECT_EQ(glossary.Export(CAppRun(), dir.File("ok/g.txt")), 5);
    // The empty braces are the end iterator, so this counts the directory's entries: just g.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("ok")), {}), 1);
}

namespace {

// Units as one text each, in order.
std::vector<std::string> Dumps(const CGlossary& glossary) {
    std::vector<std::string> dumps;
    // Keeps the glossary's order, so comparing two dumps also compares the order of the units.
    for (const CLeverageUnit& unit : glossary.GetUnits())
        dumps.push_back(unit.Dump(TestFiles()));
    return dumps;
}

// The reading counterpart of UseSettings: delimiter and qualifier are the same list positions as
// for the export, and a round trip has to pass equal values to both. The defaults mean tab and no
// qualifier.
GlossaryImportSettings Reading(const std::string& path, int format, const CGlossaryFieldList& custom = {},
                               int delimiter = 0, int qualifier = 0) {
    GlossaryImportSettings s;
    s.filePath = path;
    s.format = format;
    s.quoralexFields = DefaultQuoralexFields();
    s.customFields = custom;
    s.delimiterIndex = delimiter;
    s.qualifierIndex = qualifier;
    return s;
}

} // namespace

TEST_F(GlossaryTest, RoundTripsGiveEqualUnits) {
    // Besides the texts, the list carries the context and both file names. A delimited file gives
    // a unit its kind and files only through such columns, so a shorter list would lose them on
    // the way.
    const CGlossaryFieldList fullList = {CGlossaryField("", GlossaryFieldKind::OriginalText, false),
                                         CGlossaryField("", GlossaryFieldKind::TranslatedText, false),
                                         CGlossaryField("", GlossaryFieldKind::ContextFull, false),
                                         CGlossaryField("", GlossaryFieldKind::FileRefOriginal, false),
                                         CGlossaryField("", GlossaryFieldKind::FileRefTranslated, false)};
    struct Case {
        const char* name;
        int format, delimiter, qualifier;
        std::vector<UnitRow> units;
    } cases[] = {
        {"termbase, default fields",
         GlossaryTermbase,
         0,
         0,
         {{TextHashDefine, "IDS_NAME", "IDS_NAME"},
          {TextResource, "Resource", "Ressource"},
          {TextStringTable, "Ready", "Bereit"},
          {TextMenuPopup, "&File", "&Datei"},
          {TextMenuItem, "&Open", "Ö&ffnen"},
          {TextDialogCaption, "About", "Info"},
          {TextDialogItem, "&Name:", "Na&me:"},
          {TextVersionInfo, "Company", "Firma"},
          {TextDialogString, "Item", "Eintrag"}}},
        {"CSV with commas and doubled quotes",
         GlossaryDelimited,
         1,
         1,
         {{TextStringTable, "Save, then exit", "Speichern, dann beenden"},
          {TextStringTable, "Say \"\"Hi\"\", now", "Sag \"\"Hallo\"\", jetzt"},
          {TextDialogItem, "Ends in \"\"", "A \"\"B\"\""},
          {TextMenuItem, "a,b,c", "x"}}},
    };
    for (const Case& c : cases) {
        // The two middle digits are 0 because stripping cannot be undone: "&File" would come back
        // as "File". The last digit has to agree with the format given to Reading below.
        UseSettings(app, c.format == GlossaryTermbase ? "1000" : "1001", fullList, c.delimiter, c.qualifier);
        CGlossary written(kEnglish, kGerman, &app.fakeSettings);
        Fill(written, c.units);
        const std::string path = dir.File("round.txt");
        // Fatal, so that a failed or partial export is not read back and reported as a reading
        // error.
        ASSERT_EQ(written.Export(CAppRun(), path), static_cast<int>(c.units.size())) << c.name;
        // Built without settings: what the reader needs comes from TakeImportSettings, which has
        // to be called before ReadFile.
        CGlossary read(kEnglish, kGerman);
        read.TakeImportSettings(Reading(path, c.format, fullList, c.delimiter, c.qualifier));
        ASSERT_TRUE(read.ReadFile(CAppRun())) << c.name;
        EXPECT_EQ(Dumps(read), Dumps(written)) << c.name;
    }
}

// Incomplete records are dropped without failing the read. With a qualifier only the outer pair is
// removed, so doubled quotes inside stay doubled; a text whose qualifier never closes keeps it as
// an ordinary character and is split at the delimiter. In the termbase layout, lines before the
// first "**" and lines without a marker are ignored, blanks around "**" do no harm, and the last
// record counts even without a line end.
TEST_F(GlossaryTest, ReadingMendsAndBadInput) {
    const CGlossaryFieldList twoFields = {CGlossaryField("", GlossaryFieldKind::OriginalText, false),
                                          CGlossaryField("", GlossaryFieldKind::TranslatedText, false)};
    // Used for both columns, which makes one line of 400,001 bytes, so a reader with a fixed line
    // buffer would cut it.
    const std::string longText(200000, 'x');
    struct Case {
        const char* name;
        int format;
        CGlossaryFieldList custom;
        int delimiter, qualifier;
        // Written to disk byte for byte, with mixed line ends in some cases. The text with NUL
        // bytes is built with an explicit length of 8, because a plain literal would end at its
        // first NUL.
        std::string file;
        // A flat list with two entries for each unit, so a dropped record leaves no trace in it:
        // "Alpha" and "Gamma" of the first case are missing here.
        std::vector<std::string> pairs; // source form, target form of each unit read
    } cases[] = {
        // A one-column line is no translation equal to its source; an equal target in the file stays.
        {"used-up line",
         GlossaryDelimited,
         twoFields,
         0,
         0,
         "Alpha\nBeta\tBeta\r\nGamma\t\n",
         {"Beta", "Beta"}},
        {"qualified text with delimiters",
         GlossaryDelimited,
         twoFields,
         1,
         1,
         "\"One, two\",\"Eins, zwei\"\n\"Open \"\"x\"\"\",\"open\" \"\n",
         {"One, two", "Eins, zwei", "Open \"\"x\"\"", "open\" "}}, // a lone qualifier inside is text
        {"no closing qualifier", GlossaryDelimited, twoFields, 1, 1, "\"Half,Halb\n", {"\"Half", "Halb"}},
        {"line feed records",
         GlossaryDelimited,
         twoFields,
         3,
         0,
         "Red\nRot\n\nBlue\nBlau\n\nLone\n",
         {"Red", "Rot", "Blue", "Blau"}},
        {"termbase",
         GlossaryTermbase,
         {},
         0,
         0,
         "<SOURCE>Before\n<TARGET>Vorher\n**\n<SOURCE>Yes\nnoise without marker\n<TARGET>Ja\n"
         "**\n<TARGET>Only target\n**\n<SOURCE>Only source\n  **  \n<SOURCE>Last\n<TARGET>Letzte",
         {"Yes", "Ja", "Last", "Letzte"}},
        {"NUL bytes and a long line",
         GlossaryDelimited,
         twoFields,
         0,
         0,
         std::string("A\0B\tC\0D\n", 8) + longText + "\t" + longText,
         {std::string("A\0B", 3), std::string("C\0D", 3), longText, longText}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("in.txt");
        WriteFileBytes(path, c.file);
        CGlossary glossary(kEnglish, kGerman);
        glossary.TakeImportSettings(Reading(path, c.format, c.custom, c.delimiter, c.qualifier));
        // Must be true even for the cases with broken records; false is for a file that cannot be
        // read.
        ASSERT_TRUE(glossary.ReadFile(CAppRun())) << c.name;
        std::vector<std::string> pairs;
        for (const CLeverageUnit& unit : glossary.GetUnits()) {
            pairs.push_back(unit.GetSourceForm().GetText());
            pairs.push_back(unit.GetTargetForm().GetText());
        }
        EXPECT_EQ(pairs, c.pairs) << c.name;
    }
}

TEST_F(GlossaryTest, ReadingKindsFilesAndAFileThatCannotBeRead) {
    // The last field is a fixed text. It still takes up a column when reading, but that column's
    // content, "ignored" in the first line, does not reach the unit.
    const CGlossaryFieldList fields = {CGlossaryField("", GlossaryFieldKind::OriginalText, false),
                                       CGlossaryField("", GlossaryFieldKind::TranslatedText, false),
                                       CGlossaryField("", GlossaryFieldKind::ContextAbbr, false),
                                       CGlossaryField("", GlossaryFieldKind::FileRefOriginal, false),
                                       CGlossaryField("Fixed")};
    const std::string path = dir.File("kinds.txt");
    // The second line has an abbreviation that matches no kind and an empty file column. Neither
    // makes the line invalid: the unit gets TextUnknown and file key 0.
    WriteFileBytes(path, "One\tEins\tMITM\tnever_seen_before.rc\tignored\nTwo\tZwei\tWXYZ\t\t\n");
    CGlossary glossary(kEnglish, kGerman);
    glossary.TakeImportSettings(Reading(path, GlossaryDelimited, fields));
    ASSERT_TRUE(glossary.ReadFile(CAppRun()));
    ASSERT_EQ(glossary.GetUnits().GetCount(), 2u);
    const CLeverageUnit& one = *glossary.GetUnits().begin();
    const CLeverageUnit& two = *std::next(glossary.GetUnits().begin());
    EXPECT_EQ(one.GetKind(), TextMenuItem);
    // A key other than 0 shows that reading registered a file name that was not known before.
    EXPECT_NE(FindFileKey("never_seen_before.rc"), 0u);
    EXPECT_EQ(one.GetSourcePiece().GetFileName(TestFiles()), "never_seen_before.rc");
    EXPECT_EQ(two.GetKind(), TextUnknown);
    EXPECT_EQ(two.GetSourcePiece().GetFileKey(), 0u);

    GlossaryImportSettings missing = Reading(dir.File("missing.txt"), GlossaryDelimited, fields);
    glossary.TakeImportSettings(missing);
    // Unlike a failed export, which writes to the log, a failed read shows a prompt. The count of
    // one below also proves that the successful read before it showed none.
    EXPECT_FALSE(glossary.ReadFile(CAppRun()));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "File error: could not open the input file " +
                                            dir.File("missing.txt") + ". No such file or directory");
    EXPECT_EQ(glossary.GetUnits().GetCount(), 2u); // what was read stays
}

namespace {

// The lines of a CR LF file that begin with `marker`, without it, each ended by a line feed.
std::string LinesAfter(const std::string& file, const std::string& marker) {
    std::string out;
    std::size_t at = 0;
    while (at < file.size()) {
        // Searching bytes is fine for Japanese lines too, as the second byte of a code page 932
        // character is never CR or LF.
        std::size_t end = file.find("\r\n", at);
        // Takes a last line without a line end as well; the step of two then moves past the end of
        // the file and stops the loop.
        if (end == std::string::npos) end = file.size();
        const std::string line = file.substr(at, end - at);
        if (line.rfind(marker, 0) == 0) out += line.substr(marker.size()) + "\n";
        at = end + 2;
    }
    return out;
}

// The bytes converted by the system's iconv from `codePage` to UTF-8.
std::string ThroughIconv(const std::string& bytes, const std::string& codePage, const CTempDir& dir) {
    // Both names are fixed, so each call overwrites the files of the one before. The shell command
    // puts the paths in single quotes, so they must not contain one themselves.
    const std::string in = dir.File("iconv-in.txt");
    const std::string out = dir.File("iconv-out.txt");
    WriteFileBytes(in, bytes);
    const std::string command = "iconv -f " + codePage + " -t UTF-8 '" + in + "' > '" + out + "'";
    // Not a real result but a text that matches no expected value. iconv exits with an error on
    // bytes that are invalid in the given code page, so a wrongly encoded side fails the
    // comparison visibly.
    if (std::system(command.c_str()) != 0) return "(iconv failed)";
    return ReadFileBytes(out);
}

} // namespace

TEST_F(GlossaryTest, EnglishToJapaneseExportHoldsEachSideInItsCodePage) {
    // Has to stay alive through the export: the open project's languages turn the markers into
    // <ENGLISH> and <JAPANESE>, by which the lines are picked out below. Without a project they
    // would be <SOURCE> and <TARGET>.
    CFakeProject languages(kEnglish, kJapanese);
    UseSettings(app, "1110", DefaultCustomFields(), 0, 0);
    CGlossary glossary(kEnglish, kJapanese, &app.fakeSettings);
    auto sjis = [](const char* utf8) { return nls::FromUtf8(932, utf8).value_or(""); };
    // U+30BD's second byte in code page 932 is a backslash: it is no accelerator escape.
    Fill(glossary, {{TextMenuItem, Latin1("Café &menu"), sjis("カフェメニュー(&M)")},
                    {TextMenuItem, "&Software\\tCtrl+S", sjis("ソフト\\tCtrl+S")},
                    {TextStringTable, Latin1("Größe"), sjis("サイズ")}});
    const std::string path = dir.File("ja.txt");
    ASSERT_EQ(glossary.Export(CAppRun(), path), 3);
    const std::string file = ReadFileBytes(path);
    // The file mixes two code pages, so it cannot be converted as a whole; each side's lines are
    // collected by marker and converted separately.
    EXPECT_EQ(ThroughIconv(LinesAfter(file, "<ENGLISH>"), "CP1252", dir), "Café menu\nSoftware\nGröße\n");
    // The Japanese hotkey "(&M)" goes with its parentheses, not just the ampersand. "ソフト" begins
    // with the bytes 83 5C, so a bytewise search for a backslash would hit the middle of its first
    // character.
    EXPECT_EQ(ThroughIconv(LinesAfter(file, "<JAPANESE>"), "CP932", dir), "カフェメニュー\nソフト\nサイズ\n");
}

TEST_F(GlossaryTest, MarkersFollowTheOpenProjectsPrimaryLanguage) {
    const CQuoralexField source("", GlossaryFieldKind::OriginalText, false, "SOURCE");
    const CQuoralexField target("", GlossaryFieldKind::TranslatedText, false, "TARGET");
    EXPECT_EQ(source.GetMarker(nullptr), "<SOURCE>"); // no project open
    EXPECT_EQ(target.GetMarker(nullptr), "<TARGET>");
    // The primary language is the low ten bits of the LCID. 0x0C07 is Austrian German, and 0x0C07
    // & 0x03FF gives 0x07, the same as for 0x0407, hence <GERMAN>.
    struct {
        LCID lcid;
        const char* marker;
    } cases[] = {{0x0409, "<ENGLISH>"}, {0x040C, "<FRENCH>"}, {0x0C07, "<GERMAN>"}, {0x0411, "<JAPANESE>"}};
    for (const auto& c : cases) {
        // Both sides get the same language, so one expected marker serves the source and the
        // target field. The project lasts for one pass of the loop.
        CFakeProject languages(c.lcid, c.lcid);
        EXPECT_EQ(source.GetMarker(&languages), c.marker) << std::hex << c.lcid;
        EXPECT_EQ(target.GetMarker(&languages), c.marker) << std::hex << c.lcid;
    }
    CFakeProject unknown(0x0409, 0x03FF); // a language the table does not know
    // Falls back to the field's own marker, as with no project open.
    EXPECT_EQ(target.GetMarker(&unknown), "<TARGET>");
    // Angle brackets already in the marker are not doubled. The source language here is the known
    // 0x0409, yet the result is not <ENGLISH>: a file reference keeps its own marker, and the
    // language replaces only those of the two text fields.
    EXPECT_EQ(CQuoralexField("", GlossaryFieldKind::FileRefOriginal, false, "<<REF>>").GetMarker(&unknown),
              "<REF>");
    EXPECT_EQ(CQuoralexField("x", GlossaryFieldKind::Other, true, "CATEGORY").GetMarker(&unknown),
              "<CATEGORY>");
}
