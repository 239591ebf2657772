#include "tests/parsing/windres_support.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>

#include "model/dialogresource.h"
#include "parsing/store/resourcestore.h"
#include "platform/nls/nls.h"
#include "tests/support/fakes.h"

namespace {

// The number after the line's last blank, taken off the line with the blanks before it; 0 when the line
// ends in no number.
LCID TakeTrailingNumber(std::string& line) {
    const std::size_t blank = line.find_last_of(" \t");
    if (blank == std::string::npos) return 0;
    char* end = nullptr;
    // Base 0 lets the prefix choose: "0x409" and "1033" both give 1033, and a leading 0 means
    // octal. The tail must be a number to its last character, so "my file.rc" keeps its second
    // word.
    const unsigned long number = std::strtoul(line.c_str() + blank + 1, &end, 0);
    if (!end || *end != '\0' || number == 0) return 0;
    // The search runs backwards from the blank, so a whole run of blanks goes with the number.
    line = line.substr(0, line.find_last_not_of(" \t", blank) + 1);
    return LCID(number);
}

} // namespace

std::vector<CExtraScript> ReadScriptList(const std::string& text, const std::string& folder) {
    std::vector<CExtraScript> scripts;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A '\r' left from a CRLF list would keep the last number from ending where
        // TakeTrailingNumber expects it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
        CExtraScript script;
        // Numbers come off from the right. "a.rc 0x409 0x40C" gives last = 0x40C and before =
        // 0x409, so 0x409 is the source and 0x40C the target. For "a.rc 0x40C" the second call
        // finds no blank, and the one number is the source.
        const LCID last = TakeTrailingNumber(line);
        const LCID before = last != 0 ? TakeTrailingNumber(line) : 0;
        if (before != 0) {
            script.lcid = before;
            script.target = last;
        } else if (last != 0) {
            script.lcid = last;
        }
        script.path = line;
        // lexically_normal works on the text alone, without the disk: folder "lists/a" and path
        // "../b.rc" give "lists/b.rc".
        if (!folder.empty() && std::filesystem::path(script.path).is_relative())
            script.path = (std::filesystem::path(folder) / script.path).lexically_normal().string();
        scripts.push_back(script);
    }
    return scripts;
}

std::vector<CExtraScript> ExtraScripts() {
    const char* value = std::getenv("TRAMVIK_EXTRA_CORPUS");
    if (!value || !*value) return {};
    const std::string text = value;
    std::error_code ec;
    // With ec given, a text that is no usable path yields false instead of throwing, and is then
    // read as a list. No folder is passed on, so relative paths stay relative to the working
    // directory.
    if (text.find('\n') == std::string::npos && std::filesystem::is_regular_file(text, ec))
        return ReadScriptList(ReadFileBytes(text));
    return ReadScriptList(text);
}

std::ostream& operator<<(std::ostream& os, const CKindCounts& c) {
    return os << c.dialogs << " dialogs (" << c.controls << " controls), " << c.menus << " menus, "
              << c.strings << " strings, " << c.versions << " version resources";
}

CKindCounts CountDecompiled(const std::string& text) {
    CKindCounts c;
    std::istringstream in(text);
    std::string line;
    // DialogHeader covers the lines between a DIALOG line and its BEGIN, such as CAPTION, which
    // leave the state alone. BEGIN changes that state alone: a string table stays StringBody
    // through it, and a menu that follows an END stays Outside, which keeps its indented items out
    // of the control count.
    enum { Outside, StringBody, DialogHeader, DialogBody } where = Outside;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != ' ' && line[0] != '\t') {
            // "<name> <KIND> ..." begins a resource; BEGIN and END at the start of a line open and
            // close its body.
            std::istringstream words(line);
            // A line of one word leaves kind empty. STRINGTABLE has no name before it, so it is
            // looked for in the first word.
            std::string first, kind;
            words >> first >> kind;
            if (first == "BEGIN") {
                where = where == DialogHeader ? DialogBody : where;
            } else if (first == "END") {
                where = Outside;
            } else if (first == "STRINGTABLE") {
                where = StringBody;
            } else if (kind == "DIALOG" || kind == "DIALOGEX") {
                ++c.dialogs;
                where = DialogHeader;
            } else if (kind == "MENU" || kind == "MENUEX") {
                ++c.menus;
            } else if (kind == "VERSIONINFO") {
                ++c.versions;
            }
        } else if (where == DialogBody) {
            ++c.controls; // one line per control
        } else if (where == StringBody) {
            // "  <number>, <text>"
            std::size_t i = line.find_first_not_of(" \t");
            // A minus is passed over, so a negative id counts too. In "  101, L"Open"" i runs from
            // 2 to 5 and meets the comma there.
            if (i != std::string::npos && line[i] == '-') ++i;
            const std::size_t digits = i;
            while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
                ++i;
            if (i > digits && i < line.size() && line[i] == ',') ++c.strings;
        }
    }
    return c;
}

