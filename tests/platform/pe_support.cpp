/*
 * Builds small Windows modules with the mingw-w64 tools, once per process, and lists a module's
 * resources in two ways: by parsing wrestool's output and by walking the tree of the in-process
 * reader. Both ways fill the same record with the same spelling of names, so their results can be
 * compared directly. A build problem is kept as text in the fixtures, and a test has to look at it
 * before using the paths. A further check reads one module from memory and from disk and reports
 * the first difference.
 */
#include "pe_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace petest {

namespace {

// A 1x1 32-bit icon file.
std::string TinyIcon() {
    std::string bmp;
    auto put16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::string& s, unsigned v) {
        put16(s, v & 0xFFFF);
        put16(s, v >> 16);
    };
    put32(bmp, 40);
    put32(bmp, 1);
    // The bitmap header inside an icon gives twice the image height, since colour rows and mask
    // rows are counted together: 2 for a one-pixel icon.
    put32(bmp, 2);
    put16(bmp, 1);
    put16(bmp, 32);
    for (int i = 0; i < 6; ++i)
        put32(bmp, 0);
    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once. The bytes are blue, green, red, alpha: one opaque red pixel. The four zeros
    // after it are the mask row, padded to 32 bits.
    bmp += std::string("\x00\x00\xff\xff", 4);
    bmp += std::string(4, '\0');
    std::string ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, 1);
    ico += char(1);
    ico += char(1);
    ico += char(0);
    ico += char(0);
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, unsigned(bmp.size()));
    // The image follows the 6-byte file header and one 16-byte entry, 6 + 16 = 22. Its size,
    // written just before, is 40 + 4 + 4 = 48.
    put32(ico, 22);
    return ico + bmp;
}

Fixtures BuildFixtures() {
    static CTempDir temp; // lives until the program ends
    Fixtures f;
    f.dir = temp.Path();
    for (const char* tool : {"x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-gcc",
                             "i686-w64-mingw32-windres", "i686-w64-mingw32-gcc"}) {
        if (!HaveTool(tool)) {
            f.error = std::string(tool) + " is not installed";
            return f;
        }
    }
    for (const char* name : {"sample.rc", "strings.c", "strings.rc", "dllmain.c"})
        WriteFileBytes(temp.File(name), ReadFileBytes(FixturePath(std::string("pe/") + name)));
    WriteFileBytes(temp.File("icon.ico"), TinyIcon());
    auto step = [&](std::vector<std::string> argv) {
        // The first failure stays in f.error and turns the later steps into no-ops, so no link
        // runs on a missing object file and the message names the step that failed first.
        if (!f.error.empty()) return;
        // Run in the fixture folder so that the script finds icon.ico.
        RunResult r = Run(argv, 120, {}, temp.Path());
        if (r.exitCode != 0) f.error = "fixture build step failed: " + argv[0] + " " + argv.back();
    };
    step({"x86_64-w64-mingw32-windres", "sample.rc", "-O", "coff", "-o", "s64.o"});
    step({"x86_64-w64-mingw32-gcc", "-shared", "-s", "-o", "sample64.dll", "dllmain.c", "s64.o"});
    step({"i686-w64-mingw32-windres", "sample.rc", "-O", "coff", "-o", "s32.o"});
    step({"i686-w64-mingw32-gcc", "-shared", "-s", "-o", "sample32.dll", "dllmain.c", "s32.o"});
    step({"x86_64-w64-mingw32-windres", "strings.rc", "-O", "coff", "-o", "st.o"});
    step({"x86_64-w64-mingw32-gcc", "-s", "-o", "strings64.exe", "strings.c", "st.o"});
    step({"x86_64-w64-mingw32-gcc", "-g", "-o", "strings64g.exe", "strings.c", "st.o"});
    if (f.error.empty()) {
        f.sample64 = temp.File("sample64.dll");
        f.sample32 = temp.File("sample32.dll");
        f.strings64 = temp.File("strings64.exe");
        f.strings64g = temp.File("strings64g.exe");
    }
    return f;
}

