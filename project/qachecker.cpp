/*
 * Checks a source text against its translation and reports where they differ in spaces, emptiness,
 * marks, hotkeys, printf-style variables or length. CheckText leads through the space, empty-text
 * and mark checks, while CheckVariables and CheckLength are entry points of their own. Marks and
 * variables take the same path: a text is split into characters, walked into a list of views, and
 * the two lists are cancelled against one another in count tables, so that what is left over
 * becomes the findings. CheckMarks and CheckVariables overwrite the same member buffers, so one
 * checker can work on one pair at a time. The views in those buffers hold good while the two texts
 * live. ReportHiddenFindings belongs after the run, when the counters are complete.
 */
#include "project/qachecker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "model/languagelist.h"
#include "model/logging.h"
#include "model/projectinfo.h"
#include "model/qacounters.h"
#include "model/resourceobject.h"
#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/bytescan.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// Stands in both for a language the list does not hold and for a record whose face name is empty.
constexpr const char* kFallbackFace = "MS Sans Serif";
constexpr int kNormalWeight = 400;

// Marks or variables with their counts, in the order of their first occurrence, in a vector the caller
// keeps (emptied first). A hexadecimal escape ("\\x4a") is the same mark in either case.
class CCountTable {
public:
    // Two tables in use at once need two different vectors, since the constructor empties the one
    // it is given.
    explicit CCountTable(CQAChecker::CMarkCounts& entries) : m_entries(entries) { m_entries.clear(); }
    void Add(std::string_view mark) {
        auto it = Find(mark);
        if (it == m_entries.end())
            m_entries.emplace_back(mark, 1);
        else
            ++it->second;
    }
    // Takes one occurrence off; false when the table does not hold the mark.
    bool Take(std::string_view mark) {
        // Taking a mark cancels one occurrence on the other side. With "\n" held twice, the first
        // two calls return true and the third returns false, which the callers read as a surplus
        // in the translation.
        auto it = Find(mark);
        if (it == m_entries.end()) return false;
        // An entry leaves at zero, so Entries() holds just the unmatched marks and an empty table
        // means that everything was matched. Erasing keeps the order of the rest.
        if (--it->second == 0) m_entries.erase(it);
        return true;
    }
    const CQAChecker::CMarkCounts& Entries() const { return m_entries; }

private:
    static bool IsHexMark(std::string_view mark) {
        return mark.size() >= 2 && mark[0] == '\\' && (mark[1] == 'x' || mark[1] == 'X');
    }
    // Testing one side is enough: a mark that equals a hexadecimal one without regard to case also
    // starts with a backslash and an x. Other marks keep their case, so "\n" and "\N" stay two
    // marks, and so do the variables d and D.
    static bool SameMark(std::string_view a, std::string_view b) {
        return IsHexMark(a) ? EqualsNoCaseAscii(a, b) : a == b;
    }
    CQAChecker::CMarkCounts::iterator Find(std::string_view mark) {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const auto& e) { return SameMark(e.first, mark); });
    }
    CQAChecker::CMarkCounts& m_entries;
};

// A mark as a finding shows it: a hexadecimal escape in capitals.
std::string ShownMark(std::string_view mark) {
    const bool hex = mark.size() >= 2 && mark[0] == '\\' && (mark[1] == 'x' || mark[1] == 'X');
    return hex ? AsciiUpper(mark) : std::string(mark);
}

// A set of byte values, each tested in one step.
class CByteSet {
public:
    // The set keeps a view of `bytes` as well as the bits, so the characters must outlive it; the
    // sets here are built from literals.
    constexpr explicit CByteSet(std::string_view bytes) : m_bytes(bytes) {
        for (const char c : bytes)
            m_bits[Byte(c) / kWordBits] |= Bit(c);
    }
    constexpr bool Holds(char c) const { return (m_bits[Byte(c) / kWordBits] & Bit(c)) != 0; }
    constexpr std::string_view Bytes() const { return m_bytes; }

private:
    static constexpr unsigned kWordBits = 64;
    // Goes through unsigned char because a plain char may be negative from 0x80 up, which would
    // index outside the four words.
    static constexpr unsigned Byte(char c) { return static_cast<unsigned char>(c); }
    static constexpr std::uint64_t Bit(char c) { return std::uint64_t(1) << (Byte(c) % kWordBits); }
    std::string_view m_bytes;
    std::uint64_t m_bits[256 / kWordBits] = {};
};

