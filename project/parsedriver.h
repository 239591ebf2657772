#pragma once
// The source-file parse driver: turns a list of source files into resources of a store. It sorts the
// list into binary modules and resource scripts, imports the modules in one batch through the binary
// bridge, parses the scripts one by one under the per-file progress dialog (with Cancel), runs the
// store's passes after a parse and, for a store of the project's own files, numbers the new resources
// through the project's storage object on the worker thread. Every file and the totals are reported
// in the output panes.
#include <set>
#include <string>
#include <vector>

#include "parsing/binary/binaryparsemode.h"
#include "platform/core/win32types.h"

class CProject;
class CProjectDatabase;
class CResourceStore;
class CRunContext;

class CSourceFileParser {
public:
    // `context`: the command's context, whose application hooks show the per-file progress, run the
    // numbering on the worker thread, hold the parse run's state and may stand in for the import of
    // modules. `project`: the open project (may
    // be null), whose storage object numbers the resources of a store that is not scratch and whose
    // folder the Binary Parser Report may use.
    CSourceFileParser(const CRunContext& context, CProject* project);

    // True when the run completed; false when the binary import could not run, the user cancelled or
    // the numbering failed. The store keeps what was parsed before a cancel.
    bool Run(CResourceStore& store, const std::vector<std::string>& files, LCID language,
             BinaryParseMode parseMode, UINT statusId);

private:
    // Sorts the files into modules and scripts; UNC paths and files of other kinds are reported.
    void Classify(const std::vector<std::string>& files);
    bool ImportModules(CResourceStore& store, LCID language, BinaryParseMode parseMode);
    // Parses the scripts; false after a cancel.
    bool ParseScripts(CResourceStore& store, UINT statusId);
    // Drops the files of the run that hold no resources and counts them as not included.
    void DropFilesWithoutResources(CResourceStore& store);
    bool NumberResources(CResourceStore& store);
    void ReportTotals();

    const CRunContext& m_context;
    CProject* m_project;
    std::vector<std::string> m_modules;
    std::vector<std::string> m_scripts;
    int m_parsed = 0;
    int m_failedScripts = 0;
    std::set<std::string> m_failedPaths;
    int m_notIncluded = 0;
    int m_modulesImported = 0;
    int m_modulesFailed = 0;
};

// The numbering run: every resource of the store read from a module, then every one read from a
// script, each group's main lists before its conditional list, numbered by the storage object with
// its modified flag cleared; what the storage object meets is reported in the run's context. False when
// the storage object refused one.
bool NumberResourcesPass(const CRunContext& run, CProjectDatabase& database, CResourceStore& store);

// The driver for the open project, in the command's context.
bool ReadSourceFiles(const CRunContext& context, CResourceStore& store, const std::vector<std::string>& files,
                     LCID language, BinaryParseMode parseMode, UINT statusId);
