#include "model/update.h"

#include "model/runcontext.h"

CUpdate::CUpdate(const CRunContext& run, ILeverageMemory* memory)
    : leverageMemory(memory), updateList(run), wordCounts(run.Files()) {}
