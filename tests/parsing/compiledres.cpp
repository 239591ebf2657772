/*
 * Reads the texts out of a compiled .res file into one map, with keys such as "STRING 17" and
 * "VERSION 1/040904b0/FileDescription". CompiledTexts walks the entries and hands string blocks
 * and version trees to their readers; other types are skipped. All reads go through one CReader,
 * whose cleared flag ends the loops, so a damaged file yields the texts found up to there instead
 * of an error. The language of an entry is not looked at: of two entries with the same key, the
 * later one stays.
 */
#include "tests/parsing/compiledres.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::uint16_t kStringTableType = 6, kVersionType = 16;
constexpr std::uint16_t kOrdinalMark = 0xFFFF, kTextValue = 1;
constexpr std::size_t kStringsPerBlock = 16;

// Declared ahead because CReader::Name needs it.
std::u16string Ordinal(std::uint16_t number);

// Little-endian reads within `bytes`; a read past the end gives 0 and clears `ok`.
class CReader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit CReader(std::string_view bytes) : m_bytes(bytes) {}
    std::uint16_t Word(std::size_t at) {
        if (at + 2 > m_bytes.size()) return Fail();
        return static_cast<std::uint16_t>(Byte(at) | Byte(at + 1) << 8);
    }
    // The cast comes before the shift because a word of 0x8000 or more would overflow a signed int
    // when moved up 16 bits.
    std::uint32_t Dword(std::size_t at) { return Word(at) | static_cast<std::uint32_t>(Word(at + 2)) << 16; }
    // A zero-terminated UTF-16 text from `at`, not past `end`; `at` moves past its terminator.
    std::u16string Text(std::size_t& at, std::size_t end) {
        std::u16string text;
        while (at + 2 <= end && ok) {
            const char16_t unit = Word(at);
            at += 2;
            if (unit == 0) break;
            text += unit;
        }
        return text;
    }
    // A resource's type or name: a number, or a text.
    std::u16string Name(std::size_t& at, std::size_t end) {
        // The bytes FF FF 06 00 give the text "6". Anything else is the first unit of a text,
        // which is why Text starts again at the same place.
        if (Word(at) != kOrdinalMark) return Text(at, end);
        const std::uint16_t number = Word(at + 2);
        at += 4;
        return Ordinal(number);
    }
    std::size_t Size() const { return m_bytes.size(); }
    bool ok = true;

private:
    unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(m_bytes[at]); }
    std::uint16_t Fail() {
        ok = false;
        return 0;
    }
    std::string_view m_bytes;
};

// 21 becomes 24, and 24 stays.
std::size_t Align4(std::size_t at) {
    return (at + 3) & ~std::size_t(3);
}

// Used for keys and names only; the values keep their UTF-16 form.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void ReadStringBlock(CReader& r, std::size_t at, std::size_t end, int block,
                     std::map<std::string, std::u16string>& texts) {
    // A block holds 16 strings in a row, numbered from (block - 1) * 16: slot 1 of block 2 is
    // string 17. An unused slot has length 0 and still takes its two bytes, so it is counted but
    // gets no entry.
    for (std::size_t i = 0; i < kStringsPerBlock && at + 2 <= end && r.ok; ++i) {
        const std::size_t length = r.Word(at);
        at += 2;
        std::u16string text;
        // The length counts UTF-16 units and no terminator follows; a text running past the block
        // is cut at its end.
        for (std::size_t k = 0; k < length && at + 2 <= end; ++k, at += 2)
            text += static_cast<char16_t>(r.Word(at));
        if (length > 0)
            texts["STRING " + std::to_string((block - 1) * int(kStringsPerBlock) + int(i))] = text;
    }
}

// One node of version information at `at` (4-aligned) and the nodes within it: the root, StringFileInfo,
// a block of it, a string of the block (depth 0 to 3). `prefix` names the resource, and the block below it.
void ReadVersionNode(CReader& r, std::size_t at, std::size_t end, int depth, const std::string& prefix,
                     std::map<std::string, std::u16string>& texts) {
    const std::size_t length = r.Word(at);
    // A length too small for the node's three leading words, or one reaching past the parent, is
    // replaced by the parent's end.
    const std::size_t nodeEnd = length < 6 || at + length > end ? end : at + length;
    std::size_t p = at + 6;
    const std::string key = Narrow(r.Text(p, nodeEnd));
    p = Align4(p);
    if (depth == 3) {
        // The word at offset 4 tells text from binary; a binary value is left out.
        if (r.Word(at + 4) == kTextValue) texts[prefix + "/" + key] = r.Text(p, nodeEnd);
        return;
    }
    if (depth == 0) p = Align4(p + r.Word(at + 2)); // the fixed part
    // Leaves out VarFileInfo, whose translation values are numbers.
    if (depth == 1 && key != "StringFileInfo") return;
    // Block 040904b0 of "VERSION 1" makes the prefix "VERSION 1/040904b0" for its strings.
    const std::string inner = depth == 2 ? prefix + "/" + key : prefix;
    while (p + 6 <= nodeEnd && r.ok) {
        const std::size_t child = r.Word(p);
        // A zero length, as in padding, would keep the loop at the same place for ever.
        if (child < 6) break;
        ReadVersionNode(r, p, nodeEnd, depth + 1, inner, texts);
        p = Align4(p + child);
    }
}

std::u16string Ordinal(std::uint16_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

std::map<std::string, std::u16string> CompiledTexts(const std::string& res) {
    std::map<std::string, std::u16string> texts;
    CReader r(res);
    std::size_t at = 0;
    while (at + 8 <= r.Size() && r.ok) {
        const std::size_t dataSize = r.Dword(at), headerSize = r.Dword(at + 4);
        // The header size includes the two size fields themselves, so less than 8 cannot be right.
        if (headerSize < 8 || at + headerSize > r.Size()) break;
        std::size_t p = at + 8;
        // The type comes first, and reading it moves p on to the name.
        const std::u16string type = r.Name(p, at + headerSize);
        const std::u16string name = r.Name(p, at + headerSize);
        const std::size_t data = at + headerSize;
        const std::size_t end = data + dataSize > r.Size() ? r.Size() : data + dataSize;
        // The name of a string table resource is its block number.
        if (type == Ordinal(kStringTableType))
            ReadStringBlock(r, data, end, std::atoi(Narrow(name).c_str()), texts);
        if (type == Ordinal(kVersionType)) ReadVersionNode(r, data, end, 0, "VERSION " + Narrow(name), texts);
        // The data size leaves out the padding before the next entry. The empty entry at the
        // start, with 0 bytes of data and a header of 32, leads to offset 32.
        at = Align4(data + dataSize);
    }
    return texts;
}
