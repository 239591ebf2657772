#pragma once
// The text comparison of Find & Replace: a model text (bytes in the code page of its language, maybe in
// double quotes) is decoded to Unicode and read as the translator reads it: in a script string a doubled
// quote is one quote and an escape ("\n", "\\", "\101") is the one character it stands for, so that a
// find text never matches part of an escape. The find and replacement texts are typed with escapes as
// the editors show them ("\n" a line break, "\\" a backslash); a replacement is written back escaped
// as the script needs. The find text is looked for without regard to case. With hotkeys ignored, a
// single '&' before a character of the text is passed over ("&&" is a literal '&'; the find text is
// taken as typed); a replaced span that held such a marker gets it back before the replacement's first
// character, unless the replacement brings a marker of its own.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

// The model text's body (one pair of surrounding double quotes removed) as UTF-16, decoded with the code
// page its bytes are in: `textPage`, or the code page of `lcid` for 0.
std::u16string DecodeModelText(const std::string& text, LCID lcid, UINT textPage = 0, bool* quoted = nullptr);
// The same into `out` (a run over many texts keeps one buffer's room).
void DecodeModelText(const std::string& text, LCID lcid, UINT textPage, bool* quoted, std::u16string& out);
// UTF-16 as bytes of the code page of `lcid`; false when a character has no place in that page.
bool EncodeModelText(const std::u16string& text, LCID lcid, std::string& out);

// How a decoded body is read: the body of a quoted script string holds escapes and doubled quotes; a
// plain text (a DLGINIT entry's) is taken character by character.
enum class TextForm { Plain, Script };

// One character as the translator reads it, and the span [start, end) of the body it was written as.
struct SeenChar {
    char16_t c;
    std::size_t start, end;
};
std::vector<SeenChar> ReadSeenChars(const std::u16string& body, TextForm form);
// Characters as a script string's body writes them: quotes doubled, backslashes and control characters
// escaped.
std::u16string WriteScriptChars(const std::u16string& seen);
// A typed find or replacement text with its escapes read ("\n" a line break); quotes stay as typed.
std::u16string ReadTypedText(const std::string& utf8);

class CFindMatcher {
public:
    // A text as compared: its folded characters, and for each the span of the body it came from and
    // whether a hotkey marker stood before it. One object serves text after text of a run: its buffers
    // keep their room.
    class CFolded {
        friend class CFindMatcher;
        struct Span {
            std::size_t start, end;
            bool marker;
        };
        // The span of the k-th folded character.
        Span At(std::size_t k) const { return asWritten ? Span{k, k + 1, false} : spans[k]; }
        std::vector<SeenChar> seen; // the body as read, before folding
        std::u16string chars;
        // True when each character stands for itself at its own place; else `spans` tells them.
        bool asWritten = false;
        std::vector<Span> spans;
    };

    CFindMatcher(const std::string& findUtf8, bool ignoreHotkeys);

    bool IsEmpty() const { return m_pattern.empty(); }
    bool Matches(const std::u16string& text, TextForm form = TextForm::Plain) const;
    // Every match replaced by `replacement` (characters as read, see ReadTypedText; written as `form`
    // needs);
    // `count` gets the number of matches replaced. The rest of the body stays as it was written.
    std::u16string ReplaceAll(const std::u16string& text, TextForm form, const std::u16string& replacement,
                              int& count) const;

    // The same in two steps, the text folded once: Fold, then Matches and ReplaceAll of that fold
    // (`text` and `form` as given to Fold).
    void Fold(const std::u16string& text, TextForm form, CFolded& out) const;
    bool Matches(const CFolded& folded) const;
    std::u16string ReplaceAll(const std::u16string& text, const CFolded& folded, TextForm form,
                              const std::u16string& replacement, int& count) const;

private:
    std::size_t FindFrom(const std::u16string& folded, std::size_t from) const;

    std::u16string m_pattern; // folded
    bool m_ignoreHotkeys;
    // The last replacement written as a script string's body (a run replaces with one text throughout).
    mutable std::u16string m_scriptWrittenOf;
    mutable std::optional<std::u16string> m_scriptWritten;
};
