/*
 * Decides for each output path of a run whether to write it, leave it or stop. COverwriteWalk asks
 * through AskOverwrite only for files that exist, and remembers the answers given for all files as
 * long as the walk lives.
 */
#include "project/overwritequestion.h"

#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {
bool IsAnswer(int answer) {
    switch (answer) {
    case OverwriteYes:
    case OverwriteNo:
    case OverwriteCancel:
    case OverwriteYesToAll:
    case OverwriteNoToAll:
        return true;
    default:
        return false;
    }
}
} // namespace

int AskOverwrite(const CRunContext& run, const std::string& question) {
    // Stays Cancel when the run has neither an asker nor prompts, so nothing is overwritten
    // without an answer.
    int answer = OverwriteCancel;
    if (const auto& asker = run.App().askOverwrite)
        answer = asker(question);
    else if (CPrompts* prompts = run.Prompts())
        answer = prompts->MessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    return IsAnswer(answer) ? answer : OverwriteCancel;
}

COverwriteWalk::Decision COverwriteWalk::Decide(const std::string& path) {
    // Checked before the remembered answer: after No to All, files that do not exist yet are still
    // written.
    if (!FileExists(path)) return Write;
    if (m_sticky == AllYes) return Write;
    if (m_sticky == AllNo) return Decline;
    switch (
        AskOverwrite(m_run, resmodel::Format(LoadResString(IDS_OUTPUT_FILE_EXISTS).c_str(), path.c_str()))) {
    case OverwriteYesToAll:
        m_sticky = AllYes;
        return Write;
    case OverwriteYes:
        return Write;
    case OverwriteNoToAll:
        m_sticky = AllNo;
        return Decline;
    case OverwriteNo:
        return Decline;
    // Cancel arrives here and is not remembered, so the caller has to end the walk on Stop.
    default:
        return Stop;
    }
}
