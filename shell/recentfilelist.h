#pragma once
// The recent-file list of the File menu: at most four project files, most recent first, each once (by
// its canonical path), kept in the profile section "Recent File List" as "File1" to "File4".
#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr int kSize = 4;
    static constexpr const char* kSection = "Recent File List";

    // Reads the entries from the profile (empty and repeated entries are dropped).
    void Load();
    // Writes the entries to the profile; entries past the last are removed there.
    void Save() const;
    // Puts the file first (its canonical path when it exists), dropping an earlier entry of the same file
    // and the oldest entry past the size; then saves.
    void Add(const std::string& path);
    // Removes the entry at `index` and saves.
    void Remove(int index);
    const std::vector<std::string>& GetEntries() const { return m_entries; }

    // The path by which a file is kept: canonical when the file is there, else absolute and normal.
    static std::string Canonical(const std::string& path);

private:
    std::vector<std::string> m_entries;
};
