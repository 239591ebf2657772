#include "parsing/binary/binaryexport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "model/accel.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/engines.h"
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
#include "parsing/store/resourcestore.h"
#include "platform/com/com.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "plugin/records/iparse.h"
#include "resources/stringids.h"

namespace fs = std::filesystem;

namespace {

void LogLine(const CRunContext& context, const std::string& text) {
    if (COutputSink* sink = context.Output()) sink->AddLine(OutputPane::Log, text, nullptr);
}

void ShowMessage(const CRunContext& context, unsigned id) {
    if (CPrompts* prompts = context.Prompts()) prompts->MessageBox(LoadResString(id), MB_OK);
}

using ExportSwitches = CBinaryExport::Switches;

ExportSwitches ReadSwitches(const CSettingsReader* settings) {
    ExportSwitches s;
    std::string value;
    if (settings) value = settings->GetValue(switches::BinaryOutput::Group);
    auto on = [&](SettingSwitchId id) { return id.index < value.size() && value[id.index] == '1'; };
    namespace b = switches::BinaryOutput;
    s.dialogs = on(b::Dialogs);
    s.graphics = on(b::Graphics);
    s.inPlace = on(b::RegenerateInPlace);
    s.menus = on(b::Menus);
    s.strings = on(b::StringTables);
    s.user = on(b::UserResources);
    s.version = on(b::VersionInfo);
    s.add = on(b::TargetMode);
    s.accelerators = on(b::Accelerators);
    for (const CResourceKindInfo& kind : GetResourceKinds())
        if (on(kind.binaryOutput)) s.kinds |= kind.mask;
    if (!s.add) s.inPlace = false; // Replace existing always starts from a fresh copy
    return s;
}

// The record form of a text of `language` (the run language when it has none): its escapes resolved and
// its bytes converted to UTF-8 (the record texts of an export), both through that language's code page.
std::string ToRecordText(std::string text, LCID language, LCID runLanguage) {
    if (!language) language = runLanguage;
    UnescapeText(text, language);
    std::u16string wide;
    if (!nls::MultiByteToWideChar(UINT(GetAnsiCodePage(language)), 0, text, wide)) return text;
    std::string utf8;
    return nls::WideCharToMultiByte(kRecordCodePageUtf8, 0, wide, utf8) ? utf8 : text;
}

// The record form of a translated piece, one pair of surrounding quotes removed.
std::string RecordTextOf(const CTextPiece& piece, LCID runLanguage) {
    std::string text = piece.GetText();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return ToRecordText(std::move(text), LCID(piece.GetLanguage()), runLanguage);
}

// Sets a record text to the piece's translation when there is one to write; an untranslated text keeps
// the module's own text as the record read it.
void SetTranslatedText(std::string& recordText, const CTransPiece& piece, bool translate, LCID runLanguage) {
    if (translate && piece.IsTranslated()) recordText = RecordTextOf(piece.GetTarget(), runLanguage);
}

struct Rect {
    short x, y, cx, cy;
};

// The translated coordinates when they are to be written (translating, present and not all 0).
std::optional<Rect> TranslatedCoordinates(const CTransCoord& coords, bool translate) {
    if (!translate || !coords.HasTranslated()) return std::nullopt;
    const CCoordinates& c = coords.GetTranslated();
    const Rect r{short(std::atoi(c.GetX().GetText().c_str())), short(std::atoi(c.GetY().GetText().c_str())),
                 short(std::atoi(c.GetWidth().GetText().c_str())),
                 short(std::atoi(c.GetHeight().GetText().c_str()))};
    if (!(r.x || r.y || r.cx || r.cy)) return std::nullopt;
    return r;
}

template <class Record> void SetCoordinates(Record& record, const CTransCoord& coords, bool translate) {
    if (const std::optional<Rect> r = TranslatedCoordinates(coords, translate)) {
        record.m_x = r->x;
        record.m_y = r->y;
        record.m_cx = r->cx;
        record.m_cy = r->cy;
    }
}

std::string Canonical(const fs::path& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return {};
    return result.lexically_normal().string();
}

// True when `path` lies below `folder` (both canonical).
bool IsInside(const std::string& path, const std::string& folder) {
    const fs::path relative = fs::path(path).lexically_relative(folder);
    if (relative.empty() || relative == ".") return false;
    return *relative.begin() != "..";
}

CResWin32Type* FindType(CContainerWin32& container, DWORD typeCode, const std::string& display) {
    for (CResWin32Type* type : container.m_lstTypes)
        if (type && type->m_nType == typeCode && (typeCode || type->m_strDisplay == display)) return type;
    return nullptr;
}

CResWin32Item* FindItem(CResWin32Type& type, const std::string& display) {
    for (CResWin32Item* item : type.m_lstItems)
        if (item && item->m_strDisplay == display) return item;
    return nullptr;
}

// Takes the records for which `take` holds out of the list (keeping the order of the others).
template <class Pred> std::vector<CResWin32Base*> TakeRecords(CTypedPtrList<CResWin32Base>& list, Pred take) {
    std::vector<CResWin32Base*> kept, taken;
    for (CResWin32Base* record : list)
        (record && take(record) ? taken : kept).push_back(record);
    list.RemoveAll();
    for (CResWin32Base* record : kept)
        list.AddTail(record);
    return taken;
}

// Ascending language, arrival order among equals.
void InsertByLanguage(CTypedPtrList<CResWin32Base>& list, CResWin32Base* record) {
    std::vector<CResWin32Base*> all(list.begin(), list.end());
    auto at = all.end();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (*it && ((*it)->m_nLanguage & 0xFFFF) > (record->m_nLanguage & 0xFFFF)) {
            at = it;
            break;
        }
    all.insert(at, record);
    list.RemoveAll();
    for (CResWin32Base* r : all)
        list.AddTail(r);
}

void FillDialog(CDialogWin32& record, const CDialogResource& dialog, const ExportSwitches& s, LCID language) {
    SetCoordinates(record, dialog.GetCoordinates(), s.dialogs);
    SetTranslatedText(record.m_strTitle, dialog.GetCaption(), s.dialogs, language);
    const auto& items = dialog.GetItems();
    std::size_t index = 0;
    for (CONTROL* control : record.m_lstControls) {
        if (index >= items.size()) break;
        const CDialogItem& item = *items[index++];
        if (!control) continue;
        if (!control->m_bTitleOrdinal && !control->m_strTitle.empty())
            SetTranslatedText(control->m_strTitle, item.GetText(), s.dialogs, language);
        SetCoordinates(*control, item.GetCoordinates(), s.dialogs);
    }
}

void FillMenuLevel(T_LST_MENUITEM* list, const std::vector<std::unique_ptr<CMenuPart>>& parts,
                   const ExportSwitches& s, LCID language) {
    if (!list) return;
    std::size_t index = 0;
    for (MENUITEM* item : *list) {
        if (index >= parts.size()) break;
        const CMenuPart& part = *parts[index++];
        if (!item) continue;
        SetTranslatedText(item->m_strText, part.text, s.menus, language);
        if (item->m_pChildren && part.isPopup)
            FillMenuLevel(item->m_pChildren, static_cast<const CMenuPopup&>(part).Children, s, language);
    }
}

// The table's entries, 8 bytes each, into the record's block (whose layout the table was read from:
// the command identifiers and padding stay as they are). False when the two do not match.
bool FillAccelerators(const CRunContext& context, CResourceWin32& record, const CAccelResource& table,
                      bool translate) {
    const std::size_t count = table.Entries.size();
    if (!record.m_pData || count == 0 || record.m_nSize < 8 * count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const CAccelItem& entry = *table.Entries[i];
        const bool target = translate && entry.IsTranslated();
        const std::string keyText =
            target ? entry.KeyPiece.GetTarget().GetText() : entry.KeyPiece.GetSource().GetText();
        std::string refused;
        if (!CAccelItem::CheckKeyText(keyText, &refused)) {
            LogLine(context, table.GetIdentifier().GetDisplayText() + ": " + refused +
                                 " The table is left as it was.");
            return false;
        }
        auto [key, flags] = target ? entry.GetTargetKey() : entry.GetSourceKey();
        flags = WORD(flags & ~0x80);
        if (i + 1 == count) flags = WORD(flags | 0x80);
        BYTE* at = record.m_pData + 8 * i;
        at[0] = BYTE(flags);
        at[1] = BYTE(flags >> 8);
        at[2] = BYTE(key);
        at[3] = BYTE(key >> 8);
    }
    return true;
}

// Moves the nodes of `list` for which `take` holds into `doomed`, keeping the order of the others.
template <class Pred> void TakeNodes(T_LST_KEYDATA& list, T_LST_KEYDATA& doomed, Pred take) {
    std::vector<KEYDATA*> kept;
    for (KEYDATA* node : list)
        if (node && take(*node))
            doomed.AddTail(node);
        else
            kept.push_back(node);
    list.RemoveAll();
    for (KEYDATA* node : kept)
        list.AddTail(node);
}

// A new empty node or node list from the plug-in (nullptr when it cannot make one).
template <class T> T* CreateNode(IParse& parse, const char* className) {
    const std::string name = className;
    void* made = nullptr;
    if (FAILED(parse.CreateByName(&name, &made))) return nullptr;
    return static_cast<T*>(made);
}

// The record's translation values become `values` (language in the low word, code page in the high
// word of each, as the module stores them): one "VarFileInfo" node holding one "Translation" node.
// Without values the record keeps no "VarFileInfo" node. False when the plug-in could not supply a
// node or a block.
bool SetTranslationValues(CVersionWin32& record, const std::vector<DWORD>& values, IParse& parse) {
    KEYDATA& root = record.m_root;
    if (values.empty() && !root.m_pChildren) return true;
    // Nodes are made and destroyed by the plug-in: the ones that go are handed back in a list of its own.
    T_LST_KEYDATA* doomed = CreateNode<T_LST_KEYDATA>(parse, "T_LST_KEYDATA");
    if (!doomed) return false;
    bool done = false;
    KEYDATA* info = nullptr;
    KEYDATA* translation = nullptr;
    if (!root.m_pChildren) root.m_pChildren = CreateNode<T_LST_KEYDATA>(parse, "T_LST_KEYDATA");
    if (root.m_pChildren) {
        // The first "VarFileInfo" node stays (with its layout) when there are values; any other goes.
        TakeNodes(*root.m_pChildren, *doomed, [&](KEYDATA& node) {
            if (node.m_strKey != "VarFileInfo") return false;
            if (!info && !values.empty()) {
                info = &node;
                return false;
            }
            return true;
        });
        done = values.empty();
    }
    if (!values.empty() && root.m_pChildren && !info && (info = CreateNode<KEYDATA>(parse, "KEYDATA"))) {
        info->m_strKey = "VarFileInfo";
        info->m_bText = 1;
        root.m_pChildren->AddTail(info);
    }
    if (info && !info->m_pChildren) info->m_pChildren = CreateNode<T_LST_KEYDATA>(parse, "T_LST_KEYDATA");
    if (info && info->m_pChildren) {
        TakeNodes(*info->m_pChildren, *doomed, [&](KEYDATA& node) {
            if (node.m_strKey != "Translation") return false;
            if (!translation) {
                translation = &node;
                return false;
            }
            return true;
        });
        if (!translation && (translation = CreateNode<KEYDATA>(parse, "KEYDATA"))) {
            translation->m_strKey = "Translation";
            info->m_pChildren->AddTail(translation);
        }
    }
    BYTE* block = nullptr;
    if (translation && SUCCEEDED(parse.AllocBuffer(&block, UINT(4 * values.size()))) && block) {
        for (std::size_t i = 0; i < values.size(); ++i)
            for (std::size_t b = 0; b < 4; ++b)
                block[4 * i + b] = BYTE(values[i] >> (8 * b));
        translation->m_bText = 0;
        translation->m_strValue.clear();
        delete[] translation->m_pValue;
        translation->m_pValue = block;
        translation->m_nValueSize = DWORD(4 * values.size());
        done = true;
    }
    parse.FreeListItems(doomed);
    delete doomed;
    return done;
}

// The values of the record's string blocks from the resource's blocks (matched by their normalised
// key, the values by their names), the block keys and the translation values (the targets when
// translated); the fixed information stays as read.
bool FillVersion(CVersionWin32& record, const CVersionInfoResource& version, bool translate, LCID language,
                 IParse& parse) {
    if (record.m_root.m_pChildren)
        for (KEYDATA* child : *record.m_root.m_pChildren) {
            if (!child || !child->m_pChildren || child->m_strKey != "StringFileInfo") continue;
            for (KEYDATA* table : *child->m_pChildren) {
                if (!table || !table->m_pChildren) continue;
                const std::string key = resmodel::Format("%.8x", unsigned(ParseHex("0x" + table->m_strKey)));
                auto found = version.Blocks.find(key);
                if (found == version.Blocks.end()) continue;
                const CVersionStringBlock& block = *found->second;
                if (translate && block.KeyPiece.IsTranslated()) {
                    std::string target = block.KeyPiece.GetTarget().GetText();
                    StripQuotes(target);
                    table->m_strKey = resmodel::Format("%.8X", unsigned(ParseHex("0x" + target)));
                }
                for (KEYDATA* value : *table->m_pChildren) {
                    if (!value) continue;
                    for (int slot = 0; slot < kVersionStringSlots; ++slot) {
                        const std::size_t i = std::size_t(slot);
                        std::string name = block.Names[i].GetText();
                        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                            name = name.substr(1, name.size() - 2);
                        if (name.empty() || name != value->m_strKey || !block.Values[i]) continue;
                        SetTranslatedText(value->m_strValue, block.Values[i]->piece, translate, language);
                        break;
                    }
                }
            }
        }
    return SetTranslationValues(record, version.GetTranslationValues(translate), parse);
}

// ---------------------------------------------------------------------------------------------------
// Bitmaps, icon and cursor groups, DLGINIT data

WORD ReadWordAt(const BYTE* at) {
    return WORD(at[0] | (at[1] << 8));
}

DWORD ReadDwordAt(const BYTE* at) {
    return DWORD(at[0]) | (DWORD(at[1]) << 8) | (DWORD(at[2]) << 16) | (DWORD(at[3]) << 24);
}

void PutWordAt(BYTE* at, WORD value) {
    at[0] = BYTE(value);
    at[1] = BYTE(value >> 8);
}

void PutDwordAt(BYTE* at, DWORD value) {
    PutWordAt(at, WORD(value));
    PutWordAt(at + 2, WORD(value >> 16));
}

void AppendWord(std::vector<BYTE>& out, WORD value) {
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}

void AppendDword(std::vector<BYTE>& out, DWORD value) {
    AppendWord(out, WORD(value));
    AppendWord(out, WORD(value >> 16));
}

// A copy of the bytes in a block that a record may own; none when the plug-in has no memory for it.
BYTE* NewBlock(IParse& parse, const std::vector<BYTE>& bytes) {
    BYTE* block = nullptr;
    if (FAILED(parse.AllocBuffer(&block, UINT(bytes.size()))) || !block) return nullptr;
    std::copy(bytes.begin(), bytes.end(), block);
    return block;
}

// Puts a plug-in copy of `bytes` in place of a record's data block and byte count; false, with the record
// unchanged, when the plug-in gives no buffer.
bool ReplaceBlock(IParse& parse, BYTE*& data, DWORD& size, const std::vector<BYTE>& bytes) {
    BYTE* block = NewBlock(parse, bytes);
    if (!block) return false;
    delete[] data;
    data = block;
    size = DWORD(bytes.size());
    return true;
}

// The image written for a graphic resource: the translated one (a copy of the source until it was
// edited) when translating, else the source; none when the resource has no image. An edited image that
// the project stored but that was not loaded since is read from the storage into `loaded`.
const CGraphic* ExportImage(IProjectStorage* storage, CGraphicResource& resource, bool translate,
                            std::unique_ptr<CGraphic>& loaded) {
    if (translate && !resource.GetTargetImage() && storage && resource.GetNumber() >= 0) {
        std::vector<std::uint8_t> bytes;
        if (storage->ReadImageData(resource.GetTypeCode(), resource.GetNumber(), bytes,
                                   CGraphicResource::Target) &&
            !bytes.empty())
            loaded = resource.CreateImage(std::move(bytes));
        if (loaded && loaded->GetDataSize()) return loaded.get();
    }
    const CGraphic* image =
        resource.GetImage(storage, translate ? CGraphicResource::Target : CGraphicResource::Source);
    return image && image->GetData() && image->GetDataSize() ? image : nullptr;
}

// The bitmap record's block: the BMP file without its 14-byte file header.
bool ExportBitmap(IProjectStorage* storage, CImageWin32& record, CGraphicResource& bitmap, bool translate,
                  IParse& parse) {
    std::unique_ptr<CGraphic> loaded;
    const CGraphic* image = ExportImage(storage, bitmap, translate, loaded);
    if (!image || image->GetDataSize() <= 14 + 12 || image->GetData()[0] != 'B' || image->GetData()[1] != 'M')
        return false;
    const std::vector<BYTE> dib(image->GetData() + 14, image->GetData() + image->GetDataSize());
    return ReplaceBlock(parse, record.m_pData, record.m_nImageSize, dib);
}

// One icon or cursor group of a module with the single images its directory names.
struct ImageGroup {
    CImageWin32* record = nullptr;    // the group record; its block is the group directory
    std::vector<CImageWin32*> images; // per directory entry; none where the module lacks the image
    std::vector<WORD> oldIds;         // per directory entry, the identifier it named before numbering
    DWORD language = 0;
    bool dropped = false; // a new group took its place
};

// The group record's directory and one new single-image record per image of the group's image file.
// The directory names the images by their identifiers at import until the groups are numbered; each
// image takes the language recorded for it at import.
bool ExportImageGroup(IProjectStorage* storage, CImageWin32& record, CGraphicResource& group, bool cursor,
                      bool translate, IParse& parse, ImageGroup& result,
                      CTypedPtrList<CResWin32Base>& doomed) {
    const CGroupImageRecord* recorded =
        group.GetTypeCode() == (cursor ? TypeCursor : TypeIcon) ? group.GetGroupRecord() : nullptr;
    std::unique_ptr<CGraphic> loaded;
    const CGraphic* image = ExportImage(storage, group, translate, loaded);
    if (!recorded || !image || image->GetDataSize() < 6) return false;
    const BYTE* file = image->GetData();
    const std::size_t size = image->GetDataSize();
    const std::size_t count = ReadWordAt(file + 4);
    if (count == 0 || 6 + 16 * count > size) return false;

    std::vector<BYTE> directory(file, file + 6);
    std::vector<std::vector<BYTE>> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* entry = file + 6 + 16 * i;
        const DWORD bytes = ReadDwordAt(entry + 8);
        const DWORD offset = ReadDwordAt(entry + 12);
        if (bytes == 0 || offset > size || bytes > size - offset) return false;
        const BYTE* data = file + offset;
        BYTE out[14] = {};
        std::vector<BYTE> block;
        if (!cursor) {
            std::copy(entry, entry + 12, out);
        } else {
            // Width, height (colour and mask bands), planes and bit count as the image's own header
            // gives them; the byte count is that of the cursor resource, hot spot included.
            const DWORD headerSize = bytes >= 16 ? ReadDwordAt(data) : 0;
            const bool header = headerSize >= 40 && headerSize <= 124;
            PutWordAt(out, header ? WORD(ReadDwordAt(data + 4)) : WORD(entry[0] ? entry[0] : 256));
            PutWordAt(out + 2, header ? WORD(ReadDwordAt(data + 8)) : WORD(2 * (entry[1] ? entry[1] : 256)));
            PutWordAt(out + 4, header ? ReadWordAt(data + 12) : WORD(1));
            PutWordAt(out + 6, header ? ReadWordAt(data + 14) : WORD(1));
            PutDwordAt(out + 8, bytes + 4);
            block.assign(entry + 4, entry + 8); // hot spot x, y
        }
        directory.insert(directory.end(), out, out + 14);
        block.insert(block.end(), data, data + bytes);
        blocks.push_back(std::move(block));
    }

