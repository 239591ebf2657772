// The whole-project operations that change or check translations: alignment with translated files,
// leverage, reset, pseudo-translation, quality assurance and glossary collection. Update is in
// projectupdate.cpp, the regeneration run in regeneration.cpp.
#include <functional>

#include "model/logging.h"
#include "model/qacounters.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/textfuncs.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/parsedriver.h"
#include "project/project.h"
#include "project/pseudotrans.h"
#include "project/regeneration.h"
#include "resources/stringids.h"

namespace {

// The result is false whatever the message, so a caller can log the reason and leave in one return
// statement.
bool Refuse(const CRunContext& run, const char* message) {
    LogMessage(run, message);
    return false;
}

// The tests of leverage and glossary collection: a project with source files and, with a valid target,
// the memory's languages; without a target only the source languages must agree.
struct MemoryRefusals {
    // Logged when the project has no source files; this test comes first, so no language is
    // compared for an empty project.
    const char* empty;
    // Logged when the project has a valid target and MatchesLanguages rejects the memory's source
    // and target.
    const char* pairDiffers;
    // Logged only for a project without a valid target, when the two source languages differ.
    const char* sourceDiffers;
};
bool MayTakeFrom(const CRunContext& run, const CProject& project, const CLeverageMemory& memory,
                 const MemoryRefusals& refusals) {
    const char* pairDiffers = refusals.pairDiffers;
    const char* sourceDiffers = refusals.sourceDiffers;
    if (project.m_bNoSourceFiles) return Refuse(run, refusals.empty);
    // The project's target decides how strict the test is. For example, a project with source 1033
    // and no valid target accepts a memory of 1033 to 1036, because the memory's target is not
    // looked at; once the project has a target, both languages go into the comparison.
    if (IsValidLocaleId(project.GetTargetLcid())) {
        if (!project.MatchesLanguages(memory.GetSourceLcid(), memory.GetTargetLcid()))
            return Refuse(run, pairDiffers);
    } else if (memory.GetSourceLcid() != project.GetSourceLcid()) {
        return Refuse(run, sourceDiffers);
    }
    return true;
}

// Runs a store pass under a progress dialog with Cancel; false, with the Log told, when it was cancelled.
bool RunCancellablePass(const CRunContext& run, UINT statusId, const std::function<bool()>& pass) {
    bool done = false;
    {
        // The guard lives in this inner block so that its destructor has run before the
        // cancellation is logged below.
        CPassProgressGuard progress(run.App(), statusId);
        done = pass();
    }
    // A pass has only its bool to report with, so every false it returns is logged as a
    // cancellation.
    if (!done) LogMessageId(run, IDS_CANCELLED);
    return done;
}

} // namespace

// Aligns against the whole project: the empty source file name handed to AlignWith stands for no
// particular file.
bool CProject::AlignFiles(const CRunContext& run, const std::vector<std::string>& files, LCID language,
                          BinaryParseMode languageMode) {
    if (m_bNoSourceFiles)
        return Refuse(run, "No source files have been read yet - trying to read translations");
    if (files.empty()) return Refuse(run, "Translation file list empty!");
    return AlignWith(run, files, std::string(), language, languageMode);
}

// Aligns one translated file with one named source file, which AlignWith passes on to the
// matching.
bool CProject::AlignFile(const CRunContext& run, const std::string& sourceFile,
                         const std::string& translatedFile, LCID language, BinaryParseMode languageMode) {
    if (m_bNoSourceFiles)
        return Refuse(run, "No source files have been read yet - trying to read translations");
    return AlignWith(run, {translatedFile}, sourceFile, language, languageMode);
}

// Parses the translated files into a store of their own, then matches that store against the
// project's. Both callers have already refused a project without source files.
bool CProject::AlignWith(const CRunContext& run, const std::vector<std::string>& files,
                         const std::string& sourceFile, LCID language, BinaryParseMode languageMode) {
    // The pass takes the translated files' language as the target: without a valid one it would do
    // nothing and report nothing.
    if (!IsValidLocaleId(GetTargetLcid())) {
        LogMessageId(run, IDS_ALIGN_NEEDS_TARGET_LANGUAGE);
        return false;
    }
    LogMessageId(run, IDS_READING_TRANSLATED_FILES);
    LogMessageId(run, IDS_READING_TRANSLATED_FILES_PROGRESS);
    // This store lives only for the call. It is built with the target language, since its texts
    // are translations, where Update builds its new store with the source language.
    CResourceStore translated(GetTargetLcid(), true);
    CSourceFileParser parser(run, this);
    // A failed parse returns before the matching starts, so no translation is taken over from a
    // partly read set of files.
    if (!parser.Run(translated, files, language, languageMode, IDS_PARSING_TRANSLATED_FILES)) return false;
    LoadResources(run);
    LogMessageId(run, IDS_MATCHING_SOURCE_AND_TRANSLATION);
    CUpdateList list(run);
    m_pStore->MatchTranslation(run, translated, list, false, sourceFile);
    // The count is read from the update list, which the matching was given to fill, so this line
    // has to follow MatchTranslation.
    LogMessage(run, resmodel::Format(LoadResString(IDS_TRANSLATIONS_FOUND).c_str(), list.takenOverCount));
    return true;
}

