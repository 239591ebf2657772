// Parsing of PE headers, the section table and the resource directory tree, with every offset checked.
#include "platform/peresource/peimage.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/asciicase.h"
#include "platform/peresource/pemessages.h"

namespace peres {

// An identifier and a text never match, so 5 and "5" are different names. Only ASCII letters are
// folded; other characters must be equal.
bool ResName::Matches(const ResName& o) const {
    if (isId != o.isId) return false;
    if (isId) return id == o.id;
    if (text.size() != o.text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiUpperChar(text[i]) != AsciiUpperChar(o.text[i])) return false;
    return true;
}

// Two names of which neither is less are the ones Matches accepts, which lets FindInDirectory use
// this order to narrow down to matching entries. When one text is a prefix of the other, the
// shorter comes first: "AB" before "ABC".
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

// Refines NoCaseLess, so a directory sorted this way is also sorted by NoCaseLess. Equal names are
// not less than each other, so a duplicate in a directory counts as out of order.
bool ResName::DirectoryLess(const ResName& a, const ResName& b) {
    if (NoCaseLess(a, b)) return true;
    if (NoCaseLess(b, a)) return false;
    return !a.isId && a.text < b.text; // a stable order for names that differ only in case
}

std::string ResName::ToString() const {
    return isId ? std::to_string(id) : Utf16ToUtf8(text);
}

// An unpaired surrogate becomes U+FFFD, so such a text does not convert back to the same units.
std::string Utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Joins a high and a low surrogate into one code point; the bound on i + 1 keeps a high
        // surrogate at the end of the text from reading past it.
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
            // A continuation byte without a lead, or a byte from F8 up, is replaced alone and
            // decoding resumes at the next byte.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // i + extra is the last index the loop below reads, so it has to lie inside the text
        // before any continuation byte is fetched.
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
            // Skips only the lead byte, so that the bytes after it are decoded on their own: E2 41
            // 42 gives U+FFFD, 'A', 'B'.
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

// Adds the file as little-endian 16-bit words with the carry folded back in, then adds the length.
// With no checksum field in range, the bytes 01 02 03 give 0x0201 + 0x0003 + 3 = 0x0207.
// `checkSumOffset` must be even, because the loop visits even offsets only.
DWORD ComputePeChecksum(std::span<const std::uint8_t> bytes, std::size_t checkSumOffset) {
    std::uint64_t sum = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; i += 2) {
        // The two words of the checksum field itself are left out, so the result does not depend
        // on the value stored there.
        if (i == checkSumOffset || i == checkSumOffset + 2) continue;
        DWORD w = bytes[i];
        // An odd last byte counts as the low half of a word whose high half is zero.
        if (i + 1 < n) w |= DWORD(bytes[i + 1]) << 8;
        sum += w;
        // Folds the carry back into the low 16 bits: 0xFFFF + 0x0002 = 0x10001 becomes 0x0002.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum &= 0xFFFF;
    return DWORD(sum + n);
}

namespace {
// The headers of nearly every module lie in its first page; a module whose headers reach further is read
// whole.
constexpr std::size_t kHeaderReadBytes = 4096;
// A resource section up to this size is read into memory: cheaper than mapping its few pages and
// unmapping them again. A larger one is mapped, so that only the pages looked at are read.
constexpr std::size_t kResourceReadBytes = 64 * 1024;

// Reads `length` bytes from `offset` of the file; false unless all of them were read.
bool ReadAt(int fd, std::size_t offset, std::unique_ptr<std::uint8_t[]>& into, std::size_t length) {
    // The buffer starts uninitialised, so its contents may be used only when the function returns
    // true.
    into = std::make_unique_for_overwrite<std::uint8_t[]>(length);
    std::size_t done = 0;
    while (done < length) {
        // pread may deliver fewer bytes than asked for, hence the loop. A result of 0 means the
        // file ended early and counts as a failure.
        const ssize_t got = pread(fd, into.get() + done, length - done, off_t(offset + done));
        if (got <= 0) return false;
        done += std::size_t(got);
    }
    return true;
}

std::size_t PageSize() {
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}
} // namespace

CPeImage::~CPeImage() {
    // Only a mapping needs releasing here; images read into memory have none, and their buffers
    // free themselves.
    if (m_map) munmap(m_map, m_mapSize);
}

// For Extent::Resources the cheap partial read is tried first. Whatever makes it fail, the file is
// then mapped whole and parsed again, so an error message comes from the full parse. An image read
// partially and one mapped whole answer the resource queries alike.
std::unique_ptr<CPeImage> CPeImage::FromFile(const std::string& path, std::string& error, Extent extent) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) close(fd);
        error = FormatPeMessage(IDS_PE_CANNOT_READ, {path});
        return nullptr;
    }
    const std::size_t size = std::size_t(info.st_size);
    std::unique_ptr<CPeImage> image;
    if (extent == Extent::Resources) image = ReadHeadersAndResources(fd, size);
    if (!image) image = MapWhole(fd, size);
    // A mapping stays valid after its descriptor is closed, so the image does not need to keep
    // `fd`.
    close(fd);
    if (!image) {
        error = FormatPeMessage(IDS_PE_CANNOT_READ, {path});
        return nullptr;
    }
    // A partially read image has been parsed already. Parsing it again would append its sections
    // and types a second time.
    if (!image->m_whole) return image;
    if (!image->Parse(error)) {
        // The messages of Parse do not name the file, so the path is put in front here.
        error = path + ": " + error;
        return nullptr;
    }
    return image;
}

