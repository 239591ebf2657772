// The grammar of #if and #elif conditions. Rules are listed in production order, one production per
// rule, so that Bison's rule numbers are the production numbers the reduce action switches on
// (rule 0 is the augmented start "line [eof]"). The values are computed in CIfExprParser::Reduce.
//
// Precedence, loosest first (every binary level to the left): + - & | ^; * / %; unary ~;
// == != < > <= >=; ||; &&; unary !. This is not the C preprocessor's order: a * b < c groups as
// a * (b < c). There is no unary minus. The grammar has no conflicts.
%require "3.8"
%language "c++"
%define api.namespace {tramvik_cond}
%define api.parser.class {CCondGrammar}
%define api.value.type {CIfExprElement}
%define lr.default-reduction accepting
%param {CIfExprParser& driver}

%code requires {
#include "parsing/script/exprevaluator.h"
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
%token BAD 1000

%left PLUS MINUS AMP PIPE CARET
%left STAR SLASH PERCENT
%precedence TILDE
%left EQ NE LESS GREATER LE GE
%left OROR
%left ANDAND
%precedence BANG

%start line
%%
line: body                 { R(1, &$1); } ;
body: EOL                  { R(2, &$1); } ;
body: e                    { R(3, &$1); } ;
body: e EOL                { R(4, &$1, &$2); } ;
e: TILDE e                 { R(5, &$1, &$2); } ;
e: BANG e                  { R(6, &$1, &$2); } ;
e: e PLUS e                { R(7, &$1, &$2, &$3); } ;
e: e MINUS e               { R(8, &$1, &$2, &$3); } ;
e: e STAR e                { R(9, &$1, &$2, &$3); } ;
e: e SLASH e               { R(10, &$1, &$2, &$3); } ;
e: e PERCENT e             { R(11, &$1, &$2, &$3); } ;
e: e AMP e                 { R(12, &$1, &$2, &$3); } ;
e: e PIPE e                { R(13, &$1, &$2, &$3); } ;
e: e CARET e               { R(14, &$1, &$2, &$3); } ;
e: e EQ e                  { R(15, &$1, &$2, &$3); } ;
e: e NE e                  { R(16, &$1, &$2, &$3); } ;
e: e LESS e                { R(17, &$1, &$2, &$3); } ;
e: e GREATER e             { R(18, &$1, &$2, &$3); } ;
e: e LE e                  { R(19, &$1, &$2, &$3); } ;
e: e GE e                  { R(20, &$1, &$2, &$3); } ;
e: e ANDAND e              { R(21, &$1, &$2, &$3); } ;
e: e OROR e                { R(22, &$1, &$2, &$3); } ;
e: DEFINED IDENTIFIER      { R(23, &$1, &$2); } ;
e: DEFINED LPAREN IDENTIFIER RPAREN { R(24, &$1, &$2, &$3, &$4); } ;
e: LPAREN e RPAREN         { R(25, &$1, &$2, &$3); } ;
e: IDENTIFIER              { R(26, &$1); } ;
e: OCTALconstant           { R(27, &$1); } ;
e: INTEGERconstant         { R(28, &$1); } ;
e: HEXconstant             { R(29, &$1); } ;
%%

void tramvik_cond::CCondGrammar::error(const std::string&) {
    // A syntax error ends the parse with a non-zero result; CIfExprParser::Parse reports it.
}
