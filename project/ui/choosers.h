#pragma once
// The program's choosers in one place: files to parse, a file name to save to, a language pair. Paths
// are UTF-8; folders end with "/".
#include <string>
#include <vector>

#include "parsing/binary/binaryparsemode.h"
#include "platform/core/win32types.h"

// The Select Files dialog with the title and filter of the given strings, starting at `folder`, the
// language `lcid` and any language as the parse mode. On OK: the chosen files as full paths sorted by
// folder, then name; `folder` their common folder; the language and parse mode of the Parse LCID
// choice; true.
bool SelectFiles(std::vector<std::string>& files, std::string& folder, LCID& lcid, BinaryParseMode& parseMode,
                 UINT titleId, UINT filterId);
// A save-file dialog proposing `path`, asking before it overwrites a file. `filterIndex` counts the
// filter's types from 0; `defaultExtension` (without the dot) is added to a name typed without one.
// On OK `path` becomes the chosen full path and the result is true.
bool PromptForFileName(std::string& path, UINT titleId, UINT filterId, int filterIndex,
                       const std::string& defaultExtension);
// A file-open dialog for an existing file, starting in `folder` (or at the file `path` names). On OK
// `path` becomes the chosen full path and the result is true.
bool PromptForExistingFile(std::string& path, UINT titleId, UINT filterId,
                           const std::string& defaultExtension);
// The Select languages dialog proposing the pair (1033 and 1036 for a 0); a fixed side cannot be
// changed. On OK both are given back and the result is true.
bool SelectLanguages(LCID& source, LCID& target, bool sourceFixed, bool targetFixed);