CKindCounts CountStore(const CResourceStore& store) {
    CKindCounts c;
    c.dialogs = int(store.GetResources(TypeDialog).size());
    // static_cast checks nothing: this relies on the TypeDialog list holding CDialogResource
    // objects throughout.
    for (const CResourceObject* r : store.GetResources(TypeDialog))
        c.controls += int(static_cast<const CDialogResource*>(r)->GetItems().size());
    c.menus = int(store.GetResources(TypeMenu).size());
    c.strings = int(store.GetResources(TypeStringTable).size());
    c.versions = int(store.GetResources(TypeVersionInfo).size());
    return c;
}

namespace {

// The UTF-16 units of a wide string windres writes back as a script (the text of L"..." without its
// quotes): octal and hexadecimal escapes stand for units.
std::u16string WindresUnits(const std::string& literal) {
    std::u16string units;
    for (std::size_t p = 0; p < literal.size(); ++p) {
        const char c = literal[p];
        if (c == '"' && p + 1 < literal.size() && literal[p + 1] == '"') {
            units.push_back(u'"');
            ++p;
        } else if (c != '\\' || p + 1 >= literal.size()) {
            // Also reached by a backslash that ends the text. The cast prevents sign extension:
            // byte 0xE9 must become 0x00E9, not 0xFFE9.
            units.push_back(static_cast<unsigned char>(c));
        } else if (literal[p + 1] == 'x') {
            // Four digits at most, the size of one unit: \x20acb gives 0x20AC and then the letter
            // b. p ends on the last digit because the loop steps it on.
            std::size_t end = p + 2;
            while (end < literal.size() && end < p + 6 &&
                   std::isxdigit(static_cast<unsigned char>(literal[end])))
                ++end;
            units.push_back(
                static_cast<char16_t>(std::stoul(literal.substr(p + 2, end - p - 2), nullptr, 16)));
            p = end - 1;
        } else if (literal[p + 1] >= '0' && literal[p + 1] <= '7') {
            // Three digits at most: \1012 gives 65, the letter A, and then the digit 2.
            std::size_t end = p + 1;
            while (end < literal.size() && end < p + 4 && literal[end] >= '0' && literal[end] <= '7')
                ++end;
            units.push_back(
                static_cast<char16_t>(std::stoul(literal.substr(p + 1, end - p - 1), nullptr, 8)));
            p = end - 1;
        } else {
            const char e = literal[++p];
            units.push_back(e == 'n'   ? u'\n'
                            : e == 't' ? u'\t'
                            : e == 'r' ? u'\r'
                                       : static_cast<unsigned char>(e));
        }
    }
    return units;
}

} // namespace

std::map<int, std::string> DecompiledStrings(const std::string& decompiled) {
    // windres writes each entry as `id, L"..."`, or `id, "..."` when the text is plain ASCII.
    static const std::regex entry(R"re(^\s*(\d+), L?"(.*)"\s*$)re");
    std::map<int, std::string> strings;
    std::istringstream lines(decompiled);
    std::string line;
    std::smatch found;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The greedy group runs to the last quote of the line, so quotes inside the text reach
        // WindresUnits. An id that comes twice keeps its later text.
        if (std::regex_match(line, found, entry))
            strings[std::stoi(found[1])] = nls::Utf16ToUtf8(WindresUnits(found[2]));
    }
    return strings;
}

