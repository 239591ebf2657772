#pragma once
// Measuring texts in a font, the way the dialog quality checks and the dialog editor's Size to Content
// need it. The model measures with the measurer of the command's context: the program's is the font
// measurer of model/ui (InstallFontTextMeasurer); a context given none measures with fixed metrics.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

// A font as the model asks for it: the face name and point size of a language's font.
struct CFontSpec {
    std::string face;
    int pointSize = 8;
    int weight = 400;
    bool italic = false;
    int charset = 0;
};

// The size of a measured text in pixels.
struct CTextSize {
    int cx = 0;
    int cy = 0;
};

class CTextMeasurer {
public:
    virtual ~CTextMeasurer() = default;
    // True for a font of variable pitch (the base width is then averaged over the letters).
    virtual bool IsVariablePitch(const CFontSpec& font) = 0;
    // The font's average character width and text (line) height in pixels.
    virtual int AverageCharWidth(const CFontSpec& font) = 0;
    virtual int TextHeight(const CFontSpec& font) = 0;
    // Width in pixels of one line of text.
    virtual int TextExtent(const CFontSpec& font, const std::u16string& text) = 0;
    // The size the text takes when drawn. Single-line: one line, line breaks not honoured. Otherwise
    // line breaks start new lines and, with `wrapWidth` > 0, lines break between words to stay within
    // that width (a word longer than the width stands alone on its line and may exceed it).
    virtual CTextSize MeasureText(const CFontSpec& font, const std::u16string& text, bool singleLine,
                                  int wrapWidth);
};

// Every character `charWidth` pixels wide, every line `lineHeight` pixels high.
class CFixedTextMeasurer : public CTextMeasurer {
public:
    explicit CFixedTextMeasurer(int charWidth = 6, int lineHeight = 13)
        : m_charWidth(charWidth), m_lineHeight(lineHeight) {}
    bool IsVariablePitch(const CFontSpec&) override { return true; }
    int AverageCharWidth(const CFontSpec&) override { return m_charWidth; }
    int TextHeight(const CFontSpec&) override { return m_lineHeight; }
    int TextExtent(const CFontSpec&, const std::u16string& text) override;

private:
    int m_charWidth;
    int m_lineHeight;
};

// A measurer that asks another one once per font for its metrics and once per font and text for a
// width, and keeps the answers while it lives. A quality run measures the same few fonts' base units
// for every control and the same control texts ("OK", "Cancel", ...) in many dialogs; the fonts and
// their faces do not change while it runs. Like the measurer it asks, for one thread at a time.
class CCachedTextMeasurer : public CTextMeasurer {
public:
    explicit CCachedTextMeasurer(CTextMeasurer& measured) : m_measured(measured) {}
    bool IsVariablePitch(const CFontSpec& font) override;
    int AverageCharWidth(const CFontSpec& font) override;
    int TextHeight(const CFontSpec& font) override;
    int TextExtent(const CFontSpec& font, const std::u16string& text) override;

private:
    struct Answers {
        std::optional<bool> variablePitch;
        std::optional<int> averageCharWidth;
        std::optional<int> textHeight;
        std::unordered_map<std::u16string, int> extents;
    };
    using FontKey = std::tuple<std::string, int, int, bool, int>;
    Answers& For(const CFontSpec& font);

    CTextMeasurer& m_measured;
    std::map<FontKey, Answers> m_fonts;
};
