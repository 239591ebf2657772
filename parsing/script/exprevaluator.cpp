/*
 * Evaluates #if conditions and the value texts of #define lines in 32-bit arithmetic. One scanner
 * serves both grammars in two modes, and a lexer for each passes the tokens on; Reduce then
 * computes a production from the values of its elements. A macro name met on the way is evaluated
 * by a nested evaluator, and the results are shared through one table of names. Nesting is
 * limited, which also ends names that refer to themselves. EvaluateCondition and
 * EvaluateHashDefine are the ways in, and turn both kinds of exception into a false return.
 */
#include "parsing/script/exprevaluator.h"

#include <algorithm>
#include <cstdio>

#include "model/logging.h"
#include "parsing/script/condexpr.hpp"
#include "parsing/script/exprproductions.h"
#include "parsing/script/hdefexpr.hpp"
#include "parsing/script/parseexceptions.h"
#include "platform/core/hexdigit.h"

namespace {

// Raised when names refer to further names too deeply; it passes through every nested evaluation and
// is turned into an ordinary failure by the outermost one.
struct CExprNestingLimit {
    // The macro name at which the limit was met, or the whole text when a nested condition met it.
    std::string name;
};

std::string Format(const char* format, const std::string& a, const std::string& b = std::string()) {
    // The first call only measures. The second may write one byte more than the string's size,
    // because the terminating zero falls on the one the string keeps itself. A format with a
    // single %s leaves the second argument unused, which printf allows.
    int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str());
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || IsDigit(c);
}
// Values of the three kinds of constant, wrapping around in 32 bits.
std::int32_t OctalValue(const std::string& text) {
    // Starts behind the leading 0, so "017" gives 1 * 8 + 7 = 15 and a plain "0" gives 0.
    std::uint32_t v = 0;
    for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '7'; ++i)
        v = v * 8u + (text[i] - '0');
    return static_cast<std::int32_t>(v);
}
std::int32_t DecimalValue(const std::string& text) {
    // Unsigned arithmetic makes the wrap-around well defined: "4294967295" becomes -1. The loop
    // ends at the first character that is no digit, so a suffix in the token text does no harm.
    std::uint32_t v = 0;
    for (size_t i = 0; i < text.size() && IsDigit(text[i]); ++i)
        v = v * 10u + static_cast<unsigned>(text[i] - '0');
    return static_cast<std::int32_t>(v);
}
std::int32_t HexValue(const std::string& text) {
    // Starts behind the "0x": "0x1F" gives 1 * 16 + 15 = 31, and "0xFFFFFFFF" gives -1.
    std::uint32_t v = 0;
    for (size_t i = 2; i < text.size() && HexDigitValue(text[i]) >= 0; ++i)
        v = v * 16u + static_cast<unsigned>(HexDigitValue(text[i]));
    return static_cast<std::int32_t>(v);
}

[[noreturn]] void DivideByZero(int line) {
    // Thrown as the same exception type as a syntax error, so a division by zero inside a macro's
    // value makes that macro unparsed, and one in the outermost expression makes the evaluation
    // fail.
    char text[64];
    std::snprintf(text, sizeof text, "Divide by 0 error on line %ld", static_cast<long>(line));
    throw CParseKitException(text, 65537);
}

// The binary operations of both grammars: + - * / % & | ^ == != < > <= >= && ||. `line` is the line of
// the right operand.
std::int32_t Binary(int op, std::int32_t l, std::int32_t r, int line) {
    // Callers pass op as the distance of a production from CP_Add or HP_Add. The Op values must
    // therefore count from 0 in the same order as the productions of both grammars. Sums,
    // differences and products go through unsigned values because signed overflow is undefined:
    // 2147483647 + 1 wraps to -2147483648.
    const std::uint32_t ul = static_cast<std::uint32_t>(l), ur = static_cast<std::uint32_t>(r);
    switch (op) {
    case OpAdd:
        return static_cast<std::int32_t>(ul + ur);
    case OpSubtract:
        return static_cast<std::int32_t>(ul - ur);
    case OpMultiply:
        return static_cast<std::int32_t>(ul * ur);
    case OpDivide:
        if (r == 0) DivideByZero(line);
        if (r == -1) return static_cast<std::int32_t>(0u - ul); // the most negative value stays itself
        return l / r;
    case OpRemainder:
        if (r == 0) DivideByZero(line);
        // The remainder by -1 is 0 for any number, but computing it for the most negative one is
        // undefined in C++ and can trap.
        if (r == -1) return 0;
        return l % r;
    case OpBitAnd:
        return l & r;
    case OpBitOr:
        return l | r;
    case OpBitXor:
        return l ^ r;
    case OpEqual:
        return l == r;
    case OpNotEqual:
        return l != r;
    case OpLess:
        return l < r;
    case OpGreater:
        return l > r;
    case OpLessEqual:
        return l <= r;
    case OpGreaterEqual:
        return l >= r;
    case OpLogicalAnd:
        return l == 0 ? 0 : (r != 0 ? 1 : 0);
    case OpLogicalOr:
        return (l != 0 || r != 0) ? 1 : 0;
    }
    return 0;
}

