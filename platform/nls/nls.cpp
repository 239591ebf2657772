/*
 * Answers questions about locales and code pages, with one process-wide setting behind them: the
 * system ANSI code page. The default locale and the OEM page are derived from it at each call, so
 * a change takes effect at once. Locale queries go through ResolveLocale to a table entry, and
 * code page queries through ResolveCodePage, which turns CP_ACP and CP_OEMCP into real page
 * numbers.
 */
#include "platform/nls/nls.h"

#include <atomic>
#include <cstdio>

#include "platform/nls/localetable.h"

namespace {

std::atomic<UINT> g_systemCodePage{1252};

const nls::LocaleEntry kInvariant{0x007F, 1252, "Invariant Language", "Invariant Country", "iv", "IV"};

// The table entry that answers for `lcid`, see GetLocaleInfo.
const nls::LocaleEntry* ResolveLocale(LCID lcid) {
    // The high word holds the sort order, which plays no part in the lookup: 0x00010407 is treated
    // as 0x0407.
    WORD id = LOWORD(lcid);
    if (id == LOCALE_NEUTRAL || id == LOCALE_USER_DEFAULT || id == LOCALE_SYSTEM_DEFAULT)
        id = LOWORD(nls::GetSystemDefaultLCID());
    if (id == LOCALE_INVARIANT) return &kInvariant;
    if (const nls::LocaleEntry* e = nls::FindLocaleEntry(id)) return e;
    // An unlisted identifier that names a sublanguage is unknown; it does not fall back to a
    // sibling locale.
    if (SUBLANGID(id) != 0) return nullptr;
    // A bare primary language stands for its main locale.
    const WORD primary = PRIMARYLANGID(id);
    // Must come before the general rule, which would make 0x0404, traditional Chinese, from
    // sublanguage 1.
    if (primary == 0x04) return nls::FindLocaleEntry(0x0804); // Chinese: the simplified script
    // For example 0x0007 becomes 0x0407. Where sublanguage 1 is not listed, the entry with the
    // lowest identifier in that language answers.
    if (const nls::LocaleEntry* e = nls::FindLocaleEntry(MAKELANGID(primary, 1))) return e;
    for (const nls::LocaleEntry& e : nls::Locales())
        if (PRIMARYLANGID(e.lcid) == primary) return &e;
    return nullptr;
}

// The result 1 goes out unchanged through GetLocaleInfo, while GetOemCodePage replaces it with a
// real page.
UINT OemCodePageOf(UINT ansi) {
    switch (ansi) {
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1252:
        return 437;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1256:
        return 720;
    case 1257:
        return 775;
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1258:
        return ansi;
    default:
        return 1; // Unicode-only languages have no OEM page of their own
    }
}

} // namespace

// Code pages without a case, 1252 among them, give US English, so the system default locale is
// never missing.
LCID nls::LocaleOfCodePage(UINT codePage) {
    switch (codePage) {
    case 874:
        return 0x041E;
    case 932:
        return 0x0411;
    case 936:
        return 0x0804;
    case 949:
        return 0x0412;
    case 950:
        return 0x0404;
    case 1250:
        return 0x0405;
    case 1251:
        return 0x0419;
    case 1253:
        return 0x0408;
    case 1254:
        return 0x041F;
    case 1255:
        return 0x040D;
    case 1256:
        return 0x0401;
    case 1257:
        return 0x0425;
    case 1258:
        return 0x042A;
    default:
        return 0x0409;
    }
}

namespace nls {

UINT GetSystemCodePage() {
    return g_systemCodePage.load();
}

bool SetSystemCodePage(UINT codePage) {
    // CP_ACP would make the system page refer to itself.
    if (codePage == CP_ACP || codePage == CP_OEMCP || !IsValidCodePage(codePage)) return false;
    // Reached only after the page has passed the checks; a refused page leaves the old setting in
    // force.
    g_systemCodePage.store(codePage);
    return true;
}

UINT GetOemCodePage() {
    UINT oem = OemCodePageOf(GetSystemCodePage());
    // A system page without an OEM partner, such as UTF-8, gets 437.
    return oem == 1 ? 437 : oem;
}

// One step is enough, since the system page can never be CP_ACP or CP_OEMCP.
UINT ResolveCodePage(UINT codePage) {
    if (codePage == CP_ACP) return GetSystemCodePage();
    if (codePage == CP_OEMCP) return GetOemCodePage();
    return codePage;
}

bool IsDbcsCodePage(UINT codePage) {
    switch (ResolveCodePage(codePage)) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
        return true;
    default:
        return false;
    }
}

LCID GetSystemDefaultLCID() {
    return LocaleOfCodePage(GetSystemCodePage());
}

