#include "parsing/translate/replacelist.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/runcontext.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/passprogress.h"
#include "parsing/script/rcfile.h"
#include "parsing/translate/pageinforce.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "platform/nls/textencoding.h"
#include "platform/nls/textpage.h"
#include "resources/stringids.h"

namespace fs = std::filesystem;

namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The canonical absolute form of a path whose tail may not exist yet.
fs::path Canonical(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(Slashes(path)), ec);
    if (ec) return fs::path();
    fs::path c = fs::weakly_canonical(p, ec);
    if (ec) return p.lexically_normal();
    // weakly_canonical keeps a trailing separator of its input; drop it so that folders compare alike.
    std::string s = c.generic_string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return fs::path(s);
}

// Ordering of pieces in a file: by start; at one start a piece with an empty source text first (an
// insertion goes in front of the text that begins there); then by end.
bool StartsEarlier(const CReplacePiece& a, const CReplacePiece& b) {
    if (a.GetStartLine() != b.GetStartLine()) return a.GetStartLine() < b.GetStartLine();
    if (a.GetStartOffset() != b.GetStartOffset()) return a.GetStartOffset() < b.GetStartOffset();
    if (a.IsEmpty() != b.IsEmpty()) return a.IsEmpty();
    if (a.GetEndLine() != b.GetEndLine()) return a.GetEndLine() < b.GetEndLine();
    return a.GetEndOffset() < b.GetEndOffset();
}

// The output side of a copy: bytes are written as they come, so that a copy without replacements is
// the source byte for byte. Errors raise the reader's file exception.
// A copy of a UTF-16 script is made as UTF-8 and written in its source's encoding when it is closed.
class COutputFile {
public:
    COutputFile(const CRunContext& run, const std::string& path, nls::TextEncoding encoding)
        : m_path(path), m_encoding(encoding) {
        std::error_code ec;
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        m_file = std::fopen(path.c_str(), "wb");
        if (!m_file) {
            std::string err = std::strerror(errno);
            LogMessage(run, FormatParseText("File error: could not open the output file %s. %s", path.c_str(),
                                            err.substr(0, 511).c_str()));
            throw CParseFileException(CParseFileException::accessDenied, path, err);
        }
    }
    ~COutputFile() {
        if (m_file) std::fclose(m_file);
    }
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    void Write(const std::string& text) {
        if (nls::IsUtf16(m_encoding)) {
            m_text += text;
            return;
        }
        WriteBytes(text);
    }
    void Close() {
        if (nls::IsUtf16(m_encoding)) WriteBytes(nls::EncodeUtf16(m_text, m_encoding));
        std::FILE* f = m_file;
        m_file = nullptr;
        if (std::fclose(f) != 0)
            throw CParseFileException(CParseFileException::generic, m_path, std::strerror(errno));
    }
    std::FILE* Handle() const { return m_file; }

private:
    void WriteBytes(const std::string& text) {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
            throw CParseFileException(CParseFileException::generic, m_path, std::strerror(errno));
    }

    std::string m_path;
    nls::TextEncoding m_encoding;
    std::string m_text; // a UTF-16 copy's text until it is closed
    std::FILE* m_file = nullptr;
};

constexpr int kCodePageUtf8 = 65001;

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void ShowMessage(const CRunContext& run, const std::string& text) {
    if (CPrompts* prompts = run.Prompts()) prompts->MessageBox(text, MB_OK);
}

} // namespace

// --- CReplacePiece ---

std::string CReplacePiece::GetReplacementText(const std::string& oldText) const {
    // A span wider than its piece's own text holds several values (a control's "x, y, w, h"); its
    // replacement is the values joined without blanks. When that is all that differs, the old text
    // stays as it was written, so untranslated coordinates keep their bytes.
    const std::string& replacement = m_translation.GetText();
    if (oldText.empty() || oldText == GetText()) return replacement;
    std::string compact;
    for (char c : oldText)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
    return compact == replacement ? oldText : replacement;
}

// --- CReplaceList ---

void CReplaceList::FilterCopiedText(std::string&) {}
void CReplaceList::EndOutput(std::FILE*) {}
void CReplaceList::BeginOutput(std::FILE*) {}

