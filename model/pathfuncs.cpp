/*
 * Splits and rebuilds path strings, probes files on disk, and offers small helpers for tokens,
 * status text and message pumping. The string functions work on bytes and never touch the disk;
 * those that cut at a folder go through LastSeparator, so both kinds of slash are treated alike.
 * The disk functions report failure through their return value, and CountFileLines also logs the
 * reason.
 */
#include "model/pathfuncs.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "model/logging.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

} // namespace

std::string GetFolderPart(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string GetFolderWithSlash(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    // Empty when the folder part is empty, as for a file at the root.
    if (at == std::string::npos || at == 0) return std::string();
    return path.substr(0, at + 1);
}

std::string GetFileNamePart(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string GetFileExtension(const std::string& path) {
    const std::size_t at = path.rfind('.');
    return at == std::string::npos ? std::string() : path.substr(at + 1);
}

bool IsResourceScriptFile(const std::string& path) {
    const std::string ext = AsciiLower(GetFileExtension(path));
    return ext == "rc" || ext == "dlg" || ext == "mnu" || ext == "str";
}

bool IsWin32Executable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char header[64];
    // A file shorter than 64 bytes fails here and is not taken for an executable.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (header[0] != 'M' || header[1] != 'Z') return false;
    // The offset is stored lowest byte first and is put together by hand, so the host's byte order
    // does not matter: bytes 80 00 00 00 (hex) give 128.
    const uint32_t offset = uint32_t(header[60]) | uint32_t(header[61]) << 8 | uint32_t(header[62]) << 16 |
                            uint32_t(header[63]) << 24;
    if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
    char sig[4];
    if (!in.read(sig, 4)) return false;
    return sig[0] == 'P' && sig[1] == 'E' && sig[2] == 0 && sig[3] == 0;
}

bool IsValidFileName(const std::string& name) {
    return name.size() <= 127 && name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::string GetCommonFolder(std::vector<std::string>& paths) {
    std::erase_if(paths, [](const std::string& p) { return p.empty(); });
    if (paths.empty()) return std::string();
    // Starts as the whole first path; the first pass of the loop cuts it down to that path's
    // folder.
    std::string common = paths.front();
    for (const std::string& entry : paths) {
        const std::string folder = GetFolderWithSlash(entry);
        std::size_t n = 0;
        while (n < common.size() && n < folder.size() &&
               AsciiLowerChar(common[n]) == AsciiLowerChar(folder[n]))
            ++n;
        // Cutting back to a separator keeps a half-matched folder name out: "C:\proj\" against
        // "C:\prog\" matches up to "C:\pro", which becomes "C:\".
        common = GetFolderWithSlash(common.substr(0, n));
    }
    return common;
}

std::string ReplacePathPrefix(const std::string& path, const std::string& oldBase,
                              const std::string& newBase) {
    // Only the length of the old base is used, so the path must already lie under it. The minimum
    // keeps substr from throwing when the path is shorter than the base. Nothing inserts a
    // separator, so both bases should end alike: "C:\old\a.rc" from "C:\old\" to "D:\new\" gives
    // "D:\new\a.rc".
    if (!oldBase.empty()) return newBase + path.substr(std::min(oldBase.size(), path.size()));
    if (path.size() >= 2 && path[1] == ':') return newBase + path[0] + path.substr(2);
    // A path without a drive letter: keep it whole under the new base.
    const std::size_t start = path.find_first_not_of("\\/");
    return newBase + (start == std::string::npos ? std::string() : path.substr(start));
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    struct stat info;
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    if (::stat(path.c_str(), &info) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG && errno != EINVAL;
}

std::string MakeTempFileName() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    std::string name = (dir / "OstXXXXXX.tmp").string();
    // Replaces the six X characters in place and creates the file in the same step, so no other
    // process can take the name in between. The 4 is the length of ".tmp". The file stays after
    // the close, and removing it is up to the caller.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) return std::string();
    ::close(fd);
    return name;
}

int CountFileLines(const CRunContext& run, const std::string& path) {
    std::error_code ec;
    // Tested before opening, because on Linux a folder can open as a stream and fail only when
    // read.
    if (std::filesystem::is_directory(path, ec)) {
        ReportParseError(run,
                         resmodel::Format(LoadResString(IDS_SCRIPT_INPUT_NOT_OPENED).c_str(), path.c_str(),
                                          std::strerror(EISDIR)),
                         sevNote);
        return -1;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Copied at once, since the calls that build the message may change errno.
        const std::string reason = std::strerror(errno);
        ReportParseError(run,
                         resmodel::Format(LoadResString(IDS_SCRIPT_INPUT_NOT_OPENED).c_str(), path.c_str(),
                                          reason.c_str()),
                         sevNote);
        return -1;
    }
    int lines = 0;
    bool openLine = false; // bytes seen since the last line feed
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        // The last, short read sets the fail state but still delivers its bytes, so they are
        // counted before the loop ends.
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            if (buf[i] == '\n') {
                ++lines;
                openLine = false;
            } else {
                openLine = true;
            }
        }
    }
    // Tells a real read error from the normal end of the file, which also stops the loop.
    if (in.bad()) {
        ReportParseError(run, "File error: " + path + ": " + std::strerror(errno), sevNote);
        return -1;
    }
    if (openLine) ++lines;
    // "a\nb" has one line feed and an open line, so it returns 3; "a\n" returns 2 and an empty
    // file 1.
    return lines + 1;
}

// Called repeatedly, it walks a list: "a,,b" gives "a", then an empty head, then "b". A trailing
// separator leaves no extra token to see, as "a," and "a" both end with an empty text. The two
// strings must be different objects, because one is written while the other is still needed.
void SplitToken(std::string& text, std::string& head, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) {
        head = text;
        text.clear();
    } else if (at == 0) {
        head.clear();
        text = text.size() < 2 ? std::string() : text.substr(1);
    } else {
        head = text.substr(0, at);
        text = text.substr(at + 1);
    }
}

void SetStatusText(CAppContext& app, UINT stringId) {
    app.ShowStatusText(LoadResString(stringId));
}

void PumpMessages(CAppContext& app) {
    app.DispatchWaitingMessages(-1);
}

void PumpOneMessage(CAppContext& app) {
    app.DispatchWaitingMessages(1);
}