    const std::string name = cursor ? "RT_CURSOR" : "RT_ICON";
    ImageGroup made;
    made.record = &record;
    auto fail = [&] {
        for (CImageWin32* single : made.images)
            doomed.AddTail(single);
        return false;
    };
    for (std::size_t i = 0; i < count; ++i) {
        void* object = nullptr;
        if (FAILED(parse.CreateByName(&name, &object)) || !object) return fail();
        CImageWin32* single = cursor ? static_cast<CImageWin32*>(static_cast<CCursorWin32*>(object))
                                     : static_cast<CImageWin32*>(static_cast<CIconWin32*>(object));
        made.images.push_back(single);
        single->m_pData = NewBlock(parse, blocks[i]);
        if (!single->m_pData) return fail();
        single->m_nImageSize = DWORD(blocks[i].size());
        single->m_bLoaded = 1;
        const bool known = i < recorded->images.size();
        single->m_nLanguage =
            known ? ReadDwordAt(&recorded->images[i][2]) & 0xFFFF : group.GetBinaryWord() & 0xFFFF;
        made.oldIds.push_back(known ? ReadWordAt(&recorded->images[i][0]) : WORD(i + 1));
    }
    if (!ReplaceBlock(parse, record.m_pData, record.m_nImageSize, directory)) return fail();
    result = std::move(made);
    return true;
}

