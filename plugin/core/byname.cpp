// Creation of empty records and lists by class name, for the program's writers.
#include <cstring>
#include <new>

#include "plugin/core/parse.h"

namespace kestrum {

// The address comes back as a bare void*, so the caller must cast it to exactly the class built
// for that name, and must delete it through that type too. A null result means only that memory
// ran out; an unknown name is not reported.
void* CreateObjectByName(const std::string& name) {
    // Compared in this order, exactly; the first match wins, anything else is a generic record.
    if (name == "RT_VERSION") return new (std::nothrow) CVersionWin32;
    if (name == "KEYDATA") return new (std::nothrow) KEYDATA;
    if (name == "T_LST_KEYDATA") return new (std::nothrow) T_LST_KEYDATA;
    if (name == "RT_STRING") return new (std::nothrow) CStringRes;
    if (name == "RT_MENU") return new (std::nothrow) CMenuWin32;
    if (name == "RT_DIALOG") return new (std::nothrow) CDialogWin32;
    if (name == "RT_BITMAP") return new (std::nothrow) CBitmapWin32;
    // Makes the same class as "RT_DLGINIT" below, so a change to one of the two lines belongs in
    // the other as well.
    if (name == "240") return new (std::nothrow) CDlgInitWin32;
    if (name == "CContainerWin32") {
        auto* container = new (std::nothrow) CContainerWin32;
        // The nothrow form of new gives null instead of throwing, hence the test before the path
        // is set.
        if (container) container->m_strPath = "INIT";
        return container;
    }
    if (name == "CResWin32Type") return new (std::nothrow) CResWin32Type;
    if (name == "CResWin32Item") return new (std::nothrow) CResWin32Item;
    if (name == "CONTROL") return new (std::nothrow) CONTROL;
    if (name == "MENUITEM") return new (std::nothrow) MENUITEM;
    if (name == "T_LST_MENUITEM") return new (std::nothrow) T_LST_MENUITEM;
    if (name == "T_LST_RES_CONTAINER") return new (std::nothrow) T_LST_RES_CONTAINER;
    if (name == "CStringRes") return new (std::nothrow) CStringRes;
    if (name == "CStringItem") return new (std::nothrow) CStringItem;
    if (name == "RT_GROUP_ICON") return new (std::nothrow) CGroupIconWin32;
    if (name == "RT_GROUP_CURSOR") return new (std::nothrow) CGroupCursorWin32;
    if (name == "RT_ICON") return new (std::nothrow) CIconWin32;
    if (name == "RT_CURSOR") return new (std::nothrow) CCursorWin32;
    if (name == "RT_DLGINIT") return new (std::nothrow) CDlgInitWin32;
    if (name == "RT_ACCELERATOR") return new (std::nothrow) CAcceleratorWin32;
    // Also reached by an empty name or one in another case: "rt_menu" gives a CResourceWin32, not
    // a CMenuWin32.
    return new (std::nothrow) CResourceWin32;
}

} // namespace kestrum
