// Faults of the shell's windows, each driven through the real widgets: the output panes' code pages and
// their saved page, the Locale Details dialog filled by typing, the Fonts page's rows, Enter on an
// Options page, the tool bar buttons, the lock indicators, the pass filter, the "Parsing" dialog, the
// code-page combo box and the font measurer installed at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#include "model/languagelist.h"
#include "model/logging.h"
#include "model/reportwriter.h"
#include "model/runcontext.h"
#include "model/textpiece.h"
#include "model/ui/fonttextmeasurer.h"
#include "platform/core/resstrings.h"
#include "platform/framework/cmdtarget.h"
#include "platform/registry/profile.h"
#include "platform/treegrid/sfttree.h"
#include "project/ui/dlgpseudotrans.h"
#include "project/ui/dlgqasettings.h"
#include "project/ui/overwritedialog.h"
#include "resources/stringids.h"
#include "shell/codepagecombo.h"
#include "shell/keylocks.h"
#include "shell/localedetails.h"
#include "shell/mainframe.h"
#include "shell/optfontspage.h"
#include "shell/optionsdialog.h"
#include "shell/optionswindow.h"
#include "shell/outputbar.h"
#include "shell/pluginclass.h"
#include "shell/toolbarpictures.h"
#include "shell/workerthread.h"
#include "tests/shell/optionstest.h"
#include "tests/shell/shelltest.h"
#include "tests/support/filekeys.h"

using namespace shelltest;

namespace {

// Drives the shell's widgets with synthetic key events, messages and replaced dialog hooks, then
// checks what they show and store. The window tests share a fixture that routes the log functions
// into its own output bar, so a row logged through CAppRun() can be read back from a pane. One
// test starts the whole application on a private registry and shuts it down again before it ends.
// The dialog hooks and the lock-state reader are static, so a replacement outlives its test unless
// it is put back. Pictures of some windows are saved below the build folder.
QString ShotsDir() {
    const QString dir = QString::fromStdString(BuildDir()) + "/screenshots/shell";
    QDir().mkpath(dir);
    return dir;
}

// Pending events are handled first so that the picture shows the finished layout. A picture that
// cannot be saved fails the test but does not stop it.
void Shot(QWidget* w, const char* name) {
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(ShotsDir() + "/" + name)) << name;
}

// Types text into a widget as the keyboard would.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Qt's key codes for letters are those of the capitals, while the text keeps the character
        // as typed: 'a' goes out as key 0x41 with the text "a". Digits are the same in both.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Takes a QObject because the tests send keys to a QWindow as well as to widgets. sendEvent
// delivers at once, so the effect can be checked as soon as this returns.
void PressKey(QObject* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Members are built in the order of declaration and destroyed in reverse, so the private registry
// is there before the application object and the output bar and goes away after both.
class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        optionstest::EnsureApplication();
        m_app.languageList.LoadDefaults();
        // From here on, rows written through CAppRun() land in the panes of m_bar, where the tests
        // read them back.
        m_app.outputSink = &m_bar;
        // A fixed list of families keeps the dialog independent of the fonts installed on the
        // machine.
        CLocaleDetailsDialog::EnumerateFamilies = [] {
            return std::vector<CFontFamilyEntry>{{"DejaVu Sans", {0, 238, 204}}};
        };
    }
    // The language list and RunDetails are shared beyond one test. Records a test added must go,
    // and a replaced RunDetails may hold a reference to a local variable of the finished test, so
    // the modal version is put back.
    void TearDown() override {
        m_app.languageList.LoadDefaults();
        COptFontsPage::RunDetails = [](CLocaleDetailsDialog& d) { return d.exec(); };
    }
    optionstest::PrivateRegistry m_registry;
    CTestApp m_app;
    COutputControlBar m_bar;
    CTempDir m_dir;
};

} // namespace

