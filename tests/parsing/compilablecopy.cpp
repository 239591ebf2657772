/*
 * Copies a corpus folder and makes one script at a time in the copy ready for windres. The
 * constructor copies the tree and notes the numbers its headers use; each call of Prepare then
 * reads a script, writes the files and headers it names that are not there, and writes the script
 * back with its menu commas. The scans are simple line and word searches, not a parser of the
 * resource language. The noted numbers and the counter behind them last as long as the object, so
 * identifiers made up for one script are not given out again for the next.
 */
#include "tests/parsing/compilablecopy.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// Low byte first, so 0x0128 becomes 28 01. The braces build the string from a list of characters,
// which keeps zero bytes: the result is two bytes long even for 0.
std::string Le16(unsigned v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string Le32(unsigned v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// A device-independent bitmap header of a 1 by 1 image of `bits` per pixel; `height` is 2 for the image
// of an icon or cursor (colour rows and mask rows).
std::string InfoHeader(unsigned height, unsigned bits, unsigned imageSize) {
    // The first field is the header's own length: three fields of four bytes, two of two and six
    // of four make 40.
    return Le32(40) + Le32(1) + Le32(height) + Le16(1) + Le16(bits) + Le32(0) + Le32(imageSize) + Le32(0) +
           Le32(0) + Le32(0) + Le32(0);
}

// An icon (type 1) or cursor (type 2) file of one 1 by 1 image in 32 bits, its mask row included.
std::string TinyIconFile(unsigned type) {
    // The 8 counts the one pixel (4 bytes) and its mask row, padded to 4; with the header the
    // image has 48 bytes.
    const std::string image = InfoHeader(2, 32, 8) + std::string(4, '\0') + std::string(4, '\0');
    // The same two words of the entry hold planes and bit depth for an icon but the hotspot for a
    // cursor, so a cursor gets 0, 0 here.
    const unsigned planesOrHotspotX = type == 1 ? 1 : 0, bitsOrHotspotY = type == 1 ? 32 : 0;
    // The image begins right after the 6 bytes of the directory header and the 16 of the entry, at
    // offset 22; the file has 70 bytes.
    return Le16(0) + Le16(type) + Le16(1) +                                          // directory header
           std::string{1, 1, 0, 0} + Le16(planesOrHotspotX) + Le16(bitsOrHotspotY) + // its one entry
           Le32(unsigned(image.size())) + Le32(6 + 16) + image;
}

// A bitmap file of one 1 by 1 pixel in 24 bits (one row padded to four bytes).
std::string TinyBitmapFile() {
    const std::string info = InfoHeader(1, 24, 4);
    // 14 bytes of file header, 40 of info header and 4 of pixel row: the size is 58 and the pixels
    // begin at 54.
    return "BM" + Le32(14 + unsigned(info.size()) + 4) + Le32(0) + Le32(14 + unsigned(info.size())) + info +
           std::string(4, '\0');
}

// A valid stand-in for a missing file named by a resource statement, by its extension; any other kind
// (a manifest, raw data) is an empty file.
std::string StandInFor(const std::string& name) {
    // A name still written with backslashes works too, since the extension is taken from the last
    // dot.
    std::string ext = fs::path(name).extension().string();
    for (char& ch : ext)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".ico") return TinyIconFile(1);
    if (ext == ".cur") return TinyIconFile(2);
    if (ext == ".bmp") return TinyBitmapFile();
    return {};
}

// Takes LF and CRLF files alike. A carriage return left on the line would hide the closing quote
// NamedFiles looks for at its end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The cast matters for bytes above 0x7F: as a negative char they would be outside what isalnum
// accepts.
bool IsWordChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// Every file a statement "<name> <type> [OPTIONS] "<file>"" of the script names, its escapes undone.
std::vector<std::string> NamedFiles(const std::string& script) {
    std::vector<std::string> files;
    for (const std::string& line : Lines(script)) {
        // The line must hold exactly two quotes, the second its last character other than blanks.
        // This drops lines such as VALUE "A", "B".
        const std::size_t open = line.find('"'), close = line.find_last_not_of(" \t");
        if (open == std::string::npos || close <= open || line[close] != '"' ||
            line.find('"', open + 1) != close)
            continue;
        std::istringstream in(line.substr(0, open));
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        // At least two words must stand before the quote, the first two of word characters and any
        // others all capitals. So 100 ICON DISCARDABLE "a.ico" passes, while CAPTION "Text" has
        // too few words and FONT 8, "Name" fails on the comma.
        bool statement = words.size() >= 2;
        for (std::size_t i = 0; statement && i < words.size(); ++i)
            for (char ch : words[i])
                statement =
                    statement && (i < 2 ? IsWordChar(ch) : std::isupper(static_cast<unsigned char>(ch)) != 0);
        if (!statement) continue;
        std::string name;
        for (std::size_t i = open + 1; i < close; ++i) {
            // The character after a backslash is taken as it is, so a doubled backslash gives one.
            if (line[i] == '\\' && i + 1 < close) ++i;
            name += line[i];
        }
        files.push_back(name);
    }
    return files;
}

// The names of the #include "..." lines of a file.
std::vector<std::string> QuotedIncludes(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        // Blanks are allowed before and after the #. Names in angle brackets are passed over, as
        // they belong to the compiler's own headers.
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        const std::size_t open = line.find_first_not_of(" \t", i + 7);
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (open != std::string::npos && line[open] == '"' && close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// The words of `text` that begin with `prefix`.
std::set<std::string> WordsWithPrefix(const std::string& text, const std::string& prefix) {
    std::set<std::string> words;
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        // A hit in the middle of a longer word is not a name of its own. The set leaves one entry
        // for a name used several times, hence one #define.
        if (at > 0 && IsWordChar(text[at - 1])) continue;
        std::size_t end = at;
        while (end < text.size() && IsWordChar(text[end]))
            ++end;
        words.insert(text.substr(at, end - at));
    }
    return words;
}

// Numbers the headers of `folder` use anywhere, so that made-up identifiers stay clear of them.
std::set<long> NumbersInHeaders(const fs::path& folder) {
    std::set<long> numbers;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() != ".h") continue;
        const std::string text = ReadFileBytes(e.path().string());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only digits that begin a word count; those within an identifier are no number.
            if (!std::isdigit(static_cast<unsigned char>(text[i])) || (i > 0 && IsWordChar(text[i - 1])))
                continue;
            char* end = nullptr;
            // Base 0 reads 0x10 as 16, as a compiler would. The scan goes on behind the number, so
            // its later digits are not read as numbers again.
            numbers.insert(std::strtol(text.c_str() + i, &end, 0));
            i = std::size_t(end - text.c_str());
        }
    }
    return numbers;
}

} // namespace

