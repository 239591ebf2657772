#include "project/projectfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/arenascope.h"
#include "model/itemmarkvisitor.h"
#include "model/logging.h"
#include "model/resourcekinds.h"
#include "model/runcontext.h"
#include "model/textpiece.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/archive.h"
#include "platform/core/processors.h"
#include "platform/core/resstrings.h"
#include "project/bodyencoders.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/project.h"
#include "resources/stringids.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;
using DataKey = std::tuple<int, std::int32_t, int>; // kind, number, side
constexpr int kSourceSide = 0;
constexpr int kTargetSide = 1;
constexpr std::int64_t kMaxLcid = 0xFFFFFFFF;
constexpr char kSqliteMagic[] = "SQLite format 3";
constexpr std::size_t kSqliteHeaderBytes = 100;
constexpr const char* kSourceRole = "source";
constexpr const char* kReferenceRole = "reference";
constexpr const char* kUserListPrefix = "user:";
// The kind of a leverage source made from a glossary.
constexpr int kGlossarySourceKind = 0;

constexpr const char* kConditionalList = "conditional";
constexpr const char* kDuplicatesList = "duplicates";

constexpr const char* kSchema = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE project(name BLOB, vendor BLOB, version BLOB, source_lcid INTEGER, target_lcid INTEGER,
                     translation_folder BLOB, single_file_folder BLOB, output_folder BLOB);
CREATE TABLE counters(kind TEXT NOT NULL, item INTEGER NOT NULL, value INTEGER NOT NULL);
CREATE TABLE files(id INTEGER PRIMARY KEY, path BLOB NOT NULL, role TEXT NOT NULL, ord INTEGER NOT NULL);
CREATE TABLE includes(includer BLOB NOT NULL, sequence INTEGER NOT NULL, included BLOB NOT NULL);
CREATE TABLE lists(ord INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE, count INTEGER NOT NULL);
CREATE TABLE resources(list BLOB NOT NULL, sequence INTEGER NOT NULL, count INTEGER NOT NULL,
                       body BLOB NOT NULL, PRIMARY KEY(list, sequence));
CREATE TABLE data(kind INTEGER NOT NULL, number INTEGER NOT NULL, side INTEGER NOT NULL, bytes BLOB NOT NULL,
                  PRIMARY KEY(kind, number, side));
CREATE TABLE leverage_sources(ord INTEGER PRIMARY KEY, name BLOB NOT NULL, kind INTEGER NOT NULL, memory BLOB);
)";

// A fault of a save or an open: the reason, shown inside the message of the operation.
struct FileFault {
    UINT messageId;
    std::string detail;
    int version = 0;
};

[[noreturn]] void Damaged(const std::string& detail) {
    throw FileFault{IDS_PROJECT_FILE_DAMAGED, detail};
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ---- SQLite in small pieces ----

class Database {
public:
    Database(const std::string& path, int flags, UINT faultId) : m_faultId(faultId) {
        const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) Fail(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    }
    ~Database() { sqlite3_close_v2(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* Get() const { return m_db; }
    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(m_db));
    }
    // Closes the database; a failure is a fault.
    void Close() {
        const int rc = sqlite3_close(m_db);
        if (rc != SQLITE_OK) Fail(sqlite3_errstr(rc));
        m_db = nullptr;
    }
    [[noreturn]] void Fail(const std::string& detail) const { throw FileFault{m_faultId, detail}; }

private:
    sqlite3* m_db = nullptr;
    UINT m_faultId;
};

// The name of a value's stored type, for a message.
const char* StoredTypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return "a whole number";
    case SQLITE_FLOAT:
        return "a fraction";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "bytes";
    default:
        return "nothing";
    }
}

class Statement {
public:
    // A query of rows of `table` checks every value it reads for the type (and a number for the range) that
    // the table stores there: a value of another type or out of range is damage, named by table and column.
    Statement(Database& db, const char* sql, const char* table = nullptr) : m_db(db), m_table(table) {
        if (sqlite3_prepare_v2(db.Get(), sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            db.Fail(sqlite3_errmsg(db.Get()));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    Statement& BindBlob(int index, const void* data, std::size_t size) {
        Check(sqlite3_bind_blob64(m_stmt, index, size ? data : "", sqlite3_uint64(size), SQLITE_STATIC));
        return *this;
    }
    Statement& BindBlob(int index, const std::string& text) {
        return BindBlob(index, text.data(), text.size());
    }
    Statement& BindText(int index, const char* text) {
        Check(sqlite3_bind_text(m_stmt, index, text, -1, SQLITE_STATIC));
        return *this;
    }
    Statement& BindNull(int index) {
        Check(sqlite3_bind_null(m_stmt, index));
        return *this;
    }
    // Runs an insert and makes the statement ready for the next one.
    void Run() {
        if (sqlite3_step(m_stmt) != SQLITE_DONE) m_db.Fail(sqlite3_errmsg(m_db.Get()));
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    // The next row of a query; false at the end.
    bool Next() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) m_db.Fail(sqlite3_errmsg(m_db.Get()));
        return false;
    }
    std::int64_t Int(int column) const {
        Expect(column, SQLITE_INTEGER, "a whole number");
        return sqlite3_column_int64(m_stmt, column);
    }
    // A whole number from `least` to `most`.
    std::int64_t Int(int column, std::int64_t least, std::int64_t most) const {
        const std::int64_t value = Int(column);
        if (m_table && (value < least || value > most))
            Damaged("the column " + ColumnName(column) + " of the table " + m_table + " holds " +
                    std::to_string(value) + ", outside " + std::to_string(least) + " to " +
                    std::to_string(most));
        return value;
    }
    bool IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    std::string Blob(int column) const {
        Expect(column, SQLITE_BLOB, "bytes");
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return data ? std::string(static_cast<const char*>(data), std::size_t(size)) : std::string();
    }
    // The bytes of a blob column where SQLite holds them, valid until the next step or reset.
    std::pair<const BYTE*, std::size_t> BlobView(int column) const {
        Expect(column, SQLITE_BLOB, "bytes");
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, column));
        return {data, data ? std::size_t(sqlite3_column_bytes(m_stmt, column)) : 0};
    }
    // The bytes of a blob column, copied once.
    Bytes BlobBytes(int column) const {
        Expect(column, SQLITE_BLOB, "bytes");
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, column));
        return data ? Bytes(data, data + sqlite3_column_bytes(m_stmt, column)) : Bytes();
    }
    // Makes a query ready to run again with new bindings.
    void Reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    std::string Text(int column) const {
        Expect(column, SQLITE_TEXT, "text");
        const unsigned char* text = sqlite3_column_text(m_stmt, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) m_db.Fail(sqlite3_errmsg(m_db.Get()));
    }
    std::string ColumnName(int column) const {
        const char* name = sqlite3_column_name(m_stmt, column);
        return name ? name : std::to_string(column);
    }
    void Expect(int column, int type, const char* typeName) const {
        const int stored = sqlite3_column_type(m_stmt, column);
        if (!m_table || stored == type) return;
        Damaged("the column " + ColumnName(column) + " of the table " + m_table + " holds " +
                StoredTypeName(stored) + ", not " + typeName);
    }
    Database& m_db;
    const char* m_table;
    sqlite3_stmt* m_stmt = nullptr;
};

