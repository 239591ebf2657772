/*
 * Gives portable code the fixed-width integer types, flag values and packing helpers of the Win32
 * API. The helpers are constexpr and work purely by shifting and masking, so packing and unpacking
 * undo each other for values that fit their fields.
 */
#pragma once
// The few Win32 scalar types and constants the program's logic is written in terms of.
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using LCID = std::uint32_t;
using LANGID = std::uint16_t;
// Window-message parameters and results.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Message box styles and answers (the Win32 values).
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

constexpr WORD LOWORD(DWORD v) {
    return WORD(v & 0xFFFF);
}
// For 0x00120034 this gives 0x12, and LOWORD gives 0x34.
constexpr WORD HIWORD(DWORD v) {
    return WORD((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD v) {
    return BYTE(v & 0xFF);
}
// The primary language takes the low 10 bits and the sublanguage the 6 above: primary 9 with sub 1
// gives 0x409.
constexpr LANGID MAKELANGID(WORD primary, WORD sub) {
    return LANGID((sub << 10) | primary);
}
constexpr WORD PRIMARYLANGID(LANGID lang) {
    return WORD(lang & 0x3FF);
}
constexpr WORD SUBLANGID(LANGID lang) {
    return WORD(lang >> 10);
}

// Colours: 0x00BBGGRR.
using COLORREF = DWORD;
// Red lies in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}
// Both special values have a non-zero top byte, so no result of RGB() can equal them.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
