#pragma once
// Win32ResourceRecords: the records through which the program and the binary parser plug-in
// (kestrum.kpz) exchange the resources of binary modules.
//
// Both sides compile this header; only the plug-in constructs and destroys the records (the program
// obtains new records through IParse::CreateByName and hands them back through IParse::FreeListItems),
// the program reads and writes their fields in place. Texts are bytes in the ANSI code page of the
// record's language; raw blocks are allocated with operator new[] (IParse::AllocBuffer) and owned by
// the record that holds them.
//
// Every virtual function here is pure, or has its body in this header and calls nothing but this
// header and the standard library: an optimising compiler may emit or inline any of them on either
// side, and no symbol is then resolved across the boundary. The member functions declared here without
// a body are the plug-in's codecs (plugin/core); none of them is virtual, so the program, which never
// calls them, never needs their code. A record tells its codec by its kind (CResWin32Base::Kind).
//
// A parsed module is a tree:
//   T_LST_RES_CONTAINER -> CContainerWin32 (module) -> CResWin32Type (type) -> CResWin32Item (name)
//   -> one record per language (a CResourceWin32 subclass chosen by the numeric type).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CPrivateHeap; // the encoders' buffer heap (plug-in side)
class CContainerBase;
class CParseResults;

// Position of an element in a record list: its index; kNoPosition when there is none.
using POSITION = std::size_t;
inline constexpr POSITION kNoPosition = static_cast<POSITION>(-1);

// A list of element pointers. Deleting a list frees the list only, never its elements.
class CPtrList {
public:
    CPtrList() = default;
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;
    virtual ~CPtrList() = default;
    virtual std::size_t GetCount() const = 0;
    // Forgets every element (without deleting them).
    virtual void RemoveAll() = 0;
    // Deletes every element through its destructor and empties the list.
    virtual void DeleteElements() = 0;
};

template <class T> class CTypedPtrList : public CPtrList {
public:
    using iterator = typename std::vector<T*>::const_iterator;
    POSITION AddTail(T* element) {
        m_elements.push_back(element);
        return m_elements.size() - 1;
    }
    std::size_t GetCount() const override { return m_elements.size(); }
    bool IsEmpty() const { return m_elements.empty(); }
    // The element at a position; nullptr for a position outside the list.
    T* GetAt(POSITION pos) const { return pos < m_elements.size() ? m_elements[pos] : nullptr; }
    T* GetHead() const { return m_elements.empty() ? nullptr : m_elements.front(); }
    T* GetTail() const { return m_elements.empty() ? nullptr : m_elements.back(); }
    // The position after `pos`, or kNoPosition at the end.
    POSITION NextPosition(POSITION pos) const { return pos + 1 < m_elements.size() ? pos + 1 : kNoPosition; }
    void RemoveAll() override { m_elements.clear(); }
    void DeleteElements() override {
        std::vector<T*> doomed;
        doomed.swap(m_elements);
        for (T* element : doomed)
            delete element;
    }
    iterator begin() const { return m_elements.begin(); }
    iterator end() const { return m_elements.end(); }

private:
    std::vector<T*> m_elements;
};

// A resource type or name: a number (the numeric form), or a text.
struct CResId {
    CResId(WORD number) : m_bNumeric(1), m_nId(number) {}
    CResId(std::string text) : m_bNumeric(0), m_strName(std::move(text)) {}
    CResId(const char* text) : m_bNumeric(0), m_strName(text) {}
    BOOL m_bNumeric = 0;
    WORD m_nId = 0;
    std::string m_strName;
};

// Result bits of CResWin32Base::Build.
enum : UINT {
    BUILD_DONE = 1,         // the buffer holds the encoded resource
    BUILD_RETRY_LARGER = 2, // raise the retry counter and call Build again
    BUILD_FREE_BUFFER = 4,  // free the buffer Build allocated
    BUILD_ABORT = 8,        // stop the whole write
};
// The growing encoders allocate m_nRetry times this many bytes.
inline constexpr DWORD kBuildBufferStep = 262144;
// The most UTF-16 units a string of a string block can hold: its length is one 16-bit word.
inline constexpr std::size_t kMaxStringUnits = 0xFFFF;

