// Benchmark of the module reader: reads every module of a folder (default: the Windows modules of the
// installed wine), enumerates every resource and touches every data byte, in one process on one core.
// Beside it, as the reference measured in the same run, `wrestool -l` lists the same modules (one
// process for all of them). Each side runs three times; the best time counts.
//   bench_peresource [folder]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/peresource/peimage.h"

namespace {

constexpr int kRounds = 3;

struct Tally {
    std::size_t modules = 0, refused = 0, resources = 0, bytes = 0;
    unsigned sum = 0;
};

Tally ReadAll(const std::vector<std::string>& files) {
    Tally t;
    for (const auto& f : files) {
        std::string error;
        auto image = peres::CPeImage::FromFile(f, error);
        if (!image) {
            ++t.refused;
            continue;
        }
        ++t.modules;
        for (const auto& type : image->Types())
            for (const auto& name : type.names)
                for (const auto& l : name.languages) {
                    const peres::ResLanguage* found = image->Find(type.type, name.name, l.language);
                    auto data = image->Data(found ? *found : l);
                    for (auto b : data)
                        t.sum += b;
                    t.bytes += data.size();
                    ++t.resources;
                }
    }
    return t;
}

// Runs `wrestool -l` over the files (output discarded); false when it could not run.
bool ListWithWrestool(const std::vector<std::string>& files) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> args{const_cast<char*>("wrestool"), const_cast<char*>("-l")};
        for (const std::string& f : files)
            args.push_back(const_cast<char*>(f.c_str()));
        args.push_back(nullptr);
        execvp("wrestool", args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

template <class F> double BestSeconds(F run) {
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "No files in %s\n", folder.c_str());
        return 1;
    }
    Tally t;
    const double ours = BestSeconds([&] { t = ReadAll(files); });
    std::printf("reader: %zu modules (%zu refused), %zu resources, %zu data bytes (sum %u) in %.3f s\n",
                t.modules, t.refused, t.resources, t.bytes, t.sum, ours);
    bool listed = true;
    const double reference = BestSeconds([&] { listed = ListWithWrestool(files) && listed; });
    if (!listed) {
        std::printf("wrestool -l: not available (Debian package icoutils); no ratio\n");
        return 0;
    }
    std::printf("wrestool -l: the same %zu files in %.3f s\n", files.size(), reference);
    std::printf("ratio reader / wrestool -l: %.2f (target 0.5 or below)\n",
                reference > 0 ? ours / reference : 0.0);
    return 0;
}
