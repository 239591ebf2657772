// Benchmark of the project layer (built with the tests, run by hand; prints its times beside the
// reference measured in the same run):
//   bench_project script.rc      (a script written by bench_genscript)
//   bench_project --save script.rc project.loc   (only writes the project file, e.g. to profile its open
//                                                 with --measured-open)
//
// 1. The script is added to a project as AddFiles does it; the parse, the numbering and the filter
//    index are timed apart. Target: numbering plus filter index under a quarter of the parse.
// 2. A project of 60,000 string-table entries over 50 files (bench_regen's store), every row
//    registered as the workspace does, has all 50 files removed. Target: under 0.2 s.
// 3. The script's project, every text given a target, is saved to a project file and opened again.
//    Targets: the save without fsync and the open each at most half the parse; the open's peak memory
//    at most the parse's. The parse and the open are measured twice: in this process (where the parse
//    reuses a heap that earlier work grew and the open needs new memory) and each in a new process of
//    this program (the same start for both, as in the program). Every figure is the median of a few
//    rounds (the machine may be shared), the fresh processes' also as processor time. Exits non-zero
//    when the reopened project dumps differently.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/runcontext.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "project/parsedriver.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "tests/project/bench/bench_projectops.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"
#include "tests/support/storedump.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int BenchAddFiles(const std::string& script) {
    COpenTestProject project;
    project.SetProperties("Bench", "", "", 1033, 1031);
    // The parse alone: the driver over a scratch store (no numbering).
    CResourceStore parsed(1033, true);
    auto t0 = std::chrono::steady_clock::now();
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CSourceFileParser parser(context, &project);
    if (!parser.Run(parsed, {script}, 1033, BinaryParseMode::AnyLanguage, 3517)) {
        std::fprintf(stderr, "the script could not be parsed\n");
        return 1;
    }
    const double parse = Seconds(t0);
    const int resources = parsed.CountResources(RK_ALL);
    // The numbering of what was parsed, then the merge and the filter index, as AddFiles does them.
    auto t1 = std::chrono::steady_clock::now();
    NumberResourcesPass(CAppRun(), project.GetDatabase(), parsed);
    const double numbering = Seconds(t1);
    project.GetStore().AddResourcesFrom(parsed);
    auto t2 = std::chrono::steady_clock::now();
    project.RefreshFilterIndex();
    const double filter = Seconds(t2);
    std::printf("parse of %d resources: %.3f s (reference)\n", resources, parse);
    std::printf("numbering: %.3f s, filter index: %.3f s; together %.1f%% of the parse (target < 25%%)\n",
                numbering, filter, 100.0 * (numbering + filter) / parse);
    // The whole AddFiles in a second project, for comparison.
    COpenTestProject whole;
    whole.SetProperties("Bench", "", "", 1033, 1031);
    auto t3 = std::chrono::steady_clock::now();
    const bool added = whole.AddFiles(CAppRun(), {script}, 1033, BinaryParseMode::AnyLanguage);
    std::printf("AddFiles as a whole: %.3f s (%s)\n", Seconds(t3), added ? "added" : "failed");
    return added ? 0 : 1;
}

void BenchRemoveFiles(int count) {
    COpenTestProject project;
    project.SetProperties("Bench", "", "", 1033, 1031);
    CResourceStore store(1033, false);
    std::vector<std::string> files;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < 50; ++f) {
        files.push_back("/bench/project/file" + std::to_string(f) + ".rc");
        store.RegisterSourceFile(files.back());
    }
    for (int i = 0; i < count; ++i) {
        CTextPiece id;
        id.SetText(std::to_string(1000 + i));
        id.SetFileKey(GetFileKey(files[std::size_t(i % 50)]));
        CTextPiece text;
        text.SetText("\"Text number " + std::to_string(i) + "\"");
        text.SetFileKey(id.GetFileKey());
        store.AddResource(new CStringTableString(0, id, text));
    }
    NumberResourcesPass(CAppRun(), project.GetDatabase(), store);
    project.GetStore().AddResourcesFrom(store);
    project.RefreshFilterIndex();
    // The workspace's registrations: one file row per file and the whole kind's row.
    project.RegisterResource(CResourceKey(0, 0, TypeStringTable), 0);
    for (const std::string& file : files) {
        const std::int32_t row = std::int32_t(FindFileKey(file)) * 2;
        project.RegisterResource(CResourceKey(row, 0, TypeStringTable), row);
    }
    const double build = Seconds(t0);
    auto t1 = std::chrono::steady_clock::now();
    project.RemoveFiles(CAppRun(), files);
    const double remove = Seconds(t1);
    std::printf("building a project of %d entries over 50 files: %.3f s (reference)\n", count, build);
    std::printf("RemoveFiles of all 50 files: %.3f s (target < 0.2 s); %s\n", remove,
                project.m_bNoSourceFiles ? "the project is empty" : "FILES LEFT");
}

