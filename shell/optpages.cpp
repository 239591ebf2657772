/*
 * Moves option values between page members and strings in one profile section; only the fonts page
 * works on the language list instead. Switch pages share one path: Load passes the stored group to
 * FromGroup, which spreads its characters over the members, and Store joins them again with
 * ToGroup. Both directions follow the order given by the page's StoredOrder, so position alone
 * links a digit to its member. Where FromGroup refuses a group, Load falls back to SetDefaults.
 * GetValue answers from the members, not from the profile, so it also reflects changes that have
 * not been stored yet.
 */
#include "shell/optpages.h"

#include <cassert>
#include <cstdlib>
#include <filesystem>

#include "model/languagelist.h"
#include "model/resourcekinds.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "platform/registry/profile.h"
#include "resources/stringids.h"

namespace {

// Splits `rest` at its first `sep`: returns the part before it and leaves the part after it in `rest`;
// without a separator the whole rest is returned and `rest` becomes empty.
std::string SplitAt(std::string_view& rest, char sep) {
    const std::size_t at = rest.find(sep);
    std::string head(rest.substr(0, at));
    // The missing separator needs its own branch: npos + 1 wraps to 0, and substr(0) would hand
    // the whole text back as the rest.
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return head;
}

// When the context has no prompts object the message is dropped silently, so callers must report a
// refusal through their own return value as well.
void ShowMessage(UINT id) {
    if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
        prompts->MessageBox(LoadResString(id), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

namespace {
// Holds the fallback folder in a function-local static, which is constructed on first use. The
// setter therefore works however early it is called, even during the initialisation of other
// globals.
std::string& GivenProgramFolder() {
    static std::string folder;
    return folder;
}
} // namespace

void SetOptProgramFolder(std::string folder) {
    GivenProgramFolder() = std::move(folder);
}

std::string OptProgramFolder() {
    // This is a copy, so the trimming below never alters the folder held by the application
    // context.
    std::string folder = AfxGetAppContext()->programFolder;
    if (folder.empty()) folder = GivenProgramFolder();
    if (folder.empty()) {
        std::error_code ec;
        // The error_code overload does not throw. If the current folder can't be determined the
        // path is empty, and so is the result.
        folder = std::filesystem::current_path(ec).string();
    }
    // Removes repeated separators too: "/opt/app//" becomes "/opt/app". The size test keeps a lone
    // "/" from turning into an empty string.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// ---- groups of switches ----

std::vector<const int*> COptSwitchTab::InDigitOrder(std::initializer_list<SwitchMember> members) const {
    // One slot per listed member, so the valid indexes run from 0 to the number of members minus
    // 1.
    std::vector<const int*> out(members.size(), nullptr);
    for (const SwitchMember& m : members) {
        // The checks together guarantee a full table: n entries with distinct indexes below n fill
        // all n slots. The other methods rely on this, because they dereference the pointers
        // without testing for null.
        assert(m.id.group == m_groupName && m.id.index < out.size() && !out[m.id.index]);
        out[m.id.index] = m.member;
    }
    return out;
}

// Casting const away is valid here because the pointers lead to plain int members of this page and
// the method itself is not const. It lets each page describe its order once, for reading and for
// writing.
std::vector<int*> COptSwitchTab::MutableOrder() {
    std::vector<int*> out;
    for (const int* p : StoredOrder())
        out.push_back(const_cast<int*>(p));
    return out;
}

// Gives one character per member only while the values lie in 0 to 9. A value such as 12 takes two
// characters and moves later digits along, and FromGroup would then refuse the group for its
// length.
std::string COptSwitchTab::ToGroup() const {
    std::string s;
    for (const int* p : StoredOrder())
        s += std::to_string(*p);
    return s;
}

const std::vector<const int*>& COptSwitchTab::Members() const {
    // Caches addresses, not values, so later changes to the members are still seen. The once_flag
    // lets several threads make the first call together, and the addresses hold because pages
    // can't be copied.
    std::call_once(m_membersTaken, [this] { m_members = StoredOrder(); });
    return m_members;
}

bool COptSwitchTab::IsSwitchOn(std::size_t index) const {
    const std::vector<const int*>& members = Members();
    // Each member is one digit of the group, unless one holds a value of another width: then the
    // digits are where the written group puts them.
    for (const int* p : members)
        if (*p < 0 || *p > 9) {
            // With members 1, 10, 1 the group is "1101": index 2 is '0', although the third member
            // is 1. Only the written text gives the right answer in that case.
            const std::string group = ToGroup();
            return index < group.size() && group[index] == '1';
        }
    return index < members.size() && *members[index] == 1;
}

// Both checks come before the first write, so a refused group leaves the page exactly as it was.
bool COptSwitchTab::FromGroup(std::string_view group) {
    std::vector<int*> members = MutableOrder();
    if (group.size() != members.size()) return false;
    if (m_raw) {
        // A member keeps the digit's value; anything but a digit would be written back wider than one
        // character and break the group, so such a value counts as malformed.
        for (char c : group)
            if (c < '0' || c > '9') return false;
    }
    // On a page that is not raw, "107" gives 1, 0, 0, because anything but '1' counts as off. On a
    // raw page it gives 1, 0, 7, and ToGroup writes "107" again.
    for (std::size_t i = 0; i < members.size(); ++i)
        *members[i] = m_raw ? group[i] - '0' : (group[i] == '1' ? 1 : 0);
    return true;
}

// An empty string also leads to the defaults: the smallest switch page has three members, so its
// length can't match.
void COptSwitchTab::Load() {
    if (!FromGroup(GetProfileString(kOptionsSection, m_groupName))) SetDefaults();
}

void COptSwitchTab::Store() {
    WriteProfileString(kOptionsSection, m_groupName, ToGroup());
}

bool COptSwitchTab::GetValue(std::string_view name, std::string& value) const {
    if (name != m_groupName) return false;
    value = ToGroup();
    return true;
}

// The pointer leads to the member itself, so writing through it changes the page at once, while
// the profile changes only with Store. The temporary vector holds just addresses, so the result
// outlives it.
int* COptSwitchTab::SwitchField(const SettingSwitchId& id) {
    if (m_groupName != id.group) return nullptr;
    std::vector<int*> members = MutableOrder();
    return id.index < members.size() ? members[id.index] : nullptr;
}

// Null has two causes: the kind names no switch for this page, or SwitchField rejects the switch
// because of its group or index.
int* COptSwitchTab::KindField(const CResourceKindInfo& kind) {
    const std::optional<SettingSwitchId> id = KindSwitch(kind);
    return id ? SwitchField(*id) : nullptr;
}

// Kinds without a field here are skipped, and members that no kind refers to keep their value. A
// caller that resets the page must set those itself.
void COptSwitchTab::SetKindFields(int value) {
    for (const CResourceKindInfo& kind : GetResourceKinds())
        if (int* field = KindField(kind)) *field = value;
}

COptBinaryOutputTab::COptBinaryOutputTab()
    : COptSwitchTab(3104, IDS_PAGE_BINARY_REGENERATION, switches::BinaryOutput::Group, false) {}
std::vector<const int*> COptBinaryOutputTab::StoredOrder() const {
    namespace s = switches::BinaryOutput;
    // The rows may stand in any order, since InDigitOrder places each member by its switch index.
    // A new member needs a switch with the next free index, and it makes groups stored with the
    // old length fall back to the defaults.
    return InDigitOrder({
        {s::Dialogs, &Dialogs},
        {s::Graphics, &Graphics},
        {s::RegenerateInPlace, &RegenerateInPlace},
        {s::Menus, &Menus},
        {s::StringTables, &StringTables},
        {s::UserResources, &UserResources},
        {s::VersionInfo, &VersionInfo},
        {s::TargetMode, &TargetMode},
        {s::Accelerators, &Accelerators},
    });
}
std::optional<SettingSwitchId> COptBinaryOutputTab::KindSwitch(const CResourceKindInfo& kind) const {
    return kind.binaryOutput;
}
void COptBinaryOutputTab::SetDefaults() {
    SetKindFields(1);
    // These two are set after the kinds, so they end up 0 whatever the kind descriptions name.
    RegenerateInPlace = 0;
    TargetMode = 0;
}

COptRcParserTab::COptRcParserTab()
    : COptSwitchTab(3111, IDS_PAGE_RC_PARSING, switches::RcParser::Group, false) {}
std::vector<const int*> COptRcParserTab::StoredOrder() const {
    namespace s = switches::RcParser;
    return InDigitOrder({
        {s::IgnoreIncludeFiles, &IgnoreIncludeFiles},
        {s::SearchIncludePaths, &SearchIncludePaths},
        {s::SearchPathPaths, &SearchPathPaths},
        {s::ReportUnlocatableIncludes, &ReportUnlocatableIncludes},
        {s::ReportUnlocatableIds, &ReportUnlocatableIds},
    });
}
void COptRcParserTab::SetDefaults() {
    IgnoreIncludeFiles = SearchIncludePaths = SearchPathPaths = ReportUnlocatableIncludes = 1;
    ReportUnlocatableIds = 0;
}

COptRcOutputTab::COptRcOutputTab()
    : COptSwitchTab(3110, IDS_PAGE_RC_REGENERATION, switches::RcOutput::Group, false) {}
std::vector<const int*> COptRcOutputTab::StoredOrder() const {
    namespace s = switches::RcOutput;
    return InDigitOrder({
        {s::Dialogs, &Dialogs},
        {s::Menus, &Menus},
        {s::UserResources, &UserResources},
        {s::VersionInfo, &VersionInfo},
        {s::StringTables, &StringTables},
        {s::ConditionalResources, &ConditionalResources},
        {s::Defines, &Defines},
        {s::Graphics, &Graphics},
        {s::Accelerators, &Accelerators},
    });
}
std::optional<SettingSwitchId> COptRcOutputTab::KindSwitch(const CResourceKindInfo& kind) const {
    return kind.scriptOutput;
}
void COptRcOutputTab::SetDefaults() {
    // Going through the stored order means that a member added to StoredOrder is switched on by
    // default without a change here.
    for (int* p : MutableOrder())
        *p = 1;
}

COptTranslatingTab::COptTranslatingTab()
    : COptSwitchTab(3113, IDS_PAGE_ALIGNING_TRANSLATIONS, switches::Translating::Group, false) {}
std::vector<const int*> COptTranslatingTab::StoredOrder() const {
    namespace s = switches::Translating;
    return InDigitOrder({
        {s::ReportNotMatching, &ReportNotMatching},
        {s::ReportMatchingInconsistencies, &ReportMatchingInconsistencies},
        {s::OverwriteTranslations, &OverwriteTranslations},
    });
}
void COptTranslatingTab::SetDefaults() {
    ReportNotMatching = ReportMatchingInconsistencies = OverwriteTranslations = 0;
}

COptUpdatingTab::COptUpdatingTab()
    : COptSwitchTab(3114, IDS_PAGE_UPDATING, switches::Updating::Group, false) {}
std::vector<const int*> COptUpdatingTab::StoredOrder() const {
    namespace s = switches::Updating;
    return InDigitOrder({
        {s::ReportNotMatching, &ReportNotMatching},
        {s::Dialogs, &Dialogs},
        {s::Menus, &Menus},
        {s::UserResources, &UserResources},
        {s::VersionInfo, &VersionInfo},
        {s::StringTables, &StringTables},
        {s::ConditionalResources, &ConditionalResources},
        {s::Defines, &Defines},
        {s::ReportMatchingInconsistencies, &ReportMatchingInconsistencies},
        {s::Graphics, &Graphics},
        {s::Accelerators, &Accelerators},
    });
}
void COptUpdatingTab::SetDefaults() {
    for (int* p : MutableOrder())
        *p = 1;
    // The exceptions must follow the loop, which has just set every stored member to 1.
    ReportNotMatching = 0;
    ReportMatchingInconsistencies = 0;
}

// The last argument makes this a raw page: a digit such as 2 survives loading and storing instead
// of becoming 0. IsSwitchOn still treats only 1 as on.
COptLeverageTab::COptLeverageTab()
    : COptSwitchTab(3107, IDS_PAGE_LEVERAGE, switches::Leverage::Group, true) {}
std::vector<const int*> COptLeverageTab::StoredOrder() const {
    namespace s = switches::Leverage;
    return InDigitOrder({
        {s::ContextSensitive, &ContextSensitive},
        {s::LeverageCoordinates, &LeverageCoordinates},
        {s::Dialogs, &Dialogs},
        {s::Defines, &Defines},
        {s::Menus, &Menus},
        {s::StringTables, &StringTables},
        {s::UserResources, &UserResources},
        {s::VersionInfo, &VersionInfo},
        {s::ConditionalResources, &ConditionalResources},
        {s::OverwriteTranslations, &OverwriteTranslations},
    });
}
void COptLeverageTab::SetDefaults() {
    for (int* p : MutableOrder())
        *p = 1;
    UserResources = 0;
    OverwriteTranslations = 0;
}

COptPseudoTranslateTab::COptPseudoTranslateTab()
    : COptSwitchTab(3109, IDS_PAGE_PSEUDO_TRANSLATION, switches::PseudoTranslating::Group, true) {}
std::vector<const int*> COptPseudoTranslateTab::StoredOrder() const {
    namespace s = switches::PseudoTranslating;
    // The prefix and suffix members are left out on purpose of this table, which is why neither
    // Store nor the loop in SetDefaults touches them.
    return InDigitOrder({
        {s::Dialogs, &Dialogs},
        {s::Defines, &Defines},
        {s::Menus, &Menus},
        {s::StringTables, &StringTables},
        {s::UserResources, &UserResources},
        {s::VersionInfo, &VersionInfo},
        {s::ConditionalResources, &ConditionalResources},
        {s::OverwriteTranslations, &OverwriteTranslations},
    });
}
std::optional<SettingSwitchId> COptPseudoTranslateTab::KindSwitch(const CResourceKindInfo& kind) const {
    return kind.pseudoTranslating;
}
void COptPseudoTranslateTab::SetDefaults() {
    for (int* p : MutableOrder())
        *p = 1;
    OverwriteTranslations = 0;
}

// ---- binary parsing ----

COptBinaryParserTab::COptBinaryParserTab() : COptTab(3725, IDS_PAGE_BINARY_PARSING) {}

// The values 1, 0, "Report.htm" and "/work" give "10Report.htm|/work". The separator is written
// even when both texts are empty, so such a group is three characters long and FromGroup accepts
// it.
std::string COptBinaryParserTab::ToGroup() const {
    return std::to_string(CreateReport) + std::to_string(ReportFolderChoice) + ReportFileName + "|" +
           ReportFolder;
}

bool COptBinaryParserTab::FromGroup(std::string_view group) {
    // Must come first, because the digits below are read by index without a further length test.
    if (group.size() <= 2) return false;
    namespace s = switches::BinaryParser;
    CreateReport = group[s::CreateReport.index] == '1' ? 1 : 0;
    ReportFolderChoice = group[s::ReportFolderChoice.index] == '1' ? 1 : 0;
    std::string_view rest = group.substr(s::Count);
    // Only the first '|' separates, so one inside the folder is preserved, while one inside the
    // file name would push the rest of that name into the folder.
    ReportFileName = SplitAt(rest, '|');
    ReportFolder = std::string(rest);
    return true;
}

void COptBinaryParserTab::Load() {
    if (!FromGroup(GetProfileString(kOptionsSection, switches::BinaryParser::Group))) SetDefaults();
}

void COptBinaryParserTab::Store() {
    WriteProfileString(kOptionsSection, switches::BinaryParser::Group, ToGroup());
}

void COptBinaryParserTab::SetDefaults() {
    CreateReport = 1;
    ReportFolderChoice = 0;
    ReportFileName = "Report.htm";
    ReportFolder = OptProgramFolder();
}

bool COptBinaryParserTab::GetValue(std::string_view name, std::string& value) const {
    if (name != switches::BinaryParser::Group) return false;
    value = ToGroup();
    return true;
}

// Any '.' in the name counts as an extension: "log" becomes "log.htm", while "log.txt" and
// "log.v2" stay. The stored member is not changed.
std::string COptBinaryParserTab::GetReportName() const {
    std::string name = ReportFileName;
    if (name.find('.') == std::string::npos) name += ".htm";
    return name;
}

// ---- glossary export ----

COptGlossaryExportTab::COptGlossaryExportTab() : COptTab(3106, IDS_PAGE_GLOSSARY_EXPORT) {}

// Each name here needs a matching branch in GetValue, which compares the same literal strings.
std::vector<std::string> COptGlossaryExportTab::ValueNames() const {
    return {"Glossary Export", "Custom Field List", "Quoralex Field List"};
}

bool COptGlossaryExportTab::GetValue(std::string_view name, std::string& value) const {
    if (name == "Glossary Export")
        value = ToGroup();
    else if (name == "Custom Field List")
        value = CustomFieldList();
    else if (name == "Quoralex Field List")
        value = QuoralexFieldList();
    else
        return false;
    return true;
}

std::string COptGlossaryExportTab::ToGroup() const {
    return WriteGlossaryExportGroup(IncludeUntranslated, RemoveAmpersands, RemoveAccelerators,
                                    GlossaryFormat);
}

bool COptGlossaryExportTab::FromGroup(std::string_view group) {
    return ReadGlossaryExportGroup(group, IncludeUntranslated, RemoveAmpersands, RemoveAccelerators,
                                   GlossaryFormat);
}

std::string COptGlossaryExportTab::CustomFieldList() const {
    return WriteCustomFieldList(DelimiterIndex, QualifierIndex, CustomFields);
}

// Besides the page's fields, the text takes in the project that is open at the moment of the call,
// as the application context names it.
std::string COptGlossaryExportTab::QuoralexFieldList() const {
    return WriteQuoralexFieldList(QuoralexFields, AfxGetAppContext()->openProject);
}

// The leading :: is required: inside the class the plain name finds this member, which hides the
// free function of the same name.
void COptGlossaryExportTab::ReadCustomFieldList(std::string_view value) {
    ::ReadCustomFieldList(value, DelimiterIndex, QualifierIndex, CustomFields);
}

void COptGlossaryExportTab::ReadQuoralexFieldList(std::string_view value) {
    ::ReadQuoralexFieldList(value, QuoralexFields);
}

void COptGlossaryExportTab::Load() {
    // Both lists are emptied first so that no entry from an earlier load remains when the stored
    // values are read.
    CustomFields.RemoveAll();
    QuoralexFields.RemoveAll();
    namespace ge = switches::GlossaryExport;
    // The switch group decides for the whole page. If it is refused, the field lists come from the
    // defaults too and their stored values are not read.
    if (!FromGroup(GetProfileString(kOptionsSection, ge::Group))) {
        SetDefaults();
        return;
    }
    ReadCustomFieldList(GetProfileString(kOptionsSection, ge::CustomFieldListValue));
    ReadQuoralexFieldList(GetProfileString(kOptionsSection, ge::QuoralexFieldListValue));
}

void COptGlossaryExportTab::Store() {
    namespace ge = switches::GlossaryExport;
    WriteProfileString(kOptionsSection, ge::Group, ToGroup());
    WriteProfileString(kOptionsSection, ge::CustomFieldListValue, CustomFieldList());
    WriteProfileString(kOptionsSection, ge::QuoralexFieldListValue, QuoralexFieldList());
}

void COptGlossaryExportTab::SetDefaults() {
    const GlossaryExportSettings d = GlossaryExportSettings::Defaults();
    IncludeUntranslated = d.includeUntranslated;
    RemoveAmpersands = d.removeAmpersands;
    RemoveAccelerators = d.removeAccelerators;
    GlossaryFormat = d.format;
    DelimiterIndex = d.delimiterIndex;
    QualifierIndex = d.qualifierIndex;
    CustomFields = d.customFields;
    QuoralexFields = d.quoralexFields;
}

// ---- default project ----

COptProjectTab::COptProjectTab() : COptTab(3108, IDS_PAGE_DEFAULT_PROJECT) {}

std::vector<std::string> COptProjectTab::ValueNames() const {
    return {"Project", "Vendor", "Version", "Folder", "Source LCID", "Target LCID"};
}

bool COptProjectTab::GetValue(std::string_view name, std::string& value) const {
    if (name == "Project")
        value = ProjectName;
    else if (name == "Vendor")
        value = Vendor;
    else if (name == "Version")
        value = Version;
    else if (name == "Folder")
        value = Folder;
    else if (name == "Source LCID")
        value = std::to_string(SourceLcid);
    else if (name == "Target LCID")
        value = std::to_string(TargetLcid);
    else
        return false;
    return true;
}

// Unlike the switch pages, this one has no common fallback: the folder and the two languages are
// each replaced on their own, and the other texts may stay empty.
void COptProjectTab::Load() {
    ProjectName = GetProfileString(kOptionsSection, "Project");
    Vendor = GetProfileString(kOptionsSection, "Vendor");
    Version = GetProfileString(kOptionsSection, "Version");
    Folder = GetProfileString(kOptionsSection, "Folder");
    // OptProgramFolder strips trailing separators, so one is added back here.
    if (Folder.empty()) Folder = OptProgramFolder() + "/";
    SourceLcid = GetProfileInt(kOptionsSection, "Source LCID", 0);
    TargetLcid = GetProfileInt(kOptionsSection, "Target LCID", 0);
    // A 0 means that no language is set, whether the value was absent or stored as 0. The
    // replacements are the same as in SetDefaults, so both places must change together.
    if (!SourceLcid) SourceLcid = 1033;
    if (!TargetLcid) TargetLcid = 1036;
}

void COptProjectTab::Store() {
    WriteProfileString(kOptionsSection, "Project", ProjectName);
    WriteProfileString(kOptionsSection, "Vendor", Vendor);
    WriteProfileString(kOptionsSection, "Version", Version);
    WriteProfileString(kOptionsSection, "Folder", Folder);
    WriteProfileInt(kOptionsSection, "Source LCID", static_cast<int>(SourceLcid));
    WriteProfileInt(kOptionsSection, "Target LCID", static_cast<int>(TargetLcid));
}

void COptProjectTab::SetDefaults() {
    ProjectName.clear();
    Vendor.clear();
    Version.clear();
    SourceLcid = 1033;
    TargetLcid = 1036;
}

// ---- statistics ----

COptStatisticsTab::COptStatisticsTab() : COptTab(3112, IDS_PAGE_STATISTICS) {}

std::vector<std::string> COptStatisticsTab::ValueNames() const {
    return {"StatsDlgComp", "StatsDlgMed", "StatsMenuComp", "StatsMenuMed"};
}

bool COptStatisticsTab::GetValue(std::string_view name, std::string& value) const {
    if (name == "StatsDlgComp")
        value = DialogComplex;
    else if (name == "StatsDlgMed")
        value = DialogMedium;
    else if (name == "StatsMenuComp")
        value = MenuComplex;
    else if (name == "StatsMenuMed")
        value = MenuMedium;
    else
        return false;
    return true;
}

void COptStatisticsTab::Load() {
    DialogComplex = GetProfileString(kOptionsSection, "StatsDlgComp");
    DialogMedium = GetProfileString(kOptionsSection, "StatsDlgMed");
    MenuComplex = GetProfileString(kOptionsSection, "StatsMenuComp");
    MenuMedium = GetProfileString(kOptionsSection, "StatsMenuMed");
    // One empty value resets all four, because the thresholds are only valid in pairs. A stored
    // medium of 20 beside a default complex of 11 would fail CheckValues.
    if (DialogComplex.empty() || DialogMedium.empty() || MenuComplex.empty() || MenuMedium.empty())
        SetDefaults();
}

void COptStatisticsTab::Store() {
    WriteProfileString(kOptionsSection, "StatsDlgComp", DialogComplex);
    WriteProfileString(kOptionsSection, "StatsDlgMed", DialogMedium);
    WriteProfileString(kOptionsSection, "StatsMenuComp", MenuComplex);
    WriteProfileString(kOptionsSection, "StatsMenuMed", MenuMedium);
}

void COptStatisticsTab::SetDefaults() {
    DialogComplex = "11";
    DialogMedium = "6";
    MenuComplex = "11";
    MenuMedium = "6";
}

UINT COptStatisticsTab::CheckValues() const {
    // atoi takes the leading number and gives 0 for text without one, so "12abc" counts as 12 and
    // "abc" as 0.
    const int dc = std::atoi(DialogComplex.c_str()), dm = std::atoi(DialogMedium.c_str());
    const int mc = std::atoi(MenuComplex.c_str()), mm = std::atoi(MenuMedium.c_str());
    // The statistics compare hotkey counts with these values as unsigned numbers: a negative threshold
    // would count as a huge one there, so it is refused here.
    if (dc < 0 || dm < 0 || mc < 0 || mm < 0) return IDS_COMPLEXITY_NEGATIVE;
    // The comparison is strict: medium 6 with complex 11 passes, while 6 with 6 is refused.
    if (!(dm < dc) || !(mm < mc)) return IDS_COMPLEX_NOT_ABOVE_MEDIUM;
    return 0;
}

bool COptStatisticsTab::Validate() {
    const UINT reason = CheckValues();
    if (reason) ShowMessage(reason);
    return reason == 0;
}

// "007" becomes "7" and "12 items" becomes "12". A result of 0 returns the text as typed, so "abc"
// is not silently turned into a number.
std::string COptStatisticsTab::Normalise(const std::string& text) {
    const int value = std::atoi(text.c_str());
    return value ? std::to_string(value) : text;
}

// ---- fonts ----

CLanguageList* EditedLanguages() {
    return AfxGetAppContext()->languages;
}

COptFontsTab::COptFontsTab() : COptTab(3105, IDS_PAGE_FONTS) {}
void COptFontsTab::Load() {
    // The page holds no copy of the languages: loading, saving and resetting act directly on the
    // shared list, and each does nothing when there is none.
    if (CLanguageList* languages = EditedLanguages()) languages->Load();
}
void COptFontsTab::Store() {
    if (CLanguageList* languages = EditedLanguages()) languages->Save();
}
void COptFontsTab::SetDefaults() {
    if (CLanguageList* languages = EditedLanguages()) languages->LoadDefaults();
}
