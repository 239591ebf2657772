#pragma once
// The program's catalogue of the languages it can work in: for each language its LCID, font character
// set, font face, display name and HTML locale code. Stored in the registry under the maker's key
// (value "%04X" of the LCID, data "%02X;%s;%s;%s": character set, HTML locale, display name, face);
// when the registry holds none, the built-in table of 43 languages is used and written back.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CAppContext;
class CRegistry;

// The font character sets of the languages (the values of a LOGFONT's lfCharSet).
enum : DWORD {
    ANSI_CHARSET = 0,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
};

struct CLanguageRecord {
    LCID Lcid = 0;
    DWORD CharSet = 0; // 0 to 255
    std::string FaceName;
    std::string DisplayName;
    std::string HtmlLocale;
};

class CLanguageList {
public:
    CLanguageList() = default;
    CLanguageList(const CLanguageList&) = delete;
    CLanguageList& operator=(const CLanguageList&) = delete;
    ~CLanguageList() = default;

    // The registry key of the list.
    static const char* RegistryKey();

    // The registry functions work on `store`, or on the program's registry when it is null.
    // LoadFromRegistry; when that leaves the list empty, LoadDefaults and Save.
    void Load(CRegistry* store = nullptr);
    // Replaces the contents from the registry (the defaults when the key cannot be opened).
    void LoadFromRegistry(CRegistry* store = nullptr);
    // Replaces the contents by the built-in languages, in table order, face "Tahoma".
    void LoadDefaults();
    // Rewrites the registry key as a whole from the list (';' is removed from locale and display name).
    // False when the registry could not be written.
    bool Save(CRegistry* store = nullptr);

    // Display name / HTML locale of the first record with the LCID; empty when none.
    std::string GetLanguageName(LCID lcid) const;
    std::string GetLanguageCode(LCID lcid) const;
    // One of the 43 built-in languages (whatever the list holds).
    static bool IsBuiltIn(LCID lcid);
    // The first record with the LCID has character set 0; false when no record has it.
    bool IsAnsiCharset(LCID lcid) const;
    // 1028, 1041, 1042 and 2052, whatever the list holds.
    static bool IsDbcsLanguage(LCID lcid);
    // The resource id of the flag bitmap of a built-in language, 3583 for any other LCID.
    static UINT GetFlagBitmapId(LCID lcid);
    // The name of a font character set; empty for unknown ones.
    static std::string GetCharsetName(DWORD charset);

    // The first record with the LCID, or null.
    const CLanguageRecord* Find(LCID lcid) const;
    // Iteration in list order.
    std::size_t GetCount() const { return m_records.size(); }
    const CLanguageRecord& GetAt(std::size_t i) const { return *m_records[i]; }
    CLanguageRecord& GetAt(std::size_t i) { return *m_records[i]; }
    void Add(const CLanguageRecord& record);
    void RemoveAt(std::size_t i);
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<CLanguageRecord>> m_records;
};

// The language list the application context names; an empty list when it names none.
const CLanguageList& LanguagesOf(const CAppContext& app);
