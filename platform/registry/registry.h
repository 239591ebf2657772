#pragma once
// A hierarchical key/value store standing in for the Windows registry, kept in ONE file
// ($TRAMVIK_CONFIG_HOME/registry.dat when that variable is set, else $XDG_CONFIG_HOME/Ostrel/registry.dat,
// else ~/.config/Ostrel/registry.dat), written atomically (temporary file + rename). Key paths use
// backslashes and start with a root name: "HKEY_CURRENT_USER\\Software\\Ostrel\\Tramvik\\Options",
// "HKEY_CLASSES_ROOT\\CLSID\\{...}\\InprocServer32". Key and value names compare without regard to case
// (as on Windows) and keep their spelling. The default value of a key has the empty name. Keys nest 512
// levels deep at most (as on Windows): a deeper key is not created, and a file holding one is damaged.
//
// Every Set*/Create*/Delete* writes the file unless a batch is open (BeginBatch/EndBatch); the result is
// false when the change could not be made or the file could not be written (LastError tells why; the
// change stays in memory and is written by the next successful write). A damaged file is loaded as an
// empty store and kept aside as "<file>.bad"; when it cannot be kept aside the store refuses to write.
// Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRegistry {
public:
    enum class ValueType { String, Dword, Binary };

    static CRegistry& Instance();         // the process-wide store, loaded on first use
    explicit CRegistry(std::string file); // a store on a given file (tests)
    ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // The file the process-wide store uses, from the environment as described above.
    static std::string DefaultFilePath();
    // Switches this store to another file and loads it (false as Reload).
    bool Open(std::string file);
    const std::string& FilePath() const;

    bool Reload(); // re-read the file (another process may have written it)
    bool Flush();  // write now (atomic); false + message text on failure
    const std::string& LastError() const;
    // How many times this store wrote its file (for checks).
    std::size_t WriteCount() const;

    // Writes are kept in memory until the outermost EndBatch, which writes once.
    void BeginBatch();
    bool EndBatch();

    bool CreateKey(std::string_view path);
    bool KeyExists(std::string_view path) const;
    bool DeleteKey(std::string_view path); // with all sub-keys and values
    bool SetString(std::string_view key, std::string_view name, std::string_view value);
    bool SetDword(std::string_view key, std::string_view name, uint32_t value);
    bool SetBinary(std::string_view key, std::string_view name, const std::vector<uint8_t>& value);
    std::optional<std::string> GetString(std::string_view key, std::string_view name) const;
    std::optional<uint32_t> GetDword(std::string_view key, std::string_view name) const;
    std::optional<std::vector<uint8_t>> GetBinary(std::string_view key, std::string_view name) const;
    std::optional<ValueType> GetValueType(std::string_view key, std::string_view name) const;
    bool DeleteValue(std::string_view key, std::string_view name);
    std::vector<std::string> EnumValueNames(std::string_view key) const; // stored order
    std::vector<std::string> EnumSubKeys(std::string_view key) const;    // stored order

    struct Key;

private:
    bool LoadLocked();
    bool WriteLocked();
    bool CommitLocked();
    Key* FindLocked(std::string_view path) const;
    void ForgetLastFound() const;
    Key* CreateLocked(std::string_view path);
    bool SetValueLocked(std::string_view key, std::string_view name, ValueType type, std::string data);

    mutable std::mutex m_mutex;
    std::string m_file;
    std::unique_ptr<Key> m_root;
    std::string m_lastError;
    int m_batchDepth = 0;
    std::size_t m_writes = 0;
    bool m_refuseWrites = false; // a damaged file could not be kept aside
    // The path found last and the key of each of its parts, with the end of the part in the path: a walk
    // that asks for a key's sub-keys, then their siblings, finds each one from its parent.
    mutable std::string m_lastPath;
    mutable std::vector<std::pair<std::size_t, Key*>> m_lastFound;
};
