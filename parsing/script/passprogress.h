#pragma once
// Progress of a store-wide pass on the user-interface thread: the current progress sink of the
// application the pass's command reaches, when there is one. A step or a comparison takes microseconds, a
// turn of the event loop (a repaint of the bar among it) a millisecond or two: the bar moves and the waiting
// events are handled at most once per kPumpMilliseconds. A pass that can stop asks Cancelled between its
// steps.
#include <chrono>
#include <future>

#include "model/arenascope.h"
#include "model/pathfuncs.h"
#include "parsing/script/rcparser.h"
#include "platform/core/appcontext.h"

class CPassProgress {
public:
    CPassProgress(CAppContext& app, UINT caption) : m_app(app), m_sink(app.GetProgress()) {
        if (m_sink && caption) m_sink->PostStatus(caption);
    }
    void SetRange(int upper) {
        if (m_sink) m_sink->SetRange(upper);
    }
    void Step(int position) {
        if (!m_sink || !Due()) return;
        m_sink->PostProgress(position);
        PumpSink();
    }
    // Between two steps of a walk that shows no position: the dialog's waiting events, when due.
    void Turn() {
        if (m_sink && Due()) PumpSink();
    }
    // The same in a long step of the user-interface thread that shows no dialog of its own: with no
    // pass's dialog up, the waiting events are dispatched with input held back (DispatchHoldingInput).
    void TurnHoldingInput() {
        if (!Due()) return;
        if (m_sink) {
            PumpSink();
            return;
        }
        const CTranslationArenaScope events(nullptr);
        m_app.DispatchHoldingInput(kStepMessages);
    }
    // Turn for a walk whose steps take about a microsecond each (a resource numbered, indexed or
    // counted): the clock, whose look costs as much as such a step, is looked at the first step and
    // once per kStepsPerLook steps after it.
    void TurnInWalk() {
        if (m_walkSteps++ % kStepsPerLook == 0) Turn();
    }
    // Waits for work running on another thread, the waiting events handled as at every turn meanwhile.
    template <class T> void TurnUntilReady(const std::future<T>& work) {
        while (work.wait_for(kReadyLook) != std::future_status::ready)
            Turn();
    }
    // Between two comparisons of a long walk: the waiting events, when due.
    void Pump() {
        if (!Due()) return;
        const CTranslationArenaScope events(nullptr);
        PumpOneMessage(m_app);
    }
    // A dialog is up whose Cancel the pass asks about.
    bool CanBeCancelled() const { return m_sink != nullptr; }
    // Whether the user asked the progress dialog to stop the pass.
    bool Cancelled() const { return m_sink && m_sink->IsCancelled(); }
    // From here on the pass goes to its end: the dialog no longer offers Cancel.
    void WithdrawCancel() {
        if (m_sink) m_sink->WithdrawCancel();
    }

    // Often enough that the bar moves smoothly and a click on Cancel is seen at once, seldom enough that
    // the turns take a few percent of a long pass (once per 10 ms they took a fifth of it).
    static constexpr int kPumpMilliseconds = 40;

private:
    static constexpr auto kPumpInterval = std::chrono::milliseconds(kPumpMilliseconds);
    static constexpr unsigned kStepsPerLook = 64;
    // The slice of one turn: the dialog handles the waiting events for about a millisecond per message
    // allowed, so a longer slice at every turn would stretch the pass by half.
    static constexpr int kStepMessages = 1;
    // How often a wait for another thread's work looks whether it ended: well inside one pump interval.
    static constexpr auto kReadyLook = std::chrono::milliseconds(5);
    // The events handled between steps write what they write as outside the pass (not into the arena of
    // the pass's translations).
    void PumpSink() {
        const CTranslationArenaScope events(nullptr);
        m_sink->PumpMessages(kStepMessages);
    }
    bool Due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastPump < kPumpInterval) return false;
        m_lastPump = now;
        return true;
    }
    CAppContext& m_app;
    CProgressSink* m_sink;
    std::chrono::steady_clock::time_point m_lastPump{};
    unsigned m_walkSteps = 0;
};
