// The quality checker: the text checks of a pair, the variables, the lengths, the double-byte hotkeys,
// the language each finding is shown in, and the row for findings past the pane's limit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/dialogresource.h"
#include "model/projectinfo.h"
#include "model/textpiece.h"
#include "platform/core/appcontext.h"
#include "project/qachecker.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"

namespace {

// Findings are observed through the output of a CTestApp: a check writes its rows there and the
// tests compare them with literal texts. The context string handed to a check comes back at the
// very end of each row with nothing put between, which is why it starts with a space of its own.
// The application must exist before the run context, since the services are taken from it, and the
// context before the checker that is built on it.
const std::string kContext = " (ctx)";

// The language matters beyond the text itself: it decides whether bytes are read as double-byte
// characters and which language a finding is shown in. Translations therefore pass theirs, and the
// English default serves the source side.
CTextPiece P(const std::string& text, LCID language = kEnglish) {
    CTextPiece p(language);
    p.SetText(text);
    return p;
}

// One pair run through CheckText with an English source. An empty expected list is a real demand:
// the pair must give no finding.
struct QaCase {
    const char* name;
    std::string source, target;
    LCID targetLanguage;
    std::vector<std::string> expected; // without the context
};

// Runs CheckText over each case with the checker as `setup` leaves it.
template <class Setup> void RunTextCases(const std::vector<QaCase>& cases, Setup setup) {
    for (const auto& c : cases) {
        // A new application for each case gives an empty output pane and fresh counters. With a
        // shared one, rows of earlier cases would stay in the comparison and their findings would
        // use up the row limit of the string table type.
        CTestApp app;
        const CRunContext context(RunServicesOf(*AfxGetAppContext()));
        CQAChecker checker(context, kEnglish, c.targetLanguage);
        // Runs after the constructor, so a case changes single switches and keeps the defaults for
        // the rest.
        setup(checker);
        const CTextPiece target = P(c.target, c.targetLanguage);
        checker.CheckText(CResourceKey(1, 0, TypeStringTable), kContext, P(c.source), &target);
        std::vector<std::string> expected;
        for (const auto& e : c.expected)
            expected.push_back(e + kContext);
        // The whole list is compared, so the order of the findings counts too. A case should stay
        // at five findings or fewer, because further ones of the same resource type are held back
        // as hidden.
        EXPECT_EQ(app.output.Texts(OutputPane::QaErrors), expected) << c.name;
    }
}

TEST(QAChecker, DefaultsFollowTheTable) {
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker c(context, kEnglish, kGerman);
    EXPECT_FALSE(c.sourceOnly);
    EXPECT_FALSE(c.sameText);
    // The switches are joined in one condition, so a failure here does not tell which of them is
    // off.
    EXPECT_TRUE(c.doubleSpaces && c.leadingTrailingSpaces && c.emptySourceTranslated &&
                c.sourceTranslatedEmpty && c.specialCharacters && c.differentHotkeys && c.dialogHotkeys &&
                c.menuShortcuts && c.hotkeyFormat && c.stringMaxLength && c.countVariables &&
                c.overlappingItems && c.truncatedText);
    // The Lengths test relies on this value: a text of exactly 4096 characters must pass when no
    // limit of its own is given.
    EXPECT_EQ(c.maxStringLength, 4096);
    EXPECT_EQ(c.tolerance, 0);
    EXPECT_EQ(c.GetSourceFont()->pointSize, 8);
    // A language the list does not hold gets the fallback face.
    EXPECT_EQ(CQAChecker::LanguageFont(context.Languages(), 0x7777).face, "MS Sans Serif");
}

// The fonts the checks measure with are those the language list of the command's application gives.
TEST(QAChecker, FontsComeFromTheLanguageListOfTheCommandsApplication) {
    CTestApp app;
    // The list holds Japanese before German while the checker below has German as source and
    // Japanese as target, so a font picked by position instead of by language would fail.
    app.languageList.Add({kJapanese, SHIFTJIS_CHARSET, "Noto Sans CJK JP", "Japanese", "JA"});
    app.languageList.Add({kGerman, ANSI_CHARSET, "DejaVu Sans", "German (Germany)", "DE"});
    const CRunContext listed(RunServicesOf(app));
    const CQAChecker checker(listed, kGerman, kJapanese);
    EXPECT_EQ(checker.GetSourceFont()->face, "DejaVu Sans");
    EXPECT_EQ(checker.GetTargetFont()->face, "Noto Sans CJK JP");
    EXPECT_EQ(checker.GetTargetFont()->charset, int(SHIFTJIS_CHARSET));
    // An application that names no list leaves every language the fallback face.
    CAppContext bare;
    const CRunContext unlisted(RunServicesOf(bare));
    const CQAChecker fallback(unlisted, kGerman, kJapanese);
    EXPECT_EQ(fallback.GetTargetFont()->face, "MS Sans Serif");
    EXPECT_EQ(fallback.GetTargetFont()->charset, 0);
}

TEST(QAChecker, SourceOnlyAndReportOriginalOff) {
    // The translation has a leading space and double spaces of its own, and neither may be
    // reported once sourceOnly is set.
    RunTextCases({{"source only", "a  b", " x  y", kGerman, {"Double spaces in original text."}}},
                 [](CQAChecker& c) { c.sourceOnly = true; });
    RunTextCases({{"original not reported", "a  b", "x  y", kGerman, {"Double spaces in translated text."}}},
                 [](CQAChecker& c) { c.noSourceErrors = true; });
    // The length check still reports the translation, and not the source, when originals are off.
    CTestApp app;
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context, kEnglish, kGerman);
    checker.noSourceErrors = true;
    checker.sourceOnly = true;
    const CTextPiece target = P(std::string(6, 'y'), kGerman);
    // Both texts have 6 characters against a limit of 5, so each is 1 too long. One row must come
    // out, the one for the translation: sourceOnly does not silence the length check, while
    // noSourceErrors drops the row for the original.
    checker.CheckLength(CResourceKey(), kContext, P(std::string(6, 'x')), &target, 5);
    EXPECT_EQ(app.output.Texts(OutputPane::QaErrors),
              std::vector<std::string>{"Translated Text 1 character(s) too long. (Max length is 5 "
                                       "characters. Translation is 6.) (ctx)"});
}

