/*
 * Keeps a tree of named keys with typed values in memory and mirrors it to one text file. Loading
 * parses the file line by line into Key objects. A change finds or creates its key, alters the
 * tree and then writes the whole tree to a temporary file renamed over the old one, unless an open
 * batch holds the write back. The functions ending in Locked expect the caller to hold m_mutex. A
 * file that could neither be read nor set aside blocks writing until a later load succeeds in one
 * or the other.
 */
#include "platform/registry/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/core/asciicase.h"
#include "platform/core/hexdigit.h"

// File layout (text, one record a line, bytes escaped so that every line is plain):
//   Tramvik registry 1
//   K <key path>                 a key, its parents listed before it
//   S <name>\t<text>             a string value of the last key
//   D <name>\t<decimal>          a 32-bit value
//   B <name>\t<hex digits>       a binary value
//   E                            end of file (a file without it is damaged)
// In names, paths and texts a backslash, tab, carriage return, line feed and every byte below 0x20 or
// 0x7F are written as \\, \t, \r, \n and \xHH. Key paths separate their parts with a tab.
// Keys nest kMaxKeyDepth deep at most (as in the Windows registry): a deeper key is not created, and a file
// that holds one is damaged. So a key's path line stays short and a write takes time in proportion to the
// settings.

struct CRegistry::Key {
    // One type is in use at a time; SetValueLocked empties the field the new type does not use.
    struct Value {
        std::string name;
        ValueType type = ValueType::String;
        std::string data;   // string and binary values
        uint32_t dword = 0; // 32-bit values
    };
    // Keeps the spelling it was created with; only lookups ignore case.
    std::string name;
    // Held by pointer so that a Key stays at its address when the list grows: the index and the
    // lookup caches keep plain Key pointers.
    std::vector<std::unique_ptr<Key>> subKeys; // stored order
    // Held by value, so a pointer to a Value is good only until a value is added or removed.
    std::vector<Value> values;                 // stored order

    Key* Find(std::string_view n) const;
    Key* Add(std::string n);
    bool Remove(std::string_view n);
    Value* FindValue(std::string_view n);
    Value& AddValue(std::string n);
    bool RemoveValue(std::string_view n);

private:
    // Names hashed and compared without regard to case, so that a name is looked up as it is given.
    struct FoldedHash {
        using is_transparent = void;
        // Must fold case just as FoldedEqual does: two names that compare equal need the same
        // hash, or the map would miss one of them.
        std::size_t operator()(std::string_view s) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    template <class T> using Index = std::unordered_map<std::string, T, FoldedHash, FoldedEqual>;

