#pragma once
// Texts between the model and the grid: the model keeps bytes in the code page of a language, the
// cells and fields show Unicode.
#include <QString>
#include <string>

#include "platform/core/win32types.h"

class CTextPiece;
class CTransPiece;

// The ANSI code page of a language (the system code page for a language without one).
UINT CodePageOf(LCID lcid);
// The bytes of a text in the language's code page as Unicode.
QString FromCodePage(const std::string& bytes, LCID lcid);
// The bytes of a text in `textPage` as Unicode; 0 stands for the language's code page.
QString FromCodePage(const std::string& bytes, LCID lcid, UINT textPage);
// Unicode as bytes of the language's code page; false when a character has no place in it.
bool ToCodePage(const QString& text, LCID lcid, std::string& out);
// The same, or else as bytes of `keptPage`, the page of the script where the text stands (0: none):
// `page` gets 0 for the language's page, else `keptPage`. False when neither holds every character.
bool ToTextPage(const QString& text, LCID lcid, UINT keptPage, std::string& out, UINT& page);
// The page of the script that a row's text is kept in, when its language's page cannot hold it: the
// target's if the target is kept so, else the source's (0: none, or no piece).
UINT KeptPageOf(const CTransPiece* row);
// Whether a typed target of the row can be stored: the target language's page holds it, or the page
// the row's text is kept in does.
bool CanStoreTyped(const QString& text, LCID lcid, const CTransPiece* row);
// The target piece a typed text makes for the row: quoted in the target language's page where that page
// holds it, else in the page the row's text is kept in (and the piece names that page). False when
// neither holds every character.
bool TypedTarget(const QString& text, LCID lcid, const CTransPiece* row, CTextPiece& out);
// A model text as a cell shows it: one pair of surrounding double quotes removed.
QString CellTextOf(const std::string& symbolOrText, LCID lcid);
// A piece as a cell shows it: its symbol or text without one pair of surrounding double quotes, read in
// the code page its bytes are in (the language's unless the piece names another).
QString CellTextOf(const CTextPiece& piece, LCID lcid);
std::u16string ToU16(const QString& text);
