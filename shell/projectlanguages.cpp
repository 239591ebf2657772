/*
 * Checks a project's language pair and words the result. CheckProjectLanguages gathers fault bits,
 * which ProjectLanguageMessage turns into one text with a part for each failing side.
 * KeepSourceFor is independent of these faults and compares only the languages and their code
 * pages.
 */
#include "shell/projectlanguages.h"

#include "model/languagelist.h"
#include "model/resourceobject.h"
#include "parsing/binary/binaryreport.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "resources/stringids.h"

namespace {

constexpr LCID kPrimaryLanguageBits = 0x3FF;
constexpr LCID kLangEnglish = 0x09;

// The part of one side: the message of its two fault bits, or empty.
std::string SidePart(bool notInstalled, bool noFont, const std::string& description) {
    UINT id = 0;
    if (notInstalled && noFont)
        id = IDS_LANGUAGE_NOT_INSTALLED_NO_FONT;
    else if (notInstalled)
        id = IDS_LANGUAGE_NOT_INSTALLED;
    else if (noFont)
        id = IDS_LANGUAGE_HAS_NO_FONT;
    if (id == 0) return {};
    return resmodel::Format(LoadResString(id).c_str(), description.c_str());
}

// Fills the positional %1 and %2 of a text.
std::string FillPositional(std::string text, const std::string& first, const std::string& second) {
    // Builds a new string instead of replacing in place, so a "%1" inside an inserted description
    // is not expanded again. Any other percent sign is copied as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

unsigned CheckProjectLanguages(LCID source, LCID target, const std::set<LCID>& installed,
                               const CLanguageList& languages) {
    // The tests are independent: a source that fails both gives 0x1 + 0x4 = 0x5.
    unsigned faults = 0;
    if (!installed.count(source)) faults |= SourceNotInstalled;
    if (!installed.count(target)) faults |= TargetNotInstalled;
    if (!languages.Find(source)) faults |= SourceHasNoFont;
    if (!languages.Find(target)) faults |= TargetHasNoFont;
    return faults;
}

std::string LanguageDescription(LCID lcid) {
    // The low 16 bits are the language id; a sort order above them is dropped, so 0x10407 becomes
    // 0x0407.
    return CBinaryReport::GetLanguageText(LANGID(lcid & 0xFFFF));
}

std::string ProjectLanguageMessage(LCID source, LCID target, unsigned faults) {
    const std::string sourceText = LanguageDescription(source);
    const std::string targetText = LanguageDescription(target);
    std::string message =
        FillPositional(LoadResString(IDS_PROJECT_LANGUAGES_NOT_INSTALLED), sourceText, targetText);
    const std::string sourcePart =
        SidePart(faults & SourceNotInstalled, faults & SourceHasNoFont, sourceText);
    const std::string targetPart =
        SidePart(faults & TargetNotInstalled, faults & TargetHasNoFont, targetText);
    if (!sourcePart.empty()) message += " " + sourcePart;
    // The comma appears only when a source part precedes the target part.
    if (!targetPart.empty()) message += (sourcePart.empty() ? " " : ", ") + targetPart;
    return message;
}

bool KeepSourceFor(LCID source, LCID target) {
    // The primary language is the low ten bits, so British English passes too: 0x0809 & 0x3FF =
    // 0x09.
    if ((source & kPrimaryLanguageBits) == kLangEnglish) return true;
    return nls::GetLocaleAnsiCodePage(source) == nls::GetLocaleAnsiCodePage(target);
}

std::set<LCID> InstalledLocales() {
    std::set<LCID> locales;
    for (LCID lcid : nls::EnumSystemLocales(LCID_INSTALLED))
        locales.insert(lcid);
    return locales;
}
