// Benchmark of the program's start and of the commands a translator waits for (built with the tests,
// run by hand; prints its figures beside the reference measured in the same run):
//   bench_startup script.rc [--commands-only] [rounds]     (a script written by bench_genscript)
//
// The script's project, every text given a target, is saved to a project file; beside it the benchmark
// writes a leverage memory of 100,000 units (every text of the project with a target of its own, and
// generated units) and the script's next version (one in a hundred of its texts changed). Then the
// real program (CTramvikApp, CMainFrame, every editor registered, the login answered with a name)
// starts in fresh processes of this program, in a profile folder of its own (TRAMVIK_CONFIG_HOME),
// offscreen:
//   empty: the program alone, up to an idle empty main window;
//   open:  the project file named on the command line, up to an idle main window whose workspace trees
//          show the project's files and resources;
//   new:   File > New with the script (the settings and the file chooser answered at once), up to the
//          idle main window with the new project saved and its workspace filled.
//   commands: a copy of the project opened as above; then, in the idle window, one after another: the
//          string table "General" opened in its editor, keystrokes in its Target field, the dialog with
//          the most controls opened in the dialog editor; then through the main frame's command map,
//          their dialogs answered with OK: Statistics, Quality Assurance, Replace All of a word that
//          every string holds, Leverage from the memory (Overwrite translations on), pseudo-translation
//          (the same), Update from the next version, Save, Regenerate Files into an empty folder.
// Each start runs from the fork of this program to the first moment the event loop has nothing left to
// do after the workspace was filled (no event delivered for a while after it); each command from its
// call until every event it left (its repaints among them) was delivered. Beside each command's time
// stands the longest stretch in which the event loop delivered nothing (a heartbeat timer's deliveries
// are counted before any event filter) and whether a progress dialog with Cancel was up; and the
// process's peak resident size (VmHWM) with the project open, over the script's size, beside the
// empty main window's peak, and the commands that raised the peak, each with its rise. The
// reference of the starts and the commands is the script's parse (AddFiles) again in this process;
// the reference of a keystroke is the same keystroke in a plain line edit of the same process. Every
// figure is the median of a few rounds (five unless given). Targets (Release): the open start under
// 1 s and under half the parse; a command within 0.5 s at 4 times bench_genscript's script and within
// 2 s at 16 times; a keystroke within 5 ms; no stall over 100 ms and no command over 0.5 s without
// progress with Cancel; the peak at most 5 times the script.
// One start can be run by hand (under a profiler), with TRAMVIK_CONFIG_HOME and QT_QPA_PLATFORM set:
//   bench_startup --save-project script.rc folder
//          (writes folder/bench.loc, folder/memory.lev and folder/version2/ with the next version)
//   bench_startup --start-open folder/bench.loc | --start-empty | --start-new script.rc new-folder/
//   bench_startup --start-commands folder/bench.loc folder/memory.lev folder/version2/script.rc out/
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editors/stringtableeditor.h"
#include "host/editoropener.h"
#include "model/runcontext.h"
#include "model/ui/celledit.h"
#include "parsing/store/resourcestore.h"
#include "platform/framework/menus.h"
#include "program/programeditors.h"
#include "project/leveragememory.h"
#include "project/project.h"
#include "project/ui/projectsettingsdialog.h"
#include "shell/app.h"
#include "shell/logindialog.h"
#include "shell/mainframe.h"
#include "shell/projectcommands.h"
#include "shell/workspaceviews.h"
#include "shell/workspacewnd.h"
#include "tests/e2e/bench/benchcommands.h"
#include "tests/shell/settingsanswer.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
// The event loop counts as idle once no event was delivered for this long after its last wait began.
constexpr int kQuietMilliseconds = 300;
// A start that never settles is cut off.
constexpr int kMaxSeconds = 30;
// The modes in which this program runs as a fresh process of its own.
constexpr const char* kEmptyMode = "--start-empty";
constexpr const char* kOpenMode = "--start-open";
constexpr const char* kNewMode = "--start-new";
constexpr const char* kCommandsMode = "--start-commands";
// Only saves the script's project (for a profiler's run of one start by hand).
constexpr const char* kSaveMode = "--save-project";
// Only the commands' starts, not the empty, open and File > New starts.
constexpr const char* kCommandsOnly = "--commands-only";
// The lines a child prints its milestones and its commands' times on.
constexpr const char* kFiguresTag = "startup-figures";
constexpr const char* kCommandsTag = "command-figure";
constexpr const char* kMemoryTag = "memory-figures";
constexpr const char* kCommandPeakTag = "command-peak";
// The keystrokes typed into a Target field (and into the reference's line edit) in one start.
constexpr int kKeystrokes = 21;
// The pause between two commands, in which the event loop waits as it does between a user's commands.
constexpr int kPauseMilliseconds = 200;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