std::unique_ptr<CPeImage> CPeImage::FromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
    std::unique_ptr<CPeImage> image(new CPeImage);
    image->m_bytes = std::move(bytes);
    // The view points into the image's own vector, so it is set after the move, and m_bytes must
    // not change size afterwards.
    image->m_view = image->m_bytes;
    image->m_fileSize = image->m_view.size();
    image->m_whole = true;
    if (!image->Parse(error)) return nullptr;
    return image;
}

std::unique_ptr<CPeImage> CPeImage::MapWhole(int fd, std::size_t size) {
    std::unique_ptr<CPeImage> image(new CPeImage);
    image->m_fileSize = size;
    image->m_whole = true;
    // mmap refuses a length of 0. An empty file is therefore left unmapped, and ParseHeaders then
    // reports it as too short.
    if (size > 0 && !image->Map(fd, 0, size)) return nullptr;
    image->m_view = image->Mapped();
    return image;
}

// Reads the first page and the resource section only. Null means that this was not enough, whether
// through damage, headers that reach further or data stored elsewhere, and the caller falls back
// to MapWhole.
std::unique_ptr<CPeImage> CPeImage::ReadHeadersAndResources(int fd, std::size_t size) {
    std::unique_ptr<CPeImage> image(new CPeImage);
    image->m_fileSize = size;
    const std::size_t headerLength = std::min(size, kHeaderReadBytes);
    if (!ReadAt(fd, 0, image->m_headerCopy, headerLength)) return nullptr;
    // The view holds only the start of the file here; checks of file offsets must therefore use
    // m_fileSize instead of the size of the view.
    image->m_view = {image->m_headerCopy.get(), headerLength};
    std::string error; // a damaged module is read again whole, which names the fault
    if (!image->ParseHeaders(error)) return nullptr;
    if (image->m_resourceRva == 0) return image;
    std::uint64_t start = 0, end = 0;
    if (!image->ResourceTreeExtent(start, end, error)) return nullptr;
    if (end - start <= kResourceReadBytes) {
        const std::size_t length = std::size_t(end - start);
        if (!ReadAt(fd, std::size_t(start), image->m_resourceCopy, length)) return nullptr;
        image->m_resourceBytes = {image->m_resourceCopy.get(), length};
        // m_resourceStart is the file offset of the first byte of m_resourceBytes. Data and
        // ParseResources subtract it, so the two fields have to be set together.
        image->m_resourceStart = std::size_t(start);
    } else {
        // mmap needs an offset that is a multiple of the page size. With 4096-byte pages a start
        // of 0x12345 is rounded down to 0x12000, and the mapping grows by 0x345 bytes at the
        // front.
        const std::size_t mapStart = std::size_t(start) & ~(PageSize() - 1);
        if (!image->Map(fd, mapStart, std::size_t(end) - mapStart)) return nullptr;
        image->m_resourceBytes = image->Mapped();
        image->m_resourceStart = mapStart;
    }
    // Data entries may point into other sections. Such an image is given up here, because Data
    // could not reach those bytes through m_resourceBytes.
    if (!image->ParseResources(error) || !image->ResourceDataMapped()) return nullptr;
    return image;
}

