#pragma once
// The four-letter tags of the text kinds (TextUnitType): the kind a leverage unit carries, written into
// the leverage memory file.
#include <string>
#include <string_view>

#include "model/engines.h"

// The tag of kinds 0 to 9 ("HDEF" ... "NONE"); empty for any other value.
const std::string& GetTextUnitTypeTag(int kind);
// The kind whose tag equals `tag` exactly (case-sensitive); TextUnknown for an empty or unknown tag.
TextUnitType GetTextUnitTypeFromTag(std::string_view tag);
// True when `tag` is one of the ten tags.
bool IsTextUnitTypeTag(std::string_view tag);