// The single image `id` of the image type node: the record in `language`, else the first one.
CImageWin32* FindImage(CResWin32Type* type, WORD id, DWORD language) {
    if (!type) return nullptr;
    for (CResWin32Item* item : type->m_lstItems) {
        if (!item || !item->m_bNumeric || item->m_nId != id) continue;
        CImageWin32* first = nullptr;
        for (CResWin32Base* record : item->m_lstRecords) {
            auto* image = dynamic_cast<CImageWin32*>(record);
            if (!image) continue;
            if ((image->m_nLanguage & 0xFFFF) == language) return image;
            if (!first) first = image;
        }
        return first;
    }
    return nullptr;
}

// The groups of one kind that the module holds, in the module's order, with their images.
std::vector<ImageGroup> ExistingGroups(CContainerWin32& container, DWORD groupType, DWORD imageType) {
    std::vector<ImageGroup> groups;
    CResWin32Type* images = FindType(container, imageType, std::string());
    for (CResWin32Type* type : container.m_lstTypes) {
        if (!type || type->m_nType != groupType) continue;
        for (CResWin32Item* item : type->m_lstItems) {
            if (!item) continue;
            for (CResWin32Base* record : item->m_lstRecords) {
                auto* group = dynamic_cast<CImageWin32*>(record);
                if (!group) continue;
                ImageGroup g;
                g.record = group;
                g.language = group->m_nLanguage & 0xFFFF;
                const std::size_t size = group->m_pData ? group->m_nImageSize : 0;
                std::size_t count = size >= 6 ? ReadWordAt(group->m_pData + 4) : 0;
                count = std::min(count, size >= 6 ? (size - 6) / 14 : 0);
                for (std::size_t i = 0; i < count; ++i) {
                    const WORD id = ReadWordAt(group->m_pData + 6 + 14 * i + 12);
                    g.oldIds.push_back(id);
                    g.images.push_back(FindImage(images, id, g.language));
                }
                groups.push_back(std::move(g));
            }
        }
    }
    return groups;
}

