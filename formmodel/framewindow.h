#pragma once
// The window a frame object describes, as the frame object sees it: the three box and border style bits,
// the context-help button, the client size and the title of its active document. The Qt frames
// implement it (formmodel/ui/mdiframewindow.h).
#include <string>

#include "platform/core/win32types.h"

constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;

class IFormFrameWindow {
public:
    virtual ~IFormFrameWindow() = default;
    virtual BOOL IsMaximized() const = 0;
    // The window's style bits among WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_THICKFRAME and WS_MAXIMIZE.
    virtual DWORD GetStyle() const = 0;
    virtual void ModifyStyle(DWORD remove, DWORD add) = 0;
    // WS_EX_CONTEXTHELP or 0.
    virtual DWORD GetExStyle() const = 0;
    virtual void ModifyExStyle(DWORD remove, DWORD add) = 0;
    // Sizes the window so that its client area is width by height (the window's own frame added).
    virtual void SetClientSize(int width, int height, UINT positionFlags) = 0;
    // The title of the window's active document; FALSE when it has none.
    virtual BOOL SetDocumentTitle(const std::string& title) = 0;
    // The form frame's display of the form size (none in this system).
    virtual void ShowFormSize() = 0;
};
