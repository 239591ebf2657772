// Benchmark of a script parse into a resource store, next to the parse-only run of llvm-rc on the same
// script (preprocessed with cpp -P first), measured in the same run, and the memory the parse took at its
// peak (the growth of the process's maximum resident size over the parse) against the script's size.
// Usage: bench_store <script.rc>   (make one with bench_genscript, at 1, 4 and 16 times its size)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "parsing/script/rcinputtext.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "tests/support/fakes.h"

extern char** environ;

namespace {

// The process's maximum resident size so far, in megabytes.
double PeakMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A field of /proc/self/status in megabytes ("RssAnon", "RssFile"); 0 where there is none.
double StatusMegabytes(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kilobytes = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kilobytes = std::atof(line + length + 1);
    std::fclose(status);
    return kilobytes / 1024.0;
}

// The processor time of this process so far, in seconds: in its own code, and in the system for it.
struct CProcessorTime {
    double user = 0, system = 0;
};
CProcessorTime ProcessorTime() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs a program by its argument vector (no shell), stdout to `outPath` when given; its exit status,
// or -1 when it could not be started.
int Run(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <script.rc>\n", argv[0]);
        return 2;
    }
    const std::string script = argv[1];
    struct stat st {};
    if (stat(script.c_str(), &st) != 0) {
        std::perror(script.c_str());
        return 1;
    }
    const double megabytes = double(st.st_size) / (1024.0 * 1024.0);
    CTestApp app; // messages go to a recording sink

    const double anonBefore = StatusMegabytes("RssAnon"), fileBefore = StatusMegabytes("RssFile");
    const double peakBefore = PeakMegabytes();
    const CProcessorTime timeBefore = ProcessorTime();
    auto start = std::chrono::steady_clock::now();
    CResourceStore store(0x409, true);
    const bool complete = CStoreBuilder(CAppRun(), store).ParseRCFile(script);
    const double ours = Seconds(start);
    const CProcessorTime timeAfter = ProcessorTime();
    int strings = int(store.GetResources(TypeStringTable).size()),
        dialogs = int(store.GetResources(TypeDialog).size()),
        menus = int(store.GetResources(TypeMenu).size());
    const double peakMb = PeakMegabytes(), parseMb = peakMb - peakBefore;
    std::printf("script: %s, %.2f MB\n", script.c_str(), megabytes);
    std::printf("store parse: %.3f s, %.2f MB/s, %s; %d dialogs, %d menus, %d string entries\n", ours,
                megabytes / ours, complete ? "complete" : "NOT complete", dialogs, menus, strings);
    // On a busy machine the processor time varies less than the time on the clock.
    std::printf("  processor time of the parse: %.3f s in the program, %.3f s in the system\n",
                timeAfter.user - timeBefore.user, timeAfter.system - timeBefore.system);
    std::printf("peak memory of this process: %.1f MB; taken by the parse: %.1f MB (%.2f times the script; "
                "target 5 or below)\n",
                peakMb, parseMb, parseMb / megabytes);
    // The parse's peak is at its end, where the resident memory still stands: its split into the
    // program's own pages first read by the parse (code and tables, the same for any script) and the
    // memory the parse made.
    const double anonMb = StatusMegabytes("RssAnon") - anonBefore,
                 fileMb = StatusMegabytes("RssFile") - fileBefore;
    std::printf(
        "  of which program pages first read: %.1f MB; memory made: %.1f MB (%.2f times the script)\n",
        fileMb, anonMb, anonMb / megabytes);
    // A large script's text is read through a file of its own, in memory where the system can make one:
    // its pages count in no process's resident size once the lexer has passed them, but they are held
    // until the parse ends, so they belong to the parse's peak.
    if (std::size_t(st.st_size) >= CRCInputText::kMappedBytes)
        std::printf("  with the script's text held in its own file: %.1f MB (%.2f times the script)\n",
                    parseMb + megabytes, parseMb / megabytes + 1.0);

    char tmpl[] = "/tmp/bench-store-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string folder = tmpl;
    const std::string pre = folder + "/script.i", res = folder + "/script.res";
    if (Run({"cpp", "-P", script}, pre) != 0) {
        std::printf("llvm-rc: skipped (cpp -P failed)\n");
    } else {
        start = std::chrono::steady_clock::now();
        const int rc = Run({"llvm-rc", "-no-preprocess", "-fo", res, pre}, "");
        const double theirs = Seconds(start);
        if (rc != 0)
            std::printf("llvm-rc -no-preprocess: failed to run (status %d)\n", rc);
        else
            std::printf("llvm-rc -no-preprocess: %.3f s, %.2f MB/s; store parse / llvm-rc = %.2f (target 0.5 "
                        "or below)\n",
                        theirs, megabytes / theirs, ours / theirs);
    }
    unlink(pre.c_str());
    unlink(res.c_str());
    rmdir(folder.c_str());
    return complete ? 0 : 1;
}
