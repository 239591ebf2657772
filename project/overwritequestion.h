#pragma once
// The Overwrite? question of a regeneration run: asked once for each output file that exists already,
// on the user-interface thread. The shell gives its application an asker that shows its dialog; without
// one the message box of the run's context asks with Yes, No and Cancel.
#include <string>

#include "platform/core/win32types.h"

// The answers, as the dialog's buttons give them.
enum OverwriteAnswer : int {
    OverwriteYes = IDYES,
    OverwriteNo = IDNO,
    OverwriteCancel = IDCANCEL,
    OverwriteYesToAll = 4071,
    OverwriteNoToAll = 4073,
};

class IOverwriteQuestion {
public:
    virtual ~IOverwriteQuestion() = default;
    // Shows the question and returns one of the answers.
    virtual int Ask(const std::string& question) = 0;
};

class CRunContext;

// Asks through the asker of the run's application, else through the run's message box (Yes, No,
// Cancel); an answer that is none of the five counts as Cancel.
int AskOverwrite(const CRunContext& run, const std::string& question);

// The walk over the existing outputs of one run: remembers Yes to All and No to All.
class COverwriteWalk {
public:
    explicit COverwriteWalk(const CRunContext& run) : m_run(run) {}
    enum Decision { Write, Decline, Stop };
    // Whether the run writes `path`: existing files are asked about (once each) unless an earlier
    // answer holds for all.
    Decision Decide(const std::string& path);

private:
    enum Sticky { None, AllYes, AllNo };
    const CRunContext& m_run;
    Sticky m_sticky = None;
};
