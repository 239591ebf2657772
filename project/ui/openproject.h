#pragma once
// The open project as the dialogs of the user interface reach it: the user interface names the project
// it holds open as the open project of its application context.
class CAppContext;
class CProject;

// The project behind the application context's open project; null when none is open or when the
// context names only a project's languages.
CProject* OpenProjectOf(const CAppContext& app);