    // The sub-keys and the positions of the values by their names.
    Index<Key*> m_keyIndex;
    // Positions rather than pointers, since the values move when their list grows; RemoveValue has
    // to renumber them.
    Index<std::size_t> m_valueIndex;
};

namespace {

// Compared with the whole first line on loading, so a changed text makes existing files count as
// damaged.
const char kHeader[] = "Tramvik registry 1";
constexpr std::size_t kMaxKeyDepth = 512;

// The parts of a key path; empty parts (doubled or trailing backslashes) are skipped.
std::vector<std::string_view> SplitPath(std::string_view path) {
    // The parts are views into path, which must outlive them. "A\\B\" with its doubled and
    // trailing backslashes gives A and B.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// How many of the parts of `last` `path` begins with, given where each part of `last` ends in it (the
// first of each pair): the text before that end is the same, and a part of `path` ends there too. The
// text is compared a run at a time, fewest runs first: a path may be long.
template <class Parts>
std::size_t SharedParts(const Parts& lastParts, std::string_view path, std::string_view last,
                        char separator) {
    std::size_t shared = 0;
    std::size_t most = lastParts.size();
    while (shared < most) {
        // Rounding up keeps mid above shared; with shared 2 and most 3, rounding down would try 2
        // again without end. For "A\B\D" after "A\B\C" the ends are 1, 3 and 5: mid 2 matches
        // "A\B", mid 3 fails, and two parts are shared.
        const std::size_t mid = (shared + most + 1) / 2;
        const std::size_t end = lastParts[mid - 1].first;
        if (end <= path.size() && std::memcmp(path.data(), last.data(), end) == 0)
            shared = mid;
        else
            most = mid - 1;
    }
    // Before the last shared part the separators are those of `last`; after it `path` must part too.
    if (shared > 0) {
        // Equal text is not enough: "A\Bx" begins with "A\B", but its second part goes on with x,
        // so only A is shared. One step back suffices, because the earlier parts end at separators
        // inside the text that matched.
        const std::size_t end = lastParts[shared - 1].first;
        if (end != path.size() && path[end] != separator) --shared;
    }
    return shared;
}

std::string Escape(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable in the file. A byte
            // 0x1F becomes \x1F.
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

// The reverse of Escape. On a false result out holds only the part decoded so far and must not be
// used.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 'x': {
            // Both digits must lie inside the text: in "\x1F" i stands at 1, and the last digit at
            // 3 is still below the size 4.
            if (i + 2 >= s.size()) return false;
            int hi = HexDigitValue(s[i + 1]), lo = HexDigitValue(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

} // namespace

std::size_t CRegistry::Key::FoldedHash::operator()(std::string_view s) const {
    // FNV-1a over the upper-cased bytes.
    std::size_t hash = 14695981039346656037ull;
    for (char c : s)
        hash = (hash ^ static_cast<unsigned char>(AsciiUpperChar(c))) * 1099511628211ull;
    return hash;
}

bool CRegistry::Key::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsNoCaseAscii(a, b);
}

CRegistry::Key* CRegistry::Key::Find(std::string_view n) const {
    auto it = m_keyIndex.find(n);
    return it == m_keyIndex.end() ? nullptr : it->second;
}

// Does not look for an existing name; callers call Find first, as a second key of the same name
// would not get into the index.
CRegistry::Key* CRegistry::Key::Add(std::string n) {
    subKeys.push_back(std::make_unique<Key>());
    Key* sub = subKeys.back().get();
    sub->name = std::move(n);
    m_keyIndex.emplace(sub->name, sub);
    return sub;
}

bool CRegistry::Key::Remove(std::string_view n) {
    auto it = m_keyIndex.find(n);
    if (it == m_keyIndex.end()) return false;
    // The pointer is taken before the index entry goes; it then finds the owning element, whose
    // erasure frees the key with all its sub-keys.
    const Key* sub = it->second;
    m_keyIndex.erase(it);
    subKeys.erase(
        std::find_if(subKeys.begin(), subKeys.end(), [&](const auto& k) { return k.get() == sub; }));
    return true;
}

CRegistry::Key::Value* CRegistry::Key::FindValue(std::string_view n) {
    auto it = m_valueIndex.find(n);
    return it == m_valueIndex.end() ? nullptr : &values[it->second];
}

CRegistry::Key::Value& CRegistry::Key::AddValue(std::string n) {
    // The position is taken before the list grows, so it is that of the new value. As with Add,
    // the name must not exist yet.
    m_valueIndex.emplace(n, values.size());
    values.emplace_back();
    values.back().name = std::move(n);
    return values.back();
}

bool CRegistry::Key::RemoveValue(std::string_view n) {
    auto it = m_valueIndex.find(n);
    if (it == m_valueIndex.end()) return false;
    const std::size_t at = it->second;
    m_valueIndex.erase(it);
    values.erase(values.begin() + std::ptrdiff_t(at));
    // The values behind the gap moved down by one. Removing b from a, b, c puts c at position 1,
    // and its index entry changes from 2 to 1.
    for (std::size_t i = at; i < values.size(); ++i)
        m_valueIndex.find(values[i].name)->second = i;
    return true;
}

CRegistry& CRegistry::Instance() {
    static CRegistry store(DefaultFilePath());
    return store;
}

// The first variable that is set and not empty decides; without any of the three the path falls
// below the temporary folder.
std::string CRegistry::DefaultFilePath() {
    const char* home = std::getenv("TRAMVIK_CONFIG_HOME");
    if (home && *home) return std::string(home) + "/registry.dat";
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/Ostrel/registry.dat";
    const char* user = std::getenv("HOME");
    std::string base = user && *user ? std::string(user) : std::filesystem::temp_directory_path().string();
    return base + "/.config/Ostrel/registry.dat";
}

CRegistry::CRegistry(std::string file) : m_file(std::move(file)), m_root(std::make_unique<Key>()) {
    std::lock_guard lock(m_mutex);
    // The constructor cannot return the result, so a failed load shows only in LastError and in
    // refused writes.
    LoadLocked();
}

CRegistry::~CRegistry() = default;

bool CRegistry::Open(std::string file) {
    std::lock_guard lock(m_mutex);
    m_file = std::move(file);
    // A batch begun on the former file does not carry over, and changes it had not written yet go
    // with the old tree.
    m_batchDepth = 0;
    return LoadLocked();
}

const std::string& CRegistry::FilePath() const {
    return m_file;
}

const std::string& CRegistry::LastError() const {
    return m_lastError;
}

// Drops what is in memory, changes held back by a batch included, and leaves the batch depth as it
// is.
bool CRegistry::Reload() {
    std::lock_guard lock(m_mutex);
    return LoadLocked();
}

bool CRegistry::LoadLocked() {
    // The cached pointers belong to the tree that the next line frees, so they have to go first.
    ForgetLastFound();
    m_root = std::make_unique<Key>();
    m_refuseWrites = false;
    m_lastError.clear();

    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (!std::filesystem::exists(m_file, ec)) return true; // no settings yet: an empty store
        m_lastError = "The settings file \"" + m_file + "\" cannot be read: " + ErrnoText(errno);
        m_refuseWrites = true; // do not replace a file we could not read
        return false;
    }

    // Leaves an empty tree and moves the file aside, so that the next save can create a new one
    // without losing the old content. A rename replaces an earlier ".bad" file. When it fails,
    // saving is blocked instead.
    auto damaged = [&](std::size_t lineNo, const std::string& why) {
        m_root = std::make_unique<Key>();
        std::string bad = m_file + ".bad";
        std::error_code ec;
        std::filesystem::rename(m_file, bad, ec);
        m_lastError = "The settings file \"" + m_file + "\" is damaged (line " + std::to_string(lineNo) +
                      ": " + why + "); the settings start empty";
        if (ec) {
            m_refuseWrites = true;
            m_lastError += ", and the damaged file could not be kept as \"" + bad + "\" (" + ec.message() +
                           "), so it will not be overwritten";
        } else {
            m_lastError += "; the damaged file was kept as \"" + bad + "\"";
        }
        return false;
    };

    std::string line;
    std::size_t lineNo = 0;
    if (!std::getline(in, line) || line != kHeader) return damaged(1, "not a settings file");
    ++lineNo;
    Key* current = nullptr;
    bool ended = false;
    std::string name, text;
    // The last key line's path and the key of each of its parts, with the end of the part in the path: a
    // key follows its parent, and the parts its path shares with the line before are the same keys.
    std::string lastPath;
    // The parts' ends serve SharedParts, and the keys give the point where the walk down the tree
    // resumes.
    std::vector<std::pair<std::size_t, Key*>> lastKeys;
    while (std::getline(in, line)) {
        ++lineNo;
        if (ended) return damaged(lineNo, "data after the end mark");
        if (line == "E") {
            ended = true;
            continue;
        }
        if (line.size() < 2 || line[1] != ' ') return damaged(lineNo, "unknown record");
        const char tag = line[0];
        std::string_view body = std::string_view(line).substr(2);
        if (tag == 'K') {
            // For the path A, B after the line for A, one part is kept and only B is looked up, so
            // a long list of deep keys is not walked from the root for each line.
            const std::size_t kept = SharedParts(lastKeys, body, lastPath, '\t');
            lastKeys.resize(kept);
            Key* k = kept ? lastKeys.back().second : m_root.get();
            // Steps over the tab behind the kept parts. When the line repeats the last path, start
            // lies past its end and the loop does not run: the same key becomes current again.
            std::size_t start = kept ? lastKeys.back().first + 1 : 0;
            // depth is the level of the part about to be read: with two parts kept, the first new
            // one is at level 3.
            for (std::size_t depth = kept + 1; start <= body.size(); ++depth) {
                if (depth > kMaxKeyDepth)
                    return damaged(lineNo,
                                   "a key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels");
                std::size_t end = body.find('\t', start);
                if (end == std::string_view::npos) end = body.size();
                // An empty part, as from a doubled tab, is damage here, whereas SplitPath skips
                // empty parts in a caller's path.
                if (!Unescape(body.substr(start, end - start), name) || name.empty())
                    return damaged(lineNo, "bad key path");
                Key* sub = k->Find(name);
                // A parent that had no line of its own is created here rather than treated as
                // damage.
                if (!sub) sub = k->Add(name);
                k = sub;
                lastKeys.emplace_back(end, k);
                start = end + 1;
            }
            current = k;
            lastPath.assign(body);
            continue;
        }
        if (!current) return damaged(lineNo, "value outside a key");
        // Escape writes a tab inside a name as \t, so the first raw tab is the end of the name.
        std::size_t tab = body.find('\t');
        if (tab == std::string_view::npos || !Unescape(body.substr(0, tab), name))
            return damaged(lineNo, "bad value name");
        std::string_view data = body.substr(tab + 1);
        Key::Value v;
        if (tag == 'S') {
            if (!Unescape(data, v.data)) return damaged(lineNo, "bad text");
            v.type = ValueType::String;
        } else if (tag == 'D') {
            // Ten digits at most keep the sum far within 64 bits, so the range test after the loop
            // sees the true number: 4294967295 passes and 4294967296 is refused.
            if (data.empty() || data.size() > 10) return damaged(lineNo, "bad number");
            uint64_t n = 0;
            for (char c : data) {
                if (c < '0' || c > '9') return damaged(lineNo, "bad number");
                n = n * 10 + static_cast<uint64_t>(c - '0');
            }
            if (n > 0xFFFFFFFFull) return damaged(lineNo, "bad number");
            v.type = ValueType::Dword;
            v.dword = static_cast<uint32_t>(n);
        } else if (tag == 'B') {
            if (data.size() % 2) return damaged(lineNo, "bad binary data");
            for (std::size_t i = 0; i < data.size(); i += 2) {
                int hi = HexDigitValue(data[i]), lo = HexDigitValue(data[i + 1]);
                if (hi < 0 || lo < 0) return damaged(lineNo, "bad binary data");
                v.data += static_cast<char>(hi * 16 + lo);
            }
            v.type = ValueType::Binary;
        } else {
            return damaged(lineNo, "unknown record");
        }
        // When a key lists a name twice, the later line wins, with its spelling and type, at the
        // place of the first.
        Key::Value* stored = current->FindValue(name);
        if (!stored) stored = &current->AddValue(name);
        v.name = name;
        *stored = std::move(v);
    }
    // A read error is told apart from damage before the end mark is tested: the file may be sound,
    // so it is neither renamed nor overwritten.
    if (in.bad()) {
        m_root = std::make_unique<Key>();
        m_lastError = "The settings file \"" + m_file + "\" cannot be read: " + ErrnoText(errno);
        m_refuseWrites = true;
        return false;
    }
    // Without the end mark, a file cut off exactly at the end of a line would pass as complete.
    if (!ended) return damaged(lineNo, "the file is cut short");
    return true;
}

namespace {

// The tags and separators must match what LoadLocked parses. A number is written in decimal, so
// the file does not depend on the machine's byte order.
void WriteValue(std::ostringstream& out, const CRegistry::Key::Value& v) {
    switch (v.type) {
    case CRegistry::ValueType::String:
        out << "S " << Escape(v.name) << "\t" << Escape(v.data) << "\n";
        break;
    case CRegistry::ValueType::Dword:
        out << "D " << Escape(v.name) << "\t" << v.dword << "\n";
        break;
    case CRegistry::ValueType::Binary: {
        static const char hex[] = "0123456789ABCDEF";
        out << "B " << Escape(v.name) << "\t";
        for (char c : v.data) {
            unsigned char b = static_cast<unsigned char>(c);
            out << hex[b >> 4] << hex[b & 15];
        }
        out << "\n";
        break;
    }
    }
}

// Every key below the root, each before its sub-keys, depth first without recursion: a stack of the keys
// whose sub-keys are being written, each with its path and its next sub-key.
void WriteKeys(std::ostringstream& out, const CRegistry::Key& root) {
    struct Open {
        const CRegistry::Key* key;
        std::string path;
        std::size_t next;
    };
    // The root has no line of its own; its empty path makes the first level start without a tab.
    std::vector<Open> open{{&root, std::string(), 0}};
    while (!open.empty()) {
        Open& top = open.back();
        // All sub-keys of this key are written, so the walk goes back to its parent.
        if (top.next == top.key->subKeys.size()) {
            open.pop_back();
            continue;
        }
        // next advances before the push below, which may move the entries and leave top dangling;
        // top must not be used after it.
        const CRegistry::Key& sub = *top.key->subKeys[top.next++];
        std::string path = top.path.empty() ? Escape(sub.name) : top.path + "\t" + Escape(sub.name);
        out << "K " << path << "\n";
        for (const auto& v : sub.values)
            WriteValue(out, v);
        open.push_back({&sub, std::move(path), 0});
    }
}

} // namespace

bool CRegistry::WriteLocked() {
    if (m_refuseWrites) {
        m_lastError = "The settings are not saved: the settings file \"" + m_file +
                      "\" could not be read or kept aside and is left as it is";
        return false;
    }
    std::ostringstream out;
    out << kHeader << "\n";
    WriteKeys(out, *m_root);
    out << "E\n";
    // The whole text is built before the disk is touched.
    const std::string bytes = out.str();

    namespace fs = std::filesystem;
    const fs::path target(m_file);
    std::error_code ec;
    // The error is not examined here: if the folder is missing, mkstemp fails and supplies the
    // message.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    // Placed beside the target so that the rename stays within one file system and replaces the
    // file in a single step.
    std::string tmpl = m_file + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        m_lastError = "The settings cannot be saved in \"" + m_file + "\": " + ErrnoText(errno);
        return false;
    }
    // Only the owner may read or write the settings; the mode stays with the file through the
    // rename.
    fchmod(fd, 0600);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    int err = 0;
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop goes on with the rest; an
        // interrupted call is repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            err = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the settings' name does not come to stand for content
    // that has not reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The descriptor is closed even after an earlier failure, but the first error is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmpl.c_str(), m_file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    // The old settings file is still in place on this path; only the temporary file is removed.
    if (!ok) {
        ::unlink(tmpl.c_str());
        m_lastError = "The settings cannot be saved in \"" + m_file + "\": " + ErrnoText(err);
        return false;
    }
    // A successful save also clears a message left by the load, so a caller that wants that one
    // must read it earlier.
    m_lastError.clear();
    ++m_writes;
    return true;
}

std::size_t CRegistry::WriteCount() const {
    std::lock_guard lock(m_mutex);
    // Counts completed saves only; refused and failed ones leave the number as it is.
    return m_writes;
}

bool CRegistry::Flush() {
    std::lock_guard lock(m_mutex);
    // Writes even inside a batch and leaves the batch open.
    return WriteLocked();
}

bool CRegistry::CommitLocked() {
    // Inside a batch, true means only that the change is in memory; a write error comes out at
    // EndBatch.
    return m_batchDepth > 0 ? true : WriteLocked();
}

void CRegistry::BeginBatch() {
    std::lock_guard lock(m_mutex);
    ++m_batchDepth;
}

bool CRegistry::EndBatch() {
    std::lock_guard lock(m_mutex);
    if (m_batchDepth > 0) --m_batchDepth;
    // Batches nest, and only the outermost end writes: from depth 2 the first call goes to 1 and
    // returns true. The write takes place even when nothing changed.
    return CommitLocked();
}

CRegistry::Key* CRegistry::FindLocked(std::string_view path) const {
    // Starts from the keys found last time, since calls often ask for the same section in a row.
    // The cache compares exact text, so a path in another case takes the way through the index. It
    // is changed by const readers too, which is why they also need the lock.
    const std::size_t kept = SharedParts(m_lastFound, path, m_lastPath, '\\');
    m_lastFound.resize(kept);
    // Starts on the separator behind the kept part, which the loop sees as an empty part and
    // skips. For "A\B\D" after "A\B\C" start is 3, then 4, and only D is looked up.
    std::size_t start = kept ? m_lastFound.back().first : 0;
    Key* k = kept ? m_lastFound.back().second : m_root.get();
    while (k && start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            k = k->Find(path.substr(start, end - start));
            if (k) m_lastFound.emplace_back(end, k);
        }
        start = end + 1;
    }
    // The text is cut to the parts that were found, so that it matches the cached keys. After a
    // miss on D, "A\B" stays cached.
    m_lastPath.assign(path.substr(0, m_lastFound.empty() ? 0 : m_lastFound.back().first));
    // A path without parts gives null, so the root is never handed out as a key.
    return m_lastFound.empty() ? nullptr : k;
}

