// CFlags is header-only; this unit keeps the folder's one-source-per-header layout.
#include "model/flags.h"
