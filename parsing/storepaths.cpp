/*
 * Splits paths at their last separator and finds the folder a list of paths shares, working on the
 * text alone without looking at the disk.
 */
#include "parsing/storepaths.h"

#include <cctype>

namespace storepaths {

std::string FolderWithSlash(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string FileNamePart(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string CommonFolder(const std::vector<std::string>& paths) {
    std::string common;
    bool first = true;
    for (const std::string& p : paths) {
        if (p.empty()) continue;
        const std::string folder = FolderWithSlash(p);
        // A flag, not common.empty(): an empty common folder is a valid result that later paths
        // must not replace.
        if (first) {
            common = folder;
            first = false;
            continue;
        }
        std::size_t n = 0;
        while (n < common.size() && n < folder.size() &&
               std::toupper(static_cast<unsigned char>(common[n])) == std::toupper(static_cast<unsigned char>(folder[n])))
            ++n;
        common = FolderWithSlash(common.substr(0, n));
    }
    return common;
}

} // namespace storepaths
