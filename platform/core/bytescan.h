#pragma once
// Searches of a text for a few byte values, eight bytes at a step: most texts a pass looks at hold none
// of the bytes it looks for, and a byte at a time costs a branch for every byte. Each step reads the
// eight bytes as one word and marks exactly those equal to a wanted value, so that the answers are
// those of the byte-wise walk.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace bytescan {

constexpr std::size_t kStep = sizeof(std::uint64_t);
constexpr unsigned kByteBits = 8;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL; // one mark a byte

inline std::uint64_t Load(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, kStep);
    return word;
}

// 0x80 in every byte of `word` that equals `value`, 0 in every other (exact, no carry between bytes).
inline std::uint64_t EqualBytes(std::uint64_t word, char value) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(value));
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

inline std::uint64_t EqualToAny(std::uint64_t word, std::string_view values) {
    std::uint64_t marks = 0;
    for (const char v : values)
        marks |= EqualBytes(word, v);
    return marks;
}

// The byte of the lowest mark of a marked word: the first in the text.
inline std::size_t FirstMarked(std::uint64_t marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / kByteBits;
}

// The number of marked bytes of a marked word, without a population-count instruction (which the
// build's target may lack): the marks moved to each byte's lowest bit and summed into the top byte.
inline int CountMarks(std::uint64_t marks) {
    constexpr unsigned kMarkBit = 7, kTopByteShift = 56;
    return static_cast<int>(((marks >> kMarkBit) * kOnes) >> kTopByteShift);
}

} // namespace bytescan

// The position of the first byte at or after `from` that is one of `values`; text.size() when there is
// none.
inline std::size_t FindFirstByteOf(std::string_view text, std::size_t from, std::string_view values) {
    static_assert(std::endian::native == std::endian::little, "the words are read as little-endian");
    std::size_t i = from;
    for (; i + bytescan::kStep <= text.size(); i += bytescan::kStep)
        if (const std::uint64_t marks = bytescan::EqualToAny(bytescan::Load(text.data() + i), values))
            return i + bytescan::FirstMarked(marks);
    for (; i < text.size(); ++i)
        if (values.find(text[i]) != std::string_view::npos) return i;
    return text.size();
}

// Whether `value` stands twice in a row somewhere in the text.
inline bool ContainsBytePair(std::string_view text, char value) {
    constexpr unsigned kTopMark = 63; // the mark of a word's last byte
    bool lastWas = false;
    std::size_t i = 0;
    for (; i + bytescan::kStep <= text.size(); i += bytescan::kStep) {
        const std::uint64_t marks = bytescan::EqualBytes(bytescan::Load(text.data() + i), value);
        // A pair inside the word, or one that starts with the last byte of the word before.
        if ((marks & (marks >> bytescan::kByteBits)) != 0 || (lastWas && (marks & 0x80) != 0)) return true;
        lastWas = (marks >> kTopMark) != 0;
    }
    for (; i < text.size(); ++i) {
        const bool is = text[i] == value;
        if (is && lastWas) return true;
        lastWas = is;
    }
    return false;
}