std::int64_t PragmaValue(Database& db, const char* sql) {
    Statement query(db, sql);
    return query.Next() ? query.Int(0) : 0;
}

// ---- what a save writes ----

// Every list of the store in the stored order, by name.
std::vector<std::pair<std::string, const CResourceStore::ResourceList*>>
ListsOf(const CResourceStore& store) {
    std::vector<std::pair<std::string, const CResourceStore::ResourceList*>> lists;
    // The kinds' own lists come first, in type-code order.
    for (const CResourceKindInfo& kind : GetResourceKinds())
        if (kind.listName) lists.emplace_back(kind.listName, &store.GetResources(kind.type));
    for (const auto& [type, list] : store.GetUserResources())
        lists.emplace_back(kUserListPrefix + type, &list);
    lists.emplace_back(kConditionalList, &store.GetConditional());
    lists.emplace_back(kDuplicatesList, &store.GetDuplicates());
    return lists;
}

// The image and binary data of the project: what the storage object holds, overridden by what the
// resources hold in memory.
std::map<DataKey, Bytes> CollectData(CProjectDatabase& database, CResourceStore& store) {
    std::map<DataKey, Bytes> data = database.GetStoredData();
    auto put = [&](int kind, std::int32_t number, int side, Bytes bytes) {
        if (!bytes.empty()) data[{kind, number, side}] = std::move(bytes);
    };
    const auto lists = ListsOf(store);
    for (const auto& [name, list] : lists)
        for (CResourceObject* r : *list) {
            put(r->GetTypeCode(), r->GetNumber(), kSourceSide, r->GetDataBytes(false));
            put(r->GetTypeCode(), r->GetNumber(), kTargetSide, r->GetDataBytes(true));
        }
    return data;
}

// The helper threads of a save's encoding or an open's decoding: one for each processor (the thread that
// writes or reads the file takes little of one), a few at most; none on a single processor.
constexpr int kMostHelpers = 4;

int HelperThreads() {
    const int processors = UsableProcessors();
    return processors > 1 ? std::min(processors, kMostHelpers) : 0;
}

// The resources in rows of at most kChunkSize resources and kChunkBytes (a row ends when the largest body
// of the row so far would not fit any more), through one prepared statement for the whole table. The
// bodies are encoded on helper threads ahead of the rows (see CBodyEncoders). Returns the newest revision
// of the bodies' layout that the rows need, and adds the files the bodies refer to to `references`.
// The bar moves by row, and a Cancel in the progress dialog stops the save before the file is
// complete (the temporary file then goes, and the project file stays as it was).
int WriteResources(const CRunContext& run, Database& db, CResourceStore& store, std::set<DWORD>& references) {
    Statement listRow(db, "INSERT INTO lists(ord, name, count) VALUES(?, ?, ?)");
    Statement chunkRow(db, "INSERT INTO resources(list, sequence, count, body) VALUES(?, ?, ?, ?)");
    int order = 0;
    const auto lists = ListsOf(store);
    CPassProgress progress(run.App(), IDS_SAVING_PROJECT);
    std::size_t total = 0;
    std::vector<const CResourceStore::ResourceList*> walk;
    for (const auto& [name, list] : lists) {
        total += list->size();
        walk.push_back(list);
    }
    progress.SetRange(int(total));
    CBodyEncoders bodies(walk, HelperThreads());
    const CBodyEncoders::Turn turn = [&progress] { progress.Turn(); };
    // One row's bytes at a time, in room kept from row to row.
    CArchive ar;
    ar.SetCompactNumbers(true);
    ar.Reserve(CProjectFile::kChunkBytes);
    int written = 0;
    for (const auto& [name, list] : lists) {
        listRow.Bind(1, order++).BindBlob(2, name).Bind(3, std::int64_t(list->size())).Run();
        int sequence = 0;
        for (auto it = list->begin(); it != list->end();) {
            ar.Restart();
            int count = 0;
            std::size_t largest = 0;
            std::string_view previousClass;
            for (; it != list->end() && count < CProjectFile::kChunkSize &&
                   (count == 0 || ar.GetLength() + largest <= CProjectFile::kChunkBytes);
                 ++it, ++count) {
                const std::size_t start = ar.GetLength();
                // The class name, empty when it is the one before it in the row.
                const std::string_view className = (*it)->GetClassName();
                ar.WriteString(className == previousClass ? std::string_view() : className);
                previousClass = className;
                const auto [body, size] = bodies.Next(turn);
                ar.Write(body, size);
                largest = std::max(largest, ar.GetLength() - start);
            }
            written += count;
            progress.Step(written);
            if (progress.Cancelled()) throw FileFault{IDS_PROJECT_SAVE_CANCELLED, {}};
            chunkRow.BindBlob(1, name)
                .Bind(2, sequence++)
                .Bind(3, count)
                .BindBlob(4, ar.GetStoredBytes(), ar.GetLength())
                .Run();
        }
    }
    references.insert(bodies.GetReferences().begin(), bodies.GetReferences().end());
    return bodies.GetRequiredRevision();
}

