// The Find & Replace hooks of the project's storage object.
#include "model/runcontext.h"
#include "parsing/script/passprogress.h"
#include "project/findreplace.h"
#include "project/project.h"
#include "project/projectdatabase.h"

namespace {

// The keys copied between two looks whether the waiting events are due.
constexpr std::size_t kKeysBetweenTurns = 4096;

CFindSummary RunAndReport(const CRunContext& run, CProject& project, std::vector<CResourceKey>& keys,
                          const CFindRequest& request, bool replace, ReplaceMode mode,
                          IReplacePrompt* prompt) {
    CFindReplaceEngine engine(project.GetStore(), &project.GetDatabase(), project.GetTargetLcid());
    const CFindSummary summary =
        replace ? engine.Replace(run, request, mode, prompt) : engine.Find(run, request);
    // The events that waited while a long run ended are handled before the rows' keys are copied, and
    // while they are (a run over a big project finds hundreds of thousands of texts).
    CPassProgress progress(run.App(), 0);
    progress.Turn();
    keys.clear();
    keys.reserve(engine.GetRows().RowCount());
    for (const COutputKey& key : engine.GetRows().keys) {
        keys.emplace_back(key);
        if (keys.size() % kKeysBetweenTurns == 0) progress.Turn();
    }
    ReportFindRun(run, engine.TakeRows(), summary, request, replace);
    return summary;
}

} // namespace

CFindSummary CProjectDatabase::FindText(const CRunContext& run, const std::string& types,
                                        const std::string& findText, int lookIn, int option) {
    const CFindRequest request{types, findText, {}, lookIn, option};
    return RunAndReport(run, m_project, m_findKeys, request, false, ReplaceMode::All, nullptr);
}

CFindSummary CProjectDatabase::ReplaceText(const CRunContext& run, const std::string& types,
                                           const std::string& findText, const std::string& replaceText,
                                           int lookIn, int option, ReplaceMode mode, IReplacePrompt* prompt) {
    const CFindRequest request{types, findText, replaceText, lookIn, option};
    return RunAndReport(run, m_project, m_findKeys, request, true, mode, prompt);
}

void CProjectDatabase::GetFindResultKey(std::int64_t row, CResourceKey& key) {
    if (row >= 0 && row < std::int64_t(m_findKeys.size())) key = m_findKeys[std::size_t(row)];
}

std::vector<std::string> CProjectDatabase::GetFindResultStatus(const std::vector<const CResourceKey*>& keys) {
    return CFindReplaceEngine(m_project.GetStore(), this, m_project.GetTargetLcid()).CurrentStatus(keys);
}
