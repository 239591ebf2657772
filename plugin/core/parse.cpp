// Enumeration of a module's resources into record trees, and writing record trees back.
#include <cstdint>
#include <cstdio>

#include "platform/core/win32restypes.h"
#include "plugin/core/heap.h"
#include "plugin/core/moduleio.h"
#include "plugin/core/parse.h"
#include "plugin/core/problem.h"
#include "plugin/records/records.h"

namespace kestrum {
namespace {

struct TypeName {
    WORD id;
    const char* name;
};
// Scanned from the top by FindResourceTypeName; an id without an entry gives no name, and AddType
// then shows the bare number.
constexpr TypeName kResourceTypeNames[] = {
    {RT_CURSOR, "Cursor"},
    {RT_BITMAP, "Bitmap"},
    {RT_ICON, "Icon"},
    {RT_MENU, "Menu"},
    {RT_DIALOG, "Dialog"},
    {RT_STRING, "Stringtable"},
    {7, "Font Dir"},
    {8, "Font"},
    {RT_ACCELERATOR, "Accelerator"},
    {10, "Raw data"},
    {11, "Message Table"},
    {RT_GROUP_CURSOR, "Cursor (group)"},
    {RT_GROUP_ICON, "Icon (group)"},
    {RT_VERSION, "VersionInfo"},
    {17, "Dlg Include"},
    {19, "Plug and play"},
    {20, "VXD Resources"},
    {21, "Cursor (animated)"},
    {22, "Icon (animated)"},
    {23, "HTML text"},
    {RT_DLGINIT, "DlgInit"},
    {RT_TOOLBAR, "Toolbar"},
};

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The cast matches the signed `%d`; 16 characters hold any 32-bit int with its sign and
// terminator.
std::string Decimal(unsigned number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(number));
    return text;
}

// Links a new type at the end of the container's list and fills it from the id. A named type keeps
// `m_nType` at 0, the same value ParseModule passes to CreateRecordForType for named types.
// Without `withDisplay` the display text is left as constructed.
CResWin32Type* AddType(CContainerWin32& container, const CResId& id, bool withDisplay) {
    auto* type = new CResWin32Type;
    type->m_pParseContainer = &container;
    type->m_pContainer = &container;
    container.m_lstTypes.AddTail(type);
    type->m_bNumeric = id.m_bNumeric;
    if (id.m_bNumeric) {
        type->m_nId = id.m_nId;
        type->m_nType = id.m_nId;
        if (withDisplay) {
            const char* name = FindResourceTypeName(id.m_nId);
            type->m_strDisplay = name ? name : Decimal(id.m_nId);
        }
    } else {
        type->m_strName = id.m_strName;
        type->m_nType = 0;
        if (withDisplay) type->m_strDisplay = Quoted(id.m_strName);
    }
    return type;
}

// Needs a type that already has its parse container, as AddType leaves it: the item copies that
// pointer, and ReadForRewrite later reaches the container's flags through it.
CResWin32Item* AddItem(CResWin32Type& type, const CResId& id) {
    auto* item = new CResWin32Item;
    item->m_pParseContainer = type.m_pParseContainer;
    type.m_lstItems.AddTail(item);
    item->m_pType = &type;
    item->m_bNumeric = id.m_bNumeric;
    if (id.m_bNumeric) {
        item->m_nId = id.m_nId;
        item->m_strDisplay = Decimal(id.m_nId);
    } else {
        item->m_strName = id.m_strName;
        item->m_strDisplay = Quoted(id.m_strName);
    }
    return item;
}

// PARSE_ANY_LANGUAGE wins over the other tests. Otherwise the primary languages must match, and
// the sublanguages too unless PARSE_IGNORE_SUBLANGUAGE is set. With 0x0409 wanted, 0x0809 has the
// same primary language 0x09 but sublanguage 2 instead of 1, so it passes only with that flag.
bool LanguageAccepted(DWORD flags, DWORD wanted, WORD language) {
    if (flags & PARSE_ANY_LANGUAGE) return true;
    const WORD want = WORD(wanted & 0xFFFF);
    if (PRIMARYLANGID(language) != PRIMARYLANGID(want)) return false;
    return (flags & PARSE_IGNORE_SUBLANGUAGE) || SUBLANGID(language) == SUBLANGID(want);
}

// Takes the record out of its item and deletes it.
void DropRecord(CResWin32Item& item, CResWin32Base* record) {
    // The list is emptied and refilled with the other records in their old order, so that it no
    // longer points at the record when that is deleted.
    std::vector<CResWin32Base*> keep;
    for (CResWin32Base* r : item.m_lstRecords)
        if (r != record) keep.push_back(r);
    item.m_lstRecords.RemoveAll();
    for (CResWin32Base* r : keep)
        item.m_lstRecords.AddTail(r);
    delete record;
}

// The flag is the container's, so it holds for the whole module; an item without a container
// counts as not being rewritten.
bool ReadForRewrite(const CResWin32Item& item) {
    return item.m_pParseContainer && (item.m_pParseContainer->m_nFlags & PARSE_FOR_REWRITE);
}

// Creates the record, links and loads it. On a decoding failure the record is dropped again (it would
// be written back damaged) and the reason is returned in `problem`; a module read to be rewritten keeps
// the resource's bytes instead, in a raw record that is returned as loaded.
CResourceWin32* LoadRecord(CResourceWin32* record, CResWin32Item& item, const CResId& name, WORD language,
                           const BYTE* data, DWORD size, std::string& problem) {
    // Language and code page have to be in place before Load, because decoders such as
    // CStringRes::LoadBlock convert their texts with the record's code page.
    record->m_nLanguage = language;
    if (ReadForRewrite(item)) record->m_nCodePage = kRecordCodePageUtf8;
    record->m_pItem = &item;
    item.m_lstRecords.AddTail(record);
    // Discards a reason left by an earlier decoder on this thread; otherwise a decoder that fails
    // without giving one would be reported with the old text.
    TakeDecodeProblem();
    if (record->Load(name, data, size)) return record;
    problem = TakeDecodeProblem();
    // Worked out before DropRecord, which deletes the record whose kind is asked here. A record
    // that is raw already is left out, since a second raw record would only repeat the same load.
    const bool keepBytes = ReadForRewrite(item) && record->Kind() != RecordKind::Raw;
    DropRecord(item, record);
    if (!keepBytes) return nullptr;
    auto* raw = new CResourceWin32;
    raw->m_nLanguage = language;
    raw->m_pItem = &item;
    item.m_lstRecords.AddTail(raw);
    // The result needs no check: the raw loader returns TRUE whatever the bytes are. `problem`
    // stays filled, so the caller gets both a record and the reason it was not decoded.
    raw->Load(name, data, size);
    return raw;
}

// Walks types, names and languages, building the tree and one report entry per resource that is
// not a single icon or cursor image. A module that cannot be opened leaves its container empty,
// with no entry to say so.
void ParseModule(CContainerWin32& container, const std::string& path) {
    CModuleReader module;
    if (!module.Open(path)) return;
    for (const CResId& typeId : module.Types()) {
        CResWin32Type* type = AddType(container, typeId, true);
        for (const CResId& nameId : module.Names(typeId)) {
            CResWin32Item* item = AddItem(*type, nameId);
            for (WORD language : module.Languages(typeId, nameId)) {
                // Single icon and cursor images get no report entry and skip the language test, so
                // they are loaded in every language, even when the groups that refer to them are
                // filtered.
                const bool image =
                    typeId.m_bNumeric && (typeId.m_nId == RT_CURSOR || typeId.m_nId == RT_ICON);
                CParseReportEntry* entry = nullptr;
                if (!image) {
                    entry = new CParseReportEntry;
                    entry->m_strFile = container.m_strPath;
                    // Groups are reported under the plain names, not as the "Icon (group)" and
                    // "Cursor (group)" that the type's display text holds.
                    if (typeId.m_bNumeric && typeId.m_nId == RT_GROUP_ICON)
                        entry->m_strType = "Icon";
                    else if (typeId.m_bNumeric && typeId.m_nId == RT_GROUP_CURSOR)
                        entry->m_strType = "Cursor";
                    else
                        entry->m_strType = type->m_strDisplay;
                    entry->m_strName = item->m_strDisplay;
                    entry->m_nLanguage = language;
                    // The two flags together tell the outcome: parsed 0 and valid 1 is a resource
                    // passed over for its language, 0 and 0 one that could not be read or decoded,
                    // 1 and 1 one that has a record.
                    entry->m_bParsed = 0;
                    entry->m_bValid = 1;
                    // Linked ahead of the language test, so that resources passed over are listed
                    // too.
                    if (container.m_pResults) container.m_pResults->m_lstReport.AddTail(entry);
                    if (!LanguageAccepted(container.m_nFlags, container.m_nLanguage, language)) continue;
                    // Counts as invalid from here until a record is loaded; each `continue` below
                    // relies on this.
                    entry->m_bValid = 0;
                }
                const BYTE* data = nullptr;
                DWORD size = 0;
                // An empty resource is treated like an unreadable one: the item gets no record,
                // and the entry stays invalid without a problem text.
                if (!module.Read(typeId, nameId, language, data, size) || size == 0) continue;
                CResourceWin32* record = CreateRecordForType(typeId.m_bNumeric ? typeId.m_nId : 0, true);
                record->m_pReportEntry = entry;
                std::string problem;
                CResourceWin32* loaded = LoadRecord(record, *item, nameId, language, data, size, problem);
                if (entry) entry->m_strProblem = problem;
                if (!loaded) continue;
                // Set again because `loaded` may be the raw record that LoadRecord put in place of
                // the one linked above.
                loaded->m_pReportEntry = entry;
                loaded->m_bLoaded = 1;
                if (entry) {
                    entry->m_bParsed = 1;
                    entry->m_bValid = 1;
                }
            }
        }
    }
}

// Lists every type of the module but fills only some. Other numeric types stay without display
// text or items, and named types get their items but no records. There is no language filter and
// no report.
void ParseModuleImages(CContainerWin32& container, const std::string& path) {
    CModuleReader module;
    if (!module.Open(path)) return;
    for (const CResId& typeId : module.Types()) {
        const bool wanted = !typeId.m_bNumeric || typeId.m_nId == RT_CURSOR || typeId.m_nId == RT_ICON ||
                            typeId.m_nId == RT_GROUP_CURSOR || typeId.m_nId == RT_GROUP_ICON;
        CResWin32Type* type = AddType(container, typeId, wanted);
        if (!wanted) continue;
        for (const CResId& nameId : module.Names(typeId)) {
            CResWin32Item* item = AddItem(*type, nameId);
            if (!typeId.m_bNumeric) continue;
            for (WORD language : module.Languages(typeId, nameId)) {
                const BYTE* data = nullptr;
                DWORD size = 0;
                if (!module.Read(typeId, nameId, language, data, size) || size == 0) continue;
                // The reduced parse changes nothing for the four types that get here: each gives
                // the same class either way.
                CResourceWin32* record = CreateRecordForType(typeId.m_nId, false);
                std::string problem;
                // The result is not needed, as LoadRecord has already linked a good record; a
                // failed one leaves the item without a record for that language, and its reason is
                // dropped.
                LoadRecord(record, *item, nameId, language, data, size, problem);
            }
        }
    }
}

// Rebuilds the id the module was read with. It goes by `m_bNumeric` and not by `m_nType`, which is
// 0 for every named type AddType makes.
CResId TypeArgument(const CResWin32Type& type) {
    return type.m_bNumeric ? CResId(type.m_nId) : CResId(type.m_strName);
}

CResId NameArgument(const CResWin32Item& item) {
    return item.m_bNumeric ? CResId(item.m_nId) : CResId(item.m_strName);
}

} // namespace

