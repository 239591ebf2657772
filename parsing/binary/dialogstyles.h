#pragma once
// CDialogStyleNames: the texts a resource script writes for the style bits of a dialog template and
// of its controls, and the keyword of a control class.
#include <string>

#include "platform/core/win32types.h"

class CDialogStyleNames {
public:
    // The names of a dialog's (class ordinal 0) or a control's style bits, joined by "|"; empty for a
    // class without names.
    static std::string GetStyleNames(DWORD style, int classOrdinal);
    static std::string GetExStyleNames(DWORD exStyle);
    // The script keyword of a control of a predefined class (CONTROL for the others).
    static std::string GetClassKeyword(int classOrdinal, DWORD style);
};
