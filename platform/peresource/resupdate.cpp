// Rebuilding a module's resource section and writing the module safely.
#include "platform/peresource/resupdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/appcontext.h"
#include "platform/peresource/pemessages.h"

namespace peres {

namespace {

constexpr DWORD kRsrcCharacteristics = 0x40000040; // initialised data, readable

// Rounds up to a multiple of `a`, so 0x1234 with 0x200 gives 0x1400; an alignment of 0 leaves the
// value as it is.
std::uint64_t AlignUp(std::uint64_t v, std::uint64_t a) {
    return a ? (v + a - 1) / a * a : v;
}
// v & (v - 1) clears the lowest set bit, which leaves 0 only for a single bit; 0 itself is
// refused.
bool IsPowerOfTwo(DWORD v) {
    return v && !(v & (v - 1));
}

// The bounds the PE format sets on the alignments: the file alignment is a power of two from 512 to
// 64 KiB, or, where the section alignment is below the page size, equal to it; the section alignment is
// a power of two no smaller than the file alignment.
constexpr DWORD kMinFileAlignment = 0x200, kMaxFileAlignment = 0x10000, kPageSize = 0x1000;
// File and section alignment 0x200/0x1000 pass and so do 0x20/0x20, but 0x200/0x800 fail: below
// the page size the two must be equal.
bool AlignmentsAllowed(DWORD fileAlign, DWORD sectAlign) {
    if (!IsPowerOfTwo(fileAlign) || !IsPowerOfTwo(sectAlign) || sectAlign < fileAlign) return false;
    if (sectAlign < kPageSize) return fileAlign == sectAlign;
    return fileAlign >= kMinFileAlignment && fileAlign <= kMaxFileAlignment;
}

std::string Hex(DWORD v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(v));
    return text;
}

// Texts equal without regard to case are one entry: compare their upper-case forms only.
int CompareKeyNames(const ResName& a, const ResName& b) {
    // NoCaseLess in neither direction means the same entry. ResKeyLess and the grouping in
    // BuildSection both use this, so they agree on what one type or name is.
    if (ResName::NoCaseLess(a, b)) return -1;
    if (ResName::NoCaseLess(b, a)) return 1;
    return 0;
}

// The resource section: directories (breadth first), data entries, name texts, data.
std::vector<std::uint8_t> BuildSection(const ResourceSet& set, DWORD baseRva, std::string& error) {
    struct LangRef {
        LANGID language;
        const std::vector<std::uint8_t>* data;
    };
    struct NameNode {
        const ResName* name;
        std::vector<LangRef> langs;
    };
    struct TypeNode {
        const ResName* type;
        std::vector<NameNode> names;
    };
    // The nodes point into `set`, which must not change while they are in use. Only neighbours are
    // compared, so the keys of one type, and of one name within it, must follow each other, as
    // ResKeyLess orders them.
    std::vector<TypeNode> types;
    for (const auto& [key, data] : set) {
        if (types.empty() || CompareKeyNames(*types.back().type, key.type) != 0)
            types.push_back({&key.type, {}});
        auto& names = types.back().names;
        if (names.empty() || CompareKeyNames(*names.back().name, key.name) != 0)
            names.push_back({&key.name, {}});
        names.back().langs.push_back({key.language, &data});
    }
    // Each directory takes 16 bytes plus 8 for each child. One resource alone needs three
    // directories of 24 bytes, so the data entries start at 72, the texts at 88 and, with ordinals
    // only, the data at 88 too.
    std::uint64_t dirSize = 16 + 8 * std::uint64_t(types.size());
    std::uint64_t leafCount = 0;
    for (const auto& t : types) {
        dirSize += 16 + 8 * std::uint64_t(t.names.size());
        for (const auto& n : t.names) {
            dirSize += 16 + 8 * std::uint64_t(n.langs.size());
            leafCount += n.langs.size();
        }
    }
    const std::uint64_t entriesStart = dirSize;
    const std::uint64_t stringsStart = entriesStart + 16 * leafCount;
    std::uint64_t stringsSize = 0;
    for (const auto& t : types) {
        if (!t.type->isId) stringsSize += 2 + 2 * std::uint64_t(t.type->text.size());
        for (const auto& n : t.names)
            if (!n.name->isId) stringsSize += 2 + 2 * std::uint64_t(n.name->text.size());
    }
    std::uint64_t dataStart = AlignUp(stringsStart + stringsSize, 8);
    std::uint64_t total = dataStart;
    // This must add up the sizes just as the writing loop below places the data, each resource on
    // an 8-byte boundary, or the copies would run past the buffer.
    for (const auto& [key, data] : set)
        total = AlignUp(total, 8) + data.size();
    // Offsets in the tree use their top bit as a flag, so the section must stay below 2 GiB, and
    // the RVA of its last byte must fit 32 bits. The caller tests only whether the text is empty
    // and words its own message.
    if (total >= 0x7FFFFFFF || std::uint64_t(baseRva) + total >= 0xFFFFFFFFull) {
        error = "too large";
        return {};
    }
    std::vector<std::uint8_t> out(std::size_t(AlignUp(total, 8)), 0);
    std::uint8_t* b = out.data();

    // Four cursors, one for each area sized above; each moves forward only, so the order of the
    // loops below settles the layout.
    std::uint64_t nextDir = 0, nextEntry = entriesStart, nextString = stringsStart, nextData = dataStart;
    // Gives the first field of a directory entry: the ordinal itself, or the offset of a text with
    // the top bit set. The text is stored as a 16-bit length and its units, without a terminator.
    auto putName = [&](const ResName& n) -> DWORD {
        if (n.isId) return n.id;
        const DWORD off = DWORD(nextString);
        PutWord(b + nextString, WORD(n.text.size()));
        for (std::size_t i = 0; i < n.text.size(); ++i)
            PutWord(b + nextString + 2 + 2 * i, n.text[i]);
        nextString += 2 + 2 * n.text.size();
        return 0x80000000u | off;
    };
    auto countNamed = [](auto& children, auto get) {
        WORD named = 0;
        for (const auto& c : children)
            if (!get(c)->isId) ++named;
        return named;
    };
    // The rest of the 16-byte header stays zero from the buffer. The counts tell a reader where
    // texts end and ordinals begin, so the children must already stand texts first.
    auto putDirHeader = [&](std::uint64_t at, WORD named, WORD ids) {
        PutWord(b + at + 12, named);
        PutWord(b + at + 14, ids);
    };
    // Breadth first: root, then every type's name directory, then every language directory.
    const std::uint64_t root = nextDir;
    nextDir += 16 + 8 * types.size();
    const WORD typeNamed = countNamed(types, [](const TypeNode& t) { return t.type; });
    putDirHeader(root, typeNamed, WORD(types.size() - typeNamed));
    std::vector<std::uint64_t> nameDirs;
    for (std::size_t ti = 0; ti < types.size(); ++ti) {
        const auto& t = types[ti];
        const std::uint64_t at = nextDir;
        nextDir += 16 + 8 * t.names.size();
        nameDirs.push_back(at);
        PutDword(b + root + 16 + 8 * ti, putName(*t.type));
        // The top bit marks a subdirectory; the offset counts from the start of the section, not
        // from the module's base.
        PutDword(b + root + 16 + 8 * ti + 4, 0x80000000u | DWORD(at));
        const WORD named = countNamed(t.names, [](const NameNode& n) { return n.name; });
        putDirHeader(at, named, WORD(t.names.size() - named));
    }
    // A second pass, so that every name directory has its place before the first language
    // directory; nameDirs remembers where the entries to fill in lie.
    for (std::size_t ti = 0; ti < types.size(); ++ti) {
        const auto& t = types[ti];
        for (std::size_t ni = 0; ni < t.names.size(); ++ni) {
            const auto& n = t.names[ni];
            const std::uint64_t at = nextDir;
            nextDir += 16 + 8 * n.langs.size();
            PutDword(b + nameDirs[ti] + 16 + 8 * ni, putName(*n.name));
            PutDword(b + nameDirs[ti] + 16 + 8 * ni + 4, 0x80000000u | DWORD(at));
            putDirHeader(at, 0, WORD(n.langs.size()));
            for (std::size_t li = 0; li < n.langs.size(); ++li) {
                const auto& l = n.langs[li];
                PutDword(b + at + 16 + 8 * li, l.language);
                // Without the top bit the offset leads to a data entry, which makes this a leaf.
                PutDword(b + at + 16 + 8 * li + 4, DWORD(nextEntry));
                nextData = AlignUp(nextData, 8);
                // Unlike the offsets in the tree, this is an RVA: with baseRva 0x5000 and data at
                // 88 (0x58) it is 0x5058. The section is therefore valid only at the address it
                // was built for.
                PutDword(b + nextEntry, DWORD(baseRva + nextData));
                PutDword(b + nextEntry + 4, DWORD(l.data->size()));
                if (!l.data->empty()) std::memcpy(b + nextData, l.data->data(), l.data->size());
                nextData += l.data->size();
                nextEntry += 16;
            }
        }
    }
    // Directory entry counts are 16-bit: more than 65535 children cannot be written.
    for (const auto& t : types)
        if (t.names.size() > 0xFFFF) error = "too large";
    // Checking after the writing does no harm: the buffer was sized from the full counts, only the
    // 16-bit header counts could have wrapped, and the result is discarded.
    if (types.size() > 0xFFFF) error = "too large";
    if (!error.empty()) return {};
    // Drops the padding after the last resource, so that the caller gets the exact size for the
    // virtual size and the directory entry.
    out.resize(std::size_t(total));
    return out;
}

} // namespace

