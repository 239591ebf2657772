#pragma once
// The settings pages of the Options dialog as plain objects: each page keeps the values of its settings
// group(s) in members, reads them from the profile section "Options", writes them back, resets them to
// its built-in defaults and validates them. The windows that show a page (optionswindow.h) only move
// values between these members and their controls, so the settings work without any window.
//
// A settings group is a string of digits, one per switch or radio choice, sometimes followed by text
// fields. A stored value that does not have the group's length is replaced by the page's defaults.
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/settingswitches.h"
#include "platform/core/win32types.h"
#include "project/glossaryfields.h"

inline constexpr std::string_view kOptionsSection = "Options";

class CLanguageList;
struct CResourceKindInfo;

// The base of every page.
class COptTab {
public:
    COptTab(UINT templateId, UINT headerTitleId) : TemplateId(templateId), HeaderTitleId(headerTitleId) {}
    virtual ~COptTab() = default;
    COptTab(const COptTab&) = delete;
    COptTab& operator=(const COptTab&) = delete;

    virtual void Load() = 0;        // profile -> members
    virtual void Store() = 0;       // members -> profile
    virtual void SetDefaults() = 0; // built-in defaults -> members
    // Checks the members before they are stored; a page that refuses shows its own message.
    virtual bool Validate() { return true; }

    // The names of the profile values this page owns and their current value as the page holds it.
    virtual std::vector<std::string> ValueNames() const = 0;
    virtual bool GetValue(std::string_view name, std::string& value) const = 0;

    const UINT TemplateId;
    UINT HeaderTitleId;
};

// A page whose whole setting is one group of single-digit switches.
class COptSwitchTab : public COptTab {
public:
    // The group as stored: one "%d" per member in stored order.
    std::string ToGroup() const;
    // Takes the members from a stored group. False (members untouched) when the group does not have
    // the page's length, or, on pages that keep a digit's raw value, holds a character that is no digit.
    bool FromGroup(std::string_view group);
    void Load() override;
    void Store() override;
    std::vector<std::string> ValueNames() const override { return {m_groupName}; }
    bool GetValue(std::string_view name, std::string& value) const override;
    const std::string& GroupName() const { return m_groupName; }
    // The digit at `index` of the group as ToGroup would write it is '1' (false past the group's end),
    // read from the members without writing the group.
    bool IsSwitchOn(std::size_t index) const;
    // The member stored at a switch's digit; null for a switch of another group or past the group's end.
    int* SwitchField(const SettingSwitchId& id);
    // The member that selects a resource kind on this page, at the switch the kind's description names
    // for the page's group; null where the kind has none on this page.
    int* KindField(const CResourceKindInfo& kind);

protected:
    // The switch of this page's group that the kind's description names; none on pages without kinds.
    virtual std::optional<SettingSwitchId> KindSwitch(const CResourceKindInfo&) const { return std::nullopt; }
    // Sets the member of every kind that has a switch on this page.
    void SetKindFields(int value);
    // `raw`: a member takes the character's code minus '0' (else '1' gives 1 and anything else 0).
    COptSwitchTab(UINT templateId, UINT titleId, std::string groupName, bool raw)
        : COptTab(templateId, titleId), m_groupName(std::move(groupName)), m_raw(raw) {}
    // The members in stored order.
    virtual std::vector<const int*> StoredOrder() const = 0;
    // One member and the switch (digit) it is stored as.
    struct SwitchMember {
        SettingSwitchId id;
        const int* member;
    };
    // The members placed at their switches' digits; every digit of the group is named once.
    std::vector<const int*> InDigitOrder(std::initializer_list<SwitchMember> members) const;
    std::vector<int*> MutableOrder();

private:
    // The members in stored order, taken once: they stay where they are while the page lives.
    const std::vector<const int*>& Members() const;

    std::string m_groupName;
    bool m_raw;
    mutable std::once_flag m_membersTaken;
    mutable std::vector<const int*> m_members;
};

class COptBinaryOutputTab : public COptSwitchTab {
public:
    COptBinaryOutputTab();
    void SetDefaults() override;
    int Dialogs = 0, Graphics = 0, RegenerateInPlace = 0, Menus = 0, StringTables = 0, UserResources = 0,
        VersionInfo = 0, TargetMode = 0, Accelerators = 0;

protected:
    std::vector<const int*> StoredOrder() const override;
    std::optional<SettingSwitchId> KindSwitch(const CResourceKindInfo& kind) const override;
};

class COptRcParserTab : public COptSwitchTab {
public:
    COptRcParserTab();
    void SetDefaults() override;
    int SearchIncludePaths = 0, IgnoreIncludeFiles = 0, SearchPathPaths = 0, ReportUnlocatableIncludes = 0,
        ReportUnlocatableIds = 0;

protected:
    std::vector<const int*> StoredOrder() const override;
};

class COptRcOutputTab : public COptSwitchTab {
public:
    COptRcOutputTab();
    void SetDefaults() override;
    int Dialogs = 0, Menus = 0, UserResources = 0, VersionInfo = 0, StringTables = 0,
        ConditionalResources = 0, Defines = 0, Graphics = 0, Accelerators = 0;

protected:
    std::vector<const int*> StoredOrder() const override;
    std::optional<SettingSwitchId> KindSwitch(const CResourceKindInfo& kind) const override;
};

class COptTranslatingTab : public COptSwitchTab {
public:
    COptTranslatingTab();
    void SetDefaults() override;
    int ReportNotMatching = 0, ReportMatchingInconsistencies = 0, OverwriteTranslations = 0;

protected:
    std::vector<const int*> StoredOrder() const override;
};

