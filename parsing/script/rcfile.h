#pragma once
// CRCFile: reads a resource script sequentially up to exact (line, character) positions, counting as
// the lexer does, and writes text files.
//
// Positions: lines and characters count from 1; a line end (line feed, carriage return and line feed,
// or a lone carriage return, as text pieces count them) ends a line and is not counted; every other
// byte is one character, a tab included. A UTF-8 byte-order mark at the start of the file is not
// counted either.
//
// What a read returns is the file's own bytes: line ends as they stand in the file, and the
// byte-order mark with the first read, so that the pieces read one after the other join to the
// original file. A UTF-16 file (with its byte-order mark) is read as its UTF-8 text, whose UTF-8
// byte-order mark stands for the UTF-16 one, as the lexer reads it; GetEncoding tells how to write the
// text back.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/nls/textencoding.h"

class CParseFileException;
class CRunContext;

// The index of the first line feed or carriage return of `text` at or after `from`; the text's size when
// there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from);

class CRCFile {
public:
    // Opens `path` for reading, or creates it (with its folder) for writing. Failures are reported (to
    // the panes of `run`, as every problem of the file is) and raise CParseFileException. A read calls
    // `betweenBlocks` (when given) after each block of the file it took in (a caller on the
    // user-interface thread turns its progress dialog there: a big script takes a while to read).
    CRCFile(const CRunContext& run, const std::string& path, bool reading,
            const std::function<void()>& betweenBlocks = {});
    // Writes a file that replaces `path` only when it is complete: the text goes to a new temporary
    // file in the folder of `path` (made with any missing parents), which Commit renames to `path`.
    // Until then nothing changes under `path`, and a file not committed is removed with the object.
    // Failures are logged with `path` and raise CParseFileException.
    struct Replacing {};
    CRCFile(const CRunContext& run, const std::string& path, Replacing);
    // Reads the script `text` held in memory; `path` stands for its file in messages.
    struct InMemory {};
    CRCFile(const CRunContext& run, const std::string& path, const std::string& text, InMemory);
    ~CRCFile();
    CRCFile(const CRCFile&) = delete;
    CRCFile& operator=(const CRCFile&) = delete;

    // Every line from the current one up to, not including, `line`, each with its line end.
    bool ReadToLine(std::string& text, int line);
    // The characters of the current line from the current one up to, not including, `character`.
    bool ReadToChar(std::string& text, int character);
    // ReadToLine then ReadToChar; the text holds both parts.
    bool ReadTo(std::string& text, int line, int character);
    // Everything not read yet.
    bool ReadRest(std::string& text);
    // At most `count` whole lines of what is not read yet, each with its line end.
    bool ReadLines(std::string& text, int count);
    // Whether everything was read.
    bool AtEnd() const { return m_pos >= m_data.size(); }
    // Reads and drops everything not read yet; afterwards the current line is one more than the
    // number of lines of the file.
    bool ReadToEnd();
    // The rest of the current line without its line end, moving to the start of the next line; false
    // at the end of the file.
    bool ReadLine(std::string& line);

    // Writes text; a line feed not preceded by a carriage return is written as carriage return and line
    // feed.
    bool WriteString(const std::string& text);
    // Closes a file being written; a replacing file is then renamed over its target. False, with the
    // system's reason in `error`, when a write, the close or the rename failed: a replacing file's
    // target is then as it was.
    bool Commit(std::string& error);

    int GetLine() const { return m_line; }
    int GetChar() const { return m_char; }
    const std::string& GetPath() const { return m_path; }
    bool IsReading() const { return m_reading; }
    // How the file read is stored.
    nls::TextEncoding GetEncoding() const { return m_encoding; }
    // True when the file read begins with a byte-order mark (a UTF-16 one read as the UTF-8 one).
    bool HasByteOrderMark() const { return m_bomLength != 0; }

private:
    void SkipBom();
    std::string TakeBom();
    // Appends the lines up to `line` (ReadToLine) and the characters up to `character` (ReadToChar).
    bool AppendToLine(std::string& text, int line);
    bool AppendToChar(std::string& text, int character);
    // Index just past the current line's content, and of the next line's start.
    void LineBounds(size_t& contentEnd, size_t& nextLine) const;

    const CRunContext& m_run;
    std::string m_path;
    bool m_reading;
    std::string m_data; // whole file when reading
    size_t m_pos = 0;   // next byte to read
    size_t m_bomLength = 0;
    nls::TextEncoding m_encoding = nls::TextEncoding::Bytes;
    bool m_bomGiven = false;
    std::FILE* m_out = nullptr;
    bool m_pendingCr = false; // last byte written was a carriage return
    bool m_writeFailed = false;
    int m_writeErrno = 0;
    std::string m_tempPath; // a replacing file's temporary file until it is committed
    int m_line = 1;
    int m_char = 1;
};