void WriteFiles(Database& db, CFileTable& files, CResourceStore& store, const std::set<DWORD>& references) {
    Statement fileRow(db, "INSERT INTO files(id, path, role, ord) VALUES(?, ?, ?, ?)");
    std::set<DWORD> written;
    int order = 0;
    for (const auto& [key, path] : store.GetFileNames()) {
        const DWORD id = files.KeyOf(path);
        if (!written.insert(id).second) continue;
        fileRow.Bind(1, id).BindBlob(2, path).BindText(3, kSourceRole).Bind(4, order++).Run();
    }
    for (DWORD id : references) {
        if (written.count(id)) continue;
        const std::string path = files.NameOf(id);
        if (path.empty())
            db.Fail("a text refers to file number " + std::to_string(id) + ", which has no name");
        fileRow.Bind(1, id).BindBlob(2, path).BindText(3, kReferenceRole).Bind(4, order++).Run();
    }
    Statement includeRow(db, "INSERT INTO includes(includer, sequence, included) VALUES(?, ?, ?)");
    for (const auto& [includer, included] : store.GetIncludeRelations()) {
        int sequence = 0;
        for (const std::string& path : included)
            includeRow.BindBlob(1, includer).Bind(2, sequence++).BindBlob(3, path).Run();
    }
}

void WriteProject(Database& db, CProject& project) {
    Statement meta(db, "INSERT INTO meta(key, value) VALUES(?, ?)");
    meta.BindText(1, "program").BindText(2, "Tramvik").Run();

    Statement row(db, "INSERT INTO project VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    row.BindBlob(1, project.m_strName).BindBlob(2, project.m_strVendor).BindBlob(3, project.m_strVersion);
    row.Bind(4, project.GetSourceLcid()).Bind(5, project.GetTargetLcid());
    row.BindBlob(6, project.m_strTranslationFolder).BindBlob(7, project.m_strSingleFileFolder);
    row.BindBlob(8, project.m_strOutputFolder).Run();

    CProjectDatabase& database = project.GetDatabase();
    Statement counter(db, "INSERT INTO counters(kind, item, value) VALUES(?, ?, ?)");
    for (std::size_t i = 0; i < database.GetCounters().size(); ++i)
        counter.BindText(1, "resource").Bind(2, std::int64_t(i)).Bind(3, database.GetCounters()[i]).Run();
    const CItemCounters& items = database.itemCounters;
    int item = 0;
    for (std::int32_t value :
         {items.dialogControls, items.menuParts, items.accelEntries, items.dlgInitEntries, items.userStrings,
          items.versionBlocks, items.versionValues, items.versionTranslations})
        counter.BindText(1, "item").Bind(2, item++).Bind(3, value).Run();
}

void WriteData(Database& db, const std::map<DataKey, Bytes>& data) {
    Statement dataRow(db, "INSERT INTO data(kind, number, side, bytes) VALUES(?, ?, ?, ?)");
    for (const auto& [key, bytes] : data) {
        const auto& [kind, number, side] = key;
        dataRow.Bind(1, kind).Bind(2, number).Bind(3, side).BindBlob(4, bytes.data(), bytes.size()).Run();
    }
}

// Each leverage source's memory in the bytes of a leverage memory file, in the order of the list; none
// for a source without a memory yet.
using MemoryBytes = std::vector<std::optional<std::string>>;

MemoryBytes FormatMemories(const CLeverageSourceList& sources, const CFileTable& files) {
    MemoryBytes formatted;
    for (const LeverageSourceEntry& entry : sources.entries) {
        const auto* memory = dynamic_cast<const CLeverageMemory*>(entry.memory.get());
        formatted.push_back(memory ? std::optional(memory->GetFileBytes(files)) : std::nullopt);
    }
    return formatted;
}

void WriteLeverageSources(Database& db, const CLeverageSourceList& sources, const MemoryBytes& memories) {
    Statement source(db, "INSERT INTO leverage_sources(ord, name, kind, memory) VALUES(?, ?, ?, ?)");
    for (std::size_t order = 0; order < sources.entries.size(); ++order) {
        const LeverageSourceEntry& entry = sources.entries[order];
        source.Bind(1, std::int64_t(order)).BindBlob(2, entry.name).Bind(3, entry.kind);
        if (memories[order])
            source.BindBlob(4, *memories[order]);
        else
            source.BindNull(4);
        source.Run();
    }
}

static_assert(CProjectFile::FormatForRevision(CTextPiece::kTextPageRevision) == CProjectFile::kFormatVersion,
              "the newest format stores what the newest revision of the bodies' layout adds");

// The format in the file's header, where a reader looks first, and in its meta table.
void WriteFormat(Database& db, int format) {
    const std::string number = std::to_string(format);
    Statement meta(db, "INSERT INTO meta(key, value) VALUES(?, ?)");
    meta.BindText(1, "format").BindText(2, number.c_str()).Run();
    db.Exec(("PRAGMA user_version=" + number + ";").c_str());
}

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Flushes a file or folder to the disk.
bool SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | (folder ? O_DIRECTORY : 0) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The process id in the name of a temporary file of a save of `path` (".<name>.<pid>.<n>.tmp"); 0 for
// any other name.
pid_t TemporaryOwner(const std::string& name, const fs::path& path) {
    const std::string prefix = "." + path.filename().string() + ".";
    const std::string suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dot = middle.find('.');
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dot == std::string::npos || !digits(middle.substr(0, dot)) || !digits(middle.substr(dot + 1)))
        return 0;
    const long long pid = std::stoll(middle.substr(0, dot));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
}

// Removes the temporary files that saves of `path` left when their process was killed; a file of a
// process that still runs (ours among them) stays.
void RemoveStaleTemporaries(const fs::path& path) {
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string(), path);
        if (owner == 0 || owner == ::getpid() || !it->is_regular_file(ec)) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// A new, empty file beside `path` that no one else has.
std::string CreateTemporary(const fs::path& path) {
    // The process's id keeps other processes' files apart; a file of this process already there (a save
    // on another thread) takes the next attempt's number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(1, '.');
        name += path.filename().string();
        name += '.' + std::to_string(::getpid()) + '.' + std::to_string(attempt) + ".tmp";
        const fs::path temp = path.parent_path() / name;
        const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return temp.string();
        }
        if (errno != EEXIST) throw FileFault{IDS_PROJECT_FILE_NOT_SAVED, ErrnoText()};
    }
    throw FileFault{IDS_PROJECT_FILE_NOT_SAVED, ErrnoText(EEXIST)};
}

// Before each step of a save: a failure a test injected there through the application.
void BeginStep(const CRunContext& run, CProjectFile::SaveStep step) {
    const auto& fault = run.App().saveFault;
    if (fault && fault(step)) throw FileFault{IDS_PROJECT_FILE_NOT_SAVED, ErrnoText(EIO)};
}

void Require(bool ok, const std::string& detail) {
    if (!ok) throw FileFault{IDS_PROJECT_FILE_NOT_SAVED, detail};
}

