/*
 * Lists and reads the resources of a module file, and writes resources into one, through the Win32
 * resource functions. A reader must be opened first; until then its lists are empty and Read
 * fails. While listing types and names it remembers their UTF-16 spelling, which later lookups use
 * in place of a conversion back from ANSI. An updater goes through Begin, any number of Update
 * calls and End, and keeps an error text when one of the system calls fails.
 */
#include "plugin/core/moduleio.h"

#include <map>

#include "platform/peresource/winres.h"
#include "plugin/core/textconv.h"

namespace kestrum {
namespace {

// Type and resource names are converted with the system's ANSI code page, as the ANSI resource
// functions do.
CResId IdFromArg(LPCWSTR arg, std::map<std::string, std::u16string>* names) {
    // A numeric identifier travels as a small integer in the pointer itself, so this test must
    // come before arg is read as a string.
    if (IS_INTRESOURCE(arg)) return CResId(WORD(reinterpret_cast<std::uintptr_t>(arg)));
    std::u16string wide(arg);
    std::string text = WideToAnsi(wide.data(), wide.size(), 0);
    if (names) (*names)[text] = wide;
    return CResId(text);
}

// The argument form of an identifier; `storage` holds the text of a named one.
LPCWSTR ArgFromId(const CResId& id, std::u16string& storage,
                  const std::map<std::string, std::u16string>* names) {
    // For a named identifier the result points into storage, which must stay alive and unchanged
    // until the system call has returned.
    if (id.m_bNumeric) return MAKEINTRESOURCEW(id.m_nId);
    if (names) {
        auto it = names->find(id.m_strName);
        if (it != names->end()) {
            storage = it->second;
            return storage.c_str();
        }
    }
    // Reached for names that were not enumerated, and for all names of an updater; only characters
    // the ANSI code page can express come through.
    storage = AnsiToWide(id.m_strName, 0);
    return storage.c_str();
}

} // namespace

struct CModuleReader::Impl {
    HPEMODULE module = nullptr;
    std::map<std::string, std::u16string> names; // named types and names as enumerated
};

CModuleReader::CModuleReader() : m_impl(std::make_unique<Impl>()) {}

CModuleReader::~CModuleReader() {
    Close();
}

bool CModuleReader::Open(const std::string& path) {
    // Releases a module still open from an earlier call, whose handle would otherwise be lost.
    Close();
    m_impl->module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return m_impl->module != nullptr;
}

// Ends the life of the pointers Read gave out, since they point into the loaded module. A second
// call does nothing.
void CModuleReader::Close() {
    if (m_impl->module) FreeLibrary(m_impl->module);
    m_impl->module = nullptr;
}

namespace {
// Carries the targets through the enumeration's single LONG_PTR parameter, as its callbacks cannot
// capture. It may live on the stack because the enumeration finishes before the call returns.
struct Collect {
    std::vector<CResId>* ids;
    std::map<std::string, std::u16string>* names;
};
} // namespace

std::vector<CResId> CModuleReader::Types() {
    std::vector<CResId> ids;
    if (!m_impl->module) return ids;
    Collect c{&ids, &m_impl->names};
    EnumResourceTypesW(
        m_impl->module,
        [](HPEMODULE, LPWSTR type, LONG_PTR param) -> BOOL {
            auto* c = reinterpret_cast<Collect*>(param);
            c->ids->push_back(IdFromArg(type, c->names));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&c));
    // The enumeration's own result is not checked, so a failure looks like a module without types.
    return ids;
}

std::vector<CResId> CModuleReader::Names(const CResId& type) {
    std::vector<CResId> ids;
    if (!m_impl->module) return ids;
    std::u16string typeText;
    Collect c{&ids, &m_impl->names};
    EnumResourceNamesW(
        m_impl->module, ArgFromId(type, typeText, &m_impl->names),
        [](HPEMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
            auto* c = reinterpret_cast<Collect*>(param);
            c->ids->push_back(IdFromArg(name, c->names));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&c));
    return ids;
}

std::vector<WORD> CModuleReader::Languages(const CResId& type, const CResId& name) {
    std::vector<WORD> languages;
    if (!m_impl->module) return languages;
    // Two buffers, because both converted names are in use during the same call.
    std::u16string typeText, nameText;
    EnumResourceLanguagesW(
        m_impl->module, ArgFromId(type, typeText, &m_impl->names), ArgFromId(name, nameText, &m_impl->names),
        [](HPEMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) -> BOOL {
            reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

// Hands out the module's own memory, not a copy: the caller must not free it and must be done with
// it before Close. Only a true result makes data and size usable.
bool CModuleReader::Read(const CResId& type, const CResId& name, WORD language, const BYTE*& data,
                         DWORD& size) {
    data = nullptr;
    size = 0;
    if (!m_impl->module) return false;
    std::u16string typeText, nameText;
    HPERSRC res = FindResourceExW(m_impl->module, ArgFromId(type, typeText, &m_impl->names),
                                  ArgFromId(name, nameText, &m_impl->names), language);
    if (!res) return false;
    size = SizeofResource(m_impl->module, res);
    const void* loaded = LoadResource(m_impl->module, res);
    data = static_cast<const BYTE*>(LockResource(loaded));
    return data != nullptr;
}

struct CModuleUpdater::Impl {
    HPEUPDATE update = nullptr;
};

CModuleUpdater::CModuleUpdater() : m_impl(std::make_unique<Impl>()) {}

CModuleUpdater::~CModuleUpdater() {
    // An update never ended is discarded, so leaving early does not write its changes to the file.
    if (m_impl->update) EndUpdateResourceW(m_impl->update, TRUE);
}

bool CModuleUpdater::Begin(const std::string& path, bool deleteExisting) {
    m_impl->update = BeginUpdateResourceW(path, deleteExisting ? TRUE : FALSE);
    if (!m_impl->update) m_error = PeLastErrorText();
    return m_impl->update != nullptr;
}

bool CModuleUpdater::Update(const CResId& type, const CResId& name, WORD language, const BYTE* data,
                            DWORD size) {
    if (!m_impl->update) return false;
    std::u16string typeText, nameText;
    if (UpdateResourceW(m_impl->update, ArgFromId(type, typeText, nullptr),
                        ArgFromId(name, nameText, nullptr), language, data, size))
        return true;
    m_error = PeLastErrorText();
    return false;
}

bool CModuleUpdater::End(bool discard) {
    if (!m_impl->update) return false;
    HPEUPDATE update = m_impl->update;
    // Cleared before the handle is ended, whatever the outcome, so the destructor cannot end it a
    // second time.
    m_impl->update = nullptr;
    if (EndUpdateResourceW(update, discard ? TRUE : FALSE)) return true;
    m_error = PeLastErrorText();
    return false;
}

} // namespace kestrum
