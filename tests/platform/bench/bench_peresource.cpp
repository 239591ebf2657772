// Benchmark of the module reader: reads every module of a folder (default: the Windows modules of the
// installed wine), enumerates every resource and touches every data byte, in one process on one core.
//   bench_peresource [folder]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/peresource/peimage.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path().string());
    if (files.empty()) {
        std::fprintf(stderr, "No files in %s\n", folder.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t modules = 0, refused = 0, resources = 0, bytes = 0;
    unsigned sum = 0;
    for (const auto& f : files) {
        std::string error;
        auto image = peres::CPeImage::FromFile(f, error);
        if (!image) {
            ++refused;
            continue;
        }
        ++modules;
        for (const auto& t : image->Types())
            for (const auto& n : t.names)
                for (const auto& l : n.languages) {
                    const peres::ResLanguage* found = image->Find(t.type, n.name, l.language);
                    auto data = image->Data(found ? *found : l);
                    for (auto b : data)
                        sum += b;
                    bytes += data.size();
                    ++resources;
                }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu modules (%zu refused), %zu resources, %zu data bytes (sum %u) in %.3f s\n", modules,
                refused, resources, bytes, sum, seconds);
    return 0;
}
