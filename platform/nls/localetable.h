#pragma once
// The table of locales behind the locale functions of nls.h.
#include <span>

#include "platform/core/win32types.h"

namespace nls {

struct LocaleEntry {
    LANGID lcid;          // language identifier (sort order 0)
    WORD ansiCodePage;    // default ANSI code page; 0 for languages written only in Unicode
    const char* language; // English name of the language
    const char* country;  // English name of the country or region
    const char* iso639;   // ISO 639 language code ("en"; three letters where there is no two-letter code)
    const char* iso3166;  // ISO 3166 country code ("US")
};

// Every known locale, ascending by identifier.
std::span<const LocaleEntry> Locales();
// The entry with exactly this identifier, or null.
const LocaleEntry* FindLocaleEntry(LANGID langId);

} // namespace nls
