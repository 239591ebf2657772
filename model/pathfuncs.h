#pragma once
// Path, file, profile and collection helpers shared by the shell, the parsers, the writers and the
// project operations. Both the backslash and the slash separate folders; the later one wins.
#include <string>
#include <vector>

#include "platform/core/win32types.h"
#include "platform/registry/profile.h" // PushProfileName, PopProfileName, ShowInternalError

class CRunContext;

// Everything before the last separator; empty when there is none.
std::string GetFolderPart(const std::string& path);
// The folder part followed by a separator; empty when the folder part is empty. The separator is the
// one the path uses last ("C:\p\a.rc" -> "C:\p\", "/home/u/a.rc" -> "/home/u/").
std::string GetFolderWithSlash(const std::string& path);
// Everything after the last separator; the whole path when there is none.
std::string GetFileNamePart(const std::string& path);
// Everything after the last full stop (even one inside a folder name); empty when there is none.
std::string GetFileExtension(const std::string& path);
// The extension, lower-cased, is rc, dlg, mnu or str.
bool IsResourceScriptFile(const std::string& path);
// The file starts with an "MZ" header whose new-header offset (at byte 60) points at "PE\0\0".
bool IsWin32Executable(const std::string& path);
// At most 127 bytes and none of \ / : * ? " < > |.
bool IsValidFileName(const std::string& name);
// The deepest folder (with a trailing separator) that holds every entry, compared without regard to
// case and spelt as in the first entry; empty when they share none. Removes the empty entries.
std::string GetCommonFolder(std::vector<std::string>& paths);
// Moves a path from one base folder to another: the new base followed by the path without its first
// (length of the old base) characters. Without an old base the drive of a "C:\dir\..." path becomes a
// folder ("<new base>C\dir\..."); a path without a drive is put under the new base as it stands,
// without its leading separators.
std::string ReplacePathPrefix(const std::string& path, const std::string& oldBase,
                              const std::string& newBase);
// Whether something is at `path`: false only when the path, or a folder on it, does not exist or the
// name is not valid; anything that exists but cannot be read (no permission, a folder) counts as existing.
bool FileExists(const std::string& path);
// Creates a new, unique, empty file in the system's temporary folder ("Ost" followed by a unique part,
// ".tmp") and returns its full path; empty when no file could be created.
std::string MakeTempFileName();
// One more than the number of lines of a text file, counted as the script reader counts them (a line
// ends at a line feed; a carriage return and line feed pair is one line end; a last line without a
// line end counts); -1 when the file cannot be opened or read (the reason goes to the Parse Errors
// pane as a note).
int CountFileLines(const CRunContext& run, const std::string& path);

// Cuts `text` at the first `separator`: the part before it goes to `head`, `text` keeps what follows.
// No separator: all of it goes to `head` and `text` becomes empty.
void SplitToken(std::string& text, std::string& head, char separator);

// Sets every association of `source` in `target` (same keys are overwritten).
template <class Map> void CopyStringToObMap(Map& target, const Map& source) {
    for (const auto& [key, value] : source)
        target[key] = value;
}
// Appends every element of `source` to `target` in order; the elements (pointers) are shared.
template <class List> void AppendObList(List& target, const List& source) {
    target.insert(target.end(), source.begin(), source.end());
}

class CAppContext;

// Shows a string-table text in the status bar of the application's main frame (IDS_READY is the idle
// text "Ready").
void SetStatusText(CAppContext& app, UINT stringId);
// Lets every waiting window message of the application's user-interface thread through; the
// one-message form lets at most one through.
void PumpMessages(CAppContext& app);
void PumpOneMessage(CAppContext& app);
