// Parsing of PE headers, the section table and the resource directory tree, with every offset checked.
#include "platform/peresource/peimage.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "platform/core/asciicase.h"
#include "platform/peresource/pemessages.h"

namespace peres {

bool ResName::Matches(const ResName& o) const {
    if (isId != o.isId) return false;
    if (isId) return id == o.id;
    if (text.size() != o.text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiUpperChar(text[i]) != AsciiUpperChar(o.text[i])) return false;
    return true;
}

bool ResName::NoCaseLess(const ResName& a, const ResName& b) {
    if (a.isId != b.isId) return !a.isId; // texts first
    if (a.isId) return a.id < b.id;
    std::size_t n = std::min(a.text.size(), b.text.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = AsciiUpperChar(a.text[i]), y = AsciiUpperChar(b.text[i]);
        if (x != y) return x < y;
    }
    return a.text.size() < b.text.size();
}

bool ResName::DirectoryLess(const ResName& a, const ResName& b) {
    if (NoCaseLess(a, b)) return true;
    if (NoCaseLess(b, a)) return false;
    return !a.isId && a.text < b.text; // a stable order for names that differ only in case
}

std::string ResName::ToString() const {
    return isId ? std::to_string(id) : Utf16ToUtf8(text);
}

std::string Utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (extra > 0 && i + extra >= s.size()) {
            out += u'\uFFFD';
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

DWORD ComputePeChecksum(std::span<const std::uint8_t> bytes, std::size_t checkSumOffset) {
    std::uint64_t sum = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; i += 2) {
        if (i == checkSumOffset || i == checkSumOffset + 2) continue;
        DWORD w = bytes[i];
        if (i + 1 < n) w |= DWORD(bytes[i + 1]) << 8;
        sum += w;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum &= 0xFFFF;
    return DWORD(sum + n);
}

CPeImage::~CPeImage() {
    if (m_map) munmap(m_map, m_mapSize);
}

std::unique_ptr<CPeImage> CPeImage::FromFile(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) close(fd);
        error = FormatPeMessage(IDS_PE_CANNOT_READ, {path});
        return nullptr;
    }
    std::unique_ptr<CPeImage> image(new CPeImage);
    const std::size_t size = std::size_t(info.st_size);
    if (size > 0) {
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            image->m_map = map;
            image->m_mapSize = size;
            image->m_view = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(map), size);
        }
    }
    close(fd);
    if (size > 0 && !image->m_map) {
        error = FormatPeMessage(IDS_PE_CANNOT_READ, {path});
        return nullptr;
    }
    if (!image->Parse(error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return image;
}

std::unique_ptr<CPeImage> CPeImage::FromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
    std::unique_ptr<CPeImage> image(new CPeImage);
    image->m_bytes = std::move(bytes);
    image->m_view = image->m_bytes;
    if (!image->Parse(error)) return nullptr;
    return image;
}