TEST(QAChecker, TextChecks) {
    // An enclosing pair of quotes is taken off before the checks, so "" in quotes is a translation
    // that is empty, while a target without any text counts as not translated and gives nothing
    // here. In a\n\t"x" the quotes do not enclose the text, so both are counted. Three spaces
    // count as 3 leading and 3 trailing, since the run is measured from either end. \x41 and \101
    // both decode to the letter A, which is no special character, so they are not reported, unlike
    // @ and \x1f.
    RunTextCases(
        {
            {"spaces only",
             "Open",
             "   ",
             kGerman,
             {"Double spaces in translated text.",
              "Leading and trailing spaces are 0 and 0 in original file, but 3 and 3 in translation.",
              "Original text Open has been translated with an empty string."}},
            {"quotes only",
             "\"Open\"",
             "\"\"",
             kGerman,
             {"Original text Open has been translated with an empty string."}},
            {"empty target", "Open", "", kGerman, {}},
            {"empty source",
             "\"\"",
             "\"Neu\"",
             kGerman,
             {"Empty Original text has been translated with Neu"}},
            {"hex case", "a\\x1f", "b\\X1F", kGerman, {}},
            {"hex marks of either case are one mark, shown in capitals",
             "a\\x1f\\X1F",
             "b",
             kGerman,
             {"2 unmatched \\X1F character(s) in Original Text"}},
            {"doubled ampersand", "Save && Exit", "Sichern && Ende", kGerman, {}},
            {"trailing ampersand",
             "Save&",
             "Sichern",
             kGerman,
             {"1 unmatched & character(s) in Original Text"}},
            {"escapes in first-occurrence order",
             "a\\n\\t\"x\"",
             "b",
             kGerman,
             {"1 unmatched \\n character(s) in Original Text",
              "1 unmatched \\t character(s) in Original Text",
              "2 unmatched \" character(s) in Original Text"}},
            {"target-only marks by their decoded byte",
             "abc",
             "abc\\x41\\101\\n@\\x1f",
             kGerman,
             {"1 \\n character(s) only appears in Translated Text",
              "1 @ character(s) only appears in Translated Text",
              "1 \\X1F character(s) only appears in Translated Text"}},
            {"escaped line end", "a\\\nb", "ab", kGerman, {}},
        },
        [](CQAChecker&) {});
    // sameText is off by default and has to be switched on. Equal texts are reported when both
    // sides are English but not when the target is German, whereas an empty German target is
    // reported as unchanged.
    RunTextCases({{"same text",
                   "Open",
                   "Open",
                   kEnglish,
                   {"Original text \"Open\" has not been changed in the translation."}},
                  {"untranslated",
                   "Open",
                   "",
                   kGerman,
                   {"Original text \"Open\" has not been changed in the translation."}},
                  {"other language", "Open", "Open", kGerman, {}}},
                 [](CQAChecker& c) { c.sameText = true; });
}

