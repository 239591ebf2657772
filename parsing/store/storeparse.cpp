// The entry of a script parse into the store.
#include "model/logging.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/resstrings.h"

#include "parsing/store/rcresourceparser.h"
#include "resources/stringids.h"

// Runs one script through a parser that feeds this store, and returns true only if the parse ran
// to completion. State from an earlier parse is cleared first. The normal path and each handler
// then call the same clean-up before anything is reported, so no building state carries over into
// the next script.
bool CResourceStore::ParseRCFile(const std::string& path) {
    m_pCurrent = m_pConditionalCopy = m_pSavedCurrent = m_pSavedConditionalCopy = nullptr;
    m_savedCopies.clear();
    m_savedCurrents.clear();
    m_buildingKind = TypeNone;
    m_bInactiveBranch = false;
    RegisterSourceFile(path);
    bool complete = false;
    // The defines pointer must be cleared here because it points into the parser, a local of the
    // try block.
    auto finish = [&] {
        RemoveConditionalDuplicates();
        m_pActiveDefines = nullptr;
        m_pCurrent = m_pConditionalCopy = m_pSavedCurrent = m_pSavedConditionalCopy = nullptr;
        m_buildingKind = TypeNone;
        m_bInactiveBranch = false;
    };
    try {
        CRCResourceParser parser(path, int(m_sourceLcid), *this, true);
        m_pActiveDefines = &parser.GetDefines();
        // Completeness is asked only after Parse succeeds; either one being false leads to the
        // final note.
        complete = parser.Parse() && parser.IsParseComplete();
        finish();
    } catch (const CParseKitException& e) {
        finish();
        ReportParseError(resmodel::Format(LoadResString(IDS_PARSE_ERROR_PARSING_NOT_COMPLETED).c_str(), e.GetText().c_str(), path.c_str()), sevNote);
        return false;
    } catch (const CParseFileException& e) {
        finish();
        const std::string text = e.GetErrorText();
        // An exception without text still fails the parse, but silently.
        if (!text.empty())
            ReportParseError(resmodel::Format(LoadResString(IDS_FILE_ERROR_PARSING_NOT_COMPLETED).c_str(), text.c_str(), path.c_str()), sevNote);
        return false;
    } catch (const std::exception& e) {
        finish();
        // Caps the message at 511 characters: one of 600 loses its last 89.
        const std::string text = std::string(e.what()).substr(0, 511);
        if (!text.empty())
            ReportParseError(resmodel::Format(LoadResString(IDS_FILE_ERROR_PARSING_NOT_COMPLETED).c_str(), text.c_str(), path.c_str()), sevNote);
        return false;
    }
    // Reached only when nothing was thrown, since every handler returns.
    if (!complete) ReportParseError(resmodel::Format(LoadResString(IDS_PARSING_NOT_COMPLETED).c_str(), path.c_str()), sevNote);
    return complete;
}
