// Fuzz target: the project file. A valid project (the fixture of the current format, or a copy of it
// with fewer resources) has one of its stored values replaced by the input, which also chooses the
// value and its type: the first two bytes pick a cell of any table of the fixture, the third the type
// (blob, text, integer, real or null), the rest is the value. The copy is opened read-only as the
// program opens a project. The open either succeeds or refuses with a message, it gives back all the
// memory SQLite took for it, and the file's bytes on disk are as they were before it.
#include <sanitizer/asan_interface.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/runcontext.h"
#include "project/project.h"
#include "project/projectdatabase.h"
#include "project/projectfile.h"
#include "tests/fuzz/readerfuzz.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* block);

namespace {

// SQLite's memory comes from the C library's allocator beside the sanitizer's, whose bookkeeping was
// half the time the open spends in SQLite. SQLite itself is not instrumented; what our code reads or
// writes of its memory is still checked: each block has a poisoned margin after it and is poisoned once
// freed. SQLite counts the memory in use, so a leak of its objects is seen (the leak check does not
// look into this memory).
class CSqliteMemory {
public:
    static void Install() {
        static const sqlite3_mem_methods methods = {Malloc,  Free, Realloc,  Size,
                                                    Roundup, Init, Shutdown, nullptr};
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK ||
            sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) != SQLITE_OK)
            readerfuzz::Fail("SQLite's memory cannot be set up");
    }

private:
    static constexpr std::size_t kHeader = 16; // the size, and the blocks stay aligned as malloc's
    static constexpr std::size_t kMargin = 32;

    static void* Malloc(int size) {
        const std::size_t n = std::size_t(size);
        auto* raw = static_cast<unsigned char*>(__libc_malloc(kHeader + n + kMargin));
        if (!raw) return nullptr;
        ASAN_UNPOISON_MEMORY_REGION(raw, kHeader + n);
        *reinterpret_cast<std::size_t*>(raw) = n;
        ASAN_POISON_MEMORY_REGION(raw + kHeader + n, kMargin);
        return raw + kHeader;
    }
    static void Free(void* block) {
        if (!block) return;
        unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
        ASAN_POISON_MEMORY_REGION(raw + kHeader, BlockSize(block));
        __libc_free(raw);
    }
    static void* Realloc(void* block, int size) {
        void* moved = Malloc(size);
        if (moved && block) std::memcpy(moved, block, std::min(BlockSize(block), std::size_t(size)));
        if (moved) Free(block);
        return moved;
    }
    static std::size_t BlockSize(const void* block) {
        return *reinterpret_cast<const std::size_t*>(static_cast<const unsigned char*>(block) - kHeader);
    }
    static int Size(void* block) { return block ? int(BlockSize(block)) : 0; }
    static int Roundup(int size) { return (size + 7) & ~7; }
    static int Init(void*) { return SQLITE_OK; }
    static void Shutdown(void*) {}
};

// One extra coverage counter per cell changed: libFuzzer keeps a seed for every cell (each holds the
// cell's own value, so that the open alone would give them all the same coverage) and an input that
// reaches a cell no other input changed.
constexpr std::size_t kCellCounters = 1024;
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t g_cellCounters[kCellCounters];

struct CCell {
    std::string table;
    std::string column;
    sqlite3_int64 rowid;
};

template <class Row> void Each(sqlite3* db, const std::string& sql, Row row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        readerfuzz::Fail(std::string("the fixture query failed: ") + sqlite3_errmsg(db));
    while (sqlite3_step(s) == SQLITE_ROW)
        row(s);
    sqlite3_finalize(s);
}

std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(s, column))) : std::string();
}

sqlite3* OpenImage(const std::string& bytes) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), copy);
    if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        readerfuzz::Fail("the project fixture is not a database");
    return db;
}

// The bytes of a database in memory, as they are until it changes.
std::string_view Serialized(sqlite3* db) {
    sqlite3_int64 length = 0;
    const unsigned char* bytes = sqlite3_serialize(db, "main", &length, SQLITE_SERIALIZE_NOCOPY);
    if (!bytes) readerfuzz::Fail("the changed fixture cannot be read");
    return std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(length));
}

