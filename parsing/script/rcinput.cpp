#include "parsing/script/rcinput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/rclexer.h"
#include "platform/nls/textencoding.h"

namespace {

// Makes every line end of a script's bytes one line feed: a carriage return and line feed pair, and a
// lone carriage return (as text pieces count it), end a line. The bytes may come in pieces, a pair
// split between two of them.
class CLineEndFolder {
public:
    // The text of `size` bytes at `in`, written at `out` (at or before `in`: it is never longer);
    // returns its length.
    size_t Fold(char* out, const char* in, size_t size) {
        size_t read = 0, write = 0;
        if (m_afterReturn && size > 0 && in[0] == '\n') read = 1; // the second half of a pair
        m_afterReturn = false;
        while (read < size) {
            const char* cr = static_cast<const char*>(std::memchr(in + read, '\r', size - read));
            const size_t at = cr ? static_cast<size_t>(cr - in) : size;
            if (out + write != in + read) std::memmove(out + write, in + read, at - read);
            write += at - read;
            read = at;
            if (cr) {
                out[write++] = '\n';
                ++read;
                if (read == size)
                    m_afterReturn = true;
                else if (in[read] == '\n')
                    ++read;
            }
        }
        return write;
    }

private:
    bool m_afterReturn = false; // the last piece ended with a carriage return
};

// Whether the bytes begin with a UTF-8 byte-order mark, which is no part of the text.
bool HasUtf8Mark(const char* bytes, size_t size) {
    return size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
           static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
}

constexpr size_t kUtf8MarkBytes = 3;

// The text of a script's bytes (see CLineEndFolder), made where the bytes stand.
std::string ToTextMode(std::string&& raw, bool& hadBom) {
    hadBom = HasUtf8Mark(raw.data(), raw.size());
    const size_t start = hadBom ? kUtf8MarkBytes : 0;
    std::string out = std::move(raw);
    out.resize(CLineEndFolder().Fold(out.data(), out.data() + start, out.size() - start));
    return out;
}

// The number of lines of a file's bytes as the progress of a parse counts them: its line feeds, one
// more for a last line without a line end, and one more after that. The bytes may come in pieces.
class CLineCounter {
public:
    void Add(const char* bytes, size_t size) {
        if (size == 0) return;
        const char* end = bytes + size;
        for (const char* p = bytes; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));
             ++p)
            ++m_lineFeeds;
        m_endsWithLineFeed = bytes[size - 1] == '\n';
        m_empty = false;
    }
    int Lines() const { return m_lineFeeds + (m_empty || m_endsWithLineFeed ? 0 : 1) + 1; }

private:
    int m_lineFeeds = 0;
    bool m_endsWithLineFeed = false;
    bool m_empty = true;
};

int CountLines(const std::string& raw) {
    CLineCounter counter;
    counter.Add(raw.data(), raw.size());
    return counter.Lines();
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on a read error.
ssize_t ReadPiece(int fd, char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The rest of the file; false on a read error.
bool ReadRest(int fd, std::string& bytes, size_t expected) {
    bytes.clear();
    bytes.reserve(expected + 2); // room for the scanner's two closing zeros
    char buffer[CRCInputText::kReadPieceBytes];
    for (;;) {
        const ssize_t got = ReadPiece(fd, buffer, sizeof buffer);
        if (got < 0) return false;
        bytes.append(buffer, static_cast<size_t>(got));
        if (static_cast<size_t>(got) < sizeof buffer) return true;
    }
}

// Closes a file when it goes.
struct CFileCloser {
    int fd;
    ~CFileCloser() { ::close(fd); }
};

[[noreturn]] void ThrowReadError(const std::string& name, size_t size) {
    throw CParseKitException(FormatParseText("SSLex0102e: Invalid file length or read error, %s, %ld",
                                             name.c_str(), static_cast<long>(size)));
}

} // namespace

std::unique_ptr<CRCInput> CRCInput::FromFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        throw CParseKitException(
            FormatParseText("SSLex0101e: Error opening file, %s, %ld", path.c_str(), static_cast<long>(err)));
    }
    const CFileCloser closer{fd};
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t expected = regular && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    if (expected >= CRCInputText::kMappedBytes) {
        if (std::unique_ptr<CRCInput> input = FromLargeFile(fd, path)) return input;
        if (::lseek(fd, 0, SEEK_SET) != 0) ThrowReadError(path, 0);
    }
    std::string raw;
    const bool read = ReadRest(fd, raw, expected);
    return FromScriptBytes(std::move(raw), path, !read);
}

