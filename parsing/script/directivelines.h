#pragma once
// What a resource compiler reads of an included C or C++ source file (.h, .hpp, .c, .cpp): only its
// preprocessor lines. The declarations between them are no resource statements.
#include <string>

// Whether the file named is a C or C++ source file by its extension (case ignored).
bool IsCSourceFile(const std::string& path);

// The text with everything but its preprocessor lines (and their continuation lines) made blank:
// comments anywhere, and every other line, become spaces, and every line end stays, so that lines and
// columns keep their numbers.
std::string KeepDirectiveLines(const std::string& text);
