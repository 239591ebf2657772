#include "shell/pseudoaffixsource.h"

#include "shell/optpages.h"

namespace {

// The page's choice numbers (0 line number, 1 the text, 2 none); anything else is the line number.
CPseudoAffix FromPage(int choice, const std::string& text) {
    CPseudoAffix affix;
    if (choice == int(PseudoAffixChoice::OtherText) || choice == int(PseudoAffixChoice::None))
        affix.choice = PseudoAffixChoice(choice);
    affix.text = text;
    return affix;
}

} // namespace

CPseudoAffix CPseudoAffixSource::GetPrefix() const {
    return FromPage(m_page.PrefixChoice, m_page.PrefixText);
}

CPseudoAffix CPseudoAffixSource::GetSuffix() const {
    return FromPage(m_page.SuffixChoice, m_page.SuffixText);
}