// Numbers the single images of one kind anew, counting from 1, so that no identifier repeats in the
// module. The groups are taken in the order in which their first images come by old identifier: the
// existing groups in other languages met before the first existing group in the run language, then
// that group (unless a new group took its place), then every new group, then the remaining existing
// groups. Every directory entry is set to the new identifier of its image; an image that two groups
// name keeps one identifier. Returns the images with their identifiers, in ascending order.
std::vector<std::pair<WORD, CImageWin32*>>
MergeImageGroups(std::vector<ImageGroup>& existing, std::vector<ImageGroup>& fresh, DWORD runLanguage) {
    // Each image's key is its old identifier x 256 + the count of earlier images of its side with the
    // same identifier; a group is met at the lowest key of its images.
    auto inOrder = [](std::vector<ImageGroup>& groups) {
        std::map<WORD, DWORD> earlier;
        std::vector<std::pair<DWORD, ImageGroup*>> keyed;
        for (ImageGroup& group : groups) {
            DWORD key = 0xFFFFFFFF;
            for (WORD id : group.oldIds)
                key = std::min(key, DWORD(id) * 256 + std::min<DWORD>(earlier[id]++, 255));
            keyed.emplace_back(key, &group);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<ImageGroup*> ordered;
        for (const auto& [key, group] : keyed)
            ordered.push_back(group);
        return ordered;
    };
    std::vector<ImageGroup*> numbered;
    bool freshTaken = false;
    auto takeFresh = [&] {
        if (!freshTaken)
            for (ImageGroup* group : inOrder(fresh))
                numbered.push_back(group);
        freshTaken = true;
    };
    for (ImageGroup* group : inOrder(existing)) {
        if (!group->dropped) numbered.push_back(group);
        if (group->language == runLanguage) takeFresh();
    }
    takeFresh();

    std::map<CImageWin32*, WORD> given;
    std::vector<std::pair<WORD, CImageWin32*>> images;
    WORD counter = 1;
    for (ImageGroup* group : numbered) {
        for (std::size_t i = 0; i < group->oldIds.size(); ++i) {
            CImageWin32* image = group->images[i];
            WORD id = 0;
            if (auto found = given.find(image); image && found != given.end()) {
                id = found->second;
            } else {
                // An entry whose image the module lacks still gets a number of its own, so that it
                // never names another group's image.
                id = counter++;
                if (image) {
                    given[image] = id;
                    images.emplace_back(id, image);
                }
            }
            PutWordAt(group->record->m_pData + 6 + 14 * i + 12, id);
        }
    }
    return images;
}

// Named nodes first, by name in byte order, then numbered ones by number; equal keys keep their
// arrival order.
template <class Node> void InsertByIdentifier(CTypedPtrList<Node>& list, Node* node) {
    auto after = [](const Node* a, const Node* b) { // a sorts after b
        if (a->m_bNumeric != b->m_bNumeric) return bool(a->m_bNumeric);
        return a->m_bNumeric ? a->m_nId > b->m_nId : a->m_strName > b->m_strName;
    };
    std::vector<Node*> all(list.begin(), list.end());
    auto at = all.begin();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (*it && !after(*it, node)) at = it + 1;
    all.insert(at, node);
    list.RemoveAll();
    for (Node* n : all)
        list.AddTail(n);
}

// Puts the numbered images under the module's image type node (made when the module has none), one
// item per identifier. Every other image of that type, one that no group names, leaves the write.
void AddImageItems(IParse& parse, CContainerWin32& container, DWORD imageType,
                   const std::vector<std::pair<WORD, CImageWin32*>>& images,
                   CTypedPtrList<CResWin32Base>& doomed) {
    CResWin32Type* type = FindType(container, imageType, std::string());
    const std::set<CResWin32Base*> kept = [&] {
        std::set<CResWin32Base*> set;
        for (const auto& [id, image] : images)
            set.insert(image);
        return set;
    }();
    // The module's items are emptied and used again for the new identifiers; items left over stay
    // empty (an item without records writes nothing) and are freed with the module's tree.
    std::vector<CResWin32Item*> spare;
    if (type) {
        for (CResWin32Item* item : type->m_lstItems) {
            if (!item) continue;
            for (CResWin32Base* record : item->m_lstRecords)
                if (record && !kept.count(record)) doomed.AddTail(record);
            item->m_lstRecords.RemoveAll();
            spare.push_back(item);
        }
        type->m_lstItems.RemoveAll();
    } else {
        if (images.empty()) return;
        const std::string name = "CResWin32Type";
        void* object = nullptr;
        if (FAILED(parse.CreateByName(&name, &object)) || !object) {
            for (const auto& [id, image] : images)
                doomed.AddTail(image);
            return;
        }
        type = static_cast<CResWin32Type*>(object);
        type->m_bNumeric = 1;
        type->m_nId = WORD(imageType);
        type->m_nType = imageType;
        type->m_strDisplay = imageType == 1 ? "Cursor" : "Icon";
        type->m_pContainer = &container;
        type->m_pParseContainer = &container;
        InsertByIdentifier(container.m_lstTypes, type);
    }
    const std::string name = "CResWin32Item";
    std::size_t reused = 0;
    for (const auto& [id, image] : images) {
        CResWin32Item* item = nullptr;
        if (reused < spare.size()) {
            item = spare[reused++];
        } else {
            void* object = nullptr;
            if (FAILED(parse.CreateByName(&name, &object)) || !object) {
                doomed.AddTail(image);
                continue;
            }
            item = static_cast<CResWin32Item*>(object);
        }
        item->m_bNumeric = 1;
        item->m_strName.clear();
        item->m_nId = id;
        item->m_strDisplay = std::to_string(id);
        item->m_pType = type;
        item->m_pParseContainer = type->m_pParseContainer;
        image->m_pItem = item;
        item->m_lstRecords.AddTail(image);
        type->m_lstItems.AddTail(item); // ascending identifiers
    }
    for (; reused < spare.size(); ++reused)
        type->m_lstItems.AddTail(spare[reused]);
}

bool HoldsRecord(CContainerWin32& container, DWORD typeCode, const CResWin32Base* record) {
    for (CResWin32Type* type : container.m_lstTypes)
        if (type && type->m_nType == typeCode)
            for (CResWin32Item* item : type->m_lstItems)
                if (item && std::find(item->m_lstRecords.begin(), item->m_lstRecords.end(), record) !=
                                item->m_lstRecords.end())
                    return true;
    return false;
}

// After the new groups of one kind went into the module: the groups are numbered together with the
// ones the module keeps, and the image type node gets exactly the images the groups name. A module
// that receives no group of the kind keeps its groups and images as they are.
void WriteImageGroups(IParse& parse, CContainerWin32& container, std::vector<ImageGroup>& existing,
                      std::vector<ImageGroup>& fresh, DWORD groupType, DWORD imageType, DWORD runLanguage,
                      CTypedPtrList<CResWin32Base>& doomed) {
    std::vector<ImageGroup> placed;
    for (ImageGroup& group : fresh) {
        if (HoldsRecord(container, groupType, group.record)) {
            placed.push_back(std::move(group));
        } else {
            for (CImageWin32* image : group.images)
                doomed.AddTail(image);
        }
    }
    fresh.clear();
    if (placed.empty()) return;
    for (ImageGroup& group : existing)
        group.dropped = !HoldsRecord(container, groupType, group.record);
    AddImageItems(parse, container, imageType, MergeImageGroups(existing, placed, runLanguage), doomed);
}

// The DLGINIT block: per entry the control identifier, the message, the byte count and the data, then
// a zero word. A text is written up to its first zero byte with its escapes resolved, and one zero
// byte after it.
bool ExportDlgInit(CResourceWin32& record, const CDlgInitResource& resource, bool translate, LCID language,
                   IParse& parse) {
    std::vector<BYTE> block;
    for (const auto& entry : resource.Entries) {
        std::vector<BYTE> bytes;
        if (entry->IsBinary()) {
            const std::optional<std::vector<BYTE>>& data =
                translate && entry->TargetData ? entry->TargetData : entry->SourceData;
            if (data) bytes = *data;
        } else {
            std::string text = translate && entry->IsTranslated() ? entry->TargetText : entry->SourceText;
            text = text.substr(0, text.find('\0'));
            UnescapeText(text, language);
            bytes.assign(text.begin(), text.end());
            bytes.push_back(0);
        }
        AppendWord(block, WORD(std::atoi(entry->ControlId.GetText().c_str())));
        AppendWord(block, WORD(entry->Message));
        AppendDword(block, DWORD(bytes.size()));
        block.insert(block.end(), bytes.begin(), bytes.end());
    }
    AppendWord(block, 0);
    return ReplaceBlock(parse, record.m_pData, record.m_nSize, block);
}

// True when every record of the module was read completely (a record that was not must not be
// written back, so such a module is left alone).
bool ReadCompletely(CContainerWin32& container) {
    for (CResWin32Type* type : container.m_lstTypes)
        for (CResWin32Item* item : type->m_lstItems)
            for (CResWin32Base* record : item->m_lstRecords)
                if (record && !record->m_bLoaded) return false;
    return true;
}

// One record to translate (a dialog, a menu, the entries of one string block, ...) and the resources
// that fill it.
struct Unit {
    CResWin32Base* record;
    CResWin32Type* type;
    CResWin32Item* item;
    std::vector<CResourceObject*> resources;
    bool translated = false;
};

// True when the export writes translations of the resource kind (by ResourceTypeCode).
bool TranslatesKind(const ExportSwitches& s, int typeCode) {
    return (s.kinds & KindMaskOfType(typeCode)) != 0;
}

// What filling the records of one module needs besides the record and the resource.
struct FillContext {
    const ExportSwitches& s;
    LCID runLanguage;
    DWORD target;
    IParse& parse;
    std::vector<ImageGroup>& newIcons;
    std::vector<ImageGroup>& newCursors;
    CTypedPtrList<CResWin32Base>& doomed;
    const CRunContext& run;
};

// What one resource's fill means for its record: filled; not filled (a kind whose data replaces the
// whole record answers for it); or no change, when the resource could not take part.
enum class Fill { Filled, Failed, Skipped };
Fill FilledIf(bool done) {
    return done ? Fill::Filled : Fill::Failed;
}

// The fill of a record from one resource, per resource kind.
using Filler = Fill (*)(CResourceObject& resource, Unit& unit, FillContext& c);

Fill FillStringEntry(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto& entry = static_cast<CStringTableString&>(resource);
    auto* block = dynamic_cast<CStringRes*>(unit.record);
    const DWORD index = entry.GetBinaryRecord().index;
    if (!block || index > 15) return Fill::Skipped;
    // An entry without a translation keeps the module's own text.
    if (!(c.s.strings && entry.GetText().IsTranslated())) return Fill::Filled;
    const CTextPiece& target = entry.GetText().GetTarget();
    std::string text = target.GetText();
    StripQuotes(text);
    text = ToRecordText(std::move(text), LCID(target.GetLanguage()), c.runLanguage);
    std::u16string wide;
    if (nls::MultiByteToWideChar(kRecordCodePageUtf8, 0, text, wide) && wide.size() > kMaxStringUnits) {
        // The length word of a string block counts at most 65,535 units: refused, never cut.
        LogLine(c.run, resmodel::Format(
                           "String %s has %zu UTF-16 units; a string table entry holds at most %zu. "
                           "The string block is left as it was.",
                           entry.GetIdentifier().GetDisplayText().c_str(), wide.size(), kMaxStringUnits));
        return Fill::Failed;
    }
    block->m_items[index].m_strText = text;
    return Fill::Filled;
}

Fill FillDialogRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto* rec = dynamic_cast<CDialogWin32*>(unit.record);
    if (!rec) return Fill::Skipped;
    FillDialog(*rec, static_cast<CDialogResource&>(resource), c.s, c.runLanguage);
    return Fill::Filled;
}

