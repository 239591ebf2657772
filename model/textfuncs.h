#pragma once
// Text helpers every part of the model and the editors share: the backslash escapes of resource-script
// strings, double quotes, hotkey markers, and the code-page and locale facts of a language.
#include <span>
#include <string>

#include "model/codepagestring.h"
#include "platform/core/win32types.h"

// Decodes the numeric escapes (octal "\101", hexadecimal "\x41") of a script string as the resource
// compiler reads them, character by character in a double-byte language so that the second byte of a
// character is never taken for a backslash. Escapes of control characters (below 32) and of the
// double quote, and every other escape ("\n", "\\"), stay as written. A doubled quote becomes one, and
// the join of adjacent texts is dropped.
CCodePageString UnescapeRcString(const CCodePageString& text);

// Whether a doubled quote, which stands for one quote inside a script's quoted text, is at `at`.
bool IsDoubledQuote(const std::string& text, std::size_t at);
// The length of the join at `at` of two adjacent quoted texts that a script writes as one ("a " "b"
// holds a join between a and b: a quote, blanks or line ends, an optional L and a quote); 0 when there
// is none. Unescaping drops it.
std::size_t JoinLength(const std::string& text, std::size_t at);
std::size_t JoinLength(const std::u16string& text, std::size_t at);

// Base-8 value of the digits after the text's first character ("\101" or "0101" -> 65).
int ParseOctal(const std::string& text);
// Base-16 value of the digits after the text's first two characters ("0x41" or "\x41" -> 65).
int ParseHex(const std::string& text);

// Turns "\a", "\n", "\r", "\t" into their control characters and any other backslash pair into the
// character after the backslash, a doubled quote into one, and drops the joins of adjacent texts,
// working on the characters of the locale's ANSI code page.
void UnescapeText(std::string& text, LCID lcid);
// The same on the characters of `textPage` (0: the locale's ANSI code page).
void UnescapeText(std::string& text, LCID lcid, UINT textPage);
// The reverse for bell, tab, line feed, carriage return and backslash.
void EscapeText(std::string& text, LCID lcid);
// The escape EscapeText writes for one character (backslash and n for a line feed); null for any other.
const char16_t* EscapeOf(char16_t c);

// The first and the last byte are double quotes (one double quote alone counts as quoted).
bool IsQuoted(const std::string& text);
// Removes the enclosing double quotes of a quoted text of at least two bytes.
void StripQuotes(std::string& text);
// Encloses the text in double quotes unless it is quoted already.
void AddQuotes(std::string& text);
void StripQuotesMbcs(CCodePageString& text);
// Removes every ampersand except that "&&" leaves one.
void StripHotkeyMarkers(std::string& text);

// The default ANSI code page of a locale; 0 when the locale is unknown.
int GetAnsiCodePage(LCID lcid);
// False for 0; a bare primary language (1 to 0x3FF) is valid when it or its default sublanguage is.
bool IsValidLocaleId(LCID lcid);

// The code pages a version block can declare, with the string-table id of each name, in the order
// they are offered.
struct CodePageName {
    UINT codePage;
    UINT stringId;
};
std::span<const CodePageName> CodePageNames();
// The string id of a code page's name; IDS_CODEPAGE_UNKNOWN "(Unknown code page)" for a page not in the list.
UINT GetCodePageNameId(UINT codePage);