bool CReplaceList::AddPiece(std::unique_ptr<CReplacePiece> piece) {
    if (!piece || !piece->HasPosition(m_run.Files())) return false;
    // Without an old text to keep, the replacement is the translation's text.
    const std::string_view replacement = piece->GetTranslation().GetText().view();
    if (piece->MatchesText(replacement)) return false;
    if (m_pieces.empty() && m_fileName.empty()) m_fileName = piece->GetFileName(m_run.Files());

    if (const CReplacePiece* first = FindSameSpan(*piece)) {
        if (first->GetTranslation().MatchesText(replacement)) return false;
        const std::string firstText = first->GetReplacementText(std::string());
        LogMessage(m_run, FormatParseText("Duplicate translations! %s is translated as %s and %s.\n",
                                          first->GetText().c_str(), firstText.c_str(),
                                          std::string(replacement).c_str()));
        return false;
    }
    if (!m_pieces.empty() && m_sorted && StartsEarlier(*piece, *m_pieces.back())) m_sorted = false;
    m_pieces.push_back(std::move(piece));
    IndexPiece(m_pieces.size() - 1);
    return true;
}

std::uint32_t& CReplaceList::LastOnLine(std::uint32_t line) const {
    if (line >= kTableLines) return m_farLastOnLine[line];
    if (line >= m_lastOnLine.size())
        m_lastOnLine.resize(std::min(std::max(std::size_t(line) + 1, 2 * m_lastOnLine.size()), kTableLines),
                            0);
    return m_lastOnLine[line];
}

const CReplacePiece* CReplaceList::FindSameSpan(const CReplacePiece& piece) const {
    const std::uint32_t line = piece.GetStartLine();
    const bool known = line < kTableLines ? line < m_lastOnLine.size() : m_farLastOnLine.count(line) != 0;
    if (!known) return nullptr;
    for (std::uint32_t i = LastOnLine(line); i != 0; i = m_earlierOnLine[i - 1]) {
        const CReplacePiece& other = *m_pieces[i - 1];
        if (other.GetFileKey() == piece.GetFileKey() && other.GetStartOffset() == piece.GetStartOffset() &&
            other.GetEndLine() == piece.GetEndLine() && other.GetEndOffset() == piece.GetEndOffset())
            return &other;
    }
    return nullptr;
}

void CReplaceList::IndexPiece(std::size_t index) const {
    std::uint32_t& last = LastOnLine(m_pieces[index]->GetStartLine());
    m_earlierOnLine.resize(index + 1);
    m_earlierOnLine[index] = last;
    last = static_cast<std::uint32_t>(index + 1);
}

void CReplaceList::IndexPieces() const {
    m_lastOnLine.assign(m_lastOnLine.size(), 0);
    m_farLastOnLine.clear();
    m_earlierOnLine.clear();
    for (std::size_t i = 0; i < m_pieces.size(); ++i)
        IndexPiece(i);
}

void CReplaceList::SortPieces() const {
    if (m_sorted) return;
    // The index already holds the pieces by start line, in their order on each line: taken line by
    // line, they are sorted by start line in one pass (a stable sort, as the order of the pieces on a
    // line is kept), and only the few pieces of each line are put in order among themselves.
    std::vector<std::unique_ptr<CReplacePiece>> sorted;
    sorted.reserve(m_pieces.size());
    std::vector<std::uint32_t> onLine;
    auto takeLine = [&](std::uint32_t last) {
        onLine.clear();
        for (std::uint32_t i = last; i != 0; i = m_earlierOnLine[i - 1])
            onLine.push_back(i - 1);
        const std::size_t begin = sorted.size();
        for (auto i = onLine.rbegin(); i != onLine.rend(); ++i)
            sorted.push_back(std::move(m_pieces[*i]));
        if (onLine.size() > 1)
            std::stable_sort(sorted.begin() + std::ptrdiff_t(begin), sorted.end(),
                             [](const auto& a, const auto& b) { return StartsEarlier(*a, *b); });
    };
    for (const std::uint32_t last : m_lastOnLine)
        if (last != 0) takeLine(last);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> far(m_farLastOnLine.begin(), m_farLastOnLine.end());
    std::sort(far.begin(), far.end());
    for (const auto& [line, last] : far)
        takeLine(last);
    m_pieces = std::move(sorted);
    IndexPieces();
    m_sorted = true;
}

