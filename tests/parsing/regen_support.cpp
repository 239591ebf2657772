/*
 * Makes the text pieces and script copies that tests work with. Span finds a text in a file, turns
 * its byte offset into line and character numbers and hands them to At, which builds the piece.
 */
#include "tests/parsing/regen_support.h"

#include <filesystem>
#include <stdexcept>

#include "tests/support/fakes.h"

namespace regentest {

// Occurrences count from 1 and may overlap. The needle must lie within one line, since start and
// end share the line number.
CTextPiece Span(const std::string& path, const std::string& needle, int occurrence) {
    const std::string bytes = ReadFileBytes(path);
    size_t at = std::string::npos;
    for (int i = 0; i < occurrence; ++i) {
        at = bytes.find(needle, at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) throw std::runtime_error("not in the script: " + needle);
    }
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    size_t startChar = at - lineStart + 1;
    // A byte order mark does not count as characters of the first line.
    if (line == 1 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) startChar -= 3;
    return At(path, line, static_cast<int>(startChar), line, static_cast<int>(startChar + needle.size()),
              needle);
}

CTextPiece At(const std::string& path, int startLine, int startChar, int endLine, int endChar,
              const std::string& text) {
    CTextPiece piece;
    piece.SetText(text);
    // SetPosition takes both lines first, unlike the parameters here.
    piece.SetPosition(startLine, endLine, startChar, endChar);
    piece.SetFileKey(GetFileKey(path));
    return piece;
}

CTextPiece Text(const std::string& text) {
    CTextPiece piece;
    piece.SetText(text);
    return piece;
}

std::string CopyFixture(const std::string& fixture, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    WriteFileBytes(to, ReadFileBytes(FixturePath(fixture)));
    return to;
}

} // namespace regentest