// Language filter flags of a parse (CContainerBase::m_nFlags).
enum : DWORD {
    PARSE_ANY_LANGUAGE = 1,
    PARSE_IGNORE_SUBLANGUAGE = 2,
    // The modules are read to be rewritten: the records' texts are UTF-8 (every UTF-16 text
    // round-trips) instead of the ANSI code page of each record's language, and are encoded from UTF-8
    // again (CResWin32Base::m_nCodePage); a resource whose bytes cannot be decoded is kept as a raw
    // record (loaded, with its bytes as they are) so that it is written back unchanged.
    PARSE_FOR_REWRITE = 4,
};
// The code page of UTF-8 record texts.
inline constexpr UINT kRecordCodePageUtf8 = 65001;

// One resource met by a full parse (plain record).
class CParseReportEntry {
public:
    std::string m_strFile;    // module path
    std::string m_strType;    // "Icon", "Cursor" or the type's display text
    std::string m_strName;    // display text of the name
    DWORD m_nLanguage = 0;    // LANGID in the low 16 bits
    BOOL m_bParsed = 0;       // a record was made and loaded
    BOOL m_bValid = 1;        // 0: accepted but could not be read or decoded
    std::string m_strProblem; // why a resource could not be decoded (empty otherwise)
};

class CResWin32Base;
// Callback of CContainerBase::Enumerate: (text, level 0 file / 1 type / 2 record, record or null, user data).
using EnumRecordsProc = void (*)(const std::string& text, int level, CResWin32Base* record, void* user);

// Base of the module containers.
class CContainerBase {
public:
    CContainerBase() = default;
    CContainerBase(const CContainerBase&) = delete;
    CContainerBase& operator=(const CContainerBase&) = delete;
    virtual ~CContainerBase() = default;
    // The record of (type, name) in `language`; with flags bit 0 also a neutral-language record.
    virtual CResWin32Base* Find(const CResId& type, const CResId& name, DWORD language, DWORD flags) = 0;
    virtual void Enumerate(EnumRecordsProc callback, void* user) = 0;

    DWORD m_nFlags = 0;     // PARSE_ANY_LANGUAGE, PARSE_IGNORE_SUBLANGUAGE
    BOOL m_bReplace = 0;    // set by the program's export; the plug-in does not read it
    std::string m_strPath;  // the module's path
    DWORD m_nLanguage = 0;  // language the filter compares with (low 16 bits)
    DWORD m_nLanguage2 = 0; // second language of the parse, kept for the caller
};

// Which codec reads and writes a record.
enum class RecordKind {
    Raw,         // the bytes as they are
    Image,       // the bytes of an image or a group, counted in m_nImageSize
    Dialog,      // a DIALOG or DIALOGEX template
    Menu,        // a MENU or MENUEX template
    StringBlock, // 16 counted strings
    Version,     // a version information tree
};

// Base of every per-language record.
class CResWin32Base {
public:
    CResWin32Base() = default;
    CResWin32Base(const CResWin32Base&) = delete;
    CResWin32Base& operator=(const CResWin32Base&) = delete;
    virtual ~CResWin32Base() { delete[] m_pData; }
    // The container that owns the record (through its item and type).
    virtual CContainerBase* GetContainer() const = 0;
    // The codec of the record's data.
    virtual RecordKind Kind() const = 0;
    // Plug-in: decodes `size` bytes of resource data with the record's codec. FALSE when the data is
    // malformed (the record is then incomplete and must not be written back).
    BOOL Load(const CResId& name, const BYTE* data, DWORD size);
    // Plug-in: encodes the record into a block allocated from `heap` (*buffer is set first); the encoded
    // bytes start at the block's first 4-byte boundary and *size counts them. Returns BUILD_* bits.
    UINT Build(BYTE** buffer, DWORD* size, CPrivateHeap* heap);

    DWORD m_nRetry = 1;      // growing encoders allocate m_nRetry * kBuildBufferStep bytes
    DWORD m_nLanguage = 0;   // LANGID in the low 16 bits
    BYTE* m_pData = nullptr; // owned block (new[]): raw bytes, or a dialog's undecoded template
    BYTE m_bLoaded = 0;      // Load ran during a full parse
    // The code page of the record's texts; 0: the ANSI code page of m_nLanguage at each use.
    UINT m_nCodePage = 0;
    // The bytes a decoding Load read. Build writes them back unchanged as long as the record's fields
    // encode as those bytes decoded would, so that an untouched resource keeps every byte.
    std::vector<BYTE> m_loadedBytes;
};

class CResWin32Type;

// One resource name of a type (plain record); owns its records.
class CResWin32Item {
public:
    CResWin32Item() = default;
    CResWin32Item(const CResWin32Item&) = delete;
    CResWin32Item& operator=(const CResWin32Item&) = delete;
    ~CResWin32Item() { m_lstRecords.DeleteElements(); }