long long NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string BuildFolder() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path().string();
}

// ---- the child: one start of the program ----

// Watches the event loop: the time its wait began after the last event that was delivered, once the
// workspace is filled and nothing happened for kQuietMilliseconds; then it stops watching and calls
// `settled` (which ends the loop unless given).
class CIdleProbe : public QObject {
public:
    explicit CIdleProbe(std::function<bool()> ready, std::function<void()> settled = {})
        : m_ready(std::move(ready)), m_settled(std::move(settled)) {
        qApp->installEventFilter(this);
        m_watch.setInterval(kQuietMilliseconds / 4);
        connect(&m_watch, &QTimer::timeout, this, [this] { Check(); });
        m_watch.start();
        m_wait = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                         [this] {
                             if (m_eventSinceWait && m_ready()) {
                                 m_idleAt = NowNanoseconds();
                                 m_eventSinceWait = false;
                             }
                         });
        m_started = Clock::now();
    }
    long long IdleAt() const { return m_idleAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_watch) {
            m_eventSinceWait = true;
            m_lastEvent = Clock::now();
        }
        (void)event;
        return false;
    }

private:
    void Check() {
        const bool quiet = Clock::now() - m_lastEvent > std::chrono::milliseconds(kQuietMilliseconds);
        const bool settled = quiet && m_idleAt != 0 && !m_eventSinceWait;
        if (!settled && Seconds(m_started) <= kMaxSeconds) return;
        m_watch.stop();
        qApp->removeEventFilter(this);
        disconnect(m_wait);
        if (settled && m_settled)
            m_settled();
        else
            qApp->quit();
    }

    std::function<bool()> m_ready;
    std::function<void()> m_settled;
    QMetaObject::Connection m_wait;
    QTimer m_watch;
    bool m_eventSinceWait = true;
    long long m_idleAt = 0;
    Clock::time_point m_lastEvent = Clock::now(), m_started;
};

// File > New answered at once: the project "fresh" in `folder`, English (United States) to German, and
// the script chosen.
void AnswerNewProject(CTramvikApp& app, const std::string& script, const std::string& folder) {
    CCommandUi& ui = app.GetCommands().ui;
    ui.runDialog = AnswerProjectSettings("fresh", folder);
    ui.selectFiles = [script](std::vector<std::string>& files, std::string& chosenFolder, LCID&,
                              BinaryParseMode&, UINT, UINT) {
        files = {script};
        chosenFolder = fs::path(script).parent_path().string() + "/";
        return true;
    };
}

// Whether the two trees show rows; their counts are kept (the shutdown empties them).
bool WorkspaceFilled(CTramvikApp& app, int& fileRows, int& resourceRows) {
    CMainFrame* frame = app.GetMainFrame();
    CProjectWorkspaceWnd* workspace = frame ? frame->GetWorkspace() : nullptr;
    if (!workspace) return false;
    fileRows = workspace->GetFileView()->GetRowCount();
    resourceRows = workspace->GetResourceView()->GetRowCount();
    return fileRows > 0 && resourceRows > 0;
}

// ---- the child: the commands in the idle window ----

// The keystroke of a letter (the `index`th of the alphabet) into `widget`, to its repaint.
double TimeKeystroke(QWidget& widget, int index) {
    constexpr int kLetters = 26;
    const auto key = Qt::Key(Qt::Key_A + index % kLetters);
    const QString letter(QChar(u'a' + index % kLetters));
    return TimeCommand("keystroke",
                       [&] {
                           QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, letter);
                           QApplication::sendEvent(&widget, &press);
                           QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, letter);
                           QApplication::sendEvent(&widget, &release);
                       })
        .seconds;
}

// The median keystroke into `widget` (a short pause before each, as between a typist's keys).
double MedianKeystroke(QWidget& widget) {
    constexpr int kTypistPauseMilliseconds = 20;
    std::vector<double> times;
    for (int i = 0; i < kKeystrokes; ++i) {
        Pause(kTypistPauseMilliseconds);
        times.push_back(TimeKeystroke(widget, i));
    }
    return Median(times);
}

// The dialog with the most controls; null when the project has none.
CResourceObject* DialogWithMostControls(CResourceStore& store) {
    CResourceObject* most = nullptr;
    for (CResourceObject* dialog : store.GetResources(TypeDialog))
        if (!most || dialog->GetItemCount() > most->GetItemCount()) most = dialog;
    return most;
}

// Answers No to every message box: the closing's Save changes? after the keystrokes.
class CAnswerNo : public CPrompts {
public:
    int MessageBox(const std::string&, UINT) override { return IDNO; }
};

