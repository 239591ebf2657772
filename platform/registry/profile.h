#pragma once
// The application profile: values of the current user's settings under the maker's key
// "HKEY_CURRENT_USER\Software\Ostrel\<profile name>\<section>", kept in the registry store. The profile
// name is "Tramvik" unless a part switches it for a while with PushProfileName/PopProfileName.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/win32types.h"

class CRegistry;

// The maker's key under the current user's software key.
inline constexpr std::string_view kMakerKey = "HKEY_CURRENT_USER\\Software\\Ostrel";

// The store the profile functions use: CRegistry::Instance() unless another one is set (null restores it).
CRegistry& GetProfileStore();
void SetProfileStore(CRegistry* store);

// The current profile name (empty: the maker's key itself).
std::string GetProfileName();
void SetProfileName(std::string name);

// The application's registry key for the current profile name, and the key of one of its sections.
std::string GetAppRegistryKey();
std::string GetSectionKey(std::string_view section);

std::string GetProfileString(std::string_view section, std::string_view entry,
                             std::string_view defaultValue = {});
bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);
// The 32-bit value of the entry; a text of decimal digits is read as its number; else the default.
UINT GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);
bool WriteProfileInt(std::string_view section, std::string_view entry, int value);
std::optional<std::vector<uint8_t>> GetProfileBinary(std::string_view section, std::string_view entry);
bool WriteProfileBinary(std::string_view section, std::string_view entry, const std::vector<uint8_t>& value);
bool DeleteProfileEntry(std::string_view section, std::string_view entry);
bool DeleteProfileSection(std::string_view section);

// Saves the current profile name on a stack of 10 and switches to "Tramvik\<subKey>", or to the maker's
// key itself without a sub-key. Returns the registry key of the new profile; empty (no key) when the
// stack is full, after ShowInternalError(7).
std::string PushProfileName(std::optional<std::string_view> subKey = std::nullopt);
// Restores the profile name saved by the matching push; ShowInternalError(8) when nothing was pushed.
void PopProfileName(const std::string& key);
// How many profile names are saved (for checks).
std::size_t ProfileNameDepth();

// Makes the profile value "System Code Page" (section "Options", a number or a text of digits) the
// system code page of the NLS layer. Without the value the current page (1252 unless set) stays. A code
// page that cannot be used is refused: the current page stays, and the result is false with a message.
bool ApplySystemCodePageSetting(std::string* message = nullptr);

// A message box with OK showing "Internal Error"; the code is not shown to the user.
void ShowInternalError(int code);
