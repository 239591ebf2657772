/*
 * Runs the form helper functions over tables of inputs and expected results, covering number and
 * angle rounding, text trimming, file names, folders, script text and the kind of main window.
 * Most tests are pure calls that can run in any order. Two touch state outside themselves: the
 * folder test works in a real directory under the system's temporary folder and removes it, and
 * the main window test installs a probe and takes it out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "formmodel/formutil.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// The results match adding half the step and then dividing with truncation toward zero: 15 becomes
// 20 / 10 = 2 and so 20, while -16 becomes -11 / 10 = -1 and so -10. Negative values therefore do
// not always go to the nearest grid line: -6 gives 0.
TEST(FormUtilities, SnapToGrid) {
    struct Case {
        int in, step, out;
    } cases[] = {{14, 10, 10}, {15, 10, 20},   {25, 10, 30},   {0, 10, 0}, {-4, 10, 0},
                 {-6, 10, 0},  {-15, 10, -10}, {-16, 10, -10}, {7, 1, 7},  {-7, 1, -7}};
    for (const Case& c : cases) {
        int v = c.in;
        SnapToGrid(v, c.step);
        EXPECT_EQ(v, c.out) << c.in << " step " << c.step;
    }
}

// The range is above -180 up to and including 180. The table fits a correction by a single turn,
// with 0 for whatever is still outside: 540 - 360 is 180, but 900 - 360 is 540 and gives 0. NAN
// gives 0 as well.
TEST(FormUtilities, Angles) {
    struct Case {
        double in, out;
    } degrees[] = {{190, -170}, {-180, 180}, {180, 180}, {540, 180}, {900, 0}, {-540, 0}, {NAN, 0}};
    for (const Case& c : degrees)
        EXPECT_DOUBLE_EQ(NormalizeDegrees(c.in), c.out) << c.in;
    // The conversions normalize too: 270 degrees are first -90, and 4 radians are about 229.2
    // degrees, which becomes -130.8.
    EXPECT_DOUBLE_EQ(DegreesToRadians(270), -kPi / 2);
    EXPECT_NEAR(RadiansToDegrees(4), -130.8, 0.05);
    EXPECT_DOUBLE_EQ(NormalizeRadians(-kPi), kPi);
}

// Text made up only of blanks keeps its first one, and tabs count as blanks.
TEST(FormUtilities, TrimTrailingBlanks) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"ab \t ", "ab"}, {" ", " "}, {"   ", " "}, {"", ""}, {"a b", "a b"}};
    for (const Case& c : cases) {
        // A writable copy, because a string literal must not be changed.
        char text[16];
        std::strcpy(text, c.in);
        EXPECT_STREQ(TrimTrailingBlanks(text), c.out) << '"' << c.in << '"';
    }
}

// Only the last part of the path counts, so a folder called ~QMT does not make form.frm temporary.
// Slash, backslash and the drive colon all end the part before; case and extension do not matter.
TEST(FormUtilities, TempFormFileNames) {
    struct Case {
        const char* path;
        BOOL temp;
    } cases[] = {{"C:\\Forms\\~QMT12.tmp", TRUE},
                 {"~QMTA", TRUE},
                 {"c:\\forms\\~qmt12.tmp", TRUE},
                 {"~qmta", TRUE},
                 {"/tmp/forms/~QMT1", TRUE},
                 {"C:\\~QMT\\form.frm", FALSE},
                 {"~QM", FALSE},
                 {"D:~QMT9", TRUE},
                 {"", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsTempFormFileName(c.path), c.temp) << c.path;
}

TEST(FormUtilities, EnsureFolderMakesOneFolderAndKeepsTheCurrentFolder) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tramvik-forms-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directory(root);
    const auto before = std::filesystem::current_path();
    const std::string made = (root / "made").string();
    // A backslash has to work as a separator here too. Were it taken as part of a name, no folder
    // "other" would appear inside root, which is checked below.
    const std::string backslashed = root.string() + "\\other";
    std::filesystem::create_directory(root / "existing");
    { std::ofstream((root / "file").string()) << "x"; }
    // The rows depend on their order: the second creates the folder that the third and the last
    // one find.
    struct Case {
        std::string path;
        BOOL makeCurrent;
        BOOL result;
    } cases[] = {
        {"", FALSE, TRUE},
        {made, FALSE, TRUE},
        {made, FALSE, TRUE}, // exists now
        {(root / "existing").string(), FALSE, TRUE},
        {(root / "file").string(), FALSE, TRUE},            // a file counts as existing
        {(root / "no" / "parents").string(), FALSE, FALSE}, // missing parents are not made
        {backslashed, FALSE, TRUE},
        {made, TRUE, FALSE}, // the current folder never changes
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnsureFolder(c.path, c.makeCurrent), c.result) << c.path;
    EXPECT_TRUE(std::filesystem::is_directory(root / "made"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "other"));
    EXPECT_FALSE(std::filesystem::exists(root / "no"));
    EXPECT_EQ(std::filesystem::current_path(), before);
    std::filesystem::remove_all(root);
}

// Blank space and remarks count as nothing. A remark starts with an apostrophe and ends with its
// line, so code on the next line makes the script non-empty.
TEST(FormUtilities, IsScriptEmpty) {
    struct Case {
        const char* text;
        BOOL empty;
    } cases[] = {{"", TRUE},
                 {" \t\r\n", TRUE},
                 {"' one\r\n' two\n", TRUE},
                 {"'only a remark", TRUE},
                 {"' remark\nx = 1", FALSE},
                 {"x", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsScriptEmpty(c.text), c.empty) << c.text;
}

// The two questions are not opposites: with no main window, or with no probe installed, both
// answer FALSE.
TEST(FormUtilities, MainWindowKind) {
    struct Case {
        bool probe;
        MainWindowKind kind;
        BOOL mdi;
        BOOL notMdi;
    } cases[] = {{false, MainWindowKind::none, FALSE, FALSE},
                 {true, MainWindowKind::none, FALSE, FALSE},
                 {true, MainWindowKind::mdiFrame, TRUE, FALSE},
                 {true, MainWindowKind::otherFrame, FALSE, TRUE}};
    for (const Case& c : cases) {
        if (c.probe)
            SetMainWindowProbe([kind = c.kind] { return kind; });
        else
            SetMainWindowProbe(nullptr);
        EXPECT_EQ(IsMainWindowMdiFrame(), c.mdi);
        EXPECT_EQ(IsMainWindowNotMdiFrame(), c.notMdi);
    }
    // The probe outlives the test that set it, so it is removed to keep the last kind from
    // reaching later tests.
    SetMainWindowProbe(nullptr);
}