Fill FillVersionRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto* rec = dynamic_cast<CVersionWin32*>(unit.record);
    return FilledIf(rec && FillVersion(*rec, static_cast<CVersionInfoResource&>(resource), c.s.version,
                                       c.runLanguage, c.parse));
}

Fill FillAcceleratorRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto* rec = dynamic_cast<CResourceWin32*>(unit.record);
    return FilledIf(rec &&
                    FillAccelerators(c.run, *rec, static_cast<CAccelResource&>(resource), c.s.accelerators));
}

Fill FillUserRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto& user = static_cast<CUserResource&>(resource);
    auto* rec = dynamic_cast<CResourceWin32*>(unit.record);
    const std::optional<std::vector<BYTE>>& data =
        c.s.user && user.TargetData ? user.TargetData : user.SourceData;
    return FilledIf(rec && data && !data->empty() &&
                    ReplaceBlock(c.parse, rec->m_pData, rec->m_nSize, *data));
}

Fill FillDlgInitRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto* rec = dynamic_cast<CResourceWin32*>(unit.record);
    return FilledIf(rec && ExportDlgInit(*rec, static_cast<CDlgInitResource&>(resource), c.s.dialogs,
                                         c.runLanguage, c.parse));
}

Fill FillImageRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto& graphic = static_cast<CGraphicResource&>(resource);
    auto* rec = dynamic_cast<CImageWin32*>(unit.record);
    const DWORD kind = unit.type->m_nType;
    if (rec && kind == 2)
        return FilledIf(ExportBitmap(c.run.Storage(), *rec, graphic, c.s.graphics, c.parse));
    if (rec && (kind == 12 || kind == 14)) {
        ImageGroup group;
        if (ExportImageGroup(c.run.Storage(), *rec, graphic, kind == 12, c.s.graphics, c.parse, group,
                             c.doomed)) {
            group.language = c.target;
            (kind == 14 ? c.newIcons : c.newCursors).push_back(std::move(group));
            return Fill::Filled;
        }
    }
    return Fill::Skipped;
}

