// tramvik-regsvr: registers or unregisters an in-process server library by calling its
// DllRegisterServer or DllUnregisterServer.
//
//   tramvik-regsvr [/u] [/s] <library>
//     /u  unregister (DllUnregisterServer) instead of register
//     /s  silent: no messages
// Options may also be written with "-". Exit status: 0 success, 1 wrong arguments, 3 the library could
// not be loaded, 4 it lacks the entry point, 5 the entry point reported a failure.
#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/com/com.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

std::string Format(unsigned id, const std::string& a, const std::string& b = {}) {
    const std::string f = LoadResString(id);
    std::string out;
    int arg = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 's') {
            out += arg++ == 0 ? a : b;
            ++i;
        } else {
            out += f[i];
        }
    }
    return out;
}

bool IsSwitch(const std::string& arg, char letter) {
    return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') &&
           AsciiUpperChar(arg[1]) == AsciiUpperChar(letter);
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false, silent = false, usageError = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (IsSwitch(arg, 'u'))
            unregister = true;
        else if (IsSwitch(arg, 's'))
            silent = true;
        else if (file.empty() && !arg.empty() && arg[0] != '/' && arg[0] != '-')
            file = arg;
        else if (file.empty() && arg.size() > 2 && arg[0] == '/')
            file = arg; // an absolute path
        else
            usageError = true;
    }
    if (file.empty() || usageError) {
        std::fprintf(stderr, "%s\n", LoadResString(IDS_REGSVR_USAGE).c_str());
        return 1;
    }
    // A relative name means the file in the current folder, not a library search.
    char resolved[PATH_MAX];
    const std::string path = realpath(file.c_str(), resolved) ? std::string(resolved) : file;
    const char* entry = unregister ? kDllUnregisterServerName : kDllRegisterServerName;

    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        if (!silent)
            std::fprintf(stderr, "%s\n", Format(IDS_REGSVR_LOAD_FAILED, path, why ? why : "").c_str());
        return 3;
    }
    auto fn = reinterpret_cast<PFN_DllRegisterServer>(dlsym(lib, entry));
    if (!fn) {
        if (!silent) std::fprintf(stderr, "%s\n", Format(IDS_REGSVR_NO_ENTRY, path, entry).c_str());
        dlclose(lib);
        return 4;
    }
    const HRESULT hr = fn();
    // The library stays loaded until the process ends: its static objects may still be in use.
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        if (!silent)
            std::fprintf(
                stderr, "%s\n",
                Format(IDS_REGSVR_CALL_FAILED, std::string(entry) + " (" + path + ")", code).c_str());
        return 5;
    }
    if (!silent) std::printf("%s\n", Format(IDS_REGSVR_SUCCEEDED, entry, path).c_str());
    return 0;
}
