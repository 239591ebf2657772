// The stored bodies of the model classes: each class writes every field it holds into an archive and
// reads them back in the same order. The project file keeps one body per resource. Owners are not
// stored (a body is read into an object whose owner is already set) and neither are values the
// program recomputes (word counts, measurements, the open item of a parse). File keys go through the
// archive's reference map, so a body read back refers to the files as they are registered then.
#include <algorithm>
#include <cstdint>
#include <ctime>

#include "model/accel.h"
#include "model/arenascope.h"
#include "model/coordinates.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/resourceitem.h"
#include "model/resourceobject.h"
#include "model/stringtable.h"
#include "model/textpiece.h"
#include "model/transpiece.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "platform/core/archive.h"

namespace {

// The fewest bytes an element of a counted list takes in a body (a piece's body alone is larger).
constexpr std::size_t kMinElementBytes = 1;
constexpr std::size_t kGroupImageBytes = 40;

void WriteBool(CArchive& ar, bool value) {
    ar << BYTE(value ? 1 : 0);
}

// Refuses a body: `what` with the number it met. Apart from the readers, which stay short enough to be
// read in line.
[[noreturn, gnu::cold, gnu::noinline]] void FailNumber(CArchive& ar, const char* what, DWORD value) {
    ar.Fail(CArchiveException::badFormat, what + std::to_string(value));
}

bool ReadBool(CArchive& ar) {
    BYTE value;
    ar >> value;
    if (value > 1) [[unlikely]]
        FailNumber(ar, "a flag byte of ", value);
    return value == 1;
}

DWORD ReadDword(CArchive& ar) {
    DWORD value;
    ar >> value;
    return value;
}

// A text's language: an identifier a string keeps whole.
LCID ReadLanguage(CArchive& ar) {
    const DWORD language = ReadDword(ar);
    if (language & ~CCodePageString::kLanguageMask) [[unlikely]]
        FailNumber(ar, "the language ", language);
    return language;
}

BYTE ReadByte(CArchive& ar) {
    BYTE value;
    ar >> value;
    return value;
}

void WriteOptionalBytes(CArchive& ar, const std::optional<std::vector<BYTE>>& bytes) {
    WriteBool(ar, bytes.has_value());
    if (bytes) ar.WriteBytes(*bytes);
}

std::optional<std::vector<BYTE>> ReadOptionalBytes(CArchive& ar) {
    if (!ReadBool(ar)) return std::nullopt;
    return ar.ReadBytes();
}

// The file key of a resource (-1: none yet).
void WriteFileId(CArchive& ar, std::int32_t id) {
    WriteBool(ar, id >= 0);
    if (id >= 0) ar.WriteReference(DWORD(id));
}

std::int32_t ReadFileId(CArchive& ar) {
    return ReadBool(ar) ? std::int32_t(ar.ReadReference()) : -1;
}

// A counted list of items, each with its body.
template <class Item> void WriteItems(CArchive& ar, const std::vector<std::unique_ptr<Item>>& items) {
    ar.WriteCount(items.size());
    for (const auto& item : items)
        item->WriteBody(ar);
}

// Reads a counted list into `items`, each item made empty by `make` (with its owner) and then read by
// `read`, or by its own ReadBody.
template <class Item, class Make, class Read>
void ReadItems(CArchive& ar, std::vector<std::unique_ptr<Item>>& items, Make make, Read read) {
    items.clear();
    const DWORD count = ar.ReadCount(kMinElementBytes);
    items.reserve(count); // the count is bounded by the bytes left
    for (DWORD i = 0; i < count; ++i) {
        items.push_back(make());
        read(ar, *items.back());
    }
}

template <class Item, class Make>
void ReadItems(CArchive& ar, std::vector<std::unique_ptr<Item>>& items, Make make) {
    ReadItems(ar, items, make, [](CArchive& in, Item& item) { item.ReadBody(in); });
}

void WriteMenuPart(CArchive& ar, const CMenuPart& part) {
    WriteBool(ar, part.modified);
    part.text.WriteBody(ar);
    ar << part.MenuType << part.MenuState << part.MenuId << part.MenuOption << part.MenuHelpId;
}

void ReadMenuPart(CArchive& ar, CMenuPart& part) {
    part.modified = ReadBool(ar);
    part.text.ReadBody(ar);
    ar >> part.MenuType >> part.MenuState >> part.MenuId >> part.MenuOption >> part.MenuHelpId;
}

} // namespace

