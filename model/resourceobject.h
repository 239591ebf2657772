#pragma once
// The base of every parsed resource: what all kinds share (kind, identifier, translation summary,
// origin and numbering, the binary-module identity used when a module is written back) and, as
// virtual operations, the per-resource hook of every whole-project operation. The resource store owns
// the resources and runs the passes; each kind implements the hooks over its own pieces.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/arenascope.h"
#include "model/engines.h"
#include "model/flags.h"
#include "model/resourcekey.h"
#include "model/textpiece.h"
#include "model/wordcount.h"

class CRunContext;

class CArchive;
class CItemMarkVisitor;
class CResourceTextVisitor;

class CUpdate;
class CUpdateList;

// The binary module's type node of a resource, kept for writing the module back.
struct CResourceBlob2 {
    std::string displayName; // the type's display name
    std::string name;        // the type's name
    DWORD isNumeric = 0;     // the type is given by number
    DWORD numericId = 0;     // the numeric type id
    DWORD typeCode = 0;      // the plug-in's type code
};

// The binary module's item node of a resource.
struct CResourceBlob3 {
    std::string displayName; // the item's display name
    std::string name;        // the item's name
    std::string thirdName;   // a further name the plug-in's records carry
    DWORD isNumeric = 0;     // the name is numeric
    DWORD numericId = 0;     // the numeric id
    DWORD typeCode = 0;      // the type code again
};

// The binary module's identity of a resource: type node, item node and language word. Only resources
// imported from a module have one.
struct CResourceBinaryOrigin {
    CResourceBlob2 type;
    CResourceBlob3 item;
    DWORD word = 0;
};

// The bits of a match score (GetMatchScore).
enum : int {
    MatchBase = 0x10,      // contents correspond (kinds that compare contents may clear it)
    MatchSameFile = 0x20,  // the identifiers' source files have the same name
    MatchSameId = 0x40,    // identifiers equal ignoring case
    MatchSameKind = 0x80,  // same type code
    MatchThreshold = 0xC0, // below: no previous version / no counterpart
};

class CResourceObject {
public:
    // The identifier is copied; the kind's constructor sets its type code.
    CResourceObject(int conditional, const CTextPiece& identifier);
    CResourceObject(const CResourceObject&) = delete;
    CResourceObject& operator=(const CResourceObject&) = delete;
    virtual ~CResourceObject();

