// Class registration in the registry store.
#include "platform/com/com.h"

// The registry store is not part of the build yet: no class is registered.
HRESULT CLSIDFromProgID(std::string_view, CLSID* pclsid)
{
    if (!pclsid)
        return E_POINTER;
    *pclsid = GUID_NULL;
    return REGDB_E_CLASSNOTREG;
}

namespace com {
HRESULT RegisterInprocServer(REFCLSID, std::string_view, std::string_view, std::string_view, std::string_view)
{
    return SELFREG_E_CLASS;
}
HRESULT UnregisterInprocServer(REFCLSID, std::string_view) { return SELFREG_E_CLASS; }
std::optional<ClassRegistration> FindInprocServer(REFCLSID) { return std::nullopt; }
} // namespace com