// One project, open once in memory with a prepared change for each cell. After each change its image
// is taken and the project's bytes are written back under SQLite (as another process would change the
// file: SQLite sees its change counter differ and drops its cached pages, the schema stays as parsed),
// so every input starts from the project as it is without reading it in and parsing its schema again.
class CImage {
public:
    CImage(std::string bytes, std::size_t cells) : m_bytes(std::move(bytes)), m_updates(cells) {
        m_db = OpenImage(m_bytes);
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file);
        if (!m_file || !m_file->pMethods) readerfuzz::Fail("the fixture in memory has no file");
    }
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() {
        for (sqlite3_stmt* s : m_updates)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    sqlite3* Database() const { return m_db; }

    // The project's bytes with the cell `index` set by `input` (its first byte the type, the rest the
    // value), until Restore; empty when SQLite refuses the value (a constraint of the table).
    std::string_view Changed(std::size_t index, const CCell& cell, const std::uint8_t* input,
                             std::size_t size) {
        sqlite3_stmt* s = Update(index, cell);
        if (!s) return std::string_view();
        const int type = input[0] & 7;
        const std::string value(reinterpret_cast<const char*>(input) + 1, size - 1);
        if (type < 4)
            sqlite3_bind_blob(s, 1, value.data(), int(value.size()), SQLITE_STATIC);
        else if (type == 4)
            sqlite3_bind_text(s, 1, value.data(), int(value.size()), SQLITE_STATIC);
        else if (type == 5)
            sqlite3_bind_int64(s, 1, std::strtoll(value.c_str(), nullptr, 0));
        else if (type == 6)
            sqlite3_bind_double(s, 1, std::strtod(value.c_str(), nullptr));
        else
            sqlite3_bind_null(s, 1);
        const bool changed = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return changed ? Serialized(m_db) : std::string_view();
    }

    // The project's own bytes written back, and the file cut to their length.
    void Restore() const {
        const sqlite3_io_methods& io = *m_file->pMethods;
        if (io.xWrite(m_file, m_bytes.data(), int(m_bytes.size()), 0) != SQLITE_OK ||
            io.xTruncate(m_file, sqlite3_int64(m_bytes.size())) != SQLITE_OK)
            readerfuzz::Fail("the fixture cannot be set back");
    }

private:
    // The change of a cell, prepared on first use; null when SQLite refuses the statement.
    sqlite3_stmt* Update(std::size_t index, const CCell& cell) {
        if (!m_updates[index]) {
            const std::string sql = "UPDATE \"" + cell.table + "\" SET \"" + cell.column +
                                    "\" = ? WHERE rowid = " + std::to_string(cell.rowid);
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_updates[index], nullptr);
        }
        return m_updates[index];
    }

    std::string m_bytes;
    sqlite3* m_db = nullptr;
    sqlite3_file* m_file = nullptr;
    std::vector<sqlite3_stmt*> m_updates;
};