// Has to run before keys are freed. Adding keys does not call for it, because existing keys keep
// their address and misses are not cached.
void CRegistry::ForgetLastFound() const {
    m_lastPath.clear();
    m_lastFound.clear();
}

CRegistry::Key* CRegistry::CreateLocked(std::string_view path) {
    auto parts = SplitPath(path);
    if (parts.empty()) {
        m_lastError = "A registry key needs a name";
        return nullptr;
    }
    // Tested before the first key is added, so a path that is too deep leaves no part of itself
    // behind.
    if (parts.size() > kMaxKeyDepth) {
        m_lastError = "A registry key nests " + std::to_string(kMaxKeyDepth) + " levels deep at most";
        return nullptr;
    }
    Key* k = m_root.get();
    // Missing parents are created on the way, and existing keys keep their spelling.
    for (auto part : parts) {
        Key* sub = k->Find(part);
        if (!sub) sub = k->Add(std::string(part));
        k = sub;
    }
    return k;
}

bool CRegistry::CreateKey(std::string_view path) {
    std::lock_guard lock(m_mutex);
    // An existing key returns at once without rewriting the file, so asking for it repeatedly
    // costs only a lookup.
    if (FindLocked(path)) return true;
    if (!CreateLocked(path)) return false;
    return CommitLocked();
}

