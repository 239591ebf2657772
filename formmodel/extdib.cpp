/*
 * Loads, stores, copies and compares a picture value. The kind decides where the pixels come from:
 * owned pictures travel in the archive, a linked one is loaded again from its link on reading, and
 * others are stored without an image. Load picks a program bitmap for links starting with "*" and
 * a file for the rest, and sets kind and link only after that has succeeded.
 */
#include "formmodel/extdib.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "formmodel/formsettings.h"
#include "formmodel/serialtag.h"
#include "platform/core/resstrings.h"

IMPLEMENT_SERIAL(CExtDib, RUNTIME_CLASS(CDib), CExtDib::kSchema)

std::vector<BYTE> FindProgramBitmap(const std::string& name) {
    for (const std::string& file : {name + ".bmp", name}) {
        const std::string_view blob = FindResourceBlob("BITMAP", file);
        if (!blob.empty()) return std::vector<BYTE>(blob.begin(), blob.end());
    }
    return {};
}

void CExtDib::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << WORD(m_kind);
        archive.WriteString(m_link);
        archive << BYTE(0) << DWORD(m_transparent);
        if (IsStored(m_kind)) CDib::Serialize(archive);
        return;
    }
    const BOOL tagged = tag.Read();
    WORD kind = 0;
    archive >> kind;
    std::string link = archive.ReadString();
    BYTE reserved = 0;
    archive >> reserved;
    if (tagged) {
        DWORD colour = 0;
        archive >> colour;
        m_transparent = colour;
    }
    m_kind = kind;
    m_link = std::move(link);
    // Kind and link are already set, so a linked value keeps them even when its picture cannot be
    // loaded.
    if (IsStored(m_kind))
        CDib::Serialize(archive);
    else if (m_kind == KindLinked)
        Load(m_link, KindLinked);
}

BOOL CExtDib::LoadProgramBitmap(const std::string& name) {
    std::string key = name;
    // A leading number is reduced to its low 16 bits and written back plainly: "027915x" becomes
    // "27915" and "65537" becomes "1". Cutting to 24 bits at each digit stops overflow without
    // changing those low bits.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        unsigned long number = 0;
        for (std::size_t i = 0; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
            number = (number * 10 + unsigned(name[i] - '0')) & 0xFFFFFFu;
        key = std::to_string(number & 0xFFFFu);
    }
    const std::vector<BYTE> block = FindProgramBitmap(key);
    // Checked before SetBlock so that a bad block leaves the present image alone.
    if (block.empty() || !CDib::CheckBlock(block).empty()) return FALSE;
    SetBlock(block);
    return TRUE;
}

BOOL CExtDib::LoadFile(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    namespace fs = std::filesystem;
    // An absolute path replaces the folder when joined, so both candidates are then the same.
    const fs::path inFolder = fs::path(GetFormSettings()->ImageFolder) / path;
    std::error_code error;
    fs::path found;
    for (const fs::path& candidate : {inFolder, fs::path(path)})
        if (!path.empty() && fs::is_regular_file(candidate, error)) {
            found = candidate;
            break;
        }
    if (found.empty()) return FALSE;
    COLORREF transparent = kNoTransparentColour;
    Read(found.string(), &transparent); // a file that is no picture leaves the image empty
    const COLORREF* end = StandardColourTable + kStandardColourCount;
    if (transparent != kNoTransparentColour && std::find(StandardColourTable, end, transparent) != end)
        m_transparent = transparent;
    return TRUE;
}

BOOL CExtDib::Load(const std::string& link, int kind) {
    const BOOL loaded = !link.empty() && link[0] == '*' ? LoadProgramBitmap(link.substr(1)) : LoadFile(link);
    if (!loaded) return FALSE;
    m_kind = kind;
    m_link = link;
    return TRUE;
}

void CExtDib::Assign(const CExtDib& other) {
    // Without this test, Free would drop the image before it could be copied.
    if (&other == this) return;
    Free();
    m_kind = other.m_kind;
    m_link = other.m_link;
    m_transparent = other.m_transparent;
    if (other.m_kind != KindNone) CopyFrom(&other);
}

BOOL CExtDib::IsEqual(const CExtDib& other) const {
    // The image blocks are compared last, and not at all for values of kind none.
    if (m_kind != other.m_kind || m_link != other.m_link || m_transparent != other.m_transparent)
        return FALSE;
    return m_kind == KindNone || GetBlock() == other.GetBlock();
}
