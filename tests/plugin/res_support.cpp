/*
 * Turns a fixture script into a .res file with windres and cuts the bytes of such a file into
 * entries a test can compare. CompileFixtureRes returns only the path, so the caller reads the
 * file and hands its bytes to SplitRes. SplitRes walks them by offset, and ReadId moves that
 * offset past each type and name.
 */
#include "tests/plugin/res_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/fakes.h"

std::optional<std::string> CompileFixtureRes(const std::string& script, const std::string& folder) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) return std::nullopt;
    const std::string source = FixturePath("plugin/" + script);
    const std::string out = folder + "/" + std::filesystem::path(script).stem().string() + ".res";
    std::string log;
    if (!RunTool({windres, "-I", std::filesystem::path(source).parent_path().string(), source, "-O", "res",
                  "-o", out},
                 &log)) {
        std::fprintf(stderr, "windres failed: %s\n", log.c_str());
        return std::nullopt;
    }
    return out;
}

namespace {

// Without the BYTE casts a signed char would spread its sign bit: FF 00 has to read as 0x00FF.
WORD Word(const std::string& b, std::size_t at) {
    return WORD(BYTE(b[at]) | (BYTE(b[at + 1]) << 8));
}
DWORD Dword(const std::string& b, std::size_t at) {
    return DWORD(Word(b, at)) | (DWORD(Word(b, at + 2)) << 16);
}

CResId ReadId(const std::string& b, std::size_t& at) {
    if (Word(b, at) == 0xFFFF) {
        const WORD id = Word(b, at + 2);
        at += 4;
        return CResId(id);
    }
    std::string name;
    while (Word(b, at) != 0) {
        name.push_back(char(Word(b, at)));
        at += 2;
    }
    at += 2;
    return CResId(name);
}

} // namespace

std::vector<ResEntry> SplitRes(const std::string& bytes) {
    std::vector<ResEntry> entries;
    std::size_t at = 0;
    while (at + 32 <= bytes.size()) {
        const DWORD dataSize = Dword(bytes, at);
        const DWORD headerSize = Dword(bytes, at + 4);
        std::size_t p = at + 8;
        ResEntry e;
        e.type = ReadId(bytes, p);
        e.name = ReadId(bytes, p);
        // The fixed fields start on a 4-byte boundary: a numeric type and the name AB end at 8 + 4
        // + 6 = 18, which rounds up to 20.
        p = (p + 3) & ~std::size_t(3);
        e.language = Word(bytes, p + 6);
        const std::size_t data = at + headerSize;
        e.data.assign(bytes.begin() + long(data), bytes.begin() + long(data + dataSize));
        if (!(dataSize == 0 && e.type.m_bNumeric && e.type.m_nId == 0)) entries.push_back(std::move(e));
        // Padding follows the data: 5 bytes after a 32-byte header end at 37, so the next entry
        // starts at 40.
        at = (data + dataSize + 3) & ~std::size_t(3);
    }
    return entries;
}

std::string Hex(const std::vector<BYTE>& bytes) {
    std::string text;
    char b[4];
    for (BYTE v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        text += b;
    }
    return text;
}