TEST_F(ShellWindowsTest, OutputRowsShowInTheirCodePageAndTheSavedPageIsDeclaredUtf8) {
    // The literals are split before the "e" because a hex escape takes in every hex digit that
    // follows; "\xDFe" would be read as one escape.
    const struct {
        std::string bytes;
        LCID lcid;
        const char16_t* shown;
    } cases[] = {
        {"Gr\xF6\xDF"
         "e",
         0, u"Größe"}, // 1252, the system code page
        {"Gr\xF6\xDF"
         "e",
         0x0407, u"Größe"},                                     // German
        {"\x95\x5C\x8E\xA6(&H)", 0x0411, u"表示(&H)"},          // Shift-JIS, with 0x5C as a second byte
        {"\xC1\xE8\xEB", 0x0419, u"Бил"},                       // 1251
        {"Size \xC3\xA4 in UTF-8", 0x0411, u"Size ä in UTF-8"}, // the program's own texts stay UTF-8
    };
    COutputPane* log = m_bar.GetPane(OutputPane::Log);
    for (const auto& c : cases) {
        // LogMessage returns the index of the row it added, so each case reads its own row however
        // many came before.
        const int row = LogMessage(CAppRun(), c.bytes, nullptr, c.lcid);
        EXPECT_EQ(log->GetRowText(row).toStdU16String(), c.shown) << c.bytes;
        // U+FFFD is what a decoder puts in place of bytes it cannot read, so its presence would
        // point to the wrong code page.
        EXPECT_FALSE(log->GetRowText(row).contains(QChar(0xFFFD))) << c.bytes;
    }
    // A QA finding and a parse message carry their language too.
    ReportQaError(CAppRun(), "Hotkey clash: \x95\x5C\x8E\xA6(&H)", nullptr, 0x0411);
    // Nothing else in this test writes to the QA pane, so the finding is row 0. The parse error
    // below relies on the same for its own pane.
    EXPECT_EQ(m_bar.GetPane(OutputPane::QaErrors)->GetRowText(0).toStdU16String(), u"Hotkey clash: 表示(&H)");
    ReportParseError(CAppRun(), "Text \xE9t\xE9", sevWarning, nullptr, nullptr, 0x040C);
    EXPECT_EQ(m_bar.GetPane(OutputPane::ParseErrors)->GetRowText(0).toStdU16String(), u"Warning: Text été");

    const std::string page = m_dir.File("log.html");
    // Stands in for the file dialog: it hands Save a path in the temporary folder and returns
    // true, as if a person had chosen it.
    m_app.chooseSaveFile = [page](std::string& p, const std::string&, const std::string&,
                                  const std::string&) {
        p = page;
        return true;
    };
    ASSERT_TRUE(log->Save());
    const std::string html = ReadFileBytes(page);
    EXPECT_NE(html.find("CHARSET=utf-8"), std::string::npos);
    EXPECT_EQ(html.find("iso-8859-1"), std::string::npos);
    EXPECT_NE(html.find("Größe"), std::string::npos) << html;
    // The page writes the ampersand as a numeric entity, so searching for the text as the pane
    // shows it would fail.
    EXPECT_NE(html.find("表示(&#38;H)"), std::string::npos) << html;
    EXPECT_EQ(html.find("\xEF\xBF\xBD"), std::string::npos); // no replacement character
    m_bar.resize(700, 200);
    m_bar.show();
    Shot(&m_bar, "output-code-pages.png");
}

