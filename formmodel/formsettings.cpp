/*
 * Zeroes the two LOGFONT members, which have no initializers, and serves one function-local static
 * instance.
 */
#include "formmodel/formsettings.h"

#include <cstring>

CFormSettings::CFormSettings() {
    std::memset(&DefaultObjectFont, 0, sizeof DefaultObjectFont);
    std::memset(&DefaultFixedFont, 0, sizeof DefaultFixedFont);
}

CFormSettings* GetFormSettings() {
    static CFormSettings settings;
    return &settings;
}