// Orders by type, then name, then language, which is the order the directories need. Since texts
// compare without regard to case, names that differ only in case are one key.
bool ResKeyLess::operator()(const ResKey& a, const ResKey& b) const {
    if (int c = CompareKeyNames(a.type, b.type)) return c < 0;
    if (int c = CompareKeyNames(a.name, b.name)) return c < 0;
    return a.language < b.language;
}

// Chooses a place for the new section (over the old one or after all sections), builds the tree
// for that address, joins kept bytes, section and overlay, and patches the headers last. On
// failure `out` may hold a half-built module and signatureDropped may already be set, so callers
// must use neither.
bool BuildModuleWithResources(const CPeImage& image, const ResourceSet& resources,
                              std::vector<std::uint8_t>& out, bool& signatureDropped, std::string& error) {
    signatureDropped = false;
    const auto& in = image.Bytes();
    const auto& sections = image.Sections();
    const std::size_t n = sections.size();
    const DWORD fileAlign = image.FileAlignment();
    const DWORD sectAlign = image.SectionAlignment();
    if (in.empty()) { // read for its resources only
        error = FormatPeMessage(IDS_PE_TOO_SHORT);
        return false;
    }
    // The resource entry is the third data directory (index 2), so with fewer there is no field to
    // point at the new tree.
    if (n == 0 || image.DataDirectoryCount() < 3) {
        error = FormatPeMessage(IDS_PE_BAD_OPTIONAL);
        return false;
    }
    if (!AlignmentsAllowed(fileAlign, sectAlign)) {
        error = FormatPeMessage(IDS_PE_BAD_ALIGNMENT, {Hex(fileAlign), Hex(sectAlign)});
        return false;
    }
    // End of the sections' file data; what follows is overlay.
    std::uint64_t rawEnd = image.SizeOfHeaders();
    // Starts at the file's end, so that a module whose sections have no file data still bounds the
    // section table.
    std::uint64_t firstRaw = in.size();
    std::uint64_t vaEnd = 0;
    for (const auto& s : sections) {
        if (s.sizeOfRawData) {
            rawEnd = std::max<std::uint64_t>(rawEnd, std::uint64_t(s.pointerToRawData) + s.sizeOfRawData);
            firstRaw = std::min<std::uint64_t>(firstRaw, s.pointerToRawData);
        }
        // The larger of the two sizes counts: a section at 0x3000 with virtual size 0x1234, raw
        // size 0x1400 and alignment 0x1000 ends at 0x5000.
        vaEnd =
            std::max<std::uint64_t>(vaEnd, std::uint64_t(s.virtualAddress) +
                                               AlignUp(std::max(s.virtualSize, s.sizeOfRawData), sectAlign));
    }
    // Headers may claim more than the file holds; the limit keeps the copies below inside `in`.
    rawEnd = std::min<std::uint64_t>(rawEnd, in.size());

    // In place when the resource tree starts the last section, fills it (nothing else lives there), and
    // that section ends both the image and the file.
    const PeSection& last = sections[n - 1];
    bool inPlace = image.ResourceRva() != 0 && image.ResourceRva() == last.virtualAddress &&
                   image.ResourceDirSize() >= last.virtualSize;
    if (inPlace) {
        // A section at or above the last one's address could be overlapped when the tree grows,
        // and file data reaching past the last section's start would be overwritten.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const auto& s = sections[i];
            if (s.virtualAddress >= last.virtualAddress ||
                (s.sizeOfRawData &&
                 std::uint64_t(s.pointerToRawData) + s.sizeOfRawData > last.pointerToRawData))
                inPlace = false;
        }
        // The section's bytes must start after the section table: the headers are rewritten in place.
        if (last.pointerToRawData == 0 || last.pointerToRawData > in.size() ||
            last.pointerToRawData < image.SectionTableOffset() + 40 * std::uint64_t(n))
            inPlace = false;
    }
    // newVa and newPtr are the new section's places in memory and in the file; oldEnd is where the
    // overlay starts in the old file.
    DWORD newVa;
    std::uint64_t newPtr, oldEnd;
    if (inPlace) {
        newVa = last.virtualAddress;
        newPtr = last.pointerToRawData;
        oldEnd = rawEnd;
    } else {
        // The table needs 40 more bytes inside the headers and before the first section data: at
        // 0x178 with four sections it would end at 0x240. The section count is a 16-bit field,
        // hence the limit on n.
        const std::uint64_t tableEnd = image.SectionTableOffset() + 40 * (std::uint64_t(n) + 1);
        if (tableEnd > image.SizeOfHeaders() || tableEnd > firstRaw || n >= 0xFFFF) {
            error = FormatPeMessage(IDS_PE_NO_ROOM_FOR_SECTION, {"the module"});
            return false;
        }
        if (AlignUp(vaEnd, sectAlign) > 0xFFFFFFFFull) {
            error = FormatPeMessage(IDS_PE_TOO_LARGE, {"The module"});
            return false;
        }
        newVa = DWORD(AlignUp(vaEnd, sectAlign));
        // The gap between the old data and this aligned offset is filled with zeros below.
        newPtr = AlignUp(rawEnd, fileAlign);
        oldEnd = rawEnd;
    }
    std::string buildError;
    std::vector<std::uint8_t> section = BuildSection(resources, newVa, buildError);
    if (!buildError.empty()) {
        error = FormatPeMessage(IDS_PE_TOO_LARGE, {"The module"});
        return false;
    }
    // A section of 0x58 bytes with file alignment 0x200 takes 0x200 bytes in the file, while at
    // 0x5000 with section alignment 0x1000 the image ends at 0x6000.
    const std::uint64_t rawSize = AlignUp(section.size(), fileAlign);
    const std::uint64_t imageSize =
        AlignUp(std::uint64_t(newVa) + std::max<std::uint64_t>(section.size(), 1), sectAlign);
    if (imageSize > 0xFFFFFFFFull || newPtr + rawSize > 0xFFFFFFFFull) {
        error = FormatPeMessage(IDS_PE_TOO_LARGE, {"The module"});
        return false;
    }

    // Overlay, without the signature (its table lies in the overlay, addressed by file offset).
    const std::size_t certDir = image.DataDirectoryOffset() + 4 * 8;
    std::vector<std::uint8_t> overlay(in.begin() + long(oldEnd), in.end());
    if (image.DataDirectoryCount() > 4) {
        const DWORD certOff = GetDword(in.data() + certDir);
        const DWORD certSize = GetDword(in.data() + certDir + 4);
        if (certSize != 0) {
            signatureDropped = true;
            // The table is cut out only where it lies wholly in the overlay. With oldEnd 0x8000,
            // certOff 0x8200 and certSize 0x600, overlay bytes 0x200 up to 0x800 go. The sum is
            // 64-bit so that it cannot wrap.
            if (certOff >= oldEnd && std::uint64_t(certOff) + certSize <= in.size())
                overlay.erase(overlay.begin() + long(certOff - oldEnd),
                              overlay.begin() + long(certOff - oldEnd + certSize));
        }
    }

    // In place, the old section's bytes are left out here and the new ones take their position;
    // otherwise all section data is kept, the old tree included.
    out.assign(in.begin(), in.begin() + long(inPlace ? newPtr : oldEnd));
    out.resize(std::size_t(newPtr), 0);
    out.insert(out.end(), section.begin(), section.end());
    out.resize(std::size_t(newPtr + rawSize), 0);
    // Taken before the overlay is added, this is how far its start moves. It is negative when the
    // section shrinks: 0x7600 against an oldEnd of 0x8000 gives -0xA00.
    const std::int64_t shift = std::int64_t(out.size()) - std::int64_t(oldEnd);
    out.insert(out.end(), overlay.begin(), overlay.end());

    // Every header field written below lies inside what was kept of the old file's headers.
    std::size_t headersEnd =
        std::max<std::size_t>(image.SectionTableOffset() + 40 * (n + (inPlace ? 0 : 1)),
                              std::max(image.OptionalHeaderOffset() + 68, image.DataDirectoryOffset() + 24));
    // The signature entry is written too when it exists, so its 8 bytes count as well.
    if (image.DataDirectoryCount() > 4) headersEnd = std::max(headersEnd, certDir + 8);
    if (out.size() < headersEnd) {
        error = FormatPeMessage(IDS_PE_NO_ROOM_FOR_SECTION, {"the module"});
        return false;
    }
    std::uint8_t* b = out.data();
    const std::size_t coff = image.PeHeaderOffset() + 4;
    const std::size_t opt = image.OptionalHeaderOffset();
    // A COFF symbol table after the sections moves with the overlay.
    const DWORD symbols = GetDword(b + coff + 8);
    if (symbols && symbols >= oldEnd) PutDword(b + coff + 8, DWORD(std::int64_t(symbols) + shift));
    std::size_t header;
    if (inPlace) {
        // The reused header keeps its name and characteristics; only its sizes and places are
        // rewritten below.
        header = image.SectionTableOffset() + 40 * (n - 1);
    } else {
        header = image.SectionTableOffset() + 40 * n;
        PutWord(b + coff + 2, WORD(n + 1));
        // Fields not set afterwards, such as the relocation and line number pointers, must read as
        // zero.
        std::memset(b + header, 0, 40);
        std::memcpy(b + header, ".rsrc", 5);
        PutDword(b + header + 36, kRsrcCharacteristics);
        // The section that held the old tree stays in the image (its bytes may still be addressed), but
        // under another name: tools that look the resources up by section name must find the new ones.
        for (std::size_t i = 0; i < n; ++i) {
            // The comparison covers the whole 8-byte field, so a name that merely begins with
            // ".rsrc" is left alone. The new name fills the field exactly and has no terminator.
            const std::size_t old = image.SectionTableOffset() + 40 * i;
            if (image.ResourceRva() != 0 && sections[i].virtualAddress == image.ResourceRva() &&
                std::memcmp(b + old, ".rsrc\0\0\0", 8) == 0)
                std::memcpy(b + old, ".oldrsrc", 8);
        }
    }
    // The virtual size is the unpadded size and equals the directory size written below, which
    // keeps the size condition of the in-place test true for a later rebuild.
    PutDword(b + header + 8, DWORD(section.size()));
    PutDword(b + header + 12, newVa);
    PutDword(b + header + 16, DWORD(rawSize));
    PutDword(b + header + 20, DWORD(newPtr));
    PutDword(b + opt + 56, DWORD(imageSize));
    PutDword(b + image.DataDirectoryOffset() + 16, newVa);
    PutDword(b + image.DataDirectoryOffset() + 20, DWORD(section.size()));
    if (signatureDropped) {
        PutDword(b + certDir, 0);
        PutDword(b + certDir + 4, 0);
    }
    // Must come last, since the sum covers every byte written above. A module that had no checksum
    // stays without one.
    if (image.CheckSum() != 0) PutDword(b + opt + 64, ComputePeChecksum(out, opt + 64));
    return true;
}