// False means either a refusal or a cancellation; a caller that must tell them apart passes
// `cancelled`, which is true only for the latter. It is cleared first, so a refusal never leaves
// an old value in it.
bool CProject::Leverage(const CRunContext& run, CLeverageMemory& memory, bool* cancelled) {
    if (cancelled) *cancelled = false;
    if (!MayTakeFrom(run, *this, memory,
                     {"Trying to leverage into empty project!",
                      "Project code pages do not correspond to leverage memory!",
                      "Project and leverage memory have different source code pages!"}))
        return false;
    // Update relies on this call to have the editors store their pending edits; it stands before
    // the pass so that the pass meets those texts too.
    LoadResources(run);
    LogMessageId(run, IDS_LEVERAGING_INTO_RESOURCES);
    // The memory belongs to the caller and may have served an earlier run; without the reset the
    // totals logged at the end would include that run's.
    memory.ResetCounters();
    LogMessageId(run, IDS_LEVERAGING);
    if (!RunCancellablePass(run, IDS_LEVERAGING,
                            [&] { return m_pStore->Leverage(run, memory, memory.GetSourceLcid()); })) {
        if (cancelled) *cancelled = true;
        return false;
    }
    LogMessage(run, resmodel::Format(LoadResString(IDS_WORDS_AND_COORDINATES_LEVERAGED).c_str(),
                                     memory.GetWordsLeveraged(), memory.GetSizesLeveraged()));
    return true;
}

bool CProject::ResetTranslations(const CRunContext& run) {
    LoadResources(run);
    LogMessageId(run, IDS_REMOVING_TRANSLATIONS_HEADING);
    LogMessageId(run, IDS_REMOVING_TRANSLATIONS);
    // The store keeps the position of the walk itself, so BeginIteration must come before the
    // first GetNextResource, and a null pointer ends the loop. An empty store simply runs it zero
    // times.
    m_pStore->BeginIteration(RK_ALL);
    while (CResourceObject* r = m_pStore->GetNextResource())
        r->Untranslate(run);
    return true;
}

bool CProject::PseudoTranslate(const CRunContext& run, CPseudoTrans& translator) {
    LogMessageId(run, IDS_PSEUDO_TRANSLATING_FILES);
    if (m_bNoSourceFiles) return Refuse(run, "Trying to Pseudo Translate empty project!");
    LoadResources(run);
    // Tested before the pass, so a refused output folder leaves the texts without
    // pseudo-translation. The folder matters only when output files are wanted.
    if (translator.createOutput &&
        IsSameFolder(translator.outputFolder, m_pStore->GetCommonSourceFolder(run.Files()))) {
        RefuseSourceFolder(run);
        return false;
    }
    // The translator comes from the caller, so both totals start from zero for the messages below
    // to describe this run alone.
    translator.wordTotal = 0;
    translator.coordinatesChanged = 0;
    if (!RunCancellablePass(run, IDS_PSEUDO_TRANSLATING,
                            [&] { return m_pStore->PseudoTranslate(run, translator); }))
        return false;
    // Reached only after a complete pass: a cancelled one writes no output files.
    if (translator.createOutput) CreateOutputFiles(run, WithSeparator(translator.outputFolder));
    LogMessage(run,
               resmodel::Format(LoadResString(IDS_WORDS_PSEUDO_TRANSLATED).c_str(), translator.wordTotal));
    if (translator.coordinatesChanged != 0)
        LogMessage(run, resmodel::Format(LoadResString(IDS_PSEUDO_COORDINATES_CHANGED).c_str(),
                                         translator.coordinatesChanged));
    return true;
}

bool CProject::CheckQuality(const CRunContext& run, CQA& settings) {
    if (m_bNoSourceFiles) return Refuse(run, "Trying to do QA on empty project!");
    LogMessageId(run, IDS_QUALITY_ASSURANCE);
    LogMessageId(run, IDS_PERFORMING_QUALITY_CHECK);
    LoadResources(run);
    CWaitCursorGuard wait(run.App());
    // The findings go where the checker's context sends them (the QA pane may hold them back until
    // the check is complete): the pane is cleared there too.
    CQaCounters& counters = settings.Context().QaCounters();
    // `counters` is a reference into the checker's context, so the assignment below clears the
    // real counters; this copy is what a cancelled check puts back.
    const CQaCounters before = counters;
    counters = CQaCounters();
    // A context may have no output sink; the check then runs without clearing a pane.
    if (COutputSink* output = settings.Context().Output()) output->Clear(OutputPane::QaErrors);
    if (!RunCancellablePass(run, IDS_PERFORMING_QUALITY_CHECK,
                            [&] { return m_pStore->CheckQuality(settings); })) {
        counters = before;
        return false;
    }
    // The pane is brought up only for a completed check, and through `run`, not through the
    // checker's context.
    run.App().ShowOutputPane(OutputPane::QaErrors);
    return true;
}

// The glossary goes through the same language tests as a leverage memory, with messages of its
// own.
bool CProject::CollectGlossary(const CRunContext& run, CGlossary& glossary) {
    if (!MayTakeFrom(run, *this, glossary,
                     {"Trying to generate glossary from empty project!",
                      "Project code pages do not correspond to glossary!",
                      "Project and glossary have different source code pages!"}))
        return false;
    LoadResources(run);
    LogMessageId(run, IDS_GENERATING_GLOSSARY);
    LogMessageId(run, IDS_COLLECTING_GLOSSARY_TERMS);
    CResourceStore& store = *m_pStore;
    // This pass returns nothing and has no cancelled branch, unlike the leverage pass. The lambda
    // holds references only, so the store, the glossary and the run context must outlive it.
    run.App().RunWorkerPass([&run, &store, &glossary] { store.BuildLeverageMemory(run, glossary); },
                            IDS_COLLECTING_GLOSSARY_TERMS);
    return true;
}
