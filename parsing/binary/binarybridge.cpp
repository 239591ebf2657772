// The import of binary modules: the run driver (plug-in binding, walk of the record tree, removal of
// the modules that leave the import) and the conversion of every record kind into a resource. The
// export and the report are classes of their own.
#include "parsing/binary/binarybridge.h"

#include <algorithm>
#include <cstring>

#include "model/accel.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/graphic.h"
#include "model/graphicresource.h"
#include "model/logging.h"
#include "model/menu.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/stringtable.h"
#include "model/textfuncs.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/binary/binaryexport.h"
#include "parsing/binary/binaryreport.h"
#include "parsing/binary/dialogstyles.h"
#include "platform/com/com.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "platform/core/win32restypes.h"
#include "plugin/records/iparse.h"
#include "resources/stringids.h"

namespace {

// Built byte by byte, low byte first, so p needs no alignment: bytes 34 12 (hex) give 0x1234. The
// caller has to make sure that two bytes are there.
WORD ReadWord(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}
// Each byte is widened to DWORD before its shift, so a top byte of 0x80 or more does not land in
// the sign bit of an int. Four bytes must be readable at p.
DWORD ReadDword(const BYTE* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
// The counterpart of ReadWord: the low byte goes first, whatever the alignment of p.
void PutWord(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
// Writes four bytes, low byte first; the caller provides the room for them.
void PutDword(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(v >> (8 * i));
}

void ShowMessage(const CRunContext& context, unsigned id) {
    // A run without prompts gets no message; the caller's return value alone tells of the failure.
    if (CPrompts* prompts = context.Prompts()) prompts->MessageBox(LoadResString(id), MB_OK);
}

// The report entry of a record (every record kind derives from the generic record).
CParseReportEntry* ReportEntryOf(CResWin32Base* record) {
    // The cast of a null record gives null, so callers may pass a record that is not there and
    // only have to check the result.
    auto* generic = dynamic_cast<CResourceWin32*>(record);
    return generic ? generic->m_pReportEntry : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// shared helpers

std::string CBinaryBridge::CopyPluginString(const std::string& source) {
    // Up to the first zero, into a buffer of our own.
    const std::size_t end = source.find('\0');
    // Built from pointer and length, so a text without a zero is taken whole, while one of five
    // characters with a zero in third place gives the two before it.
    return std::string(source.data(), end == std::string::npos ? source.size() : end);
}

// Cuts the text at its first zero and only then escapes it, so nothing behind the zero reaches the
// resource. The escaping goes by the language of the record being read; while m_textLanguage is 0
// it goes by the import language.
std::string CBinaryBridge::EscapePluginText(const std::string& source) const {
    std::string text = CopyPluginString(source);
    EscapeText(text, m_textLanguage ? m_textLanguage : m_importLanguage);
    return text;
}

// Every piece carries the language and the file key in force at the moment of the call.
// ImportFiles therefore sets m_moduleKey before it walks a module and m_textLanguage before it
// converts a record.
CTextPiece CBinaryBridge::MakePiece(const std::string& text) const {
    CTextPiece piece{m_textLanguage ? m_textLanguage : m_importLanguage};
    piece.SetText(text);
    piece.SetFileKey(m_moduleKey);
    return piece;
}

// Copies what the module says of the type and the item into the resource, names cut at their first
// zero, together with the module's path. BuildImageGroups reads the group's name and number back
// from here, so a group must have passed through this method first.
void CBinaryBridge::FillIdentity(CResourceObject& resource, const CResWin32Type& type,
                                 const CResWin32Item& item, DWORD language) const {
    CResourceBlob2& binaryType = resource.EditBinaryType();
    binaryType.displayName = CopyPluginString(type.m_strDisplay);
    binaryType.name = CopyPluginString(type.m_strName);
    binaryType.isNumeric = type.m_bNumeric ? 1 : 0;
    binaryType.numericId = type.m_nId;
    binaryType.typeCode = type.m_nType;
    CResourceBlob3& binaryItem = resource.EditBinaryItem();
    binaryItem.displayName = CopyPluginString(item.m_strDisplay);
    binaryItem.name = CopyPluginString(item.m_strName);
    binaryItem.thirdName = m_modulePath;
    binaryItem.isNumeric = item.m_bNumeric ? 1 : 0;
    binaryItem.numericId = item.m_nId;
    binaryItem.typeCode = type.m_nType;
    // Only the low 16 bits, the language identifier, are kept; callers may pass the record's full
    // language value.
    resource.SetBinaryWord(language & 0xFFFF);
    resource.SetFromScript(false);
}

// Marks the record's report entry invalid and reports an error that names type, item, language and
// module. The record may be null or of an unexpected class: the message then goes without the
// detail in brackets, and for a null record the language is given as 0.
void CBinaryBridge::ReportUnreadable(const CResWin32Type& type, const CResWin32Item& item,
                                     CResWin32Base* record) {
    std::string problem;
    if (CParseReportEntry* entry = ReportEntryOf(record)) {
        entry->m_bValid = 0;
        problem = entry->m_strProblem;
    }
    std::string text = resmodel::Format(
        LoadResString(IDS_BINARY_RESOURCE_UNREADABLE).c_str(), CopyPluginString(type.m_strDisplay).c_str(),
        CopyPluginString(item.m_strDisplay).c_str(), unsigned(record ? record->m_nLanguage & 0xFFFF : 0),
        m_modulePath.c_str());
    // The problem was put into the entry earlier, by the plug-in or by a conversion such as
    // ImportBitmap that failed on validation.
    if (!problem.empty()) text += " (" + problem + ")";
    ReportParseError(m_context, text, sevError);
}

// ---------------------------------------------------------------------------------------------------
// the driver

std::unique_ptr<CResourceStore> CBinaryBridge::ImportFiles(const std::vector<std::string>& files,
                                                           LCID language, LCID storeLanguage,
                                                           BinaryParseMode parseMode) {
    // Has to start as null: the check below treats a call that succeeds but gives no object as a
    // failure as well.
    IUnknown* unknown = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ParserPlugin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&unknown))) ||
        !unknown) {
        ShowMessage(m_context, IDS_BINARY_PARSER_NOT_CREATED);
        return nullptr;
    }
    IParse* parse = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IParse, reinterpret_cast<void**>(&parse))) || !parse) {
        // Each early return has to give back what was obtained so far; here that is the first
        // interface alone.
        unknown->Release();
        CoFreeUnusedLibraries();
        ShowMessage(m_context, IDS_BINARY_PARSER_NO_INTERFACE);
        return nullptr;
    }
    // Both interfaces go before the unused libraries are freed, since a library with live objects
    // stays loaded. The containers and the report entries are reached through pointers got from
    // the parser, so on the normal path this runs after the last read of them.
    auto release = [&] {
        parse->Release();
        unknown->Release();
        CoFreeUnusedLibraries();
    };

    // Built as HTML because WriteParserReport later passes it to the report as it stands.
    m_parseSettings = "<HR><EM class=ParseSettings><B>Parse settings for this file set:</B><BR>";
    DWORD flags = 0;
    switch (parseMode) {
    case BinaryParseMode::AnyLanguage:
        m_parseSettings += "Ignore LCID when parsing<BR>";
        flags = PARSE_ANY_LANGUAGE;
        break;
    case BinaryParseMode::PrimaryLanguage:
        m_parseSettings += "Ignore sub-language when parsing<BR>";
        flags = PARSE_IGNORE_SUBLANGUAGE;
        break;
    // An exact match sets no flag, so the parser gets 0.
    case BinaryParseMode::ExactLanguage:
        m_parseSettings += "Match language exactly when parsing<BR>";
        break;
    }
    // Set before any piece is made: it is the language that MakePiece and EscapePluginText use
    // while no record is being read.
    m_importLanguage = language;
    if (FAILED(parse->ParseFiles(&files, language, storeLanguage, flags))) {
        release();
        ShowMessage(m_context, IDS_BINARY_PARSE_FILE_FAILED);
        return nullptr;
    }

    auto store = std::make_unique<CResourceStore>(0, true);
    T_LST_RES_CONTAINER* containers = nullptr;
    parse->GetContainers(&containers);
    const CTypedPtrList<CParseReportEntry>* reportEntries = nullptr;

    if (containers) {
        for (CContainerBase* base : *containers) {
            auto* container = dynamic_cast<CContainerWin32*>(base);
            if (!container) continue;
            // Only remembered here and written out after the loop; when no container has results
            // the pointer stays null and no report is made.
            if (container->m_pResults) reportEntries = &container->m_pResults->m_lstReport;
            // Path and key are set before the first record is converted, because FillIdentity
            // stores the path and MakePiece stamps the key on each piece.
            m_modulePath = CopyPluginString(container->m_strPath);
            m_moduleKey = GetFileKey(m_context, m_modulePath);
            store->RegisterSourceFile(m_modulePath);
            bool failed = false;
            // A group names its images by number, and the images are records of another type that
            // may come later in the walk. Images and groups are therefore collected per module and
            // joined by BuildImageGroups once all types have been seen. The images are keyed by
            // display name, which the lookup expects to be the plain decimal number, such as "12".
            std::map<std::string, CImageWin32*> iconImages, cursorImages;
            std::vector<PendingGroup> iconGroups, cursorGroups;

            for (CResWin32Type* type : container->m_lstTypes) {
                for (CResWin32Item* item : type->m_lstItems) {
                    for (CResWin32Base* record : item->m_lstRecords) {
                        // The upper half of the value is dropped, so the identity and the texts
                        // use the bare 16-bit language identifier.
                        const DWORD recordLanguage = record->m_nLanguage & 0xFFFF;
                        // The plug-in gives the texts in the code page of the record's own language.
                        m_textLanguage = recordLanguage;
                        CResourceObject* made = nullptr;
                        std::string userType;
                        // Set by the cases that store or report their records themselves. For the
                        // others the code behind the switch does it: a null `made` is reported,
                        // anything else gets its identity and goes to the store.
                        bool filedHere = false;
                        switch (type->m_nType) {
                        case RT_CURSOR:
                        case RT_ICON:
                            if (auto* image = dynamic_cast<CImageWin32*>(record);
                                image && record->m_bLoaded) {
                                (type->m_nType == RT_CURSOR
                                     ? cursorImages
                                     : iconImages)[CopyPluginString(item->m_strDisplay)] = image;
                            } else {
                                ReportUnreadable(*type, *item, record);
                            }
                            // An image alone is no resource here; it waits for its group, and its
                            // failure has been reported already.
                            filedHere = true;
                            break;
                        case RT_BITMAP:
                            if (auto* bitmap = dynamic_cast<CBitmapWin32*>(record))
                                made = static_cast<CResourceObject*>(ImportBitmap(*bitmap));
                            break;
                        case RT_MENU:
                            if (auto* menu = dynamic_cast<CMenuWin32*>(record))
                                made = static_cast<CResourceObject*>(ImportMenu(*menu));
                            break;
                        case RT_DIALOG:
                            if (auto* dialog = dynamic_cast<CDialogWin32*>(record))
                                made = static_cast<CResourceObject*>(ImportDialog(*dialog));
                            break;
                        case RT_STRING:
                            // One block gives up to sixteen resources, so ImportStringBlock fills
                            // and stores each itself and the common path behind the switch is
                            // skipped.
                            filedHere = true;
                            if (auto* block = dynamic_cast<CStringRes*>(record);
                                !block || !ImportStringBlock(*block, *store, *container, *type, *item))
                                ReportUnreadable(*type, *item, record);
                            break;
                        case RT_ACCELERATOR:
                            if (auto* generic = dynamic_cast<CResourceWin32*>(record))
                                made = static_cast<CResourceObject*>(ImportAccelerators(*generic));
                            break;
                        case RT_GROUP_CURSOR:
                        case RT_GROUP_ICON: {
                            filedHere = true;
                            auto* group = dynamic_cast<CImageWin32*>(record);
                            // The data is the group's directory. Without it nothing tells which
                            // images belong together, so the group is reported at once.
                            if (!group || !record->m_bLoaded || !record->m_pData) {
                                ReportUnreadable(*type, *item, record);
                                break;
                            }
                            // A plain pointer for now: the pending entry carries it until
                            // BuildImageGroups takes it over.
                            CGraphicResource* resource = nullptr;
                            const CTextPiece id = MakePiece(CopyPluginString(item->m_strDisplay));
                            if (type->m_nType == RT_GROUP_ICON)
                                resource = new CIconResource(0, id);
                            else
                                resource = new CCursorResource(0, id);
                            // Done now, while type and item are at hand; BuildImageGroups sees
                            // neither of them.
                            FillIdentity(*resource, *type, *item, recordLanguage);
                            PendingGroup pending;
                            pending.resource = resource;
                            // The directory is copied, so the pending group does not lean on the
                            // record's own buffer.
                            pending.directory.assign(group->m_pData, group->m_pData + group->m_nImageSize);
                            pending.reportEntry = group->m_pReportEntry;
                            pending.language = recordLanguage;
                            (type->m_nType == RT_GROUP_ICON ? iconGroups : cursorGroups)
                                .push_back(std::move(pending));
                            break;
                        }
                        case RT_VERSION:
                            if (auto* version = dynamic_cast<CVersionWin32*>(record))
                                made = static_cast<CResourceObject*>(ImportVersionInfo(*version));
                            break;
                        case RT_DLGINIT:
                            if (auto* generic = dynamic_cast<CResourceWin32*>(record))
                                made = static_cast<CResourceObject*>(ImportDlgInit(*generic));
                            break;
                        default:
                            if (auto* generic = dynamic_cast<CResourceWin32*>(record)) {
                                CUserResource* user = ImportUserResource(*generic);
                                // The type name goes along to AddResource for user resources; for
                                // the other kinds it stays empty.
                                if (user) userType = user->TypeName.GetText();
                                made = static_cast<CResourceObject*>(user);
                            }
                            break;
                        }
                        if (filedHere) continue;
                        if (!made) {
                            // One unreadable resource leaves the import alone; the rest of the module stays.
                            ReportUnreadable(*type, *item, record);
                            continue;
                        }
                        // The identity comes before the hand-over, so the store receives a
                        // resource that is complete.
                        FillIdentity(*made, *type, *item, recordLanguage);
                        store->AddResource(made, userType);
                    }
                }
            }
            // The walk of the records is over, so texts made from here on go by the import
            // language again.
            m_textLanguage = 0;
            if (!BuildImageGroups(*store, iconGroups, iconImages, 512)) {
            }
            if (!BuildImageGroups(*store, cursorGroups, cursorImages, 256)) {
            }
            if (failed) m_removedFiles[AsciiUpper(m_modulePath)] = AsciiUpper(m_modulePath);
        }
    }

    if (reportEntries) {
        std::string fileName = "Report.htm";
        std::string folder;
        bool specified = false;
        if (CSettingsReader* settings = m_context.Settings()) {
            namespace b = switches::BinaryParser;
            const std::string group = settings->GetValue(b::Group);
            // The setting starts with one character per switch; what follows is the file name and,
            // behind a bar, the folder. A value no longer than the switches has neither, and the
            // defaults above stay.
            if (group.size() > b::Count) {
                specified = group[b::ReportFolderChoice.index] == '1';
                const std::string rest = group.substr(b::Count);
                const std::size_t bar = rest.find('|');
                // With "Parser|D:\Out" as the rest the name is "Parser" and the folder "D:\Out".
                // Without a bar the position is npos, so the whole rest is the name and the folder
                // stays empty.
                fileName = rest.substr(0, bar);
                if (bar != std::string::npos) folder = rest.substr(bar + 1);
            }
        }
        // "Parser" becomes "Parser.htm", while a name with a dot anywhere keeps its own ending. An
        // empty name is passed on empty.
        if (!fileName.empty() && fileName.find('.') == std::string::npos) fileName += ".htm";
        // The project's folder takes the place of the configured one unless the switch asks for
        // the configured one.
        if (!specified && !projectFolder.empty()) folder = projectFolder;
        // Has to come before release, as the entries are still those of the parser's container.
        WriteParserReport(reportEntries, folder, fileName, files);
    }

    release();

    for (const auto& [key, path] : m_removedFiles) {
        store->RemoveResourcesOfFile(key, m_context.Files());
        auto& met = m_context.App().parseRunFiles;
        met.erase(key);
        (void)path;
    }
    return store;
}

