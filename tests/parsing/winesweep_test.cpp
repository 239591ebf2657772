// The Windows modules that Debian's wine ships, imported and exported without a translation, in both
// parse modes: every resource of every written module is byte for byte the module's own, as wrestool
// extracts it. A deterministic sample of the modules runs by default; TRAMVIK_WINE_SWEEP=all runs every
// module (by hand: it takes minutes), TRAMVIK_WINE_SWEEP=<file name> only that module.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/runcontext.h"
#include "parsing/binary/binarybridge.h"
#include "platform/com/com.h"
#include "tests/parsing/pluginsetup.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// The modules are listed and read from here, and ExportFiles is handed the same folder.
constexpr const char* kWineModules = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
// The modules the sample always holds: the ones with the most translated dialogs and menus.
constexpr const char* kAlwaysSwept[] = {"comdlg32.dll", "comctl32.dll", "shell32.dll",
                                        "user32.dll",   "notepad.exe",  "regedit.exe",
                                        "wordpad.exe",  "cmd.exe",      "cards.dll"};
// Besides those, every n-th module in name order.
constexpr std::size_t kSampleStep = 40;
// Passed to ExportFiles; it differs from the 0x0409 that the import is given twice.
constexpr LCID kTarget = 0x040C;

std::vector<std::string> ModulesToSweep(const std::string& choice) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kWineModules, error))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting gives the same sample in each run over the same set
    // of files.
    std::sort(names.begin(), names.end());
    if (choice == "all") return names;
    // The name is returned without being looked up in the folder.
    if (!choice.empty()) return {choice};
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool always =
            std::find_if(std::begin(kAlwaysSwept), std::end(kAlwaysSwept),
                         [&](const char* n) { return names[i] == n; }) != std::end(kAlwaysSwept);
        // One condition for both reasons keeps a module from entering twice. With 100 names the
        // step takes indexes 0, 40 and 80.
        if (always || i % kSampleStep == 0) sample.push_back(names[i]);
    }
    return sample;
}

// Runs wrestool with the arguments, its standard output into `outFile`, its errors discarded. Spawned
// without copying the test's address space (a sanitized process is large, and this runs many times).
bool Wrestool(const std::vector<std::string>& args, const std::string& outFile) {
    // The pointers lead into the strings of args, which outlive the spawn. The list has to end in
    // a null pointer.
    std::vector<char*> argv{const_cast<char*>("wrestool")};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the child's standard output. O_TRUNC matters because the same output names
    // are used again for later modules.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno, and after a failure there is
    // no child to wait for.
    const int started = posix_spawnp(&pid, "wrestool", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    // Waiting makes the output file complete before a caller reads it. A child ended by a signal
    // counts as failed, like one with a non-zero exit code.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string WrestoolOutput(const std::vector<std::string>& args, const std::string& scratch) {
    const std::string file = scratch + ".out";
    Wrestool(args, file);
    return ReadFileBytes(file);
}

// Every resource of a module as wrestool extracts it: "type name language" -> bytes.
std::map<std::string, std::string> Extract(const std::string& module, const std::string& folder) {
    std::map<std::string, std::string> result;
    // The same folder serves module after module and both modes, so a leftover file of the same
    // name could be taken for this module's resource. The listing and the log lie beside the
    // folder, not in it.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string listing = folder + ".list";
    EXPECT_TRUE(Wrestool({"-l", module}, listing)) << module;
    // Everything at once into the folder; names holding a slash cannot be files and are taken one by one.
    Wrestool({"-x", "--raw", "-o", folder, module}, folder + ".log");
    std::istringstream lines(ReadFileBytes(listing));
    std::string line;
    while (std::getline(lines, line)) {
        std::map<std::string, std::string> key;
        std::istringstream words(line);
        std::string word;
        // rfind at position 0 is a prefix test, so "--type=5" is stored as "5" under its field. A
        // line that lacks one of the three fields is passed over below.
        while (words >> word)
            for (const char* field : {"--type=", "--name=", "--language="})
                if (word.rfind(field, 0) == 0) key[field] = word.substr(std::strlen(field));
        if (key.size() != 3) continue;
        // Quotes in the listing are taken off so that the values fit the extracted file names and
        // the arguments of a single extraction.
        auto bare = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
            return text;
        };
        const std::string type = bare(key["--type="]), name = bare(key["--name="]),
                          language = bare(key["--language="]);
        std::string bytes;
        // Type 5, name 100 and language 1033 of cards.dll are looked for as cards.dll_5_100_1033,
        // then with .ico and .cur added.
        const fs::path file = fs::path(folder) / (fs::path(module).filename().string() + "_" + type + "_" +
                                                  name + "_" + language);
        std::error_code error;
        // A slash would make the path lead into a subfolder, hence the test before each lookup.
        // Such a name falls through to the single extraction, as does a resource for which no file
        // is found.
        if (name.find('/') == std::string::npos && fs::exists(file, error)) {
            bytes = ReadFileBytes(file.string());
        } else if (name.find('/') == std::string::npos && fs::exists(file.string() + ".ico", error)) {
            bytes = ReadFileBytes(file.string() + ".ico");
        } else if (name.find('/') == std::string::npos && fs::exists(file.string() + ".cur", error)) {
            bytes = ReadFileBytes(file.string() + ".cur");
        } else {
            bytes = WrestoolOutput(
                {"-x", "--raw", "--type=" + type, "--name=" + name, "--language=" + language, module},
                folder + ".one");
        }
        // The key holds nothing of the module's path, so the maps of a module and its written copy
        // can be compared entry by entry.
        result[type + " " + name + " " + language] = bytes;
    }
    return result;
}

class WineSweepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_registered = plugintest::RegisterPlugin(); }
    static void TearDownTestSuite() { plugintest::UnregisterPlugin(); }
    void SetUp() override {
        ASSERT_TRUE(s_registered) << "the plug-in could not be registered";
        // This one module stands for the whole installation. GTEST_SKIP returns from SetUp, so
        // nothing after it runs.
        if (!fs::exists(std::string(kWineModules) + "/comdlg32.dll"))
            GTEST_SKIP() << "the wine modules are not installed (Debian package libwine): " << kWineModules;
        if (FindTool("wrestool").empty()) GTEST_SKIP() << "wrestool is missing (Debian package icoutils)";
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
        app.fakeSettings.values["Binary Output"] = "110111101"; // Replace existing, every kind
    }
    void TearDown() override {
        // gtest calls TearDown after a skip too, and both skips come before CoInitializeEx. The
        // store and the bridges are locals of the test body, so they are gone before COM is
        // closed.
        if (!IsSkipped()) CoUninitialize();
    }

    CTestApp app;
    CTempDir dir;
    // Static because SetUpTestSuite runs before a fixture object exists; SetUp reads it for each
    // test.
    static bool s_registered;
};
bool WineSweepTest::s_registered = false;

TEST_F(WineSweepTest, ExportWithoutTranslationsKeepsEveryResourceByteForByte) {
    const char* sweep = std::getenv("TRAMVIK_WINE_SWEEP");
    // An unset variable and an empty one both choose the sample.
    const std::string choice = sweep ? sweep : "";
    const auto start = std::chrono::steady_clock::now();
    std::size_t modules = 0, written = 0, resources = 0;
    for (const std::string& name : ModulesToSweep(choice)) {
        const std::string module = std::string(kWineModules) + "/" + name;
        // Extracted once per module and compared with the copies of both modes.
        const auto original = Extract(module, dir.Path() + "/original");
        ++modules;
        for (BinaryParseMode mode : {BinaryParseMode::AnyLanguage, BinaryParseMode::ExactLanguage}) {
            const std::string modeNumber = std::to_string(static_cast<int>(mode));
            SCOPED_TRACE(name + " parse mode " + modeNumber);
            const std::string out = dir.Path() + "/out" + modeNumber;
            // Emptied first, so that a copy found below comes from this export and not from the
            // module before.
            fs::remove_all(out);
            const CRunContext importerContext(RunServicesOf(*AfxGetAppContext()));
            CBinaryBridge importer(importerContext);
            auto store = importer.ImportFiles({module}, 0x0409, 0x0409, mode);
            // A null store ends the whole test, since the export dereferences it; the checks after
            // it let the sweep go on.
            ASSERT_TRUE(store);
            // The exporter gets a context and a bridge of its own; from the import the test hands
            // it the store alone.
            const CRunContext exporterContext(RunServicesOf(*AfxGetAppContext()));
            CBinaryBridge exporter(exporterContext);
            // Checked before the look for a copy, so 1 is expected even when no file was written.
            EXPECT_EQ(exporter.ExportFiles(*store, kWineModules, out, kTarget), 1);
            const std::string copy = out + "/" + name;
            if (!fs::exists(copy)) continue; // the import took nothing from the module
            ++written;
            const auto back = Extract(copy, dir.Path() + "/written");
            // The sizes show resources that the copy has in excess; the loop below finds the
            // missing and the changed ones.
            EXPECT_EQ(back.size(), original.size());
            for (const auto& [key, bytes] : original) {
                auto found = back.find(key);
                if (found == back.end()) {
                    ADD_FAILURE() << key << " is missing";
                    continue;
                }
                // EXPECT_TRUE on the comparison keeps a failure to the key; EXPECT_EQ would print
                // the bytes of both resources.
                EXPECT_TRUE(found->second == bytes) << key << " changed";
                ++resources;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu modules, %zu written copies, %zu resources compared in %.1f s%s\n", kWineModules,
                modules, written, resources, seconds,
                choice == "all" ? "" : " (a sample; TRAMVIK_WINE_SWEEP=all sweeps every module)");
    // Without this, a sweep that found no modules or wrote no copies would pass with nothing
    // compared.
    EXPECT_GT(written, 0u);
}

} // namespace
