#pragma once
// The production numbers of the two expression grammars (grammar/condexpr.y and grammar/hdefexpr.y).
// Each grammar lists its rules in this order, so Bison's rule numbers are these numbers; the grammar
// actions hand them to the evaluators' Reduce, which switches on them.

// #if and #elif conditions.
enum CondProduction : int {
    CP_Line = 1,              // line: body
    CP_BodyEmpty = 2,         // body: EOL
    CP_BodyExpression = 3,    // body: e
    CP_BodyExpressionEol = 4, // body: e EOL
    CP_Complement = 5,        // e: ~ e
    CP_Not = 6,               // e: ! e
    CP_Add = 7,               // e: e + e, the first of the binary operators (see BinaryOperator)
    CP_Subtract,
    CP_Multiply,
    CP_Divide,
    CP_Remainder,
    CP_BitAnd,
    CP_BitOr,
    CP_BitXor,
    CP_Equal,
    CP_NotEqual,
    CP_Less,
    CP_Greater,
    CP_LessEqual,
    CP_GreaterEqual,
    CP_LogicalAnd,
    CP_LogicalOr = 22,          // e: e || e, the last of the binary operators
    CP_Defined = 23,            // e: defined IDENTIFIER
    CP_DefinedParenthesed = 24, // e: defined ( IDENTIFIER )
    CP_Parenthesed = 25,        // e: ( e )
    CP_Identifier = 26,
    CP_Octal = 27,
    CP_Decimal = 28,
    CP_Hex = 29,
    CP_Negate = 30,      // e: - e
    CP_ShiftLeft = 31,   // e: e << e
    CP_ShiftRight = 32,  // e: e >> e
    CP_Conditional = 33, // e: e ? e : e
};

// #define values: the condition grammar with unary minus and strings.
enum HashDefProduction : int {
    HP_Line = 1,
    HP_BodyEmpty = 2,
    HP_BodyExpression = 3,
    HP_BodyExpressionEol = 4,
    HP_Complement = 5,
    HP_Not = 6,
    HP_Negate = 7, // e: - e
    HP_Add = 8,    // the first of the binary operators (see BinaryOperator)
    HP_Subtract,
    HP_Multiply,
    HP_Divide,
    HP_Remainder,
    HP_BitAnd,
    HP_BitOr,
    HP_BitXor,
    HP_Equal,
    HP_NotEqual,
    HP_Less,
    HP_Greater,
    HP_LessEqual,
    HP_GreaterEqual,
    HP_LogicalAnd,
    HP_LogicalOr = 23, // the last of the binary operators
    HP_Defined = 24,
    HP_DefinedParenthesed = 25,
    HP_Parenthesed = 26,
    HP_Identifier = 27,
    HP_Octal = 28,
    HP_Decimal = 29,
    HP_Hex = 30,
    HP_String = 31, // e: STRINGstart STRINGliteral STRINGend
};

// The binary operators of both grammars, in production order.
enum BinaryOperator : int {
    OpAdd,
    OpSubtract,
    OpMultiply,
    OpDivide,
    OpRemainder,
    OpBitAnd,
    OpBitOr,
    OpBitXor,
    OpEqual,
    OpNotEqual,
    OpLess,
    OpGreater,
    OpLessEqual,
    OpGreaterEqual,
    OpLogicalAnd,
    OpLogicalOr,
};