TEST_F(ShellWindowsTest, AddMessageIdFormatsTheStringWithThePrefixAndTheLocation) {
    COutputPane* pane = m_bar.GetPane(OutputPane::ParseErrors);
    CTextPiece piece; // from no file
    // One call gives two rows: the message with its error prefix at row 0, and the location of the
    // piece at row 1, one level deeper under a collapsed parent. A piece from no file still gets
    // its location row.
    pane->AddMessageId(IDS_PREFIX_NOTE, sevError, &piece, nullptr);
    ASSERT_EQ(pane->GetRowCount(), 2);
    EXPECT_EQ(pane->GetRowText(0).toStdString(),
              LoadResString(IDS_PREFIX_ERROR) + LoadResString(IDS_PREFIX_NOTE));
    EXPECT_EQ(pane->GetRowText(1).toStdString(), piece.GetLocationText(TestFiles()));
    EXPECT_EQ(pane->GetRowLevel(1), 1);
    EXPECT_FALSE(pane->IsRowExpanded(0));
    CResourceKey key(3, 0, TypeDialog);
    // sevPlain adds no prefix, and without a piece there is no location row, so the count goes
    // from 2 to 3 only. The key is attached to the message row itself.
    pane->AddMessageId(IDS_PREFIX_WARNING, sevPlain, nullptr, &key);
    ASSERT_EQ(pane->GetRowCount(), 3);
    EXPECT_EQ(pane->GetRowText(2).toStdString(), LoadResString(IDS_PREFIX_WARNING));
    ASSERT_NE(pane->GetRowKey(2), nullptr);
    EXPECT_EQ(pane->GetRowKey(2)->KeyNumber, 3);
    // The return value is the index of the new row: three rows were there, so it is 3.
    EXPECT_EQ(pane->AddLineId(IDS_PREFIX_BUG, nullptr), 3);
    EXPECT_EQ(pane->GetRowText(3).toStdString(), LoadResString(IDS_PREFIX_BUG));
}

TEST_F(ShellWindowsTest, FillCodePageComboListsTheTwelveNamesAndSelectsTheGivenPage) {
    const struct {
        UINT codePage;
        int index;
        const char* text;
    } cases[] = {{1252, 7, "Windows, Multilingual"},
                 {932, 1, "Windows, Japan (Shift-JIS)"},
                 {0, 0, "7-bit ASCII"},
                 {1256, 11, "Windows, Arabic"},
                 {437, 0, "7-bit ASCII"}};
    // Each case fills a new combo box. Page 437 is not among the twelve entries and falls back to
    // index 0, the same entry that page 0 selects.
    for (const auto& c : cases) {
        QComboBox combo;
        FillCodePageCombo(c.codePage, &combo);
        ASSERT_EQ(combo.count(), 12);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.codePage;
        EXPECT_EQ(combo.currentText().toStdString(), c.text);
        // The item data holds the code page number, so callers can read the choice without going
        // through the text or the index.
        EXPECT_EQ(combo.itemData(4).toUInt(), 1200u);
        EXPECT_EQ(combo.itemText(4), "Unicode");
    }
}

TEST_F(ShellWindowsTest, LocaleDetailsTypedPrimary409WithThePresetSecondaryGives0409) {
    // The argument true opens the dialog in add mode, which is what makes accept() refuse a
    // built-in language at the end of the test.
    CLocaleDetailsDialog dialog(true);
    dialog.Lcid = 0;
    dialog.FaceName = "Tahoma";
    dialog.DisplayName = "(Unknown language)";
    dialog.HtmlLocale = "XX";
    dialog.show();
    dialog.InitDialog();
    EXPECT_EQ(dialog.Secondary()->text(), "00"); // preset
    // A secondary id other than 0 is shifted left by 10 bits and joined with the low 10 bits of
    // the primary id. "9" with "01" gives 0x400 + 9 = 0409; "407" with "02" keeps 7 of the primary
    // and gives 0x800 + 7 = 0807. With "00" the primary is taken whole, so "409" stays 0409.
    const struct {
        const char *primary, *secondary, *lcid, *name;
    } cases[] = {
        {"409", nullptr, "0409", "English (USA)"}, // as the person types it over the preset "000"
        {"9", "01", "0409", "English (USA)"},
        {"7", "00", "0007", nullptr},
        {"407", "02", "0807", nullptr}, // a secondary id other than 0 gives the sublanguage
    };
    // The cases run in order on one dialog. The first types no secondary id and so depends on the
    // preset "00"; the later ones type their own, because the field keeps what the case before
    // left in it.
    for (const auto& c : cases) {
        dialog.Primary()->setFocus();
        // With everything selected, the first typed character replaces the old text; without this
        // the new digits would be added to the old ones.
        dialog.Primary()->selectAll();
        Type(dialog.Primary(), c.primary);
        if (c.secondary) {
            dialog.Secondary()->setFocus();
            dialog.Secondary()->selectAll();
            Type(dialog.Secondary(), c.secondary);
        }
        EXPECT_EQ(dialog.Primary()->text().toStdString(), c.primary);
        EXPECT_EQ(dialog.LcidLabel()->text().toStdString(), c.lcid)
            << c.primary << " / " << dialog.Secondary()->text().toStdString();
        // A null name means that the case makes no claim about the name field.
        if (c.name) {
            EXPECT_EQ(dialog.NameEdit()->text().toStdString(), c.name) << c.primary;
        }
    }
    dialog.Primary()->selectAll();
    Type(dialog.Primary(), "409");
    dialog.Secondary()->setFocus();
    dialog.Secondary()->selectAll();
    Type(dialog.Secondary(), "00");
    Shot(&dialog, "locale-details-0409.png");
    dialog.accept(); // English (USA) is built in: refused in add mode
    // The refusal concerns the new record only; the dialog's Lcid already holds the typed value.
    EXPECT_EQ(dialog.Lcid, 0x0409u);
    EXPECT_EQ(m_app.fakePrompts.shown.back(),
              "LCID '0409' is a system default language and cannot be changed.");
}

