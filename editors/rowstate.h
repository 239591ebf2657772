#pragma once
// CRowState: what an edit of a row changes, kept to put the row back: the row's translation piece (its
// target and flags count) and the row's own modified mark.
#include "model/transpiece.h"

struct CRowState {
    CTransPiece piece;
    bool modified = false;

    // The same target, flags and mark.
    bool SameAs(const CRowState& other) const {
        const CTextPiece& target = piece.GetTarget();
        const CTextPiece& otherTarget = other.piece.GetTarget();
        return modified == other.modified && piece.GetFlags().GetBits() == other.piece.GetFlags().GetBits() &&
               target.IsSymbol() == otherTarget.IsSymbol() &&
               target.GetSymbolOrText() == otherTarget.GetSymbolOrText();
    }
};
