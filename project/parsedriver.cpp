/*
 * Reads source files into a store in one pass through CSourceFileParser::Run: the paths are split
 * into two lists, modules are imported as a batch, and scripts are then parsed one after another
 * into the same store. The steps share the parser's lists and counters, which only grow, so one
 * parser object serves one run. Clean-up, scanning and numbering follow in that order, and the
 * totals come last because the earlier steps still change the counts. Numbering goes through the
 * project's storage object, and its order of walking decides which number a resource gets.
 */
#include "project/parsedriver.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "parsing/binary/binarybridge.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/store/storepasses.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "project/project.h"
#include "resources/stringids.h"

namespace {

// How many waiting messages the progress dialog may dispatch between files.
constexpr int kPumpedMessages = 5;

// The parse run marker of the application: set for the run, -1 again on every exit.
class CParseRunGuard {
public:
    // Marker 1 stands for a scratch store, 0 for any other. The file map is emptied so that
    // DropFilesWithoutResources sees the files of this run alone.
    CParseRunGuard(CAppContext& app, bool scratch) : m_app(app) {
        m_app.parseRunMarker = scratch ? 1 : 0;
        m_app.parseRunFiles.clear();
    }
    ~CParseRunGuard() { m_app.parseRunMarker = -1; }
    // Not copyable: the destructor of a copy would put the marker back to -1 while the run is
    // still going.
    CParseRunGuard(const CParseRunGuard&) = delete;
    CParseRunGuard& operator=(const CParseRunGuard&) = delete;

private:
    CAppContext& m_app;
};

bool IsUncPath(const std::string& path) {
    // The length test comes first, so an empty or one-character path is not indexed beyond its
    // text.
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

// The current progress dialog is the application's: the per-file dialog while it is open.
void Pump(CAppContext& app) {
    if (CProgressSink* progress = app.GetProgress()) progress->PumpMessages(kPumpedMessages);
}

bool IsCancelled(CAppContext& app) {
    CProgressSink* progress = app.GetProgress();
    return progress && progress->IsCancelled();
}

// Numbers one walk of the store; false when the storage object refused a resource.
template <class Walk> bool NumberSweep(CProjectDatabase& database, bool fromScript, Walk&& walk) {
    bool result = true;
    // The callback cannot stop the walk, so after a refusal it lets the remaining resources pass
    // untouched.
    walk([&](CResourceObject* r, bool conditional) {
        if (!result || r->IsFromScript() != fromScript) return;
        result = database.AddResource(*r, conditional);
        // Cleared only once the number is accepted; a flag left set would make
        // CProject::IsModified report the freshly read resource as a change.
        if (result) r->SetModified(false);
    });
    return result;
}

} // namespace

CSourceFileParser::CSourceFileParser(const CRunContext& context, CProject* project)
    : m_context(context), m_project(project) {}

bool CSourceFileParser::Run(CResourceStore& store, const std::vector<std::string>& files, LCID language,
                            BinaryParseMode parseMode, UINT statusId) {
    CParseRunGuard run(m_context.App(), store.IsScratch());
    Classify(files);
    // An empty list skips the import, because a null result from it ends the whole run.
    if (!m_modules.empty() && !ImportModules(store, language, parseMode)) return false;
    if (!ParseScripts(store, statusId)) return false;
    // Needs the failed paths gathered by ParseScripts, and must precede ReportTotals because it
    // adds to the not-included count.
    DropFilesWithoutResources(store);
    m_context.App().EndFileProgress();
    CWaitCursorGuard wait(m_context.App());
    CStorePasses passes(m_context, store);
    passes.ScanRCStatements();
    passes.ScanVersionInfo();
    // A scratch store is left out so that it uses up none of the project's numbers.
    if (!store.IsScratch() && m_project && !NumberResources(store)) return false;
    ReportTotals();
    // The project's own modified state (files removed, a save that failed) is left alone: only a save
    // clears it.
    return true;
}

// The UNC test comes first, so a module on a network share is reported instead of imported. Paths
// reported here are not added to the not-included count.
void CSourceFileParser::Classify(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        if (IsUncPath(path))
            ReportParseError(
                m_context, resmodel::Format(LoadResString(IDS_UNC_PATH_NOT_SUPPORTED).c_str(), path.c_str()),
                sevNote);
        else if (IsWin32Executable(path))
            m_modules.push_back(path);
        else if (IsResourceScriptFile(path))
            m_scripts.push_back(path);
        else
            ReportParseError(m_context,
                             resmodel::Format(LoadResString(IDS_FILE_NOT_SUPPORTED).c_str(), path.c_str()),
                             sevNote);
    }
}

bool CSourceFileParser::ImportModules(CResourceStore& store, LCID language, BinaryParseMode parseMode) {
    int failed = 0;
    std::unique_ptr<CResourceStore> imported;
    // When the application supplies its own import, that replaces the bridge and returns the
    // number of failed modules through the last argument.
    if (const auto& import = m_context.App().importModules) {
        imported = import(m_modules, language, store.GetSourceLcid(), parseMode, failed);
    } else {
        CBinaryBridge bridge(m_context);
        if (m_project) bridge.projectFolder = m_project->m_strFolder;
        imported = bridge.ImportFiles(m_modules, language, store.GetSourceLcid(), parseMode);
        failed = int(bridge.GetRemovedFiles().size());
    }
    if (!imported) return false;
    store.AddResourcesFrom(*imported);
    m_modulesFailed = failed;
    // With 5 modules of which 2 failed, 3 count as imported; ReportTotals adds the 2 to the files
    // not included.
    m_modulesImported = int(m_modules.size()) - failed;
    return true;
}