void WriteDatabase(const CRunContext& run, const std::string& temp, CProject& project) {
    Database db(temp, SQLITE_OPEN_READWRITE, IDS_PROJECT_FILE_NOT_SAVED);
    // Private until renamed: no journal, no syncs of its own, no locks taken again. (A cache that holds
    // the whole file made the save two to three times slower than the default cache.)
    db.Exec("PRAGMA page_size=65536; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
            "PRAGMA locking_mode=EXCLUSIVE;");
    db.Exec(("PRAGMA application_id=" + std::to_string(CProjectFile::kApplicationId) + ";").c_str());
    db.Exec("BEGIN");
    db.Exec(kSchema);
    BeginStep(run, CProjectFile::StepWrite);
    std::set<DWORD> references;
    WriteProject(db, project);
    // A memory of many units takes as long to format as the resources of a small project take to
    // write: it is formatted on another thread meanwhile. So are the image and binary data collected
    // (a walk of every resource, which waits for the memory it reads more than it works). The window
    // turns while the save waits for them, also when the resources' write stopped.
    const CLeverageSourceList& sources = project.GetLeverageSources();
    std::future<MemoryBytes> memories = std::async(
        std::launch::async, [&sources, &files = run.Files()] { return FormatMemories(sources, files); });
    std::future<std::map<DataKey, Bytes>> data = std::async(
        std::launch::async, [&project] { return CollectData(project.GetDatabase(), project.GetStore()); });
    CPassProgress waiting(run.App(), 0);
    int revision = 0;
    try {
        revision = WriteResources(run, db, project.GetStore(), references);
    } catch (...) {
        waiting.TurnUntilReady(memories);
        waiting.TurnUntilReady(data);
        throw;
    }
    waiting.TurnUntilReady(memories);
    waiting.TurnUntilReady(data);
    WriteData(db, data.get());
    WriteLeverageSources(db, sources, memories.get());
    const int format = CProjectFile::FormatForRevision(revision);
    WriteFiles(db, run.Files(), project.GetStore(), references);
    WriteFormat(db, format);
    BeginStep(run, CProjectFile::StepCommit);
    db.Exec("COMMIT");
    BeginStep(run, CProjectFile::StepClose);
    db.Close();
}

// The temporary file flushed and renamed over the target, the folder flushed; `temp` is cleared and
// `renamed` set once the target was replaced. Every failure is a FileFault.
void ReplaceTarget(const CRunContext& run, const fs::path& target, std::string& temp, bool& renamed,
                   CProjectSaveTimes* times) {
    const auto t1 = std::chrono::steady_clock::now();
    BeginStep(run, CProjectFile::StepSync);
    Require(SyncPath(temp, false), ErrnoText());
    const double sync = Seconds(t1);
    BeginStep(run, CProjectFile::StepRename);
    Require(::rename(temp.c_str(), target.c_str()) == 0, ErrnoText());
    temp.clear();
    renamed = true;
    const auto t2 = std::chrono::steady_clock::now();
    // The new file is in place; a folder that cannot be flushed is still reported.
    BeginStep(run, CProjectFile::StepSyncFolder);
    Require(SyncPath(target.parent_path().string(), true), ErrnoText());
    if (times) times->sync = sync + Seconds(t2);
}

// The steps of a save: the temporary file written, flushed and renamed over the target, the folder
// flushed. `temp` names the temporary file while it exists; `renamed` tells that the target was replaced.
// Every failure is a FileFault.
void WriteAndReplace(const CRunContext& run, CProject& project, const fs::path& target,
                     const CProjectFileStamp& stamp, std::string& temp, bool& renamed,
                     CProjectSaveTimes* times) {
    try {
        if (stamp.known && CProjectFile::StampOf(target.string()) != stamp)
            throw FileFault{IDS_PROJECT_FILE_CHANGED_ON_DISK, {}};
        BeginStep(run, CProjectFile::StepCreate);
        RemoveStaleTemporaries(target);
        temp = CreateTemporary(target);
        const auto t0 = std::chrono::steady_clock::now();
        WriteDatabase(run, temp, project);
        if (times) times->write = Seconds(t0);
        // The flush and the release of the replaced file (which takes the system a while for a large
        // one) run behind a worker pass's dialog: the window does not stand still meanwhile.
        std::exception_ptr fault;
        run.App().RunWorkerPass(
            [&] {
                try {
                    ReplaceTarget(run, target, temp, renamed, times);
                } catch (...) {
                    fault = std::current_exception();
                }
            },
            IDS_SAVING_PROJECT);
        if (fault) std::rethrow_exception(fault);
    } catch (const FileFault&) {
        throw;
    } catch (const std::exception& e) {
        // A body the archive could not store, memory exhausted, a file system error.
        throw FileFault{IDS_PROJECT_FILE_NOT_SAVED, e.what()};
    }
}

// ---- what an open reads ----

struct Staged {
    int format = CProjectFile::kFormatVersion;
    std::string vendor, version, translationFolder, singleFileFolder, outputFolder;
    LCID sourceLcid = 0, targetLcid = 0;
    std::array<std::int32_t, TypeNone> counters{};
    CItemCounters items;
    std::unique_ptr<CResourceStore> store;
    std::map<DataKey, Bytes> data;
    std::vector<LeverageSourceEntry> leverage;
    std::vector<std::string> missingSources;
};

void ReadProjectRow(Database& db, Staged& staged) {
    Statement row(db,
                  "SELECT vendor, version, source_lcid, target_lcid, translation_folder, "
                  "single_file_folder, output_folder FROM project",
                  "project");
    if (!row.Next()) Damaged("the project row is missing");
    staged.vendor = row.Blob(0);
    staged.version = row.Blob(1);
    staged.sourceLcid = LCID(row.Int(2, 0, kMaxLcid));
    staged.targetLcid = LCID(row.Int(3, 0, kMaxLcid));
    staged.translationFolder = row.Blob(4);
    staged.singleFileFolder = row.Blob(5);
    staged.outputFolder = row.Blob(6);
    if (row.Next()) Damaged("more than one project row");
}

