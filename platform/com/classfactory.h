#pragma once
// The reference counting of a server's objects and the class factory that makes them: what every
// in-process server library writes the same way.
#include <atomic>
#include <new>

#include "platform/com/com.h"
#include "platform/com/servermodule.h"

namespace com {

// IUnknown of an object of class `Object` that offers the one interface `Interface` (identified by
// `kIid`): the object deletes itself when its last reference is released. The vtable holds the
// interface's slots only.
template <class Object, class Interface, const IID& kIid> class TUnknown : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == kIid) {
            *ppv = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ULONG(++m_refs); }
    ULONG Release() override {
        const long left = --m_refs;
        if (left == 0) delete static_cast<Object*>(this);
        return ULONG(left);
    }

protected:
    TUnknown() = default;
    ~TUnknown() = default;

private:
    std::atomic<long> m_refs{0};
};

// The class factory of the class `clsid`, whose objects are `Object`s made with the default
// constructor. It is a static object of the server library: its references do not keep the library
// loaded, its locks count in the library's module counts.
template <class Object> class TClassFactory final : public IClassFactory {
public:
    constexpr TClassFactory(REFCLSID clsid, CServerModule& module) : m_clsid(clsid), m_module(module) {}

    // DllGetClassObject of a library that serves this one class.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (!(rclsid == m_clsid)) return CLASS_E_CLASSNOTAVAILABLE;
        return QueryInterface(riid, ppv);
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new (std::nothrow) Object;
        if (!object) return E_OUTOFMEMORY;
        object->AddRef();
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            m_module.Lock();
        else
            m_module.Unlock();
        return S_OK;
    }

private:
    CLSID m_clsid;
    CServerModule& m_module;
};

} // namespace com