TEST_F(ShellWindowsTest, FontsPageChangesAndDeletesTheRecordOfItsRow) {
    COptionsStore store;
    COptionsWindow window(store);
    // Two records with one LCID (as a hand-edited registry can give).
    m_app.languageList.Add({0x0C1A, 204, "Tahoma", "First copy", "SR"});
    // The two records differ in nothing but the display name, so a search by LCID could not tell
    // them apart. Changing the second one without touching the first works only if the page goes
    // by the row.
    m_app.languageList.Add({0x0C1A, 204, "Tahoma", "Second copy", "SR"});
    auto* fonts = static_cast<COptFontsPage*>(window.PageOf(store.m_pFonts));
    // The records were added after the window was built, so the grid is filled again before its
    // rows are read.
    fonts->Refill();
    QTreeWidget* grid = fonts->Grid();
    const int last = grid->topLevelItemCount() - 1;
    ASSERT_EQ(grid->topLevelItem(last)->text(2), "Second copy");
    grid->setCurrentItem(grid->topLevelItem(last));
    // Replaces the modal run of the details dialog: it edits the name, accepts and returns the
    // result without waiting for a person.
    COptFontsPage::RunDetails = [](CLocaleDetailsDialog& d) {
        d.NameEdit()->setText("Second, changed");
        d.accept();
        return d.result();
    };
    fonts->OnChange();
    // Changing a record leaves the count alone, so the two copies are still the last entries, n -
    // 2 and n - 1. After the deletion n - 2 is the last index, and the first copy must be the one
    // found there.
    const std::size_t n = m_app.languageList.GetCount();
    EXPECT_EQ(m_app.languageList.GetAt(n - 2).DisplayName, "First copy");
    EXPECT_EQ(m_app.languageList.GetAt(n - 1).DisplayName, "Second, changed");
    EXPECT_EQ(grid->topLevelItem(last)->text(2), "Second, changed");
    fonts->OnDelete();
    ASSERT_EQ(m_app.languageList.GetCount(), n - 1);
    EXPECT_EQ(m_app.languageList.GetAt(n - 2).DisplayName, "First copy");
    EXPECT_EQ(grid->topLevelItem(grid->topLevelItemCount() - 1)->text(2), "First copy");
    window.reject();
}