    CContainerBase* m_pParseContainer = nullptr;
    CTypedPtrList<CResWin32Base> m_lstRecords; // one per language, in enumeration order
    std::string m_strDisplay;                  // "%d" or "\"%s\""
    BOOL m_bNumeric = 0;
    std::string m_strName;
    WORD m_nId = 0;
    CResWin32Type* m_pType = nullptr;
};

// One resource type of a module (plain record); owns its items.
class CResWin32Type {
public:
    CResWin32Type() = default;
    CResWin32Type(const CResWin32Type&) = delete;
    CResWin32Type& operator=(const CResWin32Type&) = delete;
    ~CResWin32Type() { m_lstItems.DeleteElements(); }
    CContainerBase* GetContainer() const { return m_pContainer; }

    CContainerBase* m_pParseContainer = nullptr;
    CTypedPtrList<CResWin32Item> m_lstItems;
    std::string m_strDisplay; // type name from the table, "%d", or "\"%s\""
    BOOL m_bNumeric = 0;
    std::string m_strName;
    WORD m_nId = 0;
    DWORD m_nType = 0; // the numeric type id, 0 for a named type
    CContainerBase* m_pContainer = nullptr;
};

class T_LST_RES_CONTAINER : public CTypedPtrList<CContainerBase> {};

// One module: its types in enumeration order.
class CContainerWin32 : public CContainerBase {
public:
    CContainerWin32() = default;
    ~CContainerWin32() override { m_lstTypes.DeleteElements(); }
    CResWin32Base* Find(const CResId& type, const CResId& name, DWORD language, DWORD flags) override;
    void Enumerate(EnumRecordsProc callback, void* user) override;

    CTypedPtrList<CResWin32Type> m_lstTypes;
    CParseResults* m_pResults = nullptr; // the parse that made the container (none when made by name)
};

// The containers and report entries of the last parse of one plug-in object.
class CParseResults {
public:
    CParseResults() = default;
    CParseResults(const CParseResults&) = delete;
    CParseResults& operator=(const CParseResults&) = delete;
    virtual ~CParseResults() { Clear(); }
    void Clear() {
        m_lstContainers.DeleteElements();
        m_lstReport.DeleteElements();
    }

    T_LST_RES_CONTAINER m_lstContainers;
    CTypedPtrList<CParseReportEntry> m_lstReport;
};

namespace records_detail {

inline bool SameId(BOOL nodeNumeric, WORD nodeId, const std::string& nodeName, const CResId& arg) {
    if (nodeNumeric) return arg.m_bNumeric && arg.m_nId == nodeId;
    return !arg.m_bNumeric && arg.m_strName == nodeName;
}

inline bool IsNeutral(DWORD language) {
    const DWORD lang = language & 0xFFFF;
    return lang == 0 || lang == 0x400 || lang == 0x800;
}

} // namespace records_detail

inline CResWin32Base* CContainerWin32::Find(const CResId& type, const CResId& name, DWORD language,
                                            DWORD flags) {
    using records_detail::SameId;
    for (CResWin32Type* t : m_lstTypes) {
        if (!SameId(t->m_bNumeric, t->m_nId, t->m_strName, type)) continue;
        for (CResWin32Item* item : t->m_lstItems) {
            if (!SameId(item->m_bNumeric, item->m_nId, item->m_strName, name)) continue;
            for (CResWin32Base* record : item->m_lstRecords) {
                const DWORD lang = record->m_nLanguage & 0xFFFF;
                if (lang == (language & 0xFFFF) || ((flags & 1) && records_detail::IsNeutral(lang)))
                    return record;
            }
        }
    }
    return nullptr;
}

inline void CContainerWin32::Enumerate(EnumRecordsProc callback, void* user) {
    if (!callback) return;
    callback(m_strPath, 0, nullptr, user);
    for (CResWin32Type* t : m_lstTypes) {
        if (t->m_strDisplay.empty()) continue;
        callback(t->m_strDisplay, 1, nullptr, user);
        for (CResWin32Item* item : t->m_lstItems) {
            for (CResWin32Base* record : item->m_lstRecords) {
                char suffix[16];
                std::snprintf(suffix, sizeof suffix, " (0x%04X)", unsigned(record->m_nLanguage & 0xFFFF));
                callback(item->m_strDisplay + suffix, 2, record, user);
            }
        }
    }
}

