// CProject::Update: new versions of the source files take over the project's translations, and the
// word-count report of the update.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/textfuncs.h"
#include "model/update.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/identifiergroups.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/processors.h"
#include "platform/core/resstrings.h"
#include "project/leveragememory.h"
#include "project/parsedriver.h"
#include "project/project.h"
#include "resources/stringids.h"

namespace {

// Every kind but the images, the conditional resources apart.
constexpr std::uint32_t kTextKinds = 0xEC7F;

bool IsImageKind(int kind) {
    return kind == TypeBitmap || kind == TypeCursor || kind == TypeIcon;
}

// Images and user resources read from modules keep the numbers the update pass gave them: the data
// stored for them is keyed by (kind, number).
bool KeepsItsNumber(const CResourceObject& r) {
    return IsImageKind(r.GetTypeCode()) || (r.GetTypeCode() == TypeUserResource && !r.IsFromScript());
}

// The files of `old` that have no file of the same name (folder and case ignored) in `fresh`.
std::vector<std::string> FilesWithoutNewVersion(const CResourceStore& old, const CResourceStore& fresh) {
    std::set<std::string> freshNames;
    for (const auto& [key, path] : fresh.GetFileNames())
        freshNames.insert(AsciiUpper(GetFileNamePart(path)));
    std::vector<std::string> dropped;
    for (const auto& [key, path] : old.GetFileNames())
        if (!freshNames.count(AsciiUpper(GetFileNamePart(path)))) dropped.push_back(path);
    return dropped;
}

// Asks before the update drops files with their translations; true to go on.
bool ConfirmDroppedFiles(const CRunContext& run, const std::vector<std::string>& dropped) {
    if (dropped.empty()) return true;
    std::string list;
    for (const std::string& path : dropped)
        list += path + "\n";
    CPrompts* prompts = run.Prompts();
    if (!prompts) return false;
    const std::string question =
        resmodel::Format(LoadResString(IDS_UPDATE_DROPS_FILES).c_str(), list.c_str());
    return prompts->MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The test the update pass makes before it changes anything: the new store can take the previous
// version's translations.
bool LanguagesFit(const CResourceStore& fresh, const CResourceStore& old) {
    if (fresh.GetSourceLcid() != old.GetSourceLcid()) return false;
    if (!IsValidLocaleId(old.GetTargetLcid())) return false;
    return !IsValidLocaleId(fresh.GetTargetLcid()) || fresh.GetTargetLcid() == old.GetTargetLcid();
}

// The numbering after an update: the resources of modules, then those of scripts, each group's main
// lists before its conditional list. Images and binary user resources keep the numbers the update
// pass gave them; one the pass left without a number (its kind's update switch off, or Locked) gets the
// next one, so that every (kind, number) stays unique. The walk turns the command's progress between
// resources.
void RenumberUpdated(CProjectDatabase& database, CResourceStore& store, CPassProgress& progress) {
    database.BeginUpdate();
    auto number = [&](CResourceObject* r, bool conditional) {
        database.AddResource(*r, conditional);
        r->SetModified(false);
        progress.TurnInWalk();
    };
    for (bool fromScript : {false, true}) {
        store.BeginIteration(kTextKinds);
        while (CResourceObject* r = store.GetNextResource())
            if (r->IsFromScript() == fromScript && !KeepsItsNumber(*r)) number(r, false);
        for (CResourceObject* r : store.GetConditional())
            if (r->IsFromScript() == fromScript && !KeepsItsNumber(*r)) number(r, true);
    }
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource())
        if (KeepsItsNumber(*r) && r->GetNumber() < 0) {
            database.AddResource(*r, r->GetConditional() != 0);
            progress.TurnInWalk();
        }
    database.CommitUpdate();
    database.EndUpdate();
}

// The temporary leverage memory of one update: a file of its own in the temporary folder, removed with
// the memory. Its file is started on the thread that fills it, not flushed to the disk and not written
// back: a flush can take the better part of a second on a busy disk, which the update must not wait
// for.
class CTemporaryMemory {
public:
    CTemporaryMemory(const CRunContext& run, LCID sourceLcid, LCID targetLcid)
        : m_files(run.Files()), m_path(MakeTempFileName()), m_memory(std::make_unique<CLeverageMemory>()) {
        m_memory->SetLanguages(sourceLcid, targetLcid);
    }
    ~CTemporaryMemory() {
        if (m_memory) m_memory->LeaveFile();
        if (!m_path.empty()) {
            std::error_code ec;
            std::filesystem::remove(m_path, ec);
        }
    }
    CTemporaryMemory(const CTemporaryMemory&) = delete;
    CTemporaryMemory& operator=(const CTemporaryMemory&) = delete;

