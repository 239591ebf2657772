#pragma once
// A model text's bytes as the characters they stand for, and characters back as bytes: the one place
// where the quality checks, the statistics, Find & Replace and the editors turn a text into Unicode. A
// text is held in the ANSI code page of its language unless its piece names the page it is kept in (a
// Chinese text of an English project's UTF-8 script, which the language's page cannot hold).
#include <string>
#include <string_view>

#include "platform/core/win32types.h"

class CTextPiece;

// The code page the bytes of a text are in: `textPage` when the text names one, else the ANSI code page
// of `lcid` (the system code page for a language without one).
UINT TextBytesPage(LCID lcid, UINT textPage = 0);
// The bytes as UTF-16, read in TextBytesPage(lcid, textPage); a byte the page leaves undefined stands
// for itself, and the bytes of an unknown page each stand for the character of that number.
std::u16string TextToUnicode(std::string_view bytes, LCID lcid, UINT textPage = 0);
// The same into `out` (a walk over many texts keeps one buffer's room).
void TextToUnicode(std::string_view bytes, LCID lcid, UINT textPage, std::u16string& out);
// The text of a piece (its symbol for a symbol piece) as UTF-16, read in the page its bytes are in.
std::u16string PieceTextToUnicode(const CTextPiece& piece);
// UTF-16 as bytes of `page`; false when a character has no place in it (also one that would come out as
// bytes that read back as something else, or as a lone lead byte).
bool UnicodeToPage(std::u16string_view text, UINT page, std::string& out);
// A language whose characters are those of `page`, for walking bytes of that page by characters (a
// second byte is no quote or backslash): the language of a double-byte page, else a single-byte one.
LCID LanguageOfPage(UINT page);
