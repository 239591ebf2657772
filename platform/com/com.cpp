// GUID text forms, per-thread initialisation, loading of server libraries and class creation.
#include "platform/com/com.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

// Turns a class identifier into a live object: the registration gives a library path, the library
// is opened once and kept in a map keyed by that path, and its exported entry point hands out the
// factory that makes the object. A per-thread count gates this path, so a thread calls
// CoInitializeEx first; a process-wide count triggers unloading when it falls to zero. One
// recursive mutex guards the map. The GUID conversions and the helpers that locate and run the
// registration tool stand apart from this state.
extern char** environ;

// Compares field by field, then Data4 from byte 0 upwards; the first difference decides. Equal
// values give false, as the strict ordering of std::map requires.
bool operator<(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
    return false;
}

std::string GuidToString(REFGUID g) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(38);
    // Emits the highest nibble first with leading zeros kept: a value of 0x1A with 4 digits gives
    // "001A".
    auto put = [&](std::uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            s += hex[(v >> (4 * i)) & 0xF];
    };
    s += '{';
    put(g.Data1, 8);
    s += '-';
    put(g.Data2, 4);
    s += '-';
    put(g.Data3, 4);
    s += '-';
    // The fourth group is the first two bytes of Data4, the last group the other six.
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    s += '-';
    for (int i = 2; i < 8; ++i)
        put(g.Data4[i], 2);
    s += '}';
    return s;
}

std::optional<GUID> GuidFromString(std::string_view t) {
    // {8-4-4-4-12}
    if (t.size() != 38 || t.front() != '{' || t.back() != '}') return std::nullopt;
    std::size_t pos = 1;
    bool ok = true;
    auto hexval = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // A bad digit only clears ok and counts as 0, so pos still advances and the fixed layout stays
    // in step; the result is judged once at the end. "1A" goes 1, then 1 * 16 + 10 = 26.
    auto take = [&](int digits) -> std::uint64_t {
        std::uint64_t v = 0;
        for (int i = 0; i < digits; ++i) {
            int d = hexval(t[pos++]);
            if (d < 0) ok = false;
            v = (v << 4) | std::uint64_t(d < 0 ? 0 : d);
        }
        return v;
    };
    auto dash = [&] {
        if (t[pos++] != '-') ok = false;
    };
    GUID g{};
    g.Data1 = std::uint32_t(take(8));
    dash();
    g.Data2 = std::uint16_t(take(4));
    dash();
    g.Data3 = std::uint16_t(take(4));
    dash();
    g.Data4[0] = std::uint8_t(take(2));
    g.Data4[1] = std::uint8_t(take(2));
    dash();
    for (int i = 2; i < 8; ++i)
        g.Data4[i] = std::uint8_t(take(2));
    if (!ok) return std::nullopt;
    return g;
}

