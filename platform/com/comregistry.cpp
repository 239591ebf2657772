// Class registration in the registry store, and the lookups of CoGetClassObject and CLSIDFromProgID.
#include "platform/com/com.h"

#include "platform/registry/registry.h"

namespace {

const char kClassesRoot[] = "HKEY_CLASSES_ROOT\\";
const char kMachineClasses[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\";

// The root must bring its own trailing backslash, because nothing is put between it and "CLSID".
std::string ClassKey(const char* root, REFCLSID clsid) {
    return std::string(root) + "CLSID\\" + GuidToString(clsid);
}

// Registrations are made by other processes too (the registration tool): lookups read the store's file
// as it is now, not the copy this process loaded earlier.
std::unique_ptr<CRegistry> Snapshot() {
    return std::make_unique<CRegistry>(CRegistry::Instance().FilePath());
}

} // namespace

// The first root that has a CLSID value for the ProgID decides, with HKEY_CLASSES_ROOT before the
// machine's classes. If that value is not a readable GUID the lookup ends there and does not try
// the second root. Apart from the null pointer case, a failure leaves GUID_NULL in the output.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* pclsid) {
    if (!pclsid) return E_POINTER;
    *pclsid = GUID_NULL;
    // A backslash would make the ProgID address a nested key instead of one directly under the
    // root.
    if (progId.empty() || progId.find('\\') != std::string_view::npos) return REGDB_E_CLASSNOTREG;
    auto reg = Snapshot();
    for (const char* root : {kClassesRoot, kMachineClasses}) {
        auto text = reg->GetString(std::string(root) + std::string(progId) + "\\CLSID", "");
        if (text) {
            auto g = GuidFromString(*text);
            if (!g) return REGDB_E_CLASSNOTREG;
            *pclsid = *g;
            return S_OK;
        }
    }
    return REGDB_E_CLASSNOTREG;
}

namespace com {

// Writes through this process's registry instance in one batch. The &= does not short-circuit, so
// a failed write does not stop those after it, and S_OK needs all of them and EndBatch to succeed.
HRESULT RegisterInprocServer(REFCLSID clsid, std::string_view className, std::string_view serverPath,
                             std::string_view threadingModel, std::string_view progId) {
    if (serverPath.empty() || progId.find('\\') != std::string_view::npos) return E_INVALIDARG;
    CRegistry& reg = CRegistry::Instance();
    const std::string key = ClassKey(kClassesRoot, clsid);
    const std::string guid = GuidToString(clsid);
    bool ok = true;
    reg.BeginBatch();
    ok &= reg.SetString(key, "", className);
    ok &= reg.SetString(key + "\\InprocServer32", "", serverPath);
    // Without a model, a value left by an earlier registration of the class has to go, or lookups
    // would still report it.
    if (!threadingModel.empty())
        ok &= reg.SetString(key + "\\InprocServer32", "ThreadingModel", threadingModel);
    else if (reg.GetString(key + "\\InprocServer32", "ThreadingModel"))
        ok &= reg.DeleteValue(key + "\\InprocServer32", "ThreadingModel");
    if (!progId.empty()) {
        const std::string progKey = std::string(kClassesRoot) + std::string(progId);
        ok &= reg.SetString(key + "\\ProgID", "", progId);
        ok &= reg.SetString(progKey, "", className);
        ok &= reg.SetString(progKey + "\\CLSID", "", guid);
    }
    ok &= reg.EndBatch();
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterInprocServer(REFCLSID clsid, std::string_view progId) {
    if (progId.find('\\') != std::string_view::npos) return E_INVALIDARG;
    CRegistry& reg = CRegistry::Instance();
    bool ok = true;
    reg.BeginBatch();
    const std::string key = ClassKey(kClassesRoot, clsid);
    // A key that is already absent is no failure.
    if (reg.KeyExists(key)) ok &= reg.DeleteKey(key);
    if (!progId.empty()) {
        const std::string progKey = std::string(kClassesRoot) + std::string(progId);
        // Only the ProgID that names this class.
        auto named = reg.GetString(progKey + "\\CLSID", "");
        // A ProgID key without a CLSID value is deleted as well; one whose value names another
        // class, or cannot be read as a GUID, stays.
        if (reg.KeyExists(progKey) && (!named || GuidFromString(*named) == std::optional<GUID>(clsid)))
            ok &= reg.DeleteKey(progKey);
    }
    ok &= reg.EndBatch();
    return ok ? S_OK : SELFREG_E_CLASS;
}

// Merges both roots field by field: a server path under HKEY_CLASSES_ROOT without a threading
// model takes the model from the machine's key. A result only means that an InprocServer32 key
// exists; its path may be empty.
std::optional<ClassRegistration> FindInprocServer(REFCLSID clsid) {
    auto reg = Snapshot();
    std::optional<ClassRegistration> found;
    for (const char* root : {kClassesRoot, kMachineClasses}) {
        const std::string key = ClassKey(root, clsid) + "\\InprocServer32";
        if (!reg->KeyExists(key)) continue;
        if (!found) found = ClassRegistration{};
        if (found->serverPath.empty()) found->serverPath = reg->GetString(key, "").value_or("");
        if (found->threadingModel.empty())
            found->threadingModel = reg->GetString(key, "ThreadingModel").value_or("");
    }
    return found;
}

} // namespace com