// ---- pieces and coordinates ----

namespace {

// The state bits of a piece in an archive with compact numbers.
enum PieceBits : BYTE {
    kCharacterMode = 1,
    kIsSymbol = 2,
    kHasSymbol = 4,
    kHasTextPage = 8,
    kAllPieceBits = 15
};

} // namespace

// With compact numbers the piece's three flags share one byte and its end is stored as the distance
// from its start (modulo 2^32, so every pair of positions comes back as it was). The code page of a text
// kept in another page than its language's follows the symbol; a body without it has the language's.
void CTextPiece::WriteBodyIn(CArchive& ar, LCID language) const {
    ar.WriteString(m_text.GetText());
    if (ar.HasCompactNumbers()) {
        const CCompactText* symbol = FindSymbol();
        const UINT page = GetTextPage();
        // The bits' byte is the compact number of their value (below 128), so it joins the language's run.
        const DWORD bits = (m_text.GetCharacterMode() ? kCharacterMode : 0) |
                           (symbol ? kIsSymbol | kHasSymbol : 0) | (page ? kHasTextPage : 0);
        static_assert(kAllPieceBits < 0x80, "the piece bits are one byte as a compact number");
        ar.WriteNumbers({DWORD(language), bits});
        if (symbol) ar.WriteString(*symbol);
        if (page) {
            ar << WORD(page);
            ar.RequireRevision(kTextPageRevision);
        }
        const CSpanValues span = Span();
        ar.NoteReference(m_fileKey);
        ar.WriteNumbers({DWORD(span.startLine), DWORD(span.startOffset),
                         CArchive::ZigZag(LONG(span.endLine - span.startLine)),
                         CArchive::ZigZag(LONG(span.endOffset - span.startOffset)), DWORD(m_fileKey)});
        return;
    }
    ar << DWORD(language);
    WriteBool(ar, m_text.GetCharacterMode());
    WriteBool(ar, IsSymbol());
    WriteBool(ar, IsSymbol());
    if (IsSymbol()) ar.WriteString(GetSymbol());
    const CSpanValues span = Span();
    ar << DWORD(span.startLine) << DWORD(span.startOffset) << DWORD(span.endLine) << DWORD(span.endOffset);
    ar.WriteReference(m_fileKey);
}

void CTextPiece::ReadBody(CArchive& ar) {
    BeforeChange();
    m_text.SetText(ar.ReadStringView());
    ReadBodyAfterText(ar);
}

void CTextPiece::ReadBodyBeside(CArchive& ar, CTextPiece& twin) {
    BeforeChange();
    const std::string_view text = ar.ReadStringView();
    if (text == twin.GetText())
        m_text.ShareTextOf(twin.m_text);
    else
        m_text.SetText(text);
    ReadBodyAfterText(ar);
}

void CTextPiece::ReadBodyAfterText(CArchive& ar) {
    if (ar.HasCompactNumbers()) {
        m_text.SetLanguage(ReadLanguage(ar));
        const BYTE bits = ReadByte(ar);
        // A piece is a symbol piece exactly when it holds a symbol: the two bits come together.
        if ((bits & ~kAllPieceBits) || bool(bits & kIsSymbol) != bool(bits & kHasSymbol))
            ar.Fail(CArchiveException::badFormat, "piece bits " + std::to_string(bits));
        m_text.SetCharacterMode(bits & kCharacterMode);
        m_rare.reset();
        if (bits & kHasSymbol) SetSymbol(ar.ReadStringView());
        if (bits & kHasTextPage) {
            WORD page;
            ar >> page;
            SetTextPage(page);
        }
        DWORD startLine, startOffset;
        LONG lines, offsets;
        ar >> startLine >> startOffset >> lines >> offsets;
        SetSpan(startLine, startOffset, startLine + std::uint32_t(lines),
                startOffset + std::uint32_t(offsets));
        m_fileKey = ar.ReadReference();
        return;
    }
    m_text.SetLanguage(ReadLanguage(ar));
    m_text.SetCharacterMode(ReadBool(ar));
    const bool isSymbol = ReadBool(ar);
    if (ReadBool(ar) != isSymbol) ar.Fail(CArchiveException::badFormat, "a symbol flag without its symbol");
    m_rare.reset();
    if (isSymbol) SetSymbol(ar.ReadStringView());
    CSpanValues span;
    ar >> span.startLine >> span.startOffset >> span.endLine >> span.endOffset;
    SetSpan(span);
    m_fileKey = ar.ReadReference();
}

