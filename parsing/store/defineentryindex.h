#pragma once
// CDefineEntryIndex: the #define entries of a store's list found by name (exact case) and by the place
// of their value, the first entry of each in the list's order, as a search of the list finds them. The
// index follows the list as it grows (a parse only files new entries after those there) and is made
// again when the list is shorter than what it took in.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/win32types.h"

class CHashDefineResource;
class CResourceObject;
class CTextPiece;

class CDefineEntryIndex {
public:
    using EntryList = std::vector<CResourceObject*>;

    // Forgets every entry (for a list that may have changed otherwise than by growing).
    void Reset();
    // The first entry of `entries` named `name`; none when there is none.
    CHashDefineResource* FindByName(const EntryList& entries, std::string_view name);
    // The first entry of `entries` whose value starts where `at` does (file key, line and offset).
    CHashDefineResource* FindByValuePlace(const EntryList& entries, const CTextPiece& at);

private:
    using Place = std::tuple<DWORD, std::uint32_t, std::uint32_t>;
    static Place PlaceOf(const CTextPiece& piece);
    // Takes in the entries filed since the last look-up.
    void CatchUp(const EntryList& entries);

    std::unordered_map<std::string, CHashDefineResource*> m_byName;
    std::map<Place, CHashDefineResource*> m_byPlace;
    std::size_t m_taken = 0; // entries of the list taken in
};
