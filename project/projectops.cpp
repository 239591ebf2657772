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

bool Refuse(const char* message) {
    LogMessage(message);
    return false;
}

// The tests of leverage and glossary collection: a project with source files and, with a valid target,
// the memory's languages; without a target only the source languages must agree.
struct MemoryRefusals {
    const char* empty;
    const char* pairDiffers;
    const char* sourceDiffers;
};
bool MayTakeFrom(const CProject& project, const CLeverageMemory& memory, const MemoryRefusals& refusals) {
    const char* pairDiffers = refusals.pairDiffers;
    const char* sourceDiffers = refusals.sourceDiffers;
    if (project.m_bNoSourceFiles) return Refuse(refusals.empty);
    if (IsValidLocaleId(project.GetTargetLcid())) {
        if (!project.MatchesLanguages(memory.GetSourceLcid(), memory.GetTargetLcid()))
            return Refuse(pairDiffers);
    } else if (memory.GetSourceLcid() != project.GetSourceLcid()) {
        return Refuse(sourceDiffers);
    }
    return true;
}

// Runs a store pass under a progress dialog with Cancel; false, with the Log told, when it was cancelled.
bool RunCancellablePass(UINT statusId, const std::function<bool()>& pass) {
    bool done = false;
    {
        CPassProgressGuard progress(statusId);
        done = pass();
    }
    if (!done) LogMessageId(IDS_CANCELLED);
    return done;
}

} // namespace

bool CProject::AlignFiles(const std::vector<std::string>& files, LCID language,
                          BinaryParseMode languageMode) {
    if (m_bNoSourceFiles) return Refuse("No source files have been read yet - trying to read translations");
    if (files.empty()) return Refuse("Translation file list empty!");
    return AlignWith(files, std::string(), language, languageMode);
}

bool CProject::AlignFile(const std::string& sourceFile, const std::string& translatedFile, LCID language,
                         BinaryParseMode languageMode) {
    if (m_bNoSourceFiles) return Refuse("No source files have been read yet - trying to read translations");
    return AlignWith({translatedFile}, sourceFile, language, languageMode);
}

bool CProject::AlignWith(const std::vector<std::string>& files, const std::string& sourceFile, LCID language,
                         BinaryParseMode languageMode) {
    // The pass takes the translated files' language as the target: without a valid one it would do
    // nothing and report nothing.
    if (!IsValidLocaleId(GetTargetLcid())) {
        LogMessageId(IDS_ALIGN_NEEDS_TARGET_LANGUAGE);
        return false;
    }
    LogMessageId(IDS_READING_TRANSLATED_FILES);
    LogMessageId(IDS_READING_TRANSLATED_FILES_PROGRESS);
    CResourceStore translated(GetTargetLcid(), true);
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CSourceFileParser parser(context, this);
    if (!parser.Run(translated, files, language, languageMode, IDS_PARSING_TRANSLATED_FILES)) return false;
    LoadResources();
    LogMessageId(IDS_MATCHING_SOURCE_AND_TRANSLATION);
    CUpdateList list(context);
    m_pStore->MatchTranslation(translated, list, false, sourceFile);
    LogMessage(resmodel::Format(LoadResString(IDS_TRANSLATIONS_FOUND).c_str(), list.takenOverCount));
    return true;
}

bool CProject::Leverage(CLeverageMemory& memory, bool* cancelled) {
    if (cancelled) *cancelled = false;
    if (!MayTakeFrom(*this, memory,
                     {"Trying to leverage into empty project!",
                      "Project code pages do not correspond to leverage memory!",
                      "Project and leverage memory have different source code pages!"}))
        return false;
    LoadResources();
    LogMessageId(IDS_LEVERAGING_INTO_RESOURCES);
    memory.ResetCounters();
    LogMessageId(IDS_LEVERAGING);
    if (!RunCancellablePass(IDS_LEVERAGING,
                            [&] { return m_pStore->Leverage(memory, memory.GetSourceLcid()); })) {
        if (cancelled) *cancelled = true;
        return false;
    }
    LogMessage(resmodel::Format(LoadResString(IDS_WORDS_AND_COORDINATES_LEVERAGED).c_str(),
                                memory.GetWordsLeveraged(), memory.GetSizesLeveraged()));
    return true;
}

bool CProject::ResetTranslations() {
    LoadResources();
    LogMessageId(IDS_REMOVING_TRANSLATIONS_HEADING);
    LogMessageId(IDS_REMOVING_TRANSLATIONS);
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    m_pStore->BeginIteration(RK_ALL);
    while (CResourceObject* r = m_pStore->GetNextResource())
        r->Untranslate(context);
    return true;
}

bool CProject::PseudoTranslate(CPseudoTrans& translator) {
    LogMessageId(IDS_PSEUDO_TRANSLATING_FILES);
    if (m_bNoSourceFiles) return Refuse("Trying to Pseudo Translate empty project!");
    LoadResources();
    if (translator.createOutput && IsSameFolder(translator.outputFolder, m_pStore->GetCommonSourceFolder())) {
        RefuseSourceFolder();
        return false;
    }
    translator.wordTotal = 0;
    translator.coordinatesChanged = 0;
    if (!RunCancellablePass(IDS_PSEUDO_TRANSLATING, [&] { return m_pStore->PseudoTranslate(translator); }))
        return false;
    if (translator.createOutput) CreateOutputFiles(WithSeparator(translator.outputFolder));
    LogMessage(resmodel::Format(LoadResString(IDS_WORDS_PSEUDO_TRANSLATED).c_str(), translator.wordTotal));
    if (translator.coordinatesChanged != 0)
        LogMessage(resmodel::Format(LoadResString(IDS_PSEUDO_COORDINATES_CHANGED).c_str(),
                                    translator.coordinatesChanged));
    return true;
}

bool CProject::CheckQuality(CQA& settings) {
    if (m_bNoSourceFiles) return Refuse("Trying to do QA on empty project!");
    LogMessageId(IDS_QUALITY_ASSURANCE);
    LogMessageId(IDS_PERFORMING_QUALITY_CHECK);
    LoadResources();
    CAppContext* app = AfxGetAppContext();
    {
        CWaitCursorGuard wait;
        settings.Context().QaCounters() = CQaCounters();
        if (COutputSink* output = app->GetOutputSink()) output->Clear(OutputPane::QaErrors);
        m_pStore->CheckQuality(settings);
        app->ShowOutputPane(OutputPane::QaErrors);
    }
    return true;
}

bool CProject::CollectGlossary(CGlossary& glossary) {
    if (!MayTakeFrom(*this, glossary,
                     {"Trying to generate glossary from empty project!",
                      "Project code pages do not correspond to glossary!",
                      "Project and glossary have different source code pages!"}))
        return false;
    LoadResources();
    LogMessageId(IDS_GENERATING_GLOSSARY);
    LogMessageId(IDS_COLLECTING_GLOSSARY_TERMS);
    CResourceStore& store = *m_pStore;
    AfxGetAppContext()->RunWorkerPass([&store, &glossary] { store.BuildLeverageMemory(glossary); },
                                      IDS_COLLECTING_GLOSSARY_TERMS);
    return true;
}
