#pragma once
// Token dumps of the resource-script lexer for the golden-file tests.
#include <bitset>
#include <functional>
#include <string>

#include "parsing/script/rclexer.h"
#include "parsing/script/rctokensource.h"

// Reads every token of `source` as a parser that skips every include directive does: once the token
// after a directive's file name has been read, the directive is skipped with it as look-ahead.
void SkippingIncludes(CRCLexer& lexer, CRCTokenSource& source,
                      const std::function<void(const CRCLexeme&)>& take);
// Escapes a token text for one dump line: line feeds, tabs, backslashes and bytes outside 0x20..0x7E.
std::string EscapeDumpText(const std::string& text);
// Lexes `bytes` (no includes are entered) and writes one line per token:
// "line:column-endLine:endColumn number name |text| [mode stack after the token]".
// The modes made current while lexing are added to `modes` when given.
std::string DumpTokens(const std::string& bytes, const std::string& name,
                       std::bitset<lmModeCount>* modes = nullptr);
// Folder of the corpus scripts; empty when it is not there.
std::string CorpusFolder();
