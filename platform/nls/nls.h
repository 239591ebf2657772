#pragma once
// National-language support: the system's ANSI code page, lead-byte tests of the double-byte code
// pages, the table of known locales and conversion between code pages and UTF-16.
//
// Conversions are lenient and keep every byte: a byte (or byte pair) that a code page leaves undefined
// gets a code point of its own (U+0081 for 0x81 in 1252, as Windows does) and converts back to the same
// byte, so a text never becomes empty or shorter by a round trip. Only an unknown code page fails.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/win32types.h"

enum : UINT {
    CP_ACP = 0,   // the system's ANSI code page
    CP_OEMCP = 1, // the system's OEM code page
    CP_UTF7 = 65000,
    CP_UTF8 = 65001,
};

// Flags of the conversion functions; accepted for the callers' sake (conversions are always lenient
// and precomposed).
enum : DWORD {
    MB_PRECOMPOSED = 0x01,
    MB_ERR_INVALID_CHARS = 0x08,
    WC_COMPOSITECHECK = 0x200,
    WC_DEFAULTCHAR = 0x40,
};

// Locale identifiers with a meaning of their own.
enum : LCID {
    LOCALE_NEUTRAL = 0x0000,
    LOCALE_INVARIANT = 0x007F,
    LOCALE_USER_DEFAULT = 0x0400,
    LOCALE_SYSTEM_DEFAULT = 0x0800,
};

// What GetLocaleInfo reports (the Win32 values).
using LCTYPE = DWORD;
enum : LCTYPE {
    LOCALE_ILANGUAGE = 0x0001,            // identifier, four hexadecimal digits ("0409")
    LOCALE_SLANGUAGE = 0x0002,            // "English (United States)"
    LOCALE_IDEFAULTCODEPAGE = 0x000B,     // OEM code page, decimal
    LOCALE_SISO639LANGNAME = 0x0059,      // "en"
    LOCALE_SISO3166CTRYNAME = 0x005A,     // "US"
    LOCALE_SNAME = 0x005C,                // "en-US"
    LOCALE_SENGLANGUAGE = 0x1001,         // "English"
    LOCALE_SENGCOUNTRY = 0x1002,          // "United States"
    LOCALE_IDEFAULTANSICODEPAGE = 0x1004, // ANSI code page, decimal ("0" for Unicode-only languages)
    LOCALE_NOUSEROVERRIDE = 0x80000000,
    LOCALE_USE_CP_ACP = 0x40000000,
};

enum : DWORD { LCID_INSTALLED = 0x01, LCID_SUPPORTED = 0x02 };

namespace nls {

// The ANSI code page of the system the program behaves as. Defaults to 1252; the shell sets it from
// the profile value "System Code Page" at start-up (ApplySystemCodePageSetting, registry/profile.h).
// Setting CP_ACP, CP_OEMCP or a code page that cannot be converted is refused (false) and changes
// nothing.
UINT GetSystemCodePage();
bool SetSystemCodePage(UINT codePage);
// The OEM code page that goes with the system code page (437 for 1252).
UINT GetOemCodePage();

// Resolves CP_ACP (0) to the system code page and CP_OEMCP (1) to the OEM page; every other value is
// returned unchanged.
UINT ResolveCodePage(UINT codePage);

// True when `codePage` is one of the double-byte ANSI code pages (932, 936, 949, 950, 1361).
bool IsDbcsCodePage(UINT codePage);

// True when texts in `codePage` can be converted (after resolving CP_ACP and CP_OEMCP).
bool IsValidCodePage(UINT codePage);

// The locale of the system: the one whose ANSI code page is the system code page (0x0409 for 1252).
LCID GetSystemDefaultLCID();

// True for an identifier of a known locale (sort order 0), the invariant locale and the user and
// system default locales. 0 and neutral identifiers (0x0009) are not locales.
bool IsValidLocale(LCID lcid, DWORD flags = LCID_SUPPORTED);

// A fact about a locale, as text; nothing for an unknown locale or kind of fact. 0 and the default
// locales stand for the system default locale; a bare primary language (0x0009) for its main
// locale (0x0409; 0x0004 for 0x0804); the sort order (bits 16 and up) is ignored.
std::optional<std::string> GetLocaleInfo(LCID lcid, LCTYPE type);

// The default ANSI code page of a locale; 0 for an unknown locale or a Unicode-only language.
UINT GetLocaleAnsiCodePage(LCID lcid);

// "English (United States)" for a known locale, else "Unknown locale 0x1234".
std::string GetLocaleDisplayName(LCID lcid);

// Every known locale, ascending.
std::vector<LCID> EnumSystemLocales(DWORD flags = LCID_INSTALLED);
// The same as the locale strings the system hands out: eight upper-case hexadecimal digits.
std::vector<std::string> EnumSystemLocaleStrings(DWORD flags = LCID_INSTALLED);

// The locale of a system whose ANSI code page is `codePage` (English for a page no locale has as its own,
// UTF-8 among them).
LCID LocaleOfCodePage(UINT codePage);

// Converts bytes of `codePage` to UTF-16. False (and `out` empty) only for an unknown code page.
bool MultiByteToWideChar(UINT codePage, DWORD flags, std::string_view bytes, std::u16string& out);
// Converts UTF-16 to bytes of `codePage`; characters the page cannot show become '?' (and
// `usedDefaultChar` is set). False (and `out` empty) only for an unknown code page.
bool WideCharToMultiByte(UINT codePage, DWORD flags, std::u16string_view text, std::string& out,
                         bool* usedDefaultChar = nullptr);

// Conveniences over the two: nothing for an unknown code page.
std::optional<std::u16string> ToWide(UINT codePage, std::string_view bytes);
std::optional<std::string> FromWide(UINT codePage, std::u16string_view text);
// Between UTF-8 and UTF-16 (invalid sequences become U+FFFD).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);
// Between a code page and UTF-8; nothing for an unknown code page.
std::optional<std::string> ToUtf8(UINT codePage, std::string_view bytes);
std::optional<std::string> FromUtf8(UINT codePage, std::string_view utf8);

} // namespace nls

// True when `byte` starts a two-byte character in `codePage` (CP_ACP: the system code page).
// Always false for single-byte code pages.
bool IsDBCSLeadByteEx(UINT codePage, BYTE byte);
// The same test on the system code page.
bool IsDBCSLeadByte(BYTE byte);
