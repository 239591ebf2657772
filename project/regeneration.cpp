#include "project/regeneration.h"

#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <utility>

#include "model/graphicresource.h"
#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "parsing/binary/binarybridge.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "platform/com/com.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "project/overwritequestion.h"
#include "project/project.h"
#include "project/stagedoutput.h"
#include "resources/stringids.h"

namespace fs = std::filesystem;

namespace {

// Bitmaps, cursors and icons, conditional ones included.
constexpr std::uint32_t kImageKinds = RK_BITMAPS | RK_CURSORS | RK_ICONS | RK_CONDITIONAL;

// A script may name a file with backslashes.
std::string ForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string CanonicalFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::error_code ec;
    fs::path path = fs::weakly_canonical(fs::absolute(fs::path(ForwardSlashes(folder)), ec), ec);
    if (ec) return {};
    std::string text = path.lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The image file a script statement names; empty for anything else.
const CGraphicResource* ScriptImage(const CResourceObject& r) {
    const auto* image = dynamic_cast<const CGraphicResource*>(&r);
    return image && r.IsFromScript() && !image->FileName.empty() ? image : nullptr;
}

// Where a script's image file goes, built as the image writer builds it.
std::string ImageOutputPath(const CGraphicResource& image, const CRegenerationRun& run) {
    return ReplacePathPrefix(image.FileName, run.commonFolder, run.outputFolder);
}

// The source files of a run: every file the project's resources come from and every image file a
// script names, and the files between a script and its translated includes. A file is known by its canonical
// path (any letter case, as on Windows) and, while it exists, by its device and inode, so that no spelling of
// a folder or link reaches it.
class CRunSources {
public:
    CRunSources(CResourceStore& store, const std::map<std::string, std::string>& between) {
        for (const auto& [key, path] : store.GetFileNames())
            Add(path);
        for (const auto& [key, path] : between)
            Add(path);
        store.BeginIteration(kImageKinds);
        while (CResourceObject* r = store.GetNextResource())
            if (const CGraphicResource* image = ScriptImage(*r)) Add(image->FileName);
    }
    bool Holds(const std::string& path) const {
        if (m_paths.count(AsciiUpper(CanonicalFolder(path)))) return true;
        struct stat info {};
        return ::stat(ForwardSlashes(path).c_str(), &info) == 0 && m_files.count({info.st_dev, info.st_ino});
    }

private:
    void Add(const std::string& path) {
        m_paths.insert(AsciiUpper(CanonicalFolder(path)));
        struct stat info {};
        if (::stat(ForwardSlashes(path).c_str(), &info) == 0) m_files.insert({info.st_dev, info.st_ino});
    }
    std::set<std::string> m_paths;
    std::set<std::pair<dev_t, ino_t>> m_files;
};

// The Overwrite? walk over everything the run will write. False after Cancel. An output that would
// replace a source of the run is left out without a question.
class COutputPlanner {
public:
    COutputPlanner(const CRunContext& context, CRegenerationRun& run, const CRunSources& sources)
        : m_context(context), m_run(run), m_sources(sources), m_walk(context) {}

    bool PlanFiles(const std::map<std::string, std::string>& files) {
        for (const auto& [key, path] : files) {
            const std::string output = MakeContainedOutputPath(path, m_run.commonFolder, m_run.outputFolder);
            if (output.empty()) continue; // the writers report it and write nothing
            switch (Decide(output)) {
            case COverwriteWalk::Stop:
                return false;
            case COverwriteWalk::Decline:
                m_run.declinedFiles[key] = path;
                m_run.betweenFiles.erase(key);
                break;
            case COverwriteWalk::Write:
                break;
            }
        }
        return true;
    }

    bool PlanImages(CResourceStore& store) {
        store.BeginIteration(kImageKinds);
        while (CResourceObject* r = store.GetNextResource()) {
            const CGraphicResource* image = ScriptImage(*r);
            if (!image ||
                m_run.declinedFiles.count(AsciiUpper(r->GetIdentifier().GetFileName(m_context.Files()))))
                continue;
            switch (Decide(ImageOutputPath(*image, m_run))) {
            case COverwriteWalk::Stop:
                return false;
            case COverwriteWalk::Decline:
                m_run.declinedImages.insert(AsciiUpper(image->FileName));
                break;
            case COverwriteWalk::Write:
                break;
            }
        }
        return true;
    }

private:
    // Each output is asked about once; a second mention takes the first answer.
    COverwriteWalk::Decision Decide(const std::string& output) {
        const std::string key = AsciiUpper(CanonicalFolder(output));
        auto known = m_decided.find(key);
        if (known != m_decided.end()) return known->second;
        COverwriteWalk::Decision decision = COverwriteWalk::Decline;
        if (m_sources.Holds(output))
            m_run.replacingSources.push_back(output);
        else
            decision = m_walk.Decide(output);
        m_decided.emplace(key, decision);
        return decision;
    }