// The names of the editor commands' figures.
constexpr const char* kGeneral = "open the string table \"General\"";
constexpr const char* kKeystroke = "keystroke in the Target field to its repaint";
constexpr const char* kLineEditKeystroke = "keystroke in a plain line edit (reference)";
constexpr const char* kDialog = "open the dialog with the most controls";

// In the idle window with the project open: the string table "General" opened, keystrokes in its Target
// field (and in a plain line edit for the reference), the dialog with the most controls opened.
std::vector<CommandRecord> RunEditorCommands(CTramvikApp& app) {
    std::vector<CommandRecord> records;
    Pause(kPauseMilliseconds);
    records.push_back(TimeCommand(kGeneral, [&] { app.OpenStringTable(nullptr, 0, false, false); }));
    const QList<CStringTableEditor*> editors = app.GetMainFrame()->findChildren<CStringTableEditor*>();
    if (editors.empty()) {
        std::fprintf(stderr, "the string table did not open\n");
        records.back().seconds = -1;
        return records;
    }
    CCellEdit& field = editors.front()->TargetField();
    const QString before = field.toPlainText();
    Pause(kPauseMilliseconds);
    CommandRecord keystroke{kKeystroke, MedianKeystroke(field)};
    if (field.toPlainText() == before) {
        std::fprintf(stderr, "the keystrokes changed no target\n");
        keystroke.seconds = -1;
    }
    records.push_back(keystroke);
    {
        QLineEdit lineEdit;
        lineEdit.resize(field.size());
        lineEdit.show();
        Drain();
        records.push_back({kLineEditKeystroke, MedianKeystroke(lineEdit)});
    }
    CResourceObject* dialog = DialogWithMostControls(app.GetProject()->GetStore());
    Pause(kPauseMilliseconds);
    CDocument* document = nullptr;
    records.push_back(TimeCommand(kDialog, [&] {
        if (dialog) document = app.GetEditors().OpenResourceDocument(dialog, nullptr);
    }));
    if (!document) {
        std::fprintf(stderr, "the dialog editor did not open\n");
        records.back().seconds = -1;
    }
    return records;
}

// The commands' lines of a child: one per command (its seconds, longest stall, 1 when progress with
// Cancel was up, its name), one per command with the peak memory once it was done, and the peak
// memory with the project open and after the commands.
void PrintRecords(const std::vector<CommandRecord>& records, double peakOpen, double peakEnd) {
    std::printf("\n");
    for (const CommandRecord& r : records)
        std::printf("%s\t%.6f\t%.6f\t%d\t%s\n", kCommandsTag, r.seconds, r.longestStall,
                    r.progressWithCancel ? 1 : 0, r.name.c_str());
    for (const CommandRecord& r : records)
        std::printf("%s\t%.0f\t%s\n", kCommandPeakTag, r.peakAfter, r.name.c_str());
    std::printf("%s %.0f %.0f\n", kMemoryTag, peakOpen, peakEnd);
}

// The editor commands, then the project commands on `inputs`.
void RunAllCommands(CTramvikApp& app, const ToolInputs& inputs) {
    const double peakOpen = PeakBytes();
    std::vector<CommandRecord> records = RunEditorCommands(app);
    for (CommandRecord& r : RunProjectCommands(app, inputs))
        records.push_back(r);
    PrintRecords(records, peakOpen, PeakBytes());
}

