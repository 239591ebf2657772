#pragma once
// The two expression evaluators of resource scripts: the condition evaluator of #if and #elif
// (CIfExprParser) and the #define-value evaluator (CHashDefEvaluator), which computes the value of a
// #define entry, an identifier, a type name or a #defined include file name. Both look names up in a
// #define map and evaluate a name found there by evaluating its value text, so that names defined in
// terms of other names resolve.
//
// Each evaluator is a small LALR grammar (grammar/condexpr.y, grammar/hdefexpr.y) whose reduce action
// is a switch on the production number below; the lexers are hand-written.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/engines.h" // CDefineMap, CExprValue, IDefineEvaluator

class CRunContext;

// A value of the #define-value grammar: an integer, a string or nothing valid.
class CValue {
public:
    enum Kind { kInteger = 0, kString = 1, kInvalid = 2 };
    CValue() = default;
    int GetKind() const { return m_kind; }
    bool IsValid() const { return m_kind == kInteger || m_kind == kString; }
    std::int32_t GetInt() const { return m_int; }
    const std::string& GetString() const { return m_text; }
    void SetInt(std::int32_t value) {
        m_kind = kInteger;
        m_int = value;
        m_text.clear();
    }
    void SetString(std::string text) {
        m_kind = kString;
        m_int = 0;
        m_text = std::move(text);
    }
    void SetInvalid() {
        m_kind = kInvalid;
        m_int = 0;
        m_text.clear();
    }
    // Copies kind and value; an invalid source gives an invalid value with an empty text.
    void Assign(const CValue& other);

private:
    int m_kind = kInvalid;
    std::int32_t m_int = 0;
    std::string m_text;
};

// Token numbers of the condition grammar.
enum IfExprToken : int {
    ifEol = 2,
    ifIdentifier = 3,
    ifOctal = 4,
    ifInteger = 5,
    ifHex = 6,
    ifLParen = 9,
    ifRParen = 10,
    ifStar = 11,
    ifAmp = 12,
    ifPlus = 13,
    ifMinus = 14,
    ifTilde = 15,
    ifBang = 16,
    ifSlash = 17,
    ifPercent = 18,
    ifPipe = 19,
    ifLess = 20,
    ifGreater = 21,
    ifLE = 22,
    ifGE = 23,
    ifEQ = 24,
    ifNE = 25,
    ifCaret = 26,
    ifAndAnd = 27,
    ifOrOr = 28,
    ifDefined = 30,
    ifShl = 31,
    ifShr = 32,
    ifQuestion = 33,
    ifColon = 34
};

// Token numbers of the #define-value grammar.
enum HashDefToken : int {
    hdEol = 2,
    hdIdentifier = 3,
    hdOctal = 4,
    hdInteger = 5,
    hdHex = 6,
    hdStringStart = 9,
    hdLBracket = 10,
    hdRBracket = 11,
    hdLParen = 12,
    hdRParen = 13,
    hdLBrace = 14,
    hdRBrace = 15,
    hdStar = 16,
    hdComma = 17,
    hdColon = 18,
    hdAssign = 19,
    hdSemicolon = 20,
    hdQuestion = 21,
    hdDot = 22,
    hdAmp = 23,
    hdPlus = 24,
    hdMinus = 25,
    hdTilde = 26,
    hdBang = 27,
    hdSlash = 28,
    hdPercent = 29,
    hdPipe = 30,
    hdLess = 31,
    hdGreater = 32,
    hdLE = 33,
    hdGE = 34,
    hdEQ = 35,
    hdNE = 36,
    hdCaret = 37,
    hdAndAnd = 38,
    hdOrOr = 39,
    hdDefined = 41,
    hdStringLiteral = 46,
    hdStringEnd = 47
};

// Token number the lexers give a character that starts no token; no production uses it.
constexpr int kExprBadToken = 1000;

// One token of an expression: its number, its text and the line (from 1) of its first character.
struct CExprToken {
    int token = -1;
    std::string text;
    int line = 1;
};

// The scanner both lexers share; `hashDef` selects the #define-value rules (suffixes, strings, the
// extra punctuation, ';' as a token rather than a comment).
class CExprScanner {
public:
    CExprScanner(std::string text, bool hashDef);
    // The next token; token -1 at the end of the text.
    CExprToken Next();

private:
    std::string m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    bool m_hashDef;
    int m_stringState = 0; // 0 outside a string, 1 after its opening quote, 2 after its text
};

// Parse-stack elements: the value, the line of the element's first token and, for a terminal, its text.
struct CIfExprElement {
    std::int32_t value = 0;
    int line = 0;
    std::string text;
};
struct CHashDefElement {
    CValue value;
    int line = 0;
    std::string text;
};