TEST(QAChecker, DoubleByteHotkeys) {
    // The hotkey of a Japanese text usually stands in brackets after it, and letters are compared
    // without regard to case. A hotkey on a double-byte character is quoted with both its bytes.
    // With a German target, F against D gives no finding. In the literals \x43 stands for a plain
    // C: written as a letter after \x83 it would be read as another digit of that hex escape.
    RunTextCases(
        {
            {"same letter", "&File", "\x83t\x83@\x83\x43\x83\x8B(&F)", kJapanese, {}},
            {"lower-case source", "&file", "\x83t\x83@\x83\x43\x83\x8B(&F)", kJapanese, {}},
            {"another letter",
             "&File",
             "\x83t\x83@\x83\x43\x83\x8B(&G)",
             kJapanese,
             {"Source hot key is F, translation hot key is G."}},
            {"a double-byte character",
             "&File",
             "&\x83t\x83@",
             kJapanese,
             {"Source hot key is F, translation hot key is \x83t."}},
            {"single-byte target language", "&File", "&Datei", kGerman, {}},
            // The trail byte 0x5C of a character starts no escape.
            {"trail byte backslash", "View", "\x95\x5C\x8E\xA6", kJapanese, {}},
        },
        [](CQAChecker&) {});
}

TEST(QAChecker, Variables) {
    // CheckVariables is called directly here, so these cases need their own loop and an order
    // switch in place of the target language.
    struct Case {
        const char* name;
        std::string source, target;
        bool order;
        std::vector<std::string> expected;
    };
    // A variable is the percent sign and the one character after it: %5d is taken as %5 and
    // therefore does not match %d. A doubled percent sign and one at the end of the text are no
    // variables. Variables are matched by their spelling, so %d and %i differ.
    const std::vector<Case> cases = {
        {"other order", "%d of %s", "%s von %d", false, {}},
        {"percent signs", "100%% %d", "%d 100%%", false, {}},
        {"d against i",
         "%d files",
         "%i Dateien",
         false,
         {"1 unmatched %d variable(s) in Original Text", "1 %i variable(s) only appear in Translated Text"}},
        {"width digit",
         "%5d",
         "%d",
         false,
         {"1 unmatched %5 variable(s) in Original Text", "1 %d variable(s) only appear in Translated Text"}},
        {"order checked",
         "%d of %s",
         "%s von %d",
         true,
         {"The variables %d %s of the original text stand in the order %s %d in the translation."}},
        {"same order", "%d of %s", "%d von %s", true, {}},
        {"percent at the end", "50%", "50%", true, {}},
    };
    for (const auto& c : cases) {
        CTestApp app;
        const CRunContext context(RunServicesOf(*AfxGetAppContext()));
        CQAChecker checker(context, kEnglish, kGerman);
        // Set for both values, so the cases do not depend on the default of this switch.
        checker.orderOfVariables = c.order;
        checker.CheckVariables(CResourceKey(), kContext, P(c.source), P(c.target, kGerman));
        std::vector<std::string> expected;
        for (const auto& e : c.expected)
            expected.push_back(e + kContext);
        EXPECT_EQ(app.output.Texts(OutputPane::QaErrors), expected) << c.name;
    }
}

