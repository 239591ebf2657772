/*
 * Finds outside programs and runs them with a time limit, collecting their output through a pipe.
 * RunWithTimeout does the work: it forks, reads until the pipe closes or time runs out, then
 * collects the exit status. RunTool and RunUnderWine only prepare its arguments and use its
 * result.
 */
#include "tests/support/tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
    return {};
}

ToolRun RunWithTimeout(const std::vector<std::string>& argv, int timeoutSeconds,
                       const std::vector<std::string>& env, const std::string& cwd, bool withStderr) {
    ToolRun result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        // A group of its own lets the parent kill the program together with the children it
        // started, by the negative pid.
        setpgid(0, 0);
        dup2(fds[1], 1);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            if (!withStderr) dup2(devnull, 2);
        }
        if (withStderr) dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        // putenv keeps the pointer instead of copying; the strings live in the child's copy of env
        // until exec.
        for (const auto& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails, so a missing program shows as exit code 127 and a bad
        // working folder as 126.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buf[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(-pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most a second at a time; with 300 ms left it waits 300.
        int r = poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r > 0) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            // Zero means that the last writer has closed the pipe.
            if (n <= 0) break;
            result.out.append(buf, std::size_t(n));
        }
    }
    close(fds[0]);
    int status = 0;
    if (result.timedOut) {
        // Collects the killed child so that no zombie stays; exitCode remains -1.
        waitpid(pid, &status, 0);
        return result;
    }
    // The output is closed; give the program the rest of the time to end.
    for (;;) {
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            return result;
        }
        usleep(10000);
    }
    // A program ended by a signal has no exit status and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool RunTool(const std::vector<std::string>& argv, std::string* output, const std::string& outFile) {
    constexpr int kToolSeconds = 120;
    ToolRun run = RunWithTimeout(argv, kToolSeconds, {}, {}, /*withStderr=*/outFile.empty());
    // With an outFile the error output is left out, so it cannot mix with the bytes written to the
    // file. The file is written even when the tool fails.
    if (!outFile.empty()) {
        std::ofstream(outFile, std::ios::binary) << run.out;
    } else if (output) {
        *output = std::move(run.out);
    }
    return run.exitCode == 0;
}

std::string FindWine64() {
    if (std::string found = FindTool("wine64"); !found.empty()) return found;
    if (access("/usr/lib/wine/wine64", X_OK) == 0) return "/usr/lib/wine/wine64";
    return FindTool("wine");
}

ToolRun RunUnderWine(const std::string& wine, const std::vector<std::string>& argv, const std::string& prefix,
                     int timeoutSeconds) {
    // The wine server makes its socket folder under TMPDIR; inside the prefix it goes when the test
    // removes the prefix, instead of staying behind in /tmp after every run.
    const std::string serverFolder = prefix + "/server-tmp";
    std::error_code error;
    // The error code overload keeps a failure from throwing.
    std::filesystem::create_directories(serverFolder, error);
    std::vector<std::string> command{wine};
    command.insert(command.end(), argv.begin(), argv.end());
    return RunWithTimeout(command, timeoutSeconds,
                          {"WINEPREFIX=" + prefix, "TMPDIR=" + serverFolder, "WINEDEBUG=-all",
                           "WINEDLLOVERRIDES=mscoree,mshtml="});
}