// One start; prints the nanosecond clock at its milestones: main entered, the Qt application made, the
// login shown, start-up done, idle (0 when it never settled); and the rows of the two trees.
int RunStart(int argc, char** argv) {
    const long long entered = NowNanoseconds();
    const std::string mode = argv[1];
    CBenchApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Tramvik");
    const long long qtMade = NowNanoseconds();
    long long login = 0, started = 0, idle = 0;
    int fileRows = 0, resourceRows = 0;
    double longestStall = -1;
    bool progressWithCancel = false;
    CAnswerNo answerNo;
    {
        CTramvikApp app;
        app.registrationTool = BuildFolder() + "/tramvik-regsvr";
        app.pluginLibrary = BuildFolder() + "/kestrum.kpz";
        RegisterProgramEditors(app.GetEditors());
        app.runLogin = [&login, &qtApp](CLoginDialog& dialog) {
            login = NowNanoseconds();
            dialog.Create();
            static_cast<QLineEdit*>(dialog.GetNameEdit())->setText(QStringLiteral("Marta"));
            dialog.OnOK();
            // The open of the project named on the command line follows the login: the window's
            // stalls are watched from here to the idle window.
            qtApp.StartWatch();
            return dialog.result() == IDOK;
        };
        QStringList args;
        if (mode == kOpenMode || mode == kCommandsMode) args << QString::fromStdString(argv[2]);
        if (!app.InitInstance(args)) return 1;
        started = NowNanoseconds();
        if (mode == kNewMode) {
            // The command is chosen once the window is up: its menu item is enabled at the first idle.
            AnswerNewProject(app, argv[2], argv[3]);
            QAction* action = app.GetMainFrame()->GetActions().Find(ID_FILE_NEW);
            if (!action) return 1;
            QTimer::singleShot(0, action, [action] {
                if (!action->isEnabled()) std::fprintf(stderr, "File > New is disabled\n");
                action->trigger();
            });
        }
        const bool needsProject = mode != kEmptyMode;
        ToolInputs inputs;
        if (mode == kCommandsMode) inputs = {argv[3], argv[4], argv[5]};
        // The watch of the start ends in the settled window (the commands watch each of theirs).
        auto settled = [&] {
            longestStall = qtApp.StopWatch(progressWithCancel);
            if (mode == kCommandsMode) {
                RunAllCommands(app, inputs);
                app.SetUiPrompts(&answerNo);
            }
            qApp->quit();
        };
        CIdleProbe probe([&] { return WorkspaceFilled(app, fileRows, resourceRows) || !needsProject; },
                         settled);
        QApplication::exec();
        idle = probe.IdleAt();
        app.ExitInstance();
    }
    std::printf("\n%s %lld %lld %lld %lld %lld %d %d %.0f %.6f %d\n", kFiguresTag, entered, qtMade, login,
                started, idle, fileRows, resourceRows, PeakBytes(), longestStall, progressWithCancel ? 1 : 0);
    std::fflush(stdout);
    return idle ? 0 : 1;
}

// ---- the parent ----

// What one start measured, in seconds from the fork, and its peak memory in bytes.
// From the login to the idle window: the longest stall of the event loop, and whether progress with Cancel
// was up.
struct StartFigures {
    double entered = -1, qtMade = -1, login = -1, started = -1, idle = -1;
    int fileRows = 0, resourceRows = 0;
    double peak = -1;
    double longestStall = -1;
    bool progressWithCancel = false;
};

// One start in a fresh process; its whole output goes to `output` when given.
StartFigures StartFresh(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int channel[2];
    if (pipe(channel) != 0) return {};
    const long long forked = NowNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        std::vector<char*> argv{const_cast<char*>(self.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; child > 0 && (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    close(channel[0]);
    if (output) *output = text;
    int status = 0;
    StartFigures figures;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status)) {
        std::fprintf(stderr, "a start failed (%s):\n%s\n", arguments.front().c_str(), text.c_str());
        return figures;
    }
    const std::size_t at = text.rfind(kFiguresTag);
    if (at == std::string::npos) return figures;
    std::istringstream line(text.substr(at + std::char_traits<char>::length(kFiguresTag)));
    long long stamps[5] = {};
    for (long long& s : stamps)
        line >> s;
    int progress = 0;
    line >> figures.fileRows >> figures.resourceRows >> figures.peak >> figures.longestStall >> progress;
    auto since = [forked](long long stamp) { return stamp ? double(stamp - forked) / 1e9 : -1.0; };
    figures.entered = since(stamps[0]);
    figures.qtMade = since(stamps[1]);
    figures.login = since(stamps[2]);
    figures.started = since(stamps[3]);
    figures.idle = since(stamps[4]);
    figures.progressWithCancel = progress != 0;
    return figures;
}

// The medians of each milestone over the rounds.
struct StartMedians {
    StartFigures median;
    int failures = 0;
};

StartMedians Medians(const std::vector<StartFigures>& rounds) {
    std::vector<double> entered, qtMade, login, started, idle, peak, stall;
    StartMedians result;
    for (const StartFigures& f : rounds) {
        if (f.idle < 0) {
            ++result.failures;
            continue;
        }
        entered.push_back(f.entered);
        qtMade.push_back(f.qtMade);
        login.push_back(f.login);
        started.push_back(f.started);
        idle.push_back(f.idle);
        peak.push_back(f.peak);
        stall.push_back(f.longestStall);
        result.median.progressWithCancel = result.median.progressWithCancel || f.progressWithCancel;
        result.median.fileRows = f.fileRows;
        result.median.resourceRows = f.resourceRows;
    }
    result.median.entered = Median(entered);
    result.median.qtMade = Median(qtMade);
    result.median.login = Median(login);
    result.median.started = Median(started);
    result.median.idle = Median(idle);
    result.median.peak = Median(peak);
    result.median.longestStall = Median(stall);
    return result;
}

// What the commands' start printed: its records and its peak memory (with the project open, at the end).
struct CommandsRun {
    std::vector<CommandRecord> records;
    double peakOpen = -1, peakEnd = -1;
    std::vector<std::pair<std::string, double>> peakAfter; // per command, in their order
};

CommandsRun ReadCommands(const std::string& output) {
    CommandsRun run;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == kMemoryTag) fields >> run.peakOpen >> run.peakEnd;
        if (tag == kCommandPeakTag) {
            double peak = -1;
            std::string name;
            fields >> peak;
            std::getline(fields >> std::ws, name);
            run.peakAfter.emplace_back(name, peak);
        }
        if (tag != kCommandsTag) continue;
        CommandRecord r;
        int progress = 0;
        fields >> r.seconds >> r.longestStall >> progress;
        std::getline(fields >> std::ws, r.name);
        r.progressWithCancel = progress != 0;
        run.records.push_back(r);
    }
    return run;
}