    // Whether a file could be named for the memory (the system names it; no failure is reported).
    bool HasFile() const { return !m_path.empty(); }
    // Starts the memory's file; false with the message kept for Error.
    bool CreateFile() { return m_memory->CreateTemporary(m_path, m_files, m_error); }
    const std::string& Error() const { return m_error; }
    CLeverageMemory& Get() { return *m_memory; }
    // Frees the memory, its units and its tables, on a thread of its own (a large project's take a while
    // to free); it is not used again.
    std::future<void> ReleaseAside() {
        m_memory->LeaveFile();
        return std::async(std::launch::async, [memory = std::move(m_memory)]() mutable { memory.reset(); });
    }

private:
    CFileTable& m_files;
    std::string m_path;
    std::string m_error;
    std::unique_ptr<CLeverageMemory> m_memory;
};

// The filling of an update's leverage memory from the project's texts, on a thread of its own, once it
// started the memory's file. It stops when it is destroyed before it ended; Wait waits for its end behind
// a progress dialog whose Cancel stops it.
class CMemoryFill {
public:
    CMemoryFill(CResourceStore& store, CTemporaryMemory& memory)
        : m_thread([this, &store, &memory] {
              const bool created = memory.CreateFile();
              const bool complete = created && store.FillLeverageMemory(memory.Get(), m_stop);
              const std::lock_guard<std::mutex> lock(m_mutex);
              m_created = created;
              m_complete = complete;
              m_ended = true;
              m_endedChanged.notify_all();
          }) {}
    ~CMemoryFill() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    CMemoryFill(const CMemoryFill&) = delete;
    CMemoryFill& operator=(const CMemoryFill&) = delete;

    // True once the memory holds every text; false when its file could not be started (Created) or the
    // user cancelled while it filled.
    bool Wait(const CRunContext& run) {
        const bool cancelled = run.App().RunCancellableWorkerPass(
            [this, &run] {
                const CProgressSink* progress = run.App().GetProgress();
                std::unique_lock<std::mutex> lock(m_mutex);
                while (!m_endedChanged.wait_for(lock, kCancelLook, [this] { return m_ended; }))
                    if (progress && progress->IsCancelled()) m_stop = true;
            },
            IDS_BUILDING_LEVERAGE_MEMORY);
        m_thread.join();
        return m_complete && !cancelled;
    }
    // Whether the memory's file was started, once Wait returned.
    bool Created() const { return m_created; }

private:
    // How often the wait looks at the dialog's Cancel.
    static constexpr auto kCancelLook = std::chrono::milliseconds(10);
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_endedChanged;
    bool m_ended = false;
    bool m_created = false;
    bool m_complete = false;
    std::thread m_thread; // last: it starts once the rest is made
};

// The helper threads of the comparison: one for each processor besides the window's, a few at most.
constexpr int kMostComparisonHelpers = 6;

int ComparisonHelpers() {
    return std::clamp(UsableProcessors() - 1, 0, kMostComparisonHelpers);
}

std::uint32_t Difference(std::uint32_t a, std::uint32_t b) {
    return a > b ? a - b : 0;
}

std::uint32_t Percent(std::uint32_t part, std::uint32_t whole) {
    return whole == 0 ? 100u : std::uint32_t(std::uint64_t(part) * 100u / whole);
}

} // namespace

