#pragma once
// The context of a command the user starts from the main window: the application's panes, settings,
// progress and prompts, the open project's languages and storage, and the application's hooks, as
// they are when the command starts. Build it where the command starts, after the project it works on
// is open, and hand it to the command.
#include "model/runcontext.h"

CRunContext CommandContext();
