#pragma once
// Helpers of the regeneration tests: pieces placed over the text of a script by hand.
#include <string>

#include "model/textpiece.h"

namespace regentest {

// A piece over the first occurrence of `needle` in the script (on one line), with the script's key.
CTextPiece Span(const std::string& path, const std::string& needle, int occurrence = 1);
// A piece with the text and the position given.
CTextPiece At(const std::string& path, int startLine, int startChar, int endLine, int endChar,
              const std::string& text);
// A piece with only a text.
CTextPiece Text(const std::string& text);
// Copies a fixture to `to` (creating its folder); returns `to`.
std::string CopyFixture(const std::string& fixture, const std::string& to);

} // namespace regentest