std::unique_ptr<CRCInput> CRCInput::FromLargeFile(int fd, const std::string& path) {
    CRCInputText::CWriter writer;
    if (!writer.IsOpen()) return nullptr;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(CRCInputText::kReadPieceBytes);
    CLineEndFolder folder;
    CLineCounter lines;
    size_t total = 0;
    bool bom = false;
    for (;;) {
        const ssize_t got = ReadPiece(fd, buffer.get(), CRCInputText::kReadPieceBytes);
        if (got < 0) ThrowReadError(path, total);
        const size_t size = static_cast<size_t>(got);
        size_t start = 0;
        if (total == 0) {
            // A UTF-16 file is decoded whole.
            if (nls::IsUtf16(nls::DetectTextEncoding(std::string_view(buffer.get(), size)))) return nullptr;
            bom = HasUtf8Mark(buffer.get(), size);
            if (bom) start = kUtf8MarkBytes;
        }
        lines.Add(buffer.get(), size);
        total += size;
        if (!writer.Append(buffer.get(), folder.Fold(buffer.get(), buffer.get() + start, size - start)))
            return nullptr;
        if (size < CRCInputText::kReadPieceBytes) break;
    }
    if (total == 0) ThrowReadError(path, 0);
    const char closingZeros[2] = {'\0', '\0'};
    if (!writer.Append(closingZeros, sizeof closingZeros)) return nullptr;
    // The scanner puts back each byte it marks: its pages are written in place.
    std::unique_ptr<CRCInputText> text = writer.Map(CRCInputText::Mapping::Shared);
    if (!text) return nullptr;
    std::unique_ptr<CRCInput> input(new CRCInput());
    input->m_path = path;
    input->m_bom = bom;
    input->m_fileLines = lines.Lines();
    input->m_text = std::move(text);
    return input;
}

std::unique_ptr<CRCInput> CRCInput::FromScript(const std::string& bytes, const std::string& name) {
    std::string copy;
    copy.reserve(bytes.size() + 2);
    copy.assign(bytes);
    return FromScriptBytes(std::move(copy), name, false);
}

std::unique_ptr<CRCInput> CRCInput::FromScriptBytes(std::string&& raw, const std::string& name,
                                                    bool readError) {
    if (readError || raw.empty()) ThrowReadError(name, raw.size());
    return FromBytes(std::move(raw), name);
}

std::unique_ptr<CRCInput> CRCInput::FromText(const std::string& bytes, const std::string& name) {
    std::string copy;
    copy.reserve(bytes.size() + 2);
    copy.assign(bytes);
    return FromBytes(std::move(copy), name);
}

std::unique_ptr<CRCInput> CRCInput::FromBytes(std::string&& bytes, const std::string& name) {
    std::unique_ptr<CRCInput> input(new CRCInput());
    input->m_path = name;
    // A UTF-16 file is read as its UTF-8 text, which begins with the UTF-8 byte-order mark.
    input->m_encoding = nls::DetectTextEncoding(bytes);
    if (nls::IsUtf16(input->m_encoding)) bytes = nls::DecodeUtf16(bytes, input->m_encoding);
    input->m_fileLines = CountLines(bytes);
    std::string text = ToTextMode(std::move(bytes), input->m_bom);
    text.push_back('\0');
    text.push_back('\0');
    input->m_text = std::make_unique<CRCInputText>(std::move(text));
    if (!input->m_text->IsMapped()) input->m_releaseLine = INT_MAX;
    return input;
}

void CRCInput::AdvanceLong(const char* text, size_t length) {
    const char* last = static_cast<const char*>(memrchr(text, '\n', length));
    if (!last) {
        m_column += static_cast<int>(length);
        return;
    }
    m_line += 1 + static_cast<int>(std::count(text, last, '\n'));
    m_column = 1 + static_cast<int>(text + length - (last + 1));
}

CRCInput::~CRCInput() {
    if (m_lexer) m_lexer->Detach(this);
}