// One command over the rounds: the medians of its time and of its longest stall, whether any round
// showed progress with Cancel, and the rounds that failed.
struct CommandMedians {
    std::string name;
    double seconds = -1, longestStall = -1;
    bool progressWithCancel = false;
    int failures = 0;
};

std::vector<CommandMedians> MediansOf(const std::vector<CommandsRun>& runs) {
    std::vector<std::string> names;
    for (const CommandsRun& run : runs)
        for (const CommandRecord& r : run.records)
            if (std::find(names.begin(), names.end(), r.name) == names.end()) names.push_back(r.name);
    std::vector<CommandMedians> result;
    for (const std::string& name : names) {
        CommandMedians m{name};
        std::vector<double> seconds, stalls;
        for (const CommandsRun& run : runs) {
            const auto r = std::find_if(run.records.begin(), run.records.end(),
                                        [&](const CommandRecord& c) { return c.name == name; });
            if (r == run.records.end() || r->seconds < 0) {
                ++m.failures;
                continue;
            }
            seconds.push_back(r->seconds);
            stalls.push_back(r->longestStall);
            m.progressWithCancel = m.progressWithCancel || r->progressWithCancel;
        }
        m.seconds = Median(seconds);
        m.longestStall = Median(stalls);
        result.push_back(m);
    }
    return result;
}

// The targets at 4 and 16 times bench_genscript's script (about 10 and 41 MB).
constexpr double kLargeScriptMegabytes = 20;
constexpr double kSmallCommandTarget = 0.5, kLargeCommandTarget = 2.0, kKeystrokeTarget = 0.005;
// A command longer than this shows progress with Cancel; no stall without progress is longer than
// kLongestStall.
constexpr double kProgressThreshold = 0.5, kLongestStall = 0.1;
// The peak with the largest project open, over the script's size.
constexpr double kPeakOverScript = 5;

const char* Met(bool met) {
    return met ? "met" : "MISSED";
}

// The commands that raised the peak memory, each with the median rise over the peak before it and the
// peak it left, over the script's size.
void PrintCommandPeaks(const std::vector<CommandsRun>& runs, double peakOpen, double scriptBytes) {
    if (runs.empty()) return;
    constexpr double kMegabyte = 1024.0 * 1024.0;
    // Rises under a megabyte are the window's own caches, not the command's data.
    constexpr double kShownRise = kMegabyte;
    std::printf("  the commands that raised the peak (medians):");
    double before = peakOpen;
    bool any = false;
    for (const auto& [name, ignored] : runs.front().peakAfter) {
        std::vector<double> peaks;
        for (const CommandsRun& run : runs)
            for (const auto& [other, peak] : run.peakAfter)
                if (other == name && peak > 0) peaks.push_back(peak);
        const double after = Median(peaks);
        if (after - before >= kShownRise) {
            std::printf("%s %s +%.1f MB to %.1f MB = %.2f x", any ? ";" : "", name.c_str(),
                        (after - before) / kMegabyte, after / kMegabyte, after / scriptBytes);
            any = true;
        }
        before = std::max(before, after);
    }
    std::printf("%s\n", any ? "" : " none");
}

