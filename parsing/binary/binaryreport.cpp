// The report's pages: an index, a style sheet and one page per module, built from the page templates
// of the program's data.
#include "parsing/binary/binaryreport.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>

#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/reportwriter.h"
#include "model/settingswitches.h"
#include "parsing/binary/binarybridge.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "platform/peresource/winres.h"
#include "resources/stringids.h"

namespace {

// Names that come from a module are shown as text, never as markup.
std::string Html(const std::string& text) {
    // The text goes through once, character by character, so an ampersand written as part of an
    // escape is not escaped again. Both kinds of quote are covered too, because the result is also
    // placed inside a quoted link target, not just between tags.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// The search resumes behind the inserted text, so a replacement that itself contains the marker is
// not expanded again and the loop ends. The marker must not be empty: an empty one matches at
// every position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t pos = text.find(what); pos != std::string::npos;
         pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// Entries by type text -> name text -> language text.
using NameMap = std::map<std::string, std::map<std::string, const CParseReportEntry*>>;
using TypeMap = std::map<std::string, NameMap>;

// One module's entries, split by whether the plug-in parsed them. The maps are ordered, so a page
// lists types, names and languages sorted by their text. The entries are plain pointers into the
// list given to Write, so a group must not outlive that list.
struct CReportFileGroup {
    std::string path;
    TypeMap parsed;
    TypeMap notParsed;
};

// Writes the pages; every write is skipped while the writer is disabled.
class CBinaryParserReport {
public:
    // The header and footer templates are copied into strings once. Each page then fills its
    // markers in a fresh copy, which leaves the template intact for the next page.
    explicit CBinaryParserReport(const CRunContext& run)
        : m_run(run), m_header(FindResourceBlob("HTML", "3722")), m_footer(FindResourceBlob("HTML", "3723")) {
    }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    // Sets the folder the later paths are built on, and creates the page folder when the writer is
    // enabled. It therefore has to come after SetEnabled and before OpenIndex.
    void SetFolder(std::string folder) {
        // One character is kept, so a folder given as a single slash does not shrink to an empty
        // string.
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        m_folder = folder;
        // An empty folder, or one that cannot be created, is logged and switches the writer off.
        // The export of pages stops there, but the caller's grouping and warnings go on.
        if (m_enabled && (!CreateFolderPath(m_run, m_folder + "/SubReports") || m_folder.empty())) {
            LogMessage(m_run, resmodel::Format(LoadResString(IDS_BINARY_REPORT_NOT_WRITTEN).c_str(),
                                               (m_folder + "/SubReports").c_str()));
            m_enabled = false;
        }
    }
    // Opens the index and writes the style sheet that the index and the module pages share. It
    // needs the folder made by SetFolder. Any failure switches the writer off, so the callers ask
    // IsEnabled again afterwards.
    void OpenIndex(const std::string& fileName) {
        if (!m_enabled) return;
        // The index must be a plain file name. A separator or a dot name would place it outside
        // the report folder, and the relative links to the SubReports pages would no longer fit.
        if (fileName.empty() || fileName.find('/') != std::string::npos ||
            fileName.find('\\') != std::string::npos || fileName == "." || fileName == "..") {
            LogMessage(m_run, resmodel::Format(LoadResString(IDS_BINARY_REPORT_NOT_WRITTEN).c_str(),
                                               fileName.c_str()));
            m_enabled = false;
            return;
        }
        m_index.open(m_folder + "/" + fileName, std::ios::binary | std::ios::trunc);
        std::ofstream css(m_folder + "/SubReports/Tramvik.css", std::ios::binary | std::ios::trunc);
        const std::string_view sheet = FindResourceBlob("HTML", "3724");
        css.write(sheet.data(), std::streamsize(sheet.size()));
        // Both streams are tested together, since an index without its style sheet counts as a
        // failed report. The index is closed here because it may be the one of the two that did
        // open.
        if (!m_index || !css) {
            LogMessage(m_run, resmodel::Format(LoadResString(IDS_BINARY_REPORT_NOT_WRITTEN).c_str(),
                                               (m_folder + "/" + fileName).c_str()));
            m_index.close();
            m_enabled = false;
        }
    }
    // The title is inserted as it stands, so a caller that passes a path must escape it first.
    // Escaping also keeps a path from containing a template marker that the second replacement
    // would fill. The index flag picks the style path: the index lies one level above SubReports,
    // the module pages lie inside it.
    void WriteHeader(std::ofstream& out, const std::string& title, bool index) {
        std::string text(m_header);
        ReplaceAll(text, "<#MAINHEADER#>", title);
        ReplaceAll(text, "<#STYLEPATH#>", index ? "SubReports/Tramvik.css" : "Tramvik.css");
        out << text;
    }
    // The date is the local time at which this footer is written, so the pages of one run can
    // differ by some seconds.
    void WriteFooter(std::ofstream& out) {
        std::string text(m_footer);
        char date[128] = {};
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(date, sizeof date, "%A, %B %d, %Y, at %H:%M:%S", &local);
        ReplaceAll(text, "<#DATE#>", date);
        out << text;
    }
    // A line that consists of the rule tag alone gets no break after it. The comparison is with
    // the whole text, so a heading that merely ends in a rule, such as the breakdown title, still
    // gets the break.
    static void WriteLine(std::ofstream& out, const std::string& text) {
        out << text << (text == "<HR>" ? "\r\n" : "<BR>\r\n");
    }
    // Dots become underscores and a six-digit running number is added: app.exe as the first module
    // gives app_exe000000.htm. The number keeps modules of equal file name from different folders
    // on separate pages.
    std::string MakePageName(const std::string& path) {
        std::string name = GetFileNamePart(path);
        for (char& c : name)
            if (c == '.') c = '_';
        return resmodel::Format("%s%.6d.htm", name.c_str(), m_counter++);
    }

    const CRunContext& m_run;
    bool m_enabled = true;
    std::string m_folder;
    std::string m_header;
    std::string m_footer;
    std::ofstream m_index;
    std::ofstream m_page;
    int m_counter = 0;
    // Findings about the module last passed to WriteFilePage, which resets both flags at its
    // start. Write must read them before it passes the next module.
    bool m_duplicates = false;
    bool m_invalid = false;
    // The next two sets belong to one module, yet WriteFilePage does not empty them; Write clears
    // them once it has used them. The third set keeps growing over the whole run and shows whether
    // languages differ between modules.
    std::set<std::string> m_parsedLanguages;
    std::set<std::string> m_notParsedLanguages;
    std::set<std::string> m_allLanguages;

    // Walks the entries and collects languages, duplicates and invalid resources on the way. The
    // walk runs even when the writer is disabled, because Write bases its warnings and the removal
    // of modules on these findings; just the output lines depend on m_enabled.
    void WriteBreakdown(const TypeMap& map, bool parsed) {
        if (m_enabled) WriteLine(m_page, "Breakdown by resource type<HR>");
        for (const auto& [type, names] : map) {
            if (m_enabled) WriteLine(m_page, "<EM class=Type>" + Html(type) + "</EM>");
            for (const auto& [name, languages] : names) {
                if (m_enabled) WriteLine(m_page, "&nbsp;&nbsp;<EM class=ID>" + Html(name) + "</EM>");
                for (const auto& [language, entry] : languages) {
                    // The run-wide set takes languages of parsed resources alone. A language that
                    // the parse filter kept out therefore does not count as a difference between
                    // the modules.
                    if (parsed) {
                        m_parsedLanguages.insert(language);
                        m_allLanguages.insert(language);
                    } else {
                        m_notParsedLanguages.insert(language);
                    }
                    std::string line = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
                    // More than one language under the same type and name selects the style that
                    // marks duplicates. This marking applies to parsed and unparsed entries alike.
                    line += (languages.size() == 1 ? "<EM class=Lang>" : "<EM class=LangDup>") +
                            Html(language) + "</EM>";
                    if (!entry->m_bValid) {
                        line += "<EM class=Invalid> (WARNING: INVALID RESOURCE!)</EM>";
                        if (!entry->m_strProblem.empty())
                            line += "<EM class=Problem> " + Html(entry->m_strProblem) + "</EM>";
                        m_invalid = true;
                    }
                    // Several languages of one identifier count as duplicates just among parsed
                    // resources. Unparsed ones do not enter the project, so they cannot clash
                    // there and must not cause the module to leave.
                    if (parsed && languages.size() > 1) m_duplicates = true;
                    if (m_enabled) WriteLine(m_page, line);
                }
            }
            if (m_enabled) WriteLine(m_page, "");
        }
    }

    // Produces one module's page and leaves the findings in the members for Write. The breakdowns
    // have to run first, because the summary sections below them print what the breakdowns
    // collected.
    void WriteFilePage(const CReportFileGroup& group, const std::string& pageName) {
        m_duplicates = false;
        m_invalid = false;
        if (m_enabled) {
            m_page.open(m_folder + "/SubReports/" + pageName, std::ios::binary | std::ios::trunc);
            WriteHeader(m_page, "Report on: " + Html(group.path), false);
            WriteLine(m_page, "<HR>");
        }
        if (!group.parsed.empty()) {
            if (m_enabled) WriteLine(m_page, "<H2>Parsed Resources</H2><HR>");
            WriteBreakdown(group.parsed, true);
            if (m_enabled) WriteLine(m_page, "<HR>");
        }
        if (!group.notParsed.empty()) {
            if (m_enabled) WriteLine(m_page, "<H2>Other Resources (not parsed)</H2><HR>");
            WriteBreakdown(group.notParsed, false);
            if (m_enabled) WriteLine(m_page, "<HR>");
        }
        // The findings are complete at this point. What follows is page text, which a disabled
        // writer leaves out.
        if (!m_enabled) return;
        // A single parsed language is the normal case and is not listed. Unparsed languages are
        // listed from the first one on, since even one means that something was left out.
        if (m_parsedLanguages.size() > 1) {
            WriteLine(m_page, "<EM class=Title>Multiple languages noted(Parsed):</EM>");
            for (const std::string& language : m_parsedLanguages)
                WriteLine(m_page, "<EM class=LangDup>" + Html(language) + "</EM>");
            WriteLine(m_page, "<HR>");
        }
        if (!m_notParsedLanguages.empty()) {
            WriteLine(m_page, "<EM class=Title>Additional languages noted(Not parsed):</EM>");
            for (const std::string& language : m_notParsedLanguages)
                WriteLine(m_page, "<EM class=LangDup>" + Html(language) + "</EM>");
            WriteLine(m_page, "<HR>");
        }
        if (m_duplicates) {
            WriteLine(m_page, "<EM class=Title>Duplicate resources noted:</EM>");
            WriteLine(m_page, "<EM class=Report>Duplicate resources exist in this file which have the SAME "
                              "Resource Identifier, but a different LCID. You can see these resources by "
                              "looking for multiple bold red entries above. This potentially indicates a "
                              "multi-language executable: the file has been removed from the project. Add it "
                              "again with the parse LCID set to the one language to translate.</EM>");
            WriteLine(m_page, "<HR>");
        }
        if (m_invalid) {
            WriteLine(m_page, "<EM class=Title>Invalid resources noted:</EM>");
            WriteLine(m_page,
                      "<EM class=Report>Some resources in this file were found to be invalid. "
                      "As a result, these resources have not been added to your project; the other "
                      "resources of the file have. An invalid resource could be due to file corruption "
                      "or not following prescribed guidelines during creation.</EM>");
            WriteLine(m_page, "<HR>");
        }
        WriteFooter(m_page);
        m_page.close();
    }
};

std::string CopyPluginString(const std::string& source) {
    return CBinaryBridge::CopyPluginString(source);
}

// A module that leaves the import is named in the Parse Errors pane with the reason, as a script that
// cannot be parsed is: a module that cannot be read as one (a damaged or truncated file) with the
// reader's own reason, else the report's category.
void ReportLeavingModule(const CRunContext& run, const std::string& path, bool noResources) {
    // Loading the module as a data file tests whether it can be read at all; nothing else is done
    // with the handle, so it is released at once. A readable module gets a warning with its
    // category, an unreadable one falls through to an error with the reason.
    if (HPEMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        FreeLibrary(module);
        ReportParseError(run,
                         resmodel::Format(LoadResString(noResources ? IDS_BINARY_MODULE_NO_RESOURCES
                                                                    : IDS_BINARY_MODULE_NONE_PARSED)
                                              .c_str(),
                                          path.c_str()),
                         sevWarning);
        return;
    }
    // The reader's reason, without the path it begins with (the message names the module already).
    std::string reason = PeLastErrorText();
    // The length plus two covers the path, the colon and the space. With the path a.dll, the text
    // "a.dll: bad header" becomes "bad header"; a text that does not begin this way stays whole.
    if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
    ReportParseError(
        run,
        resmodel::Format(LoadResString(IDS_BINARY_MODULE_UNREADABLE).c_str(), path.c_str(), reason.c_str()),
        sevError);
}

// A module that holds one identifier in several languages leaves the import; the message names the
// languages, so that the translator can choose one of them for the parse.
void ReportDuplicatesModule(const CRunContext& run, const std::string& path,
                            const std::set<std::string>& languages) {
    // The languages are joined with semicolons because each text has a comma of its own between
    // language and country.
    std::string names;
    for (const std::string& language : languages)
        names += (names.empty() ? "" : "; ") + language;
    ReportParseError(
        run,
        resmodel::Format(LoadResString(IDS_BINARY_MODULE_DUPLICATES).c_str(), path.c_str(), names.c_str()),
        sevWarning);
}

} // namespace

// The removed modules are kept by upper-case path with the path as given for the value. Write adds
// to this map and extends the settings text, so entries the caller already put in the map appear
// in the report's list of removed files too.
CBinaryReport::CBinaryReport(const CRunContext& run, LCID importLanguage, std::string& parseSettings,
                             std::map<std::string, std::string>& removedFiles)
    : m_run(run), m_importLanguage(importLanguage), m_parseSettings(parseSettings),
      m_removedFiles(removedFiles) {}

// Builds the text that is shown for a language and also serves as its key in the maps and sets.
// For 0x0409 it is "ENGLISH, United States (0x409)". The number keeps languages with equal names
// apart, and a language whose names are not found is still identified by it.
std::string CBinaryReport::GetLanguageText(LANGID langId) {
    const LCID lcid = langId;
    std::string language = AsciiUpper(nls::GetLocaleInfo(lcid, LOCALE_SENGLANGUAGE).value_or(std::string()));
    const std::string country = nls::GetLocaleInfo(lcid, LOCALE_SENGCOUNTRY).value_or(std::string());
    // The limit applies to the language name before the rest is appended, so the country and the
    // number are not cut off.
    if (language.size() > 255) language.resize(255);
    return language + ", " + country + resmodel::Format(" (0x%x)", unsigned(lcid));
}

// Groups the entries by module, decides which modules leave the import, writes the pages and logs
// a summary. The report switch governs the pages alone: removals, Parse Errors messages and
// warnings come about without a report as well.
void CBinaryReport::Write(const CTypedPtrList<CParseReportEntry>* entries, const std::string& folder,
                          const std::string& fileName, const std::vector<std::string>& modules) {
    bool createReport = IsSwitchOn(m_run, switches::BinaryParser::CreateReport);
    // Trimmed in the same way as in SetFolder, so the location in the messages matches the folder
    // that is written to.
    std::string location = folder;
    while (location.size() > 1 && (location.back() == '/' || location.back() == '\\'))
        location.pop_back();
    const std::string locationMessage = "Binary Parser: Please see report at:  " + location + "/" + fileName;

    // Group the entries by module.
    std::map<std::string, CReportFileGroup> groups;
    // A null list is accepted and leaves no groups, so each module in the modules list then counts
    // as having no resources.
    if (entries)
        for (const CParseReportEntry* entry : *entries) {
            if (!entry) continue;
            const std::string path = CopyPluginString(entry->m_strFile);
            // The upper-case key brings spellings that differ in ASCII case into one group. The
            // page shows the spelling of the first entry.
            CReportFileGroup& group = groups[AsciiUpper(path)];
            if (group.path.empty()) group.path = path;
            TypeMap& map = entry->m_bParsed ? group.parsed : group.notParsed;
            // The mask keeps the language identifier and drops the sort bits above it, so 0x10409
            // is filed as 0x409. A second entry with the same type, name and language replaces the
            // first one in the same map.
            map[CopyPluginString(entry->m_strType)][CopyPluginString(entry->m_strName)]
               [GetLanguageText(LANGID(entry->m_nLanguage & 0xFFFF))] = entry;
        }

    // Two different reasons to leave: a module without a single entry, and a module that has
    // entries of which none was parsed. The first kind has no group, hence no page and no index
    // link. The lookup must use the same upper-case key as the grouping.
    std::vector<std::string> noResources, noneParsed;
    for (const std::string& module : modules)
        if (!groups.count(AsciiUpper(module))) {
            noResources.push_back(module);
            m_removedFiles[AsciiUpper(module)] = module;
        }
    for (const auto& [key, group] : groups)
        if (group.parsed.empty()) {
            noneParsed.push_back(group.path);
            m_removedFiles[key] = group.path;
        }
    for (const std::string& module : noResources)
        ReportLeavingModule(m_run, module, true);
    for (const std::string& module : noneParsed)
        ReportLeavingModule(m_run, module, false);
    // The settings text goes into the index unescaped, as markup, so the language part is escaped
    // here. Each call of Write appends it again.
    m_parseSettings += "Project language setting:" + Html(GetLanguageText(LANGID(m_importLanguage & 0xFFFF)));

    CBinaryParserReport report(m_run);
    // The order of these three calls matters: the folder is created when the writer is enabled,
    // and the index opens inside that folder. Each of the last two may switch the writer off,
    // which is why IsEnabled is asked below instead of createReport.
    report.SetEnabled(createReport);
    report.SetFolder(folder);
    report.OpenIndex(fileName);
    if (report.IsEnabled()) {
        report.WriteHeader(report.m_index, "Binary Parser Report - File index", true);
        CBinaryParserReport::WriteLine(report.m_index, m_parseSettings);
        CBinaryParserReport::WriteLine(report.m_index,
                                       "<HR><EM class=Title>All files which contain resources:</EM>");
    }
    std::vector<std::string> severalLanguages, notParsed, duplicates, invalid;
    bool warnings = !noResources.empty() || !noneParsed.empty();
    // Runs with the writer disabled too, because WriteFilePage yields the findings that fill the
    // category lists and m_removedFiles.
    for (const auto& [key, group] : groups) {
        const std::string pageName = report.MakePageName(group.path);
        // The target is relative to the index. Page name and path are both escaped here, so the
        // finished link must not be escaped a second time.
        const std::string link = "<A HREF=\"SubReports/" + Html(pageName) + "\">" + Html(group.path) + "</A>";
        if (report.IsEnabled()) CBinaryParserReport::WriteLine(report.m_index, link);
        report.WriteFilePage(group, pageName);
        if (report.m_duplicates) {
            // One identifier in several languages: the project holds one source language, so the module
            // leaves the import.
            duplicates.push_back(link);
            m_removedFiles[key] = group.path;
            // Has to come before the language sets are cleared at the end of the loop. The message
            // names all parsed languages of the module, not just those of the identifier that
            // occurs twice.
            ReportDuplicatesModule(m_run, group.path, report.m_parsedLanguages);
            warnings = true;
        }
        if (report.m_invalid) {
            invalid.push_back(link);
            warnings = true;
        }
        // A module with duplicates lands here as well, since its doubled identifier alone brings
        // in two parsed languages.
        if (report.m_parsedLanguages.size() > 1) {
            severalLanguages.push_back(link);
            warnings = true;
        }
        if (!report.m_notParsedLanguages.empty()) {
            notParsed.push_back(link);
            warnings = true;
        }
        // Without this the next module would inherit the languages and be reported as containing
        // several. The run-wide set is left alone for the test after the loop.
        report.m_parsedLanguages.clear();
        report.m_notParsedLanguages.clear();
    }
    // This catches what no single module shows: one module purely in 0x409 and another purely in
    // 0x407 have one language each, but the set holds two.
    const bool languagesDiffer = report.m_allLanguages.size() > 1;
    if (languagesDiffer) warnings = true;

    if (report.IsEnabled()) {
        std::ofstream& out = report.m_index;
        // Writes one section of the index, or nothing when it has no members. The escape flag is
        // false for lists of finished links and true for lists of bare paths; mixing them up would
        // show link markup as text or let a path act as markup.
        auto category = [&out](const std::vector<std::string>& members, const char* title,
                               const char* paragraph, bool escape) {
            if (members.empty()) return;
            CBinaryParserReport::WriteLine(out, title);
            for (const std::string& member : members)
                CBinaryParserReport::WriteLine(out, escape ? Html(member) : member);
            CBinaryParserReport::WriteLine(out, paragraph);
        };
        category(
            severalLanguages, "<HR><EM class=Title>Files containing multiple languages:</EM>",
            "<BR><EM class=ReportTitle>Multiple languages in file</EM><BR><EM class=Report>Files in this "
            "category contain resources whose LCIDs are not identical across the entire file. This means "
            "there may be a potential problem with these resources if they contain languages which do not "
            "match the selected Project parse language. Please see the individual file reports and change "
            "the parse LCID options accordingly to filter on the actual language required. If you are "
            "certain that all of the resources do have correct text/content, then you can safely ignore this "
            "warning. Also, if you have variants of the primary language (different sub-languages e.g. "
            "English (US) and English (UK) then you can selectively ignore the sub-language but still parse "
            "any resources which match the primary language.</EM>",
            false);
        category(
            duplicates, "<HR><EM class=Title>Files containing duplicate resources:</EM>",
            "<BR><EM class=ReportTitle>Duplicate resources in file</EM><BR><EM class=Report>Files in this "
            "category contain resources which have the SAME Resource Identifier, but have different LCIDs. "
            "This means that two resources with potentially different text/content will be mapped to the "
            "same identifier. Tramvik currently only supports single source/target language projects. "
            "This is usually the case for multiple language executables. Please confirm that there are the "
            "same number of resources for each identifier and that the same set of languages also exist for "
            "each identifier. If this is the case you must prepare a separate Tramvik project for each "
            "language (with the same source for each project) and set the parse LCID settings to extract "
            "only the exact language each time you parse the file set. You can then recreate the file set, "
            "regenerating each target language back in turn.<BR>Note: These files are always removed from "
            "the project.</EM>",
            false);
        category(
            notParsed, "<HR><EM class=Title>Files containing resources which were not parsed:</EM>",
            "<BR><EM class=ReportTitle>Resources not parsed</EM><BR><EM class=Report>Files in this category "
            "contain resources which were not parsed. The reasons for this vary. Either they were invalid "
            "(and are marked in the File report as such) or they were not parsed due to the parse LCID "
            "filter "
            "being set to extract only a specific language from the file set. By default, Tramvik parses all "
            "resources from all files, so if there are resources in this category, and you want them to be "
            "included in your project, check the parse language settings and see if they explicitly would "
            "have excluded these resources from the project. If this is the case, you can add these files to "
            "your project again, with the parse LCID set to extract the excluded resources only. If you "
            "purposely excluded these resources, then you can safely ignore this warning.</EM>",
            false);
        // Printed when each module keeps to one parsed language but the modules disagree. Where a
        // module has several itself, the section on multiple languages already covers the matter.
        if (languagesDiffer && severalLanguages.empty()) {
            CBinaryParserReport::WriteLine(out, "<HR>");
            CBinaryParserReport::WriteLine(
                out, "<EM class=Title>Multiple Languages across all parsed files:</EM>");
            for (const std::string& language : report.m_allLanguages)
                CBinaryParserReport::WriteLine(out, "<EM class=LangDup>" + Html(language) + "</EM>");
            CBinaryParserReport::WriteLine(
                out,
                "<BR><EM class=ReportTitle>Resource language differs across file set</EM><BR><EM "
                "class=Report>The resource language is not identical across the files listed in this "
                "category. This means that even though any particular file may contain resources with "
                "identical LCIDs, the LCIDs are NOT the same in each of these files. This means that you may "
                "be parsing incorrect languages into your project. If you are sure that the actual "
                "text/content is correct, irrespective of the LCIDs, then you can safely ignore this "
                "warning.</EM>");
        }
        category(
            invalid, "<HR><EM class=Title>Files containing invalid resources:</EM>",
            "<BR><EM class=ReportTitle>Invalid resources found</EM><BR><EM class=Report>Files in this "
            "category contain resources which were deemed to be invalid. This will occur if a particular "
            "resource contains incorrect data, such as a bitmap which is obviously corrupt or a resource "
            "which Tramvik was not able to interpret 100% correctly. In any of these cases, the resource is "
            "marked invalid and left out of the project; the other resources of its file are kept. If there "
            "are any files in this category, check the individual file report to see which resources caused "
            "the problem (they will be marked as invalid).</EM>",
            false);
        category(
            noResources, "<HR><EM class=Title>Files containing no resources:</EM>",
            "<BR><EM class=ReportTitle>Files containing no resources</EM><BR><EM class=Report>Files in this "
            "category have been removed from the project as they contain no Win32 resources.</EM>",
            true);
        category(noneParsed, "<HR><EM class=Title>Files containing resources of which none were parsed:</EM>",
                 "<BR><EM class=ReportTitle>Files containing resources none of which were parsed</EM><BR><EM "
                 "class=Report>Each file in this category has been removed from the project as none of the "
                 "resources it contains have been parsed. This is usually due to the parse LCID settings "
                 "which may "
                 "have excluded these resources.</EM>",
                 true);
        // Collected this late because the loop over the groups still adds the modules with
        // duplicates. The list follows the map's order, by upper-case path.
        std::vector<std::string> removed;
        for (const auto& [key, path] : m_removedFiles)
            removed.push_back(path);
        category(
            removed, "<HR><EM class=Title>All files which were removed from project:</EM>",
            "<BR><EM class=ReportTitle>Files removed from project</EM><BR><EM class=Report>Files in this "
            "category have been removed from the project as they did not contain any resources, could not "
            "be read, contained duplicate resources, or contained resources none of which were parsed (due "
            "to language settings). In the "
            "latter case, you can change the language settings if you do wish to include them.</EM>",
            true);
        CBinaryParserReport::WriteLine(out, "<HR>");
        report.WriteFooter(out);
        // The stream is closed before it is tested, so that a failure to write out the buffered
        // rest is noticed as well.
        out.close();
        if (!out)
            LogMessage(m_run, resmodel::Format(LoadResString(IDS_BINARY_REPORT_NOT_WRITTEN).c_str(),
                                               (location + "/" + fileName).c_str()));
    }

    // The log repeats the categories in short form, so the findings reach the user even when no
    // report is written.
    if (warnings) {
        LogMessage(m_run, "Binary Parser: Warnings follow:");
        if (!severalLanguages.empty())
            LogMessage(m_run, "Binary Parser: Files found containing multiple languages.");
        if (!duplicates.empty())
            LogMessage(m_run, "Binary Parser: Files found containing duplicate resources.");
        if (!notParsed.empty())
            LogMessage(m_run, "Binary Parser: Files found containing resources which were not parsed.");
        if (languagesDiffer && severalLanguages.empty())
            LogMessage(m_run, "Binary Parser: Resource language differs across file set.");
        if (!invalid.empty()) LogMessage(m_run, "Binary Parser: Files found containing invalid resources.");
        if (!m_removedFiles.empty())
            LogMessage(m_run,
                       "Binary Parser: Some files were removed from project due to issues relating to them.");
        // A report that was requested but could not be opened takes the other branch, so the log
        // does not point to an index that was not created.
        if (report.IsEnabled()) {
            LogMessage(m_run, "Binary Parser: Potential problems exist!");
            LogMessage(m_run, locationMessage);
        } else {
            LogMessage(
                m_run,
                "Binary Parser: Potential problems exist! Please generate a report and parse again for "
                "detailed information.");
        }
    } else if (report.IsEnabled()) {
        // Without warnings the location is still announced; with neither warnings nor a report
        // this summary logs nothing.
        LogMessage(m_run, locationMessage);
    }
}
