#pragma once
// What the file reader fuzz targets share: an application context whose sinks keep what was said (so a
// target can check that a refusal carries a message), a scratch file of the process's own for readers
// that read a path, and the abort that reports a broken rule.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/appcontext.h"

namespace readerfuzz {

// A folder of the process's own, made once, under TMPDIR (else /dev/shm, where writes and flushes cost
// no disk, else /tmp), removed at exit; `name` a file in it.
inline std::string ScratchFile(const std::string& name) {
    // Never destroyed: the removal at exit runs after the destructors of statics made before it.
    static const std::string& folder = *new std::string([] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/tramvik-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(ScratchFile(std::string())); });
        return pattern;
    }());
    return folder + "/" + name;
}

class CRecordingSink : public COutputSink {
public:
    int AddLine(OutputPane, const std::string& text, const COutputKey*) override {
        lines.push_back(text);
        return int(lines.size()) - 1;
    }
    void AddMessage(OutputPane, const std::string& text, const std::string*, const COutputKey*) override {
        lines.push_back(text);
    }
    void Clear(OutputPane) override {}
    std::vector<std::string> lines;
};

class CRecordingPrompts : public CPrompts {
public:
    int MessageBox(const std::string& text, UINT) override {
        messages.push_back(text);
        return IDOK;
    }
    std::vector<std::string> messages;
};

class CNoSettings : public CSettingsReader {
public:
    std::string GetValue(std::string_view) const override { return std::string(); }
};

// The context every input runs in, installed once; Reset forgets what the last input said.
struct CContext {
    CContext() {
        // The settings store of the process lives in the scratch folder, never in the user's.
        setenv("TRAMVIK_CONFIG_HOME", ScratchFile("config").c_str(), 1);
        app.settings = &settings;
        app.outputSink = &sink;
        app.prompts = &prompts;
        AfxSetAppContext(&app);
    }
    void Reset() {
        sink.lines.clear();
        prompts.messages.clear();
    }
    CNoSettings settings;
    CRecordingSink sink;
    CRecordingPrompts prompts;
    CAppContext app;
};

inline CContext& Context() {
    static CContext context;
    return context;
}

// The file at `path` made to hold `bytes` (plain system calls: a stream's buffer would cost each run
// an allocation of its own).
inline void WriteBytes(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0 || (n < 0 && errno == EINTR);
        if (n > 0) done += std::size_t(n);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        std::perror(path.c_str());
        std::abort();
    }
}

// `bytes` made to hold the file at `path` (empty when it cannot be read), reusing its memory.
inline void ReadBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0) bytes.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
}

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    ReadBytes(path, bytes);
    return bytes;
}

// Stops the run with the rule that was broken; libFuzzer keeps the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace readerfuzz
