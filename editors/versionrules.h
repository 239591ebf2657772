#pragma once
// The rules of the version information, DLGINIT and #define editors apart from any window: the
// maximum length of their texts, the language and code-page key of a version block and its display
// form, and the VarFileInfo translation text of a key.
#include <optional>
#include <string>

#include "platform/core/win32types.h"

class CLanguageList;

namespace versionrules {

// The system maximum of a value's length: 127 for a Chinese, Japanese or Korean target, else 255.
int TextMaxLength(LCID targetLcid);

struct BlockKey {
    DWORD language = 0;
    DWORD codePage = 0;
};
// A key of exactly eight hexadecimal digits ("040904b0"), one pair of quotes removed first.
std::optional<BlockKey> ParseBlockKey(const std::string& text);
// The key of a language and code page: "%04x%04x".
std::string FormatBlockKey(DWORD language, DWORD codePage);
// "English (USA), Unicode (040904b0)"; a text that is not such a key is shown unchanged (quotes
// removed).
std::string BlockKeyDisplay(const std::string& text, const CLanguageList& languages);
// The VarFileInfo translation text of a language and code page: "0x409, 1200".
std::string TranslationText(DWORD language, DWORD codePage);

} // namespace versionrules
