/*
 * Replaces a text with a lengthened, accented imitation of a translation in the target language's
 * code page. Translate strips enclosing quotes, builds the two markers, has AccentInto accent the
 * free text between kept spans, then adds filler digits and stores text and language together. The
 * random choices are seeded from the source bytes, so a given text, source page and target page
 * always give the same accents. Encoded variant tables are cached per code page, and the member
 * buffers are reused from text to text, so one engine can work on only one text at a time.
 */
#include "project/pseudotrans.h"

#include <algorithm>

#include "model/projectinfo.h"
#include "model/runcontext.h"
#include "model/textfuncs.h"
#include "model/wordcount.h"
#include "platform/core/asciicase.h"
#include "platform/nls/nls.h"
#include "project/pseudokeptspans.h"

namespace {

constexpr unsigned kTableCodePage = 1252;
// Words of a pseudo-translated text are counted as English.
constexpr LCID kWordCountLanguage = 9;

using CAccentTable = std::array<std::vector<unsigned char>, 256>;

// Order matters: a random number modulo the list length picks the index, so reordering or
// extending a list changes the output for existing texts. Keys must stay below 128 and lists
// within kMostVariants, or the single-byte path is lost.
CAccentTable BuildAccentTable() {
    CAccentTable t;
    t['a'] = {'a', 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5};
    t['A'] = {'A', 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
    t['e'] = {'e', 0xE8, 0xE9, 0xEA, 0xEB};
    t['E'] = {'E', 0xC8, 0xC9, 0xCA, 0xCB};
    t['o'] = {'o', 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF8};
    t['O'] = {'O', 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD8};
    t['i'] = {'i', 0xEC, 0xED, 0xEE, 0xEF};
    t['I'] = {'I', 0xCC, 0xCD, 0xCE, 0xCF};
    t['u'] = {'u', 0xF9, 0xFA, 0xFB, 0xFC, 0xB5};
    t['U'] = {'U', 0xD9, 0xDA, 0xDB, 0xDC};
    t['y'] = {'y', 0xFD, 0xFF};
    t['Y'] = {'Y', 0xDD, 0x9F, 0xA5};
    t['c'] = {'c', 0xE7, 0xA2};
    t['C'] = {'C', 0xC7};
    // Here the accented form comes first, so an even random number gives the accented letter and
    // an odd one the plain letter.
    t['n'] = {0xF1, 'n'};
    t['N'] = {0xD1, 'N'};
    t['d'] = {'d', 0xF0};
    t['D'] = {'D', 0xD0};
    t['B'] = {'B', 0xDF};
    t['?'] = {'?', 0xBF};
    t['!'] = {'!', 0xA1};
    return t;
}

const CAccentTable& AccentTable() {
    static const CAccentTable table = BuildAccentTable();
    return table;
}

// The ANSI code page of a language; the system's for 0 and unknown languages.
unsigned CodePageOf(LCID language) {
    const int cp = GetAnsiCodePage(language);
    return cp > 0 ? static_cast<unsigned>(cp) : nls::GetSystemCodePage();
}

// A lead byte standing alone: a double-byte reader would take the next byte into its character.
bool IsLoneLeadByte(const std::string& bytes, unsigned codePage) {
    return bytes.size() == 1 && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[0]));
}

// Characters written in `codePage`. In a double-byte code page each character on its own, so that one
// the page cannot hold becomes '?' instead of a lone lead byte.
std::string EncodeCharacters(const std::u16string& text, unsigned codePage) {
    std::string out;
    if (!nls::IsDbcsCodePage(codePage)) {
        nls::WideCharToMultiByte(codePage, 0, text, out);
        return out;
    }
    for (char16_t c : text) {
        std::string bytes;
        bool defaulted = false;
        nls::WideCharToMultiByte(codePage, 0, std::u16string(1, c), bytes, &defaulted);
        out += defaulted || bytes.empty() || IsLoneLeadByte(bytes, codePage) ? std::string("?") : bytes;
    }
    return out;
}

