#pragma once
// Text pieces as the tests make them.
#include <string>

#include "model/textpiece.h"
#include "tests/support/filekeys.h"
#include "tests/support/languages.h"

// `text` in `language`; of `file` (its file key) when a file is given.
inline CTextPiece TextPiece(const std::string& text, LCID language = kEnglish, const std::string& file = {}) {
    CTextPiece piece(static_cast<int>(language));
    piece.SetText(text);
    if (!file.empty()) piece.SetFileKey(GetFileKey(file));
    return piece;
}