bool IsUtf16Script(const std::string& bytes) {
    if (bytes.size() < 2) return false;
    // Where char is signed, an uncast 0xFF byte would be negative and never equal 0xFF.
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
}

bool HasUtf8ByteOrderMark(const std::string& bytes) {
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

std::string WindresReadableText(const std::string& bytes) {
    constexpr const char* kUtf8Pragma = "#pragma code_page(65001)\r\n";
    if (HasUtf8ByteOrderMark(bytes)) return kUtf8Pragma + bytes.substr(3);
    if (!IsUtf16Script(bytes)) return bytes;
    const bool bigEndian = static_cast<unsigned char>(bytes[0]) == 0xFE;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starts after the mark. FF FE 41 00 and FE FF 00 41 both give the unit 0x0041; an odd byte at
    // the end is left out.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    return kUtf8Pragma + nls::Utf16ToUtf8(units);
}

std::string WindresReadableScript(const std::string& script, const std::string& workFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(script).parent_path();
    std::error_code ec;
    bool converted = false;
    const std::string copies = workFolder + "/utf8";
    // If the folder cannot be opened, ec takes the error, the loop does not run and the script is
    // returned as it is. Subfolders are not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        constexpr std::uintmax_t kLargestScript = 64u << 20;
        // file_size returns the largest uintmax_t on an error, so a file whose size cannot be read
        // is passed over like one above 64 MiB.
        if (!entry.is_regular_file(ec) || entry.file_size(ec) > kLargestScript) continue;
        const std::string bytes = ReadFileBytes(entry.path().string());
        if (!IsUtf16Script(bytes) && !HasUtf8ByteOrderMark(bytes)) continue;
        fs::create_directories(copies, ec);
        WriteFileBytes(copies + "/" + entry.path().filename().string(), WindresReadableText(bytes));
        converted = true;
    }
    if (!converted) return script;
    // The script itself is read from beside its converted includes.
    const std::string copy = copies + "/" + fs::path(script).filename().string();
    // A missing copy means that the script needed no conversion but a file beside it did. A file
    // already there under that name is kept, so scripts of the same name need work folders of
    // their own.
    if (!fs::exists(copy, ec)) WriteFileBytes(copy, ReadFileBytes(script));
    return copy;
}

bool WindresRoundTrip(const std::string& windres, const std::string& script, const std::string& folder,
                      const std::string& workFolder, std::string& decompiled) {
    return WindresRoundTrip(windres, script, std::vector<std::string>{folder}, workFolder, decompiled);
}

bool WindresRoundTrip(const std::string& windres, const std::string& script,
                      const std::vector<std::string>& folders, const std::string& workFolder,
                      std::string& decompiled) {
    const std::string res = workFolder + "/windres.res", rc = workFolder + "/windres.rc";
    // The copy may lie away from the unconverted files it includes. Those are then found through
    // the -I folders, so the script's own folder belongs among them.
    const std::string readable = WindresReadableScript(script, workFolder);
    std::vector<std::string> compile = {windres};
    for (const std::string& folder : folders)
        compile.push_back("-I" + folder);
    compile.insert(compile.end(), {"-i", readable, "-O", "res", "-o", res});
    std::string messages;
    // A failed compile stops the || before the second run, which would otherwise read a .res left
    // by an earlier call in the same work folder.
    if (!RunTool(compile, &messages) || !RunTool({windres, "-i", res, "-O", "rc", "-o", rc}, &messages)) {
        decompiled = messages;
        return false;
    }
    decompiled = ReadFileBytes(rc);
    return true;
}

// windres's text of a string: a wide string's escapes are UTF-16 units, a narrow string's escapes are
// bytes of the code page; a doubled quote stands for one.
std::u16string DecodeWindresText(const std::string& text, bool wide, unsigned codePage) {
    const std::u16string units = WindresUnits(text);
    if (wide) return units;
    // The bytes are gathered before decoding because a character can take several of them in a
    // multi-byte code page. With code page 1252, \344 gives byte 0xE4 and so U+00E4. When ToWide
    // gives no value, the result is a single question mark.
    std::string bytes;
    for (char16_t unit : units)
        bytes += static_cast<char>(unit & 0xFF);
    return nls::ToWide(codePage, bytes).value_or(u"?");
}
