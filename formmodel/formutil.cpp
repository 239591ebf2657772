/*
 * Collects small independent helpers for coordinates, angles, text, paths and folders. The one
 * piece of shared state is the main-window probe: the setter replaces it, and both frame queries
 * call it afresh each time, so their answers can change between calls.
 */
#include "formmodel/formutil.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/asciicase.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::string_view kTempFormPrefix = "~qmt";

double Normalize(double angle, double half) {
    if (std::isnan(angle)) return 0;
    // One turn at most: with half 180, -180 becomes 180 and 540 becomes 180, while 700 becomes
    // 340, is still outside, and ends as 0.
    if (!(angle > -half))
        angle += 2 * half;
    else if (angle > half)
        angle -= 2 * half;
    return angle > -half && angle <= half ? angle : 0;
}

std::function<MainWindowKind()>& MainWindowProbe() {
    static std::function<MainWindowKind()> probe;
    return probe;
}

MainWindowKind GetMainWindowKind() {
    const auto& probe = MainWindowProbe();
    // With no probe set, both public queries answer FALSE, so one being FALSE does not imply the
    // other is TRUE.
    return probe ? probe() : MainWindowKind::none;
}

} // namespace

void SetMainWindowProbe(std::function<MainWindowKind()> probe) {
    MainWindowProbe() = std::move(probe);
}

BOOL IsMainWindowMdiFrame() {
    return GetMainWindowKind() == MainWindowKind::mdiFrame;
}

BOOL IsMainWindowNotMdiFrame() {
    return GetMainWindowKind() == MainWindowKind::otherFrame;
}

void SnapToGrid(int& coordinate, int step) {
    if (step < 1) step = 1;
    // With step 10, 14 goes to 10 and 15 to 20. Division truncates toward zero, so -14 goes to 0
    // and -15 to -10.
    coordinate = step * ((step / 2 + coordinate) / step);
}

double NormalizeDegrees(double degrees) {
    return Normalize(degrees, 180.0);
}
double NormalizeRadians(double radians) {
    return Normalize(radians, kPi);
}
double DegreesToRadians(double degrees) {
    // Normalizing first means 270 degrees converts as -90.
    return NormalizeDegrees(degrees) * kPi / 180.0;
}
double RadiansToDegrees(double radians) {
    return NormalizeRadians(radians) * 180.0 / kPi;
}

char* TrimTrailingBlanks(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 1 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        text[--length] = '\0';
    return text;
}

BOOL IsTempFormFileName(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // Guards the indexing below against names shorter than the prefix. Only the name is lowered,
    // so the prefix constant must stay in lower case.
    if (name.size() < kTempFormPrefix.size()) return FALSE;
    for (std::size_t i = 0; i < kTempFormPrefix.size(); ++i)
        if (AsciiLowerChar(name[i]) != kTempFormPrefix[i]) return FALSE;
    return TRUE;
}

BOOL EnsureFolder(std::string_view path, BOOL makeCurrent) {
    if (path.empty()) return TRUE;
    if (makeCurrent) return FALSE; // the process's current folder never changes
    std::string native(path);
    for (char& c : native)
        if (c == '\\') c = '/';
    std::error_code error;
    // Anything at the path counts as existing, even a plain file or a link whose target is gone,
    // since symlink_status does not follow links.
    if (std::filesystem::exists(std::filesystem::symlink_status(native, error))) return TRUE;
    return std::filesystem::create_directory(native, error) && !error;
}

BOOL IsScriptEmpty(const char* text) {
    for (const char* c = text; *c; ++c) {
        if (*c == '\'') {
            // Looks one character ahead and stops on the comment's last character; the outer ++c
            // then lands on the line break or the terminator instead of jumping past the end.
            while (c[1] && c[1] != '\r' && c[1] != '\n')
                ++c;
        } else if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') {
            return FALSE;
        }
    }
    return TRUE;
}