const char* FindResourceTypeName(unsigned type) {
    for (const TypeName& entry : kResourceTypeNames)
        if (entry.id == type) return entry.name;
    return nullptr;
}

// The caller owns the new record until LoadRecord links it into an item.
CResourceWin32* CreateRecordForType(unsigned type, bool fullParse) {
    switch (type) {
    case RT_CURSOR:
        return new CCursorWin32;
    case RT_BITMAP:
        return fullParse ? static_cast<CResourceWin32*>(new CBitmapWin32) : new CResourceWin32;
    case RT_ICON:
        return new CIconWin32;
    case RT_MENU:
        return fullParse ? static_cast<CResourceWin32*>(new CMenuWin32) : new CResourceWin32;
    case RT_DIALOG:
        return fullParse ? static_cast<CResourceWin32*>(new CDialogWin32) : new CResourceWin32;
    case RT_STRING:
        return fullParse ? static_cast<CResourceWin32*>(new CStringRes) : new CResourceWin32;
    case RT_ACCELERATOR:
        return fullParse ? static_cast<CResourceWin32*>(new CAcceleratorWin32) : new CResourceWin32;
    case RT_GROUP_CURSOR:
        return new CGroupCursorWin32;
    case RT_GROUP_ICON:
        return new CGroupIconWin32;
    case RT_VERSION:
        return fullParse ? static_cast<CResourceWin32*>(new CVersionWin32) : new CResourceWin32;
    case RT_DLGINIT:
        return fullParse ? static_cast<CResourceWin32*>(new CDlgInitWin32) : new CResourceWin32;
    // Takes named types (0) and also numbers that have a display name but no class here, such as
    // 23, "HTML text".
    default:
        return new CResourceWin32;
    }
}

