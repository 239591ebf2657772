#pragma once
// The timing of commands in the idle window of the start-up benchmark's child: a heartbeat timer whose
// deliveries show how long the event loop stood still during a command, and the project commands of
// the main menu (Quality Assurance, pseudo-translation, Statistics, Replace All, Leverage, Update,
// Save, Regenerate Files) driven through their handlers with their dialogs answered.
#include <QApplication>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class CTramvikApp;
class QWidget;

// What one command took: seconds from its call until every event it left was delivered; the longest
// stretch in which the event loop delivered nothing (the window frozen); whether a progress dialog
// with Cancel was up at some moment of it; the process's peak memory once it was done.
struct CommandRecord {
    std::string name;
    double seconds = -1;
    double longestStall = -1;
    bool progressWithCancel = false;
    double peakAfter = -1;
};

// The child's application object: counts the deliveries of the heartbeat timer before any event
// filter sees them (a pass's input filter throws timer events away, but the loop turned to deliver
// them all the same).
class CBenchApplication : public QApplication {
public:
    CBenchApplication(int& argc, char** argv);
    ~CBenchApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Starts the watch of the loop for one command; Stop ends it and gives the longest stall.
    void StartWatch();
    double StopWatch(bool& progressWithCancel);

private:
    void Beat();
    QObject* m_heartbeat = nullptr;
    int m_timerId = 0;
    bool m_watching = false;
    bool m_progressSeen = false;
    std::chrono::steady_clock::time_point m_lastBeat;
    double m_longest = 0;
};

// Delivers every event that is pending and every one those post, until none is left.
void Drain();
// The event loop waiting, as it does between two commands of a user.
void Pause(int milliseconds);
// The peak resident size of this process's own memory so far, in bytes (VmHWM). Not ru_maxrss: a
// process keeps that figure across execve, so a start forked from the benchmark would report the
// benchmark's own size (the project and the memory it made) whenever that was larger.
double PeakBytes();
// Runs `command` and times it (as CommandRecord says).
CommandRecord TimeCommand(const std::string& name, const std::function<void()>& command);

// What the project commands work on, made by the benchmark's parent.
struct ToolInputs {
    std::string memory;       // a leverage memory file in the project's languages
    std::string newVersion;   // the script with some of its texts changed, under the script's name
    std::string outputFolder; // an empty folder for Regenerate Files
};

// In the idle window with the project open, the project commands one after another, each answered
// and timed; a command that did not do its work is reported on stderr and timed -1.
std::vector<CommandRecord> RunProjectCommands(CTramvikApp& app, const ToolInputs& inputs);

// The common word that Replace All replaces in every target, and its replacement.
constexpr const char* kReplacedWord = "benchmark";
constexpr const char* kReplacement = "trial";