// Collects copies of the module's resources in memory, or starts with none when deleteExisting is
// set; the file on disk is not touched before Commit.
std::unique_ptr<CResourceUpdate> CResourceUpdate::Begin(const std::string& path, bool deleteExisting,
                                                        std::string& error) {
    auto image = CPeImage::FromFile(path, error, CPeImage::Extent::Whole);
    if (!image) return nullptr;
    std::unique_ptr<CResourceUpdate> update(new CResourceUpdate);
    update->m_path = path;
    if (!deleteExisting) {
        for (const auto& t : image->Types())
            for (const auto& nm : t.names)
                for (const auto& l : nm.languages) {
                    // One unreadable resource stops the update, because the rebuilt section could
                    // only hold it as empty.
                    if (!l.dataValid) {
                        error = FormatPeMessage(
                            IDS_PE_RESOURCE_UNREADABLE,
                            {t.type.ToString() + "/" + nm.name.ToString() + "/" + std::to_string(l.language),
                             path});
                        return nullptr;
                    }
                    auto data = image->Data(l);
                    // emplace does not overwrite: of entries with the same key, names differing in
                    // case included, the first in directory order is kept.
                    update->m_resources.emplace(ResKey{t.type, nm.name, l.language},
                                                std::vector<std::uint8_t>(data.begin(), data.end()));
                }
    }
    update->m_image = std::move(image);
    return update;
}

