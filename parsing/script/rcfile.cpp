/*
 * Reads a script held whole in memory, by line and character position, or writes one to disk with
 * CR LF line ends. The constructors fill the buffer or open the output, and throw
 * CParseFileException on failure. All reads move one shared cursor, a byte offset with a line and
 * character number that count from 1, and it only goes forward, so callers must ask for positions
 * in ascending order. Output passes through WriteString; in replacing mode it goes to a temporary
 * file that takes the target's name only when Commit succeeds.
 */
#include "parsing/script/rcfile.h"

#include "platform/core/resstrings.h"
#include "resources/stringids.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "model/logging.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "platform/nls/textencoding.h"

namespace {

// Both slash kinds separate, so "a\b/c.rc" gives "a\b". A bare file name gives an empty string,
// which callers take as "no folder to create".
std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The answer comes from looking at the folder afterwards, because create_directories also returns
// false when the folder already existed.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

void ReportFileProblem(const CRunContext& run, const std::string& text) {
    ReportParseError(run, text, sevNote);
}

// The stream's bytes to its end, read in blocks (through stream iterators, a character at a time, the
// read of a big script took several times as long).
std::string ReadWhole(std::istream& in, const std::function<void()>& betweenBlocks) {
    constexpr std::size_t kBlockBytes = std::size_t(1) << 16;
    std::string data;
    // A file's size is known: the text is read into room made once, not grown (and copied) block by block,
    // nor filled with zeros first.
    in.seekg(0, std::ios::end);
    // The size serves only to reserve room. A stream that cannot seek gives -1 here, and the
    // clear() below resets its failure so that the read loop still runs.
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    in.seekg(0);
    if (size > 0 && in) data.reserve(std::size_t(size));
    in.clear();
    std::vector<char> block(kBlockBytes);
    // The last, short block sets the stream's fail state, yet its bytes count: 70000 bytes come as
    // 65536, then 4464 through the gcount test, and the next read gives 0 and ends the loop.
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0) {
        data.append(block.data(), std::size_t(in.gcount()));
        if (betweenBlocks) betweenBlocks();
    }
    return data;
}

} // namespace

CRCFile::CRCFile(const CRunContext& run, const std::string& path, bool reading,
                 const std::function<void()>& betweenBlocks)
    : m_run(run), m_path(path), m_reading(reading) {
    if (reading) {
        std::error_code ec;
        std::ifstream in;
        int code = EISDIR; // a folder opens as a stream on this system but cannot be read
        if (!std::filesystem::is_directory(path, ec)) {
            in.open(path, std::ios::binary);
            // Taken right after the open, before another library call can overwrite errno.
            code = errno;
        }
        if (!in.is_open()) {
            std::string err = std::strerror(code);
            ReportFileProblem(run, FormatParseText(LoadResString(IDS_SCRIPT_INPUT_NOT_OPENED).c_str(),
                                                   path.c_str(), err.substr(0, 511).c_str()));
            throw CParseFileException(CParseFileException::fileNotFound, path, err);
        }
        m_data = ReadWhole(in, betweenBlocks);
        SkipBom();
    } else {
        if (!MakeFolders(FolderOf(path)))
            throw CParseFileException(CParseFileException::badPath, path, "bad path");
        // "wb" empties an existing file at once, so its old content is gone even if Commit is
        // never reached; the Replacing constructor keeps it until then.
        m_out = std::fopen(path.c_str(), "wb");
        if (!m_out) {
            std::string err = std::strerror(errno);
            LogMessage(run, FormatParseText(LoadResString(IDS_SCRIPT_OUTPUT_NOT_OPENED).c_str(), path.c_str(),
                                            err.substr(0, 511).c_str()));
            throw CParseFileException(CParseFileException::accessDenied, path, err);
        }
    }
}

// Reads from text the caller already has; no file is opened, and the path only names the source in
// messages.
CRCFile::CRCFile(const CRunContext& run, const std::string& path, const std::string& text, InMemory)
    : m_run(run), m_path(path), m_reading(true), m_data(text) {
    SkipBom();
}

// Settles encoding and start position before the first read. UTF-16 is converted first, so the
// mark test and all later offsets and character numbers refer to the converted bytes. A UTF-8 mark
// stays in m_data but the cursor starts behind it; TakeBom hands it out.
void CRCFile::SkipBom() {
    m_encoding = nls::DetectTextEncoding(m_data);
    if (nls::IsUtf16(m_encoding)) m_data = nls::DecodeUtf16(m_data, m_encoding);
    if (m_data.size() >= 3 && static_cast<unsigned char>(m_data[0]) == 0xEF &&
        static_cast<unsigned char>(m_data[1]) == 0xBB && static_cast<unsigned char>(m_data[2]) == 0xBF)
        m_bomLength = 3;
    m_pos = m_bomLength;
}

