/*
 * Lays out one line of a hexadecimal dump as text pieces with fixed columns: the offset, the hex
 * digits of the bytes, then their characters. The characters come from a table of 256 UTF-8
 * strings per code page. A table is built on the first request for its code page and kept until
 * the program ends, with a mutex guarding the lookup and the build, so that later lines need no
 * conversion.
 */
#include "editors/hexline.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "platform/nls/nls.h"

namespace {

// A character that would not show as itself: C0 and C1 controls, DEL, and what is no character.
bool IsHidden(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD;
}

std::unique_ptr<std::array<std::string, 256>> BuildCharacters(UINT codePage) {
    auto table = std::make_unique<std::array<std::string, 256>>();
    for (int b = 0; b < 256; ++b) {
        std::string& shown = (*table)[std::size_t(b)];
        shown = ".";
        // A lead byte stands for a character only together with its trail byte, so alone it keeps
        // the dot set above.
        if (b < 0x20 || IsDBCSLeadByteEx(codePage, BYTE(b))) continue;
        const char byte = char(b);
        const std::optional<std::u16string> wide = nls::ToWide(codePage, std::string_view(&byte, 1));
        if (!wide || wide->size() != 1 || IsHidden((*wide)[0])) continue;
        shown = nls::Utf16ToUtf8(*wide);
    }
    return table;
}

} // namespace

const std::array<std::string, 256>& HexCharacters(UINT codePage) {
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<std::array<std::string, 256>>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    // A new code page gets a null entry here, which the next line fills. The table sits behind a
    // pointer that is not replaced, so the returned reference stays valid after the lock is
    // released.
    auto& table = tables[codePage];
    if (!table) table = BuildCharacters(codePage);
    return *table;
}

std::vector<HexPiece> hexLine(std::uint64_t offset, std::span<const BYTE> bytes, UINT codePage) {
    if (bytes.size() > HEX_BYTES_PER_LINE) bytes = bytes.first(HEX_BYTES_PER_LINE);
    const std::array<std::string, 256>& characters = HexCharacters(codePage);
    std::vector<HexPiece> pieces;
    pieces.reserve(1 + 2 * bytes.size());
    char text[32];
    std::snprintf(text, sizeof text, "  %06llx", static_cast<unsigned long long>(offset));
    pieces.push_back({0, text});
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        std::snprintf(text, sizeof text, "%02x ", unsigned(bytes[k]));
        // Byte 7 starts at 12 + 28 = 40 and byte 8 at 12 + 32 + 2 = 46. Byte 15 starts at 74 and
        // its three characters end at 76, short of the character part at 81.
        pieces.push_back({12 + 4 * int(k) + (k >= 8 ? 2 : 0), text});
    }
    for (std::size_t j = 0; j < bytes.size(); ++j)
        pieces.push_back({HEX_CHARACTER_COLUMN + 2 * int(j), characters[bytes[j]]});
    return pieces;
}