const std::vector<std::unique_ptr<CReplacePiece>>& CReplaceList::GetPieces() const {
    SortPieces();
    return m_pieces;
}

void CReplaceList::ReleasePieces(const std::function<void()>& between) {
    // The large blocks go first, while few small ones wait to be merged with the free memory around them.
    std::vector<std::uint32_t>().swap(m_lastOnLine);
    std::vector<std::uint32_t>().swap(m_earlierOnLine);
    m_farLastOnLine.clear();
    std::deque<std::unique_ptr<CReplacePiece>> pieces(std::make_move_iterator(m_pieces.begin()),
                                                      std::make_move_iterator(m_pieces.end()));
    std::vector<std::unique_ptr<CReplacePiece>>().swap(m_pieces);
    m_sorted = true;
    constexpr std::size_t kSlicePieces = 8192;
    while (!pieces.empty()) {
        for (std::size_t i = 0; i < kSlicePieces && !pieces.empty(); ++i)
            pieces.pop_back();
        if (between) between();
    }
}

bool CReplaceList::WriteTranslatedFile(const std::string& inputPath, const std::string& output) {
    const std::string input = inputPath.empty() ? m_fileName : inputPath;
    if (input.empty() || output.empty()) return false;
    if (AsciiUpper(input) == AsciiUpper(output) || IsSameFile(input, output)) {
        LogMessage(m_run, FormatParseText("Same filename (%s) specified for both Input and Output!\n",
                                          input.c_str()));
        return false;
    }
    try {
        // The read of a large script, the order of its pieces and the copy are each a while: the progress
        // dialog of the run turns between them, and between the blocks of the read.
        CPassProgress progress(m_run.App(), 0);
        CRCFile in(m_run, input, true, [&progress] { progress.Turn(); });
        progress.Turn();
        GetPieces();
        progress.Turn();
        COutputFile out(m_run, output, in.GetEncoding());
        BeginOutput(out.Handle());
        if (!CopyReplacing(in, [&](const std::string& text) { out.Write(text); })) return false;
        EndOutput(out.Handle());
        out.Close();
        return true;
    } catch (const CParseFileException& e) {
        LogMessage(m_run, FormatParseText(LoadResString(IDS_FILE_ERROR_SKIPPING_OUTPUT).c_str(),
                                          e.GetErrorText().substr(0, 255).c_str(), e.GetFileName().c_str()));
        return false;
    }
}

bool CReplaceList::WriteTranslatedText(const std::string& input, std::string& output) {
    output.clear();
    output.reserve(input.size());
    CRCFile in(m_run, m_fileName, input, CRCFile::InMemory{});
    const bool copied = CopyReplacing(in, [&](const std::string& text) { output += text; });
    output = nls::EncodeUtf16(output, in.GetEncoding());
    return copied;
}

bool CReplaceList::CopyReplacing(CRCFile& in, const std::function<void(const std::string&)>& write) {
    std::string text;
    text.reserve(0xc000);
    // A file with a byte-order mark (UTF-8, or UTF-16 read as UTF-8) is UTF-8 throughout; else the
    // pragmas before the text say.
    const bool utf8File = nls::IsUtf16(in.GetEncoding()) || in.HasByteOrderMark();
    // A copy of a large script takes long: the progress dialog of the run keeps turning meanwhile.
    CPassProgress progress(m_run.App(), 0);
    for (const auto& piece : GetPieces()) {
        progress.Turn();
        if (!in.ReadTo(text, static_cast<int>(piece->GetStartLine()),
                       static_cast<int>(piece->GetStartOffset())))
            return false;
        FilterCopiedText(text);
        write(text);
        const int page =
            utf8File ? kCodePageUtf8 : PageAt(m_pageChanges, piece->GetStartLine(), piece->GetStartOffset());
        if (!in.ReadTo(text, static_cast<int>(piece->GetEndLine()), static_cast<int>(piece->GetEndOffset())))
            return false;
        write(InPage(*piece, piece->GetReplacementText(text), page));
    }
    // The rest after the last piece (most of a file whose texts are in other languages) in slices.
    constexpr int kRestSliceLines = 4096;
    do {
        progress.Turn();
        if (!in.ReadLines(text, kRestSliceLines)) return false;
        FilterCopiedText(text);
        write(text);
    } while (!in.AtEnd());
    return true;
}