void CTransPiece::WriteBody(CArchive& ar) const {
    CTextPiece::WriteBody(ar);
    ar << m_flags.GetBits();
    WriteBool(ar, m_translation.HasTarget());
    if (m_translation.TargetReadsAsSource())
        WriteBodyIn(ar, m_targetLanguage);
    else if (m_translation.HasTarget())
        m_translation.Target(*this).WriteBody(ar);
    WriteBool(ar, m_translation.HasNotes());
    if (!m_translation.HasNotes()) return;
    const CNotes& notes = m_translation.Notes();
    ar.WriteString(notes.ExtraText());
    const auto time = std::uint64_t(std::int64_t(notes.Time()));
    ar << DWORD(time) << DWORD(time >> 32);
    ar.WriteString(notes.Translator());
}

namespace {

// Whether the piece body that follows is the body of `sourceBytes` at `sourceAt` but for its language,
// which it then gives, having passed over the body; else the archive stays where it was.
bool ReadsAsBodyAt(CArchive& ar, std::size_t sourceAt, std::size_t sourceBytes, LCID& language) {
    const std::size_t bodyAt = ar.GetPosition();
    ar.Seek(sourceAt);
    ar.ReadStringView();
    const std::size_t textBytes = ar.GetPosition() - sourceAt;
    ReadLanguage(ar);
    const std::size_t restAt = ar.GetPosition();
    ar.Seek(bodyAt);
    if (ar.SkipRepeated(sourceAt, textBytes)) {
        language = ReadLanguage(ar);
        if (ar.SkipRepeated(restAt, sourceAt + sourceBytes - restAt)) return true;
    }
    ar.Seek(bodyAt);
    return false;
}

} // namespace

void CTransPiece::ReadNotes(CArchive& ar, CNotes& notes) {
    notes.SetExtraText(ar.ReadString());
    const std::uint64_t low = ReadDword(ar);
    const std::uint64_t high = ReadDword(ar);
    notes.SetTime(std::time_t(std::int64_t(low | (high << 32))));
    notes.SetTranslator(ar.ReadStringView());
}

// A target stored as the source in another language (a "source equals target" pass makes every target
// so) is read as that language alone while an arena is in force (see CNotesPart); any other target is
// read as a piece, sharing the source's text when it reads the same.
void CTransPiece::ReadBody(CArchive& ar) {
    const std::size_t sourceAt = ar.GetPosition();
    CTextPiece::ReadBody(ar);
    const std::size_t sourceBytes = ar.GetPosition() - sourceAt;
    m_flags.SetBits(ReadDword(ar));
    LCID language = 0;
    bool asSource = false;
    if (ReadBool(ar)) {
        asSource = ReadsAsBodyAt(ar, sourceAt, sourceBytes, language);
        if (!asSource) m_translation.EditTarget(*this).ReadBodyBeside(ar, *this);
    }
    const bool hasNotes = ReadBool(ar);
    CNotes read;
    if (hasNotes) ReadNotes(ar, read);
    if (asSource) {
        m_text.OfferText();
        if (!read.texts.IsPresent() && m_translation.KeepReadingAsSource(std::move(read), true, hasNotes)) {
            m_targetLanguage = language;
            Lend();
            return;
        }
        m_translation.EditTarget(*this).BecomeTwinOf(*this, language);
    }
    if (hasNotes) m_translation.EditNotes(*this) = read;
}

