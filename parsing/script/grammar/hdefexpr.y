// The grammar of #define values. Rules are listed in production order, one production per
// rule, so that Bison's rule numbers are the production numbers the reduce action switches on
// (rule 0 is the augmented start "line [eof]"). The values are computed in CHashDefEvaluator::Reduce.
//
// Precedence and associativity are the C preprocessor's, loosest first (every binary level to the
// left): ||; &&; |; ^; &; == !=; < > <= >=; + -; * / %; unary ~ ! -.
// The tokens [ ] { } , : = ; ? . exist in the lexer but in no rule, so an expression using them
// does not parse. The grammar has no conflicts.
%require "3.8"
%language "c++"
%define api.namespace {tramvik_hdef}
%define api.parser.class {CHashDefGrammar}
%define api.value.type {CHashDefElement}
%define lr.default-reduction accepting
%param {CHashDefEvaluator& driver}

%code requires {
#include "parsing/script/exprevaluator.h"
#include "parsing/script/exprproductions.h"
}

%code {
static int yylex(tramvik_hdef::CHashDefGrammar::value_type* value, CHashDefEvaluator& driver) {
    *value = CHashDefElement();
    return driver.Lex(*value);
}
#define R(n, ...) do { const CHashDefElement* rhs_[] = {__VA_ARGS__}; \
    yylhs.value = driver.Reduce(n, rhs_, static_cast<int>(sizeof rhs_ / sizeof rhs_[0])); } while (0)
}

%token EOL 2 IDENTIFIER 3 OCTALconstant 4 INTEGERconstant 5 HEXconstant 6 STRINGstart 9
%token LBRACKET 10 RBRACKET 11 LPAREN 12 RPAREN 13 LBRACE 14 RBRACE 15 STAR 16 COMMA 17 COLON 18
%token ASSIGN 19 SEMICOLON 20 QUESTION 21 DOT 22 AMP 23 PLUS 24 MINUS 25 TILDE 26 BANG 27 SLASH 28
%token PERCENT 29 PIPE 30 LESS 31 GREATER 32 LE 33 GE 34 EQ 35 NE 36 CARET 37 ANDAND 38 OROR 39
%token DEFINED 41 STRINGliteral 46 STRINGend 47
%token BAD 1000

%left OROR
%left ANDAND
%left PIPE
%left CARET
%left AMP
%left EQ NE
%left LESS GREATER LE GE
%left PLUS MINUS
%left STAR SLASH PERCENT
%precedence TILDE BANG UMINUS

%start line
%%
line: body                 { R(HP_Line, &$1); } ;
body: EOL                  { R(HP_BodyEmpty, &$1); } ;
body: e                    { R(HP_BodyExpression, &$1); } ;
body: e EOL                { R(HP_BodyExpressionEol, &$1, &$2); } ;
e: TILDE e                 { R(HP_Complement, &$1, &$2); } ;
e: BANG e                  { R(HP_Not, &$1, &$2); } ;
e: MINUS e %prec UMINUS    { R(HP_Negate, &$1, &$2); } ;
e: e PLUS e { R(HP_Add, &$1, &$2, &$3); } ;
e: e MINUS e { R(HP_Subtract, &$1, &$2, &$3); } ;
e: e STAR e { R(HP_Multiply, &$1, &$2, &$3); } ;
e: e SLASH e { R(HP_Divide, &$1, &$2, &$3); } ;
e: e PERCENT e { R(HP_Remainder, &$1, &$2, &$3); } ;
e: e AMP e { R(HP_BitAnd, &$1, &$2, &$3); } ;
e: e PIPE e { R(HP_BitOr, &$1, &$2, &$3); } ;
e: e CARET e { R(HP_BitXor, &$1, &$2, &$3); } ;
e: e EQ e { R(HP_Equal, &$1, &$2, &$3); } ;
e: e NE e { R(HP_NotEqual, &$1, &$2, &$3); } ;
e: e LESS e { R(HP_Less, &$1, &$2, &$3); } ;
e: e GREATER e { R(HP_Greater, &$1, &$2, &$3); } ;
e: e LE e { R(HP_LessEqual, &$1, &$2, &$3); } ;
e: e GE e { R(HP_GreaterEqual, &$1, &$2, &$3); } ;
e: e ANDAND e { R(HP_LogicalAnd, &$1, &$2, &$3); } ;
e: e OROR e { R(HP_LogicalOr, &$1, &$2, &$3); } ;
e: DEFINED IDENTIFIER      { R(HP_Defined, &$1, &$2); } ;
e: DEFINED LPAREN IDENTIFIER RPAREN { R(HP_DefinedParenthesed, &$1, &$2, &$3, &$4); } ;
e: LPAREN e RPAREN         { R(HP_Parenthesed, &$1, &$2, &$3); } ;
e: IDENTIFIER              { R(HP_Identifier, &$1); } ;
e: OCTALconstant           { R(HP_Octal, &$1); } ;
e: INTEGERconstant         { R(HP_Decimal, &$1); } ;
e: HEXconstant             { R(HP_Hex, &$1); } ;
e: STRINGstart STRINGliteral STRINGend { R(HP_String, &$1, &$2, &$3); } ;
%%

void tramvik_hdef::CHashDefGrammar::error(const std::string&) {
    // A syntax error ends the parse with a non-zero result; CHashDefEvaluator::Parse reports it.
}