// A left shift by `count` bits (a right shift, filling with the sign, for a negative count) in 32 bits.
std::int32_t Shift(std::int32_t value, std::int32_t count) {
    // C++ leaves shifts by 32 bits or more undefined, so these counts are answered without
    // shifting. Shifting 1 by 4 gives 16 and -8 by -1 gives -4; a count of -40 leaves just the
    // sign, -1 or 0.
    constexpr std::int32_t kBits = 32;
    if (count >= kBits) return 0;
    if (count >= 0) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << count);
    if (count <= -kBits) return value < 0 ? -1 : 0;
    return value >> -count;
}

const std::string* FindDefine(const CDefineMap* defines, const std::string& name) {
    // No table counts as an empty one. The pointer returned leads into the table, so it holds only
    // as long as the entry stays there.
    if (!defines) return nullptr;
    auto it = defines->find(name);
    return it == defines->end() ? nullptr : &it->second;
}

} // namespace

// ---------------------------------------------------------------------------------------------

void CValue::Assign(const CValue& other) {
    // Just the field that belongs to the kind is taken over and the other one is reset, so no old
    // number or text survives a change of kind. An invalid value ends up with 0 and an empty text.
    m_kind = other.m_kind;
    m_int = other.m_kind == kInteger ? other.m_int : 0;
    m_text = other.m_kind == kString ? other.m_text : std::string();
}

// ---------------------------------------------------------------------------------------------
// Scanner

