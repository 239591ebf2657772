/*
 * Checks texts of a code page and converts them to another, with UTF-16 as the middle form.
 * IsValidText looks only at the byte structure, not at whether each character is assigned.
 * ConvertExactly accepts a result only after converting it back, while Convert delivers a lossy
 * result and reports the loss.
 */
#include "platform/nls/textpage.h"

#include "platform/nls/nls.h"

namespace nls {

namespace {

constexpr unsigned char kFirstTrailByte = 0x40;

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t p = 0; p < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[p]);
        std::size_t length = b < 0x80                 ? 1
                             : b >= 0xC2 && b <= 0xDF ? 2
                             : b >= 0xE0 && b <= 0xEF ? 3
                             : b >= 0xF0 && b <= 0xF4 ? 4
                                                      : 0;
        if (length == 0 || p + length > bytes.size()) return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(bytes[p + i]) & 0xC0) != 0x80) return false;
        // Zero for a single byte, where none of the lead bytes tested next can apply.
        const auto second = static_cast<unsigned char>(length > 1 ? bytes[p + 1] : 0);
        if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second >= 0xA0) || (b == 0xF0 && second < 0x90) ||
            (b == 0xF4 && second >= 0x90))
            return false; // overlong forms, surrogates, beyond U+10FFFF
        p += length;
    }
    return true;
}

} // namespace

UINT TextCodePage(LCID language) {
    // Zero stands for an unknown locale as well as a Unicode-only language; both fall back to the
    // system's page.
    const UINT page = GetLocaleAnsiCodePage(language);
    return page != 0 ? page : GetSystemCodePage();
}

bool IsValidText(UINT codePage, std::string_view bytes) {
    codePage = ResolveCodePage(codePage);
    if (codePage == CP_UTF8) return IsValidUtf8(bytes);
    if (!IsDbcsCodePage(codePage)) return true;
    for (std::size_t p = 0; p < bytes.size(); ++p) {
        if (!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[p]))) continue;
        if (p + 1 >= bytes.size() || static_cast<unsigned char>(bytes[p + 1]) < kFirstTrailByte) return false;
        // Steps over the second byte, which may itself lie in the lead-byte range and must not be
        // tested as a lead.
        ++p;
    }
    return true;
}

bool ConvertExactly(UINT from, UINT to, std::string_view bytes, std::string& out) {
    std::u16string wide;
    if (!MultiByteToWideChar(from, 0, bytes, wide)) return false;
    std::string converted;
    bool defaulted = false;
    if (!WideCharToMultiByte(to, 0, wide, converted, &defaulted) || defaulted) return false;
    std::u16string back;
    std::string again;
    // The way back catches what `defaulted` does not: bytes that reach `to` without a '?' but
    // return as different bytes.
    if (!MultiByteToWideChar(to, 0, converted, back) || !WideCharToMultiByte(from, 0, back, again) ||
        again != bytes)
        return false;
    // Assigned last, so that each failure above leaves `out` untouched.
    out = std::move(converted);
    return true;
}

bool Convert(UINT from, UINT to, std::string_view bytes, std::string& out) {
    // Compares resolved pages, so CP_ACP equals 1252 on a 1252 system.
    if (ResolveCodePage(from) == ResolveCodePage(to)) {
        out.assign(bytes);
        return true;
    }
    std::u16string wide;
    bool defaulted = false;
    if (!MultiByteToWideChar(from, 0, bytes, wide) || !WideCharToMultiByte(to, 0, wide, out, &defaulted)) {
        // A failed conversion may have emptied `out`; the caller gets the unconverted bytes
        // instead.
        out.assign(bytes);
        return false;
    }
    return !defaulted;
}

} // namespace nls