bool CSourceFileParser::ParseScripts(CResourceStore& store, UINT statusId) {
    CAppContext& app = m_context.App();
    app.BeginFileProgress(m_scripts, statusId);
    for (const std::string& path : m_scripts) {
        LogMessage(m_context, path);
        // The position of the current script, counted from 0, since each finished script raises
        // exactly one of the two counters: after 2 parsed and 1 failed it is 3, the fourth script.
        // Calls with a first argument of 0 carry the outcome instead, 1 for parsed and 0 for
        // failed.
        app.PostFileStatus(1, m_parsed + m_failedScripts);
        Pump(app);
        CStoreBuilder builder(m_context, store);
        if (builder.ParseRCFile(path)) {
            app.PostFileStatus(0, 1);
            Pump(app);
            ++m_parsed;
            continue;
        }
        // Asked only after an unsuccessful parse, to tell a stopped script from a faulty one. A
        // script that was read to its end counts as parsed even if Cancel was pressed meanwhile.
        if (IsCancelled(app)) {
            LogMessage(m_context, "Parsing Stopped!");
            // Run returns at once on false and does not reach its own closing of the progress, so
            // the progress is ended and the menus are finished here.
            app.EndFileProgress();
            CStorePasses(m_context, store).FinishMenus();
            return false;
        }
        app.PostFileStatus(0, 0);
        Pump(app);
        ReportParseError(m_context, "Parse Error! File not fully read.", sevNote);
        ++m_failedScripts;
        // Remembered so that the file is not counted a second time if it is dropped later.
        m_failedPaths.insert(path);
        ++m_notIncluded;
    }
    return true;
}

void CSourceFileParser::DropFilesWithoutResources(CResourceStore& store) {
    const std::map<std::string, std::string>& met = m_context.App().parseRunFiles;
    // A copy, because the drop changes the store's own map. Files met in the run are merged in, so
    // one that the store does not list is counted too.
    std::map<std::string, std::string> before = store.GetFileNames();
    before.insert(met.begin(), met.end());
    CStorePasses(m_context, store).DropFilesWithoutResources(met);
    // A script whose parse failed is counted once: not again when it is dropped for holding nothing.
    for (const auto& [key, path] : before) {
        if (store.GetFileNames().count(key)) continue;
        // The set compares exact text, so it is searched one by one without regard to ASCII case:
        // a failed "A.RC" matches "a.rc".
        const bool failed =
            std::any_of(m_failedPaths.begin(), m_failedPaths.end(),
                        [&path = path](const std::string& f) { return EqualsNoCaseAscii(f, path); });
        if (!failed) ++m_notIncluded;
    }
}

bool CSourceFileParser::NumberResources(CResourceStore& store) {
    CProjectDatabase& database = m_project->GetDatabase();
    bool result = true;
    // The result is captured by reference and read right after the call, so the worker pass has to
    // be finished when the call returns.
    m_context.App().RunWorkerPass([&] { result = NumberResourcesPass(m_context, database, store); },
                                  IDS_SAVING_INFORMATION);
    return result;
}

void CSourceFileParser::ReportTotals() {
    LogMessage(m_context,
               resmodel::Format(LoadResString(IDS_FILES_READ).c_str(), m_parsed + m_modulesImported));
    // Adds to the member, so this may run only once per parser. With 3 scripts parsed, 1 failed
    // and 2 of 3 modules imported, it reports 5 files read and 2 not included.
    m_notIncluded += m_modulesFailed;
    if (m_notIncluded != 0)
        LogMessage(m_context, resmodel::Format(LoadResString(IDS_FILES_NOT_INCLUDED).c_str(), m_notIncluded));
}

bool NumberResourcesPass(const CRunContext& run, CProjectDatabase& database, CResourceStore& store) {
    const CProjectDatabase::CReportScope reports(database, run);
    if (!database.BeginUpdate()) return false;
    bool result = true;
    // The order is part of the result, because AddResource hands out numbers as the resources
    // arrive. Once one is refused, the remaining sweeps are skipped.
    for (bool fromScript : {false, true}) {
        result = result && NumberSweep(database, fromScript, [&](auto&& number) {
                     store.BeginIteration(RK_ALL_UNCONDITIONAL);
                     while (CResourceObject* r = store.GetNextResource())
                         number(r, false);
                 });
        result = result && NumberSweep(database, fromScript, [&](auto&& number) {
                     for (CResourceObject* r : store.GetConditional())
                         number(r, true);
                 });
    }
    // The commit stands first in the condition, so an update that was begun is also ended after a
    // refusal.
    return database.CommitUpdate() && result;
}

bool ReadSourceFiles(const CRunContext& context, CResourceStore& store, const std::vector<std::string>& files,
                     LCID language, BinaryParseMode parseMode, UINT statusId) {
    // A new parser for each call starts with empty lists and zero counts. Without an open project
    // the resources are read but not numbered.
    CSourceFileParser parser(context, GetOpenProject());
    return parser.Run(store, files, language, parseMode, statusId);
}
