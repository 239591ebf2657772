/*
 * Recognises UTF-16 file contents by their byte-order mark and carries them to UTF-8 and back. The
 * encoding DetectTextEncoding returns goes into DecodeUtf16, and the same value must later go into
 * EncodeUtf16, because the UTF-8 in between does not record the byte order. AppendUtf8 on the way
 * in and ReadUtf8 on the way out both treat a surrogate value as an ordinary three-byte code
 * point, which is what lets unpaired units survive. The functions share no state.
 */
#include "platform/nls/textencoding.h"

#include <cstdint>

namespace nls {

namespace {

constexpr unsigned char kKeptByte = 0xFF; // an odd last byte of a UTF-16 file follows it

} // namespace

// Expects `c` to be at most 0x10FFFF. U+20AC, for example, takes the three-byte branch and gives
// E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {

void AppendUnit(std::string& out, std::uint32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

bool IsHighSurrogate(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The code point of the UTF-8 sequence at `p` and its length; 0 length when no sequence starts there.
// Surrogate values (a lone surrogate DecodeUtf16 kept) are taken as they are.
std::size_t ReadUtf8(std::string_view text, std::size_t p, std::uint32_t& c) {
    const auto b = static_cast<unsigned char>(text[p]);
    // C0 and C1 are left out because they could only begin overlong forms.
    std::size_t length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    // The chain above gives F5 to FF the length 3, as its second test has no upper bound; they
    // start no sequence.
    if (b >= 0xF5) length = 0;
    if (length == 0 || p + length > text.size()) return 0;
    // Keeps the payload bits of the lead byte: for length 3 the mask is 0x7F >> 3 = 0x0F.
    c = b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[p + i]);
        if ((next & 0xC0) != 0x80) return 0;
        c = c << 6 | (next & 0x3F);
    }
    // Indexed by length. E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF) return 0;
    return length;
}

} // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.size() < 2) return TextEncoding::Bytes;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return TextEncoding::Utf16LE;
    if (b0 == 0xFE && b1 == 0xFF) return TextEncoding::Utf16BE;
    return TextEncoding::Bytes;
}

std::string DecodeUtf16(std::string_view bytes, TextEncoding encoding) {
    if (!IsUtf16(encoding)) return std::string(bytes);
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    auto unitAt = [&](std::size_t i) -> std::uint32_t {
        const auto first = static_cast<unsigned char>(bytes[i]),
                   second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2 + 2); // room for the scanner's two closing zeros
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = unitAt(i);
        // The test of i + 3 makes sure both bytes of the second unit exist. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, unit);
    }
    if (i < bytes.size()) {
        out.push_back(static_cast<char>(kKeptByte));
        out.push_back(bytes[i]);
    }
    return out;
}

std::string EncodeUtf16(std::string_view utf8, TextEncoding encoding) {
    if (!IsUtf16(encoding)) return std::string(utf8);
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    std::string out;
    out.reserve(utf8.size() * 2);
    for (std::size_t p = 0; p < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[p]);
        // The marker counts only as the last byte but one; anywhere else 0xFF goes through as the
        // character U+00FF.
        if (b == kKeptByte && p + 2 == utf8.size()) {
            out.push_back(utf8[p + 1]);
            break;
        }
        std::uint32_t c = b;
        std::size_t length = b < 0x80 ? 1 : ReadUtf8(utf8, p, c);
        if (length == 0) {
            // ReadUtf8 may have changed `c` before it failed: for E2 41 it leaves 2, so the byte's
            // own value is put back.
            c = b;
            length = 1;
        }
        p += length;
        if (c >= 0x10000) {
            AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
            AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
        } else {
            AppendUnit(out, c, bigEndian);
        }
    }
    return out;
}

} // namespace nls
