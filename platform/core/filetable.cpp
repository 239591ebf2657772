#include "platform/core/filetable.h"

#include "platform/core/asciicase.h"

CFileTable& ProgramFileTable() {
    static CFileTable table;
    return table;
}

DWORD CFileTable::KeyOf(const std::string& fileName) {
    std::string upper = AsciiUpper(fileName);
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_keyOfName.find(upper);
    if (it != m_keyOfName.end()) return it->second;
    const DWORD key = static_cast<DWORD>(m_keyOfName.size() + 1);
    m_keyOfName.emplace(std::move(upper), key);
    m_nameOfKey.emplace(key, fileName);
    return key;
}

DWORD CFileTable::Find(const std::string& fileName) const {
    const std::string upper = AsciiUpper(fileName);
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_keyOfName.find(upper);
    return it == m_keyOfName.end() ? 0 : it->second;
}

bool CFileTable::HasName(DWORD key) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_nameOfKey.find(key);
    return it != m_nameOfKey.end() && !it->second.empty();
}

std::string CFileTable::NameOf(DWORD key) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_nameOfKey.find(key);
    return it == m_nameOfKey.end() ? std::string() : it->second;
}