CExprScanner::CExprScanner(std::string text, bool hashDef) : m_hashDef(hashDef) {
    // Trigraphs stand for the characters they replace everywhere in the text.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '?' && i + 2 < text.size() && text[i + 1] == '?') {
            char c = 0;
            switch (text[i + 2]) {
            case '/':
                c = '\\';
                break;
            case '!':
                c = '|';
                break;
            case '\'':
                c = '^';
                break;
            case '-':
                c = '~';
                break;
            case '(':
                // The bracket and brace trigraphs count in #define values only, as conditions have
                // no tokens for these characters; c stays 0 and the text is left as it stands.
                c = hashDef ? '[' : 0;
                break;
            case ')':
                c = hashDef ? ']' : 0;
                break;
            case '<':
                c = hashDef ? '{' : 0;
                break;
            case '>':
                c = hashDef ? '}' : 0;
                break;
            }
            if (c) {
                out.push_back(c);
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    m_text = std::move(out);
}

CExprToken CExprScanner::Next() {
    CExprToken t;
    const std::string& s = m_text;
    const size_t n = s.size();
    // Inside a string: its text, then its closing quote.
    if (m_stringState == 1) {
        // A string comes as three tokens over three calls: start, text, end. The start token has
        // left m_pos behind the opening quote. An empty string still gives a text token, with
        // empty text, so the text is in the same place for the grammar each time.
        size_t end = m_pos;
        while (end < n && s[end] != '"') {
            // Stepping over the escaped character keeps \" from ending the string. The backslash
            // stays in the text, as nothing is decoded here. A line feed behind a backslash is
            // still counted by the next test.
            if (s[end] == '\\' && end + 1 < n) ++end;
            if (s[end] == '\n') ++m_line;
            ++end;
        }
        t.token = hdStringLiteral;
        t.text = s.substr(m_pos, end - m_pos);
        t.line = m_line;
        m_pos = end;
        m_stringState = 2;
        return t;
    }
    if (m_stringState == 2) {
        m_stringState = 0;
        if (m_pos >= n) {
            t.line = m_line;
            return t; // the string was not closed: end of input
        }
        ++m_pos;
        t.token = hdStringEnd;
        t.text = "\"";
        t.line = m_line;
        return t;
    }
    for (;;) {
        if (m_pos >= n) {
            t.line = m_line;
            return t;
        }
        char c = s[m_pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_pos;
            continue;
        }
        // A backslash before a line end joins the lines, so no end-of-line token is made, but the
        // line count must still move on. The same goes for a carriage return and line feed pair
        // below.
        if (c == '\\' && m_pos + 1 < n && s[m_pos + 1] == '\n') {
            m_pos += 2;
            ++m_line;
            continue;
        }
        if (c == '\\' && m_pos + 2 < n && s[m_pos + 1] == '\r' && s[m_pos + 2] == '\n') {
            m_pos += 3;
            ++m_line;
            continue;
        }
        if (c == '/' && m_pos + 1 < n && s[m_pos + 1] == '*') {
            size_t end = s.find("*/", m_pos + 2);
            size_t stop = end == std::string::npos ? n : end + 2;
            for (size_t i = m_pos; i < stop; ++i)
                if (s[i] == '\n') ++m_line;
            m_pos = stop;
            continue;
        }
        // A semicolon begins a comment in a condition, while in a #define value it is a token of
        // its own.
        if ((c == '/' && m_pos + 1 < n && s[m_pos + 1] == '/') || (c == ';' && !m_hashDef)) {
            while (m_pos < n && s[m_pos] != '\n')
                ++m_pos; // the line feed is still an end of line
            continue;
        }
        break;
    }
    // Taken before the token is read, so an end-of-line token carries the number of the line it
    // ends.
    t.line = m_line;
    const size_t start = m_pos;
    char c = s[m_pos];
    // Cuts the token out of the text and moves m_pos behind it. Every token from here on leaves
    // through it.
    auto take = [&](size_t len, int token) {
        t.text = s.substr(start, len);
        t.token = token;
        m_pos = start + len;
        return t;
    };
    if (c == '\n') {
        ++m_line;
        // Line ends, names and number constants are returned with their hd numbers in both modes,
        // so the two grammars must give these tokens the same numbers.
        return take(1, hdEol);
    }
    // Must be tested before names, or the L of L"text" would be read as an identifier. The prefix
    // is consumed together with the quote and leaves no trace in the value.
    if (m_hashDef && (c == '"' || (c == 'L' && m_pos + 1 < n && s[m_pos + 1] == '"'))) {
        m_stringState = 1;
        return take(c == '"' ? 1 : 2, hdStringStart);
    }
    if (IsIdentStart(c)) {
        size_t end = m_pos;
        while (end < n && IsIdentChar(s[end]))
            ++end;
        // The whole word is compared, so a name such as "defined_x" stays an identifier.
        std::string word = s.substr(start, end - start);
        return take(end - start,
                    word == "defined" ? (m_hashDef ? int(hdDefined) : int(ifDefined)) : hdIdentifier);
    }
    if (IsDigit(c)) {
        size_t end = m_pos + 1;
        int token;
        if (c == '0' && end < n && (s[end] == 'x' || s[end] == 'X')) {
            ++end;
            while (end < n && HexDigitValue(s[end]) >= 0)
                ++end;
            token = hdHex;
        } else if (c == '0') {
            // An octal constant ends at the first digit above 7: "018" gives the constant "01",
            // and the 8 starts a token of its own.
            while (end < n && s[end] >= '0' && s[end] <= '7')
                ++end;
            token = hdOctal;
        } else {
            while (end < n && IsDigit(s[end]))
                ++end;
            token = hdInteger;
        }
        // The suffix becomes part of the token, but the value functions stop in front of it:
        // "16UL" is one token with the value 16.
        if (m_hashDef && end < n) {
            // L, U, LU or UL in either case.
            auto up = [&](size_t i) { return i < n ? static_cast<char>(s[i] & ~0x20) : 0; };
            // Clearing bit 0x20 turns a small letter into its capital. Two-letter suffixes are
            // tried first, as otherwise "UL" would lose only its U.
            char a = up(end), b = up(end + 1);
            if ((a == 'L' && b == 'U') || (a == 'U' && b == 'L'))
                end += 2;
            else if (a == 'L' || a == 'U')
                ++end;
        }
        return take(end - start, token);
    }
    // Gives a zero character behind the end, so the operator tests below need no length checks.
    auto next = [&](size_t i) { return m_pos + i < n ? s[m_pos + i] : '\0'; };
    // Two-character operators.
    if (!m_hashDef && c == '<' && next(1) == '<') return take(2, ifShl);
    // Shifts are tokens of conditions only. In a #define value "<<" comes out as two "<" tokens.
    // The two-character operators must be tried before the table of single characters, which would
    // split them.
    if (!m_hashDef && c == '>' && next(1) == '>') return take(2, ifShr);
    if (c == '<' && next(1) == '=') return take(2, m_hashDef ? int(hdLE) : int(ifLE));
    if (c == '>' && next(1) == '=') return take(2, m_hashDef ? int(hdGE) : int(ifGE));
    if (c == '=' && next(1) == '=') return take(2, m_hashDef ? int(hdEQ) : int(ifEQ));
    if (c == '!' && next(1) == '=') return take(2, m_hashDef ? int(hdNE) : int(ifNE));
    if (c == '&' && next(1) == '&') return take(2, m_hashDef ? int(hdAndAnd) : int(ifAndAnd));
    if (c == '|' && next(1) == '|') return take(2, m_hashDef ? int(hdOrOr) : int(ifOrOr));
    // The token number of one character in each grammar; 0 where that grammar has no such token.
    struct Single {
        char c;
        int cond;
        int hdef;
    };
    static const Single singles[] = {
        {'(', ifLParen, hdLParen},
        {')', ifRParen, hdRParen},
        {'*', ifStar, hdStar},
        {'&', ifAmp, hdAmp},
        {'+', ifPlus, hdPlus},
        {'-', ifMinus, hdMinus},
        {'~', ifTilde, hdTilde},
        {'!', ifBang, hdBang},
        {'/', ifSlash, hdSlash},
        {'%', ifPercent, hdPercent},
        {'|', ifPipe, hdPipe},
        {'<', ifLess, hdLess},
        {'>', ifGreater, hdGreater},
        {'^', ifCaret, hdCaret},
        {'[', 0, hdLBracket},
        {']', 0, hdRBracket},
        {'{', 0, hdLBrace},
        {'}', 0, hdRBrace},
        {',', 0, hdComma},
        {':', ifColon, hdColon},
        {'=', 0, hdAssign},
        {';', 0, hdSemicolon},
        {'?', ifQuestion, hdQuestion},
        {'.', 0, hdDot},
    };
    for (const Single& one : singles) {
        if (one.c == c) {
            int token = m_hashDef ? one.hdef : one.cond;
            if (token) return take(1, token);
            break;
        }
    }
    // A character unknown to the mode is still consumed, so the scanner moves on with each call.
    return take(1, kExprBadToken);
}

// ---------------------------------------------------------------------------------------------
// Lexers

CIfExprLexer::CIfExprLexer(const CRunContext& context, const std::string& text, const CDefineMap* map,
                           bool reportFlag)
    : defines(map), run(context), report(reportFlag), m_scanner(text, false) {}

int CIfExprLexer::Next(CIfExprElement& element) {
    CExprToken t = m_scanner.Next();
    element.text = std::move(t.text);
    element.line = t.line;
    // Negative numbers, such as the -1 and -2 that GetTokenName knows, are passed to the grammar
    // as 0.
    return t.token < 0 ? 0 : t.token;
}

const char* CIfExprLexer::GetTokenName(int token) {
    switch (token) {
    case -1:
        return "eof";
    case -2:
        return "%error";
    case ifEol:
        return "eol";
    case ifIdentifier:
        return "IDENTIFIER";
    case ifOctal:
        return "OCTALconstant";
    case ifInteger:
        return "INTEGERconstant";
    case ifHex:
        return "HEXconstant";
    case ifLParen:
        return "(";
    case ifRParen:
        return ")";
    case ifStar:
        return "*";
    case ifAmp:
        return "&";
    case ifPlus:
        return "+";
    case ifMinus:
        return "-";
    case ifTilde:
        return "~";
    case ifBang:
        return "!";
    case ifSlash:
        return "/";
    case ifPercent:
        return "%";
    case ifPipe:
        return "|";
    case ifLess:
        return "<";
    case ifGreater:
        return ">";
    case ifLE:
        return "LE";
    case ifGE:
        return "GE";
    case ifEQ:
        return "EQ";
    case ifNE:
        return "NE";
    case ifCaret:
        return "^";
    case ifAndAnd:
        return "ANDAND";
    case ifOrOr:
        return "OROR";
    case ifDefined:
        return "defined";
    }
    return "SSLexTokenNotFound";
}

CExprLexer::CExprLexer(const CRunContext& context, const std::string& text, const CDefineMap* map,
                       bool reportFlag)
    : defines(map), run(context), report(reportFlag), m_scanner(text, true) {}

int CExprLexer::Next(CHashDefElement& element) {
    CExprToken t = m_scanner.Next();
    element.text = std::move(t.text);
    element.line = t.line;
    return t.token < 0 ? 0 : t.token;
}

const char* CExprLexer::GetTokenName(int token) {
    // The token number is the index, so the order of the names must follow the token numbers.
    // Numbers without a name hold null and get the same answer as numbers outside the table.
    static const char* const names[] = {nullptr,
                                        nullptr,
                                        "eol",
                                        "IDENTIFIER",
                                        "OCTALconstant",
                                        "INTEGERconstant",
                                        "HEXconstant",
                                        nullptr,
                                        nullptr,
                                        "STRINGstart",
                                        "[",
                                        "]",
                                        "(",
                                        ")",
                                        "{",
                                        "}",
                                        "*",
                                        ",",
                                        ":",
                                        "=",
                                        ";",
                                        "?",
                                        ".",
                                        "&",
                                        "+",
                                        "-",
                                        "~",
                                        "!",
                                        "/",
                                        "%",
                                        "|",
                                        "<",
                                        ">",
                                        "LE",
                                        "GE",
                                        "EQ",
                                        "NE",
                                        "^",
                                        "ANDAND",
                                        "OROR",
                                        nullptr,
                                        "defined",
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        "STRINGliteral",
                                        "STRINGend"};
    if (token == -1) return "eof";
    if (token == -2) return "%error";
    if (token >= 0 && token < static_cast<int>(sizeof names / sizeof names[0]) && names[token])
        return names[token];
    return "SSLexTokenNotFound";
}

// ---------------------------------------------------------------------------------------------
// Condition evaluator

namespace {

// The value of `name` (whose value text is `valueText`) for an evaluator at `depth`: evaluated by a nested
// evaluator the first time the outermost evaluation meets it, taken from `names` after that. Raises
// CExprNestingLimit when its evaluation goes deeper than names may nest. `height` grows to cover it.
const CNameEvaluation& EvaluateName(const CRunContext& run, const std::string& name,
                                    const std::string& valueText, const CDefineMap* defines, int depth,
                                    CNameEvaluations& names, int& height) {
    // A name goes into the table only once its evaluation has ended. With "#define A A" the nested
    // evaluator therefore does not find A and nests again, until the limit raises the exception;
    // this is how circular definitions end.
    auto found = names.find(name);
    if (found == names.end()) {
        if (depth + 1 > kMaxExprNesting) throw CExprNestingLimit{name};
        CNameEvaluation evaluation;
        // Handing on the same table means a name used in many places is evaluated once, however
        // often other names lead to it. Without it the work could double with each level of
        // "#define B A + A". The nested evaluator reports invalid names even if the outer one is
        // silent.
        CHashDefEvaluator nested(run, valueText, defines, true, depth + 1, &names);
        try {
            nested.Parse();
            evaluation.parsed = true;
            evaluation.value.Assign(nested.GetResult());
        } catch (const CParseKitException&) {
        }
        // The height is kept for a failed evaluation too, because the failure is stored and will
        // be taken from the table like a value.
        evaluation.height = nested.GetHeight();
        found = names.emplace(name, std::move(evaluation)).first;
    } else if (depth + 1 + found->second.height > kMaxExprNesting) {
        // A stored name is held to the same limit as if it were evaluated here, so the outcome
        // does not hang on the place where it was met first. Met at depth 3 with height 2, it
        // counts as reaching 3 + 1 + 2 = 6.
        throw CExprNestingLimit{name};
    }
    // The evaluator that uses a name stands one level above it, and the deepest of its names
    // decides. With "#define A B" and "#define B 1", A is one higher than B, and an expression
    // using A is one higher again.
    height = std::max(height, 1 + found->second.height);
    return found->second;
}

// The names evaluated so far: those of the evaluation `names` belongs to, or the outermost evaluation's
// own, made when it meets its first name.
CNameEvaluations& Names(CNameEvaluations*& names, std::unique_ptr<CNameEvaluations>& own) {
    // Both parameters are references to the evaluator's members: the pointer set here stays set,
    // and the table lives as long as the evaluator that owns it.
    if (!names) {
        own = std::make_unique<CNameEvaluations>();
        names = own.get();
    }
    return *names;
}

} // namespace

CIfExprParser::CIfExprParser(const CRunContext& run, const std::string& text, const CDefineMap* defines,
                             bool report, int depth, CNameEvaluations* names)
    : m_lexer(run, text, defines, report), m_depth(depth), m_names(names) {}

void CIfExprParser::Parse() {
    tramvik_cond::CCondGrammar grammar(*this);
    // The value is not returned but left in the lexer by the CP_Line production, so the result may
    // be read only after Parse has come back without an exception.
    if (grammar.parse() != 0) throw CParseKitException("Syntax error in expression");
}

bool CIfExprParser::ConditionValue(const std::string& text, std::int32_t& value) {
    if (text.find_first_not_of(" \t") == std::string::npos) return false; // an empty macro is no value
    // A condition inside a macro's value takes up a level like a name does, so the limit also ends
    // chains that pass through conditions.
    if (m_depth + 1 > kMaxExprNesting) throw CExprNestingLimit{text};
    // Runs without messages, because the caller reports the failure itself. On failure `value` is
    // left as it was, which gives the caller its 0.
    CIfExprParser nested(m_lexer.run, text, m_lexer.defines, false, m_depth + 1);
    try {
        nested.Parse();
    } catch (const CParseKitException&) {
        return false;
    }
    m_height = std::max(m_height, 1 + nested.m_height);
    if (!nested.Succeeded()) return false;
    value = nested.GetResult();
    return true;
}

CIfExprElement CIfExprParser::Reduce(int production, const CIfExprElement* const* rhs, int count) {
    CIfExprElement out;
    if (count > 0) out.line = rhs[0]->line;
    // The operands are read on demand, since many productions have only one or two elements and
    // rhs[2] would lie behind them.
    auto L = [&] { return rhs[0]->value; };
    auto U = [&] { return rhs[1]->value; };
    auto R = [&] { return rhs[2]->value; };
    switch (production) {
    case CP_Line:
        m_lexer.result = L();
        out.value = L();
        break;
    case CP_BodyEmpty:
        out.value = 0;
        break;
    case CP_BodyExpression:
    case CP_BodyExpressionEol:
        out.value = L();
        break;
    case CP_Complement:
        out.value = ~U();
        break;
    case CP_Not:
        out.value = U() == 0 ? 1 : 0;
        break;
    case CP_Negate:
        out.value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(U()));
        break;
    case CP_ShiftLeft:
        out.value = Shift(L(), R());
        break;
    case CP_ShiftRight:
        // A right shift is a left shift by the negated count: 16 >> 2 becomes Shift(16, -2) = 4.
        // INT32_MIN has no positive counterpart in 32 bits, so INT32_MAX stands in for it; either
        // is far beyond 32 and the result is 0.
        out.value = Shift(L(), R() == INT32_MIN ? INT32_MAX : -R());
        break;
    case CP_Conditional:
        // The elements are condition, "?", first value, ":" and second value, hence index 4.
        out.value = L() != 0 ? R() : rhs[4]->value;
        break;
    case CP_Defined:
        // Only the presence of the name counts. Its value text is not evaluated, so a macro with
        // an unreadable or empty value is still defined.
        out.value = FindDefine(m_lexer.defines, rhs[1]->text) ? 1 : 0;
        break;
    case CP_DefinedParenthesed:
        out.value = FindDefine(m_lexer.defines, rhs[2]->text) ? 1 : 0;
        break;
    case CP_Parenthesed:
        out.value = U();
        break;
    case CP_Identifier: {
        const std::string& name = rhs[0]->text;
        const std::string* valueText = FindDefine(m_lexer.defines, name);
        bool found = false;
        CValue inner;
        if (valueText) {
            const CNameEvaluation& evaluation = EvaluateName(m_lexer.run, name, *valueText, m_lexer.defines,
                                                             m_depth, Names(m_names, m_ownNames), m_height);
            // Here `found` means that the value text could be parsed, not just that the name has a
            // #define.
            found = evaluation.parsed;
            if (found) inner.Assign(evaluation.value);
        }
        // The value is first read as a #define value. For "#define FLAG (1 << 4)" that fails, as
        // this mode has no shift token; the text is then read as a condition below, which gives
        // 16. A string is not tried again.
        if (found && inner.GetKind() == CValue::kInteger) {
            out.value = inner.GetInt();
            break;
        }
        out.value = 0;
        // A name that is no macro is 0, as in C.
        if (!valueText) break;
        // A value the #define grammar cannot read may still be a condition (1 << 4, A ? B : C).
        if (inner.GetKind() != CValue::kString && ConditionValue(*valueText, out.value)) break;
        // The parse goes on with 0 for this name, so an expression can reach its end and still be
        // no success. Callers must ask Succeeded before they use the result.
        m_lexer.success = false;
        if (m_lexer.report) {
            if (!found)
                ReportParseError(
                    m_lexer.run,
                    Format(
                        "ERROR: #define (%s) not found - can not evaluate an expression! Using 0 as value.\n",
                        name),
                    sevNote);
            else if (inner.GetKind() == CValue::kString)
                ReportParseError(m_lexer.run,
                                 Format("ERROR: Expression %s evaluated as a string: %s (and not as an "
                                        "integer, which was expected)!\n",
                                        *valueText, inner.GetString()),
                                 sevNote);
            else
                ReportParseError(m_lexer.run,
                                 Format("Error when evaluating expression %s. Result Invalid.\n", *valueText),
                                 sevNote);
        }
        break;
    }
    case CP_Octal:
        out.value = OctalValue(rhs[0]->text);
        break;
    case CP_Decimal:
        out.value = DecimalValue(rhs[0]->text);
        break;
    case CP_Hex:
        out.value = HexValue(rhs[0]->text);
        break;
    default:
        // The range test needs the binary productions to stand together, from CP_Add to
        // CP_LogicalOr. Other productions pass on the value of their first element.
        if (production >= CP_Add && production <= CP_LogicalOr)
            out.value = Binary(production - CP_Add, L(), R(), rhs[2]->line);
        else if (count > 0)
            out.value = L();
        break;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// #define-value evaluator

CHashDefEvaluator::CHashDefEvaluator(const CRunContext& run, const std::string& text,
                                     const CDefineMap* defines, bool report, int depth,
                                     CNameEvaluations* names)
    : m_lexer(run, text, defines, report), m_depth(depth), m_names(names) {}

void CHashDefEvaluator::Parse() {
    tramvik_hdef::CHashDefGrammar grammar(*this);
    if (grammar.parse() != 0) throw CParseKitException("Syntax error in expression");
}

CHashDefElement CHashDefEvaluator::Reduce(int production, const CHashDefElement* const* rhs, int count) {
    CHashDefElement out;
    if (count > 0) out.line = rhs[0]->line;
    switch (production) {
    case HP_Line:
        m_lexer.result.Assign(rhs[0]->value);
        out.value.Assign(rhs[0]->value);
        break;
    case HP_BodyEmpty:
        // A #define without a value is an empty string, not 0. A condition that uses the name as a
        // number does not succeed, while "defined" still gives 1.
        out.value.SetString(std::string());
        break;
    case HP_Complement:
    case HP_Not:
    case HP_Negate: {
        const CValue& u = rhs[1]->value;
        // An invalid operand leaves the result invalid, so one unknown name spoils the whole value
        // instead of counting as 0, as it does in a condition.
        if (!u.IsValid()) break;
        std::int32_t v = u.GetInt();
        out.value.SetInt(production == HP_Complement ? ~v
                         : production == HP_Not
                             ? (v == 0 ? 1 : 0)
                             : static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)));
        break;
    }
    case HP_Defined:
        out.value.SetInt(FindDefine(m_lexer.defines, rhs[1]->text) ? 1 : 0);
        break;
    case HP_DefinedParenthesed:
        out.value.SetInt(FindDefine(m_lexer.defines, rhs[2]->text) ? 1 : 0);
        break;
    case HP_Parenthesed:
        out.value.Assign(rhs[1]->value);
        break;
    case HP_Identifier: {
        const std::string* valueText = FindDefine(m_lexer.defines, rhs[0]->text);
        if (!valueText) break; // invalid, no message
        const CNameEvaluation& evaluation =
            EvaluateName(m_lexer.run, rhs[0]->text, *valueText, m_lexer.defines, m_depth,
                         Names(m_names, m_ownNames), m_height);
        if (!evaluation.parsed) {
            // No message here, unlike below, where the value was parsed but came out invalid.
            out.value.SetInvalid();
            break;
        }
        out.value.Assign(evaluation.value);
        if (!out.value.IsValid() && m_lexer.report)
            ReportParseError(m_lexer.run,
                             Format("Error when evaluating expression %s. Result Invalid.\n", *valueText),
                             sevNote);
        break;
    }
    case HP_Octal:
        out.value.SetInt(OctalValue(rhs[0]->text));
        break;
    case HP_Decimal:
        out.value.SetInt(DecimalValue(rhs[0]->text));
        break;
    case HP_Hex:
        out.value.SetInt(HexValue(rhs[0]->text));
        break;
    case HP_String:
        // The elements are the three string tokens; the middle one holds the text without quotes
        // or L prefix.
        out.value.SetString(rhs[1]->text);
        break;
    default:
        if (production >= HP_Add && production <= HP_LogicalOr) {
            const CValue& l = rhs[0]->value;
            const CValue& r = rhs[2]->value;
            // Nothing is computed unless both sides are valid. Dividing by an undefined name thus
            // gives an invalid value and not the divide error.
            if (l.IsValid() && r.IsValid())
                out.value.SetInt(Binary(production - HP_Add, l.GetInt(), r.GetInt(), rhs[2]->line));
        } else if (count > 0) {
            out.value.Assign(rhs[0]->value);
        }
        break;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

bool EvaluateCondition(const CRunContext& run, const std::string& text, const CDefineMap& defines,
                       std::int32_t& value) {
    try {
        CIfExprParser parser(run, text, &defines, false);
        parser.Parse();
        // `value` is written only on success, so a caller's earlier value survives a failed
        // condition.
        if (!parser.Succeeded()) return false;
        value = parser.GetResult();
        return true;
    } catch (const CParseKitException&) {
        return false;
    } catch (const CExprNestingLimit&) {
        return false;
    }
}

bool EvaluateHashDefine(const CRunContext& run, const std::string& text, const CDefineMap* defines,
                        bool report, CValue& value, std::string* error) {
    try {
        CHashDefEvaluator evaluator(run, text, defines, report);
        evaluator.Parse();
        value.Assign(evaluator.GetResult());
        // True means that the text could be parsed, not that it has a value: "#define A B" with B
        // undefined returns true with an invalid value. Callers must look at the kind as well.
        return true;
    } catch (const CParseKitException& e) {
        if (error) *error = e.GetText();
    } catch (const CExprNestingLimit& e) {
        if (error) *error = Format("#define %s refers to itself", e.name);
    }
    // Clears what the caller's value held before, so a failure cannot be taken for an old result.
    value.SetInvalid();
    return false;
}

bool CHashDefDefineEvaluator::Evaluate(const std::string& expression, const CDefineMap& defines,
                                       CExprValue& value, std::string& error) {
    CValue result;
    if (!EvaluateHashDefine(m_run, expression, &defines, false, result, &error)) {
        value = CExprValue();
        return false;
    }
    // Starts from a fresh value and copies the kind together with both fields. The kind tells
    // which of them counts, and it may be invalid although the return is true.
    value = CExprValue();
    value.kind = result.GetKind();
    value.number = result.GetInt();
    value.text = result.GetString();
    return true;
}
