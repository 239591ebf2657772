#include "parsing/translate/pageinforce.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "model/defineeval.h"
#include "model/runcontext.h"
#include "parsing/script/exprevaluator.h"
#include "parsing/script/passprogress.h"
#include "parsing/script/rcfile.h"
#include "platform/core/asciicase.h"
#include "platform/nls/textencoding.h"

namespace fs = std::filesystem;

namespace pageinforce {

namespace {

constexpr std::string_view kPragmaWord = "code_page";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The directive of a line ("pragma", "include", ...) and the rest after it; empty for other lines.
std::string_view Directive(std::string_view line, std::string_view& rest) {
    line = SkipBlanks(line);
    if (line.empty() || line.front() != '#') return {};
    line = SkipBlanks(line.substr(1));
    std::size_t end = 0;
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end])))
        ++end;
    rest = SkipBlanks(line.substr(end));
    return line.substr(0, end);
}

// The page a "#pragma code_page(...)" line's rest names; `page` when the rest is no such pragma.
int PragmaPage(std::string_view rest, int page) {
    if (rest.substr(0, kPragmaWord.size()) != kPragmaWord) return page;
    rest = SkipBlanks(rest.substr(kPragmaWord.size()));
    if (rest.empty() || rest.front() != '(') return page;
    rest = SkipBlanks(rest.substr(1));
    if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9')
        return std::atoi(std::string(rest.substr(0, 10)).c_str());
    if (AsciiUpper(std::string(rest.substr(0, 7))) == "DEFAULT") return 0;
    return page;
}

// A directive's rest without a comment after it, and without blanks at its end.
std::string_view WithoutComment(std::string_view rest) {
    rest = rest.substr(0, std::min(rest.find("//"), rest.find("/*")));
    while (!rest.empty() && IsBlank(rest.back()))
        rest.remove_suffix(1);
    return rest;
}

// The name a #define, #undef, #ifdef or #ifndef line's rest begins with.
std::string_view Name(std::string_view rest) {
    std::size_t end = 0;
    while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
        ++end;
    return rest.substr(0, end);
}

// The conditionals of the files walked, as the preprocessor takes them: a line counts only in a branch
// taken. Conditions are judged by the names the files walked define, and those the resource compiler
// defines itself, as the parse judges them.
class CBranches {
public:
    explicit CBranches(const CRunContext& run) : m_run(run) { AddPredefinedRcMacros(m_defines); }
    bool Taken() const { return m_levels.empty() || m_levels.back().taken; }
    // Takes a directive line: a conditional changes the branch, a #define or #undef in a branch taken
    // the names.
    void Take(std::string_view directive, std::string_view rest) {
        if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
            const bool outer = Taken();
            const bool taken = outer && Holds(directive, rest);
            m_levels.push_back({outer, taken, taken});
        } else if (directive == "define" || directive == "undef") {
            Define(directive, rest);
        } else if (m_levels.empty()) {
            return; // a stray #elif, #else or #endif
        } else if (directive == "elif") {
            CLevel& level = m_levels.back();
            level.taken = level.outer && !level.done && Holds(directive, rest);
            level.done = level.done || level.taken;
        } else if (directive == "else") {
            CLevel& level = m_levels.back();
            level.taken = level.outer && !level.done;
            level.done = true;
        } else if (directive == "endif") {
            m_levels.pop_back();
        }
    }

private:
    struct CLevel {
        bool outer; // the branch around the conditional is taken
        bool taken; // the branch being read is taken
        bool done;  // a branch of the conditional has been taken
    };
    bool Holds(std::string_view directive, std::string_view rest) const {
        if (directive != "if" && directive != "elif")
            return (m_defines.count(std::string(Name(rest))) != 0) == (directive == "ifdef");
        std::int32_t value = 0;
        return EvaluateCondition(m_run, std::string(WithoutComment(rest)), m_defines, value) && value != 0;
    }
    void Define(std::string_view directive, std::string_view rest) {
        if (!Taken()) return;
        const std::string name(Name(rest));
        if (directive == "undef")
            m_defines.erase(name);
        else
            m_defines[name] = std::string(SkipBlanks(WithoutComment(rest.substr(name.size()))));
    }
    const CRunContext& m_run;
    CDefineMap m_defines;
    std::vector<CLevel> m_levels;
};

// Whether a block comment is open at the end of `line`, which begins inside one when `inComment`.
// Quoted texts end at their line's end.
bool EndsInComment(std::string_view line, bool inComment) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view at = line.substr(i, 2);
        if (inComment) {
            if (at == "*/") {
                inComment = false;
                ++i;
            }
        } else if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1); // a doubled quote opens the next piece
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (at == "//") {
            return false;
        } else if (at == "/*") {
            inComment = true;
            ++i;
        }
    }
    return inComment;
}

std::string ReadText(const std::string& path) {
    // One read of the whole size: a script of tens of megabytes read character by character takes long.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes;
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    } else if (in) {
        in.seekg(0);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const nls::TextEncoding encoding = nls::DetectTextEncoding(bytes);
    // Bytes are the text as they are (a copy of a large script costs as much as its read).
    return nls::IsUtf16(encoding) ? nls::DecodeUtf16(bytes, encoding) : bytes;
}

