// The settings dialogs of pseudo-translation and quality assurance, headless: the expansion slider
// driving label and sample, OK on an empty and on a filled project, the enable rules of the QA dialog,
// the length field's validation, the remembered tolerance, and their screenshots.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "model/logging.h"
#include "model/textfit.h"
#include "project/project.h"
#include "project/qachecker.h"
#include "project/ui/dlgpseudotrans.h"
#include "project/ui/dlgqasettings.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

// An open project that holds source files (as far as the dialogs can tell).
struct FilledProject {
    // Clearing the flag is enough here, since no files are added. The dialogs are not handed the
    // project: that it exists while OK is pressed is what counts.
    FilledProject() { project.m_bNoSourceFiles = false; }
    CProject project;
};

// Restores the Size to Content tolerance a test changes.
struct ToleranceGuard {
    // Runs also when an ASSERT leaves the test early, so a changed tolerance does not reach later
    // tests.
    ~ToleranceGuard() { AfxGetAppContext()->sizeToContentTolerance = previous; }
    // Read when the guard is built, so the guard has to stand before the first change of the
    // tolerance.
    int previous = AfxGetAppContext()->sizeToContentTolerance;
};

} // namespace

TEST(PseudoTransDialog, SliderDrivesLabelAndSample) {
    CTestApp app;
    CDlgPseudoTrans dlg;
    dlg.Create();
    QSlider* slider = dlg.GetSlider();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 150);
    EXPECT_EQ(slider->tickInterval(), 10);
    // The slider, the label and the sample have to agree from the start, before the slider has
    // been moved.
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(dlg.GetPercentLabel()->text(), "30 %");
    EXPECT_FALSE(dlg.GetCreateOutputBox()->isChecked());
    const QString atThirty = dlg.GetSampleText();
    EXPECT_TRUE(atThirty.startsWith("L397")) << atThirty;
    EXPECT_TRUE(atThirty.endsWith("L397")) << atThirty;
    testshots::Save(dlg, "pseudoqa", "pseudo_translation_settings");

    // Setting the value in code makes the slider report a change, as dragging it would, and label
    // and sample follow.
    slider->setValue(150);
    EXPECT_EQ(dlg.GetPercentLabel()->text(), "150 %");
    // The expected text comes from the same function for the same settings, 150 percent and no
    // output files, so no sample text is written out here.
    EXPECT_EQ(dlg.GetSampleText(), CDlgPseudoTrans::MakeSample({150, false}));
    EXPECT_GT(dlg.GetSampleText().size(), atThirty.size());
    slider->setValue(0);
    EXPECT_EQ(dlg.GetPercentLabel()->text(), "0 %");
    EXPECT_EQ(dlg.GetSampleText(), CDlgPseudoTrans::MakeSample({0, false}));
    EXPECT_LE(dlg.GetSampleText().size(), atThirty.size());
}

TEST(PseudoTransDialog, OkNeedsAFilledProjectAndHandsOverTheEngine) {
    CTestApp app;
    int runs = 0;
    CPseudoTransChoices seen;
    // Stands in for the real run: it counts the calls and copies the settings out of the engine,
    // to be looked at after OnOK has returned. Returning true reports a completed run.
    auto run = [&](CPseudoTrans& engine) {
        ++runs;
        seen = {engine.expansion, engine.createOutput};
        return true;
    };
    {
        CDlgPseudoTrans empty;
        empty.runOperation = run;
        empty.Create();
        empty.OnOK(); // no project: stays open
        EXPECT_TRUE(empty.isVisible());
        // Made after the dialog was created, so the second OK shows that the project is looked up
        // when OK is pressed.
        CProject project; // a project without files
        empty.OnOK();
        EXPECT_TRUE(empty.isVisible());
        EXPECT_EQ(runs, 0);
    }
    // The project without files went away with the block above, so this one is the only project
    // when the second dialog is confirmed.
    FilledProject filled;
    CDlgPseudoTrans dlg;
    dlg.runOperation = run;
    dlg.Create();
    dlg.GetSlider()->setValue(70);
    dlg.OnOK();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.expansion, 70);
    EXPECT_FALSE(seen.createOutput);
    EXPECT_EQ(dlg.result(), IDOK);
}

namespace {

// What the enable rules leave enabled after a few clicks.
struct EnableCase {
    const char* name;
    // Clicked in this order on a new dialog. A click toggles a check box, so the outcome depends
    // on the state the dialog starts with.
    std::vector<int> clicks;
    // Lists just the controls a case is about. Those left out are not checked.
    std::map<int, bool> enabled;
};

// Works for check boxes and radio buttons alike. Qt ignores click() on a disabled button, so an
// earlier click in a case must not disable the next control.
void Click(CDlgQASettings& dlg, int id) {
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id))->click();
}

} // namespace

