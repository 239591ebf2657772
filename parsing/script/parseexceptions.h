#pragma once
// The exceptions a script parse raises: the parser kit's own failures (a file it cannot read, too many
// bad characters, a syntax error it cannot recover from) and file errors of the script reader.
#include <stdexcept>
#include <string>

// A failure of the lexer or parser run time; the text is what the user is shown.
class CParseKitException : public std::runtime_error {
public:
    explicit CParseKitException(const std::string& text, long errorNumber = 0)
        : std::runtime_error(text), m_errorNumber(errorNumber) {}
    std::string GetText() const { return what(); }
    long GetErrorNumber() const { return m_errorNumber; }

private:
    long m_errorNumber;
};

// A file that could not be opened, created or read.
class CParseFileException : public std::runtime_error {
public:
    enum Cause { generic = 0, fileNotFound, badPath, accessDenied, endOfFile };
    CParseFileException(Cause cause, std::string fileName, const std::string& errorText)
        : std::runtime_error(errorText), m_cause(cause), m_fileName(std::move(fileName)) {}
    Cause GetCause() const { return m_cause; }
    const std::string& GetFileName() const { return m_fileName; }
    // The system's text for the failure, at most 511 characters.
    std::string GetErrorText() const { return std::string(what()).substr(0, 511); }

private:
    Cause m_cause;
    std::string m_fileName;
};