// The characters of a text: one or, in a double-byte language, two bytes each (views into the text).
// A text of a single-byte language is its own list of characters; only a double-byte one is split.
class CCharacters {
public:
    CCharacters(std::string_view text, LCID language) : m_text(text), m_split(IsDbcsLanguage(language)) {
        if (!m_split) return;
        m_units.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            // A lead byte that ends the text has no partner and stands as a character of one byte,
            // so no view reaches past the end.
            const std::size_t width = i + 1 < text.size() && IsLeadByte(language, b) ? 2 : 1;
            m_units.push_back(text.substr(i, width));
            i += width - 1;
        }
    }
    std::size_t size() const { return m_split ? m_units.size() : m_text.size(); }
    // The index must be below size(); callers that look ahead test i + 1 first.
    std::string_view operator[](std::size_t i) const { return m_split ? m_units[i] : m_text.substr(i, 1); }
    // The first character at or after `from` that is a single byte of `set`; size() when there is none.
    std::size_t Find(std::size_t from, const CByteSet& set) const {
        if (m_split) {
            // The size test keeps the second byte of a double-byte character from matching. In
            // Shift-JIS such a byte can be 0x5C, the value of a backslash.
            while (from < m_units.size() && !(m_units[from].size() == 1 && set.Holds(m_units[from][0])))
                ++from;
            return from;
        }
        // In an unsplit text the byte offset is also the character index, so the result can be
        // used as it is.
        return FindFirstByteOf(m_text, from, set.Bytes());
    }

private:
    std::string_view m_text;
    bool m_split;
    std::vector<std::string_view> m_units;
};

// Whether a character is the single byte `c`.
bool IsChar(std::string_view unit, char c) {
    return unit.size() == 1 && unit[0] == c;
}

// A double-byte character is in no set, even when one of its bytes equals a listed character.
bool IsOneOf(std::string_view unit, const char* set) {
    return unit.size() == 1 && unit[0] != '\0' &&
           std::string_view(set).find(unit[0]) != std::string_view::npos;
}

// One walk over a text's characters into `walk` (emptied first): every mark, and after each single
// ampersand the character that follows it (empty at the end of the text). A mark is the stretch of
// the text it stands in.
void WalkMarks(std::string_view text, LCID language, CQAChecker::CMarkViews& walk) {
    walk.marks.clear();
    walk.hotkeys.clear();
    const CCharacters units(text, language);
    const std::size_t n = units.size();
    // The text from the first byte of character `first` to the end of character `last`.
    auto stretch = [&](std::size_t first, std::size_t last) {
        // Both views point into the same text, which makes the pointer difference valid. A mark of
        // several characters thus becomes one view without a copy.
        const std::string_view a = units[first], b = units[last];
        return std::string_view(a.data(), static_cast<std::size_t>(b.data() + b.size() - a.data()));
    };
    // Only a mark's first character starts anything below; the characters between are skipped.
    constexpr CByteSet kMarkStarts("\\&\"@");
    // Each branch leaves i on the last character it used, and the search goes on behind it. In
    // `a\x4A&b` it stops at 1, the escape runs to 4 and gives the mark `\x4A`; the next stop is 5,
    // the ampersand, with b as its hotkey.
    for (std::size_t i = units.Find(0, kMarkStarts); i < n; i = units.Find(i + 1, kMarkStarts)) {
        const std::string_view u = units[i];
        if (IsChar(u, '\\')) {
            // A backslash that ends the text has nothing to escape and is a mark by itself.
            if (i + 1 >= n) {
                walk.marks.push_back(u);
                break;
            }
            const std::size_t start = i;
            // Stepping onto the escaped character here uses it up, so the ampersand in `\&` is no
            // hotkey and the quote in `\"` is no second mark.
            const std::string_view next = units[++i];
            // A backslash before a line break continues the line and leaves no mark.
            if (IsChar(next, '\n') || IsChar(next, '\r')) continue;
            if (IsOneOf(next, "01234567")) {
                while (i + 1 < n && IsOneOf(units[i + 1], "01234567"))
                    ++i;
            } else if (IsOneOf(next, "xX")) {
                // The size test comes first so that a byte of a double-byte character is not taken
                // for a digit. The cast is needed because isxdigit is undefined for negative
                // values.
                while (i + 1 < n && units[i + 1].size() == 1 &&
                       std::isxdigit(static_cast<unsigned char>(units[i + 1][0])))
                    ++i;
            }
            walk.marks.push_back(stretch(start, i));
        } else if (IsChar(u, '&')) {
            // A doubled ampersand is a literal one: both characters are passed over, with neither
            // a mark nor a hotkey.
            if (i + 1 < n && IsChar(units[i + 1], '&')) {
                ++i;
                continue;
            }
            walk.marks.push_back(u);
            // The following character is recorded but not used up, so in `&"` the quote is still
            // found as a mark of its own.
            walk.hotkeys.push_back(i + 1 < n ? units[i + 1] : std::string_view());
        } else if (IsChar(u, '"') || IsChar(u, '@')) {
            walk.marks.push_back(u);
        }
    }
}