TEST(QAChecker, Lengths) {
    std::string escapes;
    for (int i = 0; i < 4096; ++i)
        escapes += "\\n";
    // The length counts an escape as one character: 4096 times \n takes 8192 bytes in the script
    // but has length 4096. A doubled quote counts as one, a lone quote or backslash also as one. A
    // hex escape takes in the digits that follow, so \x41\x4142 is 2. A double-byte character
    // counts as its two bytes: 95 5C 41 gives 3, and would give less if the trail byte 5C were
    // read as the start of an escape.
    const std::vector<std::pair<std::string, int>> lengths = {
        {escapes, 4096}, {"\"\"\"\"", 2},     {"a\\101b", 3}, {"\\x41\\x4142", 2},
        {"\\", 1},       {"\x95\x5C\x41", 3}, {"", 0},        {"a\"b", 3},
    };
    // The one text that begins with byte 95 is measured as Japanese, the others as English.
    for (const auto& [text, length] : lengths)
        EXPECT_EQ(RcStringLength(text, text.find('\x95') == 0 ? kJapanese : kEnglish), length) << text;

    CTestApp app;
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context, kEnglish, kGerman);
    // The enclosing quotes add two bytes but no length, so this text is still exactly 4096 long.
    // The limit of 0 passed below must give no finding for it.
    const CTextPiece exact = P("\"" + escapes + "\"", kGerman);
    checker.CheckLength(CResourceKey(), kContext, P("x"), &exact, 0);
    // Has to come before the next calls, which write to the same output.
    EXPECT_TRUE(app.output.Texts(OutputPane::QaErrors).empty());
    const CTextPiece longer = P(std::string(130, 'y'), kGerman);
    checker.CheckLength(CResourceKey(), kContext, P(std::string(129, 'x')), &longer, 128);
    // A missing translation is allowed: the source is measured alone, and at one character it adds
    // no row to the two expected below.
    checker.CheckLength(CResourceKey(), kContext, P("x"), nullptr, 128);
    EXPECT_EQ(app.output.Texts(OutputPane::QaErrors),
              (std::vector<std::string>{"Original Text 1 character(s) too long. (Max length is 128 "
                                        "characters. Original text is 129.) (ctx)",
                                        "Translated Text 2 character(s) too long. (Max length is 128 "
                                        "characters. Translation is 130.) (ctx)"}));
}

// Each finding is shown in the code page of the language of the text it is about.
TEST(QAChecker, FindingsCarryTheirLanguage) {
    CTestApp app;
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context, kEnglish, kJapanese);
    // Two spaces and a hotkey G against the F of the source make this translation give exactly one
    // finding of each kind.
    const CTextPiece target = P("\x83t\x83@  (&G)", kJapanese);
    checker.CheckText(CResourceKey(1, 0, TypeMenu), kContext, P("&File  x"), &target);
    // Stops the test on a wrong number of rows, before they are read by index.
    ASSERT_EQ(app.output.rows.size(), 3u);
    EXPECT_EQ(app.output.rows[0].lcid, kEnglish);  // double spaces in the original
    EXPECT_EQ(app.output.rows[1].lcid, kJapanese); // double spaces in the translation
    EXPECT_EQ(app.output.rows[2].lcid, kJapanese); // the hotkeys
}

