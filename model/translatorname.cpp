#include "model/translatorname.h"

CAtomTable::Atom CTranslatorName::Enter(std::string_view name) {
    // A run of pieces mostly names one translator: the last name this thread entered is checked before
    // the table's lock is taken. The number was this thread's own answer and the table only grows, so
    // it still reads as that name.
    thread_local CAtomTable::Atom last = CAtomTable::kNone;
    CAtomTable& table = CAtomTable::Process();
    if (last != CAtomTable::kNone && table.NameOf(last) == name) return last;
    const CAtomTable::Atom number = table.Add(name);
    if (number != CAtomTable::kNone) last = number;
    return number;
}
