#pragma once
// How many quality findings each resource type code produced in the current QA run. The QA Errors pane
// shows at most kShownPerType findings of a type code, the counters keep counting. The application owns
// the counters of its QA runs and hands them to the context of each command; a context without them
// counts in a set of its own.
#include <array>
#include <cstddef>

#include "model/resourcekey.h"

class CQaCounters {
public:
    static constexpr int kShownPerType = 5;

    // Counts a finding about `key` (null: about no resource); true while its type code has not yet
    // reached kShownPerType findings, that is while the finding is still to be shown.
    bool Count(const CResourceKey* key);
    // The count of a type code (TypeNone: findings about no resource or an unknown kind).
    int operator[](std::size_t typeCode) const { return m_counts.at(typeCode); }

private:
    std::array<int, TypeNone + 1> m_counts{};
};