// ---------------------------------------------------------------------------------------------------
// menus

CMenuResource* CBinaryBridge::ImportMenu(CMenuWin32& record) {
    // Null, which the caller reports as unreadable, only for a record that is not loaded or has no
    // item to take the identifier from. A menu without entries is still a menu.
    if (!record.m_bLoaded || !record.m_pItem) return nullptr;
    auto* menu = new CMenuResource(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)));
    menu->SetFromScript(false);
    menu->TemplateVersion = record.m_bExtended;
    menu->TemplateHelpId = record.m_dwHelpID;
    menu->TemplateOffset = record.m_wHeaderWord;
    auto setFields = [](CMenuPart& part, const MENUITEM& item) {
        part.MenuType = item.m_dwType;
        part.MenuState = item.m_dwState;
        part.MenuId = item.m_nId;
        part.MenuOption = item.m_wFlags;
        part.MenuHelpId = item.m_dwHelpID;
    };
    // Depth first with an explicit stack of (list, next index).
    struct Level {
        // A level stands for one list of items that is partly read: the bottom one is the menu
        // bar, each one above it an open popup.
        const T_LST_MENUITEM* list;
        std::size_t next;
    };
    std::vector<Level> stack;
    if (record.m_pItems) stack.push_back({record.m_pItems, 0});
    // Menus in a module have no text at the end of a popup, so one empty piece serves for all of
    // them.
    const CTextPiece closing = MakePiece(std::string());
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.list->GetCount()) {
            stack.pop_back();
            // A list that ends while others remain below it was a popup's and has to be closed.
            // The last one to end is the menu's own list, for which no popup was begun.
            if (!stack.empty()) menu->EndPopup(closing, m_context.Files());
            continue;
        }
        // The index moves on before the item is looked at. The push further down may move the
        // levels in memory and leave `level` dangling, so nothing may use it after that push.
        const MENUITEM* item = level.list->GetAt(level.next++);
        if (!item) continue;
        CTextPiece text = MakePiece(EscapePluginText(item->m_strText));
        text.AddQuotes();
        // Runs after the quotes were added, for a text that is empty even then: the resource needs
        // a pair of quotes and not a missing text.
        if (text.GetText().empty()) text.SetText("\"\"");
        // The presence of the list decides, not its length: a popup with an empty list is begun
        // here and ended on the next turn of the loop.
        if (item->m_pChildren) {
            CMenuPopup* popup = menu->BeginPopup(text);
            if (popup) setFields(*popup, *item);
            // Pushed even when no popup came back, so that each BeginPopup is matched by one
            // EndPopup.
            stack.push_back({item->m_pChildren, 0});
        } else {
            CMenuItem* part = menu->AddItem(MakePiece(std::to_string(long(item->m_nId))), text);
            if (part) setFields(*part, *item);
        }
    }
    return menu;
}

