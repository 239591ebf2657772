// Fuzz target: regeneration with no translations is the identity. The input is a script; where it
// parses completely without an error, its regeneration into memory must equal it byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "tests/fuzz/scriptfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scriptfuzz::CContext& context = scriptfuzz::Context();
    context.sink.Reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CResourceStore store(scriptfuzz::kLanguage, true);
    if (!CStoreBuilder(context.run, store).ParseRCText(text, scriptfuzz::kScriptPath) ||
        context.sink.HadError())
        return 0;
    CReplaceListSet set(context.run, nullptr, std::string());
    store.AddReplacements(set);
    std::string regenerated = text;
    if (CReplaceList* list = set.FindList(scriptfuzz::kScriptPath)) {
        if (!list->WriteTranslatedText(text, regenerated)) {
            std::fprintf(stderr, "a replacement lies outside the script\n");
            std::abort();
        }
    }
    if (regenerated != text) {
        std::fprintf(stderr, "regeneration changed the script:\n%s\n", regenerated.c_str());
        std::abort();
    }
    return 0;
}
