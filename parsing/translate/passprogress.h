#pragma once
// Progress of a pass over the project: the application's current progress dialog, when there is one. A
// step or a comparison takes microseconds, a turn of the event loop (a repaint of the bar among it) far
// longer: the bar moves and the waiting events are handled at most once per kPumpMilliseconds, as the
// parse does. A pass that offers Cancel asks Cancelled() between its steps.
#include <chrono>

#include "platform/core/appcontext.h"

class CPassProgress {
public:
    // `caption` (a string-table id, 0 for none) becomes the dialog's status text.
    explicit CPassProgress(UINT caption);
    void SetRange(int upper);
    void Step(int position);
    // Between two comparisons of a long walk: the waiting events, when due.
    void Pump();
    // A dialog is up whose Cancel the pass asks about.
    bool CanBeCancelled() const { return m_sink != nullptr; }
    // The dialog's Cancel was pressed.
    bool Cancelled() const { return m_sink && m_sink->IsCancelled(); }

private:
    bool Due();
    CProgressSink* m_sink;
    std::chrono::steady_clock::time_point m_lastPump{};
};
