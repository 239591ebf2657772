/*
 * Defers the word counts of taken-over pieces and merges the records of helper threads into one.
 */
#include "model/update.h"

#include "model/runcontext.h"
#include "model/transpiece.h"

CUpdate::CUpdate(const CRunContext& run, ILeverageMemory* memory)
    : leverageMemory(memory), updateList(run), wordCounts(run.Files()) {}

void CUpdate::CountCarried() {
    for (const CTransPiece* piece : m_carried)
        piece->CountUnlockedWords(wordCounts);
    m_carried.clear();
}

void CUpdate::Absorb(CUpdate& share) {
    updateList.takenOverCount += share.updateList.takenOverCount;
    updateList.comparedCount += share.updateList.comparedCount;
    updateList.changedCount += share.updateList.changedCount;
    coordinateCount += share.coordinateCount;
    // A share must arrive before its own CountCarried: its wordCounts are not merged, only the
    // pieces it still has noted.
    m_carried.insert(m_carried.end(), share.m_carried.begin(), share.m_carried.end());
    share.m_carried.clear();
}