void ReadCounters(Database& db, Staged& staged) {
    Statement row(db, "SELECT kind, item, value FROM counters", "counters");
    std::int32_t* items[] = {&staged.items.dialogControls, &staged.items.menuParts,
                             &staged.items.accelEntries,   &staged.items.dlgInitEntries,
                             &staged.items.userStrings,    &staged.items.versionBlocks,
                             &staged.items.versionValues,  &staged.items.versionTranslations};
    while (row.Next()) {
        const std::string kind = row.Text(0);
        const std::int64_t index = row.Int(1);
        const auto value = std::int32_t(row.Int(2, INT32_MIN, INT32_MAX));
        if (kind == "resource" && index >= 0 && index < std::int64_t(staged.counters.size()))
            staged.counters[std::size_t(index)] = value;
        else if (kind == "item" && index >= 0 && index < std::int64_t(std::size(items)))
            *items[index] = value;
        else
            Damaged("an unknown counter " + kind + " " + std::to_string(index));
    }
}

// Registers the files again and answers the new number of each stored one.
std::unordered_map<DWORD, DWORD> ReadFiles(Database& db, CFileTable& files, Staged& staged) {
    std::unordered_map<DWORD, DWORD> keys;
    Statement row(db, "SELECT id, path, role FROM files ORDER BY ord", "files");
    while (row.Next()) {
        const std::int64_t id = row.Int(0);
        const std::string path = row.Blob(1);
        const std::string role = row.Text(2);
        if (id <= 0 || id > 0xFFFFFFFF || path.empty()) Damaged("a file row without a number or a path");
        if (role != kSourceRole && role != kReferenceRole) Damaged("a file of the unknown role " + role);
        keys[DWORD(id)] = files.KeyOf(path);
        if (role == kSourceRole) {
            staged.store->RegisterSourceFile(path);
            std::error_code ec;
            if (!fs::exists(path, ec)) staged.missingSources.push_back(path);
        }
    }
    Statement include(db, "SELECT includer, included FROM includes ORDER BY includer, sequence DESC",
                      "includes");
    while (include.Next())
        staged.store->RegisterIncludedFile(include.Blob(0), include.Blob(1));
    return keys;
}

// Where the resources of a stored list go in the store, found once for the list.
struct ListPlace {
    explicit ListPlace(std::string listName) : name(std::move(listName)) {
        if (name == kConditionalList || name == kDuplicatesList) {
            conditional = name == kConditionalList;
            duplicates = name == kDuplicatesList;
        } else if (name.rfind(kUserListPrefix, 0) == 0) {
            type = TypeUserResource;
            userType = name.substr(std::strlen(kUserListPrefix));
        } else {
            for (const CResourceKindInfo& kind : GetResourceKinds())
                if (kind.listName && name == kind.listName) type = kind.type;
            if (type == TypeNone) unknown = true;
        }
    }
    // Whether the list takes the resource.
    bool Takes(const CResourceObject& resource) const {
        return !unknown && (type == TypeNone || resource.GetTypeCode() == type);
    }
    void File(CResourceStore& store, std::unique_ptr<CResourceObject> resource) const {
        if (type == TypeUserResource)
            store.FileNewResource(resource.release(), false, false, userType);
        else
            store.FileNewResource(resource.release(), duplicates, conditional);
    }

    std::string name;
    bool conditional = false, duplicates = false, unknown = false;
    int type = TypeNone; // the kind the list takes; TypeNone: any (the conditional and duplicates lists)
    std::string userType;
};

using Resources = std::vector<std::unique_ptr<CResourceObject>>;

// Decodes one row of a list (`count` resources in `body`) into `resources`, each made in the arena in
// force on this thread with its parts.
void DecodeRow(const ListPlace& list, std::int64_t count, const BYTE* body, std::size_t size,
               const std::unordered_map<DWORD, DWORD>& keys, int format, Resources& resources) {
    const std::string& name = list.name;
    CArchive ar(body, size);
    ar.SetCompactNumbers(format >= CProjectFile::kFirstCompactFormat);
    ar.SetReferenceMap(&keys);
    // Each resource takes more than a byte: a count beyond the bytes is damage, not an allocation.
    if (count < 0 || std::uint64_t(count) > ar.GetRemaining())
        Damaged("a row of the list " + name + " counts " + std::to_string(count) + " resources");
    resources.reserve(std::size_t(count));
    // The class names are read where the row's bytes are; a kind is looked up when the name changes.
    std::string_view className;
    const CResourceKindInfo* kind = nullptr;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string_view stored = ar.ReadStringView();
        // Compact rows name the class of a resource only when it differs from the one before it.
        if (i == 0 || ((!stored.empty() || !ar.HasCompactNumbers()) && stored != className)) {
            className = stored;
            kind = FindResourceKindOfClass(className);
        }
        if (!kind) Damaged("the unknown resource class " + std::string(className) + " in the list " + name);
        resources.push_back(kind->create());
        resources.back()->ReadBody(ar);
        if (!list.Takes(*resources.back())) Damaged("a " + std::string(className) + " in the list " + name);
    }
    if (ar.GetRemaining() != 0) Damaged("bytes after the last resource of a row of the list " + name);
}

// The rows of an open's resources, decoded on helper threads while this thread reads the next rows from
// the file and files the decoded ones in the stored order. Each helper makes its resources and their
// parts in an arena of its own, which the store keeps. A row's bytes are copied for its helper, and
// only a few rows wait at a time, so that the open holds hardly more than the rows being decoded.
// Without helpers a row is decoded when it is added, in the store's arena.
class RowDecoders {
public:
    static constexpr std::int64_t kFewestRowsForHelpers = 16;

    RowDecoders(int helpers, const std::unordered_map<DWORD, DWORD>& keys, int format, CResourceStore& store)
        : m_keys(keys), m_format(format), m_store(store) {
        for (int i = 0; i < helpers; ++i) {
            auto arena = std::make_shared<CArena>();
            store.KeepArena(arena);
            try {
                m_threads.emplace_back([this, arena] { Run(*arena); });
            } catch (const std::system_error&) {
                break; // no more threads to be had: the helpers there are decode every row
            }
        }
    }
    ~RowDecoders() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    RowDecoders(const RowDecoders&) = delete;
    RowDecoders& operator=(const RowDecoders&) = delete;