void CCoordinates::WriteBody(CArchive& ar) const {
    for (Value v : {ValueX, ValueY, ValueWidth, ValueHeight}) {
        if (const CTextPiece* pieces = HeldPieces())
            pieces[v].WriteBody(ar);
        else
            Unpacked(v).WriteBody(ar);
    }
}

void CCoordinates::ReadBody(CArchive& ar) {
    CTextPiece pieces[ValueCount];
    for (CTextPiece& piece : pieces)
        piece.ReadBody(ar);
    SetValues(pieces[ValueX], pieces[ValueY], pieces[ValueWidth], pieces[ValueHeight]);
}

void CTransCoord::WriteBody(CArchive& ar) const {
    CCoordinates::WriteBody(ar);
    for (bool state : {m_finalized, m_translatedEqualsSource, m_translatedPresent, m_xyOnly})
        WriteBool(ar, state);
    WriteBool(ar, IsTranslatedMade());
    if (IsTranslatedMade()) GetTranslated().CCoordinates::WriteBody(ar); // the source set may be ours
}

// A translated set that is the source's, value for value, reads back as the source itself; only one
// that differs is made, in the arena in force. Most sets are stored as the same bytes as their source:
// those are passed over without reading their values again.
void CTransCoord::ReadBody(CArchive& ar) {
    m_translatedIsSource = false; // both sets are read anew
    const std::size_t sourceAt = ar.GetPosition();
    CCoordinates::ReadBody(ar);
    const std::size_t sourceBytes = ar.GetPosition() - sourceAt;
    m_finalized = ReadBool(ar);
    m_translatedEqualsSource = ReadBool(ar);
    m_translatedPresent = ReadBool(ar);
    m_xyOnly = ReadBool(ar);
    if (!ReadBool(ar)) {
        if (m_translated) m_translated->set = CCoordinates();
        return;
    }
    if (ar.SkipRepeated(sourceAt, sourceBytes)) {
        m_translatedIsSource = true;
        return;
    }
    CTextPiece pieces[ValueCount];
    {
        // Read aside, on the heap: most sets are the source's and keep nothing of their own.
        const CArenaScope heap(nullptr);
        for (CTextPiece& piece : pieces)
            piece.ReadBody(ar);
    }
    const CTextPiece* values[] = {&pieces[ValueX], &pieces[ValueY], &pieces[ValueWidth],
                                  &pieces[ValueHeight]};
    TakeTranslated(values);
}

// ---- the resource and item bases ----

void CResourceObject::WriteBody(CArchive& ar) const {
    ar << DWORD(m_typeCode);
    m_identifier.WriteBody(ar);
    ar << m_flags.GetBits();
    WriteBool(ar, m_modified);
    WriteBool(ar, m_fromScript);
    WriteFileId(ar, m_fileId);
    ar << DWORD(m_number) << DWORD(m_conditional);
    const bool hasOrigin = m_binary && m_binary->hasOrigin;
    WriteBool(ar, hasOrigin);
    if (!hasOrigin) return;
    const CResourceBinaryOrigin& o = m_binary->origin;
    ar.WriteString(o.type.displayName);
    ar.WriteString(o.type.name);
    ar << o.type.isNumeric << o.type.numericId << o.type.typeCode;
    ar.WriteString(o.item.displayName);
    ar.WriteString(o.item.name);
    ar.WriteString(o.item.thirdName);
    ar << o.item.isNumeric << o.item.numericId << o.item.typeCode << o.word;
}

void CResourceObject::ReadBody(CArchive& ar) {
    const DWORD kind = ReadDword(ar);
    if (kind != DWORD(m_typeCode))
        ar.Fail(CArchiveException::badFormat,
                std::string(GetClassName()) + " with the kind " + std::to_string(kind));
    m_identifier.ReadBody(ar);
    m_flags.SetBits(ReadDword(ar));
    m_modified = ReadBool(ar);
    m_fromScript = ReadBool(ar);
    m_fileId = ReadFileId(ar);
    m_number = std::int32_t(ReadDword(ar));
    const DWORD conditional = ReadDword(ar);
    if (conditional > 1)
        ar.Fail(CArchiveException::badFormat, "the conditional flag " + std::to_string(conditional));
    m_conditional = conditional != 0;
    if (!ReadBool(ar)) {
        if (m_binary) {
            m_binary->origin = CResourceBinaryOrigin();
            m_binary->hasOrigin = false;
        }
        return;
    }
    CResourceBinaryOrigin& o = EditBinaryOrigin();
    o.type.displayName = ar.ReadString();
    o.type.name = ar.ReadString();
    ar >> o.type.isNumeric >> o.type.numericId >> o.type.typeCode;
    o.item.displayName = ar.ReadString();
    o.item.name = ar.ReadString();
    o.item.thirdName = ar.ReadString();
    ar >> o.item.isNumeric >> o.item.numericId >> o.item.typeCode >> o.word;
}

