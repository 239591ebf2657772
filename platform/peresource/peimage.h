#pragma once
// Reader of the resources of PE32 and PE32+ modules (executables and DLLs), loaded as data: the
// headers, the section table and the resource directory tree. A module read from a file for its
// resources has its headers read and its resource section read (a small one) or mapped into memory, so
// that only the pages that are looked at are read; a module read for rewriting is mapped whole. Every offset,
// count and size read from the file is checked against the file; a module whose headers or resource directory
// are damaged (truncated, pointing outside the file, looping, absurd counts) is refused with a message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

namespace peres {

// A resource type or name: an ordinal (a number below 65536) or a text (UTF-16, as stored).
struct ResName {
    bool isId = true;
    WORD id = 0;
    std::u16string text;

    static ResName Id(WORD value) { return ResName{true, value, {}}; }
    static ResName Text(std::u16string value) { return ResName{false, 0, std::move(value)}; }
    bool operator==(const ResName& o) const { return isId == o.isId && (isId ? id == o.id : text == o.text); }
    // Same resource name as Windows finds it: ordinals equal, texts equal without regard to case.
    bool Matches(const ResName& o) const;
    // The order of a resource directory: texts first (ordinal order of their upper-case form), then
    // ordinals ascending.
    static bool DirectoryLess(const ResName& a, const ResName& b);
    // The same order without regard to the case of texts: names that match are neither less nor greater.
    static bool NoCaseLess(const ResName& a, const ResName& b);
    // "12" or the text in UTF-8 (for messages and listings).
    std::string ToString() const;
};

// One resource (a language leaf of the directory tree).
struct ResLanguage {
    LANGID language = 0;
    DWORD dataRva = 0;
    DWORD size = 0;
    DWORD codePage = 0;
    std::size_t fileOffset = 0; // where the bytes lie in the file
    bool dataValid = false;     // the bytes lie wholly inside the file
};
struct ResNameEntry {
    ResName name;
    std::vector<ResLanguage> languages; // directory order
};
struct ResTypeEntry {
    ResName type;
    std::vector<ResNameEntry> names; // directory order
    bool namesAscend = false;        // the names stand in DirectoryLess order, each once
};

struct PeSection {
    char name[9] = {};
    DWORD virtualSize = 0;
    DWORD virtualAddress = 0;
    DWORD sizeOfRawData = 0;
    DWORD pointerToRawData = 0;
    DWORD characteristics = 0;
};

class CPeImage {
public:
    // How much of a module file is read.
    enum class Extent {
        Resources, // the headers and the resource section: enough to list and read the resources
        Whole,     // every byte (Bytes()), to rewrite the module
    };
    // Loads a module from a file or from bytes. Returns null and sets `error` (a sentence naming the
    // fault) when the module cannot be read.
    static std::unique_ptr<CPeImage> FromFile(const std::string& path, std::string& error,
                                              Extent extent = Extent::Resources);
    static std::unique_ptr<CPeImage> FromBytes(std::vector<std::uint8_t> bytes, std::string& error);

    ~CPeImage();
    CPeImage(const CPeImage&) = delete;
    CPeImage& operator=(const CPeImage&) = delete;

    bool Is64() const { return m_is64; }
    WORD Machine() const { return m_machine; }
    // The whole module (its pages are read when they are first touched); empty for a module read from a
    // file for its resources only.
    std::span<const std::uint8_t> Bytes() const { return m_whole ? m_view : std::span<const std::uint8_t>(); }
    const std::vector<PeSection>& Sections() const { return m_sections; }

    // The resource tree, in the order of the module's directories.
    const std::vector<ResTypeEntry>& Types() const { return m_types; }
    std::size_t ResourceCount() const;

    // Finds a type, or a name of a type: the first entry equal to it, else the first that matches it
    // without regard to case; null when absent.
    const ResTypeEntry* FindType(const ResName& type) const;
    static const ResNameEntry* FindName(const ResTypeEntry& type, const ResName& name);
    // Finds a resource (texts compared without regard to case); null when absent.
    const ResLanguage* Find(const ResName& type, const ResName& name, LANGID language) const;
    // Finds by type and name only, preferring the given language, then neutral, then the first.
    const ResLanguage* FindAnyLanguage(const ResName& type, const ResName& name, WORD preferred) const;
    // The bytes of a resource; empty when its data does not lie inside the file.
    std::span<const std::uint8_t> Data(const ResLanguage& res) const;

