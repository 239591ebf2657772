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
