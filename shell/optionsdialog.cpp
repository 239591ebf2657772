#include "shell/optionsdialog.h"

#include "model/languagelist.h"
#include "platform/registry/profile.h"

namespace {

constexpr std::string_view kSection = "Options";

bool IsSwitchGroup(std::string_view name, std::size_t& length)
{
    static const struct {
        std::string_view name;
        std::size_t length;
    } groups[] = {
        {"Binary Output", 9}, {"RC Parser", 5}, {"RC Output", 9}, {"Translating", 3},
        {"Updating", 11},     {"Leverage", 10}, {"PseudoTranslating", 8}, {"Glossary Export", 4},
    };
    for (const auto& g : groups)
        if (g.name == name) {
            length = g.length;
            return true;
        }
    return false;
}

} // namespace

COptionsDialog::COptionsDialog(std::string programFolder) : programFolder_(std::move(programFolder))
{
    theLanguageList.Load();
}

COptionsDialog::~COptionsDialog() = default;

std::string COptionsDialog::GetDefault(std::string_view name) const
{
    std::string folder = programFolder_;
    if (name == "Binary Parser") {
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        return "10Report.htm|" + folder;
    }
    if (name == "Binary Output") return "110111101";
    if (name == "RC Parser") return "11110";
    if (name == "RC Output") return "111111111";
    if (name == "Translating") return "000";
    if (name == "Updating") return "01111111011";
    if (name == "Leverage") return "1111110110";
    if (name == "PseudoTranslating") return "11111110";
    if (name == "Glossary Export") return "1110";
    if (name == "Source LCID") return "1033";
    if (name == "Target LCID") return "1036";
    if (name == "StatsDlgMed" || name == "StatsMenuMed") return "6";
    if (name == "StatsDlgComp" || name == "StatsMenuComp") return "11";
    if (name == "Folder") return folder;
    return {};
}

std::string COptionsDialog::GetValue(std::string_view name) const
{
    const std::string stored = GetProfileString(kSection, name, {});
    std::size_t length = 0;
    if (IsSwitchGroup(name, length))
        return stored.size() == length ? stored : GetDefault(name);
    if (name == "Binary Parser")
        return stored.size() > 2 ? stored : GetDefault(name);
    if (name == "Source LCID" || name == "Target LCID") {
        const UINT v = GetProfileInt(kSection, name, 0);
        return v ? std::to_string(v) : GetDefault(name);
    }
    if (name == "StatsDlgMed" || name == "StatsDlgComp" || name == "StatsMenuMed" || name == "StatsMenuComp") {
        // Any of the four empty gives the defaults of all four.
        for (std::string_view n : {"StatsDlgMed", "StatsDlgComp", "StatsMenuMed", "StatsMenuComp"})
            if (GetProfileString(kSection, n, {}).empty())
                return GetDefault(name);
        return stored;
    }
    if (name == "Folder")
        return stored.empty() ? GetDefault(name) : stored;
    return stored;
}

std::string COptionsDialog::GetBinaryReportName() const
{
    const std::string value = GetValue("Binary Parser");
    std::string rest = value.size() > 2 ? value.substr(2) : std::string();
    const std::size_t bar = rest.find('|');
    std::string name = bar == std::string::npos ? rest : rest.substr(0, bar);
    if (name.find('.') == std::string::npos)
        name += ".htm";
    return name;
}
