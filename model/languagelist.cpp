/*
 * Keeps the user's list of languages, each with a locale id, character set, font face, display
 * name and HTML code. Load reads the list from one registry key and falls back to a built-in
 * table, which it then saves; Save writes the whole list back. Lookups of names, codes and
 * character sets search the loaded records, while the flag and built-in queries use the fixed
 * table and work without loading. Add and RemoveAt change only memory until Save is called.
 */
#include "model/languagelist.h"

#include <cstdio>

#include "platform/core/appcontext.h"
#include "platform/core/hexdigit.h"
#include "platform/core/resstrings.h"
#include "platform/registry/registry.h"
#include "resources/stringids.h"

namespace {

// One row of the default table. The name is a string resource id, resolved when LoadDefaults runs;
// the flag is the id that GetFlagBitmapId returns.
struct BuiltIn {
    LCID lcid;
    DWORD charset;
    UINT nameId;
    UINT flagId;
    const char* htmlLocale;
};

// The built-in languages, in the order they are offered.
const BuiltIn kBuiltIn[] = {
    {1052, RUSSIAN_CHARSET, IDS_LANGUAGE_ALBANIAN, 3600, "SQ"},
    {1025, ARABIC_CHARSET, IDS_LANGUAGE_ARABIC, 3584, "AR"},
    {1026, EASTEUROPE_CHARSET, IDS_LANGUAGE_BULGARIAN, 3585, "BG"},
    {1027, ANSI_CHARSET, IDS_LANGUAGE_CATALAN, 3586, "CA"},
    {2052, GB2312_CHARSET, IDS_LANGUAGE_CHINESE_SIMPLIFIED, 3614, "ZH-CN"},
    {1028, CHINESEBIG5_CHARSET, IDS_LANGUAGE_CHINESE_TRADITIONAL, 3604, "ZH-TW"},
    {1029, EASTEUROPE_CHARSET, IDS_LANGUAGE_CZECH, 3587, "CS"},
    {1030, ANSI_CHARSET, IDS_LANGUAGE_DANISH, 3588, "DA"},
    {1043, ANSI_CHARSET, IDS_LANGUAGE_DUTCH_HOLLAND, 3610, "NL"},
    {2067, ANSI_CHARSET, IDS_LANGUAGE_DUTCH_BELGIUM, 3620, "NL"},
    {2057, ANSI_CHARSET, IDS_LANGUAGE_ENGLISH_UK, 3616, "EN-GB"},
    {1033, ANSI_CHARSET, IDS_LANGUAGE_ENGLISH_USA, 3606, "EN-US"},
    {1035, BALTIC_CHARSET, IDS_LANGUAGE_FINNISH, 3590, "FI"},
    {1036, ANSI_CHARSET, IDS_LANGUAGE_FRENCH_FRANCE, 3608, "FR"},
    {2060, ANSI_CHARSET, IDS_LANGUAGE_FRENCH_BELGIUM, 3618, "FR"},
    {3084, ANSI_CHARSET, IDS_LANGUAGE_FRENCH_CANADA, 3625, "FR-CA"},
    {4108, ANSI_CHARSET, IDS_LANGUAGE_FRENCH_SWISS, 3626, "FR"},
    {1031, ANSI_CHARSET, IDS_LANGUAGE_GERMAN_GERMANY, 3605, "DE"},
    {3079, ANSI_CHARSET, IDS_LANGUAGE_GERMAN_AUSTRIA, 3624, "DE"},
    {2055, ANSI_CHARSET, IDS_LANGUAGE_GERMAN_SWISS, 3615, "DE"},
    {1032, GREEK_CHARSET, IDS_LANGUAGE_GREEK, 3589, "EL"},
    {1037, HEBREW_CHARSET, IDS_LANGUAGE_HEBREW, 3591, "HE"},
    {1038, EASTEUROPE_CHARSET, IDS_LANGUAGE_HUNGARIAN, 3592, "HU"},
    {1039, BALTIC_CHARSET, IDS_LANGUAGE_ICELANDIC, 3593, "IS"},
    {1040, ANSI_CHARSET, IDS_LANGUAGE_ITALIAN_ITALY, 3609, "IT"},
    {2064, ANSI_CHARSET, IDS_LANGUAGE_ITALIAN_SWISS, 3619, "IT"},
    {1041, SHIFTJIS_CHARSET, IDS_LANGUAGE_JAPANESE, 3594, "JA"},
    {1042, HANGUL_CHARSET, IDS_LANGUAGE_KOREAN, 3595, "KO"},
    {1044, BALTIC_CHARSET, IDS_LANGUAGE_NORWEGIAN_BOKMAL, 3611, "NO"},
    {2068, BALTIC_CHARSET, IDS_LANGUAGE_NORWEGIAN_NYNORSK, 3621, "NO"},
    {1045, EASTEUROPE_CHARSET, IDS_LANGUAGE_POLISH, 3596, "PL"},
    {2070, ANSI_CHARSET, IDS_LANGUAGE_PORTUGUESE_EUROPE, 3622, "PT"},
    {1046, ANSI_CHARSET, IDS_LANGUAGE_PORTUGUESE_BRAZIL, 3612, "PT-BR"},
    {1048, EASTEUROPE_CHARSET, IDS_LANGUAGE_ROMANIAN, 3597, "RO"},
    {1049, RUSSIAN_CHARSET, IDS_LANGUAGE_RUSSIAN, 3598, "RU"},
    {2074, RUSSIAN_CHARSET, IDS_LANGUAGE_SERBO_CROATIAN_CYRILLIC, 3623, "SR"},
    {1050, EASTEUROPE_CHARSET, IDS_LANGUAGE_SERBO_CROATIAN_LATIN, 3613, "SR"},
    {1051, EASTEUROPE_CHARSET, IDS_LANGUAGE_SLOVAK, 3599, "SK"},
    {1034, ANSI_CHARSET, IDS_LANGUAGE_SPANISH_EUROPE, 3607, "ES"},
    {2058, ANSI_CHARSET, IDS_LANGUAGE_SPANISH_MEXICO, 3617, "ES"},
    {1053, BALTIC_CHARSET, IDS_LANGUAGE_SWEDISH, 3601, "SV"},
    {1054, THAI_CHARSET, IDS_LANGUAGE_THAI, 3602, "TH"},
    {1055, TURKISH_CHARSET, IDS_LANGUAGE_TURKISH, 3603, "TR"},
};

// The result points into the static table and stays valid; null means the language is not built
// in.
const BuiltIn* FindBuiltIn(LCID lcid) {
    for (const BuiltIn& b : kBuiltIn)
        if (b.lcid == lcid) return &b;
    return nullptr;
}

// Save deletes this key and writes it anew, so values put here by other code do not survive a
// save.
const char* const kKey = "HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales";

// Guards the calls of HexDigitValue: names and character sets are tested with this before they are
// converted.
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    std::size_t b = s.find_first_not_of(ws);
    // Text of nothing but white space becomes empty, which lets LoadFromRegistry drop a blank font
    // name.
    if (b == std::string::npos) return std::string();
    std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// The text up to the next ';' of `rest` (all of it when there is none); `rest` becomes what follows.
std::string NextField(std::string& rest, bool& more) {
    // From "DE;German;Tahoma" this returns "DE" and leaves "German;Tahoma". more is only ever
    // cleared here, so the caller starts it as true; it tells a missing field from an empty one.
    std::size_t p = rest.find(';');
    std::string field;
    if (p == std::string::npos) {
        field = rest;
        rest.clear();
        more = false;
    } else {
        field = rest.substr(0, p);
        rest = rest.substr(p + 1);
    }
    return field;
}

// A semicolon inside a field would shift the fields after it when the value is read back.
void RemoveSemicolons(std::string& s) {
    std::erase(s, ';');
}

CRegistry& Store(CRegistry* store) {
    return store ? *store : CRegistry::Instance();
}

} // namespace

