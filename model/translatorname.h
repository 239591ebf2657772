#pragma once
// The name of the translator who set a target, held as a number in 2 bytes. A big project has a
// translated piece for every text but only a few translators: each name is entered once in the
// process's atom table (see CAtomTable) and every piece that names it keeps its number, which stays
// good wherever the piece moves (a later version's store, a memory, the clipboard). A name the table
// refuses (an unlikely long one, or any new one once a hostile file has filled the table) reads as none
// here: its holder keeps it itself (see CTransPiece's notes).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/atomtable.h"

class CTranslatorName {
public:
    CTranslatorName() = default;
    explicit CTranslatorName(std::string_view name) : m_number(Number(Enter(name))) {}
    CTranslatorName& operator=(std::string_view name) {
        m_number = Number(Enter(name));
        return *this;
    }

    const std::string& Get() const { return CAtomTable::Process().NameOf(m_number); }
    bool IsEmpty() const { return m_number == CAtomTable::kNone; }
    friend bool operator==(CTranslatorName a, CTranslatorName b) { return a.m_number == b.m_number; }

private:
    // The number of the name in the process's table, entering it when it is new.
    static CAtomTable::Atom Enter(std::string_view name);
    // The process's table numbers no more names than a half word holds.
    using Number16 = std::uint16_t;
    static_assert(CAtomTable::kProcessMaxCount <= UINT16_MAX);
    static Number16 Number(CAtomTable::Atom atom) { return static_cast<Number16>(atom); }

    Number16 m_number = CAtomTable::kNone;
};
static_assert(sizeof(CTranslatorName) == 2);
