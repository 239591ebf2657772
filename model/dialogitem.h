#pragma once
// One control statement of a dialog (CONTROL, LTEXT, PUSHBUTTON, EDITTEXT and the other short forms,
// or a control read from a binary module): its translatable text, its source and translated
// coordinates, the keyword, identifier, class and style texts of its statement, and for controls of
// binary modules the fields needed to write the module back. Besides the per-item halves of the dialog
// operations it classifies controls for pairing, hotkey checks and the text fit.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/coordinates.h"
#include "model/dialogkeyword.h"
#include "model/engines.h"
#include "model/resourceitem.h"
#include "model/textmeasure.h"
#include "model/textpiece.h"
#include "model/transpiece.h"
#include "platform/core/arena.h"

class CRunContext;
class CSharedEmptyPieces;

class CArchive;

class CUpdate;
class CUpdateList;
class CProjectInfo;

// What the text fit measures a control as.
enum ControlKind : int {
    ControlNone = 0,       // no text to fit
    ControlStatic = 1,     // static text
    ControlPushButton = 2, // push button
    ControlCheckRadio = 3, // check box or radio button
    ControlGroupBox = 4,   // group box
};

// The binary module's control record, kept for writing the module back.
struct CBinaryControlRecord {
    std::string className;
    std::string title;
    WORD id = 0;
    DWORD helpId = 0;
    WORD idHigh = 0;
    DWORD doubledClassMarker = 0;
    WORD classId = 0;
    WORD titleId = 0;
    WORD creationDataLength = 0; // in 16-bit units
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD classIsNumeric = 0;
    DWORD titleIsNumeric = 0;
};

// The hotkey of a text and whether it has the form used for double-byte languages ("Name (&N)").
struct CHotkey {
    std::string key;     // the character after the marker, upper-cased; empty when none
    bool format = false; // see GetHotkey
};
CHotkey GetHotkey(std::string_view text);

class CDialogItem : public CResourceItem {
public:
    // Text, class and styles start empty; the text is in the language of the identifier.
    CDialogItem(CResourceObject* owner, const CTextPiece& keyword, const CTextPiece& identifier);
    ~CDialogItem() override = default;
    // A control made in the memory of `arena`, which must outlive it. Deleting it runs its destructor
    // and leaves the memory to the arena.
    static std::unique_ptr<CDialogItem> MakeInArena(CArena& arena, CResourceObject* owner,
                                                    const CTextPiece& keyword, const CTextPiece& identifier);
    // Every delete of a control: the memory of one made in an arena stays with the arena. A control made
    // by `new` comes from this class's own allocation function (see CResourceObject).
    static void* operator new(std::size_t size);
    static void operator delete(CDialogItem* item, std::destroying_delete_t);
    // Frees the memory of a control whose constructor threw.
    static void operator delete(void* memory);

