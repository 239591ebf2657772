#pragma once
// Evaluation of #define expressions and resource-type names for the script parser and its store, and
// the macros the resource compiler predefines. The expression grammar itself lives in the parsing
// layer, whose parser and store builder hand their IDefineEvaluator to every evaluation.
#include <string>

#include "model/engines.h"

class CRunContext;

class CTextPiece;

// Adds RC_INVOKED, WIN32, _WIN32 (empty), WINVER (0x0400), _MFC_VER (0x0421), _MSC_VER (1100) and
// _M_IX86 (500) where the map does not hold the name yet; existing entries stay.
void AddPredefinedRcMacros(CDefineMap& defines);

// Evaluates `text` (or, when the map holds the text as a name, its replacement). True with the value
// when it evaluates to an integer or a string, or when it is one of the predefined resource-type names
// (BITMAP, CURSOR, ACCELERATORS, ICON, RCDATA, TEXTINCLUDE, FONT, DESIGNINFO, DLGINIT; any case), which
// give that name as a string. False otherwise; when the evaluation failed and a piece is given, the
// failure goes to the Parse Errors pane at the piece.
bool EvaluateDefineExpression(const CRunContext& run, IDefineEvaluator& evaluator, const std::string& text,
                              const CDefineMap& defines, const CTextPiece* piece, CExprValue& value);
// The value as text: a string unchanged, an integer in decimal, empty when there is none.
std::string EvaluateDefineText(const CRunContext& run, IDefineEvaluator& evaluator, const std::string& text,
                               const CDefineMap& defines, const CTextPiece* piece = nullptr);
