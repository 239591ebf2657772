#include "parsing/script/rcfile.h"

#include "platform/core/resstrings.h"
#include "resources/stringids.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "parsing/script/parseexceptions.h"
#include "model/logging.h"
#include "parsing/script/parsemessages.h"

namespace {

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

void ReportFileProblem(const std::string& text) { ReportParseError(text, sevNote); }

} // namespace

CRCFile::CRCFile(const std::string& path, bool reading) : path_(path), reading_(reading) {
    if (reading) {
        std::error_code ec;
        std::ifstream in;
        int code = EISDIR; // a folder opens as a stream on this system but cannot be read
        if (!std::filesystem::is_directory(path, ec)) {
            in.open(path, std::ios::binary);
            code = errno;
        }
        if (!in.is_open()) {
            std::string err = std::strerror(code);
            ReportFileProblem(FormatParseText(LoadResString(IDS_SCRIPT_INPUT_NOT_OPENED).c_str(),
                                              path.c_str(), err.substr(0, 511).c_str()));
            throw CParseFileException(CParseFileException::fileNotFound, path, err);
        }
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data_.size() >= 3 && static_cast<unsigned char>(data_[0]) == 0xEF &&
            static_cast<unsigned char>(data_[1]) == 0xBB && static_cast<unsigned char>(data_[2]) == 0xBF)
            bomLength_ = 3;
        pos_ = bomLength_;
    } else {
        if (!MakeFolders(FolderOf(path)))
            throw CParseFileException(CParseFileException::badPath, path, "bad path");
        out_ = std::fopen(path.c_str(), "wb");
        if (!out_) {
            std::string err = std::strerror(errno);
            LogMessage(FormatParseText(LoadResString(IDS_SCRIPT_OUTPUT_NOT_OPENED).c_str(), path.c_str(),
                                       err.substr(0, 511).c_str()));
            throw CParseFileException(CParseFileException::accessDenied, path, err);
        }
    }
}

CRCFile::~CRCFile() {
    if (out_)
        std::fclose(out_);
}

std::string CRCFile::TakeBom() {
    if (bomGiven_)
        return std::string();
    bomGiven_ = true;
    return data_.substr(0, bomLength_);
}

void CRCFile::LineBounds(size_t& contentEnd, size_t& nextLine) const {
    size_t end = data_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        contentEnd = nextLine = data_.size();
        return;
    }
    contentEnd = end;
    nextLine = (data_[end] == '\r' && end + 1 < data_.size() && data_[end + 1] == '\n') ? end + 2 : end + 1;
}

bool CRCFile::ReadToLine(std::string& text, int line) {
    if (!reading_)
        return false;
    text = TakeBom();
    if (line < line_) {
        ReportParseError(FormatParseText("Line %d has already been read - current line is %d.\n", line, line_), sevBug);
        return false;
    }
    while (line_ < line) {
        if (pos_ >= data_.size()) {
            ReportParseError(FormatParseText("Unexpected End of File in %s. This file does not contain %d lines!",
                                               path_.c_str(), line),
                               sevBug);
            return false;
        }
        size_t contentEnd, nextLine;
        LineBounds(contentEnd, nextLine);
        text.append(data_, pos_, nextLine - pos_);
        pos_ = nextLine;
        ++line_;
        char_ = 1;
    }
    return true;
}

bool CRCFile::ReadToChar(std::string& text, int character) {
    if (!reading_)
        return false;
    text = TakeBom();
    if (character < char_) {
        ReportParseError(FormatParseText("Character %d on line %d has already been read - current offset is %d.\n",
                                           character, line_, char_),
                           sevBug);
        return false;
    }
    if (character == char_)
        return true;
    size_t contentEnd, nextLine;
    LineBounds(contentEnd, nextLine);
    if (pos_ >= data_.size()) {
        ReportParseError(FormatParseText("Unexpected End of File in %s. Line %d does not contain %d characters!\n",
                                           path_.c_str(), line_, character),
                           sevBug);
        return false;
    }
    size_t wanted = static_cast<size_t>(character - char_);
    size_t available = contentEnd - pos_;
    if (wanted <= available) {
        text.append(data_, pos_, wanted);
        pos_ += wanted;
        char_ = character;
        return true;
    }
    // The line ends first: its rest and its line end are consumed.
    text.append(data_, pos_, nextLine - pos_);
    pos_ = nextLine;
    if (nextLine == contentEnd) { // the file ended without a line end
        char_ += static_cast<int>(available);
        ReportParseError(FormatParseText("Unexpected End of File in %s. Line %d does not contain %d characters!\n",
                                           path_.c_str(), line_, character),
                           sevBug);
        return false;
    }
    ReportParseError(FormatParseText("Line %d does not contain %d characters!\n", line_, character), sevBug);
    ++line_;
    char_ = 1;
    return false;
}

bool CRCFile::ReadTo(std::string& text, int line, int character) {
    std::string lines, chars;
    bool ok = ReadToLine(lines, line) && ReadToChar(chars, character);
    text = lines + chars;
    return ok;
}

bool CRCFile::ReadRest(std::string& text) {
    if (!reading_)
        return false;
    text = TakeBom();
    while (pos_ < data_.size()) {
        size_t contentEnd, nextLine;
        LineBounds(contentEnd, nextLine);
        text.append(data_, pos_, nextLine - pos_);
        pos_ = nextLine;
        ++line_;
        char_ = 1;
    }
    return true;
}

bool CRCFile::ReadToEnd() {
    std::string dropped;
    return ReadRest(dropped);
}

bool CRCFile::ReadLine(std::string& line) {
    if (!reading_ || pos_ >= data_.size())
        return false;
    TakeBom();
    size_t contentEnd, nextLine;
    LineBounds(contentEnd, nextLine);
    line.assign(data_, pos_, contentEnd - pos_);
    pos_ = nextLine;
    ++line_;
    char_ = 1;
    return true;
}

bool CRCFile::WriteString(const std::string& text) {
    if (!out_)
        return false;
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n' && !pendingCr_)
            converted.push_back('\r');
        converted.push_back(c);
        pendingCr_ = (c == '\r');
    }
    return std::fwrite(converted.data(), 1, converted.size(), out_) == converted.size();
}