bool CProject::Update(const CRunContext& run, const std::vector<std::string>& files, LCID language,
                      BinaryParseMode languageMode) {
    if (m_bNoSourceFiles) return LogMessage(run, "Trying to update with an empty project!"), false;
    if (files.empty()) return LogMessage(run, "File list empty!"), false;
    LogMessageId(run, IDS_UPDATING_HEADING);

    // The editors store their pending edits before the project's texts go into the memory.
    LoadResources(run);
    CTemporaryMemory memory(run, GetSourceLcid(), GetTargetLcid());
    if (!memory.HasFile()) return false;
    CLeverageMemory& leverage = memory.Get();
    CResourceStore& current = *m_pStore;
    // The memory of the project's texts fills beside the read of the new version, and the project's
    // resources are grouped for the comparison beside both; they only read the project's store. Every
    // way out before the wait stops them.
    CMemoryFill fill(current, memory);
    std::optional<CGroupsAhead> oldGroups(std::in_place, current);

    auto fresh = std::make_unique<CResourceStore>(GetSourceLcid(), true);
    CSourceFileParser parser(run, this);
    if (!parser.Run(*fresh, files, language, languageMode, IDS_PARSING_NEW_SOURCE_FILES)) return false;
    // The new version's resources are grouped while the update goes on to their turns.
    std::optional<CGroupsAhead> freshGroups(std::in_place, *fresh);
    if (!LanguagesFit(*fresh, *m_pStore)) {
        LogMessageId(run, IDS_UPDATE_LANGUAGES_DO_NOT_FIT);
        return false;
    }
    if (!ConfirmDroppedFiles(run, FilesWithoutNewVersion(*m_pStore, *fresh))) return false;

    // The fill started with the memory's file: one that could not be started ends the update here.
    const bool filled = fill.Wait(run);
    if (!fill.Created()) {
        LogMessage(run, memory.Error());
        return false;
    }
    LogMessageId(run, IDS_BUILDING_LEVERAGE_MEMORY);
    if (!filled) {
        LogMessageId(run, IDS_CANCELLED);
        return false;
    }
    LogMessage(run,
               resmodel::Format(LoadResString(IDS_UNITS_ADDED_TO_MEMORY).c_str(), leverage.GetUnitsAdded()));
    CUpdate update(run, &leverage);
    update.sharing.helpers = ComparisonHelpers();

    LogMessageId(run, IDS_UPDATING_STORE);
    // The new images the update numbers, and the renumbering after it, report in the update's context.
    const CProjectDatabase::CReportScope reports(*m_pDatabase, run);
    m_pDatabase->BeginUpdate();
    CPassProgress progress(run.App(), 0);
    // A Cancel pressed until the new store replaces the project's (a last look after the comparison)
    // ends the update with the project's store as it was; the new one goes. Once the comparison handed
    // data of the previous version over, it can no longer be taken back.
    const bool updated = fresh->UpdateFrom(run, current, update, &*freshGroups, &*oldGroups);
    // The groups of kinds whose update is off may still be in the making: they stop before the stores
    // are numbered, replaced and freed.
    freshGroups.reset();
    oldGroups.reset();
    if (!updated || (!update.handedOver && progress.Cancelled())) {
        LogMessageId(run, IDS_CANCELLED);
        return false;
    }
    progress.WithdrawCancel();
    // The previous store is freed on a thread of its own while the new one is numbered and counted,
    // and so is the update's memory once the report is written; the update ends when both are gone, the
    // window handling its events while it waits (a large store takes longer to free than the count
    // takes). Left early, the future's end waits for it.
    std::future<void> released = std::async(
        std::launch::async, [previous = std::exchange(m_pStore, nullptr)]() mutable { previous.reset(); });
    ReplaceStore(std::move(fresh));
    // The words of the texts taken over are counted on a thread of their own meanwhile: the numbering
    // and the index read the texts but change none.
    std::future<void> carried = std::async(std::launch::async, [&update] { update.CountCarried(); });
    // The numbering and the filter index read every resource of the new store: the window handles
    // its events between them.
    RenumberUpdated(*m_pDatabase, *m_pStore, progress);
    RefreshFilterIndex(&progress);

    progress.TurnUntilReady(carried);
    carried.get();
    ReportUpdateWordCounts(run, update, leverage);
    const std::future<void> emptied = memory.ReleaseAside();
    progress.TurnUntilReady(released);
    progress.TurnUntilReady(emptied);
    m_bModified = true;
    m_bStoragePending = true;
    return true;
}

