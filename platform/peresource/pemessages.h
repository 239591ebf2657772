#pragma once
// Messages of the module reader and writer (string table entries) and their formatting.
#include <initializer_list>
#include <string>

#include "resources/stringids.h"

namespace peres {

// The entry's text (one of the IDS_PE_... ids) with each "%s" replaced by the next argument.
std::string FormatPeMessage(unsigned id, std::initializer_list<std::string> args = {});

} // namespace peres