// The dialog and menu checks of the model pass the language of the hotkey they quote.
TEST(QAChecker, ModelHotkeyFindingsCarryTheirLanguage) {
    CTestApp app;
    struct CJapaneseProject : CProjectInfo {
        LCID GetSourceLcid() const override { return kEnglish; }
        LCID GetTargetLcid() const override { return kJapanese; }
    } project;
    // The checker below is built without languages and takes them from the open project, so the
    // project has to be in place first.
    const CProjectInfo* previous = std::exchange(AfxGetAppContext()->openProject, &project);
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context);
    // Shows that the target language really came from the project.
    EXPECT_EQ(checker.GetTargetFont()->face, CQAChecker::LanguageFont(context.Languages(), kJapanese).face);
    // The layout checks are switched off, as this test is about hotkeys and gives its items no
    // sizes.
    checker.truncatedText = false;
    checker.overlappingItems = false;
    CDialogResource dialog(0, P("IDD_MAIN"));
    // Two buttons are the least that can clash: both translations carry the hotkey O.
    for (const char* id : {"IDC_A", "IDC_B"}) {
        CDialogItem* item = dialog.AddItem(P("PUSHBUTTON"), P(id));
        item->GetText().GetSource() = P(std::string("&Open ") + id);
        item->GetText().SetTarget(CAppRun(), P("\x8AJ\x82\xAD(&O)", kJapanese));
    }
    dialog.QualityCheck(checker);
    // Without this flag the loop would pass even if the clash were never reported, since it skips
    // rows with other texts.
    bool found = false;
    for (const auto& row : app.output.rows) {
        if (row.text.find("Clashing hotkey (O) in translated dialog") == std::string::npos) continue;
        found = true;
        EXPECT_EQ(row.lcid, kJapanese);
    }
    EXPECT_TRUE(found);
    // The project is a local object, so its address must not stay in the application context. The
    // checks above are EXPECT ones, which do not leave the function, so this line is reached even
    // when one fails.
    AfxGetAppContext()->openProject = previous;
}

TEST(QAChecker, SevenFindingsGiveFiveRowsAndOneMore) {
    CTestApp app;
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context, kEnglish, kGerman);
    // The source has a single space and the translation two, so each call gives exactly one
    // finding.
    const CTextPiece target = P("x  y", kGerman);
    for (int i = 0; i < 7; ++i)
        checker.CheckText(CResourceKey(i, i, TypeStringTable), kContext, P("x y"), &target);
    // The result is 1 although two findings were held back: 7 found less 5 shown leaves 2, and
    // they share a single closing row.
    EXPECT_EQ(checker.ReportHiddenFindings(), 1);
    const auto rows = app.output.Texts(OutputPane::QaErrors);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4], "Double spaces in translated text. (ctx)");
    EXPECT_EQ(rows[5], "2 more finding(s) for " + GetResourceTypeName(TypeStringTable) + " not shown");
}

TEST(QAChecker, FindingsAreCountedInTheCountersOfTheRunsContext) {
    CTestApp app; // installs counters of its own
    CQaCounters run;
    CRunServices services = RunServicesOf(app);
    // The counters are exchanged before the context is built from the services. They are a local
    // object declared ahead of it and so outlive the context and the checker.
    services.qaCounters = &run;
    const CRunContext context(services);
    CQAChecker checker(context, kEnglish, kGerman);
    const CTextPiece target = P("x  y", kGerman);
    for (int i = 0; i < 7; ++i)
        checker.CheckText(CResourceKey(i, i, TypeStringTable), kContext, P("x y"), &target);
    // The counter goes on past the limit and holds all 7 findings, not just the 5 shown. The
    // closing row depends on that.
    EXPECT_EQ(run[TypeStringTable], 7);
    EXPECT_EQ(app.qaCounters[TypeStringTable], 0);
    EXPECT_EQ(checker.ReportHiddenFindings(), 1);
    // Only the counters were replaced, so the rows still go to the output of the application: 5
    // findings and the closing row.
    EXPECT_EQ(app.output.Texts(OutputPane::QaErrors).size(), 6u);
}

} // namespace
