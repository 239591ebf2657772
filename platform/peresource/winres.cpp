// Win32-style handles and callbacks over CPeImage and CResourceUpdate.
#include "platform/peresource/winres.h"

#include "platform/peresource/pemessages.h"
#include "platform/peresource/resupdate.h"

// Owns the parsed module for the life of the handle: LoadLibraryExW allocates it and FreeLibrary
// deletes it.
struct PeDataModule {
    std::unique_ptr<peres::CPeImage> image;
};
// Carries the pending change set from BeginUpdateResourceW to EndUpdateResourceW, which frees it.
struct PeUpdateHandle {
    std::unique_ptr<peres::CResourceUpdate> update;
};

namespace {
// One text per thread, so a failure on another thread cannot replace the message a caller is about
// to read.
thread_local std::string t_lastError;

// A text argument's characters up to its terminator.
std::u16string TextOf(LPCWSTR p) {
    std::u16string s;
    while (*p)
        s += *p++;
    return s;
}

// A text name is passed as a pointer into n's own string, so it lives no longer than n. The cast
// only fits the callback's LPWSTR; a callback must not write through it.
LPWSTR ArgOf(const peres::ResName& n) {
    return n.isId ? MAKEINTRESOURCEW(n.id) : const_cast<LPWSTR>(n.text.c_str());
}
} // namespace

peres::ResName ResNameFromArg(LPCWSTR p) {
    // This test has to come first: an id, null included, is not an address, and TextOf would read
    // through it.
    if (IS_INTRESOURCE(p)) return peres::ResName::Id(WORD(reinterpret_cast<std::uintptr_t>(p)));
    std::u16string text = TextOf(p);
    // "#123" names the number 123, as on Windows.
    if (text.size() > 1 && text[0] == u'#') {
        // "#123" runs v through 1, 12 and 123 and gives the id 123. "#12a" and a lone "#" stay
        // texts.
        unsigned long v = 0;
        bool digits = true;
        for (std::size_t i = 1; i < text.size() && digits; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                digits = false;
            else
                v = v * 10 + unsigned(text[i] - u'0');
            // Checked after each digit, so v cannot overflow on a long text: "#65535" is an id,
            // while "#65536" stays a text.
            if (v > 0xFFFF) digits = false;
        }
        if (digits) return peres::ResName::Id(WORD(v));
    }
    return peres::ResName::Text(std::move(text));
}

HPEMODULE LoadLibraryExW(const std::string& path, void*, DWORD flags) {
    if (!(flags & LOAD_LIBRARY_AS_DATAFILE)) {
        t_lastError = "Only loading as a data file is supported.";
        return nullptr;
    }
    // FromFile puts its reason straight into the thread's message, so a null result needs no text
    // of its own here.
    auto image = peres::CPeImage::FromFile(path, t_lastError);
    if (!image) return nullptr;
    return new PeDataModule{std::move(image)};
}

BOOL FreeLibrary(HPEMODULE module) {
    if (!module) return FALSE;
    delete module;
    return TRUE;
}

BOOL EnumResourceTypesW(HPEMODULE module, ENUMRESTYPEPROCW proc, LONG_PTR param) {
    if (!module || !proc) return FALSE;
    const auto& types = module->image->Types();
    // The loop walks the module's own list, so a callback must not free the module.
    for (const auto& t : types)
        if (!proc(module, ArgOf(t.type), param)) return FALSE;
    return types.empty() ? FALSE : TRUE;
}

BOOL EnumResourceNamesW(HPEMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param) {
    if (!module || !proc) return FALSE;
    const auto* t = module->image->FindType(ResNameFromArg(type));
    if (!t || t->names.empty()) return FALSE;
    // The caller's type argument is passed on as given: a type asked for as "#16" reaches the
    // callback as that text, not as the id 16.
    for (const auto& n : t->names)
        if (!proc(module, type, ArgOf(n.name), param)) return FALSE;
    return TRUE;
}

BOOL EnumResourceLanguagesW(HPEMODULE module, LPCWSTR type, LPCWSTR name, ENUMRESLANGPROCW proc,
                            LONG_PTR param) {
    if (!module || !proc) return FALSE;
    const auto* t = module->image->FindType(ResNameFromArg(type));
    // An unknown type leaves n null, so the one test below covers a missing type, a missing name
    // and a name without languages.
    const auto* n = t ? peres::CPeImage::FindName(*t, ResNameFromArg(name)) : nullptr;
    if (!n || n->languages.empty()) return FALSE;
    for (const auto& l : n->languages)
        if (!proc(module, type, name, l.language, param)) return FALSE;
    return TRUE;
}

// A type or name argument of 0 (a null pointer) is the number 0, which a module may use as a name.
HPERSRC FindResourceExW(HPEMODULE module, LPCWSTR type, LPCWSTR name, LANGID language) {
    if (!module) return nullptr;
    return module->image->Find(ResNameFromArg(type), ResNameFromArg(name), language);
}

HPERSRC FindResourceW(HPEMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!module) return nullptr;
    // This function takes the name before the type, the reverse of FindResourceExW, so the two are
    // swapped back here.
    return module->image->FindAnyLanguage(ResNameFromArg(type), ResNameFromArg(name), 0);
}

DWORD SizeofResource(HPEMODULE module, HPERSRC res) {
    // The size is reported even when dataValid is false; LoadResource is the call that tells
    // whether the bytes can be read.
    return module && res ? res->size : 0;
}

const void* LoadResource(HPEMODULE module, HPERSRC res) {
    if (!module || !res || !res->dataValid) return nullptr;
    return module->image->Data(*res).data();
}

HPEUPDATE BeginUpdateResourceW(const std::string& path, BOOL deleteExisting) {
    auto update = peres::CResourceUpdate::Begin(path, deleteExisting != FALSE, t_lastError);
    if (!update) return nullptr;
    return new PeUpdateHandle{std::move(update)};
}

BOOL UpdateResourceW(HPEUPDATE update, LPCWSTR type, LPCWSTR name, LANGID language, const void* data,
                     DWORD size) {
    // Null data with a size is refused. Null data with size 0 deletes, and a non-null pointer with
    // size 0 stores an empty resource.
    if (!update || (!data && size)) {
        t_lastError = peres::FormatPeMessage(IDS_PE_UPDATE_NOT_OPEN);
        return FALSE;
    }
    if (!data)
        update->update->Remove(ResNameFromArg(type), ResNameFromArg(name), language);
    else {
        const auto* p = static_cast<const std::uint8_t*>(data);
        // The bytes are copied, so the caller may reuse its buffer at once. Only the pending set
        // changes here; the file is written by EndUpdateResourceW.
        update->update->Update(ResNameFromArg(type), ResNameFromArg(name), language,
                               std::vector<std::uint8_t>(p, p + size));
    }
    return TRUE;
}

BOOL EndUpdateResourceW(HPEUPDATE update, BOOL discard) {
    if (!update) {
        t_lastError = peres::FormatPeMessage(IDS_PE_UPDATE_NOT_OPEN);
        return FALSE;
    }
    // Takes the handle over, so it is freed on each path below, a failed Commit included; the
    // caller must not use it again.
    std::unique_ptr<PeUpdateHandle> owner(update);
    if (discard) return TRUE;
    return owner->update->Commit(t_lastError) ? TRUE : FALSE;
}

const std::string& PeLastErrorText() {
    return t_lastError;
}
