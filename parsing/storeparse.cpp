// The entry of a script parse into the store.
#include "model/logging.h"
#include "parsing/resourcestore.h"
#include "platform/core/resstrings.h"

bool CResourceStore::ParseRCFile(const std::string& path) {
    m_pCurrent = m_pConditionalCopy = m_pSavedCurrent = m_pSavedConditionalCopy = nullptr;
    RegisterSourceFile(path);
    // The resource parser is not linked into this build: the script cannot be read into resources.
    m_pActiveDefines = nullptr;
    RemoveConditionalDuplicates();
    ReportParseError(resmodel::Format(LoadResString(3384).c_str(), path.c_str()), 0);
    return false;
}