// The generic record (every other numeric type and every named type): raw bytes.
class CResourceWin32 : public CResWin32Base {
public:
    CResourceWin32() = default;
    CContainerBase* GetContainer() const override {
        return m_pItem && m_pItem->m_pType ? m_pItem->m_pType->m_pContainer : nullptr;
    }
    RecordKind Kind() const override { return RecordKind::Raw; }
    BOOL LoadRaw(const CResId& name, const BYTE* data, DWORD size);
    UINT BuildRaw(BYTE** buffer, DWORD* size, CPrivateHeap* heap);

    CParseReportEntry* m_pReportEntry = nullptr;
    DWORD m_nSize = 0;                // byte count of m_pData for the raw kinds
    CResWin32Item* m_pItem = nullptr; // the owning item
};

class CAcceleratorWin32 : public CResourceWin32 {}; // 9: raw bytes
class CDlgInitWin32 : public CResourceWin32 {};     // 240: raw bytes

// The image records keep their byte count in m_nImageSize (m_nSize stays 0).
class CImageWin32 : public CResourceWin32 {
public:
    RecordKind Kind() const override { return RecordKind::Image; }
    BOOL LoadImage(const CResId& name, const BYTE* data, DWORD size);
    UINT BuildImage(BYTE** buffer, DWORD* size, CPrivateHeap* heap);
    DWORD m_nImageSize = 0;
};
class CBitmapWin32 : public CImageWin32 {};      // 2
class CCursorWin32 : public CImageWin32 {};      // 1
class CGroupCursorWin32 : public CImageWin32 {}; // 12
class CIconWin32 : public CImageWin32 {};        // 3
class CGroupIconWin32 : public CImageWin32 {};   // 14

// One dialog control (plain record).
class CONTROL {
public:
    CONTROL() = default;
    CONTROL(const CONTROL&) = delete;
    CONTROL& operator=(const CONTROL&) = delete;
    ~CONTROL() { delete[] m_pExtra; }

    DWORD m_dwHelpID = 0; // extended only
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    short m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    WORD m_wId = 0; // the identifier (its low word in an extended template)
    std::string m_strClass;
    WORD m_wClassId = 0;
    BOOL m_bClassDoubleMarker = 0; // the class number followed two 0xFFFF markers
    std::string m_strTitle;
    WORD m_wTitleId = 0;
    WORD m_wExtraCount = 0;   // bytes of creation data
    BYTE* m_pExtra = nullptr; // owned (new[]); none when the count is 0
    WORD m_wIdHigh = 0;       // high word of an extended identifier
    BOOL m_bClassOrdinal = 0;
    BOOL m_bTitleOrdinal = 0;
};

// 5: a dialog template (DIALOG or DIALOGEX).
class CDialogWin32 : public CResourceWin32 {
public:
    CDialogWin32() = default;
    ~CDialogWin32() override { m_lstControls.DeleteElements(); }
    RecordKind Kind() const override { return RecordKind::Dialog; }
    BOOL LoadTemplate(const CResId& name, const BYTE* data, DWORD size);
    UINT BuildTemplate(BYTE** buffer, DWORD* size, CPrivateHeap* heap);

    BOOL m_bClassOrdinal = 0;
    BOOL m_bMenuOrdinal = 0;
    BOOL m_bExtended = 0;
    WORD m_wDlgVer = 0;
    WORD m_wSignature = 0;
    DWORD m_dwHelpID = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    WORD m_wItemCount = 0;
    short m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    std::string m_strMenu;
    WORD m_wMenuId = 0;
    std::string m_strClass;
    WORD m_wClassId = 0;
    std::string m_strTitle;
    std::string m_strFont;
    WORD m_wPointSize = 0;
    WORD m_wWeight = 0;  // extended only
    BYTE m_bItalic = 0;  // extended only
    BYTE m_bCharSet = 0; // extended only
    CTypedPtrList<CONTROL> m_lstControls;
};

class T_LST_MENUITEM;

// One menu item or popup.
class MENUITEM {
public:
    MENUITEM() = default;
    MENUITEM(const MENUITEM&) = delete;
    MENUITEM& operator=(const MENUITEM&) = delete;
    inline virtual ~MENUITEM();

