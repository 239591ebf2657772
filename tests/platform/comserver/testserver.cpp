// A minimal in-process server: one class with a class factory, object and lock counts, and
// self-registration through the platform's registration helpers.
#include "tests/platform/comserver/testserver.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/com/classfactory.h"

namespace {

// Shared by the greeter objects, the factory and the unload check. It stands before g_factory
// because globals of one source file are constructed in order, and the factory is handed this one.
com::CServerModule g_module;

class CGreeter final : public com::TUnknown<CGreeter, ITestGreeter, IID_ITestGreeter> {
public:
    CGreeter() { g_module.ObjectCreated(); }
    ~CGreeter() { g_module.ObjectDestroyed(); }
    HRESULT Greet(const char* name, char* out, std::size_t size) override {
        // A size of zero must be refused here, since size - 1 below would wrap around to a huge
        // value.
        if (!name || !out || size == 0) return E_POINTER;
        std::string text = std::string("Hello, ") + name;
        // Keeps one byte for the NUL: with size 4, "Hel" and the NUL are written, and the cut text
        // still returns S_OK.
        std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(out, text.data(), n);
        out[n] = 0;
        return S_OK;
    }
    ULONG LiveObjects() override { return ULONG(g_module.Objects()); }
};

com::TClassFactory<CGreeter> g_factory(CLSID_TestGreeter, g_module);

} // namespace

COM_SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    return g_factory.GetClassObject(rclsid, riid, ppv);
}

COM_SERVER_EXPORT HRESULT DllCanUnloadNow() {
    return g_module.CanUnloadNow();
}

COM_SERVER_EXPORT HRESULT DllRegisterServer() {
    // The address of a function inside this library identifies the library's own file, not the
    // program that loaded it, as the path to register.
    const std::string self = com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (self.empty()) return SELFREG_E_CLASS;
    return com::RegisterInprocServer(CLSID_TestGreeter, "Tramvik test greeter", self, "Both",
                                     kTestGreeterProgId);
}

COM_SERVER_EXPORT HRESULT DllUnregisterServer() {
    return com::UnregisterInprocServer(CLSID_TestGreeter, kTestGreeterProgId);
}
