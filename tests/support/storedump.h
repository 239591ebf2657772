#pragma once
// A complete, readable dump of a resource store for the tests: every list in order and every field of
// every resource (identity, numbers, flags, binary identity, every piece with its language, character
// mode, symbol, positions and file name, targets, flags, translator, time and extra text, coordinates
// with their states, items, menus, version blocks, entries), image and binary data as hashes. Two
// stores that hold the same project dump equal, whatever numbers their files have in the file table.
#include <string>

class CResourceStore;
class IProjectStorage;

namespace storedump {

// The images and binary data a resource holds are dumped as hashes; with `storage`, also those the
// storage holds for a resource that holds none.
std::string DumpStore(CResourceStore& store, IProjectStorage* storage = nullptr);
// DumpStore with `folder` (as written or in capitals, as the file table may hold it) named "<folder>",
// so that a golden dump does not depend on where the files lay.
std::string DumpStoreUnder(CResourceStore& store, const std::string& folder);

} // namespace storedump