bool CPeImage::Parse(std::string& error) {
    const std::size_t size = m_view.size();
    const std::uint8_t* b = m_view.data();
    if (size < 64) {
        error = FormatPeMessage(IDS_PE_TOO_SHORT);
        return false;
    }
    if (b[0] != 'M' || b[1] != 'Z') {
        error = FormatPeMessage(IDS_PE_NO_MZ);
        return false;
    }
    m_peOffset = GetDword(b + 60);
    if (m_peOffset > size || size - m_peOffset < 24) {
        error = FormatPeMessage(IDS_PE_HEADER_OUTSIDE);
        return false;
    }
    if (b[m_peOffset] != 'P' || b[m_peOffset + 1] != 'E' || b[m_peOffset + 2] || b[m_peOffset + 3]) {
        error = FormatPeMessage(IDS_PE_NO_SIGNATURE);
        return false;
    }
    const std::uint8_t* coff = b + m_peOffset + 4;
    m_machine = GetWord(coff);
    const WORD sectionCount = GetWord(coff + 2);
    const WORD optSize = GetWord(coff + 16);
    const std::size_t opt = m_peOffset + 24;
    if (optSize < 2 || opt + optSize > size) {
        error = FormatPeMessage(IDS_PE_BAD_OPTIONAL);
        return false;
    }
    const WORD magic = GetWord(b + opt);
    std::size_t dirCountField;
    if (magic == 0x10B) {
        m_is64 = false;
        dirCountField = 92;
    } else if (magic == 0x20B) {
        m_is64 = true;
        dirCountField = 108;
    } else {
        error = FormatPeMessage(IDS_PE_BAD_OPTIONAL);
        return false;
    }
    if (optSize < dirCountField + 4) {
        error = FormatPeMessage(IDS_PE_BAD_OPTIONAL);
        return false;
    }
    m_sectionAlignment = GetDword(b + opt + 32);
    m_fileAlignment = GetDword(b + opt + 36);
    m_sizeOfHeaders = GetDword(b + opt + 60);
    m_checkSum = GetDword(b + opt + 64);
    m_dataDirOffset = opt + dirCountField + 4;
    // Only the directories that fit into the optional header count.
    const DWORD declared = GetDword(b + opt + dirCountField);
    const DWORD room = DWORD((optSize - (dirCountField + 4)) / 8);
    m_dataDirCount = std::min(declared, room);

    m_sectionTableOffset = opt + optSize;
    if (m_sectionTableOffset + std::size_t(sectionCount) * 40 > size) {
        error = FormatPeMessage(IDS_PE_SECTIONS_OUTSIDE);
        return false;
    }
    m_sections.reserve(sectionCount);
    for (WORD i = 0; i < sectionCount; ++i) {
        const std::uint8_t* s = b + m_sectionTableOffset + std::size_t(i) * 40;
        PeSection sec;
        std::copy(s, s + 8, sec.name);
        sec.virtualSize = GetDword(s + 8);
        sec.virtualAddress = GetDword(s + 12);
        sec.sizeOfRawData = GetDword(s + 16);
        sec.pointerToRawData = GetDword(s + 20);
        sec.characteristics = GetDword(s + 36);
        m_sections.push_back(sec);
    }
    if (m_dataDirCount > 2) {
        m_resourceRva = GetDword(b + m_dataDirOffset + 16);
        m_resourceSize = GetDword(b + m_dataDirOffset + 20);
    }
    if (m_resourceRva == 0) return true; // no resources
    return ParseResources(error);
}

int CPeImage::SectionOfRva(DWORD rva) const {
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const PeSection& s = m_sections[i];
        const std::uint64_t extent = std::max(s.virtualSize, s.sizeOfRawData);
        if (rva >= s.virtualAddress && std::uint64_t(rva) < std::uint64_t(s.virtualAddress) + extent)
            return int(i);
    }
    return -1;
}

bool CPeImage::RvaToOffset(DWORD rva, DWORD size, std::size_t& offset) const {
    const std::uint64_t fileSize = m_view.size();
    int idx = SectionOfRva(rva);
    if (idx < 0) {
        // The headers are mapped at RVA 0.
        if (std::uint64_t(rva) + size <= std::min<std::uint64_t>(m_sizeOfHeaders, fileSize)) {
            offset = rva;
            return true;
        }
        return false;
    }
    const PeSection& s = m_sections[std::size_t(idx)];
    const std::uint64_t within = rva - s.virtualAddress;
    if (within + size > s.sizeOfRawData) return false;
    const std::uint64_t off = std::uint64_t(s.pointerToRawData) + within;
    if (off + size > fileSize) return false;
    offset = std::size_t(off);
    return true;
}