bool CRegistry::KeyExists(std::string_view path) const {
    std::lock_guard lock(m_mutex);
    return FindLocked(path) != nullptr;
}

bool CRegistry::DeleteKey(std::string_view path) {
    std::lock_guard lock(m_mutex);
    // The removal may free keys the cache points to, so it is cleared up front; the walk below
    // goes by the index alone.
    ForgetLastFound();
    auto parts = SplitPath(path);
    if (parts.empty()) return false;
    Key* parent = m_root.get();
    // Stops one part short, because the last key is removed through its parent.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = parent->Find(parts[i]);
        if (!parent) return false;
    }
    // A missing key gives false without a write.
    return parent->Remove(parts.back()) && CommitLocked();
}

// Creates the key and the value as needed. When the save fails the result is false, but the new
// value stays in memory and goes out with the next successful write.
bool CRegistry::SetValueLocked(std::string_view key, std::string_view name, ValueType type,
                               std::string data) {
    Key* k = CreateLocked(key);
    if (!k) return false;
    Key::Value* v = k->FindValue(name);
    if (!v) v = &k->AddValue(std::string(name));
    v->type = type;
    if (type == ValueType::Dword) {
        // For a 32-bit value data must hold its four bytes in the machine's own order, as SetDword
        // packs them; this lets one function serve the three types.
        std::memcpy(&v->dword, data.data(), sizeof v->dword);
        v->data.clear();
    } else {
        v->data = std::move(data);
        v->dword = 0;
    }
    return CommitLocked();
}

