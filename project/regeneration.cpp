#include "project/regeneration.h"

#include <filesystem>

#include "model/graphicresource.h"
#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "model/settingswitches.h"
#include "parsing/binary/binarybridge.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/replacelist.h"
#include "platform/com/com.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/overwritequestion.h"
#include "project/project.h"
#include "resources/stringids.h"

namespace fs = std::filesystem;

namespace {

// Bitmaps, cursors and icons, conditional ones included.
constexpr std::uint32_t kImageKinds = RK_BITMAPS | RK_CURSORS | RK_ICONS | RK_CONDITIONAL;

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::string CanonicalFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::error_code ec;
    fs::path path = fs::weakly_canonical(fs::absolute(fs::path(folder), ec), ec);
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

// The Overwrite? walk over everything the run will write. False after Cancel.
class COutputPlanner {
public:
    explicit COutputPlanner(CRegenerationRun& run) : m_run(run) {}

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
            if (!image || m_run.declinedFiles.count(UpperAscii(r->GetIdentifier().GetFileName()))) continue;
            switch (Decide(ImageOutputPath(*image, m_run))) {
            case COverwriteWalk::Stop:
                return false;
            case COverwriteWalk::Decline:
                m_run.declinedImages.insert(UpperAscii(image->FileName));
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
        const std::string key = UpperAscii(CanonicalFolder(output));
        auto known = m_decided.find(key);
        if (known != m_decided.end()) return known->second;
        const COverwriteWalk::Decision decision = m_walk.Decide(output);
        m_decided.emplace(key, decision);
        return decision;
    }

    CRegenerationRun& m_run;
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

void ExportModules(CProject& project, const CRegenerationRun& run) {
    CResourceStore modules(project.GetSourceLcid(), true);
    project.GetStore().CopyResourcesTo(modules, run.declinedFiles, false);
    if (modules.CountResources(RK_ALL) != 0) {
        CComScope com;
        CBinaryBridge bridge;
        bridge.ExportFiles(modules, run.commonFolder, run.outputFolder, project.GetTargetLcid());
    }
    modules.DetachAll();
}

void WriteScripts(CProject& project, const CRegenerationRun& run) {
    CResourceStore scripts(project.GetSourceLcid(), true);
    project.GetStore().CopyResourcesTo(scripts, run.declinedFiles, true);
    {
        CReplaceListSet set(&project.GetDatabase(), run.commonFolder);
        // The files between a script and its translated includes are copied too, so that the output's
        // includes reach the translated copies.
        for (const auto& [key, between] : run.betweenFiles)
            set.AddFile(between);
        scripts.AddReplacements(set);
        set.WriteFiles(run.outputFolder);
    }
    if (IsSwitchOn(switches::RcOutput::Graphics)) {
        scripts.BeginIteration(kImageKinds);
        while (CResourceObject* r = scripts.GetNextResource()) {
            auto* image = dynamic_cast<CGraphicResource*>(r);
            if (!image || !ScriptImage(*r) || run.declinedImages.count(UpperAscii(image->FileName))) continue;
            image->WriteImageFile(&project.GetDatabase(), run.commonFolder, run.outputFolder);
        }
    }
    scripts.DetachAll();
}

} // namespace

bool IsSameFolder(const std::string& a, const std::string& b) {
    const std::string first = CanonicalFolder(a), second = CanonicalFolder(b);
    return !first.empty() && !second.empty() && UpperAscii(first) == UpperAscii(second);
}

std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + '/';
}

void RefuseSourceFolder() {
    if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
        prompts->MessageBox(LoadResString(IDS_CANNOT_OVERWRITE_SOURCE_FILES), MB_OK | MB_ICONEXCLAMATION);
}

void CreateOutputFilesWorker(CProject& project, const CRegenerationRun& run) {
    LogMessageId(IDS_CREATING_OUTPUT_FILES);
    LogMessage(
        resmodel::Format(LoadResString(IDS_CREATING_FILES_IN_BASE_FOLDER).c_str(), run.outputFolder.c_str()));
    ExportModules(project, run);
    WriteScripts(project, run);
}

bool CProject::CreateOutputFiles(const std::string& outputFolder) {
    LoadResources();
    CRegenerationRun run;
    run.commonFolder = m_pStore->GetCommonSourceFolder();
    run.outputFolder = WithSeparator(outputFolder);
    if (run.outputFolder.empty() || IsSameFolder(run.outputFolder, run.commonFolder)) {
        RefuseSourceFolder();
        return false;
    }
    std::map<std::string, std::string> between;
    for (const std::string& path : m_pStore->GetFilesBetween())
        between.emplace(UpperAscii(path), path);
    run.betweenFiles = between;
    COutputPlanner planner(run);
    if (!planner.PlanFiles(m_pStore->GetFileNames()) || !planner.PlanFiles(between)) return false;
    if (IsSwitchOn(switches::RcOutput::Graphics) && !planner.PlanImages(*m_pStore)) return false;
    AfxGetAppContext()->RunWorkerPass([this, &run] { CreateOutputFilesWorker(*this, run); },
                                      IDS_CREATING_OUTPUT_FILES);
    return true;
}