// ---------------------------------------------------------------------------------------------------
// string blocks

bool CBinaryBridge::ImportStringBlock(CStringRes& record, CResourceStore& store, CContainerWin32&,
                                      CResWin32Type& type, CResWin32Item& item) {
    // False stands for a record that was not loaded. A block in which no string is present gives
    // true and stores nothing.
    if (!record.m_bLoaded) return false;
    // A string block has sixteen slots by the resource format; slots without a string are passed
    // over and do not shift the numbers of the others.
    for (int i = 0; i < 16; ++i) {
        const CStringItem& s = record.m_items[i];
        if (!s.m_bPresent) continue;
        // Block numbers start at 1. Slot 3 of block 7 gives (7 - 1) * 16 + 3 = 99.
        const long id = (long(record.m_nBlock) - 1) * 16 + i;
        CTextPiece text = MakePiece(EscapePluginText(s.m_strText));
        text.AddQuotes();
        auto* entry = new CStringTableString(0, MakePiece(std::to_string(id)), text);
        // Keeps the block number, the word count and the slot beside the text, so the place in the
        // block need not be worked out from the identifier again.
        entry->EditBinaryRecord() = {record.m_nBlock, record.m_wCount, WORD(i)};
        FillIdentity(*entry, type, item, record.m_nLanguage);
        store.AddResource(entry);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// bitmaps and image groups

CBitmapResource* CBinaryBridge::ImportBitmap(CBitmapWin32& record) {
    // The 16 bytes cover the header's size at offset 0 and the bit count at offset 14, both of
    // which are read below without another check.
    if (!record.m_bLoaded || !record.m_pData || record.m_nImageSize < 16 || !record.m_pItem) return nullptr;
    const DWORD size = record.m_nImageSize;
    // A bitmap in a module lacks the 14-byte file header. It is put in front here, so that the
    // image code gets a complete bitmap file.
    std::vector<BYTE> file(std::size_t(size) + 14, 0);
    std::memcpy(file.data() + 14, record.m_pData, size);
    file[0] = 'B';
    file[1] = 'M';
    PutDword(&file[2], size + 14);
    // Offset of the pixels: behind the header and the colour table.
    const DWORD headerSize = ReadDword(record.m_pData);
    const WORD bitCount = size >= 16 ? ReadWord(record.m_pData + 14) : 0;
    // The number of colours used lies at offset 32 and is read only when both the data and the
    // header reach past it.
    const DWORD used = size >= 36 && headerSize >= 36 ? ReadDword(record.m_pData + 32) : 0;
    // The shift is limited to bit counts below 32, as shifting a DWORD by 32 or more is undefined.
    // A bit count of 8 gives 256 colours.
    DWORD colours = bitCount < 32 ? (DWORD(1) << bitCount) : 0;
    if (used != 0 && used < colours) colours = used;
    // Images of 16 or 24 bits come out at 65536 or more unless the header names fewer, and have no
    // colour table.
    if (colours > 256) colours = 0;
    const DWORD entrySize = headerSize == 12 ? 3 : 4;
    DWORD masks = 0;
    if (headerSize == 40 && size >= 20 && ReadDword(record.m_pData + 16) == 3)
        masks = 12; // BI_BITFIELDS: three colour masks follow the header
    // For a 40-byte header, 8 bits per pixel and no count of used colours this is 14 + 40 + 0 + 4
    // * 256 = 1078.
    PutDword(&file[10], 14 + headerSize + masks + entrySize * colours);
    auto bitmap =
        std::make_unique<CBitmapResource>(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)));
    auto image = bitmap->CreateImage(file);
    if (!image || !image->Validate()) {
        // The reason goes into the report entry, where ReportUnreadable picks it up after the null
        // return. A reason that is already there is kept.
        if (record.m_pReportEntry) {
            record.m_pReportEntry->m_bValid = 0;
            if (image && record.m_pReportEntry->m_strProblem.empty())
                record.m_pReportEntry->m_strProblem = image->GetProblem();
        }
        return nullptr;
    }
    bitmap->SetSourceData(std::move(file));
    return bitmap.release();
}

