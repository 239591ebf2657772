/*
 * Turns a resource store into plain text that tests can compare. DumpStore writes the store's
 * languages, file names and include relations, then hands one resource list after another to List,
 * which writes the common fields of a resource and leaves the rest to Body. Body picks the layout
 * by the object's class and builds it from small formatters: Piece for a text span, Trans for a
 * piece with its target, Coords and TransCoords for positions. Image and binary data go in as
 * length and hash. DumpStoreUnder works on the finished text.
 */
#include "tests/support/storedump.h"
#include "tests/support/filekeys.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "model/accel.h"
#include "model/coordinates.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/graphic.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/transpiece.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"

namespace storedump {
namespace {

// FNV-1a of the bytes, with their length.
std::string Hash(const BYTE* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    std::ostringstream out;
    // The length stays decimal because std::hex is set only after it: three bytes give "3:" and
    // hex digits, no bytes give "0:" and the untouched start value.
    out << size << ":" << std::hex << h;
    return out.str();
}

std::string Hash(const std::vector<BYTE>& bytes) {
    return Hash(bytes.data(), bytes.size());
}

// A dash stands for data that is not there, which keeps it apart from data that is held but empty,
// whose text starts with "0:".
std::string Hash(const std::optional<std::vector<BYTE>>& bytes) {
    return bytes ? Hash(*bytes) : "-";
}

std::string Piece(const CTextPiece& p) {
    std::ostringstream out;
    out << "'" << p.GetText() << "'/" << p.GetLanguage() << "/" << p.GetCodePageString().GetCharacterMode();
    if (p.IsSymbol()) out << "/sym=" << p.GetSymbol();
    if (p.GetTextPage()) out << "/page=" << p.GetTextPage();
    out << "@" << p.GetStartLine() << ":" << p.GetStartOffset() << "-" << p.GetEndLine() << ":"
        << p.GetEndOffset();
    if (p.GetFileKey()) out << "@" << GetFileNameByKey(p.GetFileKey());
    return out.str();
}

std::string Trans(const CTransPiece& p) {
    std::ostringstream out;
    // The base set by std::hex stays on the stream, so std::dec must follow the flags or the time
    // below would come out in hex. The Piece calls format in streams of their own and are not
    // affected.
    out << Piece(p) << " f=" << std::hex << p.GetFlags().GetBits() << std::dec
        << " t=" << Piece(p.GetTarget());
    // One of the three values is enough to bring in all three, so a piece with only a time of 5
    // still shows "by= at=5 x=".
    if (!p.GetTranslator().empty() || p.GetTime() || !p.GetExtraText().empty())
        out << " by=" << p.GetTranslator() << " at=" << p.GetTime() << " x=" << p.GetExtraText();
    return out.str();
}

std::string Coords(const CCoordinates& c) {
    std::ostringstream out;
    out << '(' << Piece(c.GetX()) << ' ' << Piece(c.GetY()) << ' ' << Piece(c.GetWidth()) << ' '
        << Piece(c.GetHeight()) << ')';
    return out.str();
}

std::string TransCoords(const CTransCoord& c) {
    std::ostringstream out;
    // The states are written beside both sets of coordinates because two objects with equal
    // numbers can still differ in them.
    out << Coords(c) << " fin=" << c.IsFinalized() << " eq=" << c.IsTranslatedEqualSource()
        << " has=" << c.HasTranslated() << " xy=" << c.IsXYOnly() << " t=" << Coords(c.GetTranslated());
    return out.str();
}

// Walks the menu tree depth first, a popup before its children, so the order of lines shows the
// order of siblings and the indent shows the nesting. Body starts the root at depth 1, which gives
// two spaces; its direct children get four.
void MenuPart(std::ostream& out, const CMenuPart& part, int depth) {
    out << std::string(std::size_t(depth) * 2, ' ') << (part.isPopup ? "POPUP " : "ITEM ")
        << part.GetItemNumber() << " " << Trans(part.text) << " m=" << part.modified << " [" << part.MenuType
        << " " << part.MenuState << " " << part.MenuId << " " << part.MenuOption << " " << part.MenuHelpId
        << "]";
    // The flag alone decides which class the part is cast to. The static casts check nothing, so
    // isPopup has to agree with the real class of the part.
    if (!part.isPopup) {
        out << " id=" << Piece(static_cast<const CMenuItem&>(part).IdPiece) << "\n";
        return;
    }
    const auto& popup = static_cast<const CMenuPopup&>(part);
    out << " ext=" << Piece(popup.Extent) << " root=" << popup.IsRoot << "\n";
    for (const auto& child : popup.Children)
        MenuPart(out, *child, depth + 1);
}

void Dialog(std::ostream& out, const CDialogResource& d) {
    const CBinaryDialogHeader& h = d.header;
    // The bars keep the place of an empty field, so a value that moved from one name to the next
    // shows up as a difference.
    out << "  header=" << h.menuName << "|" << h.className << "|" << h.faceName << "|" << h.templateVersion
        << "|" << h.signature << "|" << h.helpId << "|" << h.menuId << "|" << h.classId << "|" << h.pointSize
        << "|" << h.weight << "|" << h.italic << "|" << h.charset << "|" << h.style << "|" << h.exStyle << "|"
        << h.menuIsNumeric << "|" << h.classIsNumeric << "|" << h.controlCount << "\n";
    // The casts drop the const of d only to call the two style getters; their results are just
    // formatted here.
    out << "  at=" << TransCoords(d.GetCoordinates()) << "\n  caption=" << Trans(d.GetCaption())
        << "\n  font=" << Trans(d.GetFontName()) << " " << Trans(d.GetFontSize())
        << "\n  style=" << Piece(const_cast<CDialogResource&>(d).GetStyle()) << " "
        << Piece(const_cast<CDialogResource&>(d).GetExStyle()) << "\n";
    for (const auto& item : d.GetItems()) {
        const CBinaryControlRecord& c = item->GetBinaryRecord();
        // The text pieces and the binary record are both written, because the item holds them
        // separately and a difference can sit in just one of them.
        out << "  item " << item->GetItemNumber() << " " << Piece(item->GetKeyword()) << " "
            << Piece(item->GetIdentifier()) << " class=" << Piece(item->GetClass())
            << "\n    text=" << Trans(item->GetText()) << "\n    at=" << TransCoords(item->GetCoordinates())
            << "\n    style=" << Piece(item->GetStyle()) << " " << Piece(item->GetExStyle())
            << "\n    record=" << c.className << "|" << c.title << "|" << c.id << "|" << c.helpId << "|"
            << c.idHigh << "|" << c.doubledClassMarker << "|" << c.classId << "|" << c.titleId << "|"
            << c.creationDataLength << "|" << c.style << "|" << c.exStyle << "|" << c.classIsNumeric << "|"
            << c.titleIsNumeric << "|" << Hash(item->GetCreationData()) << "\n";
    }
}

void Version(std::ostream& out, const CVersionInfoResource& v) {
    out << "  fixed=";
    for (DWORD value : v.FixedInfo)
        out << value << " ";
    out << "end=" << v.GetEndLine() << "\n";
    for (const auto& t : v.Translations)
        out << "  translation " << t->GetItemNumber() << " " << Trans(t->piece) << " m=" << t->modified
            << "\n";
    for (const auto& [key, block] : v.Blocks) {
        out << "  block " << key << " " << block->GetItemNumber() << " " << Trans(block->KeyPiece) << " "
            << block->KeyText << "\n";
        // Names and Values run in parallel. The index is bounded by Values but reads Names too, so
        // Names needs at least as many entries.
        for (std::size_t i = 0; i < block->Values.size(); ++i)
            out << "    " << i << " " << Trans(block->Names[i]) << " = " << block->Values[i]->GetItemNumber()
                << " " << Trans(block->Values[i]->piece) << " m=" << block->Values[i]->modified << "\n";
    }
}

void Group(std::ostream& out, const CGroupImageRecord& g) {
    // The cast makes the flag print as a number even if its type is a character type.
    out << "  group=" << g.groupName << "|" << g.imageName << "|" << g.groupId << "|" << g.imageId << "|"
        << g.language << "|" << int(g.flag) << "|" << g.imageCount << "|";
    // A comma closes each hash, and a group without images ends at the bar after imageCount. The
    // stored count and the images really held can therefore be compared in the dump.
    for (const auto& image : g.images)
        out << Hash(image.data(), image.size()) << ",";
    out << "\n";
}

// Tries the classes one after another and writes the layout of the first that fits; an object that
// fits none adds nothing to the line List wrote. The loop at the end then adds the bytes of user
// resources and graphics.
void Body(std::ostream& out, CResourceObject& r, IProjectStorage* storage) {
    if (auto* d = dynamic_cast<CDialogResource*>(&r)) {
        Dialog(out, *d);
    } else if (auto* m = dynamic_cast<CMenuResource*>(&r)) {
        out << "  template=" << m->TemplateVersion << "," << m->TemplateHelpId << "," << m->TemplateOffset
            << "\n";
        MenuPart(out, *m->GetRootPopup(), 1);
    } else if (auto* s = dynamic_cast<CStringTableString*>(&r)) {
        out << "  " << Trans(s->GetText()) << " block=" << s->GetBinaryRecord().blockId << ","
            << s->GetBinaryRecord().blockWord << "," << s->GetBinaryRecord().index;
        // A define is also a string object, so it takes this branch and needs the second cast to
        // get its state into the dump.
        if (auto* h = dynamic_cast<CHashDefineResource*>(s)) out << " state=" << int(h->GetState());
        out << "\n";
    } else if (auto* a = dynamic_cast<CAccelResource*>(&r)) {
        for (const auto& e : a->Entries)
            out << "  " << e->GetItemNumber() << " " << Piece(e->IdPiece) << " " << Trans(e->KeyPiece) << " "
                << Trans(e->FlagsPiece) << " (" << int(e->entryFlags) << "," << e->entryKey << ","
                << e->entryCommand << ") m=" << e->modified << "\n";
    } else if (auto* di = dynamic_cast<CDlgInitResource*>(&r)) {
        // Source and target values share a line with a slash between them, so lengths of 12 and 14
        // read "bytes=12/14".
        for (const auto& e : di->Entries)
            out << "  " << e->GetItemNumber() << " " << Piece(e->EntrySpan) << " " << Piece(e->ControlId)
                << " len=" << Trans(e->LengthPiece) << " data=" << Trans(e->DataPiece)
                << " msg=" << e->Message << " text=" << e->SourceText << "/" << e->TargetText
                << " bytes=" << e->SourceDataLength << "/" << e->TargetDataLength << " "
                << Hash(e->SourceData) << "/" << Hash(e->TargetData) << "\n";
    } else if (auto* u = dynamic_cast<CUserResource*>(&r)) {
        out << "  type=" << Piece(u->TypeName) << "\n";
        for (const auto& s : u->Strings)
            out << "  " << s->GetItemNumber() << " " << Trans(s->piece) << " m=" << s->modified << "\n";
    } else if (auto* v = dynamic_cast<CVersionInfoResource*>(&r)) {
        Version(out, *v);
    } else if (auto* g = dynamic_cast<CGraphicResource*>(&r)) {
        out << "  file=" << g->FileName << "\n";
        // A graphic that is neither icon nor cursor has just its file line here; its image still
        // follows in the loop below.
        if (auto* icon = dynamic_cast<CIconResource*>(g)) Group(out, icon->groupRecord);
        if (auto* cursor = dynamic_cast<CCursorResource*>(g)) Group(out, cursor->groupRecord);
    }
    // The data as the resource holds it, else as the storage holds it (where a resource read back from
    // a project file finds it), without creating anything.
    for (int side : {0, 1}) {
        // Declared inside the loop so that the target side starts empty and cannot show bytes left
        // over from the source side.
        std::vector<std::uint8_t> bytes;
        if (auto* u = dynamic_cast<CUserResource*>(&r)) {
            const auto& held = side == 0 ? u->SourceData : u->TargetData;
            // A held but empty vector counts as held: the storage is not asked, and the side gets
            // no line.
            if (held)
                bytes = *held;
            else if (storage)
                storage->ReadBinaryData(r.GetNumber(), bytes, side);
        } else if (auto* g = dynamic_cast<CGraphicResource*>(&r)) {
            const CGraphic* image = side == 0 ? g->GetSourceImage() : g->GetTargetImage();
            // An image object without data is treated like a missing image, so the storage is
            // asked in both cases. Images are looked up by type code and number, user data by
            // number alone.
            if (image && image->GetData())
                bytes.assign(image->GetData(), image->GetData() + image->GetDataSize());
            else if (storage)
                storage->ReadImageData(r.GetTypeCode(), r.GetNumber(), bytes, side);
        }
        // The bytes themselves decide, not a result of the read calls, so a side that is empty and
        // one that was not found look the same: no line.
        if (!bytes.empty()) out << "  side" << side << "=" << Hash(bytes) << "\n";
    }
}

void List(std::ostream& out, const std::string& name, const CResourceStore::ResourceList& list,
          IProjectStorage* storage) {
    // The heading carries the size, so an empty list still leaves a trace, such as "list menus 0".
    out << "list " << name << " " << list.size() << "\n";
    for (CResourceObject* r : list) {
        // The file is written by name, since its key depends on the numbering in the file table.
        // Only the flags are in hex; std::dec puts the stream back for the numbers that follow.
        out << r->GetClassName() << " " << Piece(r->GetIdentifier()) << " kind=" << r->GetTypeCode()
            << " no=" << r->GetNumber() << " file=" << GetFileNameByKey(DWORD(r->GetFileId()))
            << " cond=" << r->GetConditional() << " script=" << r->IsFromScript()
            << " mod=" << r->IsModified() << " flags=" << std::hex << r->GetFlags().GetBits() << std::dec;
        const CResourceBlob2& t = r->GetBinaryType();
        const CResourceBlob3& i = r->GetBinaryItem();
        out << " type=" << t.displayName << "/" << t.name << "/" << t.isNumeric << "/" << t.numericId << "/"
            << t.typeCode << " name=" << i.displayName << "/" << i.name << "/" << i.thirdName << "/"
            << i.isNumeric << "/" << i.numericId << "/" << i.typeCode << " lang=" << r->GetBinaryWord()
            << "\n";
        Body(out, *r, storage);
    }
}

} // namespace

std::string DumpStore(CResourceStore& store, IProjectStorage* storage) {
    std::ostringstream out;
    out << "languages " << store.GetSourceLcid() << " " << store.GetTargetLcid() << "\n";
    for (const auto& [key, path] : store.GetFileNames())
        out << "file " << key << " " << path << "\n";
    for (const auto& [includer, included] : store.GetIncludeRelations())
        for (const std::string& path : included)
            out << "include " << includer << " " << path << "\n";
    // The order of these calls is the order of the sections, so changing it changes the text and
    // breaks comparison with a dump kept from before.
    List(out, "menus", store.GetResources(TypeMenu), storage);
    List(out, "dialogs", store.GetResources(TypeDialog), storage);
    List(out, "strings", store.GetResources(TypeStringTable), storage);
    List(out, "versions", store.GetResources(TypeVersionInfo), storage);
    List(out, "defines", store.GetResources(TypeHashDefine), storage);
    List(out, "dlginits", store.GetResources(TypeDlgInit), storage);
    List(out, "bitmaps", store.GetResources(TypeBitmap), storage);
    List(out, "cursors", store.GetResources(TypeCursor), storage);
    List(out, "icons", store.GetResources(TypeIcon), storage);
    List(out, "accelerators", store.GetResources(TypeAccelerator), storage);
    for (const auto& [type, list] : store.GetUserResources())
        List(out, "user:" + type, list, storage);
    // These lists are written in full like the others, so a resource that also stands in a list
    // above appears again here.
    List(out, "conditional", store.GetConditional(), storage);
    List(out, "duplicates", store.GetDuplicates(), storage);
    return out.str();
}

std::string DumpStoreUnder(CResourceStore& store, const std::string& folder) {
    // No storage is passed, so only bytes that the resources hold themselves appear.
    std::string dump = DumpStore(store);
    std::string upper = folder;
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char of a non-ASCII path can have.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Replaces both spellings: with the folder /tmp/ab, both /tmp/ab/x.rc and /TMP/AB/X.RC get
    // "<folder>" in front of the file name. A path in mixed case that matches neither stays as it
    // is.
    for (const std::string& name : {folder, upper})
        for (std::size_t at = dump.find(name); at != std::string::npos; at = dump.find(name, at))
            dump.replace(at, name.size(), "<folder>");
    return dump;
}

} // namespace storedump