namespace {

void ReportOutputProblem(const CRunContext& run, const std::string& path, const std::string& reason) {
    LogMessage(run, FormatParseText(LoadResString(IDS_SCRIPT_OUTPUT_NOT_OPENED).c_str(), path.c_str(),
                                    reason.substr(0, 511).c_str()));
}

// Creates a new file beside `path` under a name no other file has; -1 with errno on failure. The file
// is created exclusively, so a name another writer (or an earlier run) holds only moves on to the next.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(folder.empty() ? 0 : folder.size() + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "out/a.rc" and process 1234 the first try is "out/.a.rc.tmp1234-0". Staying in the
        // target's folder keeps the final rename within one file system, where it can replace the
        // target in one step.
        tempPath = (folder.empty() ? std::string() : folder + "/") + "." + base + ".tmp" +
                   std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

CRCFile::CRCFile(const CRunContext& run, const std::string& path, Replacing)
    : m_run(run), m_path(path), m_reading(false) {
    std::error_code ec;
    const std::string folder = FolderOf(path);
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        // When something other than a folder holds this name, the query itself succeeds and ec is
        // empty, so ENOTDIR supplies the text.
        const std::string reason = ec ? ec.message() : std::strerror(ENOTDIR);
        ReportOutputProblem(run, path, reason);
        throw CParseFileException(CParseFileException::badPath, path, reason);
    }
    // Checked up front, since renaming a file over a folder would otherwise fail only in Commit,
    // after the whole output was written.
    if (std::filesystem::is_directory(path, ec)) {
        const std::string reason = std::strerror(EISDIR);
        ReportOutputProblem(run, path, reason);
        throw CParseFileException(CParseFileException::accessDenied, path, reason);
    }
    const int fd = CreateTemporaryBeside(path, m_tempPath);
    if (fd >= 0) m_out = ::fdopen(fd, "wb");
    if (!m_out) {
        // Saved before the close and remove below, which may change errno. The cleanup is done
        // here because the destructor does not run for an object whose constructor throws.
        const std::string reason = std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
            std::remove(m_tempPath.c_str());
        }
        m_tempPath.clear();
        ReportOutputProblem(run, path, reason);
        throw CParseFileException(CParseFileException::accessDenied, path, reason);
    }
}

// A temporary path still set means Commit did not succeed: the partial output is deleted and the
// target keeps its old content.
CRCFile::~CRCFile() {
    if (m_out) std::fclose(m_out);
    if (!m_tempPath.empty()) std::remove(m_tempPath.c_str());
}

