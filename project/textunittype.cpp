/*
 * Converts between text kinds and their tags through one table, in which a tag's index is the
 * numeric value of its kind.
 */
#include "project/textunittype.h"

#include <array>

namespace {

const std::array<std::string, 10>& Tags() {
    // Reordering these entries would change the tag of every kind moved.
    static const std::array<std::string, 10> tags = {"HDEF", "USER", "STRN", "MPOP", "MITM",
                                                     "DCAP", "DITM", "VSTR", "DSTR", "NONE"};
    return tags;
}

int FindTag(std::string_view tag) {
    const auto& tags = Tags();
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == tag) return static_cast<int>(i);
    return -1;
}

} // namespace

const std::string& GetTextUnitTypeTag(int kind) {
    static const std::string none;
    if (kind < TextHashDefine || kind > TextUnknown) return none;
    return Tags()[static_cast<std::size_t>(kind)];
}

TextUnitType GetTextUnitTypeFromTag(std::string_view tag) {
    const int kind = FindTag(tag);
    // "NONE" and an unknown tag both give TextUnknown; IsTextUnitTypeTag tells them apart.
    return kind < 0 ? TextUnknown : static_cast<TextUnitType>(kind);
}

bool IsTextUnitTypeTag(std::string_view tag) {
    return FindTag(tag) >= 0;
}