TEST(QASettingsDialog, EnableRules) {
    using D = CDlgQASettings;
    // The rules nest. The number field needs both the length check and the Other option, so
    // switching the check off disables it although Other stays chosen. Source only turns off the
    // comparison and reporting controls but leaves the check for double spaces. Truncation governs
    // the tolerance and not the overlap check.
    const std::vector<EnableCase> cases = {
        {"initial",
         {},
         {{D::IDC_LENGTH_4096, true},
          {D::IDC_LENGTH_NUMBER, false},
          {D::IDC_COUNT_VARIABLES, true},
          {D::IDC_REPORT_ORIGINAL, true},
          {D::IDC_TOLERANCE, true},
          {D::IDC_FITS_VGA, false}}},
        {"other chosen", {D::IDC_LENGTH_OTHER}, {{D::IDC_LENGTH_NUMBER, true}, {D::IDC_LENGTH_256, true}}},
        {"length check off",
         {D::IDC_LENGTH_OTHER, D::IDC_LENGTH_CHECK},
         {{D::IDC_LENGTH_4096, false}, {D::IDC_LENGTH_OTHER, false}, {D::IDC_LENGTH_NUMBER, false}}},
        {"source only",
         {D::IDC_SOURCE_ONLY},
         {{D::IDC_COMPARISON_GROUP, false},
          {D::IDC_SAME_TEXT, false},
          {D::IDC_ORDER_OF_VARIABLES, false},
          {D::IDC_REPORT_ORIGINAL, false},
          {D::IDC_REPORTING_GROUP, false},
          {D::IDC_DOUBLE_SPACES, true}}},
        {"truncation off", {D::IDC_TRUNCATED}, {{D::IDC_TOLERANCE, false}, {D::IDC_OVERLAPPING, true}}},
    };
    for (const auto& c : cases) {
        CTestApp app;
        CDlgQASettings dlg;
        dlg.Create();
        for (int id : c.clicks)
            Click(dlg, id);
        for (const auto& [id, on] : c.enabled)
            EXPECT_EQ(dlg.GetDlgItem(id)->isEnabled(), on) << c.name << " control " << id;
        if (c.clicks.empty()) {
            // This control is disabled from the start, and its tooltip must not be empty. The
            // untouched dialog is also the one for the screenshot.
            EXPECT_FALSE(dlg.Check(D::IDC_FITS_VGA)->toolTip().isEmpty());
            testshots::Save(dlg, "pseudoqa", "quality_check");
        }
    }
}

TEST(QASettingsDialog, OtherLengthMustBeAtLeastOne) {
    CTestApp app;
    FilledProject filled;
    // Zero, nothing, letters, a negative number and digits with a space between them: none of
    // these may be read as a length, not even "12 3" as 12.
    for (const char* bad : {"0", "", "abc", "-5", "12 3"}) {
        int runs = 0;
        CDlgQASettings dlg;
        dlg.runOperation = [&](CQA&) { return ++runs > 0; };
        dlg.Create();
        // The number is used only with this option chosen, so it has to be selected before the bad
        // text can be refused.
        Click(dlg, CDlgQASettings::IDC_LENGTH_OTHER);
        dlg.GetLengthNumber()->setText(bad);
        // The app and its prompts are shared by the passes of the loop, so the check is for one
        // prompt more than before.
        const std::size_t shown = app.fakePrompts.shown.size();
        dlg.OnOK();
        EXPECT_EQ(app.fakePrompts.shown.size(), shown + 1) << bad;
        EXPECT_TRUE(dlg.isVisible()) << bad;
        EXPECT_EQ(runs, 0) << bad;
        // Choosing a fixed length puts 128 back into a field that holds no number above 0.
        Click(dlg, CDlgQASettings::IDC_LENGTH_256);
        EXPECT_EQ(dlg.GetLengthNumber()->text(), "128") << bad;
    }
}

TEST(QASettingsDialog, ChoicesReachTheCheckerAndTheToleranceIsKept) {
    CTestApp app;
    // Built before the line below sets the tolerance to 0, otherwise it would restore that 0.
    ToleranceGuard guard;
    AfxGetAppContext()->sizeToContentTolerance = 0;
    {
        CDlgQASettings empty;
        empty.Create();
        empty.GetToleranceSlider()->setValue(6);
        empty.OnOK(); // no project: stays open, nothing remembered
        EXPECT_TRUE(empty.isVisible());
        EXPECT_EQ(AfxGetAppContext()->sizeToContentTolerance, 0);
    }
    FilledProject filled;
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    // Used as a plain record of settings and never run. The operation below copies the fields
    // over, so they can be checked after OnOK has returned.
    CQAChecker seen(context, 0x0409, 0x0407);
    CDlgQASettings dlg;
    dlg.runOperation = [&](CQA& checker) {
        seen.maxStringLength = checker.maxStringLength;
        seen.tolerance = checker.tolerance;
        seen.hotkeyFormat = checker.hotkeyFormat;
        seen.noSourceErrors = checker.noSourceErrors;
        seen.orderOfVariables = checker.orderOfVariables;
        return true;
    };
    dlg.Create();
    EXPECT_EQ(dlg.GetToleranceSlider()->minimum(), -10);
    EXPECT_EQ(dlg.GetToleranceSlider()->maximum(), 10);
    dlg.GetToleranceSlider()->setValue(-4);
    EXPECT_EQ(dlg.GetToleranceValue()->text(), "-4");
    Click(dlg, CDlgQASettings::IDC_LENGTH_OTHER);
    dlg.GetLengthNumber()->setText("77");
    // This box starts out checked, so the click clears it. The checker holds the opposite meaning,
    // and noSourceErrors therefore becomes true.
    Click(dlg, CDlgQASettings::IDC_REPORT_ORIGINAL);
    Click(dlg, CDlgQASettings::IDC_ORDER_OF_VARIABLES);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(seen.maxStringLength, 77);
    EXPECT_EQ(seen.tolerance, -4);
    EXPECT_FALSE(seen.hotkeyFormat);
    EXPECT_TRUE(seen.noSourceErrors);
    EXPECT_TRUE(seen.orderOfVariables);
    // Here the run was completed and the tolerance is stored, unlike in the refused attempt above.
    EXPECT_EQ(AfxGetAppContext()->sizeToContentTolerance, -4);

    // A second dialog starts from the stored tolerance, while the box cleared in the first one is
    // checked again.
    CDlgQASettings again;
    again.Create();
    EXPECT_EQ(again.GetToleranceSlider()->value(), -4);
    EXPECT_EQ(again.GetToleranceValue()->text(), "-4");
    EXPECT_TRUE(again.Check(CDlgQASettings::IDC_REPORT_ORIGINAL)->isChecked()); // the others start afresh
}