bool CRegistry::SetString(std::string_view key, std::string_view name, std::string_view value) {
    std::lock_guard lock(m_mutex);
    return SetValueLocked(key, name, ValueType::String, std::string(value));
}

bool CRegistry::SetDword(std::string_view key, std::string_view name, uint32_t value) {
    std::lock_guard lock(m_mutex);
    std::string data(sizeof value, '\0');
    std::memcpy(data.data(), &value, sizeof value);
    return SetValueLocked(key, name, ValueType::Dword, std::move(data));
}

bool CRegistry::SetBinary(std::string_view key, std::string_view name, const std::vector<uint8_t>& value) {
    std::lock_guard lock(m_mutex);
    return SetValueLocked(key, name, ValueType::Binary, std::string(value.begin(), value.end()));
}

std::optional<std::string> CRegistry::GetString(std::string_view key, std::string_view name) const {
    std::lock_guard lock(m_mutex);
    Key* k = FindLocked(key);
    Key::Value* v = k ? k->FindValue(name) : nullptr;
    // There is no conversion between types: a number or binary value gives nothing here.
    // GetProfileInt relies on this to try one type after the other.
    if (!v || v->type != ValueType::String) return std::nullopt;
    return v->data;
}

std::optional<uint32_t> CRegistry::GetDword(std::string_view key, std::string_view name) const {
    std::lock_guard lock(m_mutex);
    Key* k = FindLocked(key);
    Key::Value* v = k ? k->FindValue(name) : nullptr;
    if (!v || v->type != ValueType::Dword) return std::nullopt;
    return v->dword;
}

