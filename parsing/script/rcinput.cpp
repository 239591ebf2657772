#include "parsing/script/rcinput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/rclexer.h"
#include "platform/nls/textencoding.h"

namespace {

// The bytes of a script with every line end as one line feed: a carriage return and line feed pair,
// and a lone carriage return (as text pieces count it), end a line. A UTF-8 byte-order mark is no
// part of the text.
std::string ToTextMode(std::string&& raw, bool& hadBom) {
    hadBom = raw.size() >= 3 && static_cast<unsigned char>(raw[0]) == 0xEF &&
             static_cast<unsigned char>(raw[1]) == 0xBB && static_cast<unsigned char>(raw[2]) == 0xBF;
    const size_t start = hadBom ? 3 : 0;
    const size_t size = raw.size();
    // The text is never longer than the bytes: it is made where the bytes stand.
    std::string out = std::move(raw);
    char* data = out.data();
    size_t read = start, write = 0;
    while (read < size) {
        const char* cr = static_cast<const char*>(std::memchr(data + read, '\r', size - read));
        const size_t at = cr ? static_cast<size_t>(cr - data) : size;
        if (write != read) std::memmove(data + write, data + read, at - read);
        write += at - read;
        read = at;
        if (cr) {
            data[write++] = '\n';
            ++read;
            if (read < size && data[read] == '\n') ++read;
        }
    }
    out.resize(write);
    return out;
}

// The number of lines of a file's bytes as the progress of a parse counts them: its line feeds, one
// more for a last line without a line end, and one more after that.
int CountLines(const std::string& raw) {
    int lines = 0;
    const char* p = raw.data();
    const char* end = p + raw.size();
    const char* lastEnd = p;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!nl) break;
        ++lines;
        p = nl + 1;
        lastEnd = p;
    }
    if (lastEnd < end) ++lines;
    return lines + 1;
}

// The whole file; false when it cannot be opened (errno tells why) or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& readError) {
    readError = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    struct stat st {};
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size) + 2); // room for the scanner's two closing zeros
    char buffer[65536];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    readError = std::ferror(file) != 0;
    std::fclose(file);
    return true;
}

} // namespace

std::unique_ptr<CRCInput> CRCInput::FromFile(const std::string& path) {
    std::string raw;
    bool readError = false;
    if (!ReadWholeFile(path, raw, readError)) {
        int err = errno;
        throw CParseKitException(
            FormatParseText("SSLex0101e: Error opening file, %s, %ld", path.c_str(), static_cast<long>(err)));
    }
    return FromScriptBytes(std::move(raw), path, readError);
}

std::unique_ptr<CRCInput> CRCInput::FromScript(const std::string& bytes, const std::string& name) {
    std::string copy;
    copy.reserve(bytes.size() + 2);
    copy.assign(bytes);
    return FromScriptBytes(std::move(copy), name, false);
}

std::unique_ptr<CRCInput> CRCInput::FromScriptBytes(std::string&& raw, const std::string& name,
                                                    bool readError) {
    if (readError || raw.empty())
        throw CParseKitException(FormatParseText("SSLex0102e: Invalid file length or read error, %s, %ld",
                                                 name.c_str(), static_cast<long>(raw.size())));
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