void CResourceItem::WriteBody(CArchive& ar) const {
    ar << DWORD(m_itemNumber);
}

void CResourceItem::ReadBody(CArchive& ar) {
    m_itemNumber = std::int32_t(ReadDword(ar));
}

// ---- dialogs ----

void CDialogItem::WriteBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    const CBinaryControl* binary = m_binaryControl.Get();
    WriteBool(ar, binary != nullptr);
    if (binary) {
        const CBinaryControlRecord& c = binary->record;
        ar.WriteString(c.className);
        ar.WriteString(c.title);
        ar << c.id << c.helpId << c.idHigh << c.doubledClassMarker << c.classId << c.titleId
           << c.creationDataLength << c.style << c.exStyle << c.classIsNumeric << c.titleIsNumeric;
        ar.WriteBytes(binary->creationData);
    }
    m_text.WriteBody(ar);
    m_coords.WriteBody(ar);
    m_keyword.GetPiece().WriteBody(ar);
    for (const CTextPiece* piece : {&m_identifier, &GetClass(), &GetStyle(), &GetExStyle()})
        piece->WriteBody(ar);
}

void CDialogItem::ReadPartBody(CArchive& ar, CPart& part, const CSharedEmptyPieces* shared) {
    // Read aside, its text on the heap: most parts are empty and take the shared piece, and an arena
    // would keep a piece made only to be let go.
    CTextPiece piece;
    {
        const CArenaScope heap(nullptr);
        piece.ReadBody(ar);
    }
    SetPart(part, piece, shared);
}

void CDialogItem::ReadBodyWith(CArchive& ar, const CSharedEmptyPieces* shared) {
    CResourceItem::ReadBody(ar);
    if (ReadBool(ar)) {
        CBinaryControl& control = EditBinaryControl();
        CBinaryControlRecord& c = control.record;
        c.className = ar.ReadString();
        c.title = ar.ReadString();
        ar >> c.id >> c.helpId >> c.idHigh >> c.doubledClassMarker >> c.classId >> c.titleId >>
            c.creationDataLength >> c.style >> c.exStyle >> c.classIsNumeric >> c.titleIsNumeric;
        control.creationData = ar.ReadBytes();
    }
    m_text.ReadBody(ar);
    m_coords.ReadBody(ar);
    {
        // Read aside, as a part is: most keywords take the table's form and keep no piece.
        CTextPiece keyword;
        {
            const CArenaScope heap(nullptr);
            keyword.ReadBody(ar);
        }
        m_keyword.Assign(keyword);
    }
    m_identifier.ReadBody(ar);
    for (CPart* part : {&m_class, &m_style, &m_exStyle})
        ReadPartBody(ar, *part, shared);
}

void CDialogResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    const CBinaryDialogHeader& h = header;
    ar.WriteString(h.menuName);
    ar.WriteString(h.className);
    ar.WriteString(h.faceName);
    ar << h.templateVersion << h.signature << h.helpId << h.menuId << h.classId << h.pointSize << h.weight
       << h.italic << h.charset << h.style << h.exStyle << h.menuIsNumeric << h.classIsNumeric
       << h.controlCount;
    m_coords.WriteBody(ar);
    for (const CTransPiece* piece : {&m_caption, &m_fontName, &m_fontSize})
        piece->WriteBody(ar);
    m_style.WriteBody(ar);
    m_exStyle.WriteBody(ar);
    WriteItems(ar, m_items);
}

void CDialogResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    CBinaryDialogHeader& h = header;
    h.menuName = ar.ReadString();
    h.className = ar.ReadString();
    h.faceName = ar.ReadString();
    ar >> h.templateVersion >> h.signature >> h.helpId >> h.menuId >> h.classId >> h.pointSize >> h.weight >>
        h.italic >> h.charset >> h.style >> h.exStyle >> h.menuIsNumeric >> h.classIsNumeric >>
        h.controlCount;
    m_coords.ReadBody(ar);
    for (CTransPiece* piece : {&m_caption, &m_fontName, &m_fontSize})
        piece->ReadBody(ar);
    m_style.ReadBody(ar);
    m_exStyle.ReadBody(ar);
    ReadItems(
        ar, m_items,
        [this] {
            CArena* arena = CArenaScope::Current();
            return arena ? CDialogItem::MakeInArena(*arena, this, CTextPiece(), CTextPiece())
                         : std::make_unique<CDialogItem>(this, CTextPiece(), CTextPiece());
        },
        [this](CArchive& in, CDialogItem& item) { item.ReadBodyWith(in, &GetEmptyPieces()); });
    m_currentItem = m_items.empty() ? nullptr : m_items.back().get();
}

// ---- menus ----

void CMenuItem::WriteBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    WriteMenuPart(ar, *this);
    IdPiece.WriteBody(ar);
}

void CMenuItem::ReadBody(CArchive& ar) {
    CResourceItem::ReadBody(ar);
    ReadMenuPart(ar, *this);
    IdPiece.ReadBody(ar);
}

namespace {

[[noreturn]] void FailTooDeep(CArchive& ar) {
    ar.Fail(CArchiveException::badFormat,
            "menu popups nested deeper than " + std::to_string(CMenuResource::kMaxPopupDepth) + " levels");
}

} // namespace

// A popup's own fields; the count of its children follows them.
void CMenuPopup::WriteOwnBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    WriteMenuPart(ar, *this);
    Extent.WriteBody(ar);
    WriteBool(ar, IsRoot);
    ar.WriteCount(Children.size());
}

DWORD CMenuPopup::ReadOwnBody(CArchive& ar) {
    CResourceItem::ReadBody(ar);
    ReadMenuPart(ar, *this);
    Extent.ReadBody(ar);
    IsRoot = ReadBool(ar);
    Children.clear();
    const DWORD count = ar.ReadCount(kMinElementBytes);
    Children.reserve(count); // bounded by the bytes left
    return count;
}

// The tree depth first, without recursion: a stack of the popups whose children are being written or
// read, each with its next child. Its size is the depth of the popup on top (this one at depth 0).
void CMenuPopup::WriteBody(CArchive& ar) const {
    std::vector<std::pair<const CMenuPopup*, std::size_t>> open{{this, 0}};
    WriteOwnBody(ar);
    while (!open.empty()) {
        auto& [popup, next] = open.back();
        if (next == popup->Children.size()) {
            open.pop_back();
            continue;
        }
        const CMenuPart& child = *popup->Children[next++];
        WriteBool(ar, child.isPopup);
        if (!child.isPopup) {
            child.WriteBody(ar);
            continue;
        }
        if (open.size() > std::size_t(CMenuResource::kMaxPopupDepth)) FailTooDeep(ar);
        const auto& nested = static_cast<const CMenuPopup&>(child);
        nested.WriteOwnBody(ar);
        open.emplace_back(&nested, 0);
    }
}

void CMenuPopup::ReadBody(CArchive& ar) {
    std::vector<std::pair<CMenuPopup*, DWORD>> open{{this, ReadOwnBody(ar)}};
    while (!open.empty()) {
        auto& [popup, left] = open.back();
        if (left == 0) {
            open.pop_back();
            continue;
        }
        --left;
        CMenuPopup* parent = popup;
        if (!ReadBool(ar)) {
            parent->Children.push_back(Make<CMenuItem>(GetOwner(), CTextPiece(), CTextPiece()));
            parent->Children.back()->ReadBody(ar);
            continue;
        }
        if (open.size() > std::size_t(CMenuResource::kMaxPopupDepth)) FailTooDeep(ar);
        auto nested = Make<CMenuPopup>(GetOwner(), CTextPiece());
        CMenuPopup* added = nested.get();
        parent->Children.push_back(std::move(nested));
        const DWORD count = added->ReadOwnBody(ar);
        open.emplace_back(added, count);
    }
}

void CMenuResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    ar << TemplateVersion << TemplateHelpId << TemplateOffset;
    m_root->WriteBody(ar);
}

void CMenuResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    ar >> TemplateVersion >> TemplateHelpId >> TemplateOffset;
    m_root->ReadBody(ar);
    m_root->IsRoot = true;
    m_popupStack.assign(1, m_root.get());
    m_popupDepth = 0;
}

// ---- string table and #define entries ----

void CStringTableString::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    const BinaryStringRecord& record = GetBinaryRecord();
    ar << record.blockId << record.blockWord << DWORD(record.index);
    m_text.WriteBody(ar);
}

void CStringTableString::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    BinaryStringRecord record;
    DWORD index = 0;
    ar >> record.blockId >> record.blockWord >> index;
    // A position past a half word stays out of range (past 15), so the entry is still left out.
    record.index = WORD(std::min<DWORD>(index, 0xFFFF));
    SetBinaryRecord(record);
    m_text.ReadBody(ar);
}

void CHashDefineResource::WriteBody(CArchive& ar) const {
    CStringTableString::WriteBody(ar);
    ar << m_state;
}

void CHashDefineResource::ReadBody(CArchive& ar) {
    CStringTableString::ReadBody(ar);
    m_state = ReadByte(ar);
}

// ---- accelerators ----

void CAccelItem::WriteBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    ar << entryFlags << entryKey << entryCommand;
    IdPiece.WriteBody(ar);
    KeyPiece.WriteBody(ar);
    FlagsPiece.WriteBody(ar);
    WriteBool(ar, modified);
}

void CAccelItem::ReadBody(CArchive& ar) {
    CResourceItem::ReadBody(ar);
    ar >> entryFlags >> entryKey >> entryCommand;
    IdPiece.ReadBody(ar);
    KeyPiece.ReadBody(ar);
    FlagsPiece.ReadBody(ar);
    modified = ReadBool(ar);
}

void CAccelResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    WriteItems(ar, Entries);
}

void CAccelResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    ReadItems(ar, Entries, [this] { return std::make_unique<CAccelItem>(this, CTextPiece()); });
}

// ---- DLGINIT ----

void CDlgInitString::WriteBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    EntrySpan.WriteBody(ar);
    ControlId.WriteBody(ar);
    LengthPiece.WriteBody(ar);
    DataPiece.WriteBody(ar);
    ar.WriteString(SourceText);
    ar.WriteString(TargetText);
    WriteOptionalBytes(ar, SourceData);
    WriteOptionalBytes(ar, TargetData);
    ar << DWORD(SourceDataLength) << DWORD(TargetDataLength) << Message;
    WriteBool(ar, m_terminated);
}

void CDlgInitString::ReadBody(CArchive& ar) {
    CResourceItem::ReadBody(ar);
    EntrySpan.ReadBody(ar);
    ControlId.ReadBody(ar);
    LengthPiece.ReadBody(ar);
    DataPiece.ReadBody(ar);
    SourceText = ar.ReadString();
    TargetText = ar.ReadString();
    SourceData = ReadOptionalBytes(ar);
    TargetData = ReadOptionalBytes(ar);
    SourceDataLength = std::int32_t(ReadDword(ar));
    TargetDataLength = std::int32_t(ReadDword(ar));
    Message = ReadDword(ar);
    m_terminated = ReadBool(ar);
}

void CDlgInitResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    WriteItems(ar, Entries);
}

void CDlgInitResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    m_open = nullptr;
    ReadItems(ar, Entries,
              [this] { return std::make_unique<CDlgInitString>(this, CTextPiece(), CTextPiece()); });
}

// ---- user resources and version information ----

void CUserResourceString::WriteBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    ar << DWORD(modified);
    piece.WriteBody(ar);
}

void CUserResourceString::ReadBody(CArchive& ar) {
    CResourceItem::ReadBody(ar);
    modified = int(ReadDword(ar));
    piece.ReadBody(ar);
}