// What a child process measured: the seconds its work took, the processor seconds (user and system) it
// took, its peak resident memory in KiB and the page faults of its work (first touches of new pages).
struct ChildFigures {
    double seconds = -1;
    double cpu = -1;
    long peakKiB = -1;
    long faults = -1;
};

// The rounds of each measurement; the median is printed.
constexpr int kRounds = 5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The processor seconds this process used so far.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The page faults (without input or output) this process took so far.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The modes in which this program runs as a fresh process of its own for the measurements below.
constexpr const char* kParseMode = "--measured-parse";
constexpr const char* kOpenMode = "--measured-open";

// The peak resident memory of this process since its program started, in KiB (the resource usage of
// a child would count the memory of the parent it was forked from).
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Parses the script (and gives every text a target, untimed, as the saved project has them) or opens the
// project file; prints the seconds the parse or the open took and the peak memory.
int RunMeasured(const std::string& mode, const std::string& path) {
    COpenTestProject project;
    const long faults0 = PageFaults();
    const double cpu0 = ProcessorSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = false;
    if (mode == kParseMode) {
        project.SetProperties("Bench", "", "", 1033, 1031);
        ok = project.AddFiles(CAppRun(), {path}, 1033, BinaryParseMode::AnyLanguage);
    } else {
        CProjectFileStamp stamp;
        std::string error;
        ok = CProjectFile::Load(CAppRun(), project, path, stamp, error);
    }
    const double seconds = Seconds(t0);
    const double cpu = ProcessorSeconds() - cpu0;
    const long faults = PageFaults() - faults0;
    if (mode == kParseMode) {
        // The parsed project then holds what the saved one holds: a target for every text.
        CResourceStore& store = project.GetStore();
        store.BeginIteration(RK_ALL);
        const CAppRun run;
        while (CResourceObject* r = store.GetNextResource())
            r->SetSourceEqualsTarget(run);
    }
    std::printf("%.6f %.6f %ld %ld\n", seconds, cpu, PeakResidentKiB(), faults);
    return ok ? 0 : 1;
}

// Runs this program in `mode` on `path` as a new process (the parse and the open then start alike, on a
// new heap, as they do in the program): its time and peak resident memory (-1 each when it failed).
// `tunables`, when given, is the child's GLIBC_TUNABLES setting.
ChildFigures MeasureInFreshProcess(const char* mode, const std::string& path,
                                   const char* tunables = nullptr) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        if (tunables) setenv("GLIBC_TUNABLES", tunables, 1);
        execl(self.c_str(), self.c_str(), mode, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    char text[64] = {};
    const ssize_t got = child > 0 ? read(channel[0], text, sizeof text - 1) : -1;
    close(channel[0]);
    ChildFigures figures;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) ||
        got <= 0 ||
        std::sscanf(text, "%lf %lf %ld %ld", &figures.seconds, &figures.cpu, &figures.peakKiB,
                    &figures.faults) != 4)
        return {};
    return figures;
}

// The medians of kRounds fresh processes of each mode, run in turn.
struct PairFigures {
    ChildFigures parse, open;
};

PairFigures MeasurePair(const std::string& script, const std::string& file, const char* tunables = nullptr) {
    std::vector<double> seconds[2], cpu[2], peak[2], faults[2];
    for (int round = 0; round < kRounds; ++round)
        for (int side = 0; side < 2; ++side) {
            const ChildFigures f = side == 0 ? MeasureInFreshProcess(kParseMode, script, tunables)
                                             : MeasureInFreshProcess(kOpenMode, file, tunables);
            seconds[side].push_back(f.seconds);
            cpu[side].push_back(f.cpu);
            peak[side].push_back(double(f.peakKiB));
            faults[side].push_back(double(f.faults));
        }
    auto median = [&](int side) {
        return ChildFigures{Median(seconds[side]), Median(cpu[side]), long(Median(peak[side])),
                            long(Median(faults[side]))};
    };
    return {median(0), median(1)};
}

// The script's project with every text given a target, as the measurements below save it.
bool AddTranslatedScript(CProject& project, const std::string& script) {
    project.SetProperties("Bench", "", "", 1033, 1031);
    if (!project.AddFiles(CAppRun(), {script}, 1033, BinaryParseMode::AnyLanguage)) return false;
    CResourceStore& store = project.GetStore();
    store.BeginIteration(RK_ALL);
    const CAppRun run;
    while (CResourceObject* r = store.GetNextResource())
        r->SetSourceEqualsTarget(run);
    return true;
}

