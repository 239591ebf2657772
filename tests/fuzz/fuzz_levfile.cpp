// Fuzz target: leverage memory files. The input is a whole file; where it is read, the file written
// from what was read is read again, and the second write must equal the first byte for byte.
#include <cstdint>
#include <string>

#include "platform/core/filetable.h"
#include "project/leverageunitstore.h"
#include "project/levfile.h"
#include "tests/fuzz/readerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerfuzz::Context().Reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CLevFileHeader header;
    CLeverageUnitStore units;
    CFileTable files;
    std::string error;
    if (!levfile::Parse(text, "input.lev", header, units, files, error)) {
        if (error.empty()) readerfuzz::Fail("a refused file without a message");
        return 0;
    }
    const std::string first = levfile::Format(header, units, files);
    CLevFileHeader again;
    CLeverageUnitStore reread;
    if (!levfile::Parse(first, "first.lev", again, reread, files, error))
        readerfuzz::Fail("the file written is refused: " + error + "\n" + first);
    const std::string second = levfile::Format(again, reread, files);
    if (second != first) readerfuzz::Fail("the second write differs:\n" + first + "\n----\n" + second);
    return 0;
}