Fill FillMenuRecord(CResourceObject& resource, Unit& unit, FillContext& c) {
    auto& menu = static_cast<CMenuResource&>(resource);
    auto* rec = dynamic_cast<CMenuWin32*>(unit.record);
    if (!rec || !menu.GetRootPopup()) return Fill::Skipped;
    FillMenuLevel(rec->m_pItems, menu.GetRootPopup()->Children, c.s, c.runLanguage);
    return Fill::Filled;
}

// The filler of each resource kind (by ResourceTypeCode); none for the kinds a module does not hold.
Filler FillerOf(int typeCode) {
    static const std::map<int, Filler> fillers = {
        {TypeStringTable, FillStringEntry},
        {TypeHashDefine, FillStringEntry},
        {TypeDialog, FillDialogRecord},
        {TypeVersionInfo, FillVersionRecord},
        {TypeAccelerator, FillAcceleratorRecord},
        {TypeUserResource, FillUserRecord},
        {TypeDlgInit, FillDlgInitRecord},
        {TypeBitmap, FillImageRecord},
        {TypeCursor, FillImageRecord},
        {TypeIcon, FillImageRecord},
        {TypeMenu, FillMenuRecord},
    };
    const auto found = fillers.find(typeCode);
    return found == fillers.end() ? nullptr : found->second;
}

