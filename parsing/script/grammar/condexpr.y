// The grammar of #if and #elif conditions. Rules are listed in production order, one production per
// rule, so that Bison's rule numbers are the production numbers (exprproductions.h) the reduce action switches on
// (rule 0 is the augmented start "line [eof]"). The values are computed in CIfExprParser::Reduce.
//
// Precedence and associativity are the C preprocessor's, loosest first (every binary level to the
// left): ?: (to the right); ||; &&; |; ^; &; == !=; < > <= >=; << >>; + -; * / %; unary ~ ! -.
// Unary minus, the shifts and the conditional operator come last, so that the other productions keep
// their numbers. The grammar has no conflicts.
%require "3.8"
%language "c++"
%define api.namespace {tramvik_cond}
%define api.parser.class {CCondGrammar}
%define api.value.type {CIfExprElement}
%define lr.default-reduction accepting
%param {CIfExprParser& driver}

%code requires {
#include "parsing/script/exprevaluator.h"
#include "parsing/script/exprproductions.h"
}

%code {
static int yylex(tramvik_cond::CCondGrammar::value_type* value, CIfExprParser& driver) {
    *value = CIfExprElement();
    return driver.Lex(*value);
}
#define R(n, ...) do { const CIfExprElement* rhs_[] = {__VA_ARGS__}; \
    yylhs.value = driver.Reduce(n, rhs_, static_cast<int>(sizeof rhs_ / sizeof rhs_[0])); } while (0)
}

%token EOL 2 IDENTIFIER 3 OCTALconstant 4 INTEGERconstant 5 HEXconstant 6
%token LPAREN 9 RPAREN 10 STAR 11 AMP 12 PLUS 13 MINUS 14 TILDE 15 BANG 16 SLASH 17 PERCENT 18
%token PIPE 19 LESS 20 GREATER 21 LE 22 GE 23 EQ 24 NE 25 CARET 26 ANDAND 27 OROR 28 DEFINED 30
%token SHL 31 SHR 32 QUESTION 33 COLON 34
%token BAD 1000

%right QUESTION COLON
%left OROR
%left ANDAND
%left PIPE
%left CARET
%left AMP
%left EQ NE
%left LESS GREATER LE GE
%left SHL SHR
%left PLUS MINUS
%left STAR SLASH PERCENT
%precedence TILDE BANG UMINUS

%start line
%%
line: body                 { R(CP_Line, &$1); } ;
body: EOL                  { R(CP_BodyEmpty, &$1); } ;
body: e                    { R(CP_BodyExpression, &$1); } ;
body: e EOL                { R(CP_BodyExpressionEol, &$1, &$2); } ;
e: TILDE e                 { R(CP_Complement, &$1, &$2); } ;
e: BANG e                  { R(CP_Not, &$1, &$2); } ;
e: e PLUS e                { R(CP_Add, &$1, &$2, &$3); } ;
e: e MINUS e               { R(CP_Subtract, &$1, &$2, &$3); } ;
e: e STAR e                { R(CP_Multiply, &$1, &$2, &$3); } ;
e: e SLASH e               { R(CP_Divide, &$1, &$2, &$3); } ;
e: e PERCENT e             { R(CP_Remainder, &$1, &$2, &$3); } ;
e: e AMP e                 { R(CP_BitAnd, &$1, &$2, &$3); } ;
e: e PIPE e                { R(CP_BitOr, &$1, &$2, &$3); } ;
e: e CARET e               { R(CP_BitXor, &$1, &$2, &$3); } ;
e: e EQ e                  { R(CP_Equal, &$1, &$2, &$3); } ;
e: e NE e                  { R(CP_NotEqual, &$1, &$2, &$3); } ;
e: e LESS e                { R(CP_Less, &$1, &$2, &$3); } ;
e: e GREATER e             { R(CP_Greater, &$1, &$2, &$3); } ;
e: e LE e                  { R(CP_LessEqual, &$1, &$2, &$3); } ;
e: e GE e                  { R(CP_GreaterEqual, &$1, &$2, &$3); } ;
e: e ANDAND e              { R(CP_LogicalAnd, &$1, &$2, &$3); } ;
e: e OROR e                { R(CP_LogicalOr, &$1, &$2, &$3); } ;
e: DEFINED IDENTIFIER      { R(CP_Defined, &$1, &$2); } ;
e: DEFINED LPAREN IDENTIFIER RPAREN { R(CP_DefinedParenthesed, &$1, &$2, &$3, &$4); } ;
e: LPAREN e RPAREN         { R(CP_Parenthesed, &$1, &$2, &$3); } ;
e: IDENTIFIER              { R(CP_Identifier, &$1); } ;
e: OCTALconstant           { R(CP_Octal, &$1); } ;
e: INTEGERconstant         { R(CP_Decimal, &$1); } ;
e: HEXconstant             { R(CP_Hex, &$1); } ;
e: MINUS e %prec UMINUS    { R(CP_Negate, &$1, &$2); } ;
e: e SHL e                 { R(CP_ShiftLeft, &$1, &$2, &$3); } ;
e: e SHR e                 { R(CP_ShiftRight, &$1, &$2, &$3); } ;
e: e QUESTION e COLON e    { R(CP_Conditional, &$1, &$2, &$3, &$4, &$5); } ;
%%

void tramvik_cond::CCondGrammar::error(const std::string&) {
    // A syntax error ends the parse with a non-zero result; CIfExprParser::Parse reports it.
}