// Prints the commands' medians; false when a target was missed or a command failed. `emptyPeak` is the
// peak memory of the empty main window, the part of the peak the project does not bring.
bool PrintCommands(const std::vector<CommandsRun>& runs, double parse, double scriptBytes, double emptyPeak) {
    const double scriptMegabytes = scriptBytes / (1024.0 * 1024.0);
    const double target = scriptMegabytes > kLargeScriptMegabytes ? kLargeCommandTarget : kSmallCommandTarget;
    const std::vector<CommandMedians> medians = MediansOf(runs);
    double lineEdit = -1;
    for (const CommandMedians& m : medians)
        if (m.name == kLineEditKeystroke) lineEdit = m.seconds;
    std::printf("commands in the idle window with the project open (medians of %zu fresh processes; the "
                "reference of a command is the parse, of a keystroke the plain line edit's):\n",
                runs.size());
    bool allMet = true;
    for (const CommandMedians& m : medians) {
        if (m.name == kLineEditKeystroke) continue;
        if (m.name == kKeystroke) {
            const bool met = m.failures == 0 && m.seconds < kKeystrokeTarget;
            std::printf("  %-46s %8.2f ms (target < %.0f ms, %s) = %.1f x the line edit's %.2f ms",
                        m.name.c_str(), m.seconds * 1e3, kKeystrokeTarget * 1e3, Met(met),
                        m.seconds / lineEdit, lineEdit * 1e3);
            allMet = allMet && met;
        } else {
            const bool inTime = m.failures == 0 && m.seconds < target;
            const bool progressMet = m.seconds <= kProgressThreshold || m.progressWithCancel;
            const bool stallMet = m.longestStall <= kLongestStall || m.progressWithCancel;
            std::printf(
                "  %-46s %8.3f s (target < %.1f s, %s) = %5.2f x the parse; longest stall %.3f s%s (%s)",
                m.name.c_str(), m.seconds, target, Met(inTime), m.seconds / parse, m.longestStall,
                m.progressWithCancel ? ", progress with Cancel" : "", Met(progressMet && stallMet));
            allMet = allMet && inTime && progressMet && stallMet;
        }
        if (m.failures) std::printf("; %d FAILED", m.failures);
        std::printf("\n");
    }
    std::vector<double> open, end;
    for (const CommandsRun& run : runs) {
        if (run.peakOpen > 0) open.push_back(run.peakOpen);
        if (run.peakEnd > 0) end.push_back(run.peakEnd);
    }
    const double peakOpen = Median(open), peakEnd = Median(end);
    constexpr double kMegabyte = 1024.0 * 1024.0;
    const bool peakMet = peakOpen / scriptBytes <= kPeakOverScript;
    std::printf("  peak memory with the project open (VmHWM) %8.1f MB = %.2f x the script's %.1f MB "
                "(target <= %.0f x, %s); after the commands %.1f MB = %.2f x\n",
                peakOpen / kMegabyte, peakOpen / scriptBytes, scriptMegabytes, kPeakOverScript, Met(peakMet),
                peakEnd / kMegabyte, peakEnd / scriptBytes);
    std::printf(
        "  of the peak with the project open: the empty main window's %.1f MB (reference), the project's "
        "%.1f MB = %.2f x the script\n",
        emptyPeak / kMegabyte, (peakOpen - emptyPeak) / kMegabyte, (peakOpen - emptyPeak) / scriptBytes);
    PrintCommandPeaks(runs, peakOpen, scriptBytes);
    return allMet;
}

void PrintStart(const char* what, const StartMedians& m) {
    const StartFigures& f = m.median;
    std::printf("%s: idle at %.3f s (main entered %.3f, Qt application %.3f, login %.3f, start-up done %.3f)",
                what, f.idle, f.entered, f.qtMade, f.login, f.started);
    if (f.fileRows) std::printf("; rows: file view %d, resource view %d", f.fileRows, f.resourceRows);
    if (f.longestStall >= 0)
        std::printf("; longest stall from the login %.3f s (target <= %.1f s, %s)%s", f.longestStall,
                    kLongestStall, Met(f.longestStall <= kLongestStall),
                    f.progressWithCancel ? ", progress with Cancel" : "");
    if (m.failures) std::printf("; %d FAILED", m.failures);
    std::printf("\n");
}

// The script's project with a target for every text, saved as bench.loc in `folder`.
bool SaveProject(const std::string& script, const std::string& folder, std::string& path) {
    COpenTestProject project;
    project.SetProperties("bench", "", "", 1033, 1031);
    project.m_strFolder = folder + "/";
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    if (!project.AddFiles(run, {script}, 1033, BinaryParseMode::AnyLanguage)) return false;
    CResourceStore& store = project.GetStore();
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource())
        r->SetSourceEqualsTarget(run);
    path = folder + "/bench.loc";
    return project.GetDatabase().Create(CAppRun(), path);
}

