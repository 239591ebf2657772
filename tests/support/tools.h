#pragma once
// Finding and running the outside tools (windres, wrestool, wine64, ...) the tests compare against.
#include <string>
#include <vector>

// The path of a program on PATH, or "" when it is not installed.
std::string FindTool(const std::string& name);

struct ToolRun {
    int exitCode = -1; // -1: could not start, or killed at the time limit
    std::string out;   // standard output
    bool timedOut = false;
};
// Runs a program (searched along PATH) with an argument vector, no shell, in its own process group,
// which is killed when the time runs out. `env` adds NAME=VALUE pairs; `withStderr` captures the error
// output too.
ToolRun RunWithTimeout(const std::vector<std::string>& argv, int timeoutSeconds = 60,
                       const std::vector<std::string>& env = {}, const std::string& cwd = {},
                       bool withStderr = false);

// Runs a program as RunWithTimeout does, within two minutes; true when it ended with status 0. Its
// standard output and error go to `output` when given; with an `outFile`, its standard output is written
// to that file instead (the bytes as they are) and its error output is dropped.
bool RunTool(const std::vector<std::string>& argv, std::string* output = nullptr,
             const std::string& outFile = {});

// The command that runs 64-bit Windows programs under wine, or "" when wine is not installed.
std::string FindWine64();
// Runs a Windows program under wine in the prefix folder `prefix` (made on the first run, which may
// take a minute), quietly and without the components a console program does not need. Everything the
// run leaves, the wine server's socket folder too, is inside `prefix`.
ToolRun RunUnderWine(const std::string& wine, const std::vector<std::string>& argv, const std::string& prefix,
                     int timeoutSeconds);