namespace {

// What became of one record in its module's update.
enum class RecordUpdate {
    Taken,   // the update holds the record
    Refused, // the update refused it: the module is left as it was
    Abort,   // stop the whole write
};

void TakeUpdateError(const CModuleUpdater& update, std::string* error) {
    if (error) *error = update.Error();
}

// One update per listed container's module (begun with `deleteExisting`) that `apply(update, type,
// item, record)` fills record by record, committed when every record was taken. FALSE when a module
// could not be updated or a record asked to abort (which discards that module's update and stops).
template <class Apply>
BOOL UpdateModules(T_LST_RES_CONTAINER* list, bool deleteExisting, std::string* error, Apply apply) {
    if (!list) return TRUE;
    BOOL result = TRUE;
    for (CContainerBase* base : *list) {
        // Skips null entries as well as containers of another class.
        auto* container = dynamic_cast<CContainerWin32*>(base);
        if (!container) continue;
        CModuleUpdater update;
        // A module that cannot be begun does not stop the others; it only turns the final result
        // to FALSE.
        if (!update.Begin(container->m_strPath, deleteExisting)) {
            TakeUpdateError(update, error);
            result = FALSE;
            continue;
        }
        bool failed = false;
        for (CResWin32Type* type : container->m_lstTypes) {
            if (!type) continue;
            for (CResWin32Item* item : type->m_lstItems) {
                if (!item) continue;
                for (CResWin32Base* record : item->m_lstRecords) {
                    if (!record) continue;
                    const RecordUpdate outcome = apply(update, *type, *item, *record);
                    if (outcome == RecordUpdate::Abort) {
                        // Only this module's update is discarded: modules earlier in the list are
                        // already committed, and later ones are not touched. `error` is not
                        // written on this path.
                        update.End(true);
                        return FALSE;
                    }
                    // After a refusal the remaining records are still offered, but nothing of this
                    // module is committed.
                    failed = failed || outcome == RecordUpdate::Refused;
                }
            }
        }
        if (failed) {
            // The text is taken before End, which is a further call on the same updater and might
            // replace it. A later module's failure overwrites it in turn.
            TakeUpdateError(update, error);
            update.End(true);
            result = FALSE;
        } else if (!update.End(false)) {
            TakeUpdateError(update, error);
            result = FALSE;
        }
    }
    return result;
}

// Encodes the record, growing the buffer as long as its encoder asks; nullptr (and the buffer freed)
// when the write must stop.
BYTE* EncodeRecord(CResWin32Base& record, CPrivateHeap& heap, BYTE*& buffer, DWORD& size) {
    for (;;) {
        // Reset on each round, so that a retry never sees the block of the round before.
        buffer = nullptr;
        size = 0;
        const UINT bits = record.Build(&buffer, &size, &heap);
        if (bits & BUILD_FREE_BUFFER) {
            heap.Free(buffer);
            buffer = nullptr;
        }
        if (bits & BUILD_ABORT) {
            heap.Free(buffer);
            return nullptr;
        }
        if (bits & BUILD_DONE) break;
        // An answer that asks for nothing more would loop for ever: stop the write.
        if (!(bits & BUILD_RETRY_LARGER)) return nullptr;
        // The retry count lives in the record, where encoders such as CStringRes::BuildBlock pass
        // it to BuildGrowing; without the increment the next round would ask for the same again.
        ++record.m_nRetry;
    }
    // The data begins at the first address in the block divisible by 4: for a block at 0x1002,
    // (0x1002 + 3) & ~3 is 0x1004, so the result is `buffer` + 2. `buffer` itself keeps the
    // address that must be freed.
    const auto address = reinterpret_cast<std::uintptr_t>(buffer);
    return buffer + (((address + 3) & ~std::uintptr_t(3)) - address);
}

WORD RecordLanguage(const CResWin32Base& record) {
    return WORD(record.m_nLanguage & 0xFFFF);
}

} // namespace