// Joins each pending group with its images into one icon or cursor file, checks it and stores the
// resource; kind 256 means cursors, any other value icons. A group that fails is reported and
// dropped while the rest go on. The result is false when a finished file did not validate; a bad
// directory alone does not change it. Both collections are empty afterwards, ready for the next
// module.
bool CBinaryBridge::BuildImageGroups(CResourceStore& store, std::vector<PendingGroup>& groups,
                                     std::map<std::string, CImageWin32*>& images, int kind) {
    bool allValid = true;
    const bool cursor = kind == 256;
    for (PendingGroup& group : groups) {
        // From here on the group owns nothing: each `continue` below destroys the resource, and
        // the cleared pointer keeps anyone from using it again.
        std::unique_ptr<CGraphicResource> resource(group.resource);
        group.resource = nullptr;
        const std::vector<BYTE>& dir = group.directory;
        const std::size_t count = dir.size() >= 6 ? ReadWord(&dir[4]) : 0;
        // The directory has six bytes of header, with the count in the last two, and 14 bytes per
        // image: three images need 6 + 14 * 3 = 48 bytes. Bytes beyond that are accepted, a count
        // of zero is not.
        bool missing = dir.size() < 6 || dir.size() < 6 + 14 * count || count == 0;
        std::vector<CImageWin32*> found;
        std::vector<WORD> ids;
        for (std::size_t i = 0; !missing && i < count; ++i) {
            const BYTE* entry = &dir[6 + 14 * i];
            // The last two of an entry's 14 bytes hold the number of the image record, which is
            // how the images were keyed during the walk.
            const WORD imageId = ReadWord(entry + 12);
            auto it = images.find(std::to_string(imageId));
            // The data of a cursor image starts with a four-byte hot spot. Demanding it here keeps
            // the subtraction of 4 below from wrapping round.
            if (it == images.end() || !it->second->m_pData || (cursor && it->second->m_nImageSize < 4)) {
                missing = true;
                break;
            }
            found.push_back(it->second);
            ids.push_back(imageId);
        }
        if (missing) {
            ReportParseError(m_context,
                             resmodel::Format(LoadResString(IDS_INVALID_GROUP_HEADER).c_str(),
                                              resource->GetDisplayName().c_str()),
                             sevError, &resource->GetIdentifier());
            if (group.reportEntry) group.reportEntry->m_bValid = 0;
            continue;
        }
        // The image file: header, one 16-byte entry per image, then the images in entry order.
        std::vector<BYTE> file(6 + 16 * count);
        // The six header bytes are the same in the module and in the file: reserved word, kind and
        // count.
        std::memcpy(file.data(), dir.data(), 6);
        // The first image starts right behind the entries, so for two images at 6 + 16 * 2 = 38.
        DWORD offset = DWORD(6 + 16 * count);
        CGroupImageRecord record;
        record.groupName = resource->GetBinaryItem().displayName;
        record.groupId = resource->GetBinaryItem().numericId;
        record.language = group.language;
        record.imageCount = WORD(count);
        for (std::size_t i = 0; i < count; ++i) {
            const BYTE* entry = &dir[6 + 14 * i];
            CImageWin32* image = found[i];
            // The hot spot moves into the entry in the file, so it does not count towards the
            // image's size.
            const DWORD imageSize = cursor ? image->m_nImageSize - 4 : image->m_nImageSize;
            BYTE* out = &file[6 + 16 * i];
            if (!cursor) {
                // The first twelve bytes of an icon entry are laid out alike in module and file.
                // The size is then written over with the record's real size, whatever the
                // directory claims.
                std::memcpy(out, entry, 12);
                PutDword(out + 8, imageSize);
            } else {
                out[0] = entry[0];
                out[1] = entry[1] ? entry[1] : entry[0];
                out[2] = entry[2];
                out[3] = entry[3];
                // In a cursor file these four bytes stand where an icon entry has its planes and
                // bit count.
                std::memcpy(out + 4, image->m_pData, 4); // hot spot x, y
                PutDword(out + 8, imageSize);
            }
            PutDword(out + 12, offset);
            // With two images of 744 and 296 bytes the offsets are 38 and 38 + 744 = 782.
            offset += imageSize;
            // What the export needs to write the image back under its own name and language.
            std::array<BYTE, 40> keep{};
            // Layout of the kept bytes: 0 to 1 the image number, 2 to 5 its language, 6 to 19 the
            // directory entry as it was; the rest stays zero.
            PutWord(&keep[0], ids[i]);
            PutDword(&keep[2], image->m_nLanguage & 0xFFFF);
            std::memcpy(&keep[6], entry, 14);
            record.images.push_back(keep);
            if (i == 0 && image->m_pItem) record.imageName = CopyPluginString(image->m_pItem->m_strDisplay);
        }
        // The images must follow in the order in which the offsets were handed out above, or the
        // entries would point at the wrong data. The hot spot of a cursor is left out, as its
        // entry already holds it.
        for (std::size_t i = 0; i < count; ++i) {
            CImageWin32* image = found[i];
            const BYTE* data = image->m_pData + (cursor ? 4 : 0);
            file.insert(file.end(), data, data + (cursor ? image->m_nImageSize - 4 : image->m_nImageSize));
        }
        if (!found.empty()) record.imageId = ids[0];
        auto graphic = resource->CreateImage(file);
        // The finished file is checked before anything is stored. The first known reason goes to
        // the group's report entry and one that is there already stays.
        if (!graphic || !graphic->Validate()) {
            if (group.reportEntry) {
                group.reportEntry->m_bValid = 0;
                if (graphic && group.reportEntry->m_strProblem.empty())
                    group.reportEntry->m_strProblem = graphic->GetProblem();
            }
            ReportParseError(m_context,
                             resmodel::Format(LoadResString(IDS_BINARY_INVALID_IMAGE).c_str(),
                                              resource->GetDisplayName().c_str(), m_modulePath.c_str()),
                             sevError);
            allValid = false;
            continue;
        }
        resource->SetSourceData(std::move(file));
        // The casts rest on `kind`: ImportFiles puts only cursor resources into the cursor groups
        // and only icon resources into the icon groups.
        if (cursor)
            static_cast<CCursorResource*>(resource.get())->groupRecord = std::move(record);
        else
            static_cast<CIconResource*>(resource.get())->groupRecord = std::move(record);
        store.AddResource(resource.release());
    }
    groups.clear();
    images.clear();
    return allValid;
}