TEST_F(ShellWindowsTest, EnterOnAFocusedPageButtonClosesTheOptionsWithOk) {
    int detailsRuns = 0;
    // Counts the runs of the details dialog, which is what pressing Add would open. The count has
    // to stay 0, because Enter is meant for the Options window even while Add has the focus.
    COptFontsPage::RunDetails = [&detailsRuns](CLocaleDetailsDialog&) {
        ++detailsRuns;
        return int(QDialog::Rejected);
    };
    COptionsStore store;
    COptionsWindow window(store);
    window.show();
    window.ShowPage(store.m_pFonts);
    auto* fonts = static_cast<COptFontsPage*>(window.PageOf(store.m_pFonts));
    QPushButton* add = nullptr;
    // The ampersand of the keyboard shortcut is part of a button's text(), so it has to be in the
    // compared string.
    for (QPushButton* b : fonts->findChildren<QPushButton*>())
        if (b->text() == "&Add...") add = b;
    ASSERT_NE(add, nullptr);
    // The window is activated, the button gets the focus and pending events are handled before the
    // key goes out, so that Enter really meets a focused button.
    window.activateWindow();
    add->setFocus();
    QApplication::processEvents();
    PressKey(add, Qt::Key_Return);
    EXPECT_EQ(detailsRuns, 0);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(GetProfileString(kOptionsSection, "RC Parser"), "11110"); // OK stored the pages
}

TEST_F(ShellWindowsTest, ProgressFilterHoldsOtherWindowsTimersAndMessagesUntilThePassEnds) {
    // Another window with a fast timer and a target of registered messages.
    struct Target : QObject {
        // Atomic because the worker thread reads the counter while the event handler changes it on
        // the thread of the user interface.
        std::atomic<int> messages{0};
        bool event(QEvent* e) override {
            // From gives a non-null result for the posted messages. They are counted and end here;
            // other events go on to QObject.
            if (CMessageEvent::From(e)) {
                ++messages;
                return true;
            }
            return QObject::event(e);
        }
    };
    QWidget other;
    other.show();
    Target target;
    std::atomic<int> ticks{0};
    QTimer timer(&other);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // At one tick per millisecond, the 200 ms sleep in the pass leaves room for many ticks, so a
    // count of 0 shows that the timer was really held back.
    timer.start(1);

    struct Pass {
        Target* target;
        std::atomic<int>* ticks;
        // The start value -1 tells a pass that never ran from one that ran and saw nothing, which
        // gives 0.
        int ticksSeen = -1, messagesSeen = -1;
    } pass{&target, &ticks};
    // The worker hands its function a list of untyped pointers. The address of `pass` is entry 0,
    // and the function must cast that entry back to the same type.
    std::vector<void*> args{&pass};
    CWorkerThread worker;
    // Start returns only when the pass has ended. The checks below rely on this, as does the
    // lifetime of `args` and `pass`, which are locals the worker uses by address.
    worker.Start(
        [](std::vector<void*>* a) {
            auto* p = static_cast<Pass*>((*a)[0]);
            // The timer was running before the pass began, so only the difference from this
            // reading counts.
            const int before = p->ticks->load();
            PostMessage(p->target, 0xC123, 7, 0);
            LogMessage(CAppRun(), "from the pass");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            p->ticksSeen = p->ticks->load() - before;
            p->messagesSeen = p->target->messages.load();
        },
        args, IDS_READY);
    EXPECT_EQ(pass.ticksSeen, 0);    // the timer did not run while the pass used the data
    EXPECT_EQ(pass.messagesSeen, 0); // nor did the message reach its window
    // Waits for the held events to arrive but gives up after 50 rounds of at most about 22 ms,
    // roughly 1.1 seconds, so a lost message fails the test instead of hanging it.
    for (int i = 0; i < 50 && (target.messages.load() == 0 || ticks.load() == 0); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(target.messages.load(), 1); // set aside, not lost
    EXPECT_GT(ticks.load(), 0);
    QApplication::processEvents();
    ASSERT_GE(m_bar.GetPane(OutputPane::Log)->GetRowCount(), 1); // the output bar took its row
    EXPECT_EQ(m_bar.GetPane(OutputPane::Log)->GetRowText(0), "from the pass");
}

TEST_F(ShellWindowsTest, ParsingDialogWrapsItsStatusAndElidesPathsInTheMiddle) {
    const std::vector<std::string> scripts = {"/home/translator/projects/very/long/path/to/the/customer/"
                                              "delivery/2026-12/source/resources/dialogs.rc",
                                              "/home/translator/projects/very/long/path/to/the/customer/"
                                              "delivery/2026-12/source/resources/strings.rc",
                                              "menus.rc"};
    CFileProgress dialog(&scripts, nullptr, IDS_READY);
    // The number in the message counts files from 1: the value 1 brings up scripts[0]. The rows of
    // the file list, checked further down, count from 0.
    SendMessage(&dialog, FileProgressParsingStatusMessage(), 1, 0);
    auto* status = dialog.findChild<QLabel*>();
    QLabel* statusLabel = nullptr;
    // The dialog may hold several labels, so the status label is found by its wording. The first
    // label found above serves only the failure message.
    for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->text().contains("is being parsed")) statusLabel = l;
    ASSERT_NE(statusLabel, nullptr) << (status ? status->text().toStdString() : "");
    EXPECT_TRUE(statusLabel->wordWrap());
    // The label may shorten the path but must keep the file name at its end; the tool tip carries
    // the whole path.
    EXPECT_TRUE(statusLabel->text().endsWith("dialogs.rc is being parsed"));
    EXPECT_EQ(statusLabel->toolTip().toStdString(), scripts[0] + " is being parsed");
    // Works out the height the wrapped text needs at the label's present width. The 1000 only
    // gives the measuring rectangle ample height.
    const QRect needed = statusLabel->fontMetrics().boundingRect(QRect(0, 0, statusLabel->width(), 1000),
                                                                 Qt::TextWordWrap, statusLabel->text());
    EXPECT_LE(needed.height(), statusLabel->height()) << "the status text is cut";
    CSftTree* list = dialog.GetFileList();
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    // One pixel of tolerance is allowed between the column and the visible width of the list.
    EXPECT_GE(list->columnWidth(0), list->viewport()->width() - 1); // the column spans the list
    EXPECT_EQ(dialog.GetRowToolTip(1).toStdString(), scripts[1]);
    EXPECT_EQ(dialog.GetRowToolTip(2).toStdString(), "menus.rc");
    Shot(&dialog, "parsing-progress.png");
}