// Meant to be called once per image, since a second call would overwrite m_map and lose the first
// mapping. `offset` must be page-aligned and `length` not zero.
bool CPeImage::Map(int fd, std::size_t offset, std::size_t length) {
    void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, off_t(offset));
    if (map == MAP_FAILED) return false;
    m_map = map;
    m_mapSize = length;
    return true;
}

std::span<const std::uint8_t> CPeImage::Mapped() const {
    return {static_cast<const std::uint8_t*>(m_map), m_mapSize};
}

// Entries without valid data are passed over, as Data returns an empty span for them without
// touching the buffer.
bool CPeImage::ResourceDataMapped() const {
    const std::size_t end = m_resourceStart + m_resourceBytes.size();
    for (const auto& t : m_types)
        for (const auto& n : t.names)
            for (const auto& l : n.languages)
                if (l.dataValid && (l.fileOffset < m_resourceStart || l.fileOffset + l.size > end))
                    return false;
    return true;
}

bool CPeImage::Parse(std::string& error) {
    if (!ParseHeaders(error)) return false;
    if (m_resourceRva == 0) return true; // no resources
    // With the whole file in view, file offsets index the resource bytes directly, so the start is
    // 0.
    m_resourceBytes = m_view;
    m_resourceStart = 0;
    return ParseResources(error);
}

// Each range is checked before it is read, so the order of the steps matters. Sections are
// appended to m_sections, so this runs once per image.
bool CPeImage::ParseHeaders(std::string& error) {
    const std::size_t size = m_view.size();
    const std::uint8_t* b = m_view.data();
    // The DOS header takes 64 bytes; its last field, at 60, holds the offset of the PE header.
    if (size < 64) {
        error = FormatPeMessage(IDS_PE_TOO_SHORT);
        return false;
    }
    if (b[0] != 'M' || b[1] != 'Z') {
        error = FormatPeMessage(IDS_PE_NO_MZ);
        return false;
    }
    m_peOffset = GetDword(b + 60);
    // The signature (4 bytes) and the COFF header (20) must fit. Testing the offset first keeps
    // the subtraction from wrapping below zero.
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
    // At least 2 bytes are needed to read the magic number that tells the two layouts apart.
    if (optSize < 2 || opt + optSize > size) {
        error = FormatPeMessage(IDS_PE_BAD_OPTIONAL);
        return false;
    }
    const WORD magic = GetWord(b + opt);
    std::size_t dirCountField;
    // 0x10B is PE32 and 0x20B is PE32+. The four stack and heap sizes are 8 bytes wide instead of
    // 4 in PE32+, which moves the directory count from 92 to 108.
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
    // This also covers the fixed fields read below, which end at offset 68 and lie at the same
    // place in both layouts.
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
    // For a PE32 optional header of 224 bytes, (224 - 96) / 8 leaves room for 16 directories.
    const DWORD room = DWORD((optSize - (dirCountField + 4)) / 8);
    m_dataDirCount = std::min(declared, room);

    // The section table begins where the declared size of the optional header ends, however many
    // directories were counted.
    m_sectionTableOffset = opt + optSize;
    if (m_sectionTableOffset + std::size_t(sectionCount) * 40 > size) {
        error = FormatPeMessage(IDS_PE_SECTIONS_OUTSIDE);
        return false;
    }
    m_sections.reserve(sectionCount);
    // The addresses and sizes are taken as they stand; RvaToOffset and ResourceTreeExtent check
    // them when they are used.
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
    // The resource directory has index 2, and entries take 8 bytes, hence the offsets 16 and 20.
    // Without it m_resourceRva stays as initialised; 0 is read as "no resources".
    if (m_dataDirCount > 2) {
        m_resourceRva = GetDword(b + m_dataDirOffset + 16);
        m_resourceSize = GetDword(b + m_dataDirOffset + 20);
    }
    return true;
}

// Returns the index of the first section that covers `rva`, or -1. Where sections overlap, the one
// earlier in the table wins.
int CPeImage::SectionOfRva(DWORD rva) const {
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const PeSection& s = m_sections[i];
        // The larger size counts, so an address may be found in a section and still have no bytes
        // in the file; RvaToOffset tests for that.
        const std::uint64_t extent = std::max(s.virtualSize, s.sizeOfRawData);
        if (rva >= s.virtualAddress && std::uint64_t(rva) < std::uint64_t(s.virtualAddress) + extent)
            return int(i);
    }
    return -1;
}

