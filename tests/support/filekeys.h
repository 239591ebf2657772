#pragma once
// The file table of the application context in force, and the file keys of a test's named files in it.
#include <string>

#include "model/textpiece.h"
#include "platform/core/appcontext.h"

inline CFileTable& TestFiles() {
    return AfxGetAppContext()->files;
}
// Registers the file (see GetFileKey of the model).
inline DWORD GetFileKey(const std::string& file) {
    return GetFileKey(*AfxGetAppContext(), file);
}
inline DWORD FindFileKey(const std::string& file) {
    return TestFiles().Find(file);
}
inline std::string GetFileNameByKey(DWORD key) {
    return TestFiles().NameOf(key);
}
