// Benchmark of the program's start (built with the tests, run by hand; prints its figures beside the
// reference measured in the same run):
//   bench_startup script.rc      (a script written by bench_genscript)
//
// The script's project, every text given a target, is saved to a project file. Then the real program
// (CTramvikApp, CMainFrame, every editor registered, the login answered with a name) starts in fresh
// processes of this program, in a profile folder of its own (TRAMVIK_CONFIG_HOME), offscreen:
//   empty: the program alone, up to an idle empty main window;
//   open:  the project file named on the command line, up to an idle main window whose workspace trees
//          show the project's files and resources;
//   new:   File > New with the script (the settings and the file chooser answered at once), up to the
//          idle main window with the new project saved and its workspace filled.
//   commands: the project opened as above; then, in the idle window, the string table "General" opened
//          in its editor, keystrokes in its Target field, and the dialog with the most controls opened in
//          the dialog editor, one after another.
// Each start runs from the fork of this program to the first moment the event loop has nothing left to
// do after the workspace was filled (no event delivered for a while after it); each command from its
// call until every event it left (its repaints among them) was delivered. The reference of the starts
// and the commands is the script's parse (AddFiles) again in this process; the reference of a keystroke
// is the same keystroke in a plain line edit of the same process. Every figure is the median of a few
// rounds. Targets (Release): the open start under 1 s and under half the parse; a command within 0.5 s
// at 4 times bench_genscript's script and within 2 s at 16 times; a keystroke within 5 ms.
// One start can be run by hand (under a profiler), with TRAMVIK_CONFIG_HOME and QT_QPA_PLATFORM set:
//   bench_startup --save-project script.rc folder      (writes folder/bench.loc)
//   bench_startup --start-open folder/bench.loc | --start-empty | --start-new script.rc new-folder/
//   bench_startup --start-commands folder/bench.loc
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
#include "model/ui/celledit.h"
#include "parsing/store/resourcestore.h"
#include "platform/framework/menus.h"
#include "program/programeditors.h"
#include "project/project.h"
#include "project/ui/projectsettingsdialog.h"
#include "shell/app.h"
#include "shell/logindialog.h"
#include "shell/mainframe.h"
#include "shell/projectcommands.h"
#include "shell/workspaceviews.h"
#include "shell/workspacewnd.h"
#include "tests/shell/settingsanswer.h"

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
// The lines a child prints its milestones and its commands' times on.
constexpr const char* kFiguresTag = "startup-figures";
constexpr const char* kCommandsTag = "command-figures";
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

// Delivers every event that is pending and every one those post, until none is left: the work a command
// left to the event loop, its repaints among them.
void Drain() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do
        QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents));
}

// The event loop waiting, as it does between two commands of a user.
void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seconds from the call of `command` until every event it left was delivered.
double TimeCommand(const std::function<void()>& command) {
    const auto start = Clock::now();
    command();
    Drain();
    return Seconds(start);
}

// The keystroke of a letter (the `index`th of the alphabet) into `widget`, to its repaint.
double TimeKeystroke(QWidget& widget, int index) {
    constexpr int kLetters = 26;
    const auto key = Qt::Key(Qt::Key_A + index % kLetters);
    const QString letter(QChar(u'a' + index % kLetters));
    return TimeCommand([&] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, letter);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, letter);
        QApplication::sendEvent(&widget, &release);
    });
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
    for (CResourceObject* dialog : store.GetDialogs())
        if (!most || dialog->GetItemCount() > most->GetItemCount()) most = dialog;
    return most;
}

// Answers No to every message box: the closing's Save changes? after the keystrokes.
class CAnswerNo : public CPrompts {
public:
    int MessageBox(const std::string&, UINT) override { return IDNO; }
};

// What the commands took, in seconds (-1 for one that could not run).
struct CommandFigures {
    double general = -1, dialog = -1, keystroke = -1, lineEditKeystroke = -1;
};

