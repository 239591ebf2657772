/*
 * Keeps a short list of project paths in memory and mirrors it to the profile. Add and Remove
 * change the vector and then call Save, so the profile follows each change; Load rebuilds the
 * vector from the profile and writes nothing back.
 */
#include "shell/recentfilelist.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/registry/profile.h"

namespace fs = std::filesystem;

namespace {

std::string EntryName(int index) {
    return "File" + std::to_string(index + 1);
}

} // namespace

std::string CRecentFileList::Canonical(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return fs::absolute(path).lexically_normal().string();
    return canonical.string();
}

void CRecentFileList::Load() {
    m_entries.clear();
    // All four names are tried, so a gap such as an empty File2 does not hide File3.
    for (int i = 0; i < kSize; ++i) {
        const std::string entry = GetProfileString(kSection, EntryName(i));
        if (!entry.empty() && std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end())
            m_entries.push_back(entry);
    }
}

void CRecentFileList::Save() const {
    // After a removal from four entries to three, File4 is deleted here; left in place, the next
    // Load would bring it back.
    for (int i = 0; i < kSize; ++i) {
        if (i < int(m_entries.size()))
            WriteProfileString(kSection, EntryName(i), m_entries[std::size_t(i)]);
        else
            DeleteProfileEntry(kSection, EntryName(i));
    }
}

void CRecentFileList::Add(const std::string& path) {
    const std::string entry = Canonical(path);
    if (entry.empty()) return;
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    m_entries.insert(m_entries.begin(), entry);
    if (m_entries.size() > std::size_t(kSize)) m_entries.resize(kSize);
    Save();
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= int(m_entries.size())) return;
    m_entries.erase(m_entries.begin() + index);
    Save();
}
