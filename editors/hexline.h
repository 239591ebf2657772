#pragma once
// The lines of the hex view without any window: sixteen bytes a line, each piece of text with the
// column (in character widths) it starts at. No Qt.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

constexpr std::size_t HEX_BYTES_PER_LINE = 16;
// The column of the first character of the character part, on every line.
constexpr int HEX_CHARACTER_COLUMN = 81;
// The width of a line in columns: the character part's last column and one more.
constexpr int HEX_LINE_COLUMNS = HEX_CHARACTER_COLUMN + 2 * int(HEX_BYTES_PER_LINE);

struct HexPiece {
    int column = 0;
    std::string text; // UTF-8
    bool operator==(const HexPiece&) const = default;
};

// The pieces of the line at `offset` holding `bytes` (at most sixteen): the offset as "  %06x" at column
// 0 (more digits from 16,777,216 on), byte k as "%02x " at 12 + 4k (2 more from the ninth byte), and
// character j at 81 + 2j. A byte below 0x20, or one that is a control character or no character of
// its own in `codePage`, shows as '.'.
std::vector<HexPiece> hexLine(std::uint64_t offset, std::span<const BYTE> bytes, UINT codePage);

// The character each byte shows as in the code page (UTF-8); built once per code page.
const std::array<std::string, 256>& HexCharacters(UINT codePage);