// Begins each update with `deleteExisting` set, so the trees must hold everything the module is to
// keep. This is why a parse for rewriting keeps undecodable resources as raw records. One heap
// serves all records, each block being freed before the next record is encoded.
BOOL WriteRecordTrees(T_LST_RES_CONTAINER* list, std::string* error) {
    CPrivateHeap heap(0);
    return UpdateModules(list, true, error,
                         [&heap](CModuleUpdater& update, const CResWin32Type& type, const CResWin32Item& item,
                                 CResWin32Base& record) {
                             BYTE* buffer = nullptr;
                             DWORD size = 0;
                             const BYTE* start = EncodeRecord(record, heap, buffer, size);
                             if (!start) return RecordUpdate::Abort;
                             const bool taken = update.Update(TypeArgument(type), NameArgument(item),
                                                              RecordLanguage(record), start, size);
                             // Frees the block by its own address; `start` may lie up to three
                             // bytes into it.
                             heap.Free(buffer);
                             return taken ? RecordUpdate::Taken : RecordUpdate::Refused;
                         });
}

// Begins without deleting what exists, so only the resources found in the trees are removed.
// Nothing is encoded, so no record can abort the run: a refusal discards that module's update and
// the next module follows.
BOOL DeleteRecordResources(T_LST_RES_CONTAINER* list, std::string* error) {
    return UpdateModules(list, false, error,
                         [](CModuleUpdater& update, const CResWin32Type& type, const CResWin32Item& item,
                            CResWin32Base& record) {
                             return update.Update(TypeArgument(type), NameArgument(item),
                                                  RecordLanguage(record), nullptr, 0)
                                        ? RecordUpdate::Taken
                                        : RecordUpdate::Refused;
                         });
}

