#pragma once
// The engines of the whole-project operations as the text types see them. Every operation hands its
// engine down through the resources to each translated piece and coordinate set, which calls it back
// for its own text. The engines themselves live in the layers above (the leverage memory and glossary,
// the pseudo-translator and the quality checker with the project, the replacement set with the
// writers of translated scripts); they implement these interfaces.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/codepagestring.h"
#include "platform/core/win32types.h"

class CTextPiece;
class CCoordinates;
struct CResourceKey;
class CResourceObject;
class CFileTable;
class CRunContext;
struct CFontSpec;

// The kind of a translatable text, for leverage, glossaries and statistics.
enum TextUnitType : int {
    TextHashDefine = 0,
    TextResource = 1, // any other resource
    TextStringTable = 2,
    TextMenuPopup = 3,
    TextMenuItem = 4,
    TextDialogCaption = 5,
    TextDialogItem = 6,
    TextVersionInfo = 7,
    TextDialogString = 8,
    TextUnknown = 9,
};

// A translation memory: a leverage memory or a glossary.
class ILeverageMemory {
public:
    virtual ~ILeverageMemory() = default;
    // Looks the text up among the units of that kind and, when one matches, replaces the text in place
    // by its translation. True when a unit was found. `run`: the leveraging command, whose settings
    // choose the kinds leveraged and how units match.
    virtual bool Leverage(const CRunContext& run, CCodePageString& text, int kind) = 0;
    // May raise the two size texts to those of the last matched unit; true when it changed them.
    virtual bool LeverageSize(const CRunContext& run, std::string& width, std::string& height) = 0;
    // The language that leveraged targets take.
    virtual LCID GetTargetLcid() const = 0;
    // Adds a unit built from the text kind, copies of the two texts and the control size (-1: none).
    virtual void AddUnit(int kind, const CTextPiece& source, const CTextPiece& target, int width = -1,
                         int height = -1) = 0;
    // True for a glossary, which also takes untranslated texts.
    virtual bool IsGlossary() const { return false; }
    // A memory through which one helper thread of a pass looks texts up beside others: it finds this
    // memory's units, which must not change while a share is in use, and keeps a last match and counters
    // of its own. Null when the memory can be used by one thread at a time only.
    virtual std::unique_ptr<ILeverageMemory> MakeLookupShare() { return nullptr; }
    // Adds the counters of a share this memory made, once its thread no longer uses it.
    virtual void AbsorbShare(const ILeverageMemory& share) { (void)share; }
};

// The pseudo-translation engine.
class IPseudoTranslator {
public:
    // `run`: the context of the pseudo-translation command.
    explicit IPseudoTranslator(const CRunContext& run) : m_run(run) {}
    virtual ~IPseudoTranslator() = default;
    const CRunContext& Context() const { return m_run; }
    // The number of a file name (compared without regard to case); a new name gets the next number.
    virtual int GetIdNumber(const std::string& name) = 0;
    // Pseudo-translates the text in place, using the current line and file number.
    virtual void Translate(CCodePageString& text) = 0;
    // The coordinate hook: may change the copy it is given. Leaves it unchanged by default.
    virtual void TranslateCoordinates(CCoordinates&) {}

    int currentLine = 0;       // source line of the text being translated
    int currentFileNumber = 0; // GetIdNumber of its file
    // The language the hook stores the result in (its code page is the result's); 0: the target
    // language of the context's project.
    LCID storeLanguage = 0;

private:
    const CRunContext& m_run;
};

// The replacement set of one regeneration run: positioned replacements per source file.
class IReplacementSet {
public:
    // `run`: the context of the regeneration.
    explicit IReplacementSet(const CRunContext& run) : m_run(run) {}
    virtual ~IReplacementSet() = default;
    const CRunContext& Context() const { return m_run; }
    // Registers `replacement` over the span of `source`; false when nothing was added (no usable
    // position, or the texts are equal).
    virtual bool AddReplacement(const CTextPiece& source, const CTextPiece& replacement) = 0;

private:
    const CRunContext& m_run;
};

// The quality checker: its switches and the text checks of one source/translation pair. Every finding
// goes to the QA Errors pane with the key and the suffix appended.
class CQA {
public:
    explicit CQA(const CRunContext& context) : m_context(context) {}
    virtual ~CQA() = default;
    // The context of the QA command: the measurer of dialog texts among others.
    const CRunContext& Context() const { return m_context; }
    // Adds a finding (in the code page of `language`) to the QA Errors pane, counted in the context's
    // counters.
    void ReportFinding(const std::string& text, const CResourceKey& key, LCID language) const;

