#pragma once
// Our stand-in for the in-process part of COM: GUIDs, HRESULT codes, the IUnknown and IClassFactory
// interfaces with the Win32 slot order, class registration in our registry store, and creation of
// registered classes from server libraries loaded with dlopen.
//
// A server library is an ordinary shared object that exports, with C linkage, the four entry points
// declared at the end of this file. Its class is registered under
//   HKEY_CLASSES_ROOT\CLSID\{...}                 default value: the class name
//   HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32  default value: absolute path of the library,
//                                                 "ThreadingModel": "Apartment", "Both", "Free", ...
// (HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{...}\InprocServer32 is consulted too, as the merged
// class view of Windows does).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/win32types.h"

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) {
    return a == b;
}
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return a == b;
}
bool operator<(const GUID& a, const GUID& b); // any strict order, for maps

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal (as StringFromCLSID gives it).
std::string GuidToString(REFGUID guid);
// Parses the braced form (hexadecimal digits of either case); the braces are required.
std::optional<GUID> GuidFromString(std::string_view text);

// ---- HRESULT ----
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}
constexpr HRESULT MakeHResult(std::uint32_t v) {
    return static_cast<HRESULT>(v);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHResult(0x80040151u);
constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200u);
constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201u);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0u);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9u);
constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106u);

// ---- interfaces (no virtual destructor: the vtable holds exactly the Win32 slots) ----
// {00000000-0000-0000-C000-000000000046}
constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000001-0000-0000-C000-000000000046}
constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0; // slot 0
    virtual ULONG AddRef() = 0;                                        // slot 1
    virtual ULONG Release() = 0;                                       // slot 2

protected:
    ~IUnknown() = default; // objects are destroyed by their own Release
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0; // slot 3
    virtual HRESULT LockServer(BOOL fLock) = 0;                                             // slot 4

protected:
    ~IClassFactory() = default;
};

// ---- the COM library ----
enum : DWORD {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
};
enum : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
    CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER,
};

// Initialises COM for the calling thread: S_OK the first time, S_FALSE when already initialised (each
// success needs its CoUninitialize), RPC_E_CHANGED_MODE when the thread was initialised in the other mode.
HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
HRESULT CoInitialize(void* pvReserved); // apartment-threaded
// Ends one initialisation of the calling thread. When the last initialisation in the process ends, the
// server libraries that agree to unload (DllCanUnloadNow) are unloaded.
void CoUninitialize();

// Looks the class up in the registry store, loads its server library (once per process) and asks its
// DllGetClassObject. Only in-process servers exist: other contexts give REGDB_E_CLASSNOTREG. The calling
// thread must have initialised COM (CO_E_NOTINITIALIZED otherwise). Failures: REGDB_E_CLASSNOTREG (no
// registration, or no InprocServer32 path), CO_E_DLLNOTFOUND (the library cannot be loaded),
// CO_E_ERRORINDLL (it lacks DllGetClassObject), or what the server answers.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pServerInfo, REFIID riid, void** ppv);
// CoGetClassObject for IClassFactory, then CreateInstance; the factory is released again.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);
// Unloads every loaded server library whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Text form of a class identifier; E_OUTOFMEMORY when the text cannot be made.
HRESULT StringFromCLSID(REFCLSID rclsid, std::string& text);
HRESULT CLSIDFromString(std::string_view text, CLSID* pclsid); // CO_E_CLASSSTRING on a malformed text
// HKEY_CLASSES_ROOT\<progId>\CLSID; REGDB_E_CLASSNOTREG when absent or malformed.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* pclsid);

// ---- registration helpers (for servers' DllRegisterServer and for tests) ----
namespace com {
// The absolute path of the shared object (or program) that contains the given address, or "" when it
// cannot be found. A server passes the address of one of its own functions to learn its file name.
std::string ModulePathOf(const void* addressInModule);

// Writes HKEY_CLASSES_ROOT\CLSID\{clsid} (default value className), its InprocServer32 key (default value
// serverPath, "ThreadingModel" threadingModel when not empty) and, when progId is not empty, the ProgID
// subkey and HKEY_CLASSES_ROOT\<progId>\CLSID. S_OK, or SELFREG_E_CLASS when the store refuses a write.
HRESULT RegisterInprocServer(REFCLSID clsid, std::string_view className, std::string_view serverPath,
                             std::string_view threadingModel, std::string_view progId);
// Removes what RegisterInprocServer wrote (missing keys are no fault). S_OK or SELFREG_E_CLASS.
HRESULT UnregisterInprocServer(REFCLSID clsid, std::string_view progId);

// What the registry says about one class, as CoGetClassObject reads it.
struct ClassRegistration {
    std::string serverPath;
    std::string threadingModel;
};
std::optional<ClassRegistration> FindInprocServer(REFCLSID clsid);

// Number of server libraries loaded now (tests).
int LoadedServerCount();

// The registration tool "tramvik-regsvr", installed beside the program: its path beside the running
// executable.
std::string RegistrationToolPath();
// Runs the registration tool on a server library (by absolute path, with an argument vector, no shell)
// and waits for it: its exit status (0 success), or -1 when it could not be started or did not end
// normally. `unregister` passes /u, `silent` passes /s.
int RunRegistrationTool(const std::string& toolPath, const std::string& serverPath, bool unregister,
                        bool silent);
} // namespace com

// ---- entry points a server library exports (C linkage, default visibility) ----
#if defined(__GNUC__)
#define COM_SERVER_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define COM_SERVER_EXPORT extern "C"
#endif

extern "C" {
// Hands out the class factory (usually) of a class the library serves; CLASS_E_CLASSNOTAVAILABLE otherwise.
HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
// S_OK when no object of the library is alive and no lock is held, else S_FALSE.
HRESULT DllCanUnloadNow();
// Self-registration: writes (or removes) the library's class keys.
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
using PFN_DllGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using PFN_DllCanUnloadNow = HRESULT (*)();
using PFN_DllRegisterServer = HRESULT (*)();
using PFN_DllUnregisterServer = HRESULT (*)();
// The exported names the loader and the registration tool look up.
inline constexpr const char* kDllGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNowName = "DllCanUnloadNow";
inline constexpr const char* kDllRegisterServerName = "DllRegisterServer";
inline constexpr const char* kDllUnregisterServerName = "DllUnregisterServer";
