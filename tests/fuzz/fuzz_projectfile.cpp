// Fuzz target: the project file. A valid project (the fixture of the current format) has one of its
// stored values replaced by the input, which also chooses the value and its type: the first two bytes
// pick a cell of any table, the third the type (blob, text, integer, real or null), the rest is the
// value. The copy is opened read-only as the program opens a project. The open either succeeds or
// refuses with a message, and the file's bytes on disk are as they were before it.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/project.h"
#include "project/projectdatabase.h"
#include "tests/fuzz/readerfuzz.h"

namespace {

// One extra coverage counter per cell changed: libFuzzer keeps a seed for every cell (each holds the
// cell's own value, so that the open alone would give them all the same coverage) and an input that
// reaches a cell no other input changed.
constexpr std::size_t kCellCounters = 1024;
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t g_cellCounters[kCellCounters];

// The fixture, open once in memory with a prepared change for each cell. After each change its image
// is taken and the fixture's bytes are written back under SQLite (as another process would change the
// file: SQLite sees its change counter differ and drops its cached pages, the schema stays as parsed),
// so every input starts from the fixture as it is without reading it in and parsing its schema again.
class CFixture {
public:
    CFixture() {
        const std::string bytes =
            readerfuzz::ReadBytes(std::string(TRAMVIK_FUZZ_FIXTURES) + "/project/format2.loc");
        if (bytes.empty()) readerfuzz::Fail("the project fixture is missing");
        m_fixture = bytes;
        m_db = OpenImage(bytes);
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file);
        if (!m_file || !m_file->pMethods) readerfuzz::Fail("the fixture in memory has no file");
        std::vector<std::string> tables;
        Each(m_db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
             [&](sqlite3_stmt* s) { tables.push_back(Text(s, 0)); });
        for (const std::string& table : tables) {
            std::vector<std::string> columns;
            Each(m_db, "SELECT name FROM pragma_table_info('" + table + "')",
                 [&](sqlite3_stmt* s) { columns.push_back(Text(s, 0)); });
            Each(m_db, "SELECT rowid FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt* s) {
                for (const std::string& column : columns)
                    m_cells.push_back({table, column, sqlite3_column_int64(s, 0)});
            });
        }
        if (m_cells.empty()) readerfuzz::Fail("the project fixture holds no values");
        m_updates.resize(m_cells.size());
    }
    CFixture(const CFixture&) = delete;
    CFixture& operator=(const CFixture&) = delete;
    ~CFixture() {
        for (sqlite3_stmt* s : m_updates)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    // The fixture's bytes with one cell set by `input`; empty when SQLite refuses the value (a
    // constraint of the table).
    std::string Changed(const std::uint8_t* data, std::size_t size) {
        const std::size_t index = (std::size_t(data[0]) << 8 | data[1]) % m_cells.size();
        ++g_cellCounters[index % kCellCounters];
        sqlite3_stmt* s = Update(index);
        if (!s) return std::string();
        const int type = data[2] & 7;
        const std::string value(reinterpret_cast<const char*>(data) + 3, size - 3);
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
        if (!changed) return std::string();
        std::string image = Image();
        Restore();
        return image;
    }

private:
    struct CCell {
        std::string table;
        std::string column;
        sqlite3_int64 rowid;
    };

    static sqlite3* OpenImage(const std::string& bytes) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), copy);
        if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
            readerfuzz::Fail("the project fixture is not a database");
        return db;
    }

    // The change of a cell, prepared on first use; null when SQLite refuses the statement.
    sqlite3_stmt* Update(std::size_t index) {
        if (!m_updates[index]) {
            const CCell& cell = m_cells[index];
            const std::string sql = "UPDATE \"" + cell.table + "\" SET \"" + cell.column +
                                    "\" = ? WHERE rowid = " + std::to_string(cell.rowid);
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_updates[index], nullptr);
        }
        return m_updates[index];
    }

    // The bytes of the fixture in memory as the change left them.
    std::string Image() const {
        sqlite3_int64 length = 0;
        const unsigned char* bytes = sqlite3_serialize(m_db, "main", &length, SQLITE_SERIALIZE_NOCOPY);
        if (!bytes) readerfuzz::Fail("the changed fixture cannot be read");
        return std::string(reinterpret_cast<const char*>(bytes), std::size_t(length));
    }

    // The fixture's own bytes written back, and the file cut to their length.
    void Restore() const {
        const sqlite3_io_methods& io = *m_file->pMethods;
        if (io.xWrite(m_file, m_fixture.data(), int(m_fixture.size()), 0) != SQLITE_OK ||
            io.xTruncate(m_file, sqlite3_int64(m_fixture.size())) != SQLITE_OK)
            readerfuzz::Fail("the fixture cannot be set back");
    }

    template <class Row> static void Each(sqlite3* db, const std::string& sql, Row row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            readerfuzz::Fail(std::string("the fixture query failed: ") + sqlite3_errmsg(db));
        while (sqlite3_step(s) == SQLITE_ROW)
            row(s);
        sqlite3_finalize(s);
    }
    static std::string Text(sqlite3_stmt* s, int column) {
        const unsigned char* text = sqlite3_column_text(s, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

    std::string m_fixture;
    sqlite3* m_db = nullptr;
    sqlite3_file* m_file = nullptr;
    std::vector<CCell> m_cells;
    std::vector<sqlite3_stmt*> m_updates;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    readerfuzz::Context().Reset();
    static CFixture fixture;
    static const std::string path = readerfuzz::ScratchFile("project.loc");
    const std::string image = fixture.Changed(data, size);
    if (image.empty()) return 0;
    readerfuzz::WriteBytes(path, image);
    struct stat before {};
    stat(path.c_str(), &before);
    {
        CProject project;
        if (!project.GetDatabase().Open(path) && project.GetDatabase().GetLastError().empty())
            readerfuzz::Fail("the open refused the project without a message");
    }
    struct stat after {};
    stat(path.c_str(), &after);
    if (after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
        readerfuzz::ReadBytes(path) != image)
        readerfuzz::Fail("the open changed the project file");
    return 0;
}