    const char* GetClassName() const override { return "CDialogItem"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override { ReadBodyWith(ar, SharedPiecesOf(m_owner)); }
    // ReadBody for a control whose dialog's shared empty pieces are `shared` (null: it is in no dialog),
    // as the dialog that reads its controls knows them.
    void ReadBodyWith(CArchive& ar, const CSharedEmptyPieces* shared);

    // --- state ---
    bool IsTranslated() const override { return m_text.TestFlags(Translated); }
    bool IsSourceEqualsTarget() const override { return m_text.TestFlags(SourceEqualsTarget); }
    bool IsLeveraged() const { return m_text.TestFlags(Leveraged); }
    bool IsFinalized() const { return m_text.TestFlags(Finalized); }

    // --- changes (the dialog sets its own Modified flag) ---
    void SetSourceEqualsTarget(const CRunContext& run);
    // Only a translated item is finalized or unfinalized.
    void SetFinalized(bool on);
    void Untranslate();
    // Sets the target from an editor's piece (counted into a scratch list).
    void ApplyUpdate(const CRunContext& run, const CTextPiece& target);
    void PseudoTranslate(IPseudoTranslator& translator);
    void AddReplacements(IReplacementSet& set);
    // Normalises the coordinate span and takes the counter's value as item number.
    void Number(std::int32_t& counter);
    void AddToMemory(ILeverageMemory& memory);
    // False only when a lookup was made and failed.
    bool Leverage(const CRunContext& run, ILeverageMemory& memory);
    bool UpdateFrom(const CDialogItem& previous, CUpdate& update);
    // The previous version's translated coordinates taken over as the update takes them; false when
    // the previous version has none.
    bool UpdateLayoutFrom(const CDialogItem& previous, CUpdate& update);
    void Align(const CDialogItem& counterpart, CUpdateList& counts, bool coordinatesOnly);

    // --- comparisons ---
    bool IsSameKind(const CDialogItem& other) const;
    // Whether a CONTROL statement's class stands for the short-form keyword.
    static bool ClassMatchesKeyword(const std::string& className, const std::string& keyword);
    bool IsSameControl(const CDialogItem& other) const;
    bool IsSameControlAndText(const CDialogItem& other) const;
    // Weighted distance of the source coordinates (0 for equal ones).
    float GetDistance(const CDialogItem& other) const;
    bool Overlaps(const CDialogItem& other) const;
    // What the overlap check compares: the rectangle in use (a combo box as high as its edit field)
    // and whether the item is a group box. Taken once per item, the pairs of a dialog compare numbers.
    struct COverlapShape {
        long long x = 0, y = 0, width = 0, height = 0;
        bool groupBox = false;
        bool Overlaps(const COverlapShape& other) const;
    };
    COverlapShape GetOverlapShape() const;
    bool IsGroupBox() const;
    bool IsComboBox() const;

    // --- classification for the text fit ---
    ControlKind GetControlKind() const;
    bool IsMultiLine() const;
    // Resolves backslash escapes in the LCID's code page; mode 1 and 5 drop \a, \n and \r, mode 2
    // drops \t.
    static void UnescapeText(std::string& text, LCID lcid, int mode);
    // The same on a text kept in `textPage` (0: the language's page).
    static void UnescapeText(std::string& text, LCID lcid, int mode, UINT textPage);
    // Measures the text in its control, in the languages of `project` when one is given; true when it is
    // truncated. Writes the fitted size.
    bool FitText(const CProjectInfo* project, CTextMeasurer& measurer, int tolerance,
                 const CFontSpec* sourceFont, const CFontSpec* targetFont) {
        return FitTextIn(nullptr, project, measurer, tolerance, sourceFont, targetFont);
    }
    // A rectangle in dialog units, from its left and top to its right and bottom.
    struct CUnitRect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // FitText in `rect` instead of the control's coordinates (null: in the coordinates). The rectangle is
    // the call's: an item is never left measuring in one.
    static constexpr bool measuring = false;
    bool FitTextIn(const CUnitRect* rect, const CProjectInfo* project, CTextMeasurer& measurer, int tolerance,
                   const CFontSpec* sourceFont, const CFontSpec* targetFont);

    // --- fields ---
    CTransPiece& GetText() { return m_text; }
    const CTransPiece& GetText() const { return m_text; }
    CTransCoord& GetCoordinates() { return m_coords; }
    const CTransCoord& GetCoordinates() const { return m_coords; }
    // The keyword piece as the statement gave it (see CDialogKeyword).
    CTextPiece GetKeyword() const { return m_keyword.GetPiece(); }
    const CTextPiece& GetIdentifier() const { return m_identifier; }
    // Class and styles: the forms that edit make the piece when the item has none yet.
    CTextPiece& GetClass() { return EditPart(m_class); }
    const CTextPiece& GetClass() const { return ReadPart(m_class); }
    CTextPiece& GetStyle() { return EditPart(m_style); }
    const CTextPiece& GetStyle() const { return ReadPart(m_style); }
    CTextPiece& GetExStyle() { return EditPart(m_exStyle); }
    const CTextPiece& GetExStyle() const { return ReadPart(m_exStyle); }
    // The class and styles as a script gives them: a copy of `piece`, or, for a piece with nothing in it,
    // the shared empty piece of its language and file, without a piece of the item's own.
    void SetClass(const CTextPiece& piece) { SetPart(m_class, piece); }
    void SetStyle(const CTextPiece& piece) { SetPart(m_style, piece); }
    void SetExStyle(const CTextPiece& piece) { SetPart(m_exStyle, piece); }
    // Lets go of the class and style pieces that hold nothing of their own (the shared empty piece of
    // their language and file takes their place); references to them become invalid. The dialog does
    // this when its definition ends.
    void ShareEmptyParts();
    // Refers the shared parts to the empty pieces of the item's present dialog (after a move between
    // dialogs).
    void ShareEmptyPartsOfOwner();
    // The keyword with trailing blanks removed.
    std::string GetKeywordText() const;
    // The identifier's symbol or text.
    std::string GetIdText() const { return m_identifier.GetSymbolOrText(); }

    // The size that would hold the text, in dialog units; written by every text fit. A dialog template
    // keeps its sizes in half words, so a size beyond them is kept as the largest.
    std::int16_t fittedWidth = 0, fittedHeight = 0;

    // The binary module's control record and creation data (creationDataLength * 2 bytes): only
    // controls read from a module have them. The Edit forms create them on first use.
    const CBinaryControlRecord& GetBinaryRecord() const { return GetBinaryControl().record; }
    CBinaryControlRecord& EditBinaryRecord() { return EditBinaryControl().record; }
    const std::vector<std::uint8_t>& GetCreationData() const { return GetBinaryControl().creationData; }
    std::vector<std::uint8_t>& EditCreationData() { return EditBinaryControl().creationData; }

private:
    struct CBinaryControl {
        CBinaryControlRecord record;
        std::vector<std::uint8_t> creationData;
    };
    const CBinaryControl& GetBinaryControl() const;
    CBinaryControl& EditBinaryControl();
    // A text a memory may be asked for: not empty, not Locked, not a pair of quotes around nothing.
    bool HasTextToLeverage() const;

    // Class and styles are held apart: most statements leave out some or all of them, and a piece a
    // statement left out is empty. An empty piece (no text, symbol or position) is shared by every
    // item of its language and file; only a piece with content is the item's own.
    class CPart {
    public:
        CPart() = default;
        CPart(const CPart&) = delete;
        CPart& operator=(const CPart&) = delete;
        ~CPart() { Release(); }
        // The piece, null while the item has none (it then reads as a new item's empty piece).
        const CTextPiece* Get() const { return reinterpret_cast<const CTextPiece*>(m_bits & ~kTags); }
        bool IsOwned() const { return m_bits != 0 && !(m_bits & kShared); }
        // The item's own piece, made as a copy of `initial` when the part is shared or absent: in the
        // arena in force (see CArenaScope), else on the heap.
        CTextPiece& Own(const CTextPiece& initial);
        // Gives up an owned piece and refers to the shared one.
        void Share(const CTextPiece& shared);

    private:
        static constexpr std::uintptr_t kShared = 1;
        static constexpr std::uintptr_t kInArena = 2; // an owned piece whose memory is the arena's
        static constexpr std::uintptr_t kTags = kShared | kInArena;
        void Release();
        std::uintptr_t m_bits = 0;
    };
    // The empty pieces the controls of the owner share; none for an item outside a dialog.
    static const CSharedEmptyPieces* SharedPiecesOf(const CResourceObject* owner);
    const CTextPiece& ReadPart(const CPart& part) const;
    CTextPiece& EditPart(CPart& part);
    // The part's text, empty when it is absent.
    static const CCompactText& PartText(const CPart& part);
    // Turns an owned empty piece into the shared one of its language and file.
    void SharePartIfEmpty(CPart& part);
    // Refers the part to the dialog's shared piece of the language and file of `empty` (an item outside
    // a dialog owns a copy).
    void SharePart(CPart& part, const CTextPiece& empty) { SharePart(part, empty, SharedPiecesOf(m_owner)); }
    void SharePart(CPart& part, const CTextPiece& empty, const CSharedEmptyPieces* shared);
    void SetPart(CPart& part, const CTextPiece& piece);
    // SetPart where the shared empty pieces are known to be `shared`.
    void SetPart(CPart& part, const CTextPiece& piece, const CSharedEmptyPieces* shared);
    void ReadPartBody(CArchive& ar, CPart& part, const CSharedEmptyPieces* shared);
    // The binary control, held apart (script controls have none), and in the pointer's lowest bit
    // whether the item was made by MakeInArena: the fitted size and the pointer then fill the word
    // after the item number.
    class CBinaryControlPointer {
    public:
        CBinaryControlPointer() = default;
        CBinaryControlPointer(const CBinaryControlPointer&) = delete;
        CBinaryControlPointer& operator=(const CBinaryControlPointer&) = delete;
        ~CBinaryControlPointer() { delete Get(); }
        CBinaryControl* Get() const { return reinterpret_cast<CBinaryControl*>(m_bits & ~kInArena); }
        // Takes ownership of `control`, which the item had none of.
        void Set(CBinaryControl* control) {
            m_bits = reinterpret_cast<std::uintptr_t>(control) | IsInArena();
        }
        bool IsInArena() const { return (m_bits & kInArena) != 0; }
        void MarkInArena() { m_bits |= kInArena; }

    private:
        static constexpr std::uintptr_t kInArena = 1;
        std::uintptr_t m_bits = 0;
    };
    CBinaryControlPointer m_binaryControl;
    CTransPiece m_text;
    CTransCoord m_coords;
    CDialogKeyword m_keyword;
    CTextPiece m_identifier;
    CPart m_class;
    CPart m_style;
    CPart m_exStyle;
};
