// Fuzz target: glossary files, termbase records and delimited lines. The input's first byte chooses the
// reader's settings (format, delimiter, qualifier and one of the field layouts below); the rest is the
// file, read as the import reads it and as its preview shows it. Every unit read has a translation.
#include <cstdint>
#include <string>

#include "model/runcontext.h"
#include "project/glossary.h"
#include "tests/fuzz/readerfuzz.h"

namespace {

using Kind = GlossaryFieldKind;

struct CFieldChoice {
    Kind kind;
    bool fixed;
    const char* marker;
    const char* text;
};

// The field layouts: the usual pair both ways round, context and file fields, a fixed field, an empty
// marker, duplicate kinds, a single field and none at all.
const std::vector<std::vector<CFieldChoice>> kLayouts = {
    {{Kind::OriginalText, false, "", ""}, {Kind::TranslatedText, false, "", ""}},
    {{Kind::TranslatedText, false, "", ""}, {Kind::OriginalText, false, "", ""}},
    {{Kind::OriginalText, false, "", ""},
     {Kind::ContextAbbr, false, "CTX", ""},
     {Kind::TranslatedText, false, "", ""}},
    {{Kind::OriginalText, false, "", ""},
     {Kind::Other, true, "FIX", "fixed"},
     {Kind::TranslatedText, false, "", ""},
     {Kind::FileRefOriginal, false, "SF", ""},
     {Kind::FileRefTranslated, false, "TF", ""}},
    {{Kind::ContextFull, false, "<<C>>", ""},
     {Kind::OriginalText, false, "", ""},
     {Kind::TranslatedText, false, "", ""}},
    {{Kind::OriginalText, false, "", ""}},
    {},
    {{Kind::OriginalText, false, "", ""},
     {Kind::TranslatedText, false, "", ""},
     {Kind::OriginalText, false, "", ""},
     {Kind::Other, false, "", ""}},
};

GlossaryImportSettings SettingsFor(std::uint8_t choice, const std::string& path) {
    GlossaryImportSettings settings;
    settings.format = (choice & 1) ? GlossaryDelimited : GlossaryTermbase;
    settings.delimiterIndex = (choice >> 1) & 3;
    settings.qualifierIndex = (choice >> 3) & 3;
    settings.filePath = path;
    for (const CFieldChoice& f : kLayouts[(choice >> 5) % kLayouts.size()]) {
        settings.quoralexFields.Add(CQuoralexField(f.text, f.kind, f.fixed, f.marker));
        settings.customFields.Add(CGlossaryField(f.text, f.kind, f.fixed));
    }
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    readerfuzz::Context().Reset();
    static const std::string path = readerfuzz::ScratchFile("glossary.txt");
    readerfuzz::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    CGlossary glossary(0x409, 0x407);
    glossary.TakeImportSettings(SettingsFor(data[0], path));
    if (!glossary.ReadFile(CRunContext(RunServicesOf(readerfuzz::Context().app))))
        readerfuzz::Fail("the glossary file was not read");
    for (const CLeverageUnit& unit : glossary.GetUnits())
        if (!unit.HasTranslation()) readerfuzz::Fail("a unit without a translation was read");
    (void)glossary.ReadPreviewRows(CRunContext(RunServicesOf(readerfuzz::Context().app)));
    return 0;
}
