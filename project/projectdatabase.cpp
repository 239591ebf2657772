/*
 * Holds what the project needs besides its resources: the counters that number them, the path and
 * stamp of the project file, and a map of image and binary bytes kept in memory. Reading and
 * writing the file is left to CProjectFile, and path and stamp are taken over after it succeeds.
 * AddResource draws on the counters, and the numbers it gives are part of the keys in the byte map
 * and the statistics. The statistics walk the store twice, for complexity per file and for
 * remaining words, and keep the words so that refilled rows can be served again.
 */
#include "project/projectdatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "model/dialogresource.h"
#include "model/graphicresource.h"
#include "model/logging.h"
#include "model/menu.h"
#include "model/runcontext.h"
#include "model/stringtable.h"
#include "model/textpiece.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/project.h"
#include "resources/stringids.h"

namespace {

// Images of these kinds have no numbered items; their bytes may come from a separate file.
bool IsImageKind(int kind) {
    return kind == TypeBitmap || kind == TypeCursor || kind == TypeIcon;
}

bool IsEntryKind(int kind) {
    return kind == TypeStringTable || kind == TypeHashDefine;
}

// A threshold of the statistics settings; the page's default when the setting holds no number.
std::uint32_t Threshold(const CSettingsReader* settings, const char* name, std::uint32_t fallback) {
    // Without a settings reader the text is empty and the default applies.
    const std::string text = settings ? settings->GetValue(name) : std::string();
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // An unmoved end pointer means that no digits were read. So "abc" gives the default, "8x"
    // gives 8, and "0" counts as a real value.
    return (text.empty() || end == text.c_str()) ? fallback : std::uint32_t(value);
}

// 0 simple, 1 medium, 2 complex.
int Complexity(std::uint32_t hotkeys, std::uint32_t medium, std::uint32_t complex) {
    // Each limit belongs to the higher level: with 6 and 11, 5 hotkeys are simple, 6 to 10 medium
    // and 11 complex.
    if (hotkeys < medium) return 0;
    return hotkeys < complex ? 1 : 2;
}

} // namespace

CProjectDatabase::CProjectDatabase(CProject& project) : m_project(project) {
    m_counters[TypeStringTable] = 1;
    m_counters[TypeHashDefine] = 1;
    // Item numbers start at 1: item 0 in a key names the resource itself.
    itemCounters = {1, 1, 1, 1, 1, 1, 1, 1};
}

CProjectDatabase::~CProjectDatabase() = default;

// After a failed load the path and stamp of the earlier file stay in place, and the reason is kept
// as the last error as well as logged.
bool CProjectDatabase::Open(const CRunContext& run, std::string path) {
    CProjectFileStamp stamp;
    if (!CProjectFile::Load(run, m_project, path, stamp, m_lastError)) {
        LogMessage(run, m_lastError);
        return false;
    }
    m_lastError.clear();
    m_path = std::move(path);
    m_stamp = stamp;
    return true;
}

bool CProjectDatabase::Create(const CRunContext& run, std::string path) {
    // Another path is a new file (Save As): what is there now may be replaced.
    CProjectFileStamp stamp = path == m_path ? m_stamp : CProjectFileStamp{};
    if (!CProjectFile::Save(run, m_project, path, stamp, m_lastError)) {
        // For the same path, the stamp is kept as the save left it. A failed save to another path
        // leaves the current path and stamp alone.
        if (path == m_path) m_stamp = stamp;
        LogMessage(run, m_lastError);
        return false;
    }
    m_lastError.clear();
    m_path = std::move(path);
    m_stamp = stamp;
    return true;
}

// Writes nothing and keeps the counters and the bytes; only the tie to a file is cut.
void CProjectDatabase::Close() {
    m_path.clear();
    m_stamp = {};
}

// Counters and bytes belong together: the keys of the map contain resource numbers, so counters
// that lag behind could give a new resource a number whose bytes belong to another.
void CProjectDatabase::RestoreState(const std::array<std::int32_t, TypeNone>& counters,
                                    const CItemCounters& items, CDataMap data) {
    m_counters = counters;
    itemCounters = items;
    m_data = std::move(data);
}

// Looks at the next number without using it up; a kind outside the table gives -1.
std::int32_t CProjectDatabase::GetNextNumber(int kind) const {
    return (kind >= 0 && kind < TypeNone) ? m_counters[std::size_t(kind)] : -1;
}

