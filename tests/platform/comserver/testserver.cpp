// A minimal in-process server: one class with a class factory, object and lock counts, and
// self-registration through the platform's registration helpers.
#include "tests/platform/comserver/testserver.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

class CGreeter final : public ITestGreeter {
public:
    CGreeter() { ++g_objects; }
    ~CGreeter() { --g_objects; }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ITestGreeter) {
            *ppv = static_cast<ITestGreeter*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT Greet(const char* name, char* out, std::size_t size) override
    {
        if (!name || !out || size == 0)
            return E_POINTER;
        std::string text = std::string("Hello, ") + name;
        std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(out, text.data(), n);
        out[n] = 0;
        return S_OK;
    }
    ULONG LiveObjects() override { return ULONG(g_objects.load()); }

private:
    std::atomic<ULONG> refs_{0};
};

class CFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object; its references do not keep the library loaded.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* obj = new (std::nothrow) CGreeter;
        if (!obj)
            return E_OUTOFMEMORY;
        obj->AddRef();
        HRESULT hr = obj->QueryInterface(riid, ppv);
        obj->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            ++g_locks;
        else
            --g_locks;
        return S_OK;
    }
};

CFactory g_factory;

} // namespace

COM_SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_TestGreeter)
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

COM_SERVER_EXPORT HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }

COM_SERVER_EXPORT HRESULT DllRegisterServer()
{
    const std::string self = com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (self.empty())
        return SELFREG_E_CLASS;
    return com::RegisterInprocServer(CLSID_TestGreeter, "Tramvik test greeter", self, "Both", kTestGreeterProgId);
}

COM_SERVER_EXPORT HRESULT DllUnregisterServer()
{
    return com::UnregisterInprocServer(CLSID_TestGreeter, kTestGreeterProgId);
}
