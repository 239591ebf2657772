// Fuzz target: the settings file. The input is a whole file; the store loads it (a damaged file leaves
// it empty, with a message), every key and value is walked, the store is written, loaded again and
// walked again: both walks must be equal.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/fuzz/readerfuzz.h"

namespace {

// The root keys a written file names (its key lines of one part), unescaped; the store lists keys only
// below a root.
std::vector<std::string> RootKeys(const std::string& file) {
    std::vector<std::string> roots;
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find('\n', at);
        if (end == std::string::npos) end = file.size();
        const std::string_view line(file.data() + at, end - at);
        at = end + 1;
        if (line.substr(0, 2) != "K " || line.find('\t') != std::string_view::npos) continue;
        std::string name;
        for (std::size_t i = 2; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 >= line.size()) {
                name += line[i];
                continue;
            }
            const char c = line[++i];
            if (c == 'x' && i + 2 < line.size()) {
                name += char(std::stoi(std::string(line.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                name += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
            }
        }
        if (name.find('\\') == std::string::npos) roots.push_back(name);
    }
    return roots;
}

// Every key under the roots, parents first, with its values: one line each.
std::vector<std::string> Walk(const CRegistry& store, const std::vector<std::string>& roots) {
    std::vector<std::string> lines;
    std::vector<std::string> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        const std::string key = std::move(pending.back());
        pending.pop_back();
        lines.push_back("K " + key);
        for (const std::string& name : store.EnumValueNames(key)) {
            const auto type = store.GetValueType(key, name);
            if (!type) readerfuzz::Fail("a value listed but not found: " + key + " / " + name);
            std::string line = "V " + name + "=" + std::to_string(int(*type)) + ":";
            if (*type == CRegistry::ValueType::Dword)
                line += std::to_string(store.GetDword(key, name).value_or(0));
            else if (*type == CRegistry::ValueType::String)
                line += store.GetString(key, name).value_or("?");
            else if (const auto bytes = store.GetBinary(key, name))
                line += std::string(bytes->begin(), bytes->end());
            lines.push_back(line);
        }
        const std::vector<std::string> subKeys = store.EnumSubKeys(key);
        // A name holding a backslash cannot be asked for (the path would name another key, or this one).
        for (auto it = subKeys.rbegin(); it != subKeys.rend(); ++it)
            if (it->find('\\') == std::string::npos) pending.push_back(key + "\\" + *it);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = readerfuzz::ScratchFile("registry.dat");
    readerfuzz::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        CRegistry store(path);
        if (!store.Flush()) readerfuzz::Fail("the settings were not written: " + store.LastError());
        const std::vector<std::string> roots = RootKeys(readerfuzz::ReadBytes(path));
        const std::vector<std::string> first = Walk(store, roots);
        CRegistry again(path);
        if (!again.LastError().empty()) readerfuzz::Fail("the file written is refused: " + again.LastError());
        if (Walk(again, roots) != first) readerfuzz::Fail("the walk of the file written differs");
    }
    std::error_code ec;
    std::filesystem::remove(path + ".bad", ec);
    return 0;
}