TEST(QASettingsDialog, TheQaPaneShowsOnlyTheFindingsOfACompletedRun) {
    struct Case {
        const char* name;
        // How many cancel checks the fake progress lets pass before it reports a cancel; 1 lets
        // the first resource through.
        int cancelAfterChecks; // -1: the run completes
        bool newFindingsShown;
    };
    for (const Case& c : {Case{"cancelled at the second resource", 1, false}, Case{"completed", -1, true}}) {
        SCOPED_TRACE(c.name);
        CTestApp app;
        CTempDir dir;
        CProject project;
        project.SetProperties("P", "V", "1", 0x0409, 0x0407);
        // Two string tables, so that there is a second resource to be cancelled at. The double
        // spaces are there to be found, and the first table already has some.
        WriteFileBytes(dir.File("a.rc"), "STRINGTABLE\nBEGIN\n 1 \"Open  the  file\"\n 2 \"Print  it\"\nEND\n"
                                         "STRINGTABLE\nBEGIN\n 40 \"Close  all\"\nEND\n");
        ASSERT_TRUE(project.AddFiles(CAppRun(), {dir.File("a.rc")}, 0x0409, BinaryParseMode::AnyLanguage));
        // Stands in the pane before the run, to show whether the run replaces it or leaves it.
        ReportQaError(CAppRun(), "an old finding");
        // Starts the count afresh, so that cancel checks made before the quality run cannot use up
        // the limit.
        app.fakeProgress.cancelChecks = 0;
        app.fakeProgress.cancelAfterChecks = c.cancelAfterChecks;
        CDlgQASettings dlg;
        dlg.runOperation = [&](CQA& checker) { return project.CheckQuality(CAppRun(), checker); };
        dlg.Create();
        dlg.OnOK();
        const std::vector<std::string> pane = app.output.Texts(OutputPane::QaErrors);
        if (c.newFindingsShown) {
            ASSERT_FALSE(pane.empty());
            EXPECT_EQ(std::count(pane.begin(), pane.end(), "an old finding"), 0);
        } else {
            // The findings of the first table are dropped with the cancelled run, and the pane is
            // exactly as it was before.
            EXPECT_EQ(pane, std::vector<std::string>{"an old finding"});
        }
    }
}

TEST(QASettingsDialog, TheRunMeasuresEachFontAndTextOnce) {
    CTestApp app;
    // Counts the widths it is asked for.
    struct CCounting : CFixedTextMeasurer {
        int TextExtent(const CFontSpec& font, const std::u16string& text) override {
            ++asked;
            // The width still comes from the fixed measurer, so counting does not change any
            // result.
            return CFixedTextMeasurer::TextExtent(font, text);
        }
        int asked = 0;
    } counting;
    // Installed before the dialog is created and confirmed, so that the run gets its widths from
    // the counting measurer.
    CTextMeasurer* previous = std::exchange(AfxGetAppContext()->textMeasurer, &counting);
    FilledProject filled;
    CDlgQASettings dlg;
    const CFontSpec font{"MS Sans Serif", 8};
    int width = 0;
    // Asks three times for the same font and text through the checker's context, as three equal
    // controls would.
    dlg.runOperation = [&](CQA& checker) {
        for (int control = 0; control < 3; ++control)
            width = checker.Context().Measurer().TextExtent(font, u"Cancel");
        return true;
    };
    dlg.Create();
    dlg.OnOK();
    // The counting measurer is a local object, so the app must let go of it before the test
    // returns.
    AfxGetAppContext()->textMeasurer = previous;
    EXPECT_EQ(width, 36);
    // Three requests reached the context but one reached the measurer, so the other two were
    // answered from widths kept for the run.
    EXPECT_EQ(counting.asked, 1);
}