    // ---- layout, for the writer ----
    std::size_t PeHeaderOffset() const { return m_peOffset; } // "PE\0\0"
    std::size_t OptionalHeaderOffset() const { return m_peOffset + 24; }
    std::size_t SectionTableOffset() const { return m_sectionTableOffset; }
    std::size_t DataDirectoryOffset() const { return m_dataDirOffset; }
    DWORD DataDirectoryCount() const { return m_dataDirCount; }
    DWORD SectionAlignment() const { return m_sectionAlignment; }
    DWORD FileAlignment() const { return m_fileAlignment; }
    DWORD SizeOfHeaders() const { return m_sizeOfHeaders; }
    DWORD CheckSum() const { return m_checkSum; }
    DWORD ResourceRva() const { return m_resourceRva; }
    DWORD ResourceDirSize() const { return m_resourceSize; }
    // Maps an RVA range to a file offset; false when it does not lie inside the file's bytes.
    bool RvaToOffset(DWORD rva, DWORD size, std::size_t& offset) const;
    // The section that contains the RVA, or -1.
    int SectionOfRva(DWORD rva) const;

private:
    CPeImage() = default;
    static std::unique_ptr<CPeImage> MapWhole(int fd, std::size_t size);
    // Reads the headers and maps the resource section alone. Null when that does not do (headers beyond
    // the first page, a damaged module, a resource's bytes outside the section): the module is then read
    // whole, which names any fault.
    static std::unique_ptr<CPeImage> ReadHeadersAndResources(int fd, std::size_t size);
    bool Map(int fd, std::size_t offset, std::size_t length);
    std::span<const std::uint8_t> Mapped() const;
    bool Parse(std::string& error);
    bool ParseHeaders(std::string& error);
    // The file bytes the resource tree may use: from its start to the end of its section's file data.
    bool ResourceTreeExtent(std::uint64_t& start, std::uint64_t& end, std::string& error) const;
    bool ParseResources(std::string& error);
    // Reads the tree below `root` into m_types, listing the offset of every directory it opens.
    bool ReadTree(const std::uint8_t* root, std::uint64_t limit, std::vector<DWORD>& opened,
                  std::string& error);
    bool ResourceDataMapped() const;

    std::vector<std::uint8_t> m_bytes;              // a module given as bytes
    std::unique_ptr<std::uint8_t[]> m_headerCopy;   // the headers read from the module's file
    std::unique_ptr<std::uint8_t[]> m_resourceCopy; // a small resource section read from its file
    void* m_map = nullptr;                          // the module or its resource section mapped from its file
    std::size_t m_mapSize = 0;
    std::span<const std::uint8_t> m_view; // the module's bytes from its start: all of them, or its headers
    bool m_whole = false;                 // m_view holds every byte of the module
    std::size_t m_fileSize = 0;
    std::span<const std::uint8_t> m_resourceBytes; // the bytes of the resource tree and data...
    std::size_t m_resourceStart = 0;               // ...from this offset in the file
    bool m_is64 = false;
    WORD m_machine = 0;
    std::size_t m_peOffset = 0;
    std::size_t m_sectionTableOffset = 0;
    std::size_t m_dataDirOffset = 0;
    DWORD m_dataDirCount = 0;
    DWORD m_sectionAlignment = 0;
    DWORD m_fileAlignment = 0;
    DWORD m_sizeOfHeaders = 0;
    DWORD m_checkSum = 0;
    DWORD m_resourceRva = 0;
    DWORD m_resourceSize = 0;
    std::vector<PeSection> m_sections;
    std::vector<ResTypeEntry> m_types;
    bool m_typesAscend = false; // the types stand in DirectoryLess order, each once
};

// Little-endian field access on a byte buffer (callers check bounds first).
inline WORD GetWord(const std::uint8_t* p) {
    return WORD(p[0] | (p[1] << 8));
}
inline DWORD GetDword(const std::uint8_t* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
inline void PutWord(std::uint8_t* p, WORD v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void PutDword(std::uint8_t* p, DWORD v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// The PE checksum of a file image whose checksum field lies at `checkSumOffset` (that field counts as 0).
DWORD ComputePeChecksum(std::span<const std::uint8_t> bytes, std::size_t checkSumOffset);

// UTF-16 <-> UTF-8 for names in messages and in the Win32-style functions.
std::string Utf16ToUtf8(const std::u16string& s);
std::u16string Utf8ToUtf16(const std::string& s);

} // namespace peres