namespace {

// Empties the results, then gives each named module a new container of the results to `parse`.
template <class Parse>
void ParseEachModule(CParseResults& results, const std::vector<std::string>& files, Parse parse) {
    results.Clear();
    for (const std::string& path : files) {
        // Empty paths get no container, so containers and `files` need not match by index:
        // "a.dll", "", "b.dll" gives two containers.
        if (path.empty()) continue;
        auto* container = new CContainerWin32;
        container->m_pResults = &results;
        container->m_strPath = path;
        // Linked before parsing, so a module that fails to open still appears in the results, as
        // an empty container.
        results.m_lstContainers.AddTail(container);
        parse(*container, path);
    }
}

} // namespace

void ParseFiles(CParseResults& results, const std::vector<std::string>& files, DWORD language,
                DWORD language2, DWORD flags) {
    ParseEachModule(results, files, [&](CContainerWin32& container, const std::string& path) {
        // Set before ParseModule runs, since the language test and ReadForRewrite read them from
        // the container. The test compares with `m_nLanguage` alone; `m_nLanguage2` is only stored
        // here.
        container.m_nLanguage = language;
        container.m_nLanguage2 = language2;
        container.m_nFlags = flags;
        ParseModule(container, path);
    });
}

// Languages and flags stay as the container's constructor leaves them.
void ParseIconsAndCursors(CParseResults& results, const std::vector<std::string>& files) {
    ParseEachModule(results, files, ParseModuleImages);
}

} // namespace kestrum
