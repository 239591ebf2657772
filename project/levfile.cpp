/*
 * Turns leverage memory files into units and back. Read loads the whole file and hands it to
 * Parse, which checks three header lines and then splits, unescapes and adds one unit per line,
 * stopping at the first bad one. Format produces the same layout in memory, and Write passes the
 * result on to replace the file in one step. Escaping keeps TABs and line ends out of the fields,
 * so lines and fields can be split before anything is unescaped. MayReplace looks only at the
 * first header line to decide whether an existing file may be overwritten.
 */
#include "project/levfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

#include "model/textpiece.h"
#include "platform/core/filetable.h"
#include "platform/peresource/resupdate.h"
#include "project/leverageunitstore.h"
#include "project/textunittype.h"

namespace levfile {

const char* const kFileFilter = "Tramvik Leverage Memory Files (*.lev)|*.lev|All Files (*.*)|*.*||";

namespace {

const std::string kHeaderTop = "=== Tramvik-generated Leverage Memory ===";
// The trailing space is part of the text: ParseLanguages compares it exactly and expects a TAB
// right after it.
const std::string kHeaderLanguages = "Do not modify this header manually ";
const std::string kHeaderBottom = "=======================================";
const std::string kLineEnd = "\r\n";
constexpr char kSeparator = '\t';
constexpr std::size_t kFieldCount = 7;
const char* const kInvalidFormat = "Invalid file format";

// Positions of the fields in a line, from 0 to 6. They must agree with kFieldCount and with the
// order in which Format writes the fields.
enum Field { FTag, FWidth, FHeight, FSourceFile, FTargetFile, FSourceText, FTargetText };

// The lines of the text, without their line ends (CR LF or LF).
class CLineReader {
public:
    // Keeps a reference, and the lines handed out are views into the same text, so the text must
    // outlive both.
    explicit CLineReader(const std::string& text) : m_text(text) {}
    bool Next(std::string_view& line) {
        if (m_pos >= m_text.size()) return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string::npos) end = m_text.size();
        line = std::string_view(m_text).substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Steps past the line feed, so a final line end yields no extra empty line: both "a\r\nb"
        // and "a\r\nb\r\n" give two lines.
        m_pos = end + 1;
        ++m_number;
        return true;
    }
    int GetLineNumber() const { return m_number; }

private:
    const std::string& m_text;
    std::size_t m_pos = 0;
    int m_number = 0;
};

std::string FormatError(const std::string& path, int line) {
    return std::string(kInvalidFormat) + ": " + path + " (line " + std::to_string(line) + ")";
}

bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" and "-3" pass, while "12x", " 12", "+12" and a number
    // too large for an int are refused.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseLanguages(std::string_view line, CLevFileHeader& header) {
    if (line.substr(0, kHeaderLanguages.size()) != kHeaderLanguages) return false;
    line.remove_prefix(kHeaderLanguages.size());
    if (line.empty() || line.front() != kSeparator) return false;
    line.remove_prefix(1);
    const std::size_t tab = line.find(kSeparator);
    if (tab == std::string_view::npos) return false;
    int source = 0, target = 0;
    if (!ParseInt(line.substr(0, tab), source) || !ParseInt(line.substr(tab + 1), target)) return false;
    // A negative number in the file is read as LCID 0 rather than wrapped into a large unsigned
    // value.
    header.sourceLcid = source < 0 ? 0 : static_cast<LCID>(source);
    header.targetLcid = target < 0 ? 0 : static_cast<LCID>(target);
    return true;
}

bool SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t from = 0;
    while (true) {
        const std::size_t tab = line.find(kSeparator, from);
        // The fields are views into the line and nothing is copied here. Empty fields count, also
        // after the last TAB, so a valid line has exactly six TABs.
        fields.push_back(
            line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos) break;
        from = tab + 1;
    }
    return fields.size() == kFieldCount;
}

