#pragma once
// What a pseudo-translation writes before and after each text: the choices of the options page's
// Prefix and Suffix groups. They are not stored in the settings: they live while the program runs, and
// each start begins with the line number on both sides and empty texts. The shell hands a provider that
// reads its options page to the engines it makes; without one the starting choices hold.
#include <string>

enum class PseudoAffixChoice : int { LineNumber = 0, OtherText = 1, None = 2 };

// One side's choice. `text` (UTF-8) is used only with OtherText.
struct CPseudoAffix {
    PseudoAffixChoice choice = PseudoAffixChoice::LineNumber;
    std::string text;
};

class IPseudoAffixProvider {
public:
    virtual ~IPseudoAffixProvider() = default;
    virtual CPseudoAffix GetPrefix() const = 0;
    virtual CPseudoAffix GetSuffix() const = 0;
};