// Stricter than ResolveLocale: an identifier with a sort order is refused, and a bare primary
// language counts only if the table lists it.
bool IsValidLocale(LCID lcid, DWORD) {
    if (lcid == LOCALE_INVARIANT || lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT) return true;
    if (lcid > 0xFFFF) return false;
    return FindLocaleEntry(static_cast<WORD>(lcid)) != nullptr;
}

std::optional<std::string> GetLocaleInfo(LCID lcid, LCTYPE type) {
    const LocaleEntry* e = ResolveLocale(lcid);
    if (!e) return std::nullopt;
    char buf[16];
    // The two modifier flags are masked off, so they do not change the answer.
    switch (type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP)) {
    case LOCALE_ILANGUAGE:
        std::snprintf(buf, sizeof buf, "%04x", unsigned(e->lcid));
        return std::string(buf);
    case LOCALE_SLANGUAGE:
        return std::string(e->language) + " (" + e->country + ")";
    case LOCALE_SENGLANGUAGE:
        return std::string(e->language);
    case LOCALE_SENGCOUNTRY:
        return std::string(e->country);
    case LOCALE_SISO639LANGNAME:
        return std::string(e->iso639);
    case LOCALE_SISO3166CTRYNAME:
        return std::string(e->iso3166);
    case LOCALE_SNAME:
        // Joins the codes as in "en-US"; the invariant locale has an empty name, which differs
        // from the nullopt of an unknown locale.
        return e->lcid == LOCALE_INVARIANT ? std::string() : std::string(e->iso639) + "-" + e->iso3166;
    case LOCALE_IDEFAULTANSICODEPAGE:
        // A language written only in Unicode gives "0" here and "1" for the OEM page below.
        return std::to_string(e->ansiCodePage);
    case LOCALE_IDEFAULTCODEPAGE:
        return std::to_string(OemCodePageOf(e->ansiCodePage));
    default:
        return std::nullopt;
    }
}

UINT GetLocaleAnsiCodePage(LCID lcid) {
    // A pass asks for the page of one language text after text: the last answer for a language named
    // by its number is kept (the default languages follow the system's page and are looked up again).
    thread_local bool kept = false;
    thread_local LCID lastLcid = 0;
    thread_local UINT lastPage = 0;
    if (kept && lcid == lastLcid) return lastPage;
    const LocaleEntry* e = ResolveLocale(lcid);
    // Zero means either an unknown locale or a language without an ANSI page; callers cannot tell
    // which.
    const UINT page = e ? e->ansiCodePage : 0;
    const WORD id = LOWORD(lcid);
    // Tests the low word, so a default language is not kept even when it comes with a sort order.
    // Keeping it would return a stale page after SetSystemCodePage.
    if (id != LOCALE_NEUTRAL && id != LOCALE_USER_DEFAULT && id != LOCALE_SYSTEM_DEFAULT) {
        kept = true;
        lastLcid = lcid;
        lastPage = page;
    }
    return page;
}

std::string GetLocaleDisplayName(LCID lcid) {
    if (auto name = GetLocaleInfo(lcid, LOCALE_SLANGUAGE)) return *name;
    char buf[40];
    std::snprintf(buf, sizeof buf, "Unknown locale 0x%04X", unsigned(lcid));
    return buf;
}

std::vector<LCID> EnumSystemLocales(DWORD) {
    std::vector<LCID> out;
    for (const LocaleEntry& e : Locales())
        out.push_back(e.lcid);
    return out;
}

std::vector<std::string> EnumSystemLocaleStrings(DWORD flags) {
    std::vector<std::string> out;
    char buf[16];
    for (LCID id : EnumSystemLocales(flags)) {
        // Eight upper-case digits, such as "00000409", unlike the four lower-case ones of
        // LOCALE_ILANGUAGE.
        std::snprintf(buf, sizeof buf, "%08X", unsigned(id));
        out.emplace_back(buf);
    }
    return out;
}

} // namespace nls

// Tells only whether the value can begin a pair. Trail bytes can fall in the same ranges, so text
// has to be scanned from its start. In 932 the gap from 0xA0 to 0xDF matters: 0xB1 is a half-width
// katakana of one byte.
bool IsDBCSLeadByteEx(UINT codePage, BYTE b) {
    switch (nls::ResolveCodePage(codePage)) {
    case 932: // Shift-JIS
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: // GBK
    case 949: // Unified Hangul
    case 950: // Big5
        return b >= 0x81 && b <= 0xFE;
    case 1361: // Johab
        return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default:
        return false;
    }
}

bool IsDBCSLeadByte(BYTE b) {
    return IsDBCSLeadByteEx(CP_ACP, b);
}
