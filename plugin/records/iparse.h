#pragma once
// IParse: the one interface of the binary parser plug-in's class VRQT. It passes raw pointers to the
// shared records, so it works in process only.
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "plugin/records/records.h"

// The plug-in's class, {06776512-FF14-4B58-A501-77870E4048C9}, ProgID "VRQT".
inline constexpr CLSID CLSID_ParserPlugin = {
    0x06776512, 0xFF14, 0x4B58, {0xA5, 0x01, 0x77, 0x87, 0x0E, 0x40, 0x48, 0xC9}};
// IParse, {6BC55220-7785-482F-BBAA-56835D575167}.
inline constexpr IID IID_IParse = {
    0x6BC55220, 0x7785, 0x482F, {0xBB, 0xAA, 0x56, 0x83, 0x5D, 0x57, 0x51, 0x67}};
inline constexpr const char* kParserPluginProgId = "VRQT";
// The plug-in's file name beside the program.
inline constexpr const char* kParserPluginFileName = "kestrum.kpz";

// The object of the interface's test methods.
class CTest {
public:
    virtual ~CTest() = default;
    std::string m_strText;
};

struct IParse : IUnknown {
    // The target receives its own copy of the source text.
    virtual HRESULT CopyString(std::string* target, const std::string* source) = 0; // 3
    virtual HRESULT TestString() = 0;                                               // 4
    // Points the out-argument at the object's CTest (whose text it sets).
    virtual HRESULT TestPointer(CTest** out) = 0; // 5
    // The container list of the last parse; it belongs to the object.
    virtual HRESULT GetContainers(T_LST_RES_CONTAINER** out) = 0; // 6
    // Full parse of every listed module (flags: PARSE_ANY_LANGUAGE, PARSE_IGNORE_SUBLANGUAGE).
    virtual HRESULT ParseFiles(const std::vector<std::string>* files, DWORD language, DWORD language2,
                               DWORD flags) = 0; // 7
    // Reduced parse: icon and cursor images and groups only.
    virtual HRESULT ParseIconsAndCursors(const std::vector<std::string>* files) = 0; // 8
    // Replaces each container's module resources by its record tree. E_FAIL when an encoder aborted or a
    // module could not be updated.
    virtual HRESULT WriteResources(T_LST_RES_CONTAINER* list, DWORD unused) = 0; // 9
    // Deletes every listed resource from its module. E_FAIL when a module could not be updated.
    virtual HRESULT DeleteResources(T_LST_RES_CONTAINER* list) = 0; // 10
    // A new empty record or list by class name ("RT_DIALOG", "CONTROL", "T_LST_MENUITEM", ...); any
    // other name gives a CResourceWin32. E_FAIL (and *out nullptr) when it cannot be made.
    virtual HRESULT CreateByName(const std::string* name, void** out) = 0; // 11
    // Deletes every element of the list through its destructor and empties the list; the caller
    // deletes the list object itself.
    virtual HRESULT FreeListItems(CPtrList* list) = 0; // 12
    // A block of `size` bytes (new[]) for a record field that will own it; *out nullptr on failure.
    virtual HRESULT AllocBuffer(BYTE** out, UINT size) = 0; // 13

protected:
    ~IParse() = default;
};
