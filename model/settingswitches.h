#pragma once
// The switches of the Options dialog's settings groups, each named once. A group is a string of digits
// in the profile section "Options", one digit per switch; a switch is on when its digit is '1'. The
// options pages (shell/optpages.h) store their members at these positions, and the passes read them
// here through IsSwitchOn.
#include <cstddef>

struct SettingSwitchId {
    const char* group;
    std::size_t index;
};

class CRunContext;
class CSettingsReader;

// True when the switch's digit is '1' in the settings of a command's context (false without settings).
bool IsSwitchOn(const CRunContext& run, SettingSwitchId id);
// The same in a settings store (which may be null).
bool IsSwitchOn(const CSettingsReader* settings, SettingSwitchId id);

// The two "Translating" switches that every resource kind's alignment of translations reads, in the
// settings of the aligning command.
bool ReportNotMatching(const CRunContext& run);
bool OverwriteTranslations(const CRunContext& run);

namespace switches {

namespace BinaryOutput {
inline constexpr const char* Group = "Binary Output";
inline constexpr SettingSwitchId Dialogs{Group, 0}, Graphics{Group, 1}, RegenerateInPlace{Group, 2},
    Menus{Group, 3}, StringTables{Group, 4}, UserResources{Group, 5}, VersionInfo{Group, 6},
    TargetMode{Group, 7}, Accelerators{Group, 8};
inline constexpr std::size_t Count = 9;
} // namespace BinaryOutput

// Two switches followed by "<report file name>|<report folder>".
namespace BinaryParser {
inline constexpr const char* Group = "Binary Parser";
inline constexpr SettingSwitchId CreateReport{Group, 0}, ReportFolderChoice{Group, 1};
inline constexpr std::size_t Count = 2;
} // namespace BinaryParser

namespace RcParser {
inline constexpr const char* Group = "RC Parser";
inline constexpr SettingSwitchId IgnoreIncludeFiles{Group, 0}, SearchIncludePaths{Group, 1},
    SearchPathPaths{Group, 2}, ReportUnlocatableIncludes{Group, 3}, ReportUnlocatableIds{Group, 4};
inline constexpr std::size_t Count = 5;
} // namespace RcParser

namespace RcOutput {
inline constexpr const char* Group = "RC Output";
inline constexpr SettingSwitchId Dialogs{Group, 0}, Menus{Group, 1}, UserResources{Group, 2},
    VersionInfo{Group, 3}, StringTables{Group, 4}, ConditionalResources{Group, 5}, Defines{Group, 6},
    Graphics{Group, 7}, Accelerators{Group, 8};
inline constexpr std::size_t Count = 9;
} // namespace RcOutput

namespace Translating {
inline constexpr const char* Group = "Translating";
inline constexpr SettingSwitchId ReportNotMatching{Group, 0}, ReportMatchingInconsistencies{Group, 1},
    OverwriteTranslations{Group, 2};
inline constexpr std::size_t Count = 3;
} // namespace Translating

namespace Updating {
inline constexpr const char* Group = "Updating";
inline constexpr SettingSwitchId ReportNotMatching{Group, 0}, Dialogs{Group, 1}, Menus{Group, 2},
    UserResources{Group, 3}, VersionInfo{Group, 4}, StringTables{Group, 5}, ConditionalResources{Group, 6},
    Defines{Group, 7}, ReportMatchingInconsistencies{Group, 8}, Graphics{Group, 9}, Accelerators{Group, 10};
inline constexpr std::size_t Count = 11;
} // namespace Updating

namespace Leverage {
inline constexpr const char* Group = "Leverage";
inline constexpr SettingSwitchId ContextSensitive{Group, 0}, LeverageCoordinates{Group, 1}, Dialogs{Group, 2},
    Defines{Group, 3}, Menus{Group, 4}, StringTables{Group, 5}, UserResources{Group, 6},
    VersionInfo{Group, 7}, ConditionalResources{Group, 8}, OverwriteTranslations{Group, 9};
inline constexpr std::size_t Count = 10;
} // namespace Leverage

namespace PseudoTranslating {
inline constexpr const char* Group = "PseudoTranslating";
inline constexpr SettingSwitchId Dialogs{Group, 0}, Defines{Group, 1}, Menus{Group, 2},
    StringTables{Group, 3}, UserResources{Group, 4}, VersionInfo{Group, 5}, ConditionalResources{Group, 6},
    OverwriteTranslations{Group, 7};
inline constexpr std::size_t Count = 8;
} // namespace PseudoTranslating

} // namespace switches
