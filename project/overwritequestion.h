#pragma once
// The Overwrite? question of a regeneration run: asked once for each output file that exists already,
// on the user-interface thread. The shell installs an asker that shows its dialog; without one the
// application context's message box asks with Yes, No and Cancel.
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

// The installed asker, or null.
IOverwriteQuestion* GetOverwriteQuestion();
// Installs `asker` (null: none); returns the previous one.
IOverwriteQuestion* SetOverwriteQuestion(IOverwriteQuestion* asker);

// Asks through the installed asker, else through the context's message box (Yes, No, Cancel); an
// answer that is none of the five counts as Cancel.
int AskOverwrite(const std::string& question);

// The walk over the existing outputs of one run: remembers Yes to All and No to All.
class COverwriteWalk {
public:
    enum Decision { Write, Decline, Stop };
    // Whether the run writes `path`: existing files are asked about (once each) unless an earlier
    // answer holds for all.
    Decision Decide(const std::string& path);

private:
    enum Sticky { None, AllYes, AllNo };
    Sticky m_sticky = None;
};