CCompilableCopy::CCompilableCopy(const fs::path& corpus, const fs::path& into)
    : m_corpus(corpus), m_root(into) {
    // Throws if a file of the corpus is already present in the target folder, as nothing is
    // overwritten.
    fs::copy(corpus, m_root, fs::copy_options::recursive);
    // The copy takes over the permissions of the corpus, which may be read-only, while Prepare has
    // to overwrite scripts.
    for (const auto& e : fs::recursive_directory_iterator(m_root))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    m_used = NumbersInHeaders(m_root);
}

std::string CCompilableCopy::Prepare(const std::string& relative) {
    const fs::path script = m_root / relative;
    const std::string text = ReadFileBytes(script.string());
    for (const std::string& name : NamedFiles(text)) {
        const fs::path asWritten = script.parent_path() / name;
        if (fs::exists(asWritten)) continue;
        std::string slashes = name;
        for (char& ch : slashes)
            ch = ch == '\\' ? '/' : ch;
        const fs::path real = script.parent_path() / slashes;
        // The content of a file that is there under its path with slashes wins over a made-up one.
        WriteFileBytes(asWritten.string(),
                       fs::is_regular_file(real) ? ReadFileBytes(real.string()) : StandInFor(name));
    }
    // The text is passed twice: once as the file to search for includes, once as the script whose
    // names the headers must define.
    SupplyHeaders(script, text, text);
    WriteFileBytes(script.string(), WithMenuItemCommas(text));
    return script.string();
}

// Goes down into headers that exist, looking for each include beside the file that names it. The
// script's text is handed on unchanged, because a missing header deep down still has to define the
// names the script uses.
void CCompilableCopy::SupplyHeaders(const fs::path& file, const std::string& text,
                                    const std::string& script) {
    for (const std::string& name : QuotedIncludes(text)) {
        const fs::path header = file.parent_path() / name;
        if (fs::exists(header)) {
            SupplyHeaders(header, ReadFileBytes(header.string()), script);
            continue;
        }
        fs::create_directories(header.parent_path());
        WriteFileBytes(header.string(), HeaderStandIn(header.filename().string(), script));
    }
}

std::string CCompilableCopy::HeaderStandIn(const std::string& name, const std::string& script) {
    if (name == "Version.h")
        return "#define VERSION_FILEVERSION_NUM 1,0,0,0\n#define VERSION_FILEVERSION \"1.0.0.0\"\n"
               "#define MY_APPNAME \"Notepad4\"\n#define MY_APPNAME_DESCRIPTION \"Notepad4\"\n"
               "#define VERSION_COMPANYNAME \"Notepad4\"\n#define VERSION_LEGALCOPYRIGHT \"Notepad4\"\n";
    if (name == "EditLexer.h") return NumberedNames(script, "NP2LEX_");
    if (name == "EditStyle.h") return NumberedNames(script, "NP2STYLE_");
    return {};
}

// Numbers already in use are stepped over: with 30001 taken, the first two names get 30000 and
// 30002.
std::string CCompilableCopy::NumberedNames(const std::string& script, const std::string& prefix) {
    std::string defines;
    for (const std::string& n : WordsWithPrefix(script, prefix)) {
        while (m_used.count(m_next))
            ++m_next;
        m_used.insert(m_next);
        defines += "#define " + n + " " + std::to_string(m_next) + "\n";
    }
    return defines;
}

// MENUITEM "Open" IDM_OPEN becomes MENUITEM "Open", IDM_OPEN. A line that has its comma is
// returned as it is, so a second pass changes nothing.
std::string CCompilableCopy::WithMenuItemComma(std::string line) {
    constexpr auto npos = std::string::npos;
    const std::size_t keyword = line.find_first_not_of(" \t");
    if (keyword == npos || line.compare(keyword, 8, "MENUITEM") != 0) return line;
    const std::size_t quote = line.find_first_not_of(" \t", keyword + 8);
    if (quote == npos || quote == keyword + 8 || line[quote] != '"') return line;
    std::size_t close = quote + 1;
    // A doubled quote stands for a quote within the text and is stepped over as a pair; the first
    // single one closes the text.
    while (close < line.size() && (line[close] != '"' || line.compare(close, 2, "\"\"") == 0))
        close += line[close] == '"' ? 2 : 1;
    if (close >= line.size()) return line;
    const std::size_t next = line.find_first_not_of(" \t", close + 1);
    if (next != npos && (std::isalpha(static_cast<unsigned char>(line[next])) || line[next] == '_'))
        line.insert(close + 1, ",");
    return line;
}

// Carriage returns stay in the lines, and a last line without a line feed gains one.
std::string CCompilableCopy::WithMenuItemCommas(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out += WithMenuItemComma(line) + "\n";
    return out;
}
