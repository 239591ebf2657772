// The plug-in module kestrum.kpz: an in-process COM server with the one class VRQT, which offers IParse.
#include <new>

#include "platform/com/classfactory.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "plugin/core/parse.h"
#include "plugin/records/iparse.h"

namespace {

// Objects alive and locks held on the module.
com::CServerModule g_module;

// theApp and each VRQT object take their locks through this function, and each must release its
// own through UnlockModule.
void LockModule() {
    g_module.Lock();
}
void UnlockModule() {
    g_module.Unlock();
}

// The module's application object: it holds a lock from module start to module end, so a loaded
// plug-in stays loaded for the life of the process.
class CParserPluginApp {
public:
    CParserPluginApp() { InitInstance(); }
    ~CParserPluginApp() { ExitInstance(); }
    CParserPluginApp(const CParserPluginApp&) = delete;
    CParserPluginApp& operator=(const CParserPluginApp&) = delete;
    bool InitInstance() {
        LockModule();
        return true;
    }
    int ExitInstance() {
        UnlockModule();
        return 0;
    }
};
// Must stay below g_module: statics in one source file are constructed in order and destroyed in
// reverse, so the lock is taken and released while g_module exists.
CParserPluginApp theApp;

// Each object keeps its own parse results and CTest. TestPointer and GetContainers hand out
// addresses of these members, so the pointers are valid only while the caller keeps the object
// alive.
class VRQT final : public com::TUnknown<VRQT, IParse, IID_IParse> {
public:
    VRQT() {
        // An object is counted twice, as an object and as a lock; the destructor undoes both in
        // reverse order.
        g_module.ObjectCreated();
        LockModule();
    }
    ~VRQT() {
        UnlockModule();
        g_module.ObjectDestroyed();
    }
    VRQT(const VRQT&) = delete;
    VRQT& operator=(const VRQT&) = delete;

    HRESULT CopyString(std::string* target, const std::string* source) override {
        if (target) {
            // The copy is complete before the target changes, so source and target may be the same
            // string. A null source empties the target.
            std::string fresh;
            if (source) fresh.assign(source->data(), source->size());
            *target = std::move(fresh);
        }
        return S_OK;
    }
    HRESULT TestString() override { return S_OK; }
    HRESULT TestPointer(CTest** out) override {
        // The text is set again on each call, even when out is null, so a caller's change to it
        // does not last.
        m_test.m_strText = "This CTest Class was passed by pointer to the Application";
        if (out) *out = &m_test;
        return S_OK;
    }
    HRESULT GetContainers(T_LST_RES_CONTAINER** out) override {
        // The address is that of a member, so it stays the same from one parse to the next, and
        // before the first parse it gives an empty list, not null.
        if (out) *out = &m_results.m_lstContainers;
        return S_OK;
    }
    HRESULT ParseFiles(const std::vector<std::string>* files, DWORD language, DWORD language2,
                       DWORD flags) override {
        // A null file list is parsed as an empty one. S_OK says nothing about how the parse went;
        // that has to be read from the results.
        kestrum::ParseFiles(m_results, files ? *files : std::vector<std::string>{}, language, language2,
                            flags);
        return S_OK;
    }
    HRESULT ParseIconsAndCursors(const std::vector<std::string>* files) override {
        kestrum::ParseIconsAndCursors(m_results, files ? *files : std::vector<std::string>{});
        return S_OK;
    }
    HRESULT WriteResources(T_LST_RES_CONTAINER* list, DWORD) override {
        return kestrum::WriteRecordTrees(list, nullptr) ? S_OK : E_FAIL;
    }
    HRESULT DeleteResources(T_LST_RES_CONTAINER* list) override {
        return kestrum::DeleteRecordResources(list, nullptr) ? S_OK : E_FAIL;
    }
    HRESULT CreateByName(const std::string* name, void** out) override {
        // Checked before anything is created, because a new object would have no owner without a
        // place to return it.
        if (!out) return E_FAIL;
        *out = kestrum::CreateObjectByName(name ? *name : std::string());
        return *out ? S_OK : E_FAIL;
    }
    HRESULT FreeListItems(CPtrList* list) override {
        // The virtual call reaches the typed list, which knows the element type that CPtrList
        // lacks, so the right destructors run.
        if (list) list->DeleteElements();
        return S_OK;
    }
    HRESULT AllocBuffer(BYTE** out, UINT size) override {
        // A size of 0 still gets a one-byte block. The allocation does not throw, and S_OK is
        // returned even when it fails, so callers must test the pointer.
        if (out) *out = new (std::nothrow) BYTE[size == 0 ? 1 : size];
        return S_OK;
    }

private:
    CTest m_test;
    CParseResults m_results;
};

com::TClassFactory<VRQT> theFactory(CLSID_ParserPlugin, g_module);

std::string ClassKey(const std::string& clsid) {
    return "HKEY_CLASSES_ROOT\\CLSID\\" + clsid;
}

} // namespace

COM_SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    return theFactory.GetClassObject(rclsid, riid, ppv);
}

COM_SERVER_EXPORT HRESULT DllCanUnloadNow() {
    // theApp's lock is part of this count until the module ends, even when no VRQT object is left.
    return g_module.CanUnloadNow();
}

COM_SERVER_EXPORT HRESULT DllRegisterServer() {
    std::string clsid;
    // The text form of the class identifier is needed for the key below; without it, registration
    // stops before anything is written.
    if (FAILED(StringFromCLSID(CLSID_ParserPlugin, clsid))) return E_OUTOFMEMORY;
    // The class keys naming this file, then the threading model. Failures show when the program looks
    // the class up again.
    com::RegisterInprocServer(CLSID_ParserPlugin, kParserPluginProgId,
                              com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)), "",
                              kParserPluginProgId);
    CRegistry& registry = CRegistry::Instance();
    registry.Reload();
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InProcServer32";
    // "Both" lets COM create the object directly in either a single-threaded or a multithreaded
    // apartment. If the key cannot be created, the value is skipped and the function still returns
    // S_OK.
    if (registry.CreateKey(key)) registry.SetString(key, "ThreadingModel", "Both");
    return S_OK;
}

COM_SERVER_EXPORT HRESULT DllUnregisterServer() {
    std::string clsid;
    if (FAILED(StringFromCLSID(CLSID_ParserPlugin, clsid))) return E_OUTOFMEMORY;
    CRegistry& registry = CRegistry::Instance();
    registry.Reload();
    const std::string classKey = ClassKey(clsid);
    // Subkeys are listed before the keys that contain them, so the order also suits a delete that
    // refuses a key with children. Results are not checked, so a key that is already gone does not
    // stop the rest.
    for (const std::string& key :
         {classKey + "\\InprocServer32", classKey + "\\ProgID", std::string("HKEY_CLASSES_ROOT\\VRQT\\CLSID"),
          std::string("HKEY_CLASSES_ROOT\\VRQT"), classKey})
        registry.DeleteKey(key);
    // Only this last step decides the returned code; the deletions above do not affect it.
    return SUCCEEDED(com::UnregisterInprocServer(CLSID_ParserPlugin, kParserPluginProgId)) ? S_OK
                                                                                           : SELFREG_E_CLASS;
}
