#pragma once
// CRCInput: one script as the resource-script lexer reads it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "parsing/script/rcinputtext.h"
#include "platform/nls/textencoding.h"

class CRCLexer;
struct CRCExpansion;

// One script being lexed: its bytes with each line end made one line feed (a carriage return and line
// feed pair, or a lone carriage return; a UTF-8 byte-order mark at its start is not part of the text) and the
// position reached. A UTF-16 file (with its byte-order mark) is read as its UTF-8 text with a UTF-8
// byte-order mark, as CRCFile reads it, so that positions count alike. The parser keeps its per-file
// bookkeeping in the public fields. A large script's text is read from a file of its own, and every thousand
// lines or so the lexer gives the pages behind the token it is scanning back to the system (see
// CRCInputText); GetText reads the whole text all the same.
class CRCInput {
public:
    // Reads a whole file. A file that cannot be opened raises "SSLex0101e: Error opening file, %s, %ld",
    // an empty or unreadable one "SSLex0102e: Invalid file length or read error, %s, %ld".
    static std::unique_ptr<CRCInput> FromFile(const std::string& path);
    // A main script held in memory, checked as FromFile checks a file's bytes; `name` stands for its
    // path (messages, and the folder its includes are looked up from).
    static std::unique_ptr<CRCInput> FromScript(const std::string& bytes, const std::string& name);
    // Text held in memory, taken as it is (an included file); `name` stands for its path in messages.
    static std::unique_ptr<CRCInput> FromText(const std::string& bytes,
                                              const std::string& name = std::string());
    ~CRCInput();
    CRCInput(const CRCInput&) = delete;
    CRCInput& operator=(const CRCInput&) = delete;

    const std::string& GetPath() const { return m_path; }
    // With the scanner's two closing zeros.
    std::string_view GetText() const { return m_text->View(); }
    bool HadByteOrderMark() const { return m_bom; }
    // How the file is stored (UTF-16 files are read as UTF-8).
    nls::TextEncoding GetEncoding() const { return m_encoding; }
    // Position of the next character the lexer reads.
    int GetLine() const { return m_line; }
    int GetColumn() const { return m_column; }
    bool AtEnd() const { return (m_stops & kAtEnd) != 0; }
    // Lines of the file as read: its line feeds, one more for a last line without a line end, and
    // one more after that.
    int GetFileLineCount() const { return m_fileLines; }

    // For the text of a macro use's expansion: the use and where the expansion's pieces come from.
    void SetExpansion(std::shared_ptr<const CRCExpansion> expansion) {
        m_expansion = std::move(expansion);
        m_stops |= kExpansion;
    }
    const CRCExpansion* GetExpansion() const { return m_expansion.get(); }

    // The parser's per-file state, saved with the input when an include is entered.
    int fileKey = 0;
    int lineCount = -1;
    int lastPercent = 0;
    std::uint32_t progressLine = 0; // no line before this one raises lastPercent

private:
    friend class CRCLexer;
    CRCInput() = default;
    static std::unique_ptr<CRCInput> FromBytes(std::string&& bytes, const std::string& name);
    // A large file, open at its start, read piece by piece into a text kept in a file of its own (see
    // CRCInputText); null when that cannot be made or the file is UTF-16: it is read whole then. A read
    // error raises SSLex0102e.
    static std::unique_ptr<CRCInput> FromLargeFile(int fd, const std::string& path);
    static std::unique_ptr<CRCInput> FromScriptBytes(std::string&& raw, const std::string& name,
                                                     bool readError);
    // Moves the position over `length` bytes of the text.
    [[gnu::always_inline]] void Advance(const char* text, size_t length) {
        if (length > 8) [[unlikely]] {
            AdvanceLong(text, length);
            return;
        }
        // Most matches are short words, numbers, separators and blanks: counted here without a call.
        const char* last = nullptr;
        int lines = 0;
        for (size_t i = 0; i < length; ++i) {
            if (text[i] == '\n') {
                ++lines;
                last = text + i;
            }
        }
        if (!last) {
            m_column += static_cast<int>(length);
        } else {
            m_line += lines;
            m_column = 1 + static_cast<int>(text + length - (last + 1));
        }
    }
    void AdvanceLong(const char* text, size_t length);
    // Lines between two releases of the text behind the lexer: a few hundred kilobytes of a script each
    // time, so that what each call to the system costs of its own (beside the pages it gives back) is
    // paid a few times per megabyte.
    static constexpr int kReleaseLines = 4096;
    // Called by the lexer at the start of a token once the line reaches m_releaseLine: gives back the
    // pages of text before `tokenStart` and sets the next release line.
    void ReleaseBefore(const char* tokenStart) {
        m_text->ReleaseBefore(tokenStart);
        m_releaseLine = m_line + kReleaseLines;
    }

    std::string m_path;
    std::unique_ptr<CRCInputText> m_text;
    bool m_bom = false;
    nls::TextEncoding m_encoding = nls::TextEncoding::Bytes;
    int m_line = 1, m_column = 1;
    // Why the lexer's fast scan stops: the end of the text, or an expansion, whose tokens are placed by
    // the parser and so are read through the token source.
    static constexpr unsigned char kAtEnd = 1, kExpansion = 2;
    unsigned char m_stops = 0;
    int m_fileLines = 1;
    int m_releaseLine = kReleaseLines; // never reached for a text held in memory
    CRCLexer* m_lexer = nullptr;       // the lexer holding a scan buffer over this input
    std::shared_ptr<const CRCExpansion> m_expansion;
};