std::string CReplaceList::InPage(const CReplacePiece& piece, const std::string& replacement, int page) const {
    const CTextPiece& translation = piece.GetTranslation();
    // A translation kept in another page than its language's (one that only the page in force holds).
    const UINT textPage =
        translation.GetTextPage() ? translation.GetTextPage() : nls::TextCodePage(translation.GetLanguage());
    if (page == 0 && translation.GetTextPage() == 0) return replacement;
    if (page == 0) page = int(nls::TextCodePage(translation.GetLanguage()));
    std::string converted;
    if (!nls::Convert(textPage, static_cast<UINT>(page), replacement, converted))
        LogMessage(m_run, FormatParseText(LoadResString(IDS_TRANSLATION_NOT_IN_CODE_PAGE).c_str(),
                                          piece.GetResourceName().c_str(), m_fileName.c_str(),
                                          static_cast<unsigned>(piece.GetStartLine()),
                                          static_cast<unsigned>(page), replacement.c_str()));
    return converted;
}

// --- CReplaceListSet ---

CReplaceListSet::CReplaceListSet(const CRunContext& run, IScriptCopier* copier, std::string baseFolder)
    : IReplacementSet(run), m_run(run), m_copier(copier), m_baseFolder(std::move(baseFolder)) {}

CReplaceListSet::~CReplaceListSet() = default;

void CReplaceListSet::AddFile(const std::string& path) {
    const std::string key = AsciiUpper(path);
    if (!m_lists.count(key)) m_lists.emplace(key, std::make_unique<CReplaceList>(m_run, path));
}

bool CReplaceListSet::AddReplacement(const CTextPiece& source, const CTextPiece& translation) {
    // A piece that only a macro's expansion made stands in no file and is never written back.
    if (!source.HasPosition(m_run.Files()) || source.GetFileKey() == 0) return false;
    if (source.MatchesPiece(translation)) return false;
    auto piece = std::make_unique<CReplacePiece>(source, translation);
    piece->SetResourceName(m_resourceName);
    return ListOf(source).AddPiece(std::move(piece));
}

CReplaceList& CReplaceListSet::ListOf(const CTextPiece& source) {
    if (m_lastList && source.GetFileKey() == m_lastFileKey) return *m_lastList;
    const std::string name = source.GetFileName(m_run.Files());
    auto& list = m_lists[AsciiUpper(name)];
    if (!list) list = std::make_unique<CReplaceList>(m_run, name);
    m_lastFileKey = source.GetFileKey();
    m_lastList = list.get();
    return *list;
}

void CReplaceListSet::ReleasePieces(const std::function<void()>& between) {
    for (auto& [key, list] : m_lists)
        list->ReleasePieces(between);
}

CReplaceList* CReplaceListSet::FindList(const std::string& path) const {
    auto it = m_lists.find(AsciiUpper(path));
    return it == m_lists.end() ? nullptr : it->second.get();
}

void CReplaceListSet::SetPageChanges() {
    std::vector<std::string> sources;
    bool allKnown = true;
    for (const auto& [key, list] : m_lists) {
        sources.push_back(list->GetFileName());
        const CCodePageMap::Changes* changes =
            m_pageMap ? m_pageMap->ChangesOf(m_run.Files().Find(list->GetFileName())) : nullptr;
        if (changes)
            list->SetPageChanges(*changes);
        else
            allKnown = false;
    }
    if (allKnown) return;
    // Files no parse of this session read (a project opened from its file) are searched for their pragmas.
    for (auto& [source, changes] : pageinforce::PageChanges(m_run, sources)) {
        CReplaceList* list = FindList(source);
        if (!list || (m_pageMap && m_pageMap->Knows(m_run.Files().Find(source)))) continue;
        CCodePageMap::Changes found;
        for (const pageinforce::CPageChange& change : changes)
            found.push_back({static_cast<std::uint32_t>(change.afterLine + 1), 1, change.page});
        list->SetPageChanges(std::move(found));
    }
}