// A target-only mark is reported when what it stands for begins with a control character, a quote, an
// ampersand, an at sign, a backslash or a byte of the ranges that are no letters in Windows-1252.
bool IsReportedTargetMark(std::string_view mark, LCID language) {
    const std::string decoded = UnescapeRcString(CCodePageString(ShownMark(mark), language)).GetText();
    // The first decoded byte decides below, so a mark that decodes to nothing has to leave here.
    if (decoded.empty()) return false;
    const auto b = static_cast<unsigned char>(decoded[0]);
    return b <= 0x1F || b == 0x7F || b == '"' || b == '&' || b == '@' || b == '\\' ||
           (b >= 0x80 && b <= 0xA0) || (b >= 0xA6 && b <= 0xBE);
}

// A text of nothing but spaces counts in full at both ends: three spaces give 3 here and 3 from
// TrailingSpaces.
int LeadingSpaces(std::string_view text) {
    const auto p = text.find_first_not_of(' ');
    return static_cast<int>(p == std::string_view::npos ? text.size() : p);
}

int TrailingSpaces(std::string_view text) {
    // For "ab  " the last other character is at 1 and the size is 4, which gives 4 - 1 - 1 = 2.
    const auto p = text.find_last_not_of(' ');
    return static_cast<int>(p == std::string_view::npos ? text.size() : text.size() - 1 - p);
}

std::string_view TrimSpacesAndQuotes(std::string_view text) {
    const auto first = text.find_first_not_of(" \"");
    if (first == std::string_view::npos) return {};
    // A first character to keep was found, so the search from the end finds one too and the length
    // is at least 1.
    return text.substr(first, text.find_last_not_of(" \"") - first + 1);
}

// The text without the quotes around it, when it has both.
std::string_view Unquoted(std::string_view text) {
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return quoted ? text.substr(1, text.size() - 2) : text;
}

// The letters of the printf-style variables of a text, in order ("%%" is none), into `letters`
// (emptied first).
void VariableLetters(std::string_view text, LCID language, std::vector<std::string_view>& letters) {
    letters.clear();
    // Most of the work is saved for a text without a percent sign, as it need not be split.
    if (text.find('%') == std::string_view::npos) return;
    constexpr CByteSet kPercent("%");
    const CCharacters units(text, language);
    for (std::size_t i = units.Find(0, kPercent); i < units.size(); i = units.Find(i + 1, kPercent)) {
        // A percent sign at the very end, as in "100%", has nothing after it and is no variable.
        if (i + 1 >= units.size()) break;
        if (IsChar(units[i + 1], '%')) {
            ++i;
            continue;
        }
        // Takes the one character straight after the percent sign, whatever it is: "%s of %d"
        // gives s and d. Moving i onto it keeps the search from looking at it again.
        letters.push_back(units[++i]);
    }
}

