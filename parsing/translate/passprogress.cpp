#include "parsing/translate/passprogress.h"

#include "model/pathfuncs.h"
#include "parsing/script/rcparser.h"

namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(CRCParser::kPumpMilliseconds);
// The slice of one turn: the dialog handles the waiting events for about a millisecond per message
// allowed, so a longer slice at every turn would stretch the pass by half.
constexpr int kStepMessages = 1;

} // namespace

CPassProgress::CPassProgress(UINT caption) : m_sink(AfxGetAppContext()->GetProgress()) {
    if (m_sink && caption) m_sink->PostStatus(caption);
}

void CPassProgress::SetRange(int upper) {
    if (m_sink) m_sink->SetRange(upper);
}

void CPassProgress::Step(int position) {
    if (!m_sink || !Due()) return;
    m_sink->PostProgress(position);
    m_sink->PumpMessages(kStepMessages);
}

void CPassProgress::Pump() {
    if (Due()) PumpOneMessage();
}

bool CPassProgress::Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPump < kPumpInterval) return false;
    m_lastPump = now;
    return true;
}