bool CPeImage::ParseResources(std::string& error) {
    // The directory tree may use every byte from its start to the end of its section's file data.
    int idx = SectionOfRva(m_resourceRva);
    if (idx < 0) {
        error = FormatPeMessage(IDS_PE_RESOURCE_OUTSIDE);
        return false;
    }
    const PeSection& sec = m_sections[std::size_t(idx)];
    const std::uint64_t within = m_resourceRva - sec.virtualAddress;
    const std::uint64_t secEnd =
        std::min<std::uint64_t>(std::uint64_t(sec.pointerToRawData) + sec.sizeOfRawData, m_view.size());
    const std::uint64_t base = std::uint64_t(sec.pointerToRawData) + within;
    if (within >= sec.sizeOfRawData || base + 16 > secEnd) {
        error = FormatPeMessage(IDS_PE_RESOURCE_OUTSIDE);
        return false;
    }
    const std::uint8_t* b = m_view.data();
    const std::uint64_t limit = secEnd - base; // bytes available from the tree's start
    const std::uint8_t* root = b + base;
    std::unordered_set<DWORD> visited;
    std::uint64_t entryBudget = limit / 8; // entries take 8 bytes each: more can only come from overlaps

    struct Dir {
        DWORD offset;
        DWORD count;
    };
    auto openDir = [&](DWORD off, Dir& dir) -> bool {
        if (std::uint64_t(off) + 16 > limit) {
            error = FormatPeMessage(IDS_PE_DIR_OUTSIDE);
            return false;
        }
        if (!visited.insert(off).second) {
            error = FormatPeMessage(IDS_PE_DIR_LOOP);
            return false;
        }
        const DWORD count = DWORD(GetWord(root + off + 12)) + GetWord(root + off + 14);
        if (std::uint64_t(off) + 16 + std::uint64_t(count) * 8 > limit) {
            error = FormatPeMessage(IDS_PE_DIR_OUTSIDE);
            return false;
        }
        if (count > entryBudget) {
            error = FormatPeMessage(IDS_PE_DIR_TOO_MANY);
            return false;
        }
        entryBudget -= count;
        dir = {off, count};
        return true;
    };
    auto readName = [&](DWORD field, ResName& out) -> bool {
        if (field & 0x80000000u) {
            const std::uint64_t off = field & 0x7FFFFFFFu;
            if (off + 2 > limit) {
                error = FormatPeMessage(IDS_PE_NAME_OUTSIDE);
                return false;
            }
            const WORD len = GetWord(root + off);
            if (off + 2 + std::uint64_t(len) * 2 > limit) {
                error = FormatPeMessage(IDS_PE_NAME_OUTSIDE);
                return false;
            }
            std::u16string text(len, u'\0');
            for (WORD i = 0; i < len; ++i)
                text[i] = char16_t(GetWord(root + off + 2 + 2 * std::uint64_t(i)));
            out = ResName::Text(std::move(text));
        } else {
            out = ResName::Id(WORD(field & 0xFFFF));
        }
        return true;
    };
    // Entry i of a directory: name field and target field.
    auto entry = [&](const Dir& d, DWORD i, DWORD& nameField, DWORD& target) {
        const std::uint8_t* e = root + d.offset + 16 + std::uint64_t(i) * 8;
        nameField = GetDword(e);
        target = GetDword(e + 4);
    };

    Dir rootDir;
    if (!openDir(0, rootDir)) return false;
    m_types.reserve(rootDir.count);
    m_typesAscend = true;
    for (DWORD t = 0; t < rootDir.count; ++t) {
        DWORD nameField, target;
        entry(rootDir, t, nameField, target);
        ResTypeEntry typeEntry;
        if (!readName(nameField, typeEntry.type)) return false;
        if (!(target & 0x80000000u)) {
            error = FormatPeMessage(IDS_PE_WRONG_KIND);
            return false;
        }
        Dir nameDir;
        if (!openDir(target & 0x7FFFFFFFu, nameDir)) return false;
        typeEntry.names.reserve(nameDir.count);
        typeEntry.namesAscend = true;
        for (DWORD n = 0; n < nameDir.count; ++n) {
            entry(nameDir, n, nameField, target);
            ResNameEntry nameEntry;
            if (!readName(nameField, nameEntry.name)) return false;
            if (!(target & 0x80000000u)) {
                error = FormatPeMessage(IDS_PE_WRONG_KIND);
                return false;
            }
            Dir langDir;
            if (!openDir(target & 0x7FFFFFFFu, langDir)) return false;
            nameEntry.languages.reserve(langDir.count);
            for (DWORD l = 0; l < langDir.count; ++l) {
                entry(langDir, l, nameField, target);
                if (target & 0x80000000u) {
                    error = FormatPeMessage(IDS_PE_WRONG_KIND);
                    return false;
                }
                if (std::uint64_t(target) + 16 > limit) {
                    error = FormatPeMessage(IDS_PE_DATA_ENTRY_OUTSIDE);
                    return false;
                }
                const std::uint8_t* d = root + target;
                ResLanguage lang;
                lang.language = WORD(nameField & 0xFFFF);
                lang.dataRva = GetDword(d);
                lang.size = GetDword(d + 4);
                lang.codePage = GetDword(d + 8);
                lang.dataValid = RvaToOffset(lang.dataRva, lang.size, lang.fileOffset);
                if (!lang.dataValid) lang.fileOffset = 0;
                nameEntry.languages.push_back(lang);
            }
            if (n > 0 && !ResName::DirectoryLess(typeEntry.names.back().name, nameEntry.name))
                typeEntry.namesAscend = false;
            typeEntry.names.push_back(std::move(nameEntry));
        }
        if (t > 0 && !ResName::DirectoryLess(m_types.back().type, typeEntry.type)) m_typesAscend = false;
        m_types.push_back(std::move(typeEntry));
    }
    return true;
}