// Ends the writing and reports the first error met. It works once: afterwards m_out is null, so a
// further call, or one on a reading file, fails with EBADF.
bool CRCFile::Commit(std::string& error) {
    if (!m_out) {
        error = std::strerror(EBADF);
        return false;
    }
    int code = m_writeFailed ? m_writeErrno : 0;
    // Closing flushes the buffered bytes, so a full disk may show up only here; hence the close
    // comes before the rename. An earlier write error keeps precedence.
    if (std::fclose(m_out) != 0 && code == 0) code = errno ? errno : EIO;
    m_out = nullptr;
    if (code == 0 && !m_tempPath.empty() && std::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        code = errno ? errno : EIO;
    if (code != 0) {
        error = std::strerror(code);
        return false; // the destructor removes the temporary file
    }
    // With the path forgotten, the destructor has nothing left to remove.
    m_tempPath.clear();
    return true;
}

// Gives the byte order mark to the first caller and an empty string after that, so text pieced
// together from several reads holds it once, at its front.
std::string CRCFile::TakeBom() {
    if (m_bomGiven) return std::string();
    m_bomGiven = true;
    return m_data.substr(0, m_bomLength);
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    // A plain scan: a search for either of two characters through the string's own find_first_of costs
    // a call per character of a script of tens of megabytes.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* c = begin + std::min(from, text.size()); c != end; ++c)
        if (*c == '\n' || *c == '\r') return std::size_t(c - begin);
    return text.size();
}

// Finds where the current line's text stops and where the next line starts. For "ab\r\ncd" at
// offset 0 these are 2 and 4; a lone CR or LF counts as one line end. Equal results mean the text
// ends without a line end, which AppendToChar relies on.
void CRCFile::LineBounds(size_t& contentEnd, size_t& nextLine) const {
    const size_t end = FindLineEnd(m_data, m_pos);
    if (end == m_data.size()) {
        contentEnd = nextLine = m_data.size();
        return;
    }
    contentEnd = end;
    nextLine =
        (m_data[end] == '\r' && end + 1 < m_data.size() && m_data[end + 1] == '\n') ? end + 2 : end + 1;
}

bool CRCFile::ReadToLine(std::string& text, int line) {
    text.clear();
    return AppendToLine(text, line);
}

// Appends everything from the cursor up to the start of the given line, line ends included. If the
// text runs out first, what was there is still appended and the result is false.
bool CRCFile::AppendToLine(std::string& text, int line) {
    if (!m_reading) return false;
    text += TakeBom();
    if (line < m_line) {
        ReportParseError(
            m_run, FormatParseText("Line %d has already been read - current line is %d.\n", line, m_line),
            sevBug);
        return false;
    }
    // The lines are found first and taken with one append.
    const size_t first = m_pos;
    bool ended = false;
    while (m_line < line) {
        if (m_pos >= m_data.size()) {
            ended = true;
            break;
        }
        size_t contentEnd, nextLine;
        LineBounds(contentEnd, nextLine);
        m_pos = nextLine;
        ++m_line;
        m_char = 1;
    }
    text.append(m_data, first, m_pos - first);
    if (ended)
        ReportParseError(m_run,
                         FormatParseText("Unexpected End of File in %s. This file does not contain %d lines!",
                                         m_path.c_str(), line),
                         sevBug);
    return !ended;
}

bool CRCFile::ReadToChar(std::string& text, int character) {
    text.clear();
    return AppendToChar(text, character);
}

bool CRCFile::AppendToChar(std::string& text, int character) {
    if (!m_reading) return false;
    text += TakeBom();
    if (character < m_char) {
        ReportParseError(
            m_run,
            FormatParseText("Character %d on line %d has already been read - current offset is %d.\n",
                            character, m_line, m_char),
            sevBug);
        return false;
    }
    // Nothing to move, so this succeeds even at the end of the text, ahead of the end-of-file
    // check below.
    if (character == m_char) return true;
    size_t contentEnd, nextLine;
    LineBounds(contentEnd, nextLine);
    if (m_pos >= m_data.size()) {
        ReportParseError(
            m_run,
            FormatParseText("Unexpected End of File in %s. Line %d does not contain %d characters!\n",
                            m_path.c_str(), m_line, character),
            sevBug);
        return false;
    }
    // Characters are bytes here: from character 1 to character 4 takes 3 bytes. Stopping exactly
    // at the line's end is allowed and leaves the line end unread.
    size_t wanted = static_cast<size_t>(character - m_char);
    size_t available = contentEnd - m_pos;
    if (wanted <= available) {
        text.append(m_data, m_pos, wanted);
        m_pos += wanted;
        m_char = character;
        return true;
    }
    // The line ends first: its rest and its line end are consumed.
    text.append(m_data, m_pos, nextLine - m_pos);
    m_pos = nextLine;
    if (nextLine == contentEnd) { // the file ended without a line end
        // The cursor stays on this line, just past its last byte: asking "abc" for character 9
        // leaves m_char at 4.
        m_char += static_cast<int>(available);
        ReportParseError(
            m_run,
            FormatParseText("Unexpected End of File in %s. Line %d does not contain %d characters!\n",
                            m_path.c_str(), m_line, character),
            sevBug);
        return false;
    }
    ReportParseError(m_run, FormatParseText("Line %d does not contain %d characters!\n", m_line, character),
                     sevBug);
    ++m_line;
    m_char = 1;
    return false;
}

// The character is looked for only once the line was reached, since m_char would otherwise refer
// to a different line.
bool CRCFile::ReadTo(std::string& text, int line, int character) {
    text.clear();
    return AppendToLine(text, line) && AppendToChar(text, character);
}

bool CRCFile::ReadRest(std::string& text) {
    return ReadLines(text, std::numeric_limits<int>::max());
}

// Takes up to count whole lines with their line ends in one append. Fewer lines, or none, is still
// a success; false means only that the file is open for writing.
bool CRCFile::ReadLines(std::string& text, int count) {
    if (!m_reading) return false;
    text = TakeBom();
    const size_t first = m_pos;
    for (int read = 0; read < count && m_pos < m_data.size(); ++read) {
        size_t contentEnd, nextLine;
        LineBounds(contentEnd, nextLine);
        m_pos = nextLine;
        ++m_line;
        m_char = 1;
    }
    text.append(m_data, first, m_pos - first);
    return true;
}

bool CRCFile::ReadToEnd() {
    std::string dropped;
    return ReadRest(dropped);
}

// Gives one line without its line end, and false at the end of the text, so it can drive a loop.
// An empty line gives true with empty text.
bool CRCFile::ReadLine(std::string& line) {
    if (!m_reading || m_pos >= m_data.size()) return false;
    // The result is dropped on purpose: the mark is not part of the line, and this keeps a later
    // read from putting it in the middle of the text.
    TakeBom();
    size_t contentEnd, nextLine;
    LineBounds(contentEnd, nextLine);
    line.assign(m_data, m_pos, contentEnd - m_pos);
    m_pos = nextLine;
    ++m_line;
    m_char = 1;
    return true;
}

// Writes text with each bare LF turned into CR LF, while an existing CR LF passes unchanged:
// "a\nb\r\n" becomes "a\r\nb\r\n".
bool CRCFile::WriteString(const std::string& text) {
    if (!m_out) return false;
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n' && !m_pendingCr) converted.push_back('\r');
        converted.push_back(c);
        // Kept between calls, so a CR ending one string and an LF starting the next still form one
        // line end.
        m_pendingCr = (c == '\r');
    }
    if (std::fwrite(converted.data(), 1, converted.size(), m_out) == converted.size()) return true;
    // Only the first failure's errno is kept, for Commit to report; later writes may fail for a
    // different, secondary reason.
    if (!m_writeFailed) m_writeErrno = errno ? errno : EIO;
    m_writeFailed = true;
    return false;
}
