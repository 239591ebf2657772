/*
 * Turns a section and entry into a key path under the current profile name and passes the read or
 * write on to the registry store. The name, the stack of saved names and the store override are
 * one state for the whole process, so a push on one thread changes the paths used by the others.
 * The mutex guards that state only and is released before the store is called. Each successful
 * push needs one pop, in reverse order.
 */
#include "platform/registry/profile.h"

#include <mutex>

#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "platform/registry/registry.h"
#include "resources/stringids.h"

namespace {

// Ten names can be saved at once; an eleventh push is refused.
constexpr std::size_t kProfileStackSize = 10;

struct ProfileState {
    std::mutex mutex;
    std::string name = "Tramvik";
    std::vector<std::string> saved;
    CRegistry* store = nullptr;
};

// Built on first use, so code that runs during static initialization can already ask for the
// profile.
ProfileState& State() {
    static ProfileState state;
    return state;
}

// "Tramvik" gives the maker's key plus "\Tramvik"; an empty name gives the maker's key without a
// trailing backslash.
std::string KeyFor(const std::string& name) {
    std::string key(kMakerKey);
    if (!name.empty()) key += "\\" + name;
    return key;
}

} // namespace

CRegistry& GetProfileStore() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    // The reference is used after the lock is gone, so a store that was set must outlive the calls
    // that still use it.
    return s.store ? *s.store : CRegistry::Instance();
}

void SetProfileStore(CRegistry* store) {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    // The pointer is kept without ownership; the caller frees the store after setting another one
    // or null.
    s.store = store;
}

std::string GetProfileName() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    return s.name;
}

void SetProfileName(std::string name) {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    s.name = std::move(name);
}

std::string GetAppRegistryKey() {
    return KeyFor(GetProfileName());
}

std::string GetSectionKey(std::string_view section) {
    // An empty section leaves a trailing backslash, which the store skips, so the path then means
    // the profile key itself.
    return GetAppRegistryKey() + "\\" + std::string(section);
}

std::string GetProfileString(std::string_view section, std::string_view entry,
                             std::string_view defaultValue) {
    // An entry of another type counts as missing and gives the default, but a stored empty text is
    // returned as it is.
    auto v = GetProfileStore().GetString(GetSectionKey(section), entry);
    return v ? *v : std::string(defaultValue);
}

bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) {
    return GetProfileStore().SetString(GetSectionKey(section), entry, value);
}

UINT GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    CRegistry& store = GetProfileStore();
    const std::string key = GetSectionKey(section);
    // GetDword gives nothing for a text entry, which is what leads on to the text form below.
    if (auto v = store.GetDword(key, entry)) return *v;
    if (auto text = store.GetString(key, entry)) {
        // A number written as text by hand or by an older writer.
        if (!text->empty() && text->size() <= 10 &&
            text->find_first_not_of("0123456789") == std::string::npos) {
            // With digits only and ten of them at most, stoull cannot throw. "4294967295" is
            // accepted; "4294967296" falls through to the default.
            unsigned long long n = std::stoull(*text);
            if (n <= 0xFFFFFFFFull) return static_cast<UINT>(n);
        }
    }
    return static_cast<UINT>(defaultValue);
}

bool WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    // A negative number is stored as its 32-bit pattern: -1 is read back as 4294967295, and the
    // caller converts it.
    return GetProfileStore().SetDword(GetSectionKey(section), entry, static_cast<uint32_t>(value));
}

std::optional<std::vector<uint8_t>> GetProfileBinary(std::string_view section, std::string_view entry) {
    return GetProfileStore().GetBinary(GetSectionKey(section), entry);
}

bool WriteProfileBinary(std::string_view section, std::string_view entry, const std::vector<uint8_t>& value) {
    return GetProfileStore().SetBinary(GetSectionKey(section), entry, value);
}

bool DeleteProfileEntry(std::string_view section, std::string_view entry) {
    return GetProfileStore().DeleteValue(GetSectionKey(section), entry);
}

bool DeleteProfileSection(std::string_view section) {
    // Removes the section's sub-keys along with its entries.
    return GetProfileStore().DeleteKey(GetSectionKey(section));
}

std::string PushProfileName(std::optional<std::string_view> subKey) {
    ProfileState& s = State();
    std::string key;
    {
        std::lock_guard lock(s.mutex);
        // A refused push saves nothing, so its caller must not pop: that would restore the name of
        // an earlier push.
        if (s.saved.size() >= kProfileStackSize) {
            key.clear();
        } else {
            s.saved.push_back(std::move(s.name));
            // The sub-key always hangs below "Tramvik", not below the current name: pushing "A"
            // and then "B" gives "Tramvik\B".
            s.name = subKey ? "Tramvik\\" + std::string(*subKey) : std::string();
            key = KeyFor(s.name);
        }
    }
    // KeyFor never returns an empty text, so an empty key here means the stack was full.
    if (key.empty()) {
        ShowInternalError(7);
        return key;
    }
    // Called outside the lock because GetProfileStore takes the same mutex, which is not
    // recursive.
    GetProfileStore().CreateKey(key);
    return key;
}

void PopProfileName(const std::string&) {
    ProfileState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (!s.saved.empty()) {
            s.name = std::move(s.saved.back());
            s.saved.pop_back();
            return;
        }
    }
    // Shown after the lock is released, so that the message box does not hold up other users of
    // the profile.
    ShowInternalError(8);
}

std::size_t ProfileNameDepth() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    return s.saved.size();
}

void ShowInternalError(int) {
    if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
        prompts->MessageBox(LoadResString(IDS_INTERNAL_ERROR), MB_OK);
}

bool ApplySystemCodePageSetting(std::string* message) {
    const UINT none = 0xFFFFFFFFu;
    // The default -1 comes back as 0xFFFFFFFF and marks a missing value; a stored 0xFFFFFFFF
    // therefore also counts as missing.
    const UINT codePage = GetProfileInt("Options", "System Code Page", static_cast<int>(none));
    if (codePage == none) return true;
    if (nls::SetSystemCodePage(codePage)) return true;
    if (message) {
        *message = "The system code page " + std::to_string(codePage) +
                   " in the settings cannot be used; code page " + std::to_string(nls::GetSystemCodePage()) +
                   " is used instead.";
    }
    return false;
}