// In the idle window with the project open: the string table "General" opened, keystrokes in its Target
// field (and in a plain line edit for the reference), the dialog with the most controls opened.
CommandFigures RunCommands(CTramvikApp& app) {
    CommandFigures figures;
    Pause(kPauseMilliseconds);
    figures.general = TimeCommand([&] { app.OpenStringTable(nullptr, 0, false, false); });
    const QList<CStringTableEditor*> editors = app.GetMainFrame()->findChildren<CStringTableEditor*>();
    if (editors.empty()) {
        std::fprintf(stderr, "the string table did not open\n");
        figures.general = -1;
        return figures;
    }
    CCellEdit& field = editors.front()->TargetField();
    const QString before = field.toPlainText();
    Pause(kPauseMilliseconds);
    figures.keystroke = MedianKeystroke(field);
    if (field.toPlainText() == before) {
        std::fprintf(stderr, "the keystrokes changed no target\n");
        figures.keystroke = -1;
    }
    {
        QLineEdit lineEdit;
        lineEdit.resize(field.size());
        lineEdit.show();
        Drain();
        figures.lineEditKeystroke = MedianKeystroke(lineEdit);
    }
    CResourceObject* dialog = DialogWithMostControls(app.GetProject()->GetStore());
    Pause(kPauseMilliseconds);
    CDocument* document = nullptr;
    if (dialog)
        figures.dialog =
            TimeCommand([&] { document = app.GetEditors().OpenResourceDocument(dialog, nullptr); });
    if (!document) {
        std::fprintf(stderr, "the dialog editor did not open\n");
        figures.dialog = -1;
    }
    return figures;
}

// One start; prints the nanosecond clock at its milestones: main entered, the Qt application made, the
// login shown, start-up done, idle (0 when it never settled); and the rows of the two trees.
int RunStart(int argc, char** argv) {
    const long long entered = NowNanoseconds();
    const std::string mode = argv[1];
    QApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Tramvik");
    const long long qtMade = NowNanoseconds();
    long long login = 0, started = 0, idle = 0;
    int fileRows = 0, resourceRows = 0;
    CAnswerNo answerNo;
    {
        CTramvikApp app;
        app.registrationTool = BuildFolder() + "/tramvik-regsvr";
        app.pluginLibrary = BuildFolder() + "/kestrum.kpz";
        RegisterProgramEditors(app.GetEditors());
        app.runLogin = [&login](CLoginDialog& dialog) {
            login = NowNanoseconds();
            dialog.Create();
            static_cast<QLineEdit*>(dialog.GetNameEdit())->setText(QStringLiteral("Marta"));
            dialog.OnOK();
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
        std::function<void()> settled;
        if (mode == kCommandsMode)
            settled = [&app, &answerNo] {
                const CommandFigures c = RunCommands(app);
                app.SetUiPrompts(&answerNo);
                std::printf("\n%s %.6f %.6f %.6f %.6f\n", kCommandsTag, c.general, c.dialog, c.keystroke,
                            c.lineEditKeystroke);
                qApp->quit();
            };
        CIdleProbe probe([&] { return WorkspaceFilled(app, fileRows, resourceRows) || !needsProject; },
                         settled);
        QApplication::exec();
        idle = probe.IdleAt();
        app.ExitInstance();
    }
    std::printf("\n%s %lld %lld %lld %lld %lld %d %d\n", kFiguresTag, entered, qtMade, login, started, idle,
                fileRows, resourceRows);
    std::fflush(stdout);
    return idle ? 0 : 1;
}

// ---- the parent ----

// What one start measured, in seconds from the fork.
struct StartFigures {
    double entered = -1, qtMade = -1, login = -1, started = -1, idle = -1;
    int fileRows = 0, resourceRows = 0;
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
    line >> figures.fileRows >> figures.resourceRows;
    auto since = [forked](long long stamp) { return stamp ? double(stamp - forked) / 1e9 : -1.0; };
    figures = {since(stamps[0]), since(stamps[1]), since(stamps[2]),    since(stamps[3]),
               since(stamps[4]), figures.fileRows, figures.resourceRows};
    return figures;
}

// The medians of each milestone over the rounds.
struct StartMedians {
    StartFigures median;
    int failures = 0;
};

StartMedians Medians(const std::vector<StartFigures>& rounds) {
    std::vector<double> entered, qtMade, login, started, idle;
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
        result.median.fileRows = f.fileRows;
        result.median.resourceRows = f.resourceRows;
    }
    result.median.entered = Median(entered);
    result.median.qtMade = Median(qtMade);
    result.median.login = Median(login);
    result.median.started = Median(started);
    result.median.idle = Median(idle);
    return result;
}

