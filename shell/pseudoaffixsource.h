#pragma once
// The pseudo-translator's prefix and suffix as the Options dialog's Pseudo Translate page holds them
// while the program runs (the page never stores them).
#include "project/pseudoaffix.h"

class COptPseudoTranslateTab;

class CPseudoAffixSource : public IPseudoAffixProvider {
public:
    explicit CPseudoAffixSource(const COptPseudoTranslateTab& page) : m_page(page) {}
    CPseudoAffix GetPrefix() const override;
    CPseudoAffix GetSuffix() const override;

private:
    const COptPseudoTranslateTab& m_page;
};
