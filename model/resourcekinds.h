#pragma once
// One description per resource kind: what the program's parts need to know of a kind besides its own
// class (its name, its mask bit, the list a project file keeps it under, its workspace picture, its
// column in the statistics, the settings switches that select it, and how an empty one is made). The
// table is the one list of kinds; the store, the project file, the passes, the export, the workspace
// and the statistics read it instead of keeping lists of their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "model/resourcekey.h"
#include "model/settingswitches.h"

class CResourceObject;

// Selection of resource kinds for iteration and counting: one bit per kind, and the conditional list.
enum CResourceKindMask : std::uint32_t {
    RK_DIALOGS = 0x0001,
    RK_DLGINITS = 0x0002,
    RK_DEFINES = 0x0004,
    RK_MENUS = 0x0008,
    RK_STRINGS = 0x0010,
    RK_VERSIONS = 0x0020,
    RK_USER = 0x0040,
    RK_BITMAPS = 0x0080,
    RK_CURSORS = 0x0100,
    RK_ICONS = 0x0200,
    RK_ACCELERATORS = 0x0400,
    RK_CONDITIONAL = 0x1000,
    RK_ALL = 0xFFFF,
    RK_ALL_UNCONDITIONAL = 0xEFFF,
};

// The 16 by 16 pictures of the kinds in the workspace tree.
enum CResourceKindPicture : unsigned {
    IDB_KIND_ACCELERATOR = 3063,
    IDB_KIND_BITMAP = 3064,
    IDB_KIND_CURSOR = 3066,
    IDB_KIND_DIALOG = 3067,
    IDB_KIND_DLGINIT = 3068,
    IDB_KIND_HASH_DEFINE = 3070,
    IDB_KIND_ICON = 3071,
    IDB_KIND_MENU = 3074,
    IDB_KIND_USER = 3075,
    IDB_KIND_STRING_TABLE = 3082,
    IDB_KIND_VERSION = 3084,
};

struct CResourceKindInfo {
    ResourceTypeCode type;
    // The run-time class name of the kind's resources, which a project file stores with each body.
    const char* className;
    unsigned nameId;    // the display name in the string table ("Menus", "Dialogs", ...)
    std::uint32_t mask; // its RK_ bit
    // The name of the kind's list in a project file; null where the resources are kept in one list
    // per type name (user-defined resources).
    const char* listName;
    unsigned picture; // its IDB_KIND_ picture
    // The kind's column in the statistics word grid (after "File" and "Total") and its heading.
    int statsColumn;
    unsigned statsHeadingId;
    // "RC Output": the written script takes the kind's translations; none: the kind is never replaced
    // in a script (images are written as files).
    std::optional<SettingSwitchId> scriptOutput;
    // "Binary Output": a written module takes the kind's translations.
    SettingSwitchId binaryOutput;
    // "PseudoTranslating": the kind is pseudo-translated; none: always.
    std::optional<SettingSwitchId> pseudoTranslating;
    // "Updating": an update takes the kind's translations over; the Log line that begins its turn (0:
    // none, the kind goes on in the turn of the kind updated before it); and whether an update matches
    // its resources by their data over the whole list (images) instead of by their identifiers.
    SettingSwitchId updating;
    unsigned updatingMessageId;
    bool updatedByData;
    // An empty resource of the kind, as a project file's reader fills it: in the arena in force (see
    // CArenaScope), else on the heap.
    std::unique_ptr<CResourceObject> (*create)();
};

// Every kind, in type-code order (the description of code n stands at index n).
std::span<const CResourceKindInfo> GetResourceKinds();
// The description of a type code; null for TypeNone and codes no kind has.
const CResourceKindInfo* FindResourceKind(int typeCode);
// The description of the kind whose resources have the run-time class name; null for none.
const CResourceKindInfo* FindResourceKindOfClass(std::string_view className);
// The mask bit of a type code; 0 for codes no bit selects.
std::uint32_t KindMaskOfType(int typeCode);

// Whether a table of type codes that orders the kinds for a part of the program holds each kind's code
// once (other entries stand for lists of no kind); a part checks its table with it when it is built.
template <std::size_t N> constexpr bool HoldsEveryKindOnce(const int (&codes)[N]) {
    for (int code = 0; code < int(TypeNone); ++code) {
        int found = 0;
        for (const int entry : codes)
            found += entry == code;
        if (found != 1) return false;
    }
    return true;
}