    std::string m_strText;
    WORD m_wFlags = 0; // plain: MF_ option word; MENUEX: resource-info word (0x01 popup, 0x80 last)
    DWORD m_nId = 0;   // command identifier (a MENUEX one keeps all 32 bits)
    DWORD m_dwHelpID = 0;
    DWORD m_dwType = 0;
    DWORD m_dwState = 0;
    T_LST_MENUITEM* m_pChildren = nullptr;   // a popup's items
    T_LST_MENUITEM* m_pParentList = nullptr; // the list holding the parent popup
    MENUITEM* m_pParent = nullptr;
    POSITION m_posNext = kNoPosition; // position in its list; walkers store the next sibling's
};

class T_LST_MENUITEM : public CTypedPtrList<MENUITEM> {};

inline MENUITEM::~MENUITEM() {
    if (m_pChildren) {
        m_pChildren->DeleteElements();
        delete m_pChildren;
    }
}

// Menu option bits of a plain menu item.
inline constexpr WORD MF_POPUP = 0x10;
inline constexpr WORD MF_END = 0x80;
// Resource-info bits of a MENUEX item.
inline constexpr WORD MFR_POPUP = 0x01;
inline constexpr WORD MFR_END = 0x80;

// 4: a menu template (MENU or MENUEX).
class CMenuWin32 : public CResourceWin32 {
public:
    CMenuWin32() = default;
    ~CMenuWin32() override {
        if (m_pItems) {
            m_pItems->DeleteElements();
            delete m_pItems;
        }
    }
    RecordKind Kind() const override { return RecordKind::Menu; }
    BOOL LoadTemplate(const CResId& name, const BYTE* data, DWORD size);
    UINT BuildTemplate(BYTE** buffer, DWORD* size, CPrivateHeap* heap);

    WORD m_bExtended = 0;
    DWORD m_dwHelpID = 0;
    WORD m_wHeaderWord = 0;
    T_LST_MENUITEM* m_pItems = nullptr; // top-level items
    // MENUEX: the template ends with the padding after its last item (compilers differ in this).
    BOOL m_bTrailingPad = 1;
};

// One string of a string block (plain record).
class CStringItem {
public:
    DWORD m_nBlock = 0;
    DWORD m_nIndex = 0;
    DWORD m_nMarker = 0;    // 0xFFFF for every loaded string
    BOOL m_bPresent = 0;    // loaded non-empty
    std::string m_strText;  // the text the writer encodes
    std::string m_strText2; // the text as loaded
    DWORD m_nReserved1 = 0;
    DWORD m_nReserved2 = 0;
};

// 6: one string block of 16 strings.
class CStringRes : public CResourceWin32 {
public:
    RecordKind Kind() const override { return RecordKind::StringBlock; }
    BOOL LoadBlock(const CResId& name, const BYTE* data, DWORD size);
    UINT BuildBlock(BYTE** buffer, DWORD* size, CPrivateHeap* heap);

    DWORD m_nBlock = 0; // block n holds the strings (n - 1) * 16 to (n - 1) * 16 + 15
    WORD m_wCount = 0;  // non-empty strings loaded
    CStringItem m_items[16];
};

class T_LST_KEYDATA;

// One node of a version resource (plain record).
class KEYDATA {
public:
    KEYDATA() = default;
    KEYDATA(const KEYDATA&) = delete;
    KEYDATA& operator=(const KEYDATA&) = delete;
    inline ~KEYDATA();

    std::string m_strKey;
    BOOL m_bText = 0;         // node type 1 (text) or 0 (binary)
    std::string m_strValue;   // text value
    BYTE* m_pValue = nullptr; // binary value (owned, new[])
    DWORD m_nValueSize = 0;
    T_LST_KEYDATA* m_pChildren = nullptr; // created on the first child
    // An empty text value that the resource stored as a lone terminator (written back the same way).
    BOOL m_bEmptyWithTerminator = 0;
    // The node's length counted the padding after its last child (compilers differ in this).
    BOOL m_bLengthWithPadding = 0;
};

class T_LST_KEYDATA : public CTypedPtrList<KEYDATA> {};

inline KEYDATA::~KEYDATA() {
    if (m_pChildren) {
        m_pChildren->DeleteElements();
        delete m_pChildren;
    }
    // The block is owned by the node whichever kind of value it holds.
    delete[] m_pValue;
}

// 16: version information; m_root is "VS_VERSION_INFO" with the fixed file information as value.
class CVersionWin32 : public CResourceWin32 {
public:
    RecordKind Kind() const override { return RecordKind::Version; }
    BOOL LoadTree(const CResId& name, const BYTE* data, DWORD size);
    UINT BuildTree(BYTE** buffer, DWORD* size, CPrivateHeap* heap);

    KEYDATA m_root;
};
