#pragma once
// The name of the translator who set a target, held as a number in 4 bytes. A big project has a
// translated piece for every text but only a few translators: each name is entered once in a table of
// the process's and every piece that names it keeps its number. Entered names stay for the process's
// lifetime, so a name read stays valid and reading needs no lock.
#include <cstdint>
#include <string_view>

#include "model/compacttext.h"

class CTranslatorName {
public:
    CTranslatorName() = default;
    explicit CTranslatorName(std::string_view name) : m_number(Enter(name)) {}
    CTranslatorName& operator=(std::string_view name) {
        m_number = Enter(name);
        return *this;
    }

    const CCompactText& Get() const { return NameOf(m_number); }
    bool IsEmpty() const { return m_number == kNoName; }
    friend bool operator==(CTranslatorName a, CTranslatorName b) { return a.m_number == b.m_number; }

private:
    static constexpr std::uint32_t kNoName = 0;
    // The number of the name, entering it when it is new; kNoName for the empty name.
    static std::uint32_t Enter(std::string_view name);
    static const CCompactText& NameOf(std::uint32_t number);

    std::uint32_t m_number = kNoName;
};
static_assert(sizeof(CTranslatorName) == 4);
