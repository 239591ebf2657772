/*
 * Converts the key of a version block between text and numbers and builds the text that shows it
 * to a user. Parsing strips the quotes and splits the key into two halves of four digits; the
 * display form parses first and looks up names only when that succeeds. No state is kept between
 * calls.
 */
#include "editors/versionrules.h"

#include "model/languagelist.h"
#include "model/textfuncs.h"
#include "platform/core/resstrings.h"
#include "platform/core/textformat.h"
#include "resources/stringids.h"

namespace versionrules {

namespace {

constexpr int kDbcsMaxLength = 127, kMaxLength = 255;
constexpr std::size_t kKeyLength = 8, kHalfKey = 4;

std::string Unquoted(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// Builds the value from the left: "04b0" gives 4, then 4 * 16 + 11 = 75, then 75 * 16 + 0 = 1200.
// A DWORD holds at most eight such digits; the callers pass four.
std::optional<DWORD> HexNumber(const std::string& digits) {
    DWORD value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + DWORD(digit);
    }
    return value;
}

} // namespace

int TextMaxLength(LCID targetLcid) {
    return CLanguageList::IsDbcsLanguage(targetLcid) ? kDbcsMaxLength : kMaxLength;
}

std::optional<BlockKey> ParseBlockKey(const std::string& text) {
    const std::string key = Unquoted(text);
    if (key.size() != kKeyLength) return std::nullopt;
    const std::optional<DWORD> language = HexNumber(key.substr(0, kHalfKey));
    const std::optional<DWORD> codePage = HexNumber(key.substr(kHalfKey));
    if (!language || !codePage) return std::nullopt;
    return BlockKey{*language, *codePage};
}

// Masking to 16 bits keeps each half at four digits, so the result parses back as a key.
std::string FormatBlockKey(DWORD language, DWORD codePage) {
    return FormatText("%04x%04x", unsigned(language & 0xFFFF), unsigned(codePage & 0xFFFF));
}

std::string BlockKeyDisplay(const std::string& text, const CLanguageList& languages) {
    const std::string key = Unquoted(text);
    const std::optional<BlockKey> parsed = ParseBlockKey(key);
    if (!parsed) return key;
    // A language missing from the list still gives a full line, with the unknown-language text as
    // its name.
    const CLanguageRecord* record = languages.Find(LCID(parsed->language));
    const std::string language = record ? record->DisplayName : LoadResString(IDS_UNKNOWN_LANGUAGE);
    return language + ", " + LoadResString(GetCodePageNameId(parsed->codePage & 0xFFFF)) + " (" + key + ")";
}

std::string TranslationText(DWORD language, DWORD codePage) {
    return FormatText("0x%x, %i", unsigned(language), int(codePage));
}

} // namespace versionrules
