#include "plugin/core/textconv.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>

namespace kestrum {
namespace {

// The system's ANSI code page the plug-in converts with when a language has none of its own.
constexpr UINT kSystemCodePage = 1252;

UINT Resolve(UINT codePage) { return codePage == 0 ? kSystemCodePage : codePage; }

std::string IconvName(UINT codePage)
{
    if (codePage == 65001)
        return "UTF-8";
    char name[16];
    std::snprintf(name, sizeof name, "CP%u", codePage);
    return name;
}

class CIconv {
public:
    CIconv(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
    ~CIconv()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

} // namespace

UINT AnsiCodePageOf(DWORD language)
{
    const WORD lang = WORD(language & 0xFFFF);
    const WORD primary = PRIMARYLANGID(lang);
    const WORD sub = SUBLANGID(lang);
    switch (primary) {
    case 0x04: // Chinese: Taiwan, Hong Kong and Macau use Big5, the others GBK
        return (sub == 1 || sub == 3 || sub == 5) ? 950 : 936;
    case 0x11: return 932;
    case 0x12: return 949;
    case 0x1E: return 874;
    case 0x08: return 1253;
    case 0x0D: return 1255;
    case 0x01: case 0x20: case 0x29: case 0x8C: case 0x92: return 1256;
    case 0x25: case 0x26: case 0x27: return 1257;
    case 0x2A: return 1258;
    case 0x1F: case 0x2C: case 0x42: case 0x43: return 1254;
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24: return 1250;
    case 0x1A: // Croatian, Serbian and Bosnian: the Cyrillic sub-languages use 1251
        return (sub == 3 || sub == 7 || sub == 8 || sub == 0x0A || sub == 0x0C) ? 1251 : 1250;
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x3F: case 0x40: case 0x44:
    case 0x6D: case 0x85:
        return 1251;
    case 0x50: return sub == 2 ? 0 : 1251; // Mongolian (Cyrillic)
    case 0x03: case 0x06: case 0x07: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0F: case 0x10:
    case 0x13: case 0x14: case 0x16: case 0x17: case 0x1D: case 0x21: case 0x2D: case 0x2E: case 0x32:
    case 0x34: case 0x35: case 0x36: case 0x38: case 0x3B: case 0x3C: case 0x3E: case 0x41: case 0x52:
    case 0x56: case 0x62: case 0x6A: case 0x6B: case 0x6C: case 0x6E: case 0x6F: case 0x7E: case 0x7A:
    case 0x83: case 0x84: case 0x86: case 0x87: case 0x88: case 0x91: case 0x8F:
        return 1252;
    default:
        return 0;
    }
}

std::string WideToAnsi(const char16_t* units, std::size_t count, UINT codePage)
{
    std::string out;
    if (count == 0)
        return out;
    CIconv cd(IconvName(Resolve(codePage)), "UTF-16LE");
    std::string in(reinterpret_cast<const char*>(units), count * 2);
    if (!cd.Valid()) {
        // Unknown code page: keep ASCII, mark the rest.
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(units[i] < 0x80 ? char(units[i]) : '?');
        return out;
    }
    char* src = in.data();
    std::size_t left = in.size();
    char buffer[256];
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r = iconv(cd.Get(), &src, &left, &dst, &room);
        out.append(buffer, std::size_t(dst - buffer));
        if (r == std::size_t(-1) && errno != E2BIG) {
            // A unit the code page cannot hold (or a lone surrogate): one '?' for the character.
            out.push_back('?');
            std::size_t skip = 2;
            const unsigned unit = std::uint8_t(src[0]) | (unsigned(std::uint8_t(src[1])) << 8);
            if (unit >= 0xD800 && unit < 0xDC00 && left >= 4) {
                const unsigned next = std::uint8_t(src[2]) | (unsigned(std::uint8_t(src[3])) << 8);
                if (next >= 0xDC00 && next < 0xE000)
                    skip = 4;
            }
            src += skip;
            left = left > skip ? left - skip : 0;
            iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    // The converted text ends at its first zero byte.
    const auto zero = out.find('\0');
    if (zero != std::string::npos)
        out.resize(zero);
    return out;
}

std::u16string AnsiToWide(const std::string& text, UINT codePage)
{
    std::u16string out;
    if (text.empty())
        return out;
    CIconv cd("UTF-16LE", IconvName(Resolve(codePage)));
    if (!cd.Valid()) {
        for (unsigned char c : text)
            out.push_back(char16_t(c));
        return out;
    }
    std::string in = text;
    char* src = in.data();
    std::size_t left = in.size();
    char buffer[512];
    auto append = [&out](const char* from, std::size_t bytes) {
        for (std::size_t i = 0; i + 1 < bytes; i += 2)
            out.push_back(char16_t(std::uint8_t(from[i]) | (std::uint8_t(from[i + 1]) << 8)));
    };
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r = iconv(cd.Get(), &src, &left, &dst, &room);
        append(buffer, std::size_t(dst - buffer));
        if (r == std::size_t(-1) && errno != E2BIG) {
            // A byte the code page leaves undefined (or a cut double-byte character): kept as is.
            out.push_back(char16_t(std::uint8_t(*src)));
            ++src;
            --left;
            iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace kestrum