// The Windows-1252 byte `variant` written in `codePage`, or empty when that page cannot hold the
// character (a conversion that does not come back unchanged, also when a character follows it).
std::string EncodeVariant(unsigned char variant, unsigned codePage) {
    // ASCII variants, the plain letters among them, need no conversion.
    if (variant < 0x80) return std::string(1, static_cast<char>(variant));
    const auto wide = nls::ToWide(kTableCodePage, std::string(1, static_cast<char>(variant)));
    if (!wide) return {};
    std::string bytes;
    bool defaulted = false;
    if (!nls::WideCharToMultiByte(codePage, 0, *wide, bytes, &defaulted) || defaulted ||
        IsLoneLeadByte(bytes, codePage))
        return {};
    // Read back with a letter after it: a lone lead byte would take the letter into its character.
    const auto back = nls::ToWide(codePage, bytes + "a");
    // A best-fit conversion can turn an accented letter into its plain letter without reporting a
    // default character. Reading it back then gives a different character, and the variant is
    // refused.
    if (!back || *back != *wide + u"a") return {};
    return bytes;
}

// Seed of the accent generator. The cast to signed char makes bytes from 0x80 up count as negative
// whatever the compiler's plain char is: "ab" gives 195, while the single byte 0xE9 gives -23,
// wrapped to 4294967273.
std::uint32_t SignedByteSum(std::string_view text) {
    std::int32_t sum = 0;
    for (char c : text)
        sum += static_cast<signed char>(c);
    return static_cast<std::uint32_t>(sum);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

// The provider is asked only here and its pointer is not kept, so a later change of its choices
// does not reach an engine already built.
CPseudoTrans::CPseudoTrans(const CRunContext& run, const IPseudoAffixProvider* affixes)
    : IPseudoTranslator(run) {
    SetDefaults();
    if (affixes) {
        prefix = affixes->GetPrefix();
        suffix = affixes->GetSuffix();
    }
}

// Leaves the markers, the output folder and the file numbers alone; a reset does not restart
// numbering.
void CPseudoTrans::SetDefaults() {
    expansion = kDefaultExpansion;
    wordTotal = 0;
    coordinatesChanged = 0;
    createOutput = true;
}

void CPseudoTrans::SetFromDialog(const CPseudoTransChoices& choices) {
    expansion = std::clamp(choices.expansion, 0, kMaxExpansion);
    createOutput = choices.createOutput;
}

int CPseudoTrans::GetIdNumber(const std::string& name) {
    // The shortcut compares case exactly; a name in another case misses it but still finds its
    // number through the upper-cased map key. Number 0 means that no name has been given yet.
    if (m_lastFileNumber != 0 && name == m_lastFileName) return m_lastFileNumber;
    // An existing key keeps its number, and entries are never erased, so size + 1 is always
    // unused: "a.rc" gets 1, "b.rc" 2, and "A.RC" 1 again.
    const auto [it, added] =
        m_fileNumbers.emplace(AsciiUpper(name), static_cast<int>(m_fileNumbers.size()) + 1);
    (void)added;
    m_lastFileName = name;
    m_lastFileNumber = it->second;
    return it->second;
}

const std::vector<unsigned char>& CPseudoTrans::GetAccentVariants(unsigned char key) {
    return AccentTable()[key];
}

// Builds the table on the first request for a page. The returned reference stays valid when other
// pages are added later, because an unordered_map does not move its elements.
const CPseudoTrans::CEncodedTable& CPseudoTrans::EncodedTableFor(unsigned codePage) {
    auto it = m_encoded.find(codePage);
    if (it != m_encoded.end()) return it->second;
    CEncodedTable table;
    for (unsigned key = 0; key < table.variants.size(); ++key) {
        for (unsigned char variant : AccentTable()[key]) {
            std::string bytes = EncodeVariant(variant, codePage);
            // A variant the page cannot hold is replaced by the plain letter, not dropped. The
            // list keeps its length, so the same random number picks the same position for every
            // target page.
            table.variants[key].push_back(bytes.empty() ? std::string(1, static_cast<char>(key)) : bytes);
        }
        const std::vector<std::string>& variants = table.variants[key];
        table.counts[key] = static_cast<std::uint8_t>(variants.size());
        for (std::size_t i = 0; i < variants.size(); ++i) {
            // One longer variant turns off the byte-for-byte path for the whole page; `bytes` is
            // then left partly filled and is not read.
            if (variants[i].size() != 1 || i >= CEncodedTable::kMostVariants)
                table.singleBytes = false;
            else
                table.bytes[key][i] = variants[i][0];
        }
    }
    return m_encoded.emplace(codePage, std::move(table)).first->second;
}

std::string CPseudoTrans::AddAccents(const CCodePageString& text, LCID targetLanguage) {
    return Accented(text, targetLanguage).text;
}

CPseudoTrans::CAccented CPseudoTrans::Accented(const CCodePageString& text, LCID targetLanguage) {
    CAccented result;
    result.fillerAt = AccentInto(text.GetText().view(), text.GetLanguage(), targetLanguage, result.text);
    return result;
}

std::size_t CPseudoTrans::AccentInto(std::string_view bytes, LCID sourceLanguage, LCID targetLanguage,
                                     std::string& out) {
    const unsigned sourcePage = CodePageOf(sourceLanguage);
    const unsigned targetPage = CodePageOf(targetLanguage);
    // The seed covers all the bytes, kept spans included, and the one generator runs on through
    // every free part. For the text "a" the seed is 97, the first number 355, and 355 % 7 = 5
    // picks byte 0xE4 from the table.
    CAccentRun run{EncodedTableFor(targetPage), targetPage, sourcePage, CAccentRandom(SignedByteSum(bytes))};
    out.clear();
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t fillerAt = std::string::npos;
    std::size_t at = 0;
    for (const CKeptSpan& span : FindKeptSpans(bytes, sourcePage)) {
        // For "Hi\n", with the line break written as backslash and n, this appends two bytes; the
        // span ends the text, so the filler position becomes 2, in front of the backslash.
        run.Append(bytes.substr(at, span.begin - at), out);
        // Digits after a kept span that ends the text would become part of it ("\x41", "%1"), or
        // follow a line break: the filler goes in front of it.
        fillerAt = span.end == bytes.size() ? out.size() : std::string::npos;
        out.append(bytes, span.begin, span.end - span.begin);
        at = span.end;
    }
    if (at < bytes.size()) {
        run.Append(bytes.substr(at), out);
        fillerAt = std::string::npos;
    }
    return fillerAt == std::string::npos ? out.size() : fillerAt;
}

// Needs bytes below 0x80, since the tables have 128 entries and are indexed without a check;
// Append tests this first.
void CPseudoTrans::CAccentRun::AppendAscii(std::string_view bytes, std::string& out) {
    if (table.singleBytes) {
        // One byte out for every byte in, written in place.
        const std::size_t start = out.size();
        out.resize(start + bytes.size());
        char* to = out.data() + start;
        for (const char c : bytes) {
            const auto key = static_cast<unsigned char>(c);
            // A number is drawn only for a key with several variants, in text order. The other
            // paths do the same, so which path runs does not alter the choices.
            const unsigned count = table.counts[key];
            *to++ = count == 0   ? c
                    : count == 1 ? table.bytes[key][0]
                                 : table.bytes[key][static_cast<unsigned>(random.Next()) % count];
        }
        return;
    }
    const auto& variants = table.variants;
    for (std::size_t i = 0; i < bytes.size();) {
        // The characters without an entry up to the next one that has one, copied together.
        std::size_t plainEnd = i;
        while (plainEnd < bytes.size() && variants[static_cast<unsigned char>(bytes[plainEnd])].empty())
            ++plainEnd;
        out.append(bytes, i, plainEnd - i);
        if (plainEnd == bytes.size()) return;
        const auto& choices = variants[static_cast<unsigned char>(bytes[plainEnd])];
        out += choices.size() == 1 ? choices.front()
                                   : choices[static_cast<std::size_t>(random.Next()) % choices.size()];
        i = plainEnd + 1;
    }
}

void CPseudoTrans::CAccentRun::Append(std::string_view bytes, std::string& out) {
    if (bytes.empty()) return;
    if (IsAscii(bytes)) {
        AppendAscii(bytes, out);
        return;
    }
    auto choose = [&](unsigned key) -> const std::string& {
        const auto& variants = table.variants[key];
        if (variants.size() == 1) return variants.front();
        return variants[static_cast<std::size_t>(random.Next()) % variants.size()];
    };
    std::u16string wide;
    // Accent keys are compared with characters, not bytes, so that a trail byte that looks like a
    // letter is not accented.
    if (!nls::MultiByteToWideChar(sourcePage, 0, bytes, wide)) wide.assign(bytes.begin(), bytes.end());
    std::u16string plain; // characters without an entry, written together
    auto flush = [&] {
        if (plain.empty()) return;
        out += EncodeCharacters(plain, targetPage);
        plain.clear();
    };
    for (char16_t c : wide) {
        // The range test must come first, as a UTF-16 unit can lie far beyond the 128 keys. An
        // accented letter already in the source has no entry and goes to `plain`.
        if (c < table.variants.size() && !table.variants[c].empty()) {
            // Pending plain characters must be written before the variant, or the text would come
            // out in a different order.
            flush();
            out += choose(c);
        } else {
            plain += c;
        }
    }
    flush();
}

std::string CPseudoTrans::Affix(const CPseudoAffix& affix, bool withLineNumber, unsigned codePage) const {
    switch (affix.choice) {
    case PseudoAffixChoice::LineNumber:
        return withLineNumber ? std::string(1, 'L').append(std::to_string(currentLine)) : std::string();
    case PseudoAffixChoice::OtherText:
        if (IsAscii(affix.text)) return affix.text;
        return nls::FromUtf8(codePage, affix.text).value_or(affix.text);
    case PseudoAffixChoice::None:
        break;
    }
    return {};
}

// The first language set wins: the store's, then the project's, then the text's own. Zero means
// not set.
LCID CPseudoTrans::TargetLanguage(const CCodePageString& text) const {
    if (storeLanguage != 0) return storeLanguage;
    if (Context().TargetLcid() != 0) return Context().TargetLcid();
    return text.GetLanguage();
}

void CPseudoTrans::Translate(CCodePageString& text) {
    Translate(text, true);
}

void CPseudoTrans::Translate(CCodePageString& text, bool withLineNumber) {
    if (text.IsEmpty()) return;
    std::string_view body = text.GetText().view();
    // A lone quote character also passes this test, being both first and last.
    const bool quoted = body.front() == '"' && body.back() == '"';
    if (quoted) {
        // Returns for a lone quote and for an empty quoted text, leaving text, language and word
        // total untouched. It also keeps the length below from underflowing and the later division
        // from having a zero divisor.
        if (body.size() <= 2) return;
        body = body.substr(1, body.size() - 2);
    }
    const LCID target = TargetLanguage(text);
    const unsigned targetPage = CodePageOf(target);
    const std::string before = Affix(prefix, withLineNumber, targetPage);
    const std::string after = Affix(suffix, withLineNumber, targetPage);
    const std::size_t split = AccentInto(body, text.GetLanguage(), target, m_accented);

    // Filler digits, the newest in front, until the text has grown by the expansion.
    const std::uint64_t inputLength = body.size();
    const std::uint64_t limit = 100u + static_cast<std::uint64_t>(std::clamp(expansion, 0, kMaxExpansion));
    const std::uint64_t fixedLength = before.size() + m_accented.size() + after.size();
    std::uint64_t digits = 0;
    // Lengths are in bytes, without the enclosing quotes, and the markers count towards the
    // growth. With a 20-byte body, 20 accented bytes, "L7" on both sides and expansion 30, the
    // ratio goes 120, 125, 130, so two digits are added. Markers that already exceed the limit
    // give none.
    while ((fixedLength + digits) * 100u / inputLength < limit)
        ++digits;

    std::string& result = m_result;
    result.clear();
    result.reserve(fixedLength + digits + 2);
    if (quoted) result += '"';
    result += before;
    result.append(m_accented, 0, split);
    // Counts down to 0 at the right end: two digits give "10", twelve give "109876543210".
    for (std::uint64_t j = 0; j < digits; ++j)
        result += static_cast<char>('0' + (digits - 1 - j) % 10);
    result.append(m_accented, split);
    result += after;
    if (quoted) result += '"';
    // Counts the source words, without markers or filler. This comes before SetText because `body`
    // is a view of the source text.
    wordTotal += CountWords(body, kWordCountLanguage);
    text.SetText(result);
    // The language must change with the text, since the new bytes are in the target's code page
    // and later readers decode them by the text's language.
    text.SetLanguage(target);
}