// An existing resource gets the new bytes but keeps the spelling of its stored key.
void CResourceUpdate::Update(const ResName& type, const ResName& name, LANGID language,
                             std::vector<std::uint8_t> data) {
    ResKey key{type, name, language};
    auto it = m_resources.find(key);
    if (it != m_resources.end())
        it->second = std::move(data);
    else
        m_resources.emplace(std::move(key), std::move(data));
}

// Removing a resource that is not there does nothing.
void CResourceUpdate::Remove(const ResName& type, const ResName& name, LANGID language) {
    m_resources.erase(ResKey{type, name, language});
}

// The new module is complete in memory before the file is replaced, so a failed build leaves the
// file alone. m_image and m_resources are not changed by it.
bool CResourceUpdate::Commit(std::string& error) {
    std::vector<std::uint8_t> bytes;
    bool dropped = false;
    if (!BuildModuleWithResources(*m_image, m_resources, bytes, dropped, error)) {
        error = FormatPeMessage(IDS_PE_WRITE_FAILED, {m_path, error});
        return false;
    }
    if (!ReplaceFileAtomically(m_path, bytes, error)) return false;
    // Reported only once the file has really been replaced; without an output sink the notice is
    // skipped.
    if (dropped) {
        if (COutputSink* sink = AfxGetAppContext()->GetOutputSink())
            sink->AddLine(OutputPane::Log, FormatPeMessage(IDS_PE_SIGNATURE_REMOVED, {m_path}), nullptr);
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the target, so that others opening
// the path find the old content or the new, not a partly written file. Failures up to the rename
// remove the temporary file.
bool ReplaceFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string& error, FileFlush flush) {
    const bool toDisk = flush == FileFlush::ToDisk;
    // In the same folder, because rename does not work across file systems. mkstemp writes the
    // chosen name over the six X's, and the later calls use it from here.
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = FormatPeMessage(IDS_PE_TEMP_FAILED, {path, std::strerror(errno)});
        return false;
    }
    // Takes the error code as an argument, since close and unlink may change errno. Not for use
    // once fd has been closed, as it closes it again.
    auto fail = [&](int err) {
        close(fd);
        unlink(temp.c_str());
        error = FormatPeMessage(IDS_PE_WRITE_FAILED, {path, std::strerror(err)});
        return false;
    };
    struct stat st {};
    // mkstemp creates the file for its owner only, so the target's permission bits are copied.
    // Where no target exists yet, the owner-only mode stays.
    if (stat(path.c_str(), &st) == 0 && fchmod(fd, st.st_mode & 07777) != 0) return fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from `done`; an interrupted
        // call is repeated, and a return of 0 counts as an I/O error rather than looping forever.
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return fail(w < 0 ? errno : EIO);
        done += std::size_t(w);
    }
    // The data must reach the disk before the rename, or a crash could leave the path naming an
    // incomplete file.
    if (toDisk && fsync(fd) != 0) return fail(errno);
    // close can still report a failed write, so its result decides whether the rename may happen.
    if (close(fd) != 0) {
        int err = errno;
        unlink(temp.c_str());
        error = FormatPeMessage(IDS_PE_WRITE_FAILED, {path, std::strerror(err)});
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(temp.c_str());
        error = FormatPeMessage(IDS_PE_WRITE_FAILED, {path, std::strerror(err)});
        return false;
    }
    if (!toDisk) return true;
    // Make the new directory entry durable too (best effort).
    const auto slash = path.find_last_of('/');
    // "a.dll" gives ".", "/a.dll" gives "/" and "dir/a.dll" gives "dir".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        // The result is ignored, because the file has already been replaced and a failure here
        // could not undo that.
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

} // namespace peres
