/*
 * Gives file names numeric keys through two maps, one from the upper-cased name to the key, the
 * other from the key to the name as first spelled. One mutex guards both maps and the remembered
 * comparison; it is not recursive, so the methods that take it don't call one another.
 */
#include "platform/core/filetable.h"

#include "platform/core/asciicase.h"

namespace {

// The name after the last folder separator of a path.
std::string_view FileNamePartOf(std::string_view path) {
    // Either separator counts: a path that ends in one gives an empty name.
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace

CFileTable& ProgramFileTable() {
    static CFileTable table;
    return table;
}

DWORD CFileTable::KeyOf(const std::string& fileName) {
    std::string upper = AsciiUpper(fileName);
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_keyOfName.find(upper);
    if (it != m_keyOfName.end()) return it->second;
    // Entries are never removed, so the size plus one is the next unused key; the first is 1,
    // which leaves 0 for Find to mean not registered.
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

bool CFileTable::HaveSameFileNamePart(DWORD a, DWORD b) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // The remembered answer serves the keys in this order only; the same two swapped are compared
    // anew.
    if (m_lastPair.known && m_lastPair.a == a && m_lastPair.b == b) return m_lastPair.same;
    const auto first = m_nameOfKey.find(a), second = m_nameOfKey.find(b);
    auto nameOf = [this](auto it) {
        return it == m_nameOfKey.end() ? std::string_view() : std::string_view(it->second);
    };
    // The views point into the map's strings, so the comparison stays under the lock.
    const bool same = EqualsNoCaseAscii(FileNamePartOf(nameOf(first)), FileNamePartOf(nameOf(second)));
    // A registered name never changes; a key not yet registered may still be given one.
    if (first != m_nameOfKey.end() && second != m_nameOfKey.end()) m_lastPair = {a, b, same, true};
    return same;
}