// Gives the resource its file id and the next number of its kind: the first string entry gets 1
// and leaves the counter at 2. A kind outside the table is accepted but stays without a number.
bool CProjectDatabase::AddResource(CResourceObject& resource, bool conditional) {
    (void)conditional; // the resource carries its own conditional flag
    // Set before the kind is checked, so a resource that gets no number still knows its file.
    resource.SetFileId(std::int32_t(resource.GetIdentifier().GetFileKey()));
    const int kind = resource.GetTypeCode();
    if (kind < 0 || kind >= TypeNone) return true;
    resource.SetNumber(m_counters[std::size_t(kind)]++);
    // The result of loading is not looked at, so an image file that cannot be opened is reported
    // but does not stop the numbering.
    if (IsImageKind(kind)) {
        if (m_reports)
            LoadExternalFile(*m_reports, resource);
        else
            LoadExternalFile(CRunContext(), resource);
        return true;
    }
    // Only user resources read from scripts have numbered strings.
    if (kind == TypeUserResource && !resource.IsFromScript()) return true;
    resource.NumberItems(itemCounters);
    return true;
}

// True also means that there was nothing to do, as for an image from a module or one that already
// has its source image. An image without a file name gives false with no report.
bool CProjectDatabase::LoadExternalFile(const CRunContext& run, CResourceObject& resource) {
    auto* image = dynamic_cast<CGraphicResource*>(&resource);
    if (!image) return false;
    if (!image->IsFromScript() || image->GetSourceImage()) return true;
    if (image->FileName.empty()) return false;
    // Binary mode keeps the bytes as they are; text mode would change line ends on Windows.
    std::ifstream in(image->FileName, std::ios::binary);
    if (!in) {
        ReportParseError(run, "Could not open file " + image->FileName + "\n", sevError);
        return false;
    }
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    image->SetSourceData(std::move(bytes));
    return true;
}

// Copies to a temporary file first and renames it afterwards, so a copy that breaks off does not
// leave a half-written target.
bool CProjectDatabase::CopyFile(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    const fs::path target(to);
    fs::path temp = target;
    // Appended to the name itself, so "a.rc" becomes "a.rc.tmp-copy" in the same folder and the
    // rename does not have to cross file systems.
    temp += ".tmp-copy";
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, target, ec);
    if (ec) {
        // The removal reuses the error code, so the first error is lost and the caller learns only
        // that the copy failed.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::int32_t CProjectDatabase::GetFileId(const CFileTable& files, const std::string& fileName) const {
    return std::int32_t(files.Find(fileName));
}

std::string CProjectDatabase::GetFileName(const CFileTable& files, std::int32_t fileId) {
    return files.NameOf(DWORD(fileId));
}

// ---- statistics ----

CProjectDatabase::ComplexityThresholds CProjectDatabase::ReadThresholds(const CSettingsReader* settings) {
    // The values are assigned by position, so their order must follow the fields of the structure:
    // dialog limits, then menu limits, medium before complex.
    return {Threshold(settings, "StatsDlgMed", 6), Threshold(settings, "StatsDlgComp", 11),
            Threshold(settings, "StatsMenuMed", 6), Threshold(settings, "StatsMenuComp", 11)};
}

// Relies on the type code to choose the class for the static casts, so code and class have to
// agree.
void CProjectDatabase::Tally(CResourceObject& resource, const ComplexityThresholds& thresholds,
                             CTallyRecord& record) {
    switch (resource.GetTypeCode()) {
    case TypeDialog: {
        const auto& dialog = static_cast<CDialogResource&>(resource);
        const int level = Complexity(std::uint32_t(dialog.CountHotkeys()), thresholds.dialogMedium,
                                     thresholds.dialogComplex);
        (level == 0 ? record.DialogsSimple : level == 1 ? record.DialogsMedium : record.DialogsComplex)++;
        break;
    }
    case TypeMenu: {
        const auto& menu = static_cast<CMenuResource&>(resource);
        // A menu without a root popup counts as having no hotkeys.
        const int hotkeys = menu.GetRootPopup() ? menu.GetRootPopup()->CountHotkeys() : 0;
        const int level = Complexity(std::uint32_t(hotkeys), thresholds.menuMedium, thresholds.menuComplex);
        (level == 0 ? record.MenusSimple : level == 1 ? record.MenusMedium : record.MenusComplex)++;
        break;
    }
    case TypeStringTable: {
        const auto& entry = static_cast<CStringTableString&>(resource);
        // The two tests are independent, so one string can raise both counters.
        if (entry.HasHotkey()) ++record.Strings2;
        if (entry.HasFormatParams()) ++record.Strings1;
        break;
    }
    default:
        break;
    }
}