// ---------------------------------------------------------------------------------------------------
// user resources, DLGINIT, accelerators

CUserResource* CBinaryBridge::ImportUserResource(CResourceWin32& record) {
    // The type is needed too, since its display name becomes the type name under which the caller
    // files the resource.
    if (!record.m_bLoaded || !record.m_pItem || !record.m_pItem->m_pType) return nullptr;
    auto* user = new CUserResource(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)),
                                   MakePiece(CopyPluginString(record.m_pItem->m_pType->m_strDisplay)));
    user->SetFromScript(false);
    // A resource without data is valid and gets an empty block; it is not reported as unreadable.
    if (record.m_pData && record.m_nSize)
        user->SetSourceData(std::vector<BYTE>(record.m_pData, record.m_pData + record.m_nSize));
    else
        user->SetSourceData(std::vector<BYTE>());
    return user;
}

// The data is a row of entries, each made of a control number, a message and a length (2, 2 and 4
// bytes) followed by that many bytes; a control number of 0 ends it. Entries that do not fit into
// the data make the whole resource unreadable, and the part built so far is freed with it.
CDlgInitResource* CBinaryBridge::ImportDlgInit(CResourceWin32& record) {
    if (!record.m_bLoaded || !record.m_pItem) return nullptr;
    auto resource =
        std::make_unique<CDlgInitResource>(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)));
    resource->SetFromScript(false);
    const BYTE* data = record.m_pData;
    // Without data the size counts as 0, so the loop never touches the null pointer and the
    // resource stays empty.
    const DWORD size = data ? record.m_nSize : 0;
    DWORD pos = 0;
    std::int32_t number = 0;
    // Two bytes are enough for the closing zero. Data that stops right behind an entry, without
    // the zero, is accepted too.
    while (pos + 2 <= size) {
        const WORD control = ReadWord(data + pos);
        if (control == 0) break;
        if (pos + 8 > size) return nullptr; // a truncated entry header: the data does not hold together
        const WORD message = ReadWord(data + pos + 2);
        const DWORD length = ReadDword(data + pos + 4);
        pos += 8;
        // Compared with what is left and not as pos + length, which could overflow for a huge
        // length; pos is at most size here.
        if (length > size - pos) return nullptr;
        const BYTE* bytes = data + pos;
        pos += length;
        const CTextPiece controlId = MakePiece(std::to_string(control));
        CDlgInitString* entry = nullptr;
        if (message == kDlgInitStringMessage) {
            std::string text(reinterpret_cast<const char*>(bytes), length);
            // The length counts a closing zero, which is cut off here: "OK" with its zero has a
            // length of 3 and gives a text of 2 characters. Both are kept, the text's own size in
            // the entry's piece and the original length in SourceDataLength.
            text = EscapePluginText(text);
            entry = resource->AddEntry(controlId, MakePiece(std::to_string(text.size())), m_context.Files());
            entry->SourceText = text;
            entry->DataPiece.GetSource().SetText(text);
            entry->SourceDataLength = std::int32_t(length);
        } else {
            // Data of other messages is not text, so it is stored byte for byte together with its
            // message number and put straight into the list.
            resource->Entries.push_back(std::make_unique<CDlgInitString>(
                resource.get(), controlId, std::vector<BYTE>(bytes, bytes + length), message));
            entry = resource->Entries.back().get();
        }
        // One count runs over both kinds of entry, so the numbers follow the order in the module,
        // starting at 0.
        entry->SetItemNumber(number++);
    }
    return resource.release();
}