std::string JoinVariables(const std::vector<std::string_view>& letters) {
    std::string joined;
    for (const std::string_view l : letters) {
        joined += joined.empty() ? "%" : " %";
        joined += l;
    }
    return joined;
}

} // namespace

int RcStringLength(std::string_view text, LCID language) {
    // Every character counts its bytes unless a quote or an escape is among them.
    if (text.find('"') == std::string_view::npos && text.find('\\') == std::string_view::npos)
        return static_cast<int>(text.size());
    // The byte search above can also hit the second byte of a double-byte character; splitting the
    // text tells the two apart.
    const CCharacters units(text, language);
    int length = 0;
    bool lastWasCountedQuote = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::string_view u = units[i];
        if (IsChar(u, '"')) {
            // The second quote of a pair is dropped and the flag cleared, so a third quote counts
            // again: two quotes in a row make 1, three make 2.
            if (lastWasCountedQuote) {
                lastWasCountedQuote = false;
                continue;
            }
            ++length;
            lastWasCountedQuote = true;
            continue;
        }
        lastWasCountedQuote = false;
        // Counts a double-byte character as 2 and a backslash as 1. That 1 stands for the whole
        // escape, whose other characters are skipped below: `a\x41b` gives 1 + 1 + 1 = 3.
        length += static_cast<int>(u.size());
        if (!IsChar(u, '\\') || i + 1 >= units.size()) continue;
        // An escaped quote is used up here with the flag already cleared, so it does not pair with
        // a quote after it: `\""` gives 2.
        const std::string_view next = units[++i];
        if (IsOneOf(next, "01234567")) {
            // The first digit is already taken, so at most two more join it: in `\1234` the escape
            // is `\123` and the 4 counts by itself, 2 in all.
            for (int digits = 1; digits < 3 && i + 1 < units.size() && IsOneOf(units[i + 1], "01234567");
                 ++digits)
                ++i;
        } else if (IsOneOf(next, "xX")) {
            // Hexadecimal digits are taken as far as they run, without a limit on their number.
            while (i + 1 < units.size() && units[i + 1].size() == 1 &&
                   std::isxdigit(static_cast<unsigned char>(units[i + 1][0])))
                ++i;
        }
    }
    return length;
}

CQAChecker::CQAChecker(const CRunContext& context)
    : CQAChecker(context, context.SourceLcid(), context.TargetLcid()) {}

CQAChecker::CQAChecker(const CRunContext& context, LCID sourceLanguage, LCID targetLanguage)
    : CQA(context), m_sourceFont(LanguageFont(context.Languages(), sourceLanguage)),
      m_targetFont(LanguageFont(context.Languages(), targetLanguage)) {
    SetDefaults();
}

void CQAChecker::Finding(const std::string& text, const std::string& suffix, const CResourceKey& key,
                         LCID language) const {
    ReportFinding(text + suffix, key, language);
}

// The switches are members of the base class, so this can also be called later to undo changes
// made to them.
void CQAChecker::SetDefaults() {
    sourceOnly = false;
    doubleSpaces = true;
    leadingTrailingSpaces = true;
    emptySourceTranslated = true;
    sourceTranslatedEmpty = true;
    sameText = false;
    specialCharacters = true;
    differentHotkeys = true;
    dialogHotkeys = true;
    menuShortcuts = true;
    hotkeyFormat = true;
    stringMaxLength = true;
    dialogFitsVga = true;
    countVariables = true;
    // Takes effect only together with countVariables, because CheckVariables returns before its
    // order test when that switch is off.
    orderOfVariables = true;
    overlappingItems = true;
    truncatedText = true;
    // Used by CheckLength when its caller passes no positive limit.
    maxStringLength = kMaxLength32Bit;
    noSourceErrors = false;
    tolerance = 0;
}

