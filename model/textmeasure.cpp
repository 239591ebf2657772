/*
 * Works out the pixel size of a text from two virtual questions, the line height and the width of
 * one line. MeasureText stands in the base class, so the fixed and the caching measurer lay text
 * out by the same code and differ only in their answers. The caching one keeps answers per font,
 * so a width the wrap loop asks for again does not reach the wrapped measurer twice.
 */
#include "model/textmeasure.h"

#include <algorithm>
#include <vector>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

} // namespace

CTextSize CTextMeasurer::MeasureText(const CFontSpec& font, const std::u16string& text, bool singleLine,
                                     int wrapWidth) {
    const int lineHeight = TextHeight(font);
    if (singleLine) {
        std::u16string line;
        for (char16_t c : text)
            if (c != u'\r' && c != u'\n') line += c;
        return {TextExtent(font, line), lineHeight};
    }
    // Split at line breaks (CR LF, LF, or a lone CR each end a line).
    std::vector<std::u16string> lines(1);
    // The list begins with one empty line and each break opens another, so an empty text counts as
    // one line and a text ending in a break has an empty last line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    int width = 0;
    int count = 0;
    for (const std::u16string& line : lines) {
        if (wrapWidth <= 0 || TextExtent(font, line) <= wrapWidth) {
            width = std::max(width, TextExtent(font, line));
            ++count;
            continue;
        }
        // Greedy word wrap: words are separated by blanks; blanks at a break vanish.
        std::size_t pos = 0;
        std::u16string current;
        // With 6 pixels a character and a wrap width of 30, "aa bb" takes 30 and fits, "aa bb cc"
        // would take 48, so the line closes and "cc" starts the next: two lines, width 30.
        while (pos < line.size()) {
            std::size_t start = pos;
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            std::size_t wordStart = pos;
            while (pos < line.size() && !IsBlank(line[pos]))
                ++pos;
            std::u16string blanks = line.substr(start, wordStart - start);
            std::u16string word = line.substr(wordStart, pos - wordStart);
            std::u16string candidate = current + blanks + word;
            // The first word enters without a width test, since no break could make it narrower,
            // and the blanks before it are dropped.
            if (current.empty() || TextExtent(font, candidate) <= wrapWidth) {
                current = current.empty() ? word : candidate;
            } else {
                width = std::max(width, TextExtent(font, current));
                ++count;
                current = word;
            }
        }
        width = std::max(width, TextExtent(font, current));
        ++count;
    }
    return {width, lineHeight * count};
}

int CFixedTextMeasurer::TextExtent(const CFontSpec&, const std::u16string& text) {
    return m_charWidth * static_cast<int>(text.size());
}

CCachedTextMeasurer::Answers& CCachedTextMeasurer::For(const CFontSpec& font) {
    // The key holds every field of CFontSpec; a field added there must join it, or different fonts
    // would share answers. References into a std::map stay valid when further fonts are added.
    return m_fonts[FontKey(font.face, font.pointSize, font.weight, font.italic, font.charset)];
}

bool CCachedTextMeasurer::IsVariablePitch(const CFontSpec& font) {
    Answers& answers = For(font);
    // An empty optional means not asked yet, so a stored false counts as an answer.
    if (!answers.variablePitch) answers.variablePitch = m_measured.IsVariablePitch(font);
    return *answers.variablePitch;
}

int CCachedTextMeasurer::AverageCharWidth(const CFontSpec& font) {
    Answers& answers = For(font);
    if (!answers.averageCharWidth) answers.averageCharWidth = m_measured.AverageCharWidth(font);
    return *answers.averageCharWidth;
}

int CCachedTextMeasurer::TextHeight(const CFontSpec& font) {
    Answers& answers = For(font);
    if (!answers.textHeight) answers.textHeight = m_measured.TextHeight(font);
    return *answers.textHeight;
}

int CCachedTextMeasurer::TextExtent(const CFontSpec& font, const std::u16string& text) {
    auto& extents = For(font).extents;
    if (auto it = extents.find(text); it != extents.end()) return it->second;
    const int extent = m_measured.TextExtent(font, text);
    extents.emplace(text, extent);
    return extent;
}