// The source and target bytes are not part of the body: the project file keeps them as data.
void CUserResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    TypeName.WriteBody(ar);
    WriteItems(ar, Strings);
}

void CUserResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    TypeName.ReadBody(ar);
    ReadItems(ar, Strings, [this] { return std::make_unique<CUserResourceString>(this); });
}

void CVersionStringBlock::WriteBody(CArchive& ar) const {
    CResourceItem::WriteBody(ar);
    KeyPiece.WriteBody(ar);
    ar.WriteString(KeyText);
    for (int i = 0; i < kVersionStringSlots; ++i) {
        Values[std::size_t(i)]->WriteBody(ar);
        Names[std::size_t(i)].WriteBody(ar);
    }
}

void CVersionStringBlock::ReadBody(CArchive& ar) {
    CResourceItem::ReadBody(ar);
    KeyPiece.ReadBody(ar);
    KeyText = ar.ReadString();
    for (int i = 0; i < kVersionStringSlots; ++i) {
        Values[std::size_t(i)]->ReadBody(ar);
        Names[std::size_t(i)].ReadBody(ar);
    }
}

void CVersionInfoResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    for (DWORD value : FixedInfo)
        ar << value;
    ar << DWORD(m_endLine);
    WriteItems(ar, Translations);
    ar.WriteCount(Blocks.size());
    for (const auto& [key, block] : Blocks) {
        ar.WriteString(key);
        block->WriteBody(ar);
    }
}

void CVersionInfoResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    for (DWORD& value : FixedInfo)
        ar >> value;
    m_endLine = std::int32_t(ReadDword(ar));
    ReadItems(ar, Translations, [this] { return std::make_unique<CUserResourceString>(this); });
    Blocks.clear();
    m_currentBlock = nullptr;
    const DWORD count = ar.ReadCount(kMinElementBytes);
    for (DWORD i = 0; i < count; ++i) {
        const std::string key = ar.ReadString();
        auto block = std::make_unique<CVersionStringBlock>(this, CTextPiece(), key);
        block->ReadBody(ar);
        if (!Blocks.emplace(key, std::move(block)).second)
            ar.Fail(CArchiveException::badFormat, "the string block " + key + " twice");
    }
}

// ---- images ----

// The image bytes are not part of the body: the project file keeps them as data.
void CGraphicResource::WriteBody(CArchive& ar) const {
    CResourceObject::WriteBody(ar);
    ar.WriteString(FileName);
}

void CGraphicResource::ReadBody(CArchive& ar) {
    CResourceObject::ReadBody(ar);
    FileName = ar.ReadString();
}

namespace {

void WriteGroupRecord(CArchive& ar, const CGroupImageRecord& g) {
    ar.WriteString(g.groupName);
    ar.WriteString(g.imageName);
    ar << g.groupId << g.imageId << g.language << g.flag << g.imageCount;
    ar.WriteCount(g.images.size());
    for (const auto& image : g.images)
        ar.Write(image.data(), image.size());
}

void ReadGroupRecord(CArchive& ar, CGroupImageRecord& g) {
    g.groupName = ar.ReadString();
    g.imageName = ar.ReadString();
    ar >> g.groupId >> g.imageId >> g.language >> g.flag >> g.imageCount;
    const DWORD count = ar.ReadCount(kGroupImageBytes);
    g.images.assign(count, {});
    for (auto& image : g.images)
        ar.Read(image.data(), image.size());
}

} // namespace

void CCursorResource::WriteBody(CArchive& ar) const {
    CGraphicResource::WriteBody(ar);
    WriteGroupRecord(ar, groupRecord);
}

void CCursorResource::ReadBody(CArchive& ar) {
    CGraphicResource::ReadBody(ar);
    ReadGroupRecord(ar, groupRecord);
}

void CIconResource::WriteBody(CArchive& ar) const {
    CGraphicResource::WriteBody(ar);
    WriteGroupRecord(ar, groupRecord);
}

void CIconResource::ReadBody(CArchive& ar) {
    CGraphicResource::ReadBody(ar);
    ReadGroupRecord(ar, groupRecord);
}
