#include "shell/optpages.h"

#include <cassert>
#include <cstdlib>
#include <filesystem>

#include "model/languagelist.h"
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
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return head;
}

// The decimal value of a line; 0 when it holds no number.
int LineValue(const std::string& line) {
    return std::atoi(line.c_str());
}

// A field text as one line: a line feed or carriage return inside it would split the record and shift
// every field after it, so each is written as a space.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

void ShowMessage(UINT id) {
    if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
        prompts->MessageBox(LoadResString(id), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

namespace {
std::string& GivenProgramFolder() {
    static std::string folder;
    return folder;
}
} // namespace

void SetOptProgramFolder(std::string folder) {
    GivenProgramFolder() = std::move(folder);
}

std::string OptProgramFolder() {
    std::string folder = AfxGetAppContext()->programFolder;
    if (folder.empty()) folder = GivenProgramFolder();
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string();
    }
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// ---- groups of switches ----

std::vector<const int*> COptSwitchTab::InDigitOrder(std::initializer_list<SwitchMember> members) const {
    std::vector<const int*> out(members.size(), nullptr);
    for (const SwitchMember& m : members) {
        assert(m.id.group == m_groupName && m.id.index < out.size() && !out[m.id.index]);
        out[m.id.index] = m.member;
    }
    return out;
}

std::vector<int*> COptSwitchTab::MutableOrder() {
    std::vector<int*> out;
    for (const int* p : StoredOrder())
        out.push_back(const_cast<int*>(p));
    return out;
}

std::string COptSwitchTab::ToGroup() const {
    std::string s;
    for (const int* p : StoredOrder())
        s += std::to_string(*p);
    return s;
}

bool COptSwitchTab::FromGroup(std::string_view group) {
    std::vector<int*> members = MutableOrder();
    if (group.size() != members.size()) return false;
    if (m_raw) {
        // A member keeps the digit's value; anything but a digit would be written back wider than one
        // character and break the group, so such a value counts as malformed.
        for (char c : group)
            if (c < '0' || c > '9') return false;
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        *members[i] = m_raw ? group[i] - '0' : (group[i] == '1' ? 1 : 0);
    return true;
}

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

COptBinaryOutputTab::COptBinaryOutputTab()
    : COptSwitchTab(3104, IDS_PAGE_BINARY_REGENERATION, switches::BinaryOutput::Group, false) {}
std::vector<const int*> COptBinaryOutputTab::StoredOrder() const {
    namespace s = switches::BinaryOutput;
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
void COptBinaryOutputTab::SetDefaults() {
    Dialogs = Graphics = Menus = StringTables = UserResources = VersionInfo = Accelerators = 1;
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
void COptRcOutputTab::SetDefaults() {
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
    ReportNotMatching = 0;
    ReportMatchingInconsistencies = 0;
}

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
void COptPseudoTranslateTab::SetDefaults() {
    for (int* p : MutableOrder())
        *p = 1;
    OverwriteTranslations = 0;
}

// ---- binary parsing ----

COptBinaryParserTab::COptBinaryParserTab() : COptTab(3725, IDS_PAGE_BINARY_PARSING) {}

std::string COptBinaryParserTab::ToGroup() const {
    return std::to_string(CreateReport) + std::to_string(ReportFolderChoice) + ReportFileName + "|" +
           ReportFolder;
}

bool COptBinaryParserTab::FromGroup(std::string_view group) {
    if (group.size() <= 2) return false;
    namespace s = switches::BinaryParser;
    CreateReport = group[s::CreateReport.index] == '1' ? 1 : 0;
    ReportFolderChoice = group[s::ReportFolderChoice.index] == '1' ? 1 : 0;
    std::string_view rest = group.substr(s::Count);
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

std::string COptBinaryParserTab::GetReportName() const {
    std::string name = ReportFileName;
    if (name.find('.') == std::string::npos) name += ".htm";
    return name;
}

// ---- glossary export ----

COptGlossaryExportTab::COptGlossaryExportTab() : COptTab(3106, IDS_PAGE_GLOSSARY_EXPORT) {}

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
    return std::to_string(IncludeUntranslated) + std::to_string(RemoveAmpersands) +
           std::to_string(RemoveAccelerators) + std::to_string(GlossaryFormat);
}

bool COptGlossaryExportTab::FromGroup(std::string_view group) {
    if (group.size() != 4) return false;
    int* members[] = {&IncludeUntranslated, &RemoveAmpersands, &RemoveAccelerators, &GlossaryFormat};
    for (int i = 0; i < 4; ++i)
        *members[i] = group[i] == '1' ? 1 : 0;
    return true;
}

std::string COptGlossaryExportTab::GetMarker(const COptGlossaryField& field) {
    std::string marker;
    if (field.Kind == 0 || field.Kind == 1) {
        LCID source = 0, target = 0;
        const LCID lcid =
            ProjectLanguages && ProjectLanguages(source, target) ? (field.Kind == 0 ? source : target) : 0;
        if (lcid) {
            marker = nls::GetLocaleInfo(lcid, LOCALE_SENGLANGUAGE).value_or(std::string());
            for (char& c : marker)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        if (marker.empty()) marker = field.Kind == 0 ? "SOURCE" : "TARGET";
    } else {
        marker = field.Marker;
    }
    std::size_t b = 0, e = marker.size();
    while (b < e && marker[b] == '<')
        ++b;
    while (e > b && marker[e - 1] == '>')
        --e;
    return marker.substr(b, e - b);
}

std::string COptGlossaryExportTab::CustomFieldList() const {
    std::string s = std::to_string(DelimiterIndex) + "\n" + std::to_string(QualifierIndex) + "\n";
    for (const COptGlossaryField& f : CustomFields)
        s += OneLine(f.Text) + "\n" + std::to_string(f.Kind) + "\n" + (f.FixedText ? "1" : "0") + "\n";
    return s;
}

std::string COptGlossaryExportTab::QuoralexFieldList() const {
    std::string s;
    for (const COptGlossaryField& f : QuoralexFields)
        s += OneLine(f.Text) + "\n" + OneLine(GetMarker(f)) + "\n" + std::to_string(f.Kind) + "\n" +
             (f.FixedText ? "1" : "0") + "\n";
    return s;
}

namespace {
COptGlossaryField MakeField(std::string text, const std::string& kind, const std::string& flag) {
    COptGlossaryField f;
    f.Text = std::move(text);
    if (flag == "1") {
        f.Kind = 6;
        f.FixedText = true;
    } else {
        f.Kind = LineValue(kind);
        if (f.Kind < 0 || f.Kind > 6) f.Kind = 6; // an unknown kind is treated as "other"
        f.FixedText = false;
    }
    f.EmptyValue = false;
    return f;
}
} // namespace

void COptGlossaryExportTab::ReadCustomFieldList(std::string_view rest) {
    CustomFields.clear();
    DelimiterIndex = LineValue(SplitAt(rest, '\n'));
    QualifierIndex = LineValue(SplitAt(rest, '\n'));
    while (!rest.empty()) {
        std::string text = SplitAt(rest, '\n');
        std::string kind = SplitAt(rest, '\n');
        std::string flag = SplitAt(rest, '\n');
        CustomFields.push_back(MakeField(std::move(text), kind, flag));
    }
}

void COptGlossaryExportTab::ReadQuoralexFieldList(std::string_view rest) {
    QuoralexFields.clear();
    while (!rest.empty()) {
        std::string text = SplitAt(rest, '\n');
        std::string marker = SplitAt(rest, '\n');
        std::string kind = SplitAt(rest, '\n');
        std::string flag = SplitAt(rest, '\n');
        COptGlossaryField f = MakeField(std::move(text), kind, flag);
        f.Marker = std::move(marker);
        QuoralexFields.push_back(std::move(f));
    }
}

void COptGlossaryExportTab::Load() {
    CustomFields.clear();
    QuoralexFields.clear();
    if (!FromGroup(GetProfileString(kOptionsSection, "Glossary Export"))) {
        SetDefaults();
        return;
    }
    ReadCustomFieldList(GetProfileString(kOptionsSection, "Custom Field List"));
    ReadQuoralexFieldList(GetProfileString(kOptionsSection, "Quoralex Field List"));
}

void COptGlossaryExportTab::Store() {
    WriteProfileString(kOptionsSection, "Glossary Export", ToGroup());
    WriteProfileString(kOptionsSection, "Custom Field List", CustomFieldList());
    WriteProfileString(kOptionsSection, "Quoralex Field List", QuoralexFieldList());
}

void COptGlossaryExportTab::SetDefaults() {
    IncludeUntranslated = RemoveAmpersands = RemoveAccelerators = 1;
    GlossaryFormat = 0;
    DelimiterIndex = 0;
    QualifierIndex = 0;
    CustomFields.clear();
    for (int kind : {0, 1, 5, 4, 3})
        CustomFields.push_back({"", kind, false, false, ""});
    CustomFields.push_back({"Tramvik Generated Glossary", 6, true, false, ""});
    QuoralexFields = {
        {"Software", 6, true, false, "CATEGORY"}, {"Win32", 6, true, false, "PLATFORM"},
        {"", 5, false, false, "CONTEXT"},         {"", 0, false, false, "SOURCE"},
        {"", 4, false, false, "REFERENCE"},       {"", 1, false, false, "TARGET"},
        {"", 3, false, false, "REFERENCE"},
    };
}

std::string COptGlossaryExportTab::GetFieldDelimiter() const {
    switch (DelimiterIndex) {
    case 0:
        return "\t";
    case 1:
        return ",";
    case 2:
        return ".";
    case 3:
        return "\n";
    default:
        return {};
    }
}

std::string COptGlossaryExportTab::GetTextQualifier(bool closing) const {
    switch (QualifierIndex) {
    case 1:
        return "\"";
    case 2:
        return "'";
    case 3:
        return closing ? ")" : "(";
    default:
        return {};
    }
}

std::function<bool(LCID&, LCID&)> COptGlossaryExportTab::ProjectLanguages;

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

void COptProjectTab::Load() {
    ProjectName = GetProfileString(kOptionsSection, "Project");
    Vendor = GetProfileString(kOptionsSection, "Vendor");
    Version = GetProfileString(kOptionsSection, "Version");
    Folder = GetProfileString(kOptionsSection, "Folder");
    if (Folder.empty()) Folder = OptProgramFolder() + "/";
    SourceLcid = GetProfileInt(kOptionsSection, "Source LCID", 0);
    TargetLcid = GetProfileInt(kOptionsSection, "Target LCID", 0);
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
    const int dc = std::atoi(DialogComplex.c_str()), dm = std::atoi(DialogMedium.c_str());
    const int mc = std::atoi(MenuComplex.c_str()), mm = std::atoi(MenuMedium.c_str());
    // The statistics compare hotkey counts with these values as unsigned numbers: a negative threshold
    // would count as a huge one there, so it is refused here.
    if (dc < 0 || dm < 0 || mc < 0 || mm < 0) return IDS_COMPLEXITY_NEGATIVE;
    if (!(dm < dc) || !(mm < mc)) return IDS_COMPLEX_NOT_ABOVE_MEDIUM;
    return 0;
}

bool COptStatisticsTab::Validate() {
    const UINT reason = CheckValues();
    if (reason) ShowMessage(reason);
    return reason == 0;
}

std::string COptStatisticsTab::Normalise(const std::string& text) {
    const int value = std::atoi(text.c_str());
    return value ? std::to_string(value) : text;
}

// ---- fonts ----

COptFontsTab::COptFontsTab() : COptTab(3105, IDS_PAGE_FONTS) {}
void COptFontsTab::Load() {
    theLanguageList.Load();
}
void COptFontsTab::Store() {
    theLanguageList.Save();
}
void COptFontsTab::SetDefaults() {
    theLanguageList.LoadDefaults();
}