// The table has fixed entries of eight bytes: flags, key, command and a filler word that is not
// read. A table without data gives a resource without entries.
CAccelResource* CBinaryBridge::ImportAccelerators(CResourceWin32& record) {
    if (!record.m_bLoaded || !record.m_pItem) return nullptr;
    auto* table = new CAccelResource(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)));
    table->SetFromScript(false);
    const BYTE* data = record.m_pData;
    const DWORD size = data ? record.m_nSize : 0;
    // A last entry of fewer than eight bytes is ignored.
    for (DWORD pos = 0; pos + 8 <= size; pos += 8) {
        const WORD flags = ReadWord(data + pos);
        const WORD key = ReadWord(data + pos + 2);
        const WORD command = ReadWord(data + pos + 4);
        auto entry = std::make_unique<CAccelItem>(table, MakePiece(std::to_string(command)));
        entry->SetSourceKey(key, flags);
        table->AddEntry(std::move(entry));
        // The flag 0x80 marks the last entry itself, so the test comes after the entry has been
        // added; whatever follows is not part of the table.
        if (flags & 0x80) break;
    }
    return table;
}

// ---------------------------------------------------------------------------------------------------
// version information

CVersionInfoResource* CBinaryBridge::ImportVersionInfo(CVersionWin32& record) {
    // No item is asked for here, unlike in the other conversions: the identifier comes from the
    // key of the version tree's root.
    if (!record.m_bLoaded) return nullptr;
    auto* version = new CVersionInfoResource(0, MakePiece(CopyPluginString(record.m_root.m_strKey)));
    version->SetFromScript(false);
    // The fixed part is 13 values of four bytes, 52 in all. When the value is shorter, FixedInfo
    // is left as the constructor made it.
    if (record.m_root.m_pValue && record.m_root.m_nValueSize >= 52)
        for (int i = 0; i < 13; ++i)
            version->FixedInfo[std::size_t(i)] = ReadDword(record.m_root.m_pValue + 4 * i);
    // A version resource with nothing but the fixed part is complete.
    if (!record.m_root.m_pChildren) return version;
    for (KEYDATA* child : *record.m_root.m_pChildren) {
        if (!child || !child->m_pChildren) continue;
        // Children are told apart by this one key. The values of any other child are read as
        // translations of four bytes each, so a value of 8 bytes adds two, and a rest of fewer
        // than four bytes is left out.
        if (CopyPluginString(child->m_strKey) != "StringFileInfo") {
            for (KEYDATA* value : *child->m_pChildren)
                if (value && value->m_pValue)
                    for (DWORD i = 0; i + 4 <= value->m_nValueSize; i += 4)
                        version->AddTranslation(ReadDword(value->m_pValue + i));
            continue;
        }
        for (KEYDATA* table : *child->m_pChildren) {
            if (!table) continue;
            const std::string keyText = EscapePluginText(table->m_strKey);
            const CTextPiece keyPiece = MakePiece(keyText);
            // Brings the key to eight lower-case hex digits, so that "040904B0" and "040904b0"
            // find the same block.
            const std::string normalised = resmodel::Format("%.8x", unsigned(ParseHex("0x" + keyText)));
            auto found = version->Blocks.find(normalised);
            if (found == version->Blocks.end()) {
                version->AddBlock(keyPiece, normalised);
            } else if (found->second->KeyPiece.GetText() != keyText) {
                // The same code page under another spelling is worth a note but does not stop the
                // import. A repeated key in the same spelling passes without one.
                ReportParseError(
                    m_context,
                    resmodel::Format("Duplicate String Block with Code Page %s (%s) for VersionInfo "
                                     "resource with ID: %s\n",
                                     keyText.c_str(), normalised.c_str(), version->GetIdText().c_str()),
                    sevNote, &found->second->KeyPiece);
            }
            CVersionStringBlock* current = version->GetCurrentBlock();
            // A table without strings has had its block added above and gives nothing more.
            if (!current || !table->m_pChildren) continue;
            for (KEYDATA* value : *table->m_pChildren) {
                if (!value) continue;
                // Name and value are escaped and quoted, the form in which a script would give
                // them to ParseString.
                CTextPiece name = MakePiece(EscapePluginText(value->m_strKey));
                name.AddQuotes();
                CTextPiece text = MakePiece(EscapePluginText(value->m_strValue));
                text.AddQuotes();
                current->ParseString(m_context, name, text);
            }
        }
    }
    return version;
}

