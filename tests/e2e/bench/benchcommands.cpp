#include "tests/e2e/bench/benchcommands.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QEventLoop>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/settingswitches.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/treegrid/sfttree.h"
#include "project/leveragememory.h"
#include "project/project.h"
#include "project/ui/dlgpseudotrans.h"
#include "project/ui/dlgqasettings.h"
#include "project/ui/leveragesourcesdialog.h"
#include "project/ui/statisticsdialog.h"
#include "shell/app.h"
#include "shell/findreplacecommand.h"
#include "shell/findreplacedialog.h"
#include "shell/historycombo.h"
#include "shell/mainframe.h"
#include "shell/optionsdialog.h"
#include "shell/projectcommandids.h"
#include "shell/projectcommands.h"
#include "shell/workerthread.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The heartbeat's period: a stall shorter than this cannot be told from an idle loop.
constexpr int kHeartbeatMilliseconds = 5;
// The pause between two commands, in which the event loop waits as it does between a user's commands.
constexpr int kPauseMilliseconds = 200;

CBenchApplication* BenchApp() {
    return static_cast<CBenchApplication*>(QCoreApplication::instance());
}

bool ProgressWithCancelShown() {
    const CTramvikApp* app = TramvikApp();
    const CDlgProgress* dialog = app ? app->GetProgressDialog() : nullptr;
    return dialog && dialog->IsCreated() && dialog->IsCancelShown();
}

// The target of the project's last string-table entry (the commands' checks look at it; the
// keystrokes went to the first).
std::string LastStringTarget(CProject& project) {
    const auto& strings = project.GetStore().GetResources(TypeStringTable);
    for (auto r = strings.rbegin(); r != strings.rend(); ++r)
        if (auto* s = dynamic_cast<CStringTableString*>(*r)) return s->GetText().GetTarget().GetText();
    return {};
}

// Answers the commands' message boxes with Yes, and says what they asked.
class CAnswerYes : public CPrompts {
public:
    int MessageBox(const std::string& text, UINT) override {
        std::fprintf(stderr, "asked: %s\n", text.c_str());
        return IDYES;
    }
};

// The rows of the last Statistics dialog's word grid.
int& StatisticsRows() {
    static int rows = 0;
    return rows;
}

// The commands' dialogs answered as a user would: OK with the settings as they come.
int AnswerDialog(CDialog& dialog) {
    if (auto* qa = dynamic_cast<CDlgQASettings*>(&dialog)) {
        qa->Create();
        qa->OnOK();
        return qa->result();
    }
    if (auto* pseudo = dynamic_cast<CDlgPseudoTrans*>(&dialog)) {
        pseudo->Create();
        pseudo->OnOK();
        return pseudo->result();
    }
    if (auto* statistics = dynamic_cast<CProjectStatisticsDialog*>(&dialog)) {
        statistics->Create();
        StatisticsRows() = statistics->GetWordGrid()->GetRowCount();
        return IDOK;
    }
    if (dynamic_cast<CLeverageSourcesDialog*>(&dialog)) {
        dialog.Create();
        return IDOK;
    }
    std::fprintf(stderr, "an unexpected dialog was cancelled: %s\n", dialog.metaObject()->className());
    return IDCANCEL;
}

int AnswerReplaceAll(CDlgFindReplace& dialog) {
    dialog.Create();
    dialog.FindCombo()->setEditText(QString::fromLatin1(kReplacedWord));
    dialog.Check(CDlgFindReplace::IDC_REPLACE_WITH)->click();
    dialog.ReplaceCombo()->setEditText(QString::fromLatin1(kReplacement));
    dialog.OnReplaceAll();
    return dialog.result();
}

// Options > Leverage and Pseudo-translation: Overwrite translations on (every text of the project
// has a target, which the two passes keep otherwise).
void OverwriteTranslations(CTramvikApp& app) {
    COptionsDialog* options = app.GetOptions();
    if (!options) return;
    auto turnOn = [](COptSwitchTab& page, SettingSwitchId id) {
        std::string group = page.ToGroup();
        if (id.index < group.size()) group[id.index] = '1';
        page.FromGroup(group);
    };
    turnOn(*options->m_pLeverage, switches::Leverage::OverwriteTranslations);
    turnOn(*options->m_pPseudoTranslate, switches::PseudoTranslating::OverwriteTranslations);
}

// One command of the menu, run through the main frame's command map, and the check that it did its
// work (a message on stderr and the time -1 when it did not).
struct MenuCommand {
    const char* name;
    UINT id;
    std::function<bool(CProject&)> didWork;
};

// A run by hand (under a profiler) may name the commands it times, by name and separated by commas,
// in TRAMVIK_BENCH_COMMANDS; without it every command runs.
bool IsCommandChosen(const std::string& name) {
    const char* chosen = std::getenv("TRAMVIK_BENCH_COMMANDS");
    if (!chosen || !*chosen) return true;
    const std::string list = std::string(",") + chosen + ",";
    return list.find("," + name + ",") != std::string::npos;
}

} // namespace

CBenchApplication::CBenchApplication(int& argc, char** argv) : QApplication(argc, argv) {
    m_heartbeat = new QObject;
    m_timerId = m_heartbeat->startTimer(kHeartbeatMilliseconds, Qt::PreciseTimer);
}

CBenchApplication::~CBenchApplication() {
    delete m_heartbeat;
}

bool CBenchApplication::notify(QObject* receiver, QEvent* event) {
    if (receiver == m_heartbeat && event->type() == QEvent::Timer &&
        static_cast<QTimerEvent*>(event)->timerId() == m_timerId) {
        Beat();
        return true;
    }
    return QApplication::notify(receiver, event);
}

