/*
 * Exercises a registry-like settings store and the profile functions built on it, using real files
 * in temporary folders. A typical test writes through one CRegistry and opens another on the same
 * file, so what it checks has passed through the file format and not just through memory. Damaged,
 * very deep and very large files are written as raw bytes to reach the loader directly. The
 * profile tests share process-wide state: they point the profile functions at a local store with
 * SetProfileStore and detach it before that store goes out of scope. Two tests compare elapsed
 * time with a limit, so a very busy machine can affect them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/nls/nls.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// The profile tests expect GetSectionKey("Options") to give exactly this path, so its spelling is
// tied to the default profile name.
const char kOptions[] = "HKEY_CURRENT_USER\\Software\\Ostrel\\Tramvik\\Options";

// Files in a folder other than the ones named.
std::vector<std::string> StrayFiles(const std::string& dir, std::initializer_list<std::string> known) {
    // Nothing filters by type, so a leftover subfolder counts as well as a file, but the iterator
    // does not descend into it. The order of the result is unspecified; the callers only ask
    // whether it is empty.
    std::vector<std::string> stray;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) stray.push_back(name);
    }
    return stray;
}

// Sets an environment variable for one scope and restores it.
class EnvGuard {
public:
    // The old value is copied before the variable is changed, because the pointer from getenv may
    // not survive a setenv. A null value means the variable is to be absent, which differs from
    // being set to an empty string.
    EnvGuard(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Guards in one scope are undone in reverse order of construction, so two guards on the same
    // name would still end with the first value.
    ~EnvGuard() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* m_name;
    // Empty when the variable was not set before, which makes the destructor unset it instead of
    // leaving an empty string behind.
    std::optional<std::string> m_old;
};

} // namespace

TEST(Registry, ValuesAndKeysSurviveAReopen) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    // Holds the bytes a line-based text format has to escape or pass through unchanged: tab,
    // newline, carriage return, backslash, control characters and bytes above 0x7F. The explicit
    // length fixes how many bytes are taken.
    const std::string awkward("tab\there\nline\r\\back\x01\x7f\xe9\x82\xa0 end", 25);
    {
        // This store lives in its own scope, so it is gone before the second one opens the file
        // and the later checks can only see what was saved.
        CRegistry reg(file);
        EXPECT_TRUE(reg.LastError().empty());
        EXPECT_TRUE(reg.SetString(kOptions, "RC Parser", "1101"));
        // The empty name is a value in its own right; it turns up in the enumeration below as an
        // entry between its neighbours.
        EXPECT_TRUE(reg.SetString(kOptions, "", "default value"));
        EXPECT_TRUE(reg.SetString(kOptions, "Awkward\tName", awkward));
        // The largest 32-bit number, which would come back wrong if it were read or written as
        // signed.
        EXPECT_TRUE(reg.SetDword(kOptions, "Count", 0xFFFFFFFFu));
        EXPECT_TRUE(reg.SetBinary(kOptions, "MainWindowPos", {0, 1, 0xFF, 0x80}));
        // A binary value without bytes must still exist after the reopen, and is therefore
        // expected in the list of names too.
        EXPECT_TRUE(reg.SetBinary(kOptions, "Empty", {}));
        EXPECT_TRUE(reg.CreateKey("HKEY_CLASSES_ROOT\\CLSID\\{1234}\\InprocServer32"));
        EXPECT_TRUE(reg.CreateKey("HKEY_CURRENT_USER\\Software\\Ostrel\\Tramvik\\Recent File List"));
    }
    CRegistry reg(file);
    EXPECT_TRUE(reg.LastError().empty()) << reg.LastError();
    EXPECT_EQ(reg.GetString(kOptions, "rc parser"), "1101"); // names compare without regard to case
    EXPECT_EQ(reg.GetString(kOptions, ""), "default value");
    EXPECT_EQ(reg.GetString(kOptions, "Awkward\tName"), awkward);
    EXPECT_EQ(reg.GetDword(kOptions, "Count"), 0xFFFFFFFFu);
    EXPECT_EQ(reg.GetBinary(kOptions, "MainWindowPos"), (std::vector<uint8_t>{0, 1, 0xFF, 0x80}));
    EXPECT_EQ(reg.GetBinary(kOptions, "Empty"), std::vector<uint8_t>{});
    // A value of another type is not returned as this one.
    EXPECT_FALSE(reg.GetDword(kOptions, "RC Parser"));
    EXPECT_FALSE(reg.GetString(kOptions, "Count"));
    EXPECT_EQ(reg.GetValueType(kOptions, "count"), CRegistry::ValueType::Dword);
    EXPECT_FALSE(reg.GetString(kOptions, "Missing"));
    EXPECT_FALSE(reg.GetString("HKEY_CURRENT_USER\\Nowhere", "x"));
    // The names come back in the order they were first set, not sorted, and in their original
    // spelling, although the path is asked for in other letter cases.
    EXPECT_EQ(
        reg.EnumValueNames("hkey_current_user\\SOFTWARE\\ostrel\\tramvik\\options"),
        (std::vector<std::string>{"RC Parser", "", "Awkward\tName", "Count", "MainWindowPos", "Empty"}));
    EXPECT_EQ(reg.EnumSubKeys("HKEY_CURRENT_USER\\Software\\Ostrel\\Tramvik"),
              (std::vector<std::string>{"Options", "Recent File List"}));
    // A trailing backslash adds no part to the path, so this names the same key as without it.
    EXPECT_TRUE(reg.KeyExists("HKEY_CLASSES_ROOT\\clsid\\{1234}\\InprocServer32\\"));
    EXPECT_FALSE(reg.KeyExists(""));
    // Two backslashes hold no key name at all, so there is nothing to create and the call must
    // report failure.
    EXPECT_FALSE(reg.CreateKey("\\\\"));
}

TEST(Registry, OverwriteDeleteAndSpellingKept) {
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    reg.SetString(kOptions, "Value", "one");
    reg.SetDword(kOptions, "VALUE", 7); // the same value, now a number, first spelling kept
    EXPECT_EQ(reg.EnumValueNames(kOptions), std::vector<std::string>{"Value"});
    EXPECT_EQ(reg.GetDword(kOptions, "value"), 7u);
    EXPECT_TRUE(reg.DeleteValue(kOptions, "value"));
    // The second delete finds nothing and says so, which lets a caller tell a removed value from
    // one that was not there.
    EXPECT_FALSE(reg.DeleteValue(kOptions, "value"));
    EXPECT_TRUE(reg.EnumValueNames(kOptions).empty());

    reg.SetString("HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales", "0409", "00;EN-US;English;Arial");
    // Setting a value makes the missing keys on its path, so Deeper comes into being here as a
    // child that the delete below has to take along.
    reg.SetString("HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales\\Deeper", "x", "y");
    EXPECT_TRUE(reg.DeleteKey("HKEY_CURRENT_USER\\Software\\Ostrel\\font locales"));
    EXPECT_FALSE(reg.KeyExists("HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales\\Deeper"));
    EXPECT_FALSE(reg.DeleteKey("HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales"));
    // Its last value was deleted above, yet the key stays: a key does not need values to exist,
    // and the reopened store below must agree.
    EXPECT_TRUE(reg.KeyExists(kOptions));

    // Opened while the first store is still alive, so this passes only if changes made outside a
    // batch reach the file without waiting for the destructor.
    CRegistry again(dir.File("registry.dat"));
    EXPECT_FALSE(again.KeyExists("HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales"));
    EXPECT_TRUE(again.KeyExists(kOptions));
}

TEST(Registry, BatchWritesOnceAndReloadSeesOtherWriters) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    CRegistry a(file);
    // Both stores open before the file exists and start empty. From then on each has its own copy
    // in memory, which is why b misses the values of a until it reloads.
    CRegistry b(file);
    a.BeginBatch();
    a.SetString(kOptions, "One", "1");
    a.SetString(kOptions, "Two", "2");
    EXPECT_FALSE(fs::exists(file)); // nothing written while the batch is open
    EXPECT_TRUE(a.EndBatch());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(b.GetString(kOptions, "One"));
    EXPECT_TRUE(b.Reload());
    EXPECT_EQ(b.GetString(kOptions, "Two"), "2");
    // Whatever the store uses on the way to replacing the file, a finished write must leave just
    // registry.dat in the folder.
    EXPECT_TRUE(StrayFiles(dir.Path(), {"registry.dat"}).empty());
}

TEST(Registry, FailedWriteKeepsTheOldFile) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    CRegistry reg(file);
    ASSERT_TRUE(reg.SetString(kOptions, "Kept", "old"));
    const std::string before = ReadFileBytes(file);

    // A write cut off half way (the file size limit applies to every user, root included).
    {
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write fails with an error that the store can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered, because an ordinary user could not raise a lowered hard
        // limit again. At 64 bytes, a file with a 4000-character value cannot be completed.
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is held in a variable and checked after the limit is restored, since a
        // failure message written to a log file would run into the limit too.
        const bool ok = reg.SetString(kOptions, "Big", std::string(4000, 'x'));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok);
    }
    // The message has to name the file, so that the user can tell which one could not be written.
    EXPECT_NE(reg.LastError().find(file), std::string::npos) << reg.LastError();
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_TRUE(StrayFiles(dir.Path(), {"registry.dat"}).empty());
    EXPECT_EQ(reg.GetString(kOptions, "Big")->size(), 4000u); // kept in memory for the next write
    // Writes what the failed attempt left in memory. Success also clears the earlier error, so
    // LastError describes the latest outcome.
    EXPECT_TRUE(reg.Flush());
    EXPECT_TRUE(reg.LastError().empty());

    // A folder the user may not write to (permissions do not bind root).
    if (geteuid() != 0) {
        const std::string locked = dir.File("locked");
        fs::create_directory(locked);
        CRegistry inLocked(locked + "/registry.dat");
        ASSERT_TRUE(inLocked.SetString(kOptions, "Kept", "old"));
        const std::string lockedBefore = ReadFileBytes(locked + "/registry.dat");
        // Takes away write permission on the folder, not on the file in it. The failure expected
        // next therefore rests on the store having to create or rename an entry in the folder, not
        // on writing over the old file.
        chmod(locked.c_str(), 0500);
        EXPECT_FALSE(inLocked.SetString(kOptions, "Kept", "new"));
        EXPECT_FALSE(inLocked.LastError().empty());
        // Restored before the checks, because an ordinary user cannot remove the contents of a
        // folder without write permission on it.
        chmod(locked.c_str(), 0700);
        EXPECT_EQ(ReadFileBytes(locked + "/registry.dat"), lockedBefore);
        EXPECT_TRUE(StrayFiles(locked, {"registry.dat"}).empty());
    }

    // A folder that cannot exist: a file stands where it should be.
    WriteFileBytes(dir.File("plain"), "x");
    CRegistry nowhere(dir.File("plain") + "/registry.dat");
    EXPECT_FALSE(nowhere.SetString(kOptions, "A", "b"));
    EXPECT_FALSE(nowhere.LastError().empty());
}

TEST(Registry, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    // The good format shows through the cases: a header line, K for a key, S, D and B for text,
    // number and binary values, and E as the end mark. Each case breaks one rule, for example
    // 99999999999 exceeds the 32-bit maximum 4294967295, and G is not a hex digit. An empty file
    // is damaged as well, unlike a missing one.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a settings file", "garbage\x01\x02"},
        {"cut short", "Tramvik registry 1\nK HKEY_CURRENT_USER\nS a\tb\n"},
        {"bad escape", "Tramvik registry 1\nK HKEY_CURRENT_USER\nS a\tb\\q\nE\n"},
        {"value before any key", "Tramvik registry 1\nS a\tb\nE\n"},
        {"bad number", "Tramvik registry 1\nK X\nD a\t99999999999\nE\n"},
        {"bad binary", "Tramvik registry 1\nK X\nB a\t0G\nE\n"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        // Removes the copy set aside by the previous case, so the comparison below cannot pass on
        // a leftover.
        fs::remove(file + ".bad");
        WriteFileBytes(file, c.bytes);
        CRegistry reg(file);
        EXPECT_NE(reg.LastError().find("damaged"), std::string::npos) << c.what << ": " << reg.LastError();
        EXPECT_TRUE(reg.EnumSubKeys("HKEY_CURRENT_USER").empty()) << c.what;
        EXPECT_EQ(ReadFileBytes(file + ".bad"), c.bytes) << c.what;
        EXPECT_TRUE(reg.SetString(kOptions, "Fresh", "1")) << c.what;
        // The first write after the damage must produce a file that loads without complaint;
        // otherwise each start would set another file aside.
        CRegistry again(file);
        EXPECT_TRUE(again.LastError().empty()) << c.what;
        EXPECT_EQ(again.GetString(kOptions, "Fresh"), "1") << c.what;
    }
}

TEST(Registry, FileLocationFollowsTheEnvironment) {
    {
        // This variable names the folder itself, so no Ostrel part is added, in contrast to the
        // two fallbacks below.
        EnvGuard home("TRAMVIK_CONFIG_HOME", "/some/where");
        EXPECT_EQ(CRegistry::DefaultFilePath(), "/some/where/registry.dat");
    }
    {
        EnvGuard home("TRAMVIK_CONFIG_HOME", nullptr);
        EnvGuard xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(CRegistry::DefaultFilePath(), "/xdg/Ostrel/registry.dat");
    }
    {
        // Both variables of higher rank must be absent, or the lookup would stop before it reaches
        // HOME.
        EnvGuard home("TRAMVIK_CONFIG_HOME", nullptr);
        EnvGuard xdg("XDG_CONFIG_HOME", nullptr);
        EnvGuard user("HOME", "/home/u");
        EXPECT_EQ(CRegistry::DefaultFilePath(), "/home/u/.config/Ostrel/registry.dat");
    }
    // The process-wide store of the test programs lives in the folder the test runner sets.
    CTempDir dir;
    EnvGuard home("TRAMVIK_CONFIG_HOME", dir.Path().c_str());
    CRegistry reg(CRegistry::DefaultFilePath());
    ASSERT_TRUE(reg.SetString(kOptions, "Where", "here"));
    EXPECT_TRUE(fs::exists(dir.File("registry.dat")));
}

TEST(Profile, ValuesLiveUnderTheProfileKey) {
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    // The profile functions work on this store from here on, so a value written through them can
    // be checked directly in reg and the other way round.
    SetProfileStore(&reg);
    EXPECT_EQ(GetProfileName(), "Tramvik");
    EXPECT_EQ(GetSectionKey("Options"), kOptions);
    EXPECT_EQ(GetProfileString("Options", "RC Parser", "dflt"), "dflt");
    EXPECT_TRUE(WriteProfileString("Options", "RC Parser", "1101"));
    EXPECT_EQ(reg.GetString(kOptions, "RC Parser"), "1101");
    EXPECT_EQ(GetProfileString("Options", "RC Parser"), "1101");
    EXPECT_EQ(GetProfileInt("Options", "Number", 5), 5u);
    EXPECT_TRUE(WriteProfileInt("Options", "Number", 42));
    EXPECT_EQ(GetProfileInt("Options", "Number", 5), 42u);
    WriteProfileString("Options", "Digits", "17");
    // A number stored as text is converted, while text that is no number gives the caller's
    // default, as the next pair shows with 5.
    EXPECT_EQ(GetProfileInt("Options", "Digits", 5), 17u);
    WriteProfileString("Options", "Words", "seventeen");
    EXPECT_EQ(GetProfileInt("Options", "Words", 5), 5u);
    EXPECT_FALSE(GetProfileBinary("Settings", "MainWindowPos"));
    EXPECT_TRUE(WriteProfileBinary("Settings", "MainWindowPos", {1, 2, 3}));
    EXPECT_EQ(GetProfileBinary("Settings", "MainWindowPos"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(DeleteProfileEntry("Settings", "MainWindowPos"));
    // The section lost its only value just above but its key is still there, so deleting the
    // section succeeds.
    EXPECT_TRUE(DeleteProfileSection("Settings"));
    // Detaches the local store before it is destroyed; later profile calls would otherwise go
    // through a dangling pointer.
    SetProfileStore(nullptr);
}

TEST(Profile, PushAndPopSwitchTheProfileKey) {
    CTestApp app;
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    SetProfileStore(&reg);

    // A push creates the key, makes it current and returns its full path, which the caller hands
    // back to the matching pop.
    std::string key = PushProfileName("Glossary");
    EXPECT_EQ(key, "HKEY_CURRENT_USER\\Software\\Ostrel\\Tramvik\\Glossary");
    EXPECT_TRUE(reg.KeyExists(key));
    WriteProfileString("Fields", "Count", "3");
    EXPECT_EQ(reg.GetString(key + "\\Fields", "Count"), "3");

    // Without a name the profile key moves up to the level above the application, and the profile
    // name becomes empty.
    std::string maker = PushProfileName();
    EXPECT_EQ(maker, "HKEY_CURRENT_USER\\Software\\Ostrel");
    EXPECT_EQ(GetProfileName(), "");
    WriteProfileString("Font Locales", "0409", "00;EN-US;English (USA);Arial");
    EXPECT_TRUE(reg.GetString("HKEY_CURRENT_USER\\Software\\Ostrel\\Font Locales", "0409"));

    // Pops run in reverse order of the pushes, each with the key its own push returned, and bring
    // back the name that was current before.
    PopProfileName(maker);
    EXPECT_EQ(GetProfileName(), "Tramvik\\Glossary");
    PopProfileName(key);
    EXPECT_EQ(GetProfileName(), "Tramvik");
    EXPECT_TRUE(app.fakePrompts.shown.empty());

    // A pop without a push: internal error, nothing else changes.
    PopProfileName(key);
    EXPECT_EQ(app.fakePrompts.shown, std::vector<std::string>{"Internal Error"});
    EXPECT_EQ(GetProfileName(), "Tramvik");

    // Ten names fit; the eleventh push fails and changes nothing.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(PushProfileName("L" + std::to_string(i)).empty());
    // A pushed name goes directly under Tramvik and not under the name pushed before it: after L0
    // to L9 the result is Tramvik\L9, not a chain of ten parts.
    EXPECT_EQ(GetProfileName(), "Tramvik\\L9");
    EXPECT_EQ(PushProfileName("Eleventh"), "");
    // Two prompts in total: one from the pop without a push, one from the push that did not fit.
    EXPECT_EQ(app.fakePrompts.shown.size(), 2u);
    EXPECT_EQ(GetProfileName(), "Tramvik\\L9");
    EXPECT_EQ(ProfileNameDepth(), 10u);
    // Empties the stack again, since its depth outlasts this test. An empty key is accepted here
    // without another prompt.
    for (int i = 0; i < 10; ++i)
        PopProfileName(std::string());
    EXPECT_EQ(GetProfileName(), "Tramvik");
    EXPECT_EQ(app.fakePrompts.shown.size(), 2u);
    SetProfileStore(nullptr);
}

TEST(Profile, SystemCodePageSetting) {
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    SetProfileStore(&reg);
    // The code page belongs to the whole process, so it is saved here and put back at the end for
    // the tests that follow.
    const UINT saved = nls::GetSystemCodePage();
    std::string message;
    EXPECT_TRUE(ApplySystemCodePageSetting(&message)); // no value: nothing changes
    EXPECT_EQ(nls::GetSystemCodePage(), saved);
    WriteProfileInt("Options", "System Code Page", 932);
    EXPECT_TRUE(ApplySystemCodePageSetting(&message));
    EXPECT_EQ(nls::GetSystemCodePage(), 932u);
    // Replaces the number with text under the same name; the setting is accepted in either form.
    WriteProfileString("Options", "System Code Page", "1251");
    EXPECT_TRUE(ApplySystemCodePageSetting());
    EXPECT_EQ(nls::GetSystemCodePage(), 1251u);
    // A code page that is refused leaves the last good one, 1251, in force, and the message quotes
    // the value at fault.
    WriteProfileString("Options", "System Code Page", "4242");
    EXPECT_FALSE(ApplySystemCodePageSetting(&message));
    EXPECT_EQ(nls::GetSystemCodePage(), 1251u);
    EXPECT_NE(message.find("4242"), std::string::npos) << message;
    nls::SetSystemCodePage(saved);
    SetProfileStore(nullptr);
}

// A settings file with a key nested 100,000 deep (200 KB): the program used to take it in, then write
// it back as 100,000 lines of up to 100,000 parts each, and overflow the stack on the way.
TEST(Registry, AKeyNestedDeeperThanTheLimitIsRefusedBothWays) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    const std::string deep = ReadFileBytes(FixturePath("platform/registry-deepkey.dat"));
    WriteFileBytes(file, deep);
    {
        CRegistry reg(file);
        EXPECT_NE(reg.LastError().find("is damaged (line 4: a key nested deeper than 512 levels)"),
                  std::string::npos)
            << reg.LastError();
        EXPECT_EQ(ReadFileBytes(file + ".bad"), deep);
        EXPECT_TRUE(reg.SetString(kOptions, "Fresh", "1")) << reg.LastError();
        // The small size shows that nothing of the deep key was carried over into the new file.
        EXPECT_LT(fs::file_size(file), 1000u);
    }
    // Keys to the limit are made, written and read back; one level more is not made.
    std::string path = "HKEY_CURRENT_USER";
    // The root counts as level 1, so adding k2 to k512 gives a path of exactly 512 levels.
    for (int depth = 2; depth <= 512; ++depth)
        path += "\\k" + std::to_string(depth);
    {
        CRegistry reg(file);
        EXPECT_TRUE(reg.SetDword(path, "Deepest", 512)) << reg.LastError();
        EXPECT_FALSE(reg.CreateKey(path + "\\k513"));
        EXPECT_NE(reg.LastError().find("512 levels deep at most"), std::string::npos) << reg.LastError();
        // Setting a value would have to create the missing key first, so the limit holds on this
        // route as well.
        EXPECT_FALSE(reg.SetString(path + "\\k513", "Deeper", "no"));
    }
    CRegistry reg(file);
    EXPECT_TRUE(reg.LastError().empty()) << reg.LastError();
    EXPECT_EQ(reg.GetDword(path, "deepest"), 512u);
    EXPECT_FALSE(reg.KeyExists(path + "\\k513"));
}

// 200,000 sibling keys and as many values of one key load and write in time that grows with their
// number (finding each by a walk over the others took minutes).
TEST(Registry, ManySiblingKeysAndValuesLoadAndWriteInLinearTime) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    constexpr int kCount = 200000;
    // Values come first because they belong to the key named last; after the sibling K lines they
    // would land in another key.
    std::string bytes = "Tramvik registry 1\nK HKEY_CURRENT_USER\n";
    for (int i = 0; i < kCount; ++i)
        bytes += "D v" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
    for (int i = 0; i < kCount; ++i)
        bytes += "K HKEY_CURRENT_USER\tk" + std::to_string(i) + "\n";
    bytes += "E\n";
    WriteFileBytes(file, bytes);
    const auto start = std::chrono::steady_clock::now();
    {
        CRegistry reg(file);
        EXPECT_TRUE(reg.LastError().empty()) << reg.LastError();
        EXPECT_EQ(reg.GetDword("HKEY_CURRENT_USER", "V199999"), 199999u);
        EXPECT_TRUE(reg.KeyExists("HKEY_CURRENT_USER\\K123456"));
        // The batch gathers three changes into one write; without it the file of some 400,000
        // lines would be written three times.
        reg.BeginBatch();
        EXPECT_TRUE(reg.DeleteValue("HKEY_CURRENT_USER", "v0"));
        EXPECT_TRUE(reg.DeleteKey("HKEY_CURRENT_USER\\k0"));
        EXPECT_TRUE(reg.SetDword("HKEY_CURRENT_USER", "v1", 7));
        EXPECT_TRUE(reg.EndBatch());
    }
    CRegistry reg(file);
    EXPECT_EQ(reg.EnumSubKeys("HKEY_CURRENT_USER").size(), std::size_t(kCount - 1));
    // Deleting v0 moves v1 to the front, and overwriting v1 kept its place, so the order survives
    // both changes.
    EXPECT_EQ(reg.EnumValueNames("HKEY_CURRENT_USER").front(), "v1");
    EXPECT_EQ(reg.GetDword("HKEY_CURRENT_USER", "v1"), 7u);
    EXPECT_EQ(reg.GetDword("HKEY_CURRENT_USER", "v2"), 2u);
    EXPECT_FALSE(reg.KeyExists("HKEY_CURRENT_USER\\k0"));
    // Covers loading, changing, writing and loading again. Comparing each of 200,000 names with
    // all earlier ones would take about 20 billion steps for the keys alone.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0);
}

// Paths that share their first letters but not their parts, asked for and read in orders that go down,
// across and back up: each one names its own key, also after the key asked for before was deleted.
TEST(Registry, PathsSharingTheirTextNameTheirOwnKeys) {
    CTempDir dir;
    const std::string file = dir.File("registry.dat");
    // A K line gives the whole path, with parts split by tabs, and the D lines after it belong to
    // that key. Root, A, B appears twice: the second time adds w and keeps v. The doubled
    // backslash in the file is an escape, so that root's name contains a backslash.
    WriteFileBytes(file, "Tramvik registry 1\n"
                         "K Root\tA\tB\nD v\t1\n"
                         "K Root\tA\tBC\nD v\t2\n"
                         "K Root\tA\nD v\t3\n"
                         "K Root\tAB\nD v\t4\n"
                         "K Root\tA\tB\tC\nD v\t5\n"
                         "K Root\tA\tB\nD w\t6\n"
                         "K Root\\\\x\tA\nD v\t7\n"
                         "E\n");
    CRegistry reg(file);
    ASSERT_TRUE(reg.LastError().empty()) << reg.LastError();
    // The order of the entries is part of the test. Neighbours such as B, BC and CD share text but
    // are different keys, so an answer reused from the previous lookup by comparing letters alone
    // would show up. No number means that the key or its value does not exist.
    const struct {
        const char* path;
        std::optional<uint32_t> v;
    } lookups[] = {
        {"Root\\A\\B", 1},     {"Root\\A\\BC", 2},   {"Root\\A\\B", 1},      {"Root\\A", 3},
        {"Root\\AB", 4},       {"Root\\A\\B\\C", 5}, {"Root\\A\\B\\CD", {}}, {"ROOT\\a\\b\\c", 5},
        {"Root\\A\\\\B\\", 1}, {"Root\\A\\B\\C", 5}, {"Root\\A\\BC", 2},     {"Root\\A\\B", 1},
        {"Root", {}},          {"Root\\x\\A", {}},   {"Root\\A\\Bx", {}},    {"Root\\A\\B\\C", 5},
    };
    for (const auto& lookup : lookups)
        EXPECT_EQ(reg.GetDword(lookup.path, "v"), lookup.v) << lookup.path;
    EXPECT_EQ(reg.GetDword("Root\\A\\B", "w"), 6u);
    EXPECT_EQ(reg.EnumSubKeys("Root\\A\\B"), std::vector<std::string>{"C"});
    EXPECT_EQ(reg.EnumSubKeys("Root"), (std::vector<std::string>{"A", "AB"}));
    EXPECT_EQ(reg.EnumSubKeys("Root\\A"), (std::vector<std::string>{"B", "BC"}));
    EXPECT_TRUE(reg.EnumSubKeys("Root\\x").empty()); // the root named "Root\x" is not asked for so
    EXPECT_TRUE(reg.DeleteKey("Root\\A\\B"));
    EXPECT_FALSE(reg.KeyExists("Root\\A\\B\\C"));
    EXPECT_FALSE(reg.GetDword("Root\\A\\B", "v"));
    EXPECT_EQ(reg.GetDword("Root\\A\\BC", "v"), 2u);
    // Making the path again after the delete must give a new key with 8, not bring back the old
    // one with 5.
    EXPECT_TRUE(reg.SetDword("Root\\A\\B\\C", "v", 8));
    EXPECT_EQ(reg.GetDword("Root\\A\\B\\C", "v"), 8u);
}

// A walk over every key and value, each asked for by its path from the root, costs about as much for
// keys nested 512 deep as for keys at the top (each lookup went down the whole path, so a walk of a
// deep store took time in proportion to the depth times the keys).
TEST(Registry, AWalkOfKeysNestedDeepCostsAboutWhatOneAtTheTopDoes) {
    constexpr int kSiblings = 3000;
    const auto walk = [](const CRegistry& reg, const std::string& parent) {
        const auto start = std::chrono::steady_clock::now();
        uint32_t sum = 0;
        for (const std::string& name : reg.EnumSubKeys(parent)) {
            const std::string key = parent + "\\" + name;
            for (const std::string& value : reg.EnumValueNames(key))
                sum += reg.GetDword(key, value).value_or(0);
            sum += uint32_t(reg.EnumSubKeys(key).size());
        }
        // Proves that the walk read everything: a and b both hold i, so the sum is 2 * (0 + ... +
        // 2999) = 3000 * 2999 = 8,997,000. The leaf keys have no subkeys and add nothing.
        EXPECT_EQ(sum, uint32_t(kSiblings) * (kSiblings - 1)) << parent;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    CTempDir dir;
    CRegistry reg(dir.File("registry.dat"));
    std::string deep = "HKEY_CURRENT_USER";
    // Stops at level 511, which leaves room for the sibling keys at 512, the deepest level
    // allowed.
    for (int depth = 2; depth < 512; ++depth)
        deep += "\\k" + std::to_string(depth);
    const std::string top = "HKEY_CURRENT_USER\\Top";
    // Joins 12,000 changes into a single write of the file.
    reg.BeginBatch();
    for (const std::string& parent : {top, deep})
        for (int i = 0; i < kSiblings; ++i) {
            ASSERT_TRUE(reg.SetDword(parent + "\\s" + std::to_string(i), "a", uint32_t(i)));
            ASSERT_TRUE(reg.SetDword(parent + "\\s" + std::to_string(i), "b", uint32_t(i)));
        }
    ASSERT_TRUE(reg.EndBatch()) << reg.LastError();
    double atTop = 1e9;
    double atDepth = 1e9;
    // Taking the shortest of three rounds drops most of the delay caused by other work on the
    // machine.
    for (int round = 0; round < 3; ++round) {
        atTop = std::min(atTop, walk(reg, top));
        atDepth = std::min(atDepth, walk(reg, deep));
    }
    // The added 0.05 s keeps very short times from failing on noise: 0.01 s at the top allows 0.15
    // s at depth. Going down 512 levels instead of 3 for each lookup would cost about 170 times as
    // much.
    EXPECT_LT(atDepth, 10 * atTop + 0.05) << "at the top " << atTop << " s, 511 deep " << atDepth << " s";
}