// `offset` is written only on success. All `size` bytes must lie in one section's file data. In a
// section at RVA 0x3000 with 0x200 raw bytes at file offset 0x1400, RVA 0x3010 with size 0x20
// gives 0x1410.
bool CPeImage::RvaToOffset(DWORD rva, DWORD size, std::size_t& offset) const {
    const std::uint64_t fileSize = m_fileSize;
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
    // Bytes past the raw data exist only in memory, where the loader fills them with zeros, so
    // they have no file offset.
    if (within + size > s.sizeOfRawData) return false;
    const std::uint64_t off = std::uint64_t(s.pointerToRawData) + within;
    if (off + size > fileSize) return false;
    offset = std::size_t(off);
    return true;
}

bool CPeImage::ResourceTreeExtent(std::uint64_t& start, std::uint64_t& end, std::string& error) const {
    // The directory tree may use every byte from its start to the end of its section's file data.
    int idx = SectionOfRva(m_resourceRva);
    // A tree in the header area is refused, although RvaToOffset would accept data there.
    if (idx < 0) {
        error = FormatPeMessage(IDS_PE_RESOURCE_OUTSIDE);
        return false;
    }
    const PeSection& sec = m_sections[std::size_t(idx)];
    const std::uint64_t within = m_resourceRva - sec.virtualAddress;
    // Clipped to the file size, so the tree of a truncated file ends where the file does.
    end = std::min<std::uint64_t>(std::uint64_t(sec.pointerToRawData) + sec.sizeOfRawData, m_fileSize);
    start = std::uint64_t(sec.pointerToRawData) + within;
    // At least the 16-byte header of the root directory must fit. The first test rejects a tree
    // that begins past the section's raw data.
    if (within >= sec.sizeOfRawData || start + 16 > end) {
        error = FormatPeMessage(IDS_PE_RESOURCE_OUTSIDE);
        return false;
    }
    return true;
}

bool CPeImage::ParseResources(std::string& error) {
    std::uint64_t base = 0, secEnd = 0;
    if (!ResourceTreeExtent(base, secEnd, error)) return false;
    // Makes sure the loaded bytes span the whole extent; ReadTree checks its offsets against
    // `limit` alone.
    if (base < m_resourceStart || secEnd > m_resourceStart + m_resourceBytes.size()) {
        error = FormatPeMessage(IDS_PE_RESOURCE_OUTSIDE);
        return false;
    }
    const std::uint64_t limit = secEnd - base; // bytes available from the tree's start
    const std::uint8_t* root = m_resourceBytes.data() + (base - m_resourceStart);
    std::vector<DWORD> opened;
    const bool read = ReadTree(root, limit, opened, error);
    // A directory opened twice (a loop, or a directory shared by two entries) is the first fault of the
    // walk whenever it came before any other: among the directories opened up to the fault.
    std::sort(opened.begin(), opened.end());
    if (std::adjacent_find(opened.begin(), opened.end()) != opened.end()) {
        error = FormatPeMessage(IDS_PE_DIR_LOOP);
        return false;
    }
    return read;
}