void CProject::ReportUpdateWordCounts(const CRunContext& run, CUpdate& update, CLeverageMemory& memory) {
    update.CountCarried();
    LogMessageId(run, IDS_WORD_COUNTING);
    CWordCountMap counts(run.Files());
    m_pStore->CountWords(run, counts);
    LogMessageId(run, IDS_UPDATE_WORD_COUNT_REPORT);
    LogMessage(run, "\nTotal\tUpd\tNew\tLev\t% Trans\tFilename\n");
    LogMessage(run, "---------\t-------\t-------\t-------\t------------\t--------------------");

    std::uint32_t sumTotal = 0, sumUpdated = 0, sumNew = 0, sumLeveraged = 0, files = 0;
    for (const auto& [key, unit] : counts) {
        if (unit.fileName.empty()) continue;
        const std::uint32_t total = std::uint32_t(std::max(unit.sourceWords, 0));
        const std::uint32_t translated = std::uint32_t(std::max(unit.translatedSourceWords, 0));
        std::uint32_t updated = 0, fresh = total, leveraged = translated;
        auto carried = update.wordCounts.find(key);
        if (carried != update.wordCounts.end()) {
            updated = std::uint32_t(std::max(carried->second.translatedSourceWords, 0));
            fresh = Difference(total, std::uint32_t(std::max(carried->second.sourceWords, 0)));
            leveraged = Difference(translated, updated);
        }
        LogMessage(run, resmodel::Format("%u\t%u\t%u\t%u\t%u %%\t%s\n", total, updated, fresh, leveraged,
                                         Percent(translated, total), unit.fileName.c_str()));
        sumTotal += total;
        sumUpdated += updated;
        sumNew += fresh;
        sumLeveraged += leveraged;
        ++files;
    }
    for (const auto& [key, path] : m_pStore->GetFileNames()) {
        if (counts.count(key)) continue;
        LogMessage(run, resmodel::Format("0\t0\t0\t0\t100 %%\t%s\n", path.c_str()));
        ++files;
    }
    const std::uint32_t done = sumLeveraged + sumUpdated;
    LogMessage(run, std::string(60, '-'));
    LogMessage(run, resmodel::Format("%u\t%u\t%u\t%u\t%u %%\t%u Source Files Listed\n\n", sumTotal,
                                     sumUpdated, sumNew, sumLeveraged, Percent(done, sumTotal), files));
    LogMessage(run, resmodel::Format("%u out of the %u New Words were Leveraged.", sumLeveraged, sumNew));
    LogMessage(run, resmodel::Format("%u out of %u Words Updated/Leveraged in total.", done, sumTotal));
    LogMessage(run, resmodel::Format("%u Words remain Not Translated or Same as Source Text.",
                                     Difference(sumTotal, done)));
    LogMessage(run, resmodel::Format(LoadResString(IDS_SOURCE_FILES_LISTED).c_str(), int(files)));
    LogMessage(
        run, resmodel::Format("%u Coordinates Updated", std::uint32_t(std::max(update.coordinateCount, 0))));
    LogMessage(run, resmodel::Format("%u Width Coordinates Leveraged",
                                     std::uint32_t(std::max(memory.GetSizesLeveraged(), 0))));
    update.wordCounts.clear();
}
