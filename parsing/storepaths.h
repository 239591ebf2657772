#pragma once
// Path helpers of the store's passes.
#include <string>
#include <vector>

namespace storepaths {
// The folder part with its trailing separator ('\' or '/', whichever comes last); empty when none.
std::string FolderWithSlash(const std::string& path);
// The part after the last separator.
std::string FileNamePart(const std::string& path);
// The deepest folder, with its separator, that begins every non-empty path (ignoring case).
std::string CommonFolder(const std::vector<std::string>& paths);
} // namespace storepaths