// The commands' figures of a start's output (every figure -1 when it printed none).
CommandFigures ReadCommands(const std::string& output) {
    CommandFigures figures;
    const std::size_t at = output.rfind(kCommandsTag);
    if (at == std::string::npos) return figures;
    std::istringstream line(output.substr(at + std::char_traits<char>::length(kCommandsTag)));
    line >> figures.general >> figures.dialog >> figures.keystroke >> figures.lineEditKeystroke;
    return figures;
}

// The median of one figure over the rounds that measured it; -1 when none did.
double MedianOf(const std::vector<CommandFigures>& rounds, double CommandFigures::*figure) {
    std::vector<double> values;
    for (const CommandFigures& f : rounds)
        if (f.*figure >= 0) values.push_back(f.*figure);
    return Median(values);
}

void PrintCommands(const std::vector<CommandFigures>& rounds, double parse, double scriptMegabytes) {
    // The targets at 4 and 16 times bench_genscript's script (about 10 and 41 MB).
    constexpr double kLargeScriptMegabytes = 20;
    const double target = scriptMegabytes > kLargeScriptMegabytes ? 2.0 : 0.5;
    constexpr double kKeystrokeTarget = 0.005;
    const double general = MedianOf(rounds, &CommandFigures::general),
                 dialog = MedianOf(rounds, &CommandFigures::dialog),
                 keystroke = MedianOf(rounds, &CommandFigures::keystroke),
                 lineEdit = MedianOf(rounds, &CommandFigures::lineEditKeystroke);
    std::printf("commands in the idle window with the project open (medians of %zu fresh processes):\n",
                rounds.size());
    std::printf("  open the string table \"General\": %.3f s (target < %.1f s) = %.2f x the parse\n", general,
                target, general / parse);
    std::printf("  open the dialog with the most controls: %.3f s (target < %.1f s) = %.2f x the parse\n",
                dialog, target, dialog / parse);
    std::printf("  keystroke in the Target field to its repaint: %.2f ms (target < %.0f ms); in a plain line "
                "edit %.2f ms (reference) = %.1f x\n",
                keystroke * 1e3, kKeystrokeTarget * 1e3, lineEdit * 1e3, keystroke / lineEdit);
}

void PrintStart(const char* what, const StartMedians& m) {
    const StartFigures& f = m.median;
    std::printf("%s: idle at %.3f s (main entered %.3f, Qt application %.3f, login %.3f, start-up done %.3f)",
                what, f.idle, f.entered, f.qtMade, f.login, f.started);
    if (f.fileRows) std::printf("; rows: file view %d, resource view %d", f.fileRows, f.resourceRows);
    if (m.failures) std::printf("; %d FAILED", m.failures);
    std::printf("\n");
}

// The script's project with a target for every text, saved as bench.loc in `folder`.
bool SaveProject(const std::string& script, const std::string& folder, std::string& path) {
    CProject project;
    project.SetProperties("bench", "", "", 1033, 1031);
    project.m_strFolder = folder + "/";
    if (!project.AddFiles({script}, 1033, BinaryParseMode::AnyLanguage)) return false;
    CResourceStore& store = project.GetStore();
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource())
        r->SetSourceEqualsTarget();
    path = folder + "/bench.loc";
    return project.GetDatabase().Create(path);
}

