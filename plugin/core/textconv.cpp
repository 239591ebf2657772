#include "plugin/core/textconv.h"

#include "platform/nls/nls.h"

namespace kestrum {

UINT AnsiCodePageOf(DWORD language) {
    return nls::GetLocaleAnsiCodePage(LCID(language & 0xFFFF));
}

std::string WideToAnsi(const char16_t* units, std::size_t count, UINT codePage) {
    std::string out;
    if (count == 0) return out;
    const std::u16string_view text(units, count);
    if (!nls::WideCharToMultiByte(codePage, 0, text, out)) {
        // A code page the system cannot convert: keep ASCII, mark the rest.
        out.clear();
        for (char16_t unit : text)
            out.push_back(unit < 0x80 ? char(unit) : '?');
    }
    // The converted text ends at its first zero byte.
    const auto zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    return out;
}

std::u16string AnsiToWide(const std::string& text, UINT codePage) {
    std::u16string out;
    if (text.empty()) return out;
    if (!nls::MultiByteToWideChar(codePage, 0, text, out)) {
        out.clear();
        for (unsigned char c : text)
            out.push_back(char16_t(c));
    }
    return out;
}

} // namespace kestrum