    // Hands a row of `list` over (the list stays while the rows are read); files the oldest rows first
    // while too many wait. A row that could not be decoded throws its fault when its turn to be filed comes.
    void Add(const ListPlace& list, std::int64_t count, const BYTE* body, std::size_t size) {
        if (m_threads.empty()) {
            Resources resources;
            const CArenaScope parts(m_store.GetArena());
            DecodeRow(list, count, body, size, m_keys, m_format, resources);
            File(list, resources);
            return;
        }
        while (Waiting() >= m_threads.size() * kRowsWaitingPerHelper)
            FileOldest();
        Row row;
        row.list = &list;
        row.count = count;
        row.body.assign(body, body + size);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_rows.push_back(std::move(row));
        }
        m_work.notify_one();
    }
    // Files the oldest row once it is decoded; false when no row waits.
    bool FileOldest() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_rows.empty()) return false;
        m_done.wait(lock, [this] { return m_rows.front().done; });
        Row row = std::move(m_rows.front());
        m_rows.pop_front();
        --m_next;
        lock.unlock();
        if (row.fault) std::rethrow_exception(row.fault);
        File(*row.list, row.resources);
        return true;
    }
    // Files every row that waits.
    void FileAll() {
        while (FileOldest()) {
        }
    }

private:
    static constexpr std::size_t kRowsWaitingPerHelper = 2;

    struct Row {
        const ListPlace* list = nullptr;
        std::int64_t count = 0;
        Bytes body;
        Resources resources;
        std::exception_ptr fault;
        bool done = false;
    };

    std::size_t Waiting() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_rows.size();
    }
    void File(const ListPlace& list, Resources& resources) {
        for (std::unique_ptr<CResourceObject>& resource : resources)
            list.File(m_store, std::move(resource));
    }
    // A helper: decodes the next row no other helper took, until the rows are read.
    void Run(CArena& arena) {
        const CArenaScope parts(arena);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_stop || m_next < m_rows.size(); });
            if (m_stop) return;
            Row& row = m_rows[m_next++]; // stays where it is while other rows come and go
            lock.unlock();
            try {
                DecodeRow(*row.list, row.count, row.body.data(), row.body.size(), m_keys, m_format,
                          row.resources);
            } catch (...) {
                row.fault = std::current_exception();
            }
            lock.lock();
            row.done = true;
            m_done.notify_one();
        }
    }

    const std::unordered_map<DWORD, DWORD>& m_keys;
    const int m_format;
    CResourceStore& m_store;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::deque<Row> m_rows; // in the stored order, the oldest first
    std::size_t m_next = 0; // the first row of m_rows no helper took yet
    bool m_stop = false;
};

// Whether the user asked the progress dialog of the open to stop it. The dialog is only asked, never
// given the events to handle: the read may run on a thread of its own.
bool OpenCancelled(const CRunContext& run) {
    const CProgressSink* progress = run.App().GetProgress();
    return progress && progress->IsCancelled();
}

// The rows of every list in order, through one prepared query; each row's body is read where SQLite holds
// it (in its page, for a row that fits in one) and decoded beside the reading of the next ones.
void ReadResources(const CRunContext& run, Database& db, const std::unordered_map<DWORD, DWORD>& keys,
                   Staged& staged) {
    // Counted in the rows' index, without reading the rows: their bodies are read once, by their lists'
    // queries.
    Statement totals(db, "SELECT COUNT(*) FROM resources");
    const std::int64_t rows = totals.Next() ? totals.Int(0) : 0;
    Statement list(db, "SELECT name, count FROM lists ORDER BY ord", "lists");
    Statement chunk(db, "SELECT count, body FROM resources WHERE list = ? ORDER BY sequence", "resources");
    // A small project's few rows are decoded here, in the store's own arena, sooner than helpers would
    // start.
    std::deque<ListPlace> places; // each stays while rows of it wait
    RowDecoders decoders(rows >= RowDecoders::kFewestRowsForHelpers ? HelperThreads() : 0, keys,
                         staged.format, *staged.store);
    while (list.Next()) {
        const ListPlace& place = places.emplace_back(list.Blob(0));
        const std::int64_t expected = list.Int(1, 0, INT32_MAX);
        std::int64_t read = 0;
        chunk.BindBlob(1, place.name);
        while (chunk.Next()) {
            const std::int64_t count = chunk.Int(0);
            const auto [body, size] = chunk.BlobView(1);
            decoders.Add(place, count, body, size);
            read += count;
            // A Cancel stops the read between two rows; the project is left as it was.
            if (OpenCancelled(run)) throw FileFault{IDS_PROJECT_OPEN_CANCELLED, {}};
        }
        chunk.Reset();
        // The faults of the list's rows come before what is wrong with the list as a whole.
        decoders.FileAll();
        if (read != expected)
            Damaged("the list " + place.name + " holds " + std::to_string(read) + " resources instead of " +
                    std::to_string(expected));
    }
    // Each list held what it counts: a row of no list is all that can be left.
    Statement outside(db, "SELECT COUNT(*) FROM resources WHERE list NOT IN (SELECT name FROM lists)");
    if (outside.Next() && outside.Int(0) != 0) Damaged("resources outside the listed lists");
}

// The memory of a leverage source from its stored bytes: a glossary for a source made from one (kind
// 0), a leverage memory for any other.
std::unique_ptr<ILeverageMemory> ReadMemory(CFileTable& files, const LeverageSourceEntry& entry,
                                            const std::string& bytes) {
    std::unique_ptr<CLeverageMemory> memory;
    if (entry.kind == kGlossarySourceKind)
        memory = std::make_unique<CGlossary>(0, 0);
    else
        memory = std::make_unique<CLeverageMemory>();
    std::string error;
    if (!memory->RestoreFileBytes(bytes, "the memory of the leverage source " + entry.name, files, error))
        Damaged(error);
    return memory;
}

void ReadDataAndSources(Database& db, CFileTable& files, Staged& staged) {
    Statement data(db, "SELECT kind, number, side, bytes FROM data", "data");
    while (data.Next())
        staged.data[{int(data.Int(0, 0, TypeNone - 1)), std::int32_t(data.Int(1, INT32_MIN, INT32_MAX)),
                     int(data.Int(2, kSourceSide, kTargetSide))}] = data.BlobBytes(3);
    Statement source(db, "SELECT name, kind, memory FROM leverage_sources ORDER BY ord", "leverage_sources");
    while (source.Next()) {
        LeverageSourceEntry entry;
        entry.name = source.Blob(0);
        entry.kind = int(source.Int(1, INT32_MIN, INT32_MAX));
        if (!source.IsNull(2)) entry.memory = ReadMemory(files, entry, source.Blob(2));
        staged.leverage.push_back(std::move(entry));
    }
}