TEST(ShellMeasurerTest, TheFontMeasurerMeasuresInTheRealFont) {
    optionstest::EnsureApplication();
    CFontTextMeasurer measurer;
    const CFontSpec font{"DejaVu Sans", 8};
    // The expected values come from Qt's own metrics for the font that MakeFont builds, so the
    // measurer is compared with the font it is meant to use.
    const QFontMetrics fm(CFontTextMeasurer::MakeFont(font));
    // A point is 1/72 inch, so 8 points make 8 * 96 / 72 = 10.67 pixels, rounded to 11.
    EXPECT_EQ(CFontTextMeasurer::MakeFont(font).pixelSize(), 11); // 8 points at 96 dpi
    EXPECT_EQ(measurer.TextExtent(font, u"Größe"), fm.horizontalAdvance(QString::fromUtf8("Größe")));
    EXPECT_GT(measurer.TextExtent(font, u"WWWW"), measurer.TextExtent(font, u"iiii")); // proportional
    EXPECT_EQ(measurer.TextHeight(font), fm.height());
    EXPECT_EQ(measurer.AverageCharWidth(font), fm.averageCharWidth());
    EXPECT_TRUE(measurer.IsVariablePitch(font));
    // The width limit is that of "one two", so the five words cannot fit on two lines and the
    // height must be that of three lines or more.
    const CTextSize wrapped =
        measurer.MeasureText(font, u"one two three four five", false, measurer.TextExtent(font, u"one two"));
    EXPECT_GE(wrapped.cy, 3 * fm.height());
}

namespace {

class ShellFrameTest : public ::testing::Test {
protected:
    // TearDown runs before the members are destroyed, so the deferred widget deletions still
    // happen under the private registry.
    void TearDown() override { Settle(); }
    ScopedRegistry m_registry;
};

} // namespace