    const CRunContext& m_context;
    CRegenerationRun& m_run;
    const CRunSources& m_sources;
    COverwriteWalk m_walk;
    std::map<std::string, COverwriteWalk::Decision> m_decided;
};

// COM for the plug-in on the thread that runs the export.
class CComScope {
public:
    CComScope() : m_ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~CComScope() {
        if (m_ok) CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    bool m_ok;
};

// The progress of a run over its outputs: a step per file written, and Cancel asked before each one.
class CRunSteps {
public:
    CRunSteps(CAppContext& app, int files) : m_progress(app, IDS_CREATING_OUTPUT_FILES) {
        m_progress.SetRange(files);
    }
    // False once the user asked to stop the run.
    bool Next() {
        m_progress.Step(++m_done);
        m_cancelled = m_cancelled || m_progress.Cancelled();
        return !m_cancelled;
    }
    bool Cancelled() const { return m_cancelled; }
    // Between two slices of work that is no step of its own.
    void Turn() { m_progress.Turn(); }

private:
    CPassProgress m_progress;
    int m_done = 0;
    bool m_cancelled = false;
};

// The script images a run writes.
std::vector<CGraphicResource*> ImagesToWrite(const CRunContext& context, CResourceStore& scripts,
                                             const CRegenerationRun& run) {
    std::vector<CGraphicResource*> images;
    if (!IsSwitchOn(context, switches::RcOutput::Graphics)) return images;
    scripts.BeginIteration(kImageKinds);
    while (CResourceObject* r = scripts.GetNextResource()) {
        auto* image = dynamic_cast<CGraphicResource*>(r);
        if (image && ScriptImage(*r) && !run.declinedImages.count(AsciiUpper(image->FileName)))
            images.push_back(image);
    }
    return images;
}

// The project's resources of scripts (or of modules) that the run writes, gathered into `into`: a walk
// of the whole store, which runs on another thread while the run's dialog turns.
void GatherResources(const CRunContext& context, CProject& project, const CRegenerationRun& run, bool scripts,
                     CResourceStore& into) {
    CPassProgress turning(context.App(), 0);
    std::future<void> gathered = std::async(std::launch::async, [&] {
        project.GetStore().CopyResourcesTo(into, run.declinedFiles, scripts, context.Files());
    });
    turning.TurnUntilReady(gathered);
    gathered.get();
}

void ExportModules(const CRunContext& context, CProject& project, CRegenerationRun& run) {
    CResourceStore modules(project.GetSourceLcid(), true);
    GatherResources(context, project, run, false, modules);
    if (modules.CountResources(RK_ALL) != 0) {
        CComScope com;
        CBinaryBridge bridge(context);
        int failed = 0;
        bridge.ExportFiles(modules, run.commonFolder, run.writeFolder, project.GetTargetLcid(), &failed);
        run.failedFiles += failed;
    }
    modules.DetachAll();
}

// False when the user stopped the run.
bool WriteScripts(const CRunContext& context, CProject& project, CRegenerationRun& run) {
    CResourceStore scripts(project.GetSourceLcid(), true);
    GatherResources(context, project, run, true, scripts);
    const std::vector<CGraphicResource*> images = ImagesToWrite(context, scripts, run);
    CReplaceListSet set(context, &project.GetDatabase(), run.commonFolder);
    // The files between a script and its translated includes are copied too, so that the output's
    // includes reach the translated copies.
    for (const auto& [key, between] : run.betweenFiles)
        if (!run.declinedFiles.count(key)) set.AddFile(between);
    scripts.AddReplacements(set);
    CRunSteps steps(context.App(), static_cast<int>(set.GetFileCount() + images.size()));
    if (run.writeFolder != run.outputFolder) set.SetWriteFolder(run.writeFolder);
    set.WriteFiles(run.outputFolder, [&steps] { return steps.Next(); });
    run.failedFiles += set.GetFailedCount();
    for (CGraphicResource* image : images) {
        if (!steps.Next()) break;
        if (!image->WriteImageFile(context, &project.GetDatabase(), run.commonFolder, run.writeFolder))
            ++run.failedFiles;
    }
    set.ReleasePieces([&steps] { steps.Turn(); });
    scripts.DetachAll();
    return !steps.Cancelled();
}

// One message box for the outputs left out because they would replace sources.
void TellReplacingSources(const CRunContext& context, const std::vector<std::string>& outputs) {
    if (outputs.empty()) return;
    std::string list;
    for (const std::string& path : outputs)
        list += path + "\n";
    const std::string text =
        resmodel::Format(LoadResString(IDS_OUTPUTS_REPLACE_SOURCES).c_str(), list.c_str());
    LogMessage(context, text);
    if (CPrompts* prompts = context.Prompts()) prompts->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// One message box when files could not be written; the Log, which names each, comes forward.
void TellFailedFiles(const CRunContext& context, const CRegenerationRun& run) {
    if (run.failedFiles == 0) return;
    context.App().ShowOutputPane(OutputPane::Log);
    if (CPrompts* prompts = context.Prompts())
        prompts->MessageBox(resmodel::Format(LoadResString(IDS_OUTPUT_FILES_NOT_WRITTEN).c_str(),
                                             run.failedFiles, run.outputFolder.c_str()),
                            MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool IsSameFolder(const std::string& a, const std::string& b) {
    const std::string first = CanonicalFolder(a), second = CanonicalFolder(b);
    return !first.empty() && !second.empty() && AsciiUpper(first) == AsciiUpper(second);
}

std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + '/';
}

void RefuseSourceFolder(const CRunContext& context) {
    if (CPrompts* prompts = context.Prompts())
        prompts->MessageBox(LoadResString(IDS_CANNOT_OVERWRITE_SOURCE_FILES), MB_OK | MB_ICONEXCLAMATION);
}

bool CreateOutputFilesWorker(const CRunContext& context, CProject& project, CRegenerationRun& run) {
    LogMessageId(context, IDS_CREATING_OUTPUT_FILES);
    LogMessage(context, resmodel::Format(LoadResString(IDS_CREATING_FILES_IN_BASE_FOLDER).c_str(),
                                         run.outputFolder.c_str()));
    if (run.writeFolder.empty()) run.writeFolder = run.outputFolder;
    ExportModules(context, project, run);
    return WriteScripts(context, project, run);
}

bool CProject::CreateOutputFiles(const CRunContext& context, const std::string& outputFolder) {
    LoadResources(context);
    CRegenerationRun run;
    // Both walk every text's file of the project: on the worker thread.
    std::vector<std::string> betweenFiles;
    context.App().RunWorkerPass(
        [&] {
            betweenFiles = m_pStore->GetFilesBetween(context.Files());
            run.commonFolder = m_pStore->GetCommonSourceFolder(context.Files(), betweenFiles);
        },
        IDS_WORKING_STATUS);
    run.outputFolder = WithSeparator(outputFolder);
    if (run.outputFolder.empty() || IsSameFolder(run.outputFolder, run.commonFolder)) {
        RefuseSourceFolder(context);
        return false;
    }
    std::map<std::string, std::string> between;
    for (const std::string& path : betweenFiles)
        between.emplace(AsciiUpper(path), path);
    run.betweenFiles = between;
    const CRunSources sources(*m_pStore, between);
    COutputPlanner planner(context, run, sources);
    if (!planner.PlanFiles(m_pStore->GetFileNames()) || !planner.PlanFiles(between)) return false;
    if (IsSwitchOn(context, switches::RcOutput::Graphics) && !planner.PlanImages(*m_pStore)) return false;
    TellReplacingSources(context, run.replacingSources);
    // The outputs take their places only when every one was written: a Cancel leaves the folder as it was.
    CStagedOutput staged(run.outputFolder);
    if (staged.Begin() && IsSwitchOn(context, switches::BinaryOutput::RegenerateInPlace))
        for (const auto& [key, path] : m_pStore->GetFileNames())
            staged.Bring(MakeContainedOutputPath(path, run.commonFolder, run.outputFolder));
    run.writeFolder = staged.GetFolder();
    bool finished = false;
    {
        CPassProgressGuard progress(context.App(), IDS_CREATING_OUTPUT_FILES);
        finished = CreateOutputFilesWorker(context, *this, run);
    }
    if (!finished) {
        staged.Discard();
        LogMessageId(context, IDS_CANCELLED);
        return false;
    }
    for (const std::string& path :
         staged.Commit([&sources](const std::string& p) { return !sources.Holds(p); })) {
        LogMessage(context,
                   resmodel::Format(LoadResString(IDS_OUTPUT_FILE_NOT_OPENED).c_str(), path.c_str()));
        ++run.failedFiles;
    }
    TellFailedFiles(context, run);
    return true;
}