// The reference: the script's parse as a project's AddFiles, in this process.
double ParseReference(const std::string& script) {
    std::vector<double> parses;
    for (int round = 0; round < kRounds; ++round) {
        CProject project;
        project.SetProperties("Bench", "", "", 1033, 1031);
        const auto t = Clock::now();
        if (!project.AddFiles({script}, 1033, BinaryParseMode::AnyLanguage)) return -1;
        parses.push_back(Seconds(t));
    }
    return Median(parses);
}

int RunBenchmark(const std::string& script) {
    std::printf("load average before: %s\n", LoadAverage().c_str());
    const fs::path work = fs::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    fs::create_directories(work / "profile");
    fs::create_directories(work / "project");
    setenv("TRAMVIK_CONFIG_HOME", (work / "profile").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string project;
    if (!SaveProject(script, (work / "project").string(), project)) {
        std::fprintf(stderr, "the project could not be made and saved\n");
        return 1;
    }
    // The first start in the new profile registers the plug-in (the registration tool runs once).
    const StartFigures first = StartFresh({kEmptyMode});
    std::printf("first start in a new profile (the plug-in registered): idle at %.3f s\n", first.idle);
    std::vector<StartFigures> empty, opened, made;
    std::vector<CommandFigures> commands;
    for (int round = 0; round < kRounds; ++round) {
        empty.push_back(StartFresh({kEmptyMode}));
        opened.push_back(StartFresh({kOpenMode, project}));
        std::string output;
        StartFresh({kCommandsMode, project}, &output);
        commands.push_back(ReadCommands(output));
        const fs::path folder = work / ("new" + std::to_string(round));
        fs::create_directories(folder);
        made.push_back(StartFresh({kNewMode, script, folder.string() + "/"}));
    }
    const double parse = ParseReference(script);
    const StartMedians e = Medians(empty), o = Medians(opened), n = Medians(made);
    std::printf("medians of %d fresh processes each, seconds from the fork of the process\n", kRounds);
    PrintStart("empty main window", e);
    PrintStart("project opened from the command line", o);
    PrintStart("project made with File > New from the script", n);
    std::printf("parse of the script (AddFiles, in this process): %.3f s (reference)\n", parse);
    std::printf("open start: %.3f s (target < 1 s) = %.2f x the parse (target < 0.5)\n", o.median.idle,
                o.median.idle / parse);
    std::printf("the project's share of it (open start - empty start): %.3f s = %.2f x the parse\n",
                o.median.idle - e.median.idle, (o.median.idle - e.median.idle) / parse);
    PrintCommands(commands, parse, double(fs::file_size(script)) / (1024.0 * 1024.0));
    std::printf("load average after: %s\n", LoadAverage().c_str());
    fs::remove_all(work);
    const bool commandFailed = std::any_of(commands.begin(), commands.end(), [](const CommandFigures& c) {
        return c.general < 0 || c.dialog < 0 || c.keystroke < 0 || c.lineEditKeystroke < 0;
    });
    return e.failures || o.failures || n.failures || commandFailed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && argv[1] == std::string(kEmptyMode)) return RunStart(argc, argv);
    if (argc >= 3 && argv[1] == std::string(kOpenMode)) return RunStart(argc, argv);
    if (argc >= 3 && argv[1] == std::string(kCommandsMode)) return RunStart(argc, argv);
    if (argc >= 4 && argv[1] == std::string(kNewMode)) return RunStart(argc, argv);
    if (argc == 4 && argv[1] == std::string(kSaveMode)) {
        std::string path;
        return SaveProject(fs::absolute(argv[2]).string(), fs::absolute(argv[3]).string(), path) ? 0 : 1;
    }
    if (argc != 2 || !fs::is_regular_file(argv[1])) {
        std::fprintf(stderr, "usage: %s <script.rc>  (write one with bench_genscript)\n", argv[0]);
        return 2;
    }
    return RunBenchmark(fs::absolute(argv[1]).string());
}