TEST_F(ShellFrameTest, StartUpInstallsTheFontMeasurerAndTheBarsShowTextsPicturesAndLocks) {
    RegisterClassKeys(kParserPluginClass);
    // Kept for the last check of the test, which expects the same pointer once the application
    // object is gone.
    CTextMeasurer* before = AfxGetAppContext()->textMeasurer;
    {
        // The application lives in an inner block so that its destructor has run before the
        // measurer is compared at the end.
        auto app = std::make_unique<CTramvikApp>();
        app->showSplash = false;
        app->runLogin = ScriptedLogin("Marta");
        ASSERT_TRUE(app->InitInstance({}));
        EXPECT_NE(
            dynamic_cast<CFontTextMeasurer*>(&CRunContext(RunServicesOf(*AfxGetAppContext())).Measurer()),
            nullptr);
        EXPECT_TRUE(QFont::substitutes("MS Shell Dlg").contains("Liberation Sans", Qt::CaseInsensitive));
        // Pseudo-translations read the prefix and suffix the Options page holds.
        COptPseudoTranslateTab& pseudo = *app->GetOptions()->m_pPseudoTranslate;
        // These values are set after start-up and without pressing OK, yet GetPseudoAffixes must
        // report them, so a copy taken once in InitInstance would not do.
        pseudo.PrefixChoice = int(PseudoAffixChoice::OtherText);
        pseudo.PrefixText = "[";
        pseudo.SuffixChoice = int(PseudoAffixChoice::None);
        ASSERT_NE(app->GetPseudoAffixes(), nullptr);
        EXPECT_EQ(app->GetPseudoAffixes()->GetPrefix().choice, PseudoAffixChoice::OtherText);
        EXPECT_EQ(app->GetPseudoAffixes()->GetPrefix().text, "[");
        EXPECT_EQ(app->GetPseudoAffixes()->GetSuffix().choice, PseudoAffixChoice::None);
        // The settings dialogs run the project's operations; regeneration asks with the Overwrite? dialog.
        EXPECT_TRUE(CDlgPseudoTrans().runOperation);
        EXPECT_TRUE(CDlgQASettings().runOperation);
        EXPECT_NE(dynamic_cast<COverwriteDialogQuestion*>(app->GetOverwriteQuestion()), nullptr);
        EXPECT_TRUE(app->askOverwrite);

        CMainFrame* frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        // The style's save icon serves as the counter-example for the Print button below.
        const QImage save =
            frame->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage();
        for (UINT barId :
             {IDW_TOOLBAR_FILE, IDW_TOOLBAR_FLAGS, IDW_TOOLBAR_PROJECT_INFO, IDW_TOOLBAR_LAYOUT}) {
            for (QAction* a : frame->GetToolBar(barId)->actions()) {
                if (a->isSeparator()) continue;
                bool number = false;
                // toUInt sets `number` only if the whole text reads as a number, so a button
                // labelled "123" would fail here.
                a->text().toUInt(&number);
                EXPECT_FALSE(number) << a->text().toStdString();
                EXPECT_FALSE(a->text().isEmpty());
                // A picture is required of the Layout Bar's buttons and of Print; the other
                // buttons need only a text.
                if (barId == IDW_TOOLBAR_LAYOUT || a->text() == "Print") {
                    EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
                }
                if (a->text() == "Print") {
                    EXPECT_NE(a->icon().pixmap(16, 16).toImage(), save) << "Print shows the save picture";
                }
            }
        }
        // Every Layout Bar picture is its own.
        std::vector<QImage> pictures;
        // Separators are not skipped here, so one would count towards the 18, and two of them
        // would fail the comparison as equal empty images.
        for (QAction* a : frame->GetToolBar(IDW_TOOLBAR_LAYOUT)->actions())
            pictures.push_back(a->icon().pixmap(16, 16).toImage());
        ASSERT_EQ(pictures.size(), 18u);
        // Starting j at i + 1 compares each pair once and no picture with itself: 18 * 17 / 2 =
        // 153 comparisons.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;

        // CAP, NUM and SCRL start off and follow the lock keys.
        CStatusBar* status = frame->GetStatusBar();
        EXPECT_EQ(status->GetPaneText(1), "");
        EXPECT_EQ(status->GetPaneText(2), "");
        EXPECT_EQ(status->GetPaneText(3), "");
        frame->activateWindow();
        // The lock keys are sent to the native window, not to a widget. The handle is null until
        // that window has been created, hence the check.
        QWindow* window = frame->windowHandle();
        ASSERT_NE(window, nullptr);
        PressKey(window, Qt::Key_CapsLock);
        PressKey(window, Qt::Key_ScrollLock);
        EXPECT_EQ(status->GetPaneText(1), "CAP");
        EXPECT_EQ(status->GetPaneText(2), "");
        EXPECT_EQ(status->GetPaneText(3), "SCRL");
        // Each press flips one indicator: the second Caps Lock clears "CAP", while Num Lock,
        // pressed for the first time, brings up "NUM".
        PressKey(window, Qt::Key_NumLock);
        PressKey(window, Qt::Key_CapsLock);
        EXPECT_EQ(status->GetPaneText(1), "");
        EXPECT_EQ(status->GetPaneText(2), "NUM");
        frame->resize(1100, 700);
        Shot(frame, "main-window-bars.png");
        for (QToolBar* bar : frame->findChildren<QToolBar*>())
            if (bar->windowTitle() == "Layout Bar") Shot(bar, "layout-bar.png");
        frame->close();
        app->ExitInstance();
        // ExitInstance withdraws the services it had set up. They are asked for while the
        // application object still exists, so the null results come from the shutdown and not from
        // its destructor.
        EXPECT_EQ(app->GetPseudoAffixes(), nullptr);
        EXPECT_EQ(app->GetOverwriteQuestion(), nullptr);
        EXPECT_FALSE(app->askOverwrite);
    }
    EXPECT_EQ(AfxGetAppContext()->textMeasurer, before); // the program's end takes its measurer away
}

