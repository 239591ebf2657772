#pragma once
// The Win32 resource functions over our module reader and writer: a module loaded as a data file,
// enumeration of types, names and languages with callbacks, find, size, load and lock, and
// BeginUpdateResource / UpdateResource / EndUpdateResource. Types and names are passed the Win32 way:
// a number below 65536 cast to a pointer (MAKEINTRESOURCEW), or a NUL-terminated UTF-16 text.
// Paths are the file system's (UTF-8). The reason of the last failure on the calling thread is kept as a
// message text (PeLastErrorText).
#include <cstdint>
#include <string>

#include "platform/core/win32types.h"
#include "platform/peresource/peimage.h"

using LONG_PTR = std::intptr_t;
using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;

struct PeDataModule; // a module loaded as data
using HPEMODULE = PeDataModule*;
using HPERSRC = const peres::ResLanguage*;
struct PeUpdateHandle; // a pending resource update
using HPEUPDATE = PeUpdateHandle*;

constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;

inline LPWSTR MAKEINTRESOURCEW(WORD id) {
    return reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}
// The ResName a Win32 type or name argument stands for.
peres::ResName ResNameFromArg(LPCWSTR p);

using ENUMRESTYPEPROCW = BOOL (*)(HPEMODULE module, LPWSTR type, LONG_PTR param);
using ENUMRESNAMEPROCW = BOOL (*)(HPEMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param);
using ENUMRESLANGPROCW = BOOL (*)(HPEMODULE module, LPCWSTR type, LPCWSTR name, LANGID language,
                                  LONG_PTR param);

// Only loading as a data file exists; null on failure.
HPEMODULE LoadLibraryExW(const std::string& path, void* reserved, DWORD flags);
BOOL FreeLibrary(HPEMODULE module);

// Each stops when the callback returns FALSE; FALSE when nothing was found or the callback stopped.
BOOL EnumResourceTypesW(HPEMODULE module, ENUMRESTYPEPROCW proc, LONG_PTR param);
BOOL EnumResourceNamesW(HPEMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param);
BOOL EnumResourceLanguagesW(HPEMODULE module, LPCWSTR type, LPCWSTR name, ENUMRESLANGPROCW proc,
                            LONG_PTR param);
HPERSRC FindResourceExW(HPEMODULE module, LPCWSTR type, LPCWSTR name, LANGID language);
HPERSRC FindResourceW(HPEMODULE module, LPCWSTR name, LPCWSTR type); // neutral language first
DWORD SizeofResource(HPEMODULE module, HPERSRC res);
// The resource's bytes inside the loaded module (valid until FreeLibrary); null when unreadable.
const void* LoadResource(HPEMODULE module, HPERSRC res);
inline const void* LockResource(const void* loaded) {
    return loaded;
}

// Null when the module cannot be read. With deleteExisting the module's resources are all dropped.
HPEUPDATE BeginUpdateResourceW(const std::string& path, BOOL deleteExisting);
// Adds or replaces a resource; data null and size 0 delete it.
BOOL UpdateResourceW(HPEUPDATE update, LPCWSTR type, LPCWSTR name, LANGID language, const void* data,
                     DWORD size);
// Writes the module (discard FALSE) or drops the update; frees the handle either way.
BOOL EndUpdateResourceW(HPEUPDATE update, BOOL discard);

// The message of the last failure of these functions on the calling thread.
const std::string& PeLastErrorText();