// Writes the script's translated project to `file` and nothing else.
int SaveOnly(const std::string& script, const std::string& file) {
    COpenTestProject project;
    CProjectFileStamp stamp;
    std::string error;
    if (!AddTranslatedScript(project, script) ||
        !CProjectFile::Save(CAppRun(), project, file, stamp, error)) {
        std::fprintf(stderr, "not saved: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int BenchSaveAndOpen(const std::string& script) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("bench_project_" + std::to_string(getpid()) + ".loc"))
            .string();
    COpenTestProject project;
    project.SetProperties("Bench", "", "", 1033, 1031);
    std::vector<double> parses;
    auto t0 = std::chrono::steady_clock::now();
    if (!project.AddFiles(CAppRun(), {script}, 1033, BinaryParseMode::AnyLanguage)) return 1;
    parses.push_back(Seconds(t0));
    // More rounds of the parse, each into a project of its own (the heap is then reused as in the first).
    for (int round = 1; round < kRounds; ++round) {
        COpenTestProject again;
        again.SetProperties("Bench", "", "", 1033, 1031);
        const auto t = std::chrono::steady_clock::now();
        again.AddFiles(CAppRun(), {script}, 1033, BinaryParseMode::AnyLanguage);
        parses.push_back(Seconds(t));
    }
    const double parse = Median(parses);
    CResourceStore& store = project.GetStore();
    store.BeginIteration(RK_ALL);
    const CAppRun run;
    while (CResourceObject* r = store.GetNextResource())
        r->SetSourceEqualsTarget(run);
    CProjectFileStamp stamp;
    std::string error;
    std::vector<double> writes, syncs;
    for (int round = 0; round < kRounds; ++round) {
        CProjectSaveTimes times;
        if (!CProjectFile::Save(CAppRun(), project, file, stamp, error, &times)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        writes.push_back(times.write);
        syncs.push_back(times.sync);
    }
    COpenTestProject reopened;
    auto t1 = std::chrono::steady_clock::now();
    if (!CProjectFile::Load(CAppRun(), reopened, file, stamp, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const double open = Seconds(t1);
    const bool same = storedump::DumpStore(project.GetStore(), &project.GetDatabase()) ==
                      storedump::DumpStore(reopened.GetStore(), &reopened.GetDatabase());
    // The parse and the open again, each in fresh processes of their own: the same start for both.
    const PairFigures fresh = MeasurePair(script, file);
    const double write = Median(writes);
    std::printf("medians of %d rounds each\n", kRounds);
    std::printf("parse (AddFiles): %.3f s (reference)\n", parse);
    std::printf("save without fsync: %.3f s = %.2f x the parse (target <= 0.5); fsync %.3f s\n", write,
                write / parse, Median(syncs));
    std::printf("open: %.3f s = %.2f x the parse (once; the open's heap is new, the parse's was used "
                "before)\n",
                open, open / parse);
    std::printf("in fresh processes: parse %.3f s, open %.3f s = %.2f x the parse (target <= 0.5)\n",
                fresh.parse.seconds, fresh.open.seconds, fresh.open.seconds / fresh.parse.seconds);
    std::printf("  processor time: parse %.3f s, open %.3f s = %.2f x the parse\n", fresh.parse.cpu,
                fresh.open.cpu, fresh.open.cpu / fresh.parse.cpu);
    std::printf("  page faults: parse %ld, open %ld\n", fresh.parse.faults, fresh.open.faults);
    const double fileBytes = double(std::filesystem::file_size(file));
    // Both are bound by the first touch of new memory pages where a page fault is dear (as in some virtual
    // machines): the same pair with the heap on transparent huge pages shows the work without that cost.
    const char* const hugePages = "glibc.malloc.hugetlb=1";
    const PairFigures huge = MeasurePair(script, file, hugePages);
    std::printf("in fresh processes with %s: parse %.3f s, open %.3f s = %.2f x the parse\n", hugePages,
                huge.parse.seconds, huge.open.seconds, huge.open.seconds / huge.parse.seconds);
    std::printf("file size: %.1f MB = %.2f x the script\n", fileBytes / 1e6,
                fileBytes / double(std::filesystem::file_size(script)));
    std::printf("peak memory: parse %ld KiB, open %ld KiB (target: open <= parse)\n", fresh.parse.peakKiB,
                fresh.open.peakKiB);
    std::printf("reopened dump: %s\n", same ? "equal" : "DIFFERENT");
    std::filesystem::remove(file);
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (argv[1] == std::string(kParseMode) || argv[1] == std::string(kOpenMode)))
        return RunMeasured(argv[1], argv[2]);
    if (argc == 4 && argv[1] == std::string("--save")) return SaveOnly(argv[2], argv[3]);
    if (argc != 2 || !std::filesystem::is_regular_file(argv[1])) {
        std::fprintf(stderr, "usage: %s <script.rc>  (write one with bench_genscript)\n", argv[0]);
        return 2;
    }
    const int rc = BenchAddFiles(std::filesystem::absolute(argv[1]).string());
    BenchRemoveFiles(60000);
    const int saved = BenchSaveAndOpen(std::filesystem::absolute(argv[1]).string());
    const int operations = BenchProjectOperations();
    return rc ? rc : saved ? saved : operations;
}
