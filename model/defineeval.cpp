/*
 * Supplies the macros taken as predefined for a script and turns a define's text into an integer
 * or string value. Evaluation first replaces the text by its map entry, then asks the evaluator,
 * and last falls back on a fixed list of resource-type names. The text variant is built on the
 * value variant, so both accept the same expressions.
 */
#include "model/defineeval.h"

#include <cstdio>

#include "model/logging.h"
#include "model/runcontext.h"
#include "platform/core/asciicase.h"

void AddPredefinedRcMacros(CDefineMap& defines) {
    static const char* const macros[][2] = {
        {"RC_INVOKED", ""},     {"WIN32", ""},        {"_WIN32", ""},     {"WINVER", "0x0400"},
        {"_MFC_VER", "0x0421"}, {"_MSC_VER", "1100"}, {"_M_IX86", "500"},
    };
    // emplace leaves an entry that is already there untouched, so a WINVER defined beforehand wins
    // over 0x0400.
    for (const auto& macro : macros)
        defines.emplace(macro[0], macro[1]);
}

bool EvaluateDefineExpression(const CRunContext& run, IDefineEvaluator& evaluator, const std::string& text,
                              const CDefineMap& defines, const CTextPiece* piece, CExprValue& value) {
    value = CExprValue();
    auto it = defines.find(text);
    const std::string& expression = it == defines.end() ? text : it->second;
    std::string error;
    if (!evaluator.Evaluate(expression, defines, value, error)) {
        if (piece) {
            std::string message = "The expression " + text + " could not be evaluated! - " + error + ".\n";
            ReportParseError(run, message, sevNote, piece);
        }
        value = CExprValue();
        return false;
    }
    if (value.kind == CExprValue::Integer || value.kind == CExprValue::Text) return true;
    // Reached when the evaluator succeeded with neither an integer nor a string. The replaced
    // expression is compared, so a name defined as bitmap gives BITMAP, in the list's spelling.
    static const char* const typeNames[] = {"BITMAP",      "CURSOR", "ACCELERATORS", "ICON",   "RCDATA",
                                            "TEXTINCLUDE", "FONT",   "DESIGNINFO",   "DLGINIT"};
    for (const char* name : typeNames) {
        if (EqualsNoCaseAscii(expression, name)) {
            value = CExprValue();
            value.kind = CExprValue::Text;
            value.text = name;
            return true;
        }
    }
    value = CExprValue();
    return false;
}

std::string EvaluateDefineText(const CRunContext& run, IDefineEvaluator& evaluator, const std::string& text,
                               const CDefineMap& defines, const CTextPiece* piece) {
    CExprValue value;
    if (!EvaluateDefineExpression(run, evaluator, text, defines, piece, value)) return std::string();
    if (value.kind == CExprValue::Text) return value.text;
    return std::to_string(value.number);
}