bool UnescapeView(std::string_view field, std::string& bytes) {
    // Most fields hold no escape: they are taken whole.
    if (field.find('\\') == std::string_view::npos) {
        bytes.assign(field);
        return true;
    }
    bytes.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            bytes += field[i];
            continue;
        }
        // Steps onto the character after the backslash. A backslash at the end of the field, or
        // one before a character not listed below, makes the field invalid, and the output may
        // then hold part of the text.
        if (++i >= field.size()) return false;
        switch (field[i]) {
        case '\\':
            bytes += '\\';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case '0':
            bytes += '\0';
            break;
        default:
            return false;
        }
    }
    return true;
}

// The room one read reuses from line to line: the fields of a line and its unescaped texts.
struct CUnitLineRoom {
    std::vector<std::string_view> fields;
    std::string source, target, sourceFile, targetFile;
};

// One unit line into a unit of the header's languages; false for a line that is not one.
bool ParseUnit(std::string_view line, const CLevFileHeader& header, CLeverageUnit& unit, CFileTable& files,
               CUnitLineRoom& room) {
    auto& [fields, source, target, sourceFile, targetFile] = room;
    int width = 0, height = 0;
    // Everything that can be refused is checked before the unit is touched. The tag is tested
    // before it is converted to a kind, and the split comes first because the other checks index
    // its fields.
    if (!SplitFields(line, fields) || !IsTextUnitTypeTag(fields[FTag]) || !ParseInt(fields[FWidth], width) ||
        !ParseInt(fields[FHeight], height) || !UnescapeView(fields[FSourceFile], sourceFile) ||
        !UnescapeView(fields[FTargetFile], targetFile) || !UnescapeView(fields[FSourceText], source) ||
        !UnescapeView(fields[FTargetText], target))
        return false;
    // The caller reuses one unit and moves it into the store after each line, so it is reset here
    // before being filled again.
    unit = CLeverageUnit();
    unit.SetKind(GetTextUnitTypeFromTag(fields[FTag]));
    unit.SetSourceText(CCodePageString(source, static_cast<int>(header.sourceLcid)));
    // When SetTargetText returns false, both header languages are set on the unit directly.
    if (!unit.SetTargetText(CCodePageString(target, static_cast<int>(header.targetLcid))))
        unit.SetLanguages(static_cast<int>(header.sourceLcid), static_cast<int>(header.targetLcid));
    unit.SetControlSize(width, height);
    // An empty name is stored as key 0 and does not go through the file table.
    unit.SetSourceFileKey(sourceFile.empty() ? 0 : files.KeyOf(sourceFile));
    unit.SetTargetFileKey(targetFile.empty() ? 0 : files.KeyOf(targetFile));
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    struct stat st {};
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    // Saved at once, since the stat call below may overwrite errno.
    int err = errno;
    // On some platforms a directory opens like a file. Closing the stream sends this case into the
    // error branch below, with EISDIR as the reason.
    if (in && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        in.close();
        err = EISDIR;
    }
    if (!in.is_open()) {
        error =
            "File error: could not open the input file " + path + ". " + std::strerror(err ? err : ENOENT);
        return false;
    }
    // One read of the whole size (a memory file is megabytes; read byte by byte it took a second).
    text.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A stream that cannot seek, such as a pipe, reports no size. The failure state is cleared and
    // the data is read up to its end.
    if (size < 0) {
        in.clear();
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        // Cuts the text to the bytes actually received, in case the file became shorter after its
        // size was taken.
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    if (in.bad()) {
        error = "File error: could not open the input file " + path + ". " + std::strerror(EIO);
        return false;
    }
    return true;
}

// Must stay the exact inverse of UnescapeView, working byte by byte without regard to the code
// page. The bytes 83 5C become 83 5C 5C and are read back as 83 5C.
void AppendEscaped(std::string& out, const std::string& bytes) {
    for (char c : bytes) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
            break;
        }
    }
}

} // namespace