    // A resource of kind T made in the memory of `arena`, which must outlive it, with the parts its
    // construction makes (see CArenaScope). Deleting it runs its destructor and leaves the memory to
    // the arena.
    template <class T, class... Args> static T* MakeInArena(CArena& arena, Args&&... args) {
        static_assert(std::is_base_of_v<CResourceObject, T>);
        const CArenaScope parts(arena);
        T* made = ::new (arena.Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        static_cast<CResourceObject*>(made)->m_inArena = true;
        return made;
    }
    // Every delete of a resource: the memory of one made in an arena stays with the arena. A resource
    // made by `new` comes from this class's own allocation function, so that the compiler pairs each
    // delete with the allocation it frees; both are out of line on purpose.
    static void* operator new(std::size_t size);
    static void operator delete(CResourceObject* resource, std::destroying_delete_t);
    // Frees the memory of a resource whose constructor threw.
    static void operator delete(void* memory);

    virtual const char* GetClassName() const { return "CResourceObject"; }
    // The stored body of the project file: every field, read back in the same order.
    virtual void WriteBody(CArchive& ar) const;
    virtual void ReadBody(CArchive& ar);

    // --- hooks of the whole-project operations ---

    // Recomputes the summary flags from the kind's pieces (Untranslated when one has no flag).
    virtual void UpdateFlags() = 0;
    // {number within kind, 0, type code, 0, "", 0, 0, 0}.
    virtual CResourceKey GetKey() const;
    virtual void SetLocked(bool on) = 0;
    virtual void SetFinalized(bool on) = 0;
    // Every piece's target becomes its source (Locked pieces keep theirs).
    virtual void SetSourceEqualsTarget(const CRunContext& run) = 0;
    // Takes targets from the counterpart parsed from a translated file.
    virtual void Align(CResourceObject& translated, CUpdateList& counts, bool coordinatesOnly) = 0;
    // Takes translations for every piece from a leverage memory.
    virtual bool Leverage(const CRunContext& run, ILeverageMemory& memory) = 0;
    // Takes translations over from the previous version of the same resource.
    virtual void UpdateFrom(CResourceObject& previous, CUpdate& update) = 0;
    virtual void PseudoTranslate(IPseudoTranslator& translator) = 0;
    // Clears the translation of every piece.
    virtual void Untranslate(const CRunContext& run) = 0;
    // Adds the words of the kind's pieces to the per-file records of the map.
    virtual void CountWords(CWordCountMap& map) = 0;
    // Words of the resource; with all false, pieces carrying a state flag count 0.
    virtual int GetWordCount(bool all) = 0;
    // Number of items (dialog controls; 0 where the kind has none).
    virtual int GetItemCount() const = 0;
    // Words of the pieces whose target differs from the source.
    virtual int GetChangedWordCount() = 0;
    // Whether a written copy would carry a translation of the resource: a text of it is translated,
    // its coordinates moved or its data edited. `storage` holds image data edited and not loaded since
    // (may be null). False here: a kind with content to translate answers for it.
    virtual bool HasTranslation(IProjectStorage* storage);
    // Tells the visitor every text of the resource that Find & Replace searches. None here: a kind that
    // holds texts tells them.
    virtual void VisitTexts(CResourceTextVisitor& visitor) { (void)visitor; }
    // Tells the visitor the modified mark of every item of the resource. None here: a kind whose items
    // keep marks of their own tells them.
    virtual void VisitItemMarks(CItemMarkVisitor& visitor) { (void)visitor; }
    // The bytes of the resource's data (an image's, a module resource's) that a project file keeps
    // beside the body: the source's, or the translation's when `target`; empty where the kind holds no
    // data or none is in memory.
    virtual std::vector<BYTE> GetDataBytes(bool target) const {
        (void)target;
        return {};
    }
    // The source's data (an image file, a module's bytes) becomes the resource's. Ignored here: a kind
    // that holds data takes it.
    virtual void SetSourceData(std::vector<BYTE> bytes) { (void)bytes; }
    // Adds every piece as a leverage unit (glossary collection and update).
    virtual void AddToMemory(ILeverageMemory& memory) = 0;
    // Runs the checks the checker's switches enable; findings go to the QA Errors pane.
    virtual void QualityCheck(CQA& checker) = 0;
    // Numbers the resource's items from the counter(s) of its kind; Modified stays as it was.
    virtual void NumberItems(CItemCounters& counters) = 0;
    // Same type code and identifiers equal ignoring case (text and symbol).
    virtual bool IsSameResource(const CResourceObject& other) const;
    // 0x10, + 0x80 same kind, + 0x40 same identifier, + 0x20 same source file name.
    virtual int GetMatchScore(const CResourceObject& other, const CFileTable& files) const;
    // The highest score GetMatchScore can give: no candidate passes one that reaches it.
    virtual int GetHighestMatchScore() const {
        return MatchBase | MatchSameFile | MatchSameId | MatchSameKind;
    }
    // A new, empty resource of the same kind, conditional flag and identifier, carrying the Locked
    // state of this one.
    virtual std::unique_ptr<CResourceObject> CreateConditionalCopy() = 0;
    // Registers every translated, placed piece as a positioned replacement.
    virtual void AddReplacements(IReplacementSet& set) = 0;
    // The end of the resource's definition in the script (the closing token). Does nothing here.
    virtual void EndDefinition(const CTextPiece& closing);

    // --- names ---
    std::string GetTypeName() const;
    // The identifier's symbol when it was written as one, else its text.
    std::string GetIdText() const;
    // "<type name>: <identifier>".
    std::string GetDisplayName() const;

    // --- fields ---
    int GetTypeCode() const { return m_typeCode; }
    const CTextPiece& GetIdentifier() const { return m_identifier; }
    CTextPiece& GetIdentifier() { return m_identifier; }
    const CFlags& GetFlags() const { return m_flags; }
    CFlags& GetFlags() { return m_flags; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }
    bool IsFromScript() const { return m_fromScript; }
    // A resource that a macro's expansion wrote as a whole: no file holds its statement, so its
    // identifier, which stands in no file either, is given the file that uses the macro (the resource
    // belongs to that file: it is removed and regenerated with it). Its identifier is never written.
    void MarkMadeByMacro(DWORD useFileKey) {
        m_madeByMacro = true;
        m_identifier.SetFileKey(useFileKey);
    }
    bool IsMadeByMacro() const { return m_madeByMacro; }
    void SetFromScript(bool on) { m_fromScript = on; }
    std::int32_t GetFileId() const { return m_fileId; }
    void SetFileId(std::int32_t id) { m_fileId = id; }
    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    int GetConditional() const { return m_conditional; }
    // The words GetWordCount(false) counted last (a string-table entry: its source's words, whatever
    // its state), kept while the resource is not modified; 0 until counted. A count too large for its
    // half word is not kept: it is counted again when asked.
    std::int32_t GetCachedWordCount() const { return m_cachedWordCount; }
    void SetCachedWordCount(std::int32_t count) {
        m_cachedWordCount = count > 0 && count <= UINT16_MAX ? std::uint16_t(count) : 0;
    }

    // The binary module's identity, filled by the import of binary modules; empty for scripts. The
    // Edit forms create the record on first use, the Get forms read an empty one until then.
    const CResourceBlob2& GetBinaryType() const { return GetBinaryOrigin().type; }
    const CResourceBlob3& GetBinaryItem() const { return GetBinaryOrigin().item; }
    DWORD GetBinaryWord() const { return GetBinaryOrigin().word; }
    CResourceBlob2& EditBinaryType() { return EditBinaryOrigin().type; }
    CResourceBlob3& EditBinaryItem() { return EditBinaryOrigin().item; }
    void SetBinaryWord(DWORD word) { EditBinaryOrigin().word = word; }

private:
    const CResourceBinaryOrigin& GetBinaryOrigin() const;
    CResourceBinaryOrigin& EditBinaryOrigin();

    // The members stand in this order so that no padding falls between them and the kinds' own
    // members begin on the word after them: a string entry then fits a smaller block. The kind (one of
    // the few kind numbers), the conditional flag and the flags set while the resource is made or read
    // share a byte; Modified and the word count, which passes change later, each keep a place of their
    // own, so that no two threads write the same memory.
protected:
    [[no_unique_address]] CTextPiece m_identifier;
    unsigned m_typeCode : 4 = TypeNone;
    unsigned m_conditional : 1 = 0; // 1: the resource stands in a branch not taken

private:
    bool m_inArena : 1 = false;     // made by MakeInArena
    bool m_madeByMacro : 1 = false; // see MarkMadeByMacro

protected:
    bool m_fromScript : 1 = true;
    bool m_modified = false;

private:
    // 0 until counted; a count beyond a half word is not kept (SetCachedWordCount).
    std::uint16_t m_cachedWordCount = 0;

protected:
    CFlags m_flags{Untranslated};

private:
    std::unique_ptr<CResourceBinaryOrigin> m_binaryOrigin; // held apart: script resources have none

protected:
    std::int32_t m_fileId = -1;
    std::int32_t m_number = -1;
};

// The display name of a resource kind from the string table ("Menus", "Dialogs", ...); empty for 11
// and any unlisted code.
std::string GetResourceTypeName(int typeCode);

// Small helpers the resource kinds share.
namespace resmodel {
// The part of a path after the last backslash or slash.
std::string FileNamePart(const std::string& path);
// " (" + the resource's display name + ")": the suffix of the kind's messages.
std::string MessageSuffix(const CResourceObject& resource);
// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace resmodel
