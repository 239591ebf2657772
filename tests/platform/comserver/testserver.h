#pragma once
// The class of the test server library (built as a module, loaded only through COM by the tests).
#include <cstddef>

#include "platform/com/com.h"

// {6E1F5C2A-3B7D-4C88-9A10-2F64D5B7C901}
constexpr CLSID CLSID_TestGreeter = {
    0x6E1F5C2A, 0x3B7D, 0x4C88, {0x9A, 0x10, 0x2F, 0x64, 0xD5, 0xB7, 0xC9, 0x01}};
// {6E1F5C2B-3B7D-4C88-9A10-2F64D5B7C901}
constexpr IID IID_ITestGreeter = {
    0x6E1F5C2B, 0x3B7D, 0x4C88, {0x9A, 0x10, 0x2F, 0x64, 0xD5, 0xB7, 0xC9, 0x01}};
inline constexpr const char* kTestGreeterProgId = "Tramvik.TestGreeter";

struct ITestGreeter : IUnknown {
    // Writes "Hello, <name>" (NUL-terminated, cut to size) into out.
    virtual HRESULT Greet(const char* name, char* out, std::size_t size) = 0; // slot 3
    // Objects of the library alive now.
    virtual ULONG LiveObjects() = 0; // slot 4

protected:
    ~ITestGreeter() = default;
};