// The resources take their source data back (targets stay in the storage until they are asked for).
void GiveSourceData(CResourceStore& store, const std::map<DataKey, Bytes>& data) {
    const auto lists = ListsOf(store);
    for (const auto& [name, list] : lists)
        for (CResourceObject* r : *list) {
            auto it = data.find({r->GetTypeCode(), r->GetNumber(), kSourceSide});
            if (it == data.end()) continue;
            r->SetSourceData(it->second);
        }
}

// How many resources the save's flag update clears between two looks at the clock (a look costs as much
// as the clear of a resource whose flags are up to date).
constexpr std::size_t kClearsPerTurn = 64;

// The modified flags of resources and of their items (menu parts, accelerator entries, strings of user
// and version resources), cleared before a save writes the bodies and set again when it fails.
class ModifiedFlags : private CItemMarkVisitor {
public:
    // Runs UpdateFlags on a modified resource and clears its flag and its items' flags.
    void Clear(CResourceObject& r) {
        if (r.IsModified()) {
            r.UpdateFlags();
            r.SetModified(false);
            m_resources.push_back(&r);
        }
        r.VisitItemMarks(*this);
    }
    // Sets every flag Clear cleared.
    void Restore() {
        for (CResourceObject* r : m_resources)
            r->SetModified(true);
        for (bool* flag : m_flags)
            *flag = true;
        for (const auto& [flag, value] : m_counts)
            *flag = value;
    }

private:
    void Mark(bool& flag) override {
        if (!flag) return;
        flag = false;
        m_flags.push_back(&flag);
    }
    void Mark(int& flag) override {
        if (!flag) return;
        m_counts.emplace_back(&flag, flag);
        flag = 0;
    }
    std::vector<CResourceObject*> m_resources;
    std::vector<bool*> m_flags;
    std::vector<std::pair<int*, int>> m_counts;
};

// The first `count` bytes of a file (fewer when it is shorter, none when it cannot be read).
std::string ReadHead(const std::string& path, std::size_t count) {
    std::string head(count, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = ::read(fd, head.data(), count);
    ::close(fd);
    head.resize(got > 0 ? std::size_t(got) : 0);
    return head;
}

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// A file shorter than the pages its header counts was cut short (copied or written only in part). The
// header's page count holds when the change counter it was written with is the file's (offsets 92, 24).
void CheckWhole(const unsigned char* header, std::size_t got, std::uint64_t size) {
    if (got < kSqliteHeaderBytes) Damaged("the file is cut short within its header");
    const std::uint32_t sizeField = BigEndian(header + 16, 2);
    const std::uint64_t pageSize = sizeField == 1 ? 65536 : sizeField;
    const std::uint64_t pages = BigEndian(header + 28, 4);
    const bool counted = pages != 0 && BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return; // SQLite reports a bad page size
    if (size % pageSize == 0 && (!counted || size >= pageSize * pages)) return;
    const std::uint64_t whole = counted ? pageSize * pages : (size / pageSize + 1) * pageSize;
    Damaged(
        "the file is cut short: it holds " + std::to_string(size) + " bytes of the " + std::to_string(whole) +
        " its header gives, as after a copy or a transfer that stopped early; open a complete copy of the "
        "project, such as a backup");
}

// The first bytes of the file say whether it can be a project at all.
void CheckHeader(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw FileFault{IDS_PROJECT_FILE_CANNOT_OPEN, ErrnoText(ENOENT)};
    if (!fs::is_regular_file(status)) throw FileFault{IDS_PROJECT_FILE_NOT_A_PROJECT, "not a regular file"};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileFault{IDS_PROJECT_FILE_CANNOT_OPEN, ErrnoText()};
    unsigned char header[kSqliteHeaderBytes] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got == 0) throw FileFault{IDS_PROJECT_FILE_NOT_A_PROJECT, "the file is empty"};
    if (got < ssize_t(sizeof kSqliteMagic) || std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0)
        throw FileFault{IDS_PROJECT_FILE_NOT_A_PROJECT, "not a database"};
    CheckWhole(header, std::size_t(got), std::uint64_t(fs::file_size(path, ec)));
}

// A change another program left unfinished beside the file: a hot rollback journal (its header still
// valid) or a write-ahead log with changes. An open would have to write to take either in, and ours
// writes nothing, so the project is refused with what was found.
void CheckUnfinishedChange(const std::string& path) {
    static const unsigned char kJournalMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    constexpr std::uintmax_t kWalHeaderBytes = 32;
    std::error_code ec;
    const std::string journal = path + "-journal";
    if (fs::is_regular_file(journal, ec)) {
        const std::string head = ReadHead(journal, sizeof kJournalMagic);
        if (head.size() == sizeof kJournalMagic && std::memcmp(head.data(), kJournalMagic, head.size()) == 0)
            throw FileFault{IDS_PROJECT_FILE_UNFINISHED_CHANGE, journal};
    }
    const std::string wal = path + "-wal";
    if (fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > kWalHeaderBytes && !ec)
        throw FileFault{IDS_PROJECT_FILE_UNFINISHED_CHANGE, wal};
}