// The first walk fills one record per file, and the rows then hold the project total followed by
// the files in order of their ids. The second walk counts words for every kind.
void CProjectDatabase::TallyComplexity(const CRunContext& run, std::vector<CTallyRecord>& rows) {
    CResourceStore& store = m_project.GetStore();
    std::map<std::int32_t, CTallyRecord> perFile;
    // The settings are read once for the run, not for every dialog and menu.
    const ComplexityThresholds thresholds = ReadThresholds(run.Settings());
    store.BeginIteration(RK_DIALOGS | RK_MENUS | RK_STRINGS | RK_CONDITIONAL);
    while (CResourceObject* r = store.GetNextResource()) {
        const int kind = r->GetTypeCode();
        // The conditional list also brings in other kinds, which would otherwise create records
        // for files without anything to tally.
        if (kind != TypeDialog && kind != TypeMenu && kind != TypeStringTable) continue;
        auto [it, added] = perFile.try_emplace(r->GetFileId());
        // The name is looked up only when the record is new, not for each resource of the file.
        if (added) it->second.Name = resmodel::FileNamePart(GetFileName(run.Files(), r->GetFileId()));
        Tally(*r, thresholds, it->second);
    }
    rows.clear();
    CTallyRecord total;
    total.Name = LoadResString(IDS_PROJECT_TOTAL);
    rows.push_back(total);
    for (const auto& [id, record] : perFile) {
        // The total is reached through the front of the list each time, because adding a row can
        // move the records in memory.
        rows.front().Add(record);
        rows.push_back(record);
    }

    m_remainingWords.clear();
    // Both whole-kind rows exist from the start, so a project without such entries still has a
    // count of 0 for them.
    for (int kind : {int(TypeStringTable), int(TypeHashDefine)})
        m_remainingWords[kind] = {{0, 0}, {1, 0}};
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource()) {
        const int kind = r->GetTypeCode();
        const int words = r->GetWordCount(false);
        if (IsEntryKind(kind)) {
            const int bit = r->GetConditional() ? 1 : 0;
            // An entry counts twice, for its kind and for its file: 5 words of a conditional entry
            // in file 3 are added to rows 1 and 7.
            m_remainingWords[kind][bit] += words;
            m_remainingWords[kind][r->GetFileId() * 2 + bit] += words;
        } else {
            // Other resources have a row of their own under their number, so the count is set and
            // not added up.
            m_remainingWords[kind][r->GetNumber()] = words;
        }
    }
    GiveRemainingWords(m_project.GetStatsRows());
}

// Uses the counts kept by the last TallyComplexity and does not walk the store. Rows without a
// count are set to 0, which also overwrites an older value.
void CProjectDatabase::GiveRemainingWords(CStatsRowList& statsRows) const {
    for (std::size_t position = 0; position < statsRows.GetCount(); ++position) {
        const CStatsRow& row = statsRows.GetRow(position);
        int words = 0;
        if (row.GetKind() != kStatsTotal) {
            const auto kind = m_remainingWords.find(row.GetKind());
            if (kind != m_remainingWords.end()) {
                const auto found = kind->second.find(row.GetKey());
                if (found != kind->second.end()) words = found->second;
            }
        }
        statsRows.SetRemainingWords(position, words);
    }
    // Called after the loop, when every row has its count; the total rows have been given 0 until
    // then.
    statsRows.FinishRemainingWords();
}

// ---- image and binary data ----

bool CProjectDatabase::ReadImageData(int kind, std::int32_t number, std::vector<std::uint8_t>& bytes,
                                     int which) {
    auto it = m_data.find({kind, number, which});
    // Missing bytes are no error: the result is still true and the caller's vector keeps its
    // content.
    if (it != m_data.end()) bytes = it->second;
    return true;
}

bool CProjectDatabase::WriteImageData(int kind, std::uint32_t, std::int32_t number,
                                      const std::vector<std::uint8_t>* bytes, int which) {
    // A null pointer removes the entry, whereas an empty vector is stored as an entry without
    // bytes.
    if (bytes)
        m_data[{kind, number, which}] = *bytes;
    else
        m_data.erase({kind, number, which});
    return true;
}

bool CProjectDatabase::ReadBinaryData(std::int32_t number, std::vector<std::uint8_t>& data, int side) {
    // Shares the map with the image data; the kind in the key keeps the two apart.
    auto it = m_data.find({TypeUserResource, number, side});
    if (it != m_data.end()) data = it->second;
    return true;
}

bool CProjectDatabase::WriteBinaryData(std::int32_t, std::int32_t number,
                                       const std::vector<std::uint8_t>& data, int side) {
    // Here empty data removes the entry, unlike in WriteImageData, so a later read leaves the
    // caller's vector unchanged.
    if (data.empty())
        m_data.erase({TypeUserResource, number, side});
    else
        m_data[{TypeUserResource, number, side}] = data;
    return true;
}