// The record of `from` a resource was imported from, with its type and item; none when it is gone.
CResWin32Base* Locate(CContainerWin32& from, CResourceObject& resource, CResWin32Type*& type,
                      CResWin32Item*& item) {
    type = FindType(from, resource.GetBinaryType().typeCode, resource.GetBinaryType().displayName);
    item = type ? FindItem(*type, resource.GetBinaryItem().displayName) : nullptr;
    if (!item) return nullptr;
    for (CResWin32Base* record : item->m_lstRecords)
        if (record && (record->m_nLanguage & 0xFFFF) == (resource.GetBinaryWord() & 0xFFFF)) return record;
    return nullptr;
}

// The units of a module's resources, those that hold translations first. Where a resource exists in
// several languages only one version can become the translation: the one that holds translations,
// else the first.
std::vector<Unit> CollectUnits(IProjectStorage* storage, const std::vector<CResourceObject*>& resources,
                               CContainerWin32& from, const ExportSwitches& s) {
    std::vector<Unit> units;
    std::map<CResWin32Base*, std::size_t> unitOf;
    for (CResourceObject* resource : resources) {
        CResWin32Type* type = nullptr;
        CResWin32Item* item = nullptr;
        CResWin32Base* record = Locate(from, *resource, type, item);
        if (!record) continue;
        auto [at, added] = unitOf.emplace(record, units.size());
        if (added) units.push_back(Unit{record, type, item, {}, false});
        Unit& unit = units[at->second];
        unit.resources.push_back(resource);
        unit.translated = unit.translated ||
                          (TranslatesKind(s, resource->GetTypeCode()) && resource->HasTranslation(storage));
    }
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit& a, const Unit& b) { return a.translated && !b.translated; });
    return units;
}

// Puts a filled record of the source into the written tree in the run language; the records it
// replaces go to `doomed`.
void PlaceRecord(const CRunContext& context, CContainerWin32& into, const std::string& output, Unit& unit,
                 const ExportSwitches& s, DWORD target, CTypedPtrList<CResWin32Base>& doomed) {
    CResWin32Type& fromType = *unit.type;
    CResWin32Item& fromItem = *unit.item;
    CResWin32Base* record = unit.record;
    CResWin32Type* type = FindType(into, fromType.m_nType, fromType.m_strDisplay);
    CResWin32Item* item = type ? FindItem(*type, fromItem.m_strDisplay) : nullptr;
    if (!item) {
        LogLine(context, resmodel::Format(LoadResString(IDS_MODULE_RESOURCE_MISSING).c_str(),
                                          fromType.m_strDisplay.c_str(), fromItem.m_strDisplay.c_str(),
                                          output.c_str()));
        return;
    }
    const DWORD sourceLanguage = record->m_nLanguage & 0xFFFF;
    for (CResWin32Base* old :
         TakeRecords(fromItem.m_lstRecords, [&](CResWin32Base* r) { return r == record; }))
        (void)old;
    for (CResWin32Base* old : TakeRecords(item->m_lstRecords, [&](CResWin32Base* r) {
             const DWORD language = r->m_nLanguage & 0xFFFF;
             return language == target || (!s.add && language == sourceLanguage);
         }))
        doomed.AddTail(old);
    record->m_nLanguage = target;
    if (auto* generic = dynamic_cast<CResourceWin32*>(record)) generic->m_pItem = item;
    InsertByLanguage(item->m_lstRecords, record);
}

} // namespace

bool CBinaryExport::Plugin::Create() {
    if (FAILED(CoCreateInstance(CLSID_ParserPlugin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&unknown))) ||
        !unknown)
        return false;
    return SUCCEEDED(unknown->QueryInterface(IID_IParse, reinterpret_cast<void**>(&parse))) && parse;
}

CBinaryExport::Plugin::~Plugin() {
    if (parse) parse->Release();
    if (unknown) unknown->Release();
}

bool CBinaryExport::Plugin::Parse(const std::vector<std::string>& files,
                                  std::map<std::string, CContainerWin32*>& out) {
    if (FAILED(parse->ParseFiles(&files, 1033, 1033,
                                 PARSE_ANY_LANGUAGE | PARSE_IGNORE_SUBLANGUAGE | PARSE_FOR_REWRITE)))
        return false;
    T_LST_RES_CONTAINER* list = nullptr;
    parse->GetContainers(&list);
    if (!list) return false;
    for (CContainerBase* base : *list)
        if (auto* container = dynamic_cast<CContainerWin32*>(base)) out[container->m_strPath] = container;
    return true;
}

CBinaryExport::CBinaryExport(const CRunContext& context, CResourceStore& store, LCID runLanguage)
    : m_context(context), m_store(store), m_runLanguage(runLanguage), m_target(runLanguage & 0xFFFF),
      m_switches(ReadSwitches(context.Settings())) {}

CBinaryExport::~CBinaryExport() = default;