    // Spaces, empty texts, unchanged texts, hotkeys and special characters; target may be null.
    virtual void CheckText(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                           const CTextPiece* target) = 0;
    // printf-style variables of source and translation (when the count-variables switch is on).
    virtual void CheckVariables(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                                const CTextPiece& target) = 0;
    // Lengths in characters against `limit` (0 or less: maxStringLength); target may be null.
    virtual void CheckLength(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                             const CTextPiece* target, int limit) = 0;
    // The coordinate hook: the translated set, or null when none is present. Does nothing by default.
    virtual void CheckCoordinates(const CCoordinates* /*translated*/) {}
    // The fonts of the project's source and target languages, for measuring dialog texts.
    virtual const CFontSpec* GetSourceFont() const = 0;
    virtual const CFontSpec* GetTargetFont() const = 0;

    // Switches.
    bool sourceOnly = false;       // check the source files only
    bool dialogHotkeys = false;    // clashing hotkeys in dialogs
    bool menuShortcuts = false;    // clashing shortcut keys in menus
    bool truncatedText = false;    // truncated text in dialogs
    bool overlappingItems = false; // overlapping dialog items
    bool hotkeyFormat = true;      // hotkey format for double-byte languages
    bool stringMaxLength = false;  // maximum number of characters in string-table entries
    bool countVariables = false;   // compare printf-style variables
    bool noSourceErrors = false;   // set: errors of the source files are not reported
    // The text checks of one pair and the dialog size check; a checker's SetDefaults turns them on.
    bool doubleSpaces = false;          // two spaces in a row
    bool leadingTrailingSpaces = false; // leading and trailing spaces not as in the source
    bool emptySourceTranslated = false; // an empty source that has a translation
    bool sourceTranslatedEmpty = false; // a source translated with an empty text
    bool sameText = false;              // a translation equal to its source
    bool specialCharacters = false;     // escapes, ampersands, quotes and at signs counted
    bool differentHotkeys = false;      // different hotkeys in double-byte translations
    bool orderOfVariables = false;      // the same printf-style variables in another order
    bool dialogFitsVga = false;         // offered by the settings dialog; no check reads it
    // Values.
    int maxStringLength = 4096;
    std::int32_t tolerance = 0; // pixels

private:
    const CRunContext& m_context;
};

// The project-wide running numbers of the items of each kind, kept by the project's storage object;
// the numbering of a resource (NumberItems) takes its items' numbers from the counter(s) of its kind.
struct CItemCounters {
    std::int32_t dialogControls = 0;
    std::int32_t menuParts = 0;
    std::int32_t accelEntries = 0;
    std::int32_t dlgInitEntries = 0;
    std::int32_t userStrings = 0;
    std::int32_t versionBlocks = 0;
    std::int32_t versionValues = 0;
    std::int32_t versionTranslations = 0;
};

// The project's storage object as the resources see it.
class IProjectStorage {
public:
    virtual ~IProjectStorage() = default;
    // The name of the source file registered under the file id in the file table.
    virtual std::string GetFileName(const CFileTable& files, std::int32_t fileId) = 0;
    // Stored image bytes of (kind code, number within kind); which: 0 source image, 1 target image.
    virtual bool ReadImageData(int kind, std::int32_t number, std::vector<std::uint8_t>& bytes,
                               int which) = 0;
    // Stores image bytes; null bytes clear the stored image.
    virtual bool WriteImageData(int kind, std::uint32_t flags, std::int32_t number,
                                const std::vector<std::uint8_t>* bytes, int which) = 0;
    // Raw data of a resource; side: 0 source, 1 target.
    virtual bool ReadBinaryData(std::int32_t number, std::vector<std::uint8_t>& data, int side) = 0;
    virtual bool WriteBinaryData(std::int32_t fileId, std::int32_t number,
                                 const std::vector<std::uint8_t>& data, int side) = 0;
    // Stores the resource as it now is.
    virtual bool WriteResource(CResourceObject& resource) = 0;
    // Numbers a resource that enters the project (file id, number within its kind, its items; an image
    // read from a script also gets its image file as source data). The update numbers through it the new
    // images and binary user resources that have no previous version.
    virtual bool AddResource(CResourceObject& resource, bool conditional) = 0;
    // A resource of the previous version that no new resource took over.
    virtual void ForgetResource(CResourceObject& resource) = 0;

    CItemCounters itemCounters;
};

// Evaluation of #define expressions and identifiers. A define map: #define name -> replacement text.
using CDefineMap = std::map<std::string, std::string>;

// The value of one evaluation.
struct CExprValue {
    enum Kind { Integer = 0, Text = 1, None = 2 };
    int kind = None;
    std::int32_t number = 0;
    std::string text;
};

class IDefineEvaluator {
public:
    virtual ~IDefineEvaluator() = default;
    // Evaluates an integer C expression (with `defined` and nested replacements from the map). On a
    // fault of the expression answers false with the message in `error`.
    virtual bool Evaluate(const std::string& expression, const CDefineMap& defines, CExprValue& value,
                          std::string& error) = 0;
};
