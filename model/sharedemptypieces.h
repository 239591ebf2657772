#pragma once
// The empty pieces that the controls of one dialog share for the class and style texts their statements
// leave out: one piece per language and file, which says nothing but those two. The dialog holds them,
// so that they last exactly as long as the controls that refer to them, wherever the dialog goes.
#include <atomic>

#include "model/textpiece.h"
#include "platform/core/arena.h"

class CSharedEmptyPieces {
public:
    CSharedEmptyPieces() = default;
    ~CSharedEmptyPieces();
    CSharedEmptyPieces(const CSharedEmptyPieces&) = delete;
    CSharedEmptyPieces& operator=(const CSharedEmptyPieces&) = delete;

    // The empty piece of the language and file, made on first use: in `arena` when one is given, else
    // on the heap. Safe to call from several threads at once; a piece once made never moves.
    const CTextPiece& Of(LCID language, DWORD fileKey, CArena* arena = nullptr) const;

private:
    struct Node;
    const CTextPiece* Find(const Node* from, LCID language, DWORD fileKey) const;
    mutable std::atomic<Node*> m_first{nullptr};
};
