#pragma once
// The language checks of a project that is being opened, the message that explains a failed check,
// and the keep-source rule.
#include <set>
#include <string>

#include "platform/core/win32types.h"

class CLanguageList;

// What a failed check found, as bits of one word.
enum ProjectLanguageFault : unsigned {
    SourceNotInstalled = 0x1,
    TargetNotInstalled = 0x2,
    SourceHasNoFont = 0x4,
    TargetHasNoFont = 0x8,
};

// The fault bits of a language pair: "installed" is being in `installed`, "has a font" is being in the
// language list. 0 when both languages pass.
unsigned CheckProjectLanguages(LCID source, LCID target, const std::set<LCID>& installed,
                               const CLanguageList& languages);

// "ENGLISH, United States (0x409)".
std::string LanguageDescription(LCID lcid);

// The one message that explains the fault bits of an opened project's languages.
std::string ProjectLanguageMessage(LCID source, LCID target, unsigned faults);

// Whether untranslated texts keep their source when edited: an English source, or the same default
// ANSI code page on both sides.
bool KeepSourceFor(LCID source, LCID target);

// The installed locales of the system (our locale table).
std::set<LCID> InstalledLocales();
