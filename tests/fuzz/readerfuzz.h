#pragma once
// What the file reader fuzz targets share: an application context whose sinks keep what was said (so a
// target can check that a refusal carries a message), a scratch file of the process's own for readers
// that read a path, and the abort that reports a broken rule.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::perror(path.c_str());
        std::abort();
    }
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    std::string bytes(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Stops the run with the rule that was broken; libFuzzer keeps the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace readerfuzz