TEST(KeyLockIndicatorsTest, StartAsTheKeyboardsLocksStand) {
    struct Case {
        std::optional<CKeyLockIndicators::LockState> state;
        const char* caps;
        const char* num;
        const char* scroll;
    };
    // A static local can be used in a lambda without being captured, so the reader below needs no
    // capture to see the state of the current case.
    static std::optional<CKeyLockIndicators::LockState> s_state;
    // The reader in place is remembered and put back after the loop, because the replacement stays
    // in force for whatever runs later in this process.
    const CKeyLockIndicators::StateReader previous =
        CKeyLockIndicators::SetStateReader([] { return s_state; });
    for (const Case& c : {Case{CKeyLockIndicators::LockState{false, true, false}, "", "NUM", ""},
                          Case{CKeyLockIndicators::LockState{true, false, true}, "CAP", "", "SCRL"},
                          Case{std::nullopt, "", "", ""}}) {
        // The state has to be set before the indicators are built, since they read it on
        // construction. An empty optional means that the state is unknown and leaves all three
        // panes blank.
        s_state = c.state;
        QMainWindow frame;
        CStatusBar status(&frame, {"CAP", "NUM", "SCRL"});
        CKeyLockIndicators locks(&status);
        EXPECT_EQ(status.GetPaneText(CKeyLockIndicators::CapsPane), c.caps);
        EXPECT_EQ(status.GetPaneText(CKeyLockIndicators::NumPane), c.num);
        EXPECT_EQ(status.GetPaneText(CKeyLockIndicators::ScrollPane), c.scroll);
    }
    CKeyLockIndicators::SetStateReader(previous);
    // Only the X window system tells the keyboard's state (the tests run offscreen).
    EXPECT_EQ(CKeyLockIndicators::ReadWindowSystemState().has_value(),
              QGuiApplication::platformName() == QLatin1String("xcb"));
}
