#pragma once
// The search and replace of Find & Replace over the open project's resources in memory (so unsaved
// edits are searched). The request names the resource kinds as the dialog's check list gives them (type
// codes as "%2ld" joined by ","), the text to find (UTF-8), where to look (source texts, or the targets of
// translated texts) and whether hotkey markers are ignored. A text matches when it holds the find text as
// a substring, without regard to case, compared as Unicode decoded with the text's own language.
//
// Replacement is made in targets only: a Locked text is never changed; Replace All skips Finalized texts;
// an interactive run asks the prompt about every other match. A replacement the target's code page cannot
// hold is not stored. Every match gives one result row carrying the key of its resource and item.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/resourcekey.h"
#include "platform/core/appcontext.h"
#include "platform/core/win32types.h"

class CResourceObject;
class CResourceStore;
class CRunContext;
class CTransPiece;
class IProjectStorage;

// Where the dialog looks.
enum FindLookIn : int { LookInSource = 0, LookInTarget = 1 };
// The dialog's option value: set, single '&' hotkey markers are skipped ("&&" stays a literal '&').
enum FindOption : int { FindOptionNone = 0, FindOptionIgnoreHotkeys = 1 };

enum class ReplaceMode { Interactive, All };

struct CFindRequest {
    std::string types;       // type codes as the check list gives them
    std::string findText;    // UTF-8
    std::string replaceText; // UTF-8
    int lookIn = LookInSource;
    int option = FindOptionNone;
};

// The type codes of a types text (values that are not numbers are ignored).
std::set<int> ParseFindTypes(const std::string& types);

// What the translator answers for one match of an interactive run.
class IReplacePrompt {
public:
    enum Answer { AnswerReplace, AnswerFindNext, AnswerReplaceAll, AnswerCancel };
    virtual ~IReplacePrompt() = default;
    // `source` and `proposed` (the target with the replacement made, editable) are UTF-16; `status`
    // comes preset with the text's Locked, SourceEqualsTarget and Finalized bits and goes back as chosen.
    virtual Answer Ask(const std::u16string& source, std::u16string& proposed, DWORD& status) = 0;
};

// The columns of a result row: File, ID, Type, Status, Text, Replaced (UTF-8).
enum FindColumn : int { FindColFile, FindColId, FindColType, FindColStatus, FindColText, FindColReplaced };
struct CFindRow {
    std::array<std::string, 6> cells;
    CResourceKey key;
};

struct CFindSummary {
    int matches = 0;
    int replaced = 0;
    int locked = 0;  // matches left alone because they are Locked
    int skipped = 0; // Finalized matches Replace All passed over, and matches answered Find Next
    int refused = 0; // replacements the target code page cannot hold
    bool cancelled = false;
    bool nothingKept = false; // a cancelled Replace All: every replacement it made was taken back
    std::vector<CResourceObject*> changed; // every resource that holds a replaced text, once each
};

class CFindReplaceEngine {
public:
    // `files` names the rows' files (may be null); `targetLcid` is the language replaced texts take
    // when a target has none yet.
    CFindReplaceEngine(CResourceStore& store, IProjectStorage* files, LCID targetLcid);

    // The run reports through the context of its command.
    CFindSummary Find(const CRunContext& run, const CFindRequest& request);
    // Without a prompt an interactive run replaces like Replace All.
    CFindSummary Replace(const CRunContext& run, const CFindRequest& request, ReplaceMode mode,
                         IReplacePrompt* prompt);

    // The rows of the last run, in the order found: the cells of a row in FindColumn order, and the
    // key of its resource and item.
    const COutputTable& GetRows() const { return m_rows; }
    COutputTable TakeRows() { return std::move(m_rows); }
    // The Status cell each row's key would show now (empty for a key that names no text any more).
    std::vector<std::string> CurrentStatus(const std::vector<const CResourceKey*>& keys);
    std::vector<std::string> CurrentStatus(const std::vector<CResourceKey>& keys);

    // One translatable text of a resource, and what it belongs to.
    struct CFoundText;

private:
    CFindSummary Run(const CRunContext& run, const CFindRequest& request, bool replace, ReplaceMode mode,
                     IReplacePrompt* prompt);
    void Collect(CResourceObject& resource, const std::set<int>& types, std::vector<CFoundText>& out);

    CResourceStore& m_store;
    IProjectStorage* m_files;
    LCID m_targetLcid;
    // A row of the last run, with its cells moved over.
    void AddRow(CFindRow&& row);

    COutputTable m_rows;
};

// Sends the rows of a run to the Find & Replace pane (cleared first) and its counts to the Log.
void ReportFindRun(const CRunContext& run, COutputTable rows, const CFindSummary& summary,
                   const CFindRequest& request, bool replace);
