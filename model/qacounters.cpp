/*
 * Counts per key type, with null or out-of-range keys under TypeNone; true for the first
 * kShownPerType.
 */
#include "model/qacounters.h"

bool CQaCounters::Count(const CResourceKey* key) {
    std::size_t index = TypeNone;
    if (key && key->KeyType >= 0 && key->KeyType < TypeNone) index = static_cast<std::size_t>(key->KeyType);
    return m_counts[index]++ < kShownPerType;
}