int CReplaceListSet::WriteFiles(const std::string& outputFolder, const std::function<bool()>& nextCopy) {
    if (m_baseFolder.empty()) {
        if (m_lists.empty()) return 0;
        m_baseFolder = GetFolderPart(m_lists.begin()->second->GetFileName());
    }
    if (!m_baseFolder.empty() && m_baseFolder.back() != '\\' && m_baseFolder.back() != '/')
        m_baseFolder += '/';

    SetPageChanges();

    int created = 0;
    m_failed = 0;
    CPassProgress progress(m_run.App(), 0);
    for (const auto& [key, list] : m_lists) {
        const std::string source = list->GetFileName();
        const std::string output = MakeContainedOutputPath(source, m_baseFolder, outputFolder);
        if (output.empty()) {
            ShowMessage(m_run, FormatParseText(LoadResString(IDS_FILE_OUTSIDE_PATH).c_str(), source.c_str(),
                                               m_baseFolder.c_str()));
            continue;
        }
        // A copy never replaces one of the run's own sources, however the folders were spelt.
        bool overwritesSource = false;
        for (const auto& [otherKey, other] : m_lists)
            if (IsSameFile(other->GetFileName(), output)) overwritesSource = true;
        if (overwritesSource) {
            LogMessage(m_run, FormatParseText("Same filename (%s) specified for both Input and Output!\n",
                                              source.c_str()));
            continue;
        }
        if (nextCopy && !nextCopy()) break;
        LogMessage(m_run, FormatParseText(LoadResString(IDS_CREATING_FILE).c_str(), output.c_str()));
        const std::string target =
            m_writeFolder.empty() ? output : MakeContainedOutputPath(source, m_baseFolder, m_writeFolder);
        // A copy written elsewhere first could never take a place that a folder holds.
        if (target != output && IsFolder(output)) {
            LogMessage(m_run, FormatParseText("File error: could not open the output file %s. %s",
                                              output.c_str(), std::strerror(EISDIR)));
            ++m_failed;
            continue;
        }

        std::string input = source;
        std::string temporary;
        if (m_copier) {
            temporary = MakeTempFileName();
            if (temporary.empty()) {
                LogMessageId(m_run, IDS_FILE_NOT_CREATED);
                ++m_failed;
                continue;
            }
            if (!m_copier->CopyFile(source, temporary)) {
                std::error_code ec;
                fs::remove(temporary, ec);
                LogMessageId(m_run, IDS_FILE_NOT_CREATED);
                ++m_failed;
                continue;
            }
            input = temporary;
            progress.Turn();
        }
        bool written = false;
        try {
            written = list->WriteTranslatedFile(input, target);
        } catch (...) {
            LogMessageId(m_run, IDS_FILE_NOT_CREATED);
        }
        if (written)
            ++created;
        else
            ++m_failed;
        if (!temporary.empty()) {
            std::error_code ec;
            fs::remove(temporary, ec);
        }
    }
    if (created > 1) LogMessage(m_run, FormatParseText(LoadResString(IDS_FILES_CREATED).c_str(), created));
    return created;
}

// --- paths ---

std::string MakeContainedOutputPath(const std::string& source, const std::string& baseFolder,
                                    const std::string& outputFolder) {
    if (source.empty() || baseFolder.empty() || outputFolder.empty()) return std::string();
    const fs::path src = Canonical(source);
    const fs::path base = Canonical(baseFolder);
    const fs::path out = Canonical(outputFolder);
    if (src.empty() || base.empty() || out.empty()) return std::string();

    std::string s = src.generic_string();
    std::string b = base.generic_string();
    if (b.back() != '/') b += '/';
    std::string relative;
    if (s.compare(0, b.size(), b) == 0)
        relative = s.substr(b.size());
    else if (AsciiUpper(s).compare(0, b.size(), AsciiUpper(b)) == 0) // the base spelt in another case
        relative = s.substr(b.size());
    else
        return std::string();
    if (relative.empty()) return std::string();

    const fs::path result = Canonical((out / relative).generic_string());
    std::string r = result.generic_string();
    std::string o = out.generic_string();
    if (o.back() != '/') o += '/';
    if (r.size() <= o.size() || r.compare(0, o.size(), o) != 0) return std::string();
    return r;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    const fs::path pa(Slashes(a)), pb(Slashes(b));
    if (fs::exists(pa, ec) && fs::exists(pb, ec)) {
        bool same = fs::equivalent(pa, pb, ec);
        if (!ec) return same;
    }
    return Canonical(a) == Canonical(b);
}