// ---------------------------------------------------------------------------------------------------
// dialogs: a dialog record becomes a dialog resource shaped as a resource script would have given it
// (texts for the numbers, style names for the style bits, a keyword per control), with the template's
// raw fields kept beside the texts for writing the module back.

CDialogResource* CBinaryBridge::ImportDialog(CDialogWin32& record) {
    if (!record.m_bLoaded || !record.m_pItem) return nullptr;
    // Numbers become texts here, since the dialog keeps coordinates, sizes and identifiers as
    // pieces.
    auto number = [this](long value) { return MakePiece(std::to_string(value)); };
    auto* dialog = new CDialogResource(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)));
    dialog->SetFromScript(false);
    dialog->GetCoordinates() =
        CTransCoord(number(record.m_x), number(record.m_y), number(record.m_cx), number(record.m_cy));

    // The header takes the values as the template has them, names neither escaped nor quoted; the
    // pieces filled further down hold the script form of the same data.
    CBinaryDialogHeader& h = dialog->header;
    h.menuName = CopyPluginString(record.m_strMenu);
    h.className = CopyPluginString(record.m_strClass);
    h.faceName = CopyPluginString(record.m_strFont);
    h.templateVersion = record.m_wDlgVer;
    h.signature = record.m_wSignature;
    h.helpId = record.m_dwHelpID;
    h.menuId = record.m_wMenuId;
    h.classId = record.m_wClassId;
    h.pointSize = record.m_wPointSize;
    h.weight = record.m_wWeight;
    h.italic = record.m_bItalic;
    h.charset = record.m_bCharSet;
    h.style = record.m_dwStyle;
    h.exStyle = record.m_dwExStyle;
    h.menuIsNumeric = record.m_bMenuOrdinal ? 1 : 0;
    h.classIsNumeric = record.m_bClassOrdinal ? 1 : 0;
    h.controlCount = record.m_wItemCount;

    // The ordinal 0 picks the window-style table, as for a control whose class is given by text.
    dialog->GetStyle() = MakePiece(CDialogStyleNames::GetStyleNames(record.m_dwStyle, 0));
    dialog->GetExStyle() = MakePiece(CDialogStyleNames::GetExStyleNames(record.m_dwExStyle));
    const std::string title = CopyPluginString(record.m_strTitle);
    CTextPiece caption = MakePiece(EscapePluginText(title));
    caption.AddQuotes();
    if (caption.GetText().empty()) caption.SetText("\"\"");
    // Assigned through the CTextPiece part. Owner and lock are set afterwards, so the assignment
    // cannot undo them.
    static_cast<CTextPiece&>(dialog->GetCaption()) = caption;
    dialog->GetCaption().SetOwner(dialog);
    // Asks the raw title, because the caption already holds a pair of quotes by now. An empty
    // title has nothing to translate.
    if (title.empty()) dialog->GetCaption().SetLocked(true);
    const std::string face = CopyPluginString(record.m_strFont);
    // A template without a font leaves the font name unset; the point size is filled in either
    // way.
    if (!face.empty()) {
        CTextPiece font = MakePiece(face);
        font.AddQuotes();
        static_cast<CTextPiece&>(dialog->GetFontName()) = font;
    }
    static_cast<CTextPiece&>(dialog->GetFontSize()) = number(record.m_wPointSize);

    for (CONTROL* control : record.m_lstControls) {
        if (!control) continue;
        // Each control starts out as the general CONTROL form, which suits a class given by name;
        // a class given by number is rebuilt below with its own keyword.
        auto item = std::make_unique<CDialogItem>(dialog, MakePiece("CONTROL"), number(control->m_wId));
        // Refers into the item made above, so it must not be used once that item has been replaced
        // further down.
        CBinaryControlRecord& r = item->EditBinaryRecord();
        r.className = CopyPluginString(control->m_strClass);
        r.title = CopyPluginString(control->m_strTitle);
        r.id = control->m_wId;
        r.helpId = control->m_dwHelpID;
        r.idHigh = control->m_wIdHigh;
        r.doubledClassMarker = control->m_bClassDoubleMarker ? 1 : 0;
        r.classId = control->m_wClassId;
        r.titleId = control->m_wTitleId;
        r.creationDataLength = control->m_wExtraCount;
        r.style = control->m_dwStyle;
        r.exStyle = control->m_dwExStyle;
        r.classIsNumeric = control->m_bClassOrdinal ? 1 : 0;
        r.titleIsNumeric = control->m_bTitleOrdinal ? 1 : 0;
        // The creation data is copied only when pointer and length are both there.
        if (control->m_pExtra && control->m_wExtraCount)
            item->EditCreationData().assign(control->m_pExtra, control->m_pExtra + control->m_wExtraCount);
        item->GetCoordinates() = CTransCoord(number(control->m_x), number(control->m_y),
                                             number(control->m_cx), number(control->m_cy));
        // A class given by text has no ordinal: its style is named with the window-style table.
        const int ordinal = control->m_bClassOrdinal ? control->m_wClassId : 0;
        item->GetStyle() = MakePiece(CDialogStyleNames::GetStyleNames(control->m_dwStyle, ordinal));
        item->GetExStyle() = MakePiece(CDialogStyleNames::GetExStyleNames(control->m_dwExStyle));
        // The keyword depends on class and style together, since one class can stand for several
        // kinds of control, as a button does. It is given to the constructor, so a second item is
        // made and takes over all that was filled in so far.
        if (r.className.empty() || control->m_bClassOrdinal) {
            const CTextPiece keyword =
                MakePiece(CDialogStyleNames::GetClassKeyword(control->m_wClassId, control->m_dwStyle));
            auto replaced = std::make_unique<CDialogItem>(dialog, keyword, number(control->m_wId));
            replaced->EditBinaryRecord() = r;
            replaced->EditCreationData() = item->GetCreationData();
            replaced->GetCoordinates() = item->GetCoordinates();
            replaced->GetStyle() = item->GetStyle();
            replaced->GetExStyle() = item->GetExStyle();
            // Destroys the first item and with it the record that `r` refers to; the copies above
            // have to come before this.
            item = std::move(replaced);
            item->GetClass() = number(control->m_wClassId);
        } else {
            item->GetClass() = MakePiece(r.className);
        }
        const std::string text = CopyPluginString(control->m_strTitle);
        // A title given by number names another resource and is no text, so it is locked like an
        // empty one. The number itself is kept in the binary record.
        if (text.empty() || control->m_bTitleOrdinal) {
            item->GetText().SetLocked(true);
        } else {
            CTextPiece piece = MakePiece(EscapePluginText(text));
            piece.AddQuotes();
            static_cast<CTextPiece&>(item->GetText()) = piece;
        }
        // Set after the text on both paths, so that the assignment above cannot replace the owner.
        item->GetText().SetOwner(dialog);
        dialog->AddItem(std::move(item));
    }
    return dialog;
}

// ---------------------------------------------------------------------------------------------------
// the export and the report

bool CBinaryBridge::ExportFiles(CResourceStore& store, const std::string& sourceBase,
                                const std::string& outputFolder, LCID runLanguage, int* failedModules) {
    CBinaryExport exporter(m_context, store, runLanguage);
    const bool result = exporter.Run(sourceBase, outputFolder);
    // Written whatever the result was, so a caller that passes a pointer learns the number of
    // failed modules even when the export returns false.
    if (failedModules) *failedModules = exporter.GetFailedCount();
    return result;
}

void CBinaryBridge::WriteParserReport(const CTypedPtrList<CParseReportEntry>* entries,
                                      const std::string& folder, const std::string& fileName,
                                      const std::vector<std::string>& modules) {
    // The import language, the settings text and the removed files are members that ImportFiles
    // fills or uses, so the report describes the import that has just been walked.
    CBinaryReport(m_context, m_importLanguage, m_parseSettings, m_removedFiles)
        .Write(entries, folder, fileName, modules);
}