std::size_t CPeImage::ResourceCount() const {
    std::size_t n = 0;
    for (const auto& t : m_types)
        for (const auto& nm : t.names)
            n += nm.languages.size();
    return n;
}

namespace {
// The entry of a directory named `key`: the first equal to it, else the first that matches it without
// regard to case. A directory in DirectoryLess order (as linkers write them) is searched by halving down
// to the entries that match; any other is searched from its start.
template <class Entry, class NameOf>
const Entry* FindInDirectory(const std::vector<Entry>& entries, bool ascending, const ResName& key,
                             NameOf nameOf) {
    auto first = entries.begin(), last = entries.end();
    if (ascending) {
        first = std::lower_bound(first, last, key, [&](const Entry& e, const ResName& k) {
            return ResName::NoCaseLess(nameOf(e), k);
        });
        last = std::upper_bound(first, last, key, [&](const ResName& k, const Entry& e) {
            return ResName::NoCaseLess(k, nameOf(e));
        });
    }
    const Entry* matching = nullptr;
    for (auto it = first; it != last; ++it) {
        const ResName& name = nameOf(*it);
        if (name == key) return &*it;
        if (!matching && name.Matches(key)) matching = &*it;
    }
    return matching;
}
} // namespace

const ResTypeEntry* CPeImage::FindType(const ResName& type) const {
    return FindInDirectory(m_types, m_typesAscend, type,
                           [](const ResTypeEntry& e) -> const ResName& { return e.type; });
}

const ResNameEntry* CPeImage::FindName(const ResTypeEntry& type, const ResName& name) {
    return FindInDirectory(type.names, type.namesAscend, name,
                           [](const ResNameEntry& e) -> const ResName& { return e.name; });
}

const ResLanguage* CPeImage::Find(const ResName& type, const ResName& name, LANGID language) const {
    const ResTypeEntry* t = FindType(type);
    const ResNameEntry* n = t ? FindName(*t, name) : nullptr;
    if (!n) return nullptr;
    for (const auto& l : n->languages)
        if (l.language == language) return &l;
    return nullptr;
}

const ResLanguage* CPeImage::FindAnyLanguage(const ResName& type, const ResName& name, WORD preferred) const {
    const ResTypeEntry* t = FindType(type);
    const ResNameEntry* n = t ? FindName(*t, name) : nullptr;
    if (!n || n->languages.empty()) return nullptr;
    for (const auto& l : n->languages)
        if (l.language == preferred) return &l;
    for (const auto& l : n->languages)
        if (l.language == 0) return &l;
    return &n->languages.front();
}

std::span<const std::uint8_t> CPeImage::Data(const ResLanguage& res) const {
    if (!res.dataValid) return {};
    return m_view.subspan(res.fileOffset, res.size);
}

} // namespace peres