CFontSpec CQAChecker::LanguageFont(const CLanguageList& languages, LCID language) {
    CFontSpec font;
    font.pointSize = kFontPointSize;
    font.weight = kNormalWeight;
    // The record may be null, so face and character set each have a value for that case; the
    // character set is then 0.
    const CLanguageRecord* record = languages.Find(language);
    font.face = record && !record->FaceName.empty() ? record->FaceName : kFallbackFace;
    font.charset = record ? static_cast<int>(record->CharSet) : 0;
    return font;
}

void CQAChecker::CheckText(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                           const CTextPiece* target) {
    const std::string_view original = source.GetSymbolOrText();
    // noSourceErrors silences findings about the source alone, here and in CheckLength. Those that
    // come from comparing the two texts do not look at it, even when they are reported in the
    // source's language.
    if (doubleSpaces && !noSourceErrors && ContainsBytePair(original, ' '))
        Finding(LoadResString(IDS_QA_DOUBLE_SPACES_ORIGINAL), suffix, key, source.GetLanguage());
    // From here on the target is known to exist, so the three checks below take it by reference.
    if (sourceOnly || !target) return;
    const std::string_view translated = target->GetSymbolOrText();
    if (doubleSpaces && ContainsBytePair(translated, ' '))
        Finding(LoadResString(IDS_QA_DOUBLE_SPACES_TRANSLATED), suffix, key, target->GetLanguage());
    CheckSpaces(key, suffix, source, *target);
    CheckEmptyAndSame(key, suffix, source, *target);
    CheckMarks(key, suffix, source, *target);
}

void CQAChecker::CheckSpaces(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                             const CTextPiece& target) {
    const std::string_view translated = target.GetSymbolOrText();
    // An empty translation has no spaces to compare. A quoted empty one is two characters long and
    // goes on to the comparison.
    if (!leadingTrailingSpaces || translated.empty()) return;
    // The quotes come off first, as they would hide the spaces inside them. Source `" File "` with
    // target `"Datei "` gives 1 and 1 against 0 and 1, which is a finding.
    const std::string_view s = Unquoted(source.GetSymbolOrText());
    const std::string_view t = Unquoted(translated);
    const int sl = LeadingSpaces(s), st = TrailingSpaces(s), tl = LeadingSpaces(t), tt = TrailingSpaces(t);
    if (sl != tl || st != tt)
        Finding(resmodel::Format(LoadResString(IDS_QA_LEADING_TRAILING_SPACES).c_str(), sl, st, tl, tt),
                suffix, key, target.GetLanguage());
}

void CQAChecker::CheckEmptyAndSame(const CResourceKey& key, const std::string& suffix,
                                   const CTextPiece& source, const CTextPiece& target) {
    const std::string_view translated = target.GetSymbolOrText();
    // A translation with no characters at all is left to the sameText check below. One made of
    // quotes and spaces counts as empty here: source `"OK"` with target `""` is reported as
    // translated by nothing.
    if (!translated.empty()) {
        const std::string_view s = TrimSpacesAndQuotes(source.GetSymbolOrText());
        const std::string_view t = TrimSpacesAndQuotes(translated);
        // The view is copied to a string because the format needs a terminating null, which a view
        // into a longer text does not have. The copy lives until the call returns.
        if (emptySourceTranslated && s.empty() && !t.empty())
            Finding(resmodel::Format(LoadResString(IDS_QA_EMPTY_ORIGINAL_TRANSLATED).c_str(),
                                     std::string(t).c_str()),
                    suffix, key, target.GetLanguage());
        if (sourceTranslatedEmpty && !s.empty() && t.empty())
            Finding(resmodel::Format(LoadResString(IDS_QA_TRANSLATED_EMPTY).c_str(), std::string(s).c_str()),
                    suffix, key, source.GetLanguage());
    }
    if (!sameText) return;
    const std::string unquoted(Unquoted(source.GetSymbolOrText()));
    // A source without content has nothing to translate, so it is not reported as unchanged.
    if (unquoted.empty()) return;
    // Equal pieces count as unchanged only when their languages are equal too.
    const bool unchanged = target.MatchesPiece(source) && source.GetLanguage() == target.GetLanguage();
    if (translated.empty() || unchanged)
        Finding(resmodel::Format(LoadResString(IDS_QA_NOT_CHANGED).c_str(), unquoted.c_str()), suffix, key,
                source.GetLanguage());
}