void CBenchApplication::Beat() {
    if (!m_watching) return;
    const auto now = Clock::now();
    const double stall = std::chrono::duration<double>(now - m_lastBeat).count();
    // A run by hand under a profiler finds each long stall between these two clock readings.
    static const bool tellStalls = std::getenv("TRAMVIK_BENCH_STALLS") != nullptr;
    constexpr double kToldStall = 0.05;
    if (tellStalls && stall > kToldStall)
        std::fprintf(stderr, "stall of %.3f s from %.6f to %.6f (monotonic clock)\n", stall,
                     std::chrono::duration<double>(m_lastBeat.time_since_epoch()).count(),
                     std::chrono::duration<double>(now.time_since_epoch()).count());
    m_longest = std::max(m_longest, stall);
    m_lastBeat = now;
    m_progressSeen = m_progressSeen || ProgressWithCancelShown();
}

void CBenchApplication::StartWatch() {
    m_watching = true;
    m_progressSeen = false;
    m_longest = 0;
    m_lastBeat = Clock::now();
}

double CBenchApplication::StopWatch(bool& progressWithCancel) {
    Beat();
    m_watching = false;
    progressWithCancel = m_progressSeen;
    return m_longest;
}

void Drain() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do
        QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents));
}

void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double PeakBytes() {
    std::ifstream status("/proc/self/status");
    const std::string key = "VmHWM:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) {
            constexpr double kBytesPerKilobyte = 1024;
            return std::atof(line.c_str() + key.size()) * kBytesPerKilobyte;
        }
    return -1;
}

CommandRecord TimeCommand(const std::string& name, const std::function<void()>& command) {
    CommandRecord record;
    record.name = name;
    BenchApp()->StartWatch();
    const auto start = Clock::now();
    command();
    Drain();
    const auto end = Clock::now();
    record.seconds = std::chrono::duration<double>(end - start).count();
    record.longestStall = BenchApp()->StopWatch(record.progressWithCancel);
    // A run by hand under a profiler finds each command's samples between these two clock readings.
    if (std::getenv("TRAMVIK_BENCH_STALLS"))
        std::fprintf(stderr, "%s from %.6f to %.6f (monotonic clock)\n", name.c_str(),
                     std::chrono::duration<double>(start.time_since_epoch()).count(),
                     std::chrono::duration<double>(end.time_since_epoch()).count());
    record.peakAfter = PeakBytes();
    return record;
}

std::vector<CommandRecord> RunProjectCommands(CTramvikApp& app, const ToolInputs& inputs) {
    CAnswerYes answerYes;
    CPrompts* previousPrompts = app.prompts;
    app.prompts = &answerYes;
    CCommandUi& ui = app.GetCommands().ui;
    ui.runDialog = AnswerDialog;
    ui.selectFiles = [&inputs](std::vector<std::string>& files, std::string& folder, LCID&, BinaryParseMode&,
                               UINT, UINT) {
        files = {inputs.newVersion};
        folder = fs::path(inputs.newVersion).parent_path().string() + "/";
        return true;
    };
    ui.selectFolder = [&inputs](std::string& folder) {
        folder = inputs.outputFolder;
        return true;
    };
    FindReplaceDialogRunner() = AnswerReplaceAll;
    OverwriteTranslations(app);

    CProject& project = *app.GetProject();
    std::string before;
    const std::vector<MenuCommand> commands = {
        {"Statistics", ID_STATISTICS, [](CProject&) { return StatisticsRows() > 0; }},
        {"Quality Assurance", ID_QUALITY_ASSURANCE, nullptr},
        {"Replace All", ID_EDIT_FIND_REPLACE,
         [&](CProject& p) { return LastStringTarget(p).find(kReplacedWord) == std::string::npos; }},
        {"Leverage", ID_LEVERAGE, [&](CProject& p) { return LastStringTarget(p) != before; }},
        {"Pseudo-translation", ID_PSEUDO_TRANSLATE,
         [&](CProject& p) { return LastStringTarget(p) != before; }},
        {"Update", ID_UPDATE, [&](CProject& p) { return !p.m_bNoSourceFiles; }},
        {"Save", ID_FILE_SAVE, [](CProject& p) { return !p.IsModified(); }},
        {"Regenerate Files", ID_REGENERATE, [&](CProject&) { return !fs::is_empty(inputs.outputFolder); }},
    };
    std::vector<CommandRecord> records;
    for (const MenuCommand& command : commands) {
        if (!IsCommandChosen(command.name)) continue;
        if (command.id == ID_LEVERAGE) {
            auto memory = std::make_unique<CLeverageMemory>();
            project.GetLeverageSources().entries.push_back(
                LeverageSourceEntry{inputs.memory, LeverageSourceMemoryFile, std::move(memory)});
        }
        before = LastStringTarget(project);
        Pause(kPauseMilliseconds);
        CMainFrame& frame = *app.GetMainFrame();
        CommandRecord record = TimeCommand(command.name, [&] {
            if (!frame.ExecuteCommand(command.id)) std::fprintf(stderr, "%s did not run\n", command.name);
        });
        if (command.didWork && !command.didWork(*app.GetProject())) {
            std::fprintf(stderr, "%s did not do its work (the last string's target before: %s, after: %s)\n",
                         command.name, before.c_str(), LastStringTarget(*app.GetProject()).c_str());
            record.seconds = -1;
        }
        records.push_back(record);
    }
    FindReplaceDialogRunner() = nullptr;
    app.prompts = previousPrompts;
    return records;
}