// Takes every text of a store, translated or not, into a leverage memory with a target of its own
// (the source marked), so that a leverage replaces each text.
class CMarkedTargets : public ILeverageMemory {
public:
    explicit CMarkedTargets(CLeverageMemory& memory) : m_memory(memory) {}
    bool Leverage(const CRunContext&, CCodePageString&, int) override { return false; }
    bool LeverageSize(const CRunContext&, std::string&, std::string&) override { return false; }
    LCID GetTargetLcid() const override { return m_memory.GetTargetLcid(); }
    bool IsGlossary() const override { return true; }
    void AddUnit(int kind, const CTextPiece& source, const CTextPiece& target, int width,
                 int height) override {
        CTextPiece marked = target;
        std::string text = target.GetText();
        const std::size_t at = text.empty() || text.front() != '"' ? 0 : 1;
        text.insert(at, "Uebersetzt ");
        marked.SetText(text);
        m_memory.AddUnit(kind, source, marked, width, height);
    }

private:
    CLeverageMemory& m_memory;
};

// The leverage memory the Leverage command reads: every text of the script's project with a target of
// its own, and generated units up to kMemoryUnits.
bool MakeMemory(const std::string& script, const std::string& path) {
    constexpr std::size_t kMemoryUnits = 100000;
    constexpr LCID kEnglish = 1033, kGerman = 1031;
    COpenTestProject project;
    project.SetProperties("memory", "", "", kEnglish, kGerman);
    if (!project.AddFiles(CRunContext(RunServicesOf(*AfxGetAppContext())), {script}, kEnglish,
                          BinaryParseMode::AnyLanguage))
        return false;
    CLeverageMemory memory;
    memory.SetLanguages(kEnglish, kGerman);
    CMarkedTargets marked(memory);
    project.GetStore().BuildLeverageMemory(CRunContext(RunServicesOf(*AfxGetAppContext())), marked);
    for (std::size_t i = 0; memory.GetUnits().GetCount() < kMemoryUnits; ++i) {
        CTextPiece source(static_cast<int>(kEnglish)), target(static_cast<int>(kGerman));
        source.SetText("Generated text number " + std::to_string(i) + " of the memory");
        target.SetText("Erzeugter Text Nummer " + std::to_string(i));
        memory.AddUnit(TextStringTable, source, target);
    }
    std::string error;
    if (!memory.Create(path, TestFiles(), error)) std::fprintf(stderr, "%s\n", error.c_str());
    std::printf("leverage memory: %zu units\n", memory.GetUnits().GetCount());
    return error.empty();
}

// The script's next version, under its name in `folder`: one in kChangedEvery of its lines with a
// text (but the dialogs' font names) has that text changed.
std::string MakeNewVersion(const std::string& script, const fs::path& folder) {
    constexpr int kChangedEvery = 100;
    fs::create_directories(folder);
    const fs::path path = folder / fs::path(script).filename();
    std::ifstream in(script, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    int texts = 0, changed = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t quote = line.find('"');
        if (quote != std::string::npos && line.rfind("FONT", 0) != 0 && ++texts % kChangedEvery == 0) {
            line.insert(quote + 1, "Changed ");
            ++changed;
        }
        out << line << '\n';
    }
    std::printf("new version: %d of %d lines with a text changed\n", changed, texts);
    return path.string();
}

// The reference: the script's parse as a project's AddFiles, in this process.
double ParseReference(const std::string& script) {
    std::vector<double> parses;
    for (int round = 0; round < kRounds; ++round) {
        COpenTestProject project;
        project.SetProperties("Bench", "", "", 1033, 1031);
        const auto t = Clock::now();
        if (!project.AddFiles(CRunContext(RunServicesOf(*AfxGetAppContext())), {script}, 1033,
                              BinaryParseMode::AnyLanguage))
            return -1;
        parses.push_back(Seconds(t));
    }
    return Median(parses);
}

// The commands' start of one round, on a copy of the project (Save writes it) and a new output folder.
CommandsRun StartCommands(const fs::path& work, const std::string& project, const std::string& memory,
                          const std::string& newVersion, int round) {
    const fs::path copy = work / ("round" + std::to_string(round)) / "bench.loc";
    const fs::path output = work / ("output" + std::to_string(round));
    fs::create_directories(copy.parent_path());
    fs::create_directories(output);
    fs::copy_file(project, copy, fs::copy_options::overwrite_existing);
    std::string text;
    StartFresh({kCommandsMode, copy.string(), memory, newVersion, output.string() + "/"}, &text);
    fs::remove_all(copy.parent_path());
    fs::remove_all(output);
    return ReadCommands(text);
}

// The program's first start registers the plug-in with the tool built beside it; without them it would
// wait in its "register plug-in failed" message, which nobody answers in an offscreen child.
bool HasProgramFiles() {
    bool found = true;
    for (const char* name : {"tramvik-regsvr", "kestrum.kpz"}) {
        const fs::path file = fs::path(BuildFolder()) / name;
        if (fs::is_regular_file(file)) continue;
        std::fprintf(stderr, "%s is missing: run the benchmark from its build tree's tests folder\n",
                     file.c_str());
        found = false;
    }
    return found;
}