bool CBinaryExport::Run(const std::string& sourceBase, const std::string& outputFolder) {
    m_failed = 0;
    if (!m_written.Create() || !m_sources.Create()) {
        m_failed = CountModules();
        CoFreeUnusedLibraries();
        return false;
    }
    PlanOutputs(sourceBase, outputFolder);
    if (m_modules.empty()) {
        CoFreeUnusedLibraries();
        return true;
    }
    if (!ReadTrees()) {
        m_failed += static_cast<int>(m_modules.size());
        ShowMessage(m_context, IDS_BINARY_PARSE_FILES_FAILED);
        CoFreeUnusedLibraries();
        return false;
    }
    T_LST_RES_CONTAINER list;
    for (auto& [key, module] : m_modules) {
        CContainerWin32* into = m_writtenTrees.count(module.output) ? m_writtenTrees[module.output] : nullptr;
        CContainerWin32* from = m_sourceTrees.count(key) ? m_sourceTrees[key] : nullptr;
        if (!into || !from || into->m_lstTypes.IsEmpty() || !ReadCompletely(*into)) {
            LogLine(m_context, resmodel::Format(LoadResString(IDS_MODULE_RESOURCES_UNREADABLE).c_str(),
                                                module.output.c_str()));
            ++m_failed;
            continue;
        }
        FillRecords(module, *into, *from);
        list.AddTail(into);
    }
    Write(list);
    CoFreeUnusedLibraries();
    return true;
}

int CBinaryExport::CountModules() {
    std::set<std::string> modules;
    m_store.BeginIteration(RK_ALL);
    while (CResourceObject* resource = m_store.GetNextResource())
        if (!resource->IsFromScript() && !resource->GetBinaryItem().thirdName.empty())
            modules.insert(resource->GetBinaryItem().thirdName);
    return static_cast<int>(modules.size());
}

void CBinaryExport::PlanOutputs(const std::string& sourceBase, const std::string& outputFolder) {
    const std::string outFolder = Canonical(outputFolder);
    const std::string baseFolder = Canonical(sourceBase);
    std::set<std::string> failed;
    m_store.BeginIteration(RK_DIALOGS | RK_MENUS | RK_STRINGS | RK_VERSIONS | RK_USER | RK_ACCELERATORS |
                           RK_DLGINITS | RK_BITMAPS | RK_ICONS | RK_CURSORS);
    while (CResourceObject* resource = m_store.GetNextResource()) {
        if (resource->IsFromScript()) continue;
        const std::string& key = resource->GetBinaryItem().thirdName;
        if (key.empty() || failed.count(key)) continue;
        auto found = m_modules.find(key);
        if (found == m_modules.end()) {
            const std::string output = PlanModule(key, baseFolder, outFolder);
            if (output.empty()) {
                failed.insert(key);
                ++m_failed;
                continue;
            }
            found = m_modules.emplace(key, Module{Canonical(key), output, {}}).first;
        }
        found->second.resources.push_back(resource);
    }
}

std::string CBinaryExport::PlanModule(const std::string& key, const std::string& baseFolder,
                                      const std::string& outFolder) {
    auto unable = [this](const std::string& path) {
        LogLine(m_context, resmodel::Format(LoadResString(IDS_OUTPUT_FILE_NOT_OPENED).c_str(), path.c_str()));
        return std::string();
    };
    const std::string source = Canonical(key);
    fs::path relative = fs::path(source).lexically_relative(baseFolder);
    if (baseFolder.empty() || relative.empty() || *relative.begin() == "..")
        relative = fs::path(source).filename();
    const std::string output = outFolder.empty() ? std::string() : Canonical(fs::path(outFolder) / relative);
    // The output stays inside the output folder and never is the module itself.
    if (source.empty() || output.empty() || !IsInside(output, outFolder) || output == source)
        return unable(output.empty() ? key : output);
    std::error_code error;
    if (m_switches.inPlace) return fs::is_regular_file(output, error) ? output : unable(output);
    fs::create_directories(fs::path(output).parent_path(), error);
    error.clear();
    fs::copy_file(source, output, fs::copy_options::overwrite_existing, error);
    return error ? unable(output) : output;
}

bool CBinaryExport::ReadTrees() {
    std::vector<std::string> outputs, inputs;
    for (const auto& [key, module] : m_modules) {
        outputs.push_back(module.output);
        inputs.push_back(key);
    }
    return m_written.Parse(outputs, m_writtenTrees) && m_sources.Parse(inputs, m_sourceTrees);
}

void CBinaryExport::FillRecords(Module& module, CContainerWin32& into, CContainerWin32& from) {
    const ExportSwitches& s = m_switches;
    IParse& parse = *m_written.parse;
    into.m_bReplace = s.add ? 0 : 1;
    CTypedPtrList<CResWin32Base> doomed;
    // The icon and cursor groups the module holds before the translated ones go in.
    std::vector<ImageGroup> icons = ExistingGroups(into, 14, 3), cursors = ExistingGroups(into, 12, 1);
    std::vector<ImageGroup> newIcons, newCursors;
    FillContext context{s, m_runLanguage, m_target, parse, newIcons, newCursors, doomed, m_context};
    std::set<std::pair<DWORD, std::string>> given;
    for (Unit& unit : CollectUnits(m_context.Storage(), module.resources, from, s)) {
        // A resource with nothing to translate stays as the module has it, in its own language.
        if (!unit.translated) continue;
        if (!given.insert({unit.type->m_nType, unit.type->m_strDisplay + "\n" + unit.item->m_strDisplay})
                 .second)
            continue;
        bool filled = false;
        for (CResourceObject* resource : unit.resources) {
            const Filler fill = FillerOf(resource->GetTypeCode());
            const Fill result = fill ? fill(*resource, unit, context) : Fill::Skipped;
            if (result != Fill::Skipped) filled = result == Fill::Filled;
        }
        if (filled) PlaceRecord(m_context, into, module.output, unit, s, m_target, doomed);
    }
    WriteImageGroups(parse, into, icons, newIcons, 14, 3, m_target, doomed);
    WriteImageGroups(parse, into, cursors, newCursors, 12, 1, m_target, doomed);
    parse.FreeListItems(&doomed);
}

void CBinaryExport::Write(T_LST_RES_CONTAINER& list) {
    if (!list.IsEmpty() && FAILED(m_written.parse->WriteResources(&list, m_target))) {
        LogLine(m_context, LoadResString(IDS_MODULES_NOT_ALL_WRITTEN));
        m_failed += static_cast<int>(list.GetCount());
    }
    list.RemoveAll(); // the containers stay the parse's
}
