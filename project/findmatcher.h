#pragma once
// The text comparison of Find & Replace: a model text (bytes in the code page of its language, maybe in
// double quotes) is decoded to Unicode, and the find text is looked for without regard to case. With
// hotkeys ignored, a single '&' before a character of the text is passed over ("&&" is a literal '&'; the
// find text is taken as typed); a replaced
// span that held such a marker gets it back before the replacement's first character.
#include <string>
#include <vector>

#include "platform/core/win32types.h"

// The model text's body (one pair of surrounding double quotes removed) as UTF-16, decoded with the code
// page of `lcid`.
std::u16string DecodeModelText(const std::string& text, LCID lcid, bool* quoted = nullptr);
// UTF-16 as bytes of the code page of `lcid`; false when a character has no place in that page.
bool EncodeModelText(const std::u16string& text, LCID lcid, std::string& out);

class CFindMatcher {
public:
    CFindMatcher(const std::string& findUtf8, bool ignoreHotkeys);

    bool IsEmpty() const { return m_pattern.empty(); }
    bool Matches(const std::u16string& text) const;
    // Every match replaced by `replacement`; `count` gets the number of matches replaced.
    std::u16string ReplaceAll(const std::u16string& text, const std::u16string& replacement,
                              int& count) const;

private:
    // The text as compared: folded characters, and for each the span of the text it came from and
    // whether a hotkey marker stood before it.
    struct Folded {
        std::u16string chars;
        std::vector<std::size_t> start, end;
        std::vector<bool> marker;
    };
    Folded Fold(const std::u16string& text) const;
    std::size_t FindFrom(const std::u16string& folded, std::size_t from) const;

    std::u16string m_pattern; // folded
    bool m_ignoreHotkeys;
};
