#pragma once
// Free helpers shared by the form model and the form views: grid snapping, angles, edit texts, temporary
// form files, folders and script texts.
#include <functional>
#include <string_view>

#include "platform/core/win32types.h"

// c := step * ((step / 2 + c) / step), in 32-bit integers truncated toward zero; `step` at least 1.
void SnapToGrid(int& coordinate, int step);
// The angle in (-180, 180] after at most one turn added or taken off; 0 when it is still outside.
double NormalizeDegrees(double degrees);
double DegreesToRadians(double degrees);
double NormalizeRadians(double radians);
double RadiansToDegrees(double radians);
// Removes trailing blanks and tabs in place, never the first character. Returns `text`.
char* TrimTrailingBlanks(char* text);
// The name part of the path begins with "~QMT" (case ignored); '\\', '/' and ':' end folder parts.
BOOL IsTempFormFileName(std::string_view path);
// Creates the one folder at `path` when nothing exists there (no parents are made). Never changes the
// process's current folder: `makeCurrent` is refused (FALSE) when set. '\\' separators are read as '/'.
BOOL EnsureFolder(std::string_view path, BOOL makeCurrent = FALSE);
// What the user-interface thread's main window is. The program that hosts forms installs the probe at
// start-up; without one there is no main window (a headless run).
enum class MainWindowKind { none, mdiFrame, otherFrame };
void SetMainWindowProbe(std::function<MainWindowKind()> probe);
// The main window exists and is an MDI frame window.
BOOL IsMainWindowMdiFrame();
// The main window exists and is not an MDI frame window.
BOOL IsMainWindowNotMdiFrame();
// Only blanks, tabs, line breaks and comments that begin with a single quote.
BOOL IsScriptEmpty(const char* text);