const char* CLanguageList::RegistryKey() {
    return kKey;
}

// Defaults are used when the key holds no usable value, and are saved so that the next load finds
// them. If the key could not be created, LoadFromRegistry has already filled in the defaults and
// nothing is saved.
void CLanguageList::Load(CRegistry* store) {
    LoadFromRegistry(store);
    if (m_records.empty()) {
        LoadDefaults();
        Save(store);
    }
}

void CLanguageList::LoadFromRegistry(CRegistry* store) {
    m_records.clear();
    CRegistry& reg = Store(store);
    // A key just created has no values, so the loop below adds nothing and Load supplies the
    // defaults.
    if (!reg.KeyExists(kKey) && !reg.CreateKey(kKey)) {
        LoadDefaults();
        return;
    }
    // The names and data of the values are read into buffers of 255 characters.
    constexpr std::size_t kBuffer = 255;
    for (const std::string& name : reg.EnumValueNames(kKey)) {
        // An empty name is the key's default value, not a language. Up to 254 characters are
        // accepted.
        if (name.empty() || name.size() >= kBuffer) continue;
        bool hex = true;
        for (char c : name)
            hex = hex && IsHex(c);
        if (!hex) continue;
        LCID lcid = 0;
        // Only the first four digits count: "0407" gives 1031, German. "407" gives the same
        // number, and such duplicates are both kept; Find then returns the first.
        for (std::size_t i = 0; i < name.size() && i < 4; ++i)
            lcid = lcid * 16 + HexDigitValue(name[i]);

        std::optional<std::string> data = reg.GetString(kKey, name);
        if (!data || data->size() >= kBuffer) continue;
        std::size_t semi = data->find(';');
        if (semi == std::string::npos) continue;
        std::string charset = data->substr(0, semi);
        // The character set must be exactly two hexadecimal digits: "EE" is 14 * 16 + 14 = 238,
        // EASTEUROPE_CHARSET.
        if (charset.size() != 2 || !IsHex(charset[0]) || !IsHex(charset[1])) continue;
        std::string rest = data->substr(semi + 1);
        bool more = true;
        std::string locale = NextField(rest, more);
        std::string display = more ? NextField(rest, more) : std::string();
        // The font name is all that remains, semicolons included.
        std::string face = more ? rest : std::string();

        CLanguageRecord r;
        r.Lcid = lcid;
        r.CharSet = static_cast<DWORD>(HexDigitValue(charset[0]) * 16 + HexDigitValue(charset[1]));
        r.HtmlLocale = Trim(locale);
        r.DisplayName = Trim(display);
        r.FaceName = Trim(face);
        // A value with fewer than three semicolons ends up here with an empty font name and is
        // dropped.
        if (r.FaceName.empty()) continue;
        m_records.push_back(std::make_unique<CLanguageRecord>(std::move(r)));
    }
}