// Whether the file may hold a pragma: a script in UTF-16, one that cannot be read, or one whose bytes
// hold the pragma's word. Read a block at a time (most scripts hold none, and the largest are tens of
// megabytes), the run's progress turning between blocks.
bool MayHoldPragma(CPassProgress& progress, const std::string& path) {
    constexpr std::size_t kBlockBytes = std::size_t(1) << 20;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    const std::boyer_moore_horspool_searcher word(kPragmaWord.begin(), kPragmaWord.end());
    // Each block after the first begins with the last bytes of the one before, so that a word across
    // two blocks is found.
    const std::size_t kept = kPragmaWord.size() - 1;
    std::string block(kBlockBytes + kept, '\0');
    std::size_t carried = 0;
    bool first = true;
    while (in) {
        progress.Turn();
        in.read(block.data() + carried, std::streamsize(kBlockBytes));
        const std::size_t size = carried + std::size_t(std::max<std::streamsize>(in.gcount(), 0));
        const std::string_view bytes(block.data(), size);
        if (first && nls::IsUtf16(nls::DetectTextEncoding(bytes))) return true;
        first = false;
        if (std::search(bytes.begin(), bytes.end(), word) != bytes.end()) return true;
        carried = std::min(kept, size);
        std::copy(bytes.end() - std::ptrdiff_t(carried), bytes.end(), block.begin());
    }
    return false;
}

std::string Key(const fs::path& path) {
    std::error_code ec;
    return AsciiUpper(fs::weakly_canonical(fs::absolute(path, ec), ec).generic_string());
}

// Walks the scripts as the compiler reads them, from each main script through its includes.
class CWalk {
public:
    CWalk(const CRunContext& run, const std::vector<std::string>& files) : m_branches(run) {
        for (const std::string& file : files) {
            std::string path = file;
            std::replace(path.begin(), path.end(), '\\', '/');
            m_byKey[Key(path)] = file;
            m_texts[file] = ReadText(path);
        }
    }
    bool AnyPragma() const {
        return std::any_of(m_texts.begin(), m_texts.end(),
                           [](const auto& t) { return t.second.find(kPragmaWord) != std::string::npos; });
    }
    std::map<std::string, std::vector<CPageChange>> Run() {
        std::set<std::string> included;
        for (const auto& [file, text] : m_texts)
            for (const std::string& inc : Includes(file, text))
                included.insert(inc);
        for (const auto& [file, text] : m_texts)
            if (!included.count(file)) Walk(file, 0);
        return m_changes;
    }

private:
    // The run's files the text includes (by the including file's folder).
    std::vector<std::string> Includes(const std::string& file, const std::string& text) const {
        std::vector<std::string> found;
        ForEachLine(text, [&](std::string_view line, int) {
            std::string_view rest;
            if (Directive(line, rest) != "include") return;
            if (const std::string* inc = Resolve(file, rest)) found.push_back(*inc);
        });
        return found;
    }
    const std::string* Resolve(const std::string& file, std::string_view rest) const {
        if (rest.empty() || (rest.front() != '"' && rest.front() != '<')) return nullptr;
        const char close = rest.front() == '"' ? '"' : '>';
        const std::size_t end = rest.find(close, 1);
        if (end == std::string_view::npos) return nullptr;
        std::string name(rest.substr(1, end - 1));
        std::replace(name.begin(), name.end(), '\\', '/');
        std::string from = file;
        std::replace(from.begin(), from.end(), '\\', '/');
        const auto it = m_byKey.find(Key(fs::path(from).parent_path() / name));
        return it == m_byKey.end() ? nullptr : &it->second;
    }
    // Calls f(line, number) for each line that does not begin inside a block comment (whose directives
    // are none); a carriage return and line feed pair ends one line.
    template <typename F> static void ForEachLine(const std::string& text, F&& f) {
        std::size_t start = 0;
        int number = 1;
        bool inComment = false;
        while (start < text.size()) {
            const std::size_t end = FindLineEnd(text, start);
            const std::string_view line = std::string_view(text).substr(start, end - start);
            if (!inComment) f(line, number);
            inComment = EndsInComment(line, inComment);
            ++number;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    int Walk(const std::string& file, int page) {
        if (!m_visited.insert(file).second) return page;
        std::vector<CPageChange>& changes = m_changes[file];
        if (page != 0) changes.push_back({0, page});
        ForEachLine(m_texts[file], [&](std::string_view line, int number) {
            std::string_view rest;
            const std::string_view directive = Directive(line, rest);
            const int before = page;
            m_branches.Take(directive, rest);
            if (!m_branches.Taken()) return;
            if (directive == "pragma")
                page = PragmaPage(rest, page);
            else if (directive == "include")
                if (const std::string* inc = Resolve(file, rest)) page = Walk(*inc, page);
            if (page != before) changes.push_back({number, page});
        });
        return page;
    }

    std::map<std::string, std::string> m_byKey; // canonical upper-cased path -> path as given
    std::map<std::string, std::string> m_texts;
    std::set<std::string> m_visited;
    std::map<std::string, std::vector<CPageChange>> m_changes;
    CBranches m_branches;
};

} // namespace

int PageAt(const std::vector<CPageChange>& changes, int line) {
    int page = 0;
    for (const CPageChange& change : changes) {
        if (change.afterLine >= line) break;
        page = change.page;
    }
    return page;
}

std::map<std::string, std::vector<CPageChange>> PageChanges(const CRunContext& run,
                                                            const std::vector<std::string>& files) {
    CPassProgress progress(run.App(), 0);
    const bool anyPragma = std::any_of(files.begin(), files.end(), [&progress](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return MayHoldPragma(progress, path);
    });
    if (!anyPragma) return {};
    CWalk walk(run, files);
    if (!walk.AnyPragma()) return {};
    return walk.Run();
}

} // namespace pageinforce