// The string is built before it is assigned, so text keeps its old value when memory runs out.
HRESULT StringFromCLSID(REFCLSID rclsid, std::string& text) {
    try {
        text = GuidToString(rclsid);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CLSIDFromString(std::string_view text, CLSID* pclsid) {
    if (!pclsid) return E_POINTER;
    auto g = GuidFromString(text);
    if (!g) {
        *pclsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    *pclsid = *g;
    return S_OK;
}

namespace {

struct ThreadState {
    int count = 0;
    DWORD mode = 0;
};
thread_local ThreadState t_com;
// Moves in step with t_com.count of whichever thread calls.
std::atomic<int> g_initialisations{0};

struct ServerLibrary {
    void* handle = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
};

// Loaded server libraries by path. The mutex is recursive because a server may create other classes
// while it hands out a class object.
std::recursive_mutex& LibraryMutex() {
    static std::recursive_mutex m;
    return m;
}
// Callers hold LibraryMutex() for as long as they use the map or an iterator into it.
std::map<std::string, ServerLibrary>& Libraries() {
    static std::map<std::string, ServerLibrary> libs;
    return libs;
}

// A library that exports no DllCanUnloadNow stays loaded. The entry goes together with the handle,
// because its function pointers are dead after dlclose.
void FreeUnused() {
    std::lock_guard lock(LibraryMutex());
    auto& libs = Libraries();
    for (auto it = libs.begin(); it != libs.end();) {
        ServerLibrary& lib = it->second;
        if (lib.canUnloadNow && lib.canUnloadNow() == S_OK) {
            dlclose(lib.handle);
            it = libs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

HRESULT CoInitializeEx(void*, DWORD dwCoInit) {
    // Only the apartment bit decides the mode: 0x6 and 0x2 both give 0x2 and so count as the same
    // mode.
    const DWORD mode = dwCoInit & COINIT_APARTMENTTHREADED;
    if (t_com.count > 0) {
        // A refused call changes neither count, so it must not be paired with CoUninitialize.
        if (t_com.mode != mode) return RPC_E_CHANGED_MODE;
        ++t_com.count;
        ++g_initialisations;
        return S_FALSE;
    }
    t_com.count = 1;
    t_com.mode = mode;
    ++g_initialisations;
    return S_OK;
}

HRESULT CoInitialize(void* pvReserved) {
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (t_com.count <= 0) return;
    --t_com.count;
    if (--g_initialisations == 0) FreeUnused();
}

void CoFreeUnusedLibraries() {
    FreeUnused();
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (t_com.count <= 0) return CO_E_NOTINITIALIZED;
    // Any mask that includes the in-process bit passes, such as CLSCTX_ALL (0x17);
    // CLSCTX_LOCAL_SERVER (0x4) alone does not.
    if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    auto reg = com::FindInprocServer(rclsid);
    if (!reg || reg->serverPath.empty()) return REGDB_E_CLASSNOTREG;

    // Held until the server's entry point has returned, so another thread cannot unload the
    // library during the call.
    std::lock_guard lock(LibraryMutex());
    auto& libs = Libraries();
    auto it = libs.find(reg->serverPath);
    if (it == libs.end()) {
        void* handle = dlopen(reg->serverPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return CO_E_DLLNOTFOUND;
        ServerLibrary lib;
        lib.handle = handle;
        lib.getClassObject = reinterpret_cast<PFN_DllGetClassObject>(dlsym(handle, kDllGetClassObjectName));
        lib.canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(handle, kDllCanUnloadNowName));
        // Checked before the insertion, so every entry in the map has a usable getClassObject,
        // while canUnloadNow may be null.
        if (!lib.getClassObject) {
            dlclose(handle);
            return CO_E_ERRORINDLL;
        }
        it = libs.emplace(reg->serverPath, lib).first;
    }
    return it->second.getClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    if (!factory) return E_UNEXPECTED;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    return hr;
}

namespace com {

std::string ModulePathOf(const void* addressInModule) {
    Dl_info info{};
    if (!dladdr(addressInModule, &info) || !info.dli_fname || !*info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

int LoadedServerCount() {
    std::lock_guard lock(LibraryMutex());
    return int(Libraries().size());
}

std::string RegistrationToolPath() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "tramvik-regsvr";
    std::string path(self, std::size_t(n));
    // "/opt/bin/prog" keeps "/opt/bin/", slash included.
    return path.substr(0, path.find_last_of('/') + 1) + "tramvik-regsvr";
}

int RunRegistrationTool(const std::string& toolPath, const std::string& serverPath, bool unregister,
                        bool silent) {
    if (toolPath.empty() || toolPath[0] != '/' || serverPath.empty()) return -1;
    std::vector<std::string> args = {toolPath};
    if (unregister) args.push_back("/u");
    if (silent) args.push_back("/s");
    args.push_back(serverPath);
    // Filled only once args is complete: a later push_back could move the strings and leave these
    // pointers dangling.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, toolPath.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child is still running, so EINTR waits again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace com
