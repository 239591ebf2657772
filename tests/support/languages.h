#pragma once
// The languages the tests translate between, by locale identifier.
#include "platform/core/win32types.h"

inline constexpr LCID kEnglish = 0x0409;  // English (United States)
inline constexpr LCID kGerman = 0x0407;   // German (Germany)
inline constexpr LCID kJapanese = 0x0411; // Japanese