void CQAChecker::CheckMarks(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                            const CTextPiece& target) {
    const std::string_view translated = target.GetSymbolOrText();
    // Both switches share the walk below, so it is skipped only when both are off.
    if ((!specialCharacters && !differentHotkeys) || translated.empty()) return;
    WalkMarks(source.GetSymbolOrText(), source.GetLanguage(), m_sourceWalk);
    CCountTable sourceMarks(m_sourceCounts), targetMarks(m_targetCounts);
    for (const std::string_view mark : m_sourceWalk.marks)
        sourceMarks.Add(mark);
    std::string_view sourceHotkey;
    // Every non-empty entry overwrites the one before, so the last hotkey of the source is the one
    // compared.
    for (const std::string_view h : m_sourceWalk.hotkeys)
        if (!h.empty()) sourceHotkey = h;

    WalkMarks(translated, target.GetLanguage(), m_targetWalk);
    // Each target mark cancels one of the source. Source marks &, \n, \n against target marks &,
    // \n, \t leave one \n in sourceMarks and put one \t into targetMarks.
    for (const std::string_view mark : m_targetWalk.marks)
        if (!sourceMarks.Take(mark)) targetMarks.Add(mark);

    // Zero stands for no hotkey or a double-byte one, and the lower bound of the range test below
    // then skips the comparison.
    const auto hotkeyByte = sourceHotkey.size() == 1 ? static_cast<unsigned char>(sourceHotkey[0]) : 0;
    if (differentHotkeys && IsDbcsLanguage(target.GetLanguage()) && hotkeyByte > 0x20 && hotkeyByte < 0x80) {
        for (const std::string_view h : m_targetWalk.hotkeys) {
            if (h.empty()) continue;
            // Accepts the capital of a small source letter: source f is 102 and target F is 70,
            // and 70 + 32 = 102.
            const bool upperForm = h.size() == 1 && hotkeyByte == static_cast<unsigned char>(h[0]) + 32;
            if (h != sourceHotkey && !upperForm)
                Finding(resmodel::Format(LoadResString(IDS_QA_HOT_KEYS_DIFFER).c_str(),
                                         std::string(sourceHotkey).c_str(), std::string(h).c_str()),
                        suffix, key, target.GetLanguage());
        }
    }
    // Stands after the hotkey comparison so that differentHotkeys works with specialCharacters
    // off.
    if (!specialCharacters) return;
    for (const auto& [mark, count] : sourceMarks.Entries())
        Finding(resmodel::Format(LoadResString(IDS_QA_UNMATCHED_CHARACTERS).c_str(), count,
                                 ShownMark(mark).c_str()),
                suffix, key, source.GetLanguage());
    // Marks left in the source are all reported, but a surplus in the translation has to pass the
    // filter first, so an escape that stands for an ordinary letter is let through.
    for (const auto& [mark, count] : targetMarks.Entries())
        if (IsReportedTargetMark(mark, target.GetLanguage()))
            Finding(resmodel::Format(LoadResString(IDS_QA_CHARACTERS_ONLY_IN_TRANSLATION).c_str(), count,
                                     ShownMark(mark).c_str()),
                    suffix, key, target.GetLanguage());
}