// The lexer of the condition grammar: the map it evaluates names in, its result and success flag, and
// the context whose Parse Errors pane its messages go to (when `report` is set).
class CIfExprLexer {
public:
    CIfExprLexer(const CRunContext& run, const std::string& text, const CDefineMap* defines, bool report);
    int Next(CIfExprElement& element);
    static const char* GetTokenName(int token);

    const CDefineMap* defines;
    std::int32_t result = 0;
    bool success = true;
    const CRunContext& run;
    bool report;

private:
    CExprScanner m_scanner;
};

// The lexer of the #define-value grammar.
class CExprLexer {
public:
    CExprLexer(const CRunContext& run, const std::string& text, const CDefineMap* defines, bool report);
    int Next(CHashDefElement& element);
    static const char* GetTokenName(int token);

    const CDefineMap* defines;
    CValue result;
    const CRunContext& run;
    bool report;

private:
    CExprScanner m_scanner;
};

// What evaluating the value of one name gave, kept for the rest of one outermost evaluation: a name met
// again is not evaluated again (names built of names twice over, D2 = D1 + D1 and so on, would take time
// doubling with each level). `height` is how many names deep its evaluation went.
struct CNameEvaluation {
    bool parsed = false; // its value text was a valid expression
    CValue value;
    int height = 0;
};
using CNameEvaluations = std::unordered_map<std::string, CNameEvaluation>;

// The condition evaluator. Parse() raises CParseKitException when the text is no valid expression or
// divides by zero; otherwise the value is valid when the lexer's success flag is still set.
class CIfExprParser {
public:
    // `names`: the names evaluated so far by the evaluation this one is nested in (none: its own).
    CIfExprParser(const CRunContext& run, const std::string& text, const CDefineMap* defines, bool report,
                  int depth = 0, CNameEvaluations* names = nullptr);
    void Parse();
    bool Succeeded() const { return m_lexer.success; }
    std::int32_t GetResult() const { return m_lexer.result; }

    // The reduce action: the value of the new element from the right-hand side `rhs` (count elements).
    CIfExprElement Reduce(int production, const CIfExprElement* const* rhs, int count);
    int Lex(CIfExprElement& element) { return m_lexer.Next(element); }

private:
    // The value of a macro's text read as a condition of its own; false when it is none.
    bool ConditionValue(const std::string& text, std::int32_t& value);

    CIfExprLexer m_lexer;
    int m_depth;
    std::unique_ptr<CNameEvaluations> m_ownNames;
    CNameEvaluations* m_names; // none until the first name is met
    int m_height = 0;          // how many names deep this evaluation went
};

// The #define-value evaluator. Parse() raises CParseKitException when the text is no valid expression
// or divides by zero; otherwise GetResult() holds the value (possibly invalid).
class CHashDefEvaluator {
public:
    CHashDefEvaluator(const CRunContext& run, const std::string& text, const CDefineMap* defines, bool report,
                      int depth = 0, CNameEvaluations* names = nullptr);
    void Parse();
    const CValue& GetResult() const { return m_lexer.result; }
    // How many names deep the evaluation went (so far, after an exception).
    int GetHeight() const { return m_height; }

    CHashDefElement Reduce(int production, const CHashDefElement* const* rhs, int count);
    int Lex(CHashDefElement& element) { return m_lexer.Next(element); }

private:
    CExprLexer m_lexer;
    int m_depth;
    std::unique_ptr<CNameEvaluations> m_ownNames;
    CNameEvaluations* m_names; // none until the first name is met
    int m_height = 0;
};

// How deeply names may refer to further names before an evaluation is given up (a name that refers
// back to itself would otherwise recurse without end).
constexpr int kMaxExprNesting = 64;

// Evaluates a #if/#elif condition with the map; messages of the evaluator itself off. True with the
// value when it evaluates; false when it is no valid expression, divides by zero or uses a name that
// is undefined or not an integer.
bool EvaluateCondition(const CRunContext& run, const std::string& text, const CDefineMap& defines,
                       std::int32_t& value);
// Evaluates a #define value. False with the exception text in `error` when the evaluation ended with
// an exception; otherwise true with the value (which may be invalid).
bool EvaluateHashDefine(const CRunContext& run, const std::string& text, const CDefineMap* defines,
                        bool report, CValue& value, std::string* error = nullptr);

// The #define-value evaluation as the model's IDefineEvaluator: the parser and the store builder each
// hand theirs to the model's evaluation of identifiers.
class CHashDefDefineEvaluator : public IDefineEvaluator {
public:
    explicit CHashDefDefineEvaluator(const CRunContext& run) : m_run(run) {}
    bool Evaluate(const std::string& expression, const CDefineMap& defines, CExprValue& value,
                  std::string& error) override;

private:
    const CRunContext& m_run;
};