// Replaces whatever the list held, in table order, with the same font for every language.
void CLanguageList::LoadDefaults() {
    m_records.clear();
    for (const BuiltIn& b : kBuiltIn) {
        CLanguageRecord r;
        r.Lcid = b.lcid;
        r.CharSet = b.charset;
        r.FaceName = "Tahoma";
        r.DisplayName = LoadResString(b.nameId);
        r.HtmlLocale = b.htmlLocale;
        m_records.push_back(std::make_unique<CLanguageRecord>(std::move(r)));
    }
}

bool CLanguageList::Save(CRegistry* store) {
    CRegistry& reg = Store(store);
    reg.BeginBatch();
    // Deleting the key first removes the values of languages no longer in the list; writing alone
    // would leave them to return at the next load.
    reg.DeleteKey(kKey);
    reg.CreateKey(kKey);
    for (auto& r : m_records) {
        // This changes the records in memory too, so they match what is stored. The font name
        // needs no such step because it is the last field.
        RemoveSemicolons(r->HtmlLocale);
        RemoveSemicolons(r->DisplayName);
        char name[16];
        std::snprintf(name, sizeof name, "%04X", static_cast<unsigned>(r->Lcid));
        char charset[8];
        // The mask keeps the number to the two digits that LoadFromRegistry demands. German with
        // ANSI_CHARSET is stored under "0407" as "00;DE;", then the display name and font.
        std::snprintf(charset, sizeof charset, "%02X", static_cast<unsigned>(r->CharSet & 0xFF));
        reg.SetString(kKey, name,
                      std::string(charset) + ";" + r->HtmlLocale + ";" + r->DisplayName + ";" + r->FaceName);
    }
    // Results of the single calls are not looked at; success is what EndBatch reports.
    return reg.EndBatch();
}