std::string EscapeField(const std::string& bytes) {
    std::string out;
    AppendEscaped(out, bytes);
    return out;
}

bool UnescapeField(const std::string& field, std::string& bytes) {
    return UnescapeView(field, bytes);
}

bool Read(const std::string& path, CLevFileHeader& header, CLeverageUnitStore& units, CFileTable& files,
          std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, error)) return false;
    return Parse(text, path, header, units, files, error);
}

bool Parse(const std::string& text, const std::string& name, CLevFileHeader& header,
           CLeverageUnitStore& units, CFileTable& files, std::string& error) {
    CLineReader lines(text);
    std::string_view line;
    // The tests stop at the first failure, so the line reader's count names the header line at
    // fault. A file that ends early reports the last line it had.
    if (!lines.Next(line) || line != kHeaderTop || !lines.Next(line) || !ParseLanguages(line, header) ||
        !lines.Next(line) || line != kHeaderBottom) {
        error = FormatError(name, lines.GetLineNumber());
        return false;
    }
    // A unit a line: the units' room is made once, not grown unit by unit.
    units.Reserve(units.GetCount() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    CLeverageUnit unit;
    CUnitLineRoom room;
    while (lines.Next(line)) {
        // Empty lines between or after the units are skipped but still counted, so line numbers in
        // messages match the file.
        if (line.empty()) continue;
        if (!ParseUnit(line, header, unit, files, room)) {
            error = FormatError(name, lines.GetLineNumber());
            return false;
        }
        units.Add(std::move(unit));
    }
    return true;
}

std::string Format(const CLevFileHeader& header, const CLeverageUnitStore& units, const CFileTable& files) {
    std::string out;
    // Only a first estimate to save regrowth: ten units reserve 1088 bytes, and longer texts still
    // extend the string.
    out.reserve(128 + units.GetCount() * 96);
    out += kHeaderTop + kLineEnd;
    // For LCIDs 1033 and 1031 the line ends in TAB, 1033, TAB, 1031. This is the form
    // ParseLanguages reads.
    out += kHeaderLanguages + kSeparator + std::to_string(static_cast<int>(header.sourceLcid)) + kSeparator +
           std::to_string(static_cast<int>(header.targetLcid)) + kLineEnd;
    out += kHeaderBottom + kLineEnd;
    for (const CLeverageUnit& unit : units) {
        // The order of the seven fields is that of the Field enum. File names and texts are
        // escaped because they may contain separators, while tag and sizes are written as they
        // are.
        out += unit.GetTag();
        out += kSeparator;
        out += std::to_string(unit.GetControlWidth());
        out += kSeparator;
        out += std::to_string(unit.GetControlHeight());
        out += kSeparator;
        AppendEscaped(out, unit.GetSourcePiece().GetFileName(files));
        out += kSeparator;
        AppendEscaped(out, unit.GetTargetPiece().GetFileName(files));
        out += kSeparator;
        AppendEscaped(out, unit.GetSourcePiece().GetText());
        out += kSeparator;
        AppendEscaped(out, unit.GetTargetPiece().GetText());
        out += kLineEnd;
    }
    return out;
}

bool Write(const std::string& path, const CLevFileHeader& header, const CLeverageUnitStore& units,
           const CFileTable& files, std::string& error, FileFlush flush) {
    // The whole content is built in memory before the file on disk is involved.
    const std::string text = Format(header, units, files);
    return peres::ReplaceFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), error,
                                        flush);
}

bool MayReplace(const std::string& path) {
    struct stat st {};
    // Only a missing file counts as free. If stat fails for another reason, such as a denied
    // directory, something may be there and the answer is no.
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return false;
    if (st.st_size == 0) return true;
    std::ifstream in(path, std::ios::binary);
    std::string first;
    if (!in || !std::getline(in, first)) return false;
    // getline removes the line feed only, so the carriage return of a CR LF line end is taken off
    // before the comparison.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    return first == kHeaderTop;
}

} // namespace levfile
