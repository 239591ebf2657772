#include "platform/nls/nls.h"

#include <atomic>

namespace {
std::atomic<UINT> g_systemCodePage{1252};
}

namespace nls {

UINT GetSystemCodePage() { return g_systemCodePage.load(); }

void SetSystemCodePage(UINT codePage) {
    // CP_ACP would make the system page refer to itself; keep the current one.
    if (codePage == CP_ACP || codePage == CP_OEMCP) return;
    g_systemCodePage.store(codePage);
}

UINT ResolveCodePage(UINT codePage) { return codePage == CP_ACP ? GetSystemCodePage() : codePage; }

bool IsDbcsCodePage(UINT codePage) {
    switch (ResolveCodePage(codePage)) {
    case 932: case 936: case 949: case 950: case 1361:
        return true;
    default:
        return false;
    }
}

} // namespace nls

bool IsDBCSLeadByteEx(UINT codePage, BYTE b) {
    switch (nls::ResolveCodePage(codePage)) {
    case 932: // Shift-JIS
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: // GBK
    case 949: // Unified Hangul
    case 950: // Big5
        return b >= 0x81 && b <= 0xFE;
    case 1361: // Johab
        return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default:
        return false;
    }
}

bool IsDBCSLeadByte(BYTE b) { return IsDBCSLeadByteEx(CP_ACP, b); }
