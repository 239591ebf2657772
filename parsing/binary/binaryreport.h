#pragma once
// CBinaryReport: the Binary Parser Report of one import. It reads the import's report entries, decides
// which modules leave the import (no resources, none that passed the language filter, or one identifier
// read in several languages: a project has one source language), writes the
// warnings to the Log pane and, when the report is switched on, its HTML pages.
#include <map>
#include <string>
#include <vector>

#include "plugin/records/records.h"

class CRunContext;

class CBinaryReport {
public:
    // The modules that leave the import are added to `removedFiles` (upper-cased path -> path), and
    // the project language to the `parseSettings` text. The report's messages go to the panes of `run`,
    // whose settings say whether its pages are written.
    CBinaryReport(const CRunContext& run, LCID importLanguage, std::string& parseSettings,
                  std::map<std::string, std::string>& removedFiles);

    void Write(const CTypedPtrList<CParseReportEntry>* entries, const std::string& folder,
               const std::string& fileName, const std::vector<std::string>& modules);

    // Language text of the report: "ENGLISH, United States (0x409)".
    static std::string GetLanguageText(LANGID langId);

private:
    const CRunContext& m_run;
    LCID m_importLanguage;
    std::string& m_parseSettings;
    std::map<std::string, std::string>& m_removedFiles;
};