std::optional<std::vector<uint8_t>> CRegistry::GetBinary(std::string_view key, std::string_view name) const {
    std::lock_guard lock(m_mutex);
    Key* k = FindLocked(key);
    Key::Value* v = k ? k->FindValue(name) : nullptr;
    if (!v || v->type != ValueType::Binary) return std::nullopt;
    return std::vector<uint8_t>(v->data.begin(), v->data.end());
}

std::optional<CRegistry::ValueType> CRegistry::GetValueType(std::string_view key,
                                                            std::string_view name) const {
    std::lock_guard lock(m_mutex);
    Key* k = FindLocked(key);
    Key::Value* v = k ? k->FindValue(name) : nullptr;
    if (!v) return std::nullopt;
    return v->type;
}

bool CRegistry::DeleteValue(std::string_view key, std::string_view name) {
    std::lock_guard lock(m_mutex);
    Key* k = FindLocked(key);
    // Evaluated left to right, so a missing key or value gives false and the file is not written.
    return k && k->RemoveValue(name) && CommitLocked();
}

std::vector<std::string> CRegistry::EnumValueNames(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    // The names come as copies in stored order. A missing key gives an empty list, the same as a
    // key without values.
    std::vector<std::string> names;
    if (Key* k = FindLocked(key))
        for (const auto& v : k->values)
            names.push_back(v.name);
    return names;
}

std::vector<std::string> CRegistry::EnumSubKeys(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    if (Key* k = FindLocked(key))
        for (const auto& s : k->subKeys)
            names.push_back(s->name);
    return names;
}
