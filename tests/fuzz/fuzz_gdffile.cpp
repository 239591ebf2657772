// Fuzz target: glossary definition files. The input is a whole file; where it is read, the file written
// from the settings read is read again, and the second write must equal the first byte for byte.
#include <cstdint>
#include <string>

#include "project/gdffile.h"
#include "tests/fuzz/readerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerfuzz::Context().Reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    GlossaryImportSettings settings;
    if (!gdffile::Parse(text, settings)) return 0;
    const std::string first = gdffile::Format(settings);
    GlossaryImportSettings again;
    if (!gdffile::Parse(first, again)) readerfuzz::Fail("the file written is refused:\n" + first);
    const std::string second = gdffile::Format(again);
    if (second != first) readerfuzz::Fail("the second write differs:\n" + first + "\n----\n" + second);
    return 0;
}