// Walks exactly three levels (type, name, language) with nested loops, so a directory that points
// back to itself cannot make it run on. Offsets count from `root`, and the high bit of a target
// marks a subdirectory. Types are added to m_types as they are completed.
bool CPeImage::ReadTree(const std::uint8_t* root, std::uint64_t limit, std::vector<DWORD>& opened,
                        std::string& error) {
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
        // Recorded before the entry count is checked, so that ParseResources sees a repeated
        // directory even when opening it again is what uses up the budget.
        opened.push_back(off);
        // Named and numbered entries are counted separately. The sum is taken in 32 bits, as two
        // 16-bit counts can exceed 65535.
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
    // With the high bit set the field is the offset of a counted UTF-16 string, so 0x80000120 is
    // read from 0x120. Otherwise its low 16 bits are the identifier.
    auto readName = [&](DWORD field, ResName& out) -> bool {
        if (field & 0x80000000u) {
            const std::uint64_t off = field & 0x7FFFFFFFu;
            if (off + 2 > limit) {
                error = FormatPeMessage(IDS_PE_NAME_OUTSIDE);
                return false;
            }
            const WORD len = GetWord(root + off);
            // `len` counts UTF-16 units, so the text takes twice as many bytes after its 2-byte
            // length.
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
        // Needs no bounds check: openDir has made sure that all `count` entries lie within the
        // limit.
        const std::uint8_t* e = root + d.offset + 16 + std::uint64_t(i) * 8;
        nameField = GetDword(e);
        target = GetDword(e + 4);
    };

    Dir rootDir;
    if (!openDir(0, rootDir)) return false;
    m_types.reserve(rootDir.count);
    // Assumed until a neighbouring pair proves otherwise, so a directory with one entry or none
    // counts as ascending.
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
            // Overwrites the type's `nameField` and `target`, which have been used by now. The
            // language loop does the same to the values of the name.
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
                // The third level must lead to data; a fourth level of directories is refused.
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
                // Unlike the other offsets in the tree this is an RVA, so it has to go through the
                // section table.
                lang.dataRva = GetDword(d);
                lang.size = GetDword(d + 4);
                lang.codePage = GetDword(d + 8);
                // Data outside the file is no fault of the tree: the entry is kept and still
                // listed, only marked as having no valid data.
                lang.dataValid = RvaToOffset(lang.dataRva, lang.size, lang.fileOffset);
                if (!lang.dataValid) lang.fileOffset = 0;
                nameEntry.languages.push_back(lang);
            }
            // Compared before the push, while back() is still the previous name. Two equal names
            // clear the flag as well.
            if (n > 0 && !ResName::DirectoryLess(typeEntry.names.back().name, nameEntry.name))
                typeEntry.namesAscend = false;
            typeEntry.names.push_back(std::move(nameEntry));
        }
        if (t > 0 && !ResName::DirectoryLess(m_types.back().type, typeEntry.type)) m_typesAscend = false;
        m_types.push_back(std::move(typeEntry));
    }
    return true;
}

// Counts one resource per language, so a name without languages adds nothing.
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
    // Narrows the range with NoCaseLess rather than DirectoryLess, so that spellings differing
    // only in case stay in it.
    if (ascending) {
        first = std::lower_bound(first, last, key, [&](const Entry& e, const ResName& k) {
            return ResName::NoCaseLess(nameOf(e), k);
        });
        last = std::upper_bound(first, last, key, [&](const ResName& k, const Entry& e) {
            return ResName::NoCaseLess(k, nameOf(e));
        });
    }
    // With "ICON" and "Icon" in the directory, the key "Icon" finds the second exactly, while
    // "icon" falls back to the first.
    const Entry* matching = nullptr;
    for (auto it = first; it != last; ++it) {
        const ResName& name = nameOf(*it);
        if (name == key) return &*it;
        if (!matching && name.Matches(key)) matching = &*it;
    }
    return matching;
}
} // namespace

// The pointer leads into m_types and is valid no longer than the image. The same holds for the
// results of the other find functions.
const ResTypeEntry* CPeImage::FindType(const ResName& type) const {
    return FindInDirectory(m_types, m_typesAscend, type,
                           [](const ResTypeEntry& e) -> const ResName& { return e.type; });
}

const ResNameEntry* CPeImage::FindName(const ResTypeEntry& type, const ResName& name) {
    return FindInDirectory(type.names, type.namesAscend, name,
                           [](const ResNameEntry& e) -> const ResName& { return e.name; });
}

// Accepts only the exact language; FindAnyLanguage is the one that falls back.
const ResLanguage* CPeImage::Find(const ResName& type, const ResName& name, LANGID language) const {
    const ResTypeEntry* t = FindType(type);
    const ResNameEntry* n = t ? FindName(*t, name) : nullptr;
    if (!n) return nullptr;
    for (const auto& l : n->languages)
        if (l.language == language) return &l;
    return nullptr;
}

// Tries the preferred language, then the neutral one (0), then the first listed. With 1033 and 0
// present, a preference for 1031 yields 0; with 1033 and 1041 it yields 1033.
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

// `res` must come from this image, as its offset is turned into a position in this image's buffer:
// file offset 0x12400 with a start of 0x12000 gives 0x400. The span borrows the image's memory and
// ends with it.
std::span<const std::uint8_t> CPeImage::Data(const ResLanguage& res) const {
    if (!res.dataValid) return {};
    return m_resourceBytes.subspan(res.fileOffset - m_resourceStart, res.size);
}

} // namespace peres