void CQAChecker::CheckVariables(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                                const CTextPiece& target) {
    const std::string_view translated = target.GetText();
    if (!countVariables || translated.empty()) return;
    // Borrows the walk lists of CheckMarks for their room; VariableLetters empties them first, so
    // nothing of an earlier check may be expected in them afterwards.
    std::vector<std::string_view>& sourceLetters = m_sourceWalk.marks;
    std::vector<std::string_view>& targetLetters = m_targetWalk.marks;
    VariableLetters(source.GetSymbolOrText(), source.GetLanguage(), sourceLetters);
    VariableLetters(translated, target.GetLanguage(), targetLetters);
    // Once the target has been taken off, two empty tables mean the same variables in the same
    // numbers, and only then is the order compared. "%s %d" against "%d %s" leaves nothing over,
    // but the lists s, d and d, s differ.
    CCountTable sourceTable(m_sourceCounts), targetTable(m_targetCounts);
    for (const std::string_view l : sourceLetters)
        sourceTable.Add(l);
    for (const std::string_view l : targetLetters)
        if (!sourceTable.Take(l)) targetTable.Add(l);
    for (const auto& [letter, count] : sourceTable.Entries())
        Finding(resmodel::Format(LoadResString(IDS_QA_UNMATCHED_VARIABLES).c_str(), count,
                                 std::string(letter).c_str()),
                suffix, key, source.GetLanguage());
    for (const auto& [letter, count] : targetTable.Entries())
        Finding(resmodel::Format(LoadResString(IDS_QA_VARIABLES_ONLY_IN_TRANSLATION).c_str(), count,
                                 std::string(letter).c_str()),
                suffix, key, target.GetLanguage());
    // The same variables in another order: the arguments would be read in the wrong order.
    if (orderOfVariables && sourceTable.Entries().empty() && targetTable.Entries().empty() &&
        sourceLetters != targetLetters)
        Finding(resmodel::Format(LoadResString(IDS_QA_VARIABLE_ORDER).c_str(),
                                 JoinVariables(sourceLetters).c_str(), JoinVariables(targetLetters).c_str()),
                suffix, key, target.GetLanguage());
}

void CQAChecker::CheckLength(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                             const CTextPiece* target, int limit) {
    // A limit of zero or less means the checker's own maximum. No on/off switch is read here, so
    // the caller decides whether the check runs.
    const int max = limit > 0 ? limit : maxStringLength;
    // The enclosing quotes are no part of the stored string and would otherwise add to its length.
    const int sourceLength = RcStringLength(Unquoted(source.GetSymbolOrText()), source.GetLanguage());
    const int targetLength =
        target ? RcStringLength(Unquoted(target->GetSymbolOrText()), target->GetLanguage()) : 0;
    // A length equal to the maximum passes. With a maximum of 4096 and a length of 4100 the
    // finding shows 4, 4096 and 4100.
    if (!noSourceErrors && sourceLength > max)
        Finding(resmodel::Format(LoadResString(IDS_QA_ORIGINAL_TOO_LONG).c_str(), sourceLength - max, max,
                                 sourceLength),
                suffix, key, source.GetLanguage());
    if (target && targetLength > max)
        Finding(resmodel::Format(LoadResString(IDS_QA_TRANSLATION_TOO_LONG).c_str(), targetLength - max, max,
                                 targetLength),
                suffix, key, target->GetLanguage());
}

int CQAChecker::ReportHiddenFindings() const {
    COutputSink* sink = Context().Output();
    // Without an output there is nowhere to add rows, and the result is 0.
    if (!sink) return 0;
    const CQaCounters& counters = Context().QaCounters();
    int rows = 0;
    for (int type = TypeMenu; type <= TypeNone; ++type) {
        // The counters include the findings that were shown, so the difference is what the pane
        // left out. They are not changed here, and a second call would add the same rows again.
        const int hidden = counters[static_cast<std::size_t>(type)] - CQaCounters::kShownPerType;
        if (hidden <= 0) continue;
        // TypeNone stands for findings without a resource. It takes the general label below, as
        // does a type whose name comes back empty.
        std::string kind = type == TypeNone ? std::string() : GetResourceTypeName(type);
        if (kind.empty()) kind = LoadResString(IDS_QA_FINDINGS_WITHOUT_RESOURCE);
        sink->AddLine(
            OutputPane::QaErrors,
            resmodel::Format(LoadResString(IDS_QA_FINDINGS_NOT_SHOWN).c_str(), hidden, kind.c_str()),
            nullptr);
        ++rows;
    }
    return rows;
}
