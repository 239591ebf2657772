/*
 * Keeps the descriptions of all resource kinds in one constant table and answers lookups from it.
 * A type code is used directly as the index, which a compile-time check of the order makes
 * possible; a class name is searched for row by row. Each row also carries a function that makes
 * an empty resource, in the current arena or on the heap. Rows can share a settings switch, as
 * dialogs and DLGINIT resources do, so a switch does not identify a kind.
 */
#include "model/resourcekinds.h"

#include <type_traits>

#include "model/accel.h"
#include "model/arenascope.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "resources/stringids.h"

namespace {

// A resource of kind T in the arena in force (see CArenaScope), else on the heap.
template <class T, class... Args> std::unique_ptr<CResourceObject> MakeWhereInForce(const Args&... args) {
    // Both ways return the same pointer type, so the caller need not know where the object lies.
    // The arena is looked up at each call, so the scope must be in force when the resource is
    // made, not when the table is set up.
    if (CArena* arena = CArenaScope::Current())
        return std::unique_ptr<CResourceObject>(CResourceObject::MakeInArena<T>(*arena, args...));
    return std::make_unique<T>(args...);
}

// An empty resource of kind T: not conditional, no identifier (nor text or type name).
template <class T> std::unique_ptr<CResourceObject> MakeEmpty() {
    // Kinds differ in whether their constructor takes one text or two after the number. The choice
    // is made at compile time, and the call that does not fit the kind is never instantiated.
    const CTextPiece none;
    if constexpr (std::is_constructible_v<T, int, const CTextPiece&, const CTextPiece&>)
        return MakeWhereInForce<T>(0, none, none);
    else
        return MakeWhereInForce<T>(0, none);
}

namespace out = switches::RcOutput;
namespace bin = switches::BinaryOutput;
namespace pseudo = switches::PseudoTranslating;
namespace upd = switches::Updating;
// Its meaning depends on the column: under scriptOutput the kind is left out of scripts, under
// pseudoTranslating no switch can turn the kind off.
constexpr std::nullopt_t kNone = std::nullopt;

// clang-format off
constexpr CResourceKindInfo kKinds[] = {
    {TypeMenu, "CMenuResource", IDS_RESOURCES_MENUS, RK_MENUS, "menus", IDB_KIND_MENU,
     9, IDS_STATS_COL_MENUS, out::Menus, bin::Menus, pseudo::Menus, upd::Menus, IDS_UPDATING_MENUS, false,
     MakeEmpty<CMenuResource>},
    {TypeDialog, "CDialogResource", IDS_RESOURCES_DIALOGS, RK_DIALOGS, "dialogs", IDB_KIND_DIALOG,
     5, IDS_STATS_COL_DIALOGS, out::Dialogs, bin::Dialogs, pseudo::Dialogs, upd::Dialogs,
     IDS_UPDATING_DIALOGS, false, MakeEmpty<CDialogResource>},
    {TypeStringTable, "CStringTableString", IDS_RESOURCES_STRING_TABLE, RK_STRINGS, "strings",
     IDB_KIND_STRING_TABLE, 10, IDS_STATS_COL_STRINGS, out::StringTables, bin::StringTables,
     pseudo::StringTables, upd::StringTables, IDS_UPDATING_STRING_TABLE_ENTRIES, false,
     MakeEmpty<CStringTableString>},
    {TypeUserResource, "CUserResource", IDS_RESOURCES_USER_RESOURCES, RK_USER, nullptr, IDB_KIND_USER,
     12, IDS_STATS_COL_USER_RESOURCES, out::UserResources, bin::UserResources, pseudo::UserResources,
     upd::UserResources, IDS_UPDATING_OTHER_RESOURCES, false, MakeEmpty<CUserResource>},
    {TypeVersionInfo, "CVersionInfoResource", IDS_RESOURCES_VERSION, RK_VERSIONS, "versions",
     IDB_KIND_VERSION, 11, IDS_STATS_COL_VERSION_INFO, out::VersionInfo, bin::VersionInfo,
     pseudo::VersionInfo, upd::VersionInfo, IDS_UPDATING_VERSION_INFO, false,
     MakeEmpty<CVersionInfoResource>},
    {TypeHashDefine, "CHashDefineResource", IDS_RESOURCES_HASH_DEFINED_TEXT, RK_DEFINES, "defines",
     IDB_KIND_HASH_DEFINE, 7, IDS_STATS_COL_HASH_DEFINES, out::Defines, bin::StringTables,
     pseudo::Defines, upd::Defines, IDS_UPDATING_DEFINE_TEXT, false,
     MakeEmpty<CHashDefineResource>},
    {TypeDlgInit, "CDlgInitResource", IDS_RESOURCES_DIALOG_INITIALIZATION, RK_DLGINITS, "dlginits",
     IDB_KIND_DLGINIT, 6, IDS_STATS_COL_DIALOG_INITS, out::Dialogs, bin::Dialogs, pseudo::Dialogs,
     upd::Dialogs, 0, false, MakeEmpty<CDlgInitResource>},
    {TypeBitmap, "CBitmapResource", IDS_RESOURCES_BITMAPS, RK_BITMAPS, "bitmaps", IDB_KIND_BITMAP,
     3, IDS_STATS_COL_BITMAPS, kNone, bin::Graphics, kNone, upd::Graphics, 0, true,
     MakeEmpty<CBitmapResource>},
    {TypeCursor, "CCursorResource", IDS_RESOURCES_CURSORS, RK_CURSORS, "cursors", IDB_KIND_CURSOR,
     4, IDS_STATS_COL_CURSORS, kNone, bin::Graphics, kNone, upd::Graphics, 0, true,
     MakeEmpty<CCursorResource>},
    {TypeIcon, "CIconResource", IDS_RESOURCES_ICONS, RK_ICONS, "icons", IDB_KIND_ICON,
     8, IDS_STATS_COL_ICONS, kNone, bin::Graphics, kNone, upd::Graphics, 0, true,
     MakeEmpty<CIconResource>},
    {TypeAccelerator, "CAccelResource", IDS_RESOURCES_ACCELERATORS, RK_ACCELERATORS, "accelerators",
     IDB_KIND_ACCELERATOR, 2, IDS_STATS_COL_ACCELERATORS, out::Accelerators, bin::Accelerators, kNone,
     upd::Accelerators, 0, false, MakeEmpty<CAccelResource>},
};
// clang-format on

constexpr bool InTypeCodeOrder() {
    // If the rows of menus and dialogs were swapped, index 0 would hold code 1 and the build would
    // stop.
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].type != int(i)) return false;
    // TypeNone is 11, one past the last kind, so a new code placed before it also needs a new row.
    return std::size(kKinds) == TypeNone;
}
static_assert(InTypeCodeOrder(), "one description per type code, at the index of its code");

} // namespace

std::span<const CResourceKindInfo> GetResourceKinds() {
    // The view refers to static data and stays valid for the whole run.
    return kKinds;
}

const CResourceKindInfo* FindResourceKind(int typeCode) {
    // Codes such as -1 and TypeNone (11) end here, so callers must expect null.
    if (typeCode < 0 || typeCode >= int(std::size(kKinds))) return nullptr;
    return &kKinds[typeCode];
}

const CResourceKindInfo* FindResourceKindOfClass(std::string_view className) {
    // Compares the characters, not the pointers, and upper and lower case count as different.
    for (const CResourceKindInfo& kind : kKinds)
        if (className == kind.className) return &kind;
    return nullptr;
}

std::uint32_t KindMaskOfType(int typeCode) {
    const CResourceKindInfo* kind = FindResourceKind(typeCode);
    // The bit does not follow from the code: TypeDlgInit is 6 but its mask is 0x0002. An unknown
    // code gives 0, which matches nothing when tested against a selection.
    return kind ? kind->mask : 0;
}
