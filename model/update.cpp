#include "model/update.h"

#include "model/coordinates.h"
#include "model/transpiece.h"

int CUpdateList::CountCoordinateChanges(const CTransCoord& a, const CCoordinates& b) {
    comparedCount += 4;
    int n = a.GetSource().CountDifferent(b);
    changedCount += n;
    return n;
}

void CUpdate::CountUpdatedPiece(CTransPiece& piece) { piece.CountWords(wordCounts); }
