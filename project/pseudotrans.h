#pragma once
// CPseudoTrans: the pseudo-translation engine. It turns a text into an imitation of a translation:
// accented letters, a marker before and after it (the line number or a text of the options page) and
// filler digits up to the run's expansion, so that a product can be tested for lost characters and
// truncation before real translations exist. One engine carries the choices and counters of one run.
//
// The text is handled as characters: the source is decoded with its own code page, each letter with an
// entry in the accent table takes one of its variants (the characters the Windows-1252 bytes of the
// table stand for), and the result is written in the code page of the language the hook stores it in.
// A variant that code page cannot hold leaves the plain letter. A Windows-1252 text translated for a
// Windows-1252 language comes out byte for byte as a byte-wise substitution would give it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/engines.h"
#include "project/pseudoaffix.h"

// The generator behind the accent choice: a fixed linear congruential generator, the same on every
// machine, giving values from 0 to 32767.
class CAccentRandom {
public:
    explicit CAccentRandom(std::uint32_t seed) : m_state(seed) {}
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state;
};

// The choices of the settings dialog that the engine takes.
struct CPseudoTransChoices {
    int expansion = 30; // percent
    bool createOutput = false;
};

class CPseudoTrans : public IPseudoTranslator {
public:
    static constexpr int kDefaultExpansion = 30;
    static constexpr int kMaxExpansion = 150;

    // Builds the accent table, applies SetDefaults and takes the prefix and suffix choices of the
    // provider (the line number on both sides without one). Translates for the command of `run`, into
    // the target language of its project.
    explicit CPseudoTrans(const CRunContext& run, const IPseudoAffixProvider* affixes = nullptr);

    // Expansion 30, both counters 0, create output on.
    void SetDefaults();
    // Takes the dialog's expansion (held to 0..150) and its create-output choice.
    void SetFromDialog(const CPseudoTransChoices& choices);

    // The number of a file name, compared without regard to case; a new name gets the next number
    // (from 1).
    int GetIdNumber(const std::string& name) override;
    // Translate(text, true).
    void Translate(CCodePageString& text) override;
    // Replaces the text by its pseudo-translation (in the store language's code page; the text takes
    // that language) and adds its words to the word total. With `withLineNumber` off a line-number
    // marker writes nothing.
    void Translate(CCodePageString& text, bool withLineNumber);

    // The accented form of a text: its characters (decoded with the text's own code page) with
    // variants chosen by the generator seeded with the text's signed byte sum, written in the code
    // page of `targetLanguage`. Escape sequences and format directives stay as they are.
    std::string AddAccents(const CCodePageString& text, LCID targetLanguage);

    // The variants of a table key, in table order, as Windows-1252 bytes; empty for a byte that has
    // no entry.
    static const std::vector<unsigned char>& GetAccentVariants(unsigned char key);

    int wordTotal = 0;
    int coordinatesChanged = 0; // the engine never raises it
    int expansion = kDefaultExpansion;
    std::string outputFolder; // ends with a separator
    bool createOutput = true;
    CPseudoAffix prefix;
    CPseudoAffix suffix;

private:
    // The variants of every key, encoded for one code page (the plain letter where the page cannot hold
    // a variant).
    struct CEncodedTable {
        std::array<std::vector<std::string>, 128> variants;
        // When every variant is one byte in the page (as in every single-byte page): the variants of
        // each key as bytes, and their number (0 for a key without an entry).
        static constexpr std::size_t kMostVariants = 8;
        bool singleBytes = true;
        std::array<std::array<char, kMostVariants>, 128> bytes{};
        std::array<std::uint8_t, 128> counts{};
    };
    const CEncodedTable& EncodedTableFor(unsigned codePage);
    // The accents of the free parts of one text, from one generator.
    struct CAccentRun {
        const CEncodedTable& table;
        unsigned targetPage, sourcePage;
        CAccentRandom random;
        // Appends the accented form of `bytes` (free text, whole characters) to `out`.
        void Append(std::string_view bytes, std::string& out);
        // The same for a text of ASCII characters, which reads the same in every ANSI code page.
        void AppendAscii(std::string_view bytes, std::string& out);
    };
    struct CAccented {
        std::string text;
        std::size_t fillerAt = std::string::npos; // where filler digits may go
    };
    CAccented Accented(const CCodePageString& text, LCID targetLanguage);
    // Writes the accented form of `bytes` (in `sourceLanguage`) to `out`, which it empties first;
    // returns where filler digits may go.
    std::size_t AccentInto(std::string_view bytes, LCID sourceLanguage, LCID targetLanguage,
                           std::string& out);
    // The marker of one side, in `codePage`.
    std::string Affix(const CPseudoAffix& affix, bool withLineNumber, unsigned codePage) const;
    // The language the result is written in.
    LCID TargetLanguage(const CCodePageString& text) const;

    std::map<std::string, int> m_fileNumbers;
    // The name GetIdNumber was last given and its number: the texts of a file come one after another.
    std::string m_lastFileName;
    int m_lastFileNumber = 0;
    std::unordered_map<unsigned, CEncodedTable> m_encoded;
    // The buffers of one text's translation, kept for the next text.
    std::string m_accented, m_result;
};
