/*
 * Hands out a shared text piece for each pair of language and file key, kept in a linked list that
 * threads search and extend without a lock. New nodes go in at the head by compare-and-exchange
 * and none is unlinked before the destructor, so returned references stay valid as long as this
 * object lives.
 */
#include "model/sharedemptypieces.h"

#include <new>

struct CSharedEmptyPieces::Node {
    Node(LCID language, DWORD fileKey, bool arena) : piece(language), inArena(arena) {
        piece.SetFileKey(fileKey);
    }
    CTextPiece piece;
    Node* next = nullptr;
    bool inArena;
};

CSharedEmptyPieces::~CSharedEmptyPieces() {
    Node* node = m_first.load();
    while (node) {
        Node* next = node->next;
        // An arena node has only its destructor run, as the arena keeps the memory; that arena
        // must therefore still exist at this point.
        if (node->inArena)
            node->~Node();
        else
            delete node;
        node = next;
    }
}

const CTextPiece* CSharedEmptyPieces::Find(const Node* from, LCID language, DWORD fileKey) const {
    for (const Node* node = from; node; node = node->next)
        if (node->piece.GetLanguage() == language && node->piece.GetFileKey() == fileKey) return &node->piece;
    return nullptr;
}

const CTextPiece& CSharedEmptyPieces::Of(LCID language, DWORD fileKey, CArena* arena) const {
    Node* first = m_first.load(std::memory_order_acquire);
    if (const CTextPiece* found = Find(first, language, fileKey)) return *found;
    Node* made = arena ? ::new (arena->Allocate(sizeof(Node), alignof(Node))) Node(language, fileKey, true)
                       : new Node(language, fileKey, false);
    // Another thread may have put nodes in front meanwhile: look at those before adding this one.
    for (;;) {
        made->next = first;
        if (m_first.compare_exchange_weak(first, made, std::memory_order_acq_rel, std::memory_order_acquire))
            return made->piece;
        // The failed exchange has reloaded `first` while made->next still holds the old head, so
        // only nodes added in between are checked. After a spurious failure both are equal and the
        // exchange is simply retried.
        for (const Node* node = first; node != made->next; node = node->next) {
            if (node->piece.GetLanguage() != language || node->piece.GetFileKey() != fileKey) continue;
            if (made->inArena)
                made->~Node();
            else
                delete made;
            return node->piece;
        }
    }
}