// The list owns the record. The pointer survives Add, since records are allocated one by one, but
// not the removal of that record or a new load.
const CLanguageRecord* CLanguageList::Find(LCID lcid) const {
    for (const auto& r : m_records)
        if (r->Lcid == lcid) return r.get();
    return nullptr;
}

// An unknown language gives an empty string, the same as a record without a name.
std::string CLanguageList::GetLanguageName(LCID lcid) const {
    const CLanguageRecord* r = Find(lcid);
    return r ? r->DisplayName : std::string();
}

std::string CLanguageList::GetLanguageCode(LCID lcid) const {
    const CLanguageRecord* r = Find(lcid);
    return r ? r->HtmlLocale : std::string();
}

bool CLanguageList::IsBuiltIn(LCID lcid) {
    return FindBuiltIn(lcid) != nullptr;
}

// Goes by the loaded record, so an edited character set counts; an unknown language gives false.
bool CLanguageList::IsAnsiCharset(LCID lcid) const {
    const CLanguageRecord* r = Find(lcid);
    return r && r->CharSet == ANSI_CHARSET;
}

// Compares whole locale ids: Traditional Chinese, Japanese, Korean and Simplified Chinese. Other
// locales of the same languages do not match.
bool CLanguageList::IsDbcsLanguage(LCID lcid) {
    return lcid == 1028 || lcid == 1041 || lcid == 1042 || lcid == 2052;
}

UINT CLanguageList::GetFlagBitmapId(LCID lcid) {
    const BuiltIn* b = FindBuiltIn(lcid);
    // Languages outside the built-in table, such as ones the user added, share one fallback id.
    return b ? b->flagId : 3583;
}

std::string CLanguageList::GetCharsetName(DWORD charset) {
    switch (charset) {
    case ANSI_CHARSET:
        return LoadResString(IDS_CHARSET_ANSI_1252);
    case MAC_CHARSET:
        return LoadResString(IDS_CHARSET_MAC);
    case SHIFTJIS_CHARSET:
        return LoadResString(IDS_CHARSET_SHIFT_JIS);
    case HANGUL_CHARSET:
        return LoadResString(IDS_CHARSET_HANGUL);
    case GB2312_CHARSET:
        return LoadResString(IDS_CHARSET_GB2312);
    case CHINESEBIG5_CHARSET:
        return LoadResString(IDS_CHARSET_BIG_5);
    case GREEK_CHARSET:
        return LoadResString(IDS_CHARSET_GREEK);
    case TURKISH_CHARSET:
        return LoadResString(IDS_CHARSET_TURKISH);
    case VIETNAMESE_CHARSET:
        return LoadResString(IDS_CHARSET_VIETNAMESE);
    case HEBREW_CHARSET:
        return LoadResString(IDS_CHARSET_HEBREW);
    case ARABIC_CHARSET:
        return LoadResString(IDS_CHARSET_ARABIC);
    case BALTIC_CHARSET:
        return LoadResString(IDS_CHARSET_BALTIC);
    case RUSSIAN_CHARSET:
        return LoadResString(IDS_CHARSET_CYRILLIC);
    case THAI_CHARSET:
        return LoadResString(IDS_CHARSET_THAI);
    case EASTEUROPE_CHARSET:
        return LoadResString(IDS_CHARSET_CENTRAL_EUROPEAN);
    default:
        // A character set not listed above, such as SYMBOL_CHARSET, has no name here.
        return std::string();
    }
}

// Stores a copy at the end without looking for a record with the same locale id; Find would keep
// returning the earlier one.
void CLanguageList::Add(const CLanguageRecord& record) {
    m_records.push_back(std::make_unique<CLanguageRecord>(record));
}

// An index past the end is ignored. Later records move down by one, so indexes held by a caller
// shift.
void CLanguageList::RemoveAt(std::size_t i) {
    if (i < m_records.size()) m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
}

const CLanguageList& LanguagesOf(const CAppContext& app) {
    // An empty list stands in when the application has none, so callers always get a valid
    // reference and their lookups simply find nothing.
    static const CLanguageList none;
    return app.languages ? *app.languages : none;
}