class COptUpdatingTab : public COptSwitchTab {
public:
    COptUpdatingTab();
    void SetDefaults() override;
    int ReportNotMatching = 0, Dialogs = 0, Menus = 0, UserResources = 0, VersionInfo = 0, StringTables = 0,
        ConditionalResources = 0, Defines = 0, ReportMatchingInconsistencies = 0, Graphics = 0,
        Accelerators = 0;

protected:
    std::vector<const int*> StoredOrder() const override;
};

class COptLeverageTab : public COptSwitchTab {
public:
    COptLeverageTab();
    void SetDefaults() override;
    int ContextSensitive = 0, LeverageCoordinates = 0, Dialogs = 0, Defines = 0, Menus = 0, StringTables = 0,
        UserResources = 0, VersionInfo = 0, ConditionalResources = 0, OverwriteTranslations = 0;

protected:
    std::vector<const int*> StoredOrder() const override;
};

class COptPseudoTranslateTab : public COptSwitchTab {
public:
    COptPseudoTranslateTab();
    void SetDefaults() override; // leaves the prefix and suffix alone
    int Dialogs = 0, Menus = 0, UserResources = 0, VersionInfo = 0, StringTables = 0,
        ConditionalResources = 0, Defines = 0;
    // Prefix and suffix: 0 line number, 1 the text, 2 none. Never stored: they last until the program ends.
    std::string PrefixText;
    int PrefixChoice = 0;
    std::string SuffixText;
    int SuffixChoice = 0;
    int OverwriteTranslations = 0;

    // What the pseudo-translator appends: the text when its choice is 1, else nothing.
    std::string GetPrefixText() const { return PrefixChoice == 1 ? PrefixText : std::string(); }
    std::string GetSuffixText() const { return SuffixChoice == 1 ? SuffixText : std::string(); }

protected:
    std::vector<const int*> StoredOrder() const override;
    std::optional<SettingSwitchId> KindSwitch(const CResourceKindInfo& kind) const override;
};

// "Binary Parser": two switches followed by "<file name>|<folder>".
class COptBinaryParserTab : public COptTab {
public:
    COptBinaryParserTab();
    void Load() override;
    void Store() override;
    void SetDefaults() override;
    std::vector<std::string> ValueNames() const override { return {switches::BinaryParser::Group}; }
    bool GetValue(std::string_view name, std::string& value) const override;
    std::string ToGroup() const;
    bool FromGroup(std::string_view group); // false (members untouched) for 2 characters or fewer
    // The report's file name, with ".htm" appended when it has no '.'.
    std::string GetReportName() const;

    int CreateReport = 0;
    int ReportFolderChoice = -1; // 0 the project folder, 1 ReportFolder
    std::string ReportFileName;
    std::string ReportFolder;
};

// "Glossary Export": the switches, the format and both field lists. The profile values are read and
// written by the glossary's own functions (project/glossaryfields.h).
class COptGlossaryExportTab : public COptTab {
public:
    COptGlossaryExportTab();
    void Load() override;
    void Store() override;
    void SetDefaults() override;
    std::vector<std::string> ValueNames() const override;
    bool GetValue(std::string_view name, std::string& value) const override;

    std::string ToGroup() const;
    bool FromGroup(std::string_view group); // the four switches; false for another length
    std::string CustomFieldList() const;
    std::string QuoralexFieldList() const;
    void ReadCustomFieldList(std::string_view value);
    void ReadQuoralexFieldList(std::string_view value);

    std::string GetFieldDelimiter() const { return GetDelimiterText(DelimiterIndex); }
    std::string GetTextQualifier(bool closing) const { return GetQualifierText(QualifierIndex, !closing); }

    int IncludeUntranslated = 0, RemoveAmpersands = 0, RemoveAccelerators = 0;
    int GlossaryFormat = 0; // 0 termbase records, 1 delimited text
    CQuoralexFieldList QuoralexFields;
    CGlossaryFieldList CustomFields;
    int DelimiterIndex = 0;
    int QualifierIndex = 0;
};

class COptProjectTab : public COptTab {
public:
    COptProjectTab();
    void Load() override;
    void Store() override;
    void SetDefaults() override; // the folder stays
    std::vector<std::string> ValueNames() const override;
    bool GetValue(std::string_view name, std::string& value) const override;

    LCID SourceLcid = 0;
    LCID TargetLcid = 0;
    std::string Folder;
    std::string ProjectName;
    std::string Vendor;
    std::string Version;
};

class COptStatisticsTab : public COptTab {
public:
    COptStatisticsTab();
    void Load() override;
    void Store() override;
    void SetDefaults() override;
    // Medium below Complex in both rows and no negative value; else shows why and refuses.
    bool Validate() override;
    // The reason Validate refuses (a string id), 0 when it accepts.
    UINT CheckValues() const;
    std::vector<std::string> ValueNames() const override;
    bool GetValue(std::string_view name, std::string& value) const override;
    // Rewrites a typed threshold the way the page shows it: its leading number when that is not 0.
    static std::string Normalise(const std::string& text);

    std::string DialogComplex, DialogMedium, MenuComplex, MenuMedium;
};

// The language list the Fonts page edits: the one the application context names; null when it names
// none (the page then shows and keeps nothing).
CLanguageList* EditedLanguages();

// The language list (the registry key of the languages, not the "Options" section).
class COptFontsTab : public COptTab {
public:
    COptFontsTab();
    void Load() override;
    void Store() override;
    void SetDefaults() override;
    std::vector<std::string> ValueNames() const override { return {}; }
    bool GetValue(std::string_view, std::string&) const override { return false; }
};

// The program folder without a trailing separator: the application's, else the one given to the
// settings store, else the current folder.
std::string OptProgramFolder();
void SetOptProgramFolder(std::string folder);