// The fixture (the project of the current format) and projects made from it with fewer resources: most
// of an open's time goes to decoding the resources, and a value changed decodes alike whatever else
// the project holds. A resource row and the row of its list are changed in a copy that holds that list
// alone; the project's settings, counters and leverage sources in a copy with no resources; files,
// includes and image data (which the resources name) in the fixture itself. A copy the program would
// not open is not used: the fixture stands in for it.
class CFixture {
public:
    explicit CFixture(const std::string& scratch) {
        const std::string bytes =
            readerfuzz::ReadBytes(std::string(TRAMVIK_FUZZ_FIXTURES) + "/project/format" +
                                  std::to_string(CProjectFile::kFormatVersion) + ".loc");
        if (bytes.empty()) readerfuzz::Fail("the project fixture is missing");
        sqlite3* fixture = OpenImage(bytes);
        std::vector<std::string> tables;
        Each(fixture, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
             [&](sqlite3_stmt* s) { tables.push_back(Text(s, 0)); });
        for (const std::string& table : tables) {
            std::vector<std::string> columns;
            Each(fixture, "SELECT name FROM pragma_table_info('" + table + "')",
                 [&](sqlite3_stmt* s) { columns.push_back(Text(s, 0)); });
            Each(fixture, "SELECT rowid FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt* s) {
                for (const std::string& column : columns)
                    m_cells.push_back({table, column, sqlite3_column_int64(s, 0)});
            });
        }
        if (m_cells.empty()) readerfuzz::Fail("the project fixture holds no values");
        m_images.push_back(std::make_unique<CImage>(bytes, m_cells.size()));
        const std::size_t none = Trimmed(bytes, nullptr, scratch);
        std::map<std::string, std::size_t> ofList;
        Each(fixture, "SELECT DISTINCT list FROM resources", [&](sqlite3_stmt* s) {
            const std::string list = Text(s, 0);
            ofList[list] = Trimmed(bytes, &list, scratch);
        });
        for (const CCell& cell : m_cells) {
            std::size_t image = kFixture;
            if (cell.table == "resources" || cell.table == "lists") {
                const std::string column = cell.table == "resources" ? "list" : "name";
                Each(fixture,
                     "SELECT " + column + " FROM " + cell.table +
                         " WHERE rowid = " + std::to_string(cell.rowid),
                     [&](sqlite3_stmt* s) {
                         const auto it = ofList.find(Text(s, 0));
                         image = it != ofList.end() ? it->second : none;
                     });
            } else if (cell.table != "files" && cell.table != "includes" && cell.table != "data") {
                image = none;
            }
            m_imageOf.push_back(image);
        }
        sqlite3_close(fixture);
    }

    // A project with one cell set by `input`, until Restore; empty when SQLite refuses the value.
    std::string_view Changed(const std::uint8_t* data, std::size_t size) {
        const std::size_t index = (std::size_t(data[0]) << 8 | data[1]) % m_cells.size();
        ++g_cellCounters[index % kCellCounters];
        m_changed = m_images[m_imageOf[index]].get();
        return m_changed->Changed(index, m_cells[index], data + 2, size - 2);
    }
    // The project last changed as it was.
    void Restore() const { m_changed->Restore(); }

private:
    static constexpr std::size_t kFixture = 0;

    // The image of the fixture with the resources of `list` alone (none when null), as the index of its
    // image; the fixture's when the program does not open it.
    std::size_t Trimmed(const std::string& bytes, const std::string* list, const std::string& scratch) {
        sqlite3* db = OpenImage(bytes);
        for (const char* sql : {"DELETE FROM resources WHERE list IS NOT ?",
                                "UPDATE lists SET count = 0 WHERE name IS NOT ?"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            if (list) sqlite3_bind_blob(s, 1, list->data(), int(list->size()), SQLITE_STATIC);
            if (!s || sqlite3_step(s) != SQLITE_DONE) readerfuzz::Fail("the fixture cannot be trimmed");
            sqlite3_finalize(s);
        }
        std::string trimmed(Serialized(db));
        sqlite3_close(db);
        readerfuzz::WriteBytes(scratch, trimmed);
        CProject project;
        if (!project.GetDatabase().Open(CRunContext(RunServicesOf(readerfuzz::Context().app)), scratch))
            return kFixture;
        m_images.push_back(std::make_unique<CImage>(std::move(trimmed), m_cells.size()));
        return m_images.size() - 1;
    }

    std::vector<CCell> m_cells;
    std::vector<std::unique_ptr<CImage>> m_images; // the fixture first
    std::vector<std::size_t> m_imageOf;            // for each cell
    CImage* m_changed = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CSqliteMemory::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    readerfuzz::Context().Reset();
    static const std::string path = readerfuzz::ScratchFile("project.loc");
    static CFixture fixture(path);
    const std::string_view image = fixture.Changed(data, size);
    if (image.empty()) return 0;
    readerfuzz::WriteBytes(path, image);
    struct stat before {};
    stat(path.c_str(), &before);
    const sqlite3_int64 inUse = sqlite3_memory_used();
    {
        CProject project;
        if (!project.GetDatabase().Open(CRunContext(RunServicesOf(readerfuzz::Context().app)), path) &&
            project.GetDatabase().GetLastError().empty())
            readerfuzz::Fail("the open refused the project without a message");
    }
    if (sqlite3_memory_used() != inUse)
        readerfuzz::Fail("the open left " + std::to_string(sqlite3_memory_used() - inUse) +
                         " bytes of SQLite's memory in use");
    struct stat after {};
    stat(path.c_str(), &after);
    static std::string onDisk;
    readerfuzz::ReadBytes(path, onDisk);
    const bool unchanged = after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && onDisk == image;
    fixture.Restore();
    if (!unchanged) readerfuzz::Fail("the open changed the project file");
    return 0;
}