// The file as an SQLite URI that opens it immutable: read as it is, with no lock, journal, log or shared
// memory file made beside it (whatever journal mode its header gives).
std::string ImmutableUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::strchr("/-._~", ch)) {
            uri += ch;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// An open reads every page once, in order: a small cache is enough (the default one raised the open's peak
// memory above the parse's).
constexpr const char* kReadCacheSize = "PRAGMA cache_size=-512";

// The problems SQLite's own check found, after the line that names the database.
void CheckStructure(Database& db) {
    constexpr int kShownProblems = 3;
    Statement check(db, "PRAGMA quick_check");
    std::string problems;
    int shown = 0;
    while (check.Next()) {
        const std::string line = check.Text(0);
        if (line == "ok") return;
        if (line.rfind("***", 0) == 0 || shown == kShownProblems) continue;
        problems += (shown++ ? "; " : "") + line;
    }
    Damaged("its database structure is broken (" + (problems.empty() ? std::string("no detail") : problems) +
            "); open a backup copy of the project");
}

// SQLite's check of the file's structure, which reads every page once more, on a connection and a thread
// of its own beside the read. What it finds stands before whatever the read met (the read of a broken
// file may fail in another way first), as when the check ran before the read.
class StructureCheck {
public:
    explicit StructureCheck(const std::string& path) {
        try {
            m_thread = std::thread([this, uri = ImmutableUri(path)] { Run(uri); });
        } catch (const std::system_error&) {
            Run(ImmutableUri(path)); // no thread to be had: the check runs first
        }
    }
    ~StructureCheck() {
        if (m_thread.joinable()) m_thread.join();
    }
    StructureCheck(const StructureCheck&) = delete;
    StructureCheck& operator=(const StructureCheck&) = delete;

    // Waits for the check; throws what it found.
    void Finish() {
        if (m_thread.joinable()) m_thread.join();
        if (m_fault) std::rethrow_exception(std::exchange(m_fault, nullptr));
    }

private:
    void Run(const std::string& uri) {
        try {
            Database db(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, IDS_PROJECT_FILE_DAMAGED);
            db.Exec(kReadCacheSize);
            CheckStructure(db);
        } catch (...) {
            m_fault = std::current_exception();
        }
    }

    std::thread m_thread;
    std::exception_ptr m_fault;
};

// Everything the file holds, from a database of the format `format`.
Staged ReadContents(const CRunContext& run, Database& db, int format) {
    Staged staged;
    staged.format = format;
    ReadProjectRow(db, staged);
    staged.store = std::make_unique<CResourceStore>(staged.sourceLcid, false);
    staged.store->SetTargetLanguage(staged.targetLcid);
    ReadCounters(db, staged);
    const std::unordered_map<DWORD, DWORD> keys = ReadFiles(db, run.Files(), staged);
    try {
        ReadResources(run, db, keys, staged);
    } catch (const CArchiveException& e) {
        Damaged(e.what());
    }
    ReadDataAndSources(db, run.Files(), staged);
    GiveSourceData(*staged.store, staged.data);
    return staged;
}

Staged ReadDatabase(const CRunContext& run, const std::string& path) {
    CheckHeader(path);
    CheckUnfinishedChange(path);
    Database db(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, IDS_PROJECT_FILE_DAMAGED);
    db.Exec(kReadCacheSize);
    if (PragmaValue(db, "PRAGMA application_id") != CProjectFile::kApplicationId)
        throw FileFault{IDS_PROJECT_FILE_NOT_A_PROJECT, "another program's database"};
    const std::int64_t version = PragmaValue(db, "PRAGMA user_version");
    if (version > CProjectFile::kFormatVersion) throw FileFault{IDS_PROJECT_FILE_NEWER, {}, int(version)};
    if (version < 1) Damaged("no format version");
    StructureCheck check(path);
    Staged staged;
    try {
        staged = ReadContents(run, db, int(version));
    } catch (...) {
        check.Finish();
        throw;
    }
    check.Finish();
    return staged;
}

std::string Message(const FileFault& fault, const std::string& path) {
    const std::string text = LoadResString(fault.messageId);
    if (fault.messageId == IDS_PROJECT_FILE_NEWER)
        return resmodel::Format(text.c_str(), path.c_str(), fault.version, CProjectFile::kFormatVersion);
    if (fault.messageId == IDS_PROJECT_FILE_CHANGED_ON_DISK)
        return resmodel::Format(text.c_str(), path.c_str());
    if (fault.messageId == IDS_PROJECT_FILE_UNFINISHED_CHANGE)
        return resmodel::Format(text.c_str(), path.c_str(), fault.detail.c_str(), fault.detail.c_str());
    return resmodel::Format(text.c_str(), path.c_str(), fault.detail.c_str());
}

} // namespace

CProjectFileStamp CProjectFile::StampOf(const std::string& path) {
    CProjectFileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.known = true;
    stamp.size = std::uint64_t(st.st_size);
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    return stamp;
}

bool CProjectFile::Save(const CRunContext& run, CProject& project, const std::string& path,
                        CProjectFileStamp& stamp, std::string& error, CProjectSaveTimes* times) {
    const fs::path target = fs::absolute(path);
    // What the save clears once it succeeded: the bodies are written as they will be then.
    ModifiedFlags modified;
    const auto lists = ListsOf(project.GetStore());
    // The flags of every resource are brought up to date first: after a pass over the whole project that
    // is a walk of its own, between whose steps the window turns.
    CPassProgress turning(run.App(), 0);
    std::size_t cleared = 0;
    for (const auto& [name, list] : lists)
        for (CResourceObject* r : *list) {
            modified.Clear(*r);
            if (++cleared % kClearsPerTurn == 0) turning.Turn();
        }
    std::string temp;
    bool renamed = false;
    try {
        WriteAndReplace(run, project, target, stamp, temp, renamed, times);
    } catch (const FileFault& fault) {
        if (!temp.empty()) ::unlink(temp.c_str());
        modified.Restore();
        error = Message(fault, target.string());
        // Renamed but the folder not flushed: the new file is there (and ours), though it may not last.
        if (renamed) stamp = StampOf(target.string());
        return false;
    }
    project.m_bModified = false;
    project.GetLeverageSources().changed = false;
    stamp = StampOf(target.string());
    return true;
}

bool CProjectFile::Load(const CRunContext& run, CProject& project, const std::string& path,
                        CProjectFileStamp& stamp, std::string& error) {
    const fs::path source = fs::absolute(path);
    Staged staged;
    CProjectFileStamp before = StampOf(source.string());
    RemoveStaleTemporaries(source);
    try {
        staged = ReadDatabase(run, source.string());
    } catch (const FileFault& fault) {
        error = Message(fault, source.string());
        return false;
    } catch (const std::exception& e) {
        error = Message(FileFault{IDS_PROJECT_FILE_DAMAGED, e.what()}, source.string());
        return false;
    }
    CProjectDatabase& database = project.GetDatabase();
    project.ReplaceStore(std::move(staged.store));
    project.m_strName = source.stem().string();
    project.m_strFolder = source.parent_path().string() + "/";
    project.m_strVendor = staged.vendor;
    project.m_strVersion = staged.version;
    project.m_strTranslationFolder = staged.translationFolder;
    project.m_strSingleFileFolder = staged.singleFileFolder;
    project.m_strOutputFolder = staged.outputFolder;
    database.RestoreState(staged.counters, staged.items, std::move(staged.data));
    project.GetLeverageSources().entries = std::move(staged.leverage);
    project.GetLeverageSources().changed = false;
    project.m_bNoSourceFiles = project.GetStore().GetFileNames().empty();
    project.m_bModified = false;
    project.RefreshFilterIndex();
    for (const std::string& missing : staged.missingSources)
        LogMessage(run,
                   resmodel::Format(LoadResString(IDS_PROJECT_FILE_MISSING_SOURCE).c_str(), missing.c_str()));
    stamp = before;
    return true;
}