int RunBenchmark(const std::string& script, bool commandsOnly, int rounds) {
    if (!HasProgramFiles()) return 1;
    std::printf("load average before: %s\n", LoadAverage().c_str());
    const fs::path work = fs::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    fs::create_directories(work / "profile");
    fs::create_directories(work / "project");
    setenv("TRAMVIK_CONFIG_HOME", (work / "profile").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string project;
    const std::string memory = (work / "memory.lev").string();
    if (!SaveProject(script, (work / "project").string(), project) || !MakeMemory(script, memory)) {
        std::fprintf(stderr, "the project or the memory could not be made and saved\n");
        fs::remove_all(work);
        return 1;
    }
    const std::string newVersion = MakeNewVersion(script, work / "version2");
    // The first start in the new profile registers the plug-in (the registration tool runs once).
    const StartFigures first = StartFresh({kEmptyMode});
    std::printf("first start in a new profile (the plug-in registered): idle at %.3f s\n", first.idle);
    std::vector<StartFigures> empty, opened, made;
    std::vector<CommandsRun> commands;
    for (int round = 0; round < rounds; ++round) {
        commands.push_back(StartCommands(work, project, memory, newVersion, round));
        if (commandsOnly) continue;
        empty.push_back(StartFresh({kEmptyMode}));
        opened.push_back(StartFresh({kOpenMode, project}));
        const fs::path folder = work / ("new" + std::to_string(round));
        fs::create_directories(folder);
        made.push_back(StartFresh({kNewMode, script, folder.string() + "/"}));
        fs::remove_all(folder);
    }
    const double parse = ParseReference(script);
    std::printf("medians of %d fresh processes each, seconds from the fork of the process\n", rounds);
    StartMedians e, o, n;
    if (!commandsOnly) {
        e = Medians(empty);
        o = Medians(opened);
        n = Medians(made);
        PrintStart("empty main window", e);
        PrintStart("project opened from the command line", o);
        PrintStart("project made with File > New from the script", n);
    }
    std::printf("parse of the script (AddFiles, in this process): %.3f s (reference)\n", parse);
    if (!commandsOnly) {
        std::printf("open start: %.3f s (target < 1 s) = %.2f x the parse (target < 0.5)\n", o.median.idle,
                    o.median.idle / parse);
        std::printf("the project's share of it (open start - empty start): %.3f s = %.2f x the parse\n",
                    o.median.idle - e.median.idle, (o.median.idle - e.median.idle) / parse);
    }
    // The first start registered the plug-in in another process: its own peak is the empty window's too.
    PrintCommands(commands, parse, double(fs::file_size(script)), commandsOnly ? first.peak : e.median.peak);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    fs::remove_all(work);
    const bool commandFailed = std::any_of(commands.begin(), commands.end(), [](const CommandsRun& c) {
        return c.records.empty() || std::any_of(c.records.begin(), c.records.end(),
                                                [](const CommandRecord& r) { return r.seconds < 0; });
    });
    return e.failures || o.failures || n.failures || commandFailed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && argv[1] == std::string(kEmptyMode)) return RunStart(argc, argv);
    if (argc >= 3 && argv[1] == std::string(kOpenMode)) return RunStart(argc, argv);
    if (argc >= 6 && argv[1] == std::string(kCommandsMode)) return RunStart(argc, argv);
    if (argc >= 4 && argv[1] == std::string(kNewMode)) return RunStart(argc, argv);
    if (argc == 4 && argv[1] == std::string(kSaveMode)) {
        std::string path;
        const std::string script = fs::absolute(argv[2]).string(), folder = fs::absolute(argv[3]).string();
        if (!SaveProject(script, folder, path) || !MakeMemory(script, folder + "/memory.lev")) return 1;
        MakeNewVersion(script, fs::path(folder) / "version2");
        return 0;
    }
    // bench_startup script.rc [--commands-only] [rounds]
    const bool commandsOnly = argc >= 3 && argv[2] == std::string(kCommandsOnly);
    const int roundsArgument = commandsOnly ? 3 : 2;
    const int rounds = argc > roundsArgument ? std::atoi(argv[roundsArgument]) : kRounds;
    if (argc < 2 || argc > roundsArgument + 1 || !fs::is_regular_file(argv[1]) || rounds < 1) {
        std::fprintf(stderr, "usage: %s <script.rc> [%s] [rounds]  (write the script with bench_genscript)\n",
                     argv[0], kCommandsOnly);
        return 2;
    }
    return RunBenchmark(fs::absolute(argv[1]).string(), commandsOnly, rounds);
}
