#pragma once
// The encodings a text file is stored in: bytes of a code page, or UTF-16 in either byte order with its
// byte-order mark. A UTF-16 file is read as UTF-8 (its byte-order mark becomes the UTF-8 one) and
// written back from that UTF-8 unit for unit, so that a file read and written again is the file byte
// for byte: a lone surrogate takes the three bytes its value would take in UTF-8, and an odd last byte
// is kept behind the byte 0xFF, which UTF-8 never holds.
#include <cstdint>
#include <string>
#include <string_view>

namespace nls {

enum class TextEncoding : unsigned char { Bytes, Utf16LE, Utf16BE };

// The encoding the first bytes of a file announce: UTF-16 with a byte-order mark, else bytes.
TextEncoding DetectTextEncoding(std::string_view bytes);
inline bool IsUtf16(TextEncoding encoding) {
    return encoding != TextEncoding::Bytes;
}

// The UTF-8 of UTF-16 bytes in `encoding` (the byte-order mark included); bytes come back as they are.
std::string DecodeUtf16(std::string_view bytes, TextEncoding encoding);
// The UTF-16 bytes in `encoding` of a text DecodeUtf16 made (and of any UTF-8); a byte that starts no
// UTF-8 sequence stands for the character of the same number. Bytes come back as they are.
std::string EncodeUtf16(std::string_view utf8, TextEncoding encoding);

// Appends the UTF-8 bytes of the code point `c` (a surrogate value takes three bytes).
void AppendUtf8(std::string& out, std::uint32_t c);

} // namespace nls
