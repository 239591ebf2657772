// Fuzz target: the resource-script parse from memory. The input is a script; it is parsed into a
// store, includes and all, with no file written.
#include <cstdint>
#include <string>

#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "tests/fuzz/scriptfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const scriptfuzz::CContext& context = scriptfuzz::Context();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CResourceStore store(scriptfuzz::kLanguage, true);
    CStoreBuilder(context.run, store).ParseRCText(text, scriptfuzz::kScriptPath);
    return 0;
}
