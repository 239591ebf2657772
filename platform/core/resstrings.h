#pragma once
// The program's string table and named data blocks (the stand-in for LoadString and
// FindResource on the program's own module).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text of string-table entry `id`; empty when there is no such entry.
std::string LoadResString(unsigned id);
bool HasResString(unsigned id);
// Every id of the table in ascending order (for checks and tools).
std::vector<unsigned> ResStringIds();
// Ids that stand in more than one place of the table sources (should be none).
std::vector<unsigned> DuplicateResStringIds();

// A named data block of the program (type such as "HTML", name such as "index.htm"), compared without
// regard to case. Empty view when missing.
std::string_view FindResourceBlob(std::string_view type, std::string_view name);