// Id 5 becomes 5 and the text "5" becomes '5', so the two stay distinct. ListWithWrestool keeps
// wrestool's quotes for the same reason.
std::string NameField(const peres::ResName& n) {
    if (n.isId) return std::to_string(n.id);
    std::string quoted(1, '\'');
    quoted += peres::Utf16ToUtf8(n.text);
    quoted += '\'';
    return quoted;
}

} // namespace

const Fixtures& GetFixtures() {
    static Fixtures f = BuildFixtures();
    return f;
}

std::vector<ListedResource> ListWithWrestool(const std::string& path, bool& ok) {
    std::vector<ListedResource> list;
    RunResult r = Run({"wrestool", "-l", path}, 60);
    ok = r.exitCode == 0;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // --type=X --name=Y --language=Z [type=... offset=0x... size=N]
        ListedResource res;
        // Gives the value after the key, or an empty string when the key is absent. A quoted value
        // may contain blanks and keeps its quotes; a bare one ends at a blank or at the closing
        // bracket.
        auto field = [&](const std::string& key) -> std::string {
            auto p = line.find(key);
            if (p == std::string::npos) return {};
            p += key.size();
            if (line[p] == '\'') {
                auto e = line.find('\'', p + 1);
                return line.substr(p, e - p + 1);
            }
            auto e = line.find_first_of(" ]", p);
            return line.substr(p, e - p);
        };
        res.type = field("--type=");
        res.name = field("--name=");
        // std::stoul throws on an empty string, so these three fields must be present in each
        // line. Base 16 below accepts the 0x prefix.
        res.language = unsigned(std::stoul(field("--language=")));
        res.size = std::stoul(field("size="));
        res.offset = std::stoul(field("offset="), nullptr, 16);
        list.push_back(res);
    }
    return list;
}

std::vector<ListedResource> ListWithReader(const peres::CPeImage& image) {
    std::vector<ListedResource> list;
    for (const auto& t : image.Types())
        for (const auto& n : t.names)
            for (const auto& l : n.languages)
                list.push_back({NameField(t.type), NameField(n.name), l.language, l.size, l.fileOffset});
    return list;
}

// The offset is left out on purpose: a rewrite may move the data, and the text still has to match.
std::string Describe(const ListedResource& r) {
    return r.type + " " + r.name + " " + std::to_string(r.language) + " size " + std::to_string(r.size);
}

std::string CompareFileRead(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    std::string bytesError, fileError;
    const auto fromBytes = peres::CPeImage::FromBytes(bytes, bytesError);
    const auto fromFile = peres::CPeImage::FromFile(path, fileError);
    if (!fromBytes || !fromFile) {
        if (fromBytes) return "the file is refused: " + fileError;
        if (fromFile) return "the file is read although the bytes are refused: " + bytesError;
        // When both reads fail, the file's message must be the bytes' message with the path and a
        // colon in front.
        if (fileError != path + ": " + bytesError)
            return "refused for " + fileError + " instead of " + bytesError;
        return {};
    }
    if (ListWithReader(*fromFile) != ListWithReader(*fromBytes)) return "the listings differ";
    for (const auto& t : fromBytes->Types())
        for (const auto& n : t.names)
            for (const auto& l : n.languages) {
                const peres::ResLanguage* other = fromFile->Find(t.type, n.name, l.language);
                if (!other || other->dataValid != l.dataValid)
                    return "a resource differs: " + n.name.ToString();
                const auto a = fromBytes->Data(l), b = fromFile->Data(*other);
                if (!std::equal(a.begin(), a.end(), b.begin(), b.end()))
                    return "the bytes of a resource differ: " + n.name.ToString();
            }
    return {};
}

std::vector<std::string> WineModules() {
    std::vector<std::string> out;
    const std::filesystem::path dir = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    std::error_code ec;
    // With ec a missing folder gives an empty range instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace petest
