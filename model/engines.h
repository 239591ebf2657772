#pragma once
// The engines that the per-resource hooks of the model call back, seen from the model.
//
// A whole-project operation (project layer) or a regeneration run (parsing layer) creates one engine
// and hands it through the virtual hook of every resource down to each text piece and coordinate set,
// which calls the engine for its own text. The engines live in the layers above the model; here they
// are abstract classes holding only the operations the model calls. The real engines derive from them
// and add everything else (files, settings dialogs, lists). Tests use recording fakes.
//
// Also here: the few services of the open project the model reads (its languages, its storage object)
// and the evaluator of #define expressions, each reached through a process-wide registration so that
// the model never includes from the layers above it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CCodePageString;
class CCoordinates;
class CLeverageUnit;
class CResourceKey;
class CResourceObject;
class CTextPiece;
struct CFontSpec;

// ---------------------------------------------------------------------------------------------------
// Word counts of a statistics run or an update: one record per source file.

class CWordCountUnit {
public:
    explicit CWordCountUnit(std::string name) : fileName(std::move(name)) {}
    std::string fileName;             // as the first piece of the file gave it (not upper-cased)
    std::int32_t sourceWords = 0;     // words of every counted source text
    std::int32_t targetWords = 0;     // words of the targets that differ from their source
    std::int32_t translatedWords = 0; // source words of the pieces whose differing target has words
};

// Keyed by the upper-cased file name; the map owns its records.
using CWordCountMap = std::map<std::string, std::unique_ptr<CWordCountUnit>>;

// ---------------------------------------------------------------------------------------------------
// Leverage memory (and glossary): translation units keyed by exact source text.

class CLeverageMemory {
public:
    virtual ~CLeverageMemory() = default;
    // Looks the text up among the units of the text kind (TextUnitType 0..8); when found the text is
    // replaced in place by the unit's translation and the answer is true. Empty texts, kinds above 8
    // and kinds switched off are never found.
    virtual bool Leverage(CCodePageString& text, int kind) = 0;
    // May raise the two size texts (decimal dialog units) to the size of the last matched unit;
    // true when it changed them.
    virtual bool LeverageSize(std::string& width, std::string& height) = 0;
    // Adds a copy of the unit (the caller keeps and destroys its own).
    virtual void AddUnit(const CLeverageUnit& unit) = 0;
    // The language that leveraged targets take.
    virtual LCID GetTargetLcid() const = 0;
    // True for a glossary, which also takes untranslated texts.
    virtual bool IsGlossary() const { return false; }
};

// ---------------------------------------------------------------------------------------------------
// Pseudo-translation engine.

class CPseudoTrans {
public:
    virtual ~CPseudoTrans() = default;
    // The number of a file name, compared without regard to case; a new name gets the next number.
    virtual int GetIdNumber(const std::string& name) = 0;
    // Pseudo-translates the text in place, with the current line and file number below.
    virtual void Translate(CCodePageString& text) = 0;
    // The coordinate hook: receives a copy of a source coordinate set and may change it; a set that
    // comes back different becomes the translated coordinates. The engine leaves them unchanged.
    virtual void TranslateCoordinates(CCoordinates& /*coordinates*/) {}

    std::int32_t currentLine = 0;  // start line of the text being translated
    std::int32_t currentFile = 0;  // GetIdNumber of its file name
};

// ---------------------------------------------------------------------------------------------------
// Quality checker: its switches and the text checks of one source/translation pair. Every finding
// goes to the QA Errors pane with the key and the suffix appended.

class CQA {
public:
    virtual ~CQA() = default;
    // Spaces, empty texts, unchanged texts, hotkeys and special characters; target may be null.
    virtual void CheckText(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                           const CTextPiece* target) = 0;
    // printf-style variables of source and translation (when the count-variables switch is on).
    virtual void CheckVariables(const CResourceKey& key, const std::string& suffix,
                                const CTextPiece& source, const CTextPiece& target) = 0;
    // Lengths in characters against `limit` (0 or less: maxStringLength); target may be null.
    virtual void CheckLength(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                             const CTextPiece* target, int limit) = 0;
    // The coordinate hook: the translated set, or null when none is present. Does nothing by default.
    virtual void CheckCoordinates(const CCoordinates* /*translated*/) {}
    // The fonts of the project's source and target languages, for measuring dialog texts.
    virtual const CFontSpec* GetSourceFont() const = 0;
    virtual const CFontSpec* GetTargetFont() const = 0;

    // Switches.
    bool sourceOnly = false;         // check the source files only
    bool dialogHotkeys = false;      // clashing hotkeys in dialogs
    bool menuShortcuts = false;      // clashing shortcut keys in menus
    bool truncatedText = false;      // truncated text in dialogs
    bool overlappingItems = false;   // overlapping dialog items
    bool hotkeyFormat = true;        // hotkey format for double-byte languages
    bool stringMaxLength = false;    // maximum number of characters in string-table entries
    bool countVariables = false;     // compare printf-style variables
    bool noSourceErrors = false;     // set: errors of the source files are not reported
    // Values.
    int maxStringLength = 4096;
    std::int32_t tolerance = 0;      // pixels
};

// ---------------------------------------------------------------------------------------------------
// Replacement set of one regeneration run: positioned replacements per source file.

class CReplaceListSet {
public:
    virtual ~CReplaceListSet() = default;
    // Registers `replacement` in place of the span of `source` in the source's file. Adds nothing and
    // answers false when the source has no usable position or its text matches the replacement.
    virtual bool AddReplacement(const CTextPiece& source, const CTextPiece& replacement) = 0;
};

// ---------------------------------------------------------------------------------------------------
// The project's storage object as the resources see it.

// The project-wide running numbers of the items of each kind, kept by the storage object; the
// numbering of a resource (NumberItems) takes its items' numbers from the counter(s) of its kind.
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

class CProjectDatabase {
public:
    virtual ~CProjectDatabase() = default;
    // The name of the source file registered under the file id.
    virtual std::string GetFileName(std::int32_t fileId) = 0;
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

    CItemCounters itemCounters;
};

// ---------------------------------------------------------------------------------------------------
// The open project as the model sees it.

class CProjectServices {
public:
    virtual ~CProjectServices() = default;
    virtual LCID GetSourceLcid() const = 0;
    virtual LCID GetTargetLcid() const = 0;
    virtual CProjectDatabase* GetDatabase() = 0;
};

// The open project, or null when none is open. The project registers itself while it is open.
CProjectServices* GetOpenProject();
// Registers `project` (null: no project open); returns the previous registration.
CProjectServices* SetOpenProject(CProjectServices* project);

// ---------------------------------------------------------------------------------------------------
// Evaluation of #define expressions and identifiers.

// A define map: #define name -> replacement text.
using CDefineMap = std::map<std::string, std::string>;

// The value of one evaluation.
struct CExprValue {
    enum Kind { Integer = 0, Text = 1, None = 2 };
    int kind = None;
    std::int32_t number = 0;
    std::string text;
};

class CDefineEvaluator {
public:
    virtual ~CDefineEvaluator() = default;
    // Evaluates an integer C expression (with `defined` and nested replacements from the map). On a
    // fault of the expression answers false with the message in `error`.
    virtual bool Evaluate(const std::string& expression, const CDefineMap& defines, CExprValue& value,
                          std::string& error) = 0;
};

// The evaluator the parsing layer registers; null until then.
CDefineEvaluator* GetDefineEvaluator();
CDefineEvaluator* SetDefineEvaluator(CDefineEvaluator* evaluator);
