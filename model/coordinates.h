#pragma once
// A control's position and size exactly as the resource script wrote them: four texts (x, y, width,
// height in dialog units), each a text piece with its place in the file, so that a translated size can
// be written back over exactly those characters (most sets are held packed, see CCoordinates's private
// part). CTransCoord pairs the source set with a translated
// set and a few state bytes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "model/arenamade.h"
#include "model/engines.h"
#include "model/textpiece.h"

class CArchive;

class CUpdate;
class CUpdateList;

class CCoordinates {
public:
    CCoordinates() = default;
    CCoordinates(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width,
                 const CTextPiece& height) {
        SetValues(x, y, width, height);
    }
    CCoordinates(const CCoordinates& other);
    CCoordinates& operator=(const CCoordinates& other);
    virtual ~CCoordinates();

    static std::unique_ptr<CCoordinates> CreateObject();
    virtual const char* GetClassName() const { return "CCoordinates"; }
    // The stored body of the project file: every field, read back in the same order.
    virtual void WriteBody(CArchive& ar) const;
    virtual void ReadBody(CArchive& ar);

    void Copy(const CCoordinates& other) { *this = other; }
    void SetValues(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width,
                   const CTextPiece& height);
    void Clear();

    // The values in this order.
    enum Value { ValueX, ValueY, ValueWidth, ValueHeight, ValueCount };
    // The pieces themselves: the first call makes them from the packed values (see below), and from
    // then on the set holds them as pieces, so references stay valid for the set's lifetime.
    const CTextPiece& GetX() const { return Pieces()[ValueX]; }
    const CTextPiece& GetY() const { return Pieces()[ValueY]; }
    const CTextPiece& GetWidth() const { return Pieces()[ValueWidth]; }
    const CTextPiece& GetHeight() const { return Pieces()[ValueHeight]; }
    CTextPiece& GetX() { return EditPieces()[ValueX]; }
    CTextPiece& GetY() { return EditPieces()[ValueY]; }
    CTextPiece& GetWidth() { return EditPieces()[ValueWidth]; }
    CTextPiece& GetHeight() { return EditPieces()[ValueHeight]; }
    // A copy of one value's piece; reading it this way leaves a packed set packed.
    CTextPiece PieceAt(Value value) const;
    // The numbers: atoi of the symbol-or-text (empty or symbolic values count 0).
    int GetXValue() const;
    int GetYValue() const;
    int GetWidthValue() const;
    int GetHeightValue() const;

    // The four numbers are all 0.
    bool IsZero() const;
    // Each piece matches the other's (text or symbol).
    bool IsEqual(const CCoordinates& other) const;
    // How many of the four symbol-or-texts differ once blanks are trimmed at both ends.
    int CountDifferent(const CCoordinates& other) const;
    // Pairing cost of two controls: weighted distance (x 1, y 1, width 0.1, height 10).
    float Distance(const CCoordinates& other) const;
    bool Intersects(const CCoordinates& other) const;
    // The other lies strictly inside this one.
    bool Contains(const CCoordinates& other) const;

    // A value's texts and place, read without making the pieces.
    struct CValueView {
        std::string_view text;
        const CCompactText* symbol = nullptr; // null when the value was not written as a symbol
        std::string_view SymbolOrText() const { return symbol ? symbol->view() : text; }
    };
    struct CSpan {
        std::uint32_t startLine = 0, startOffset = 0, endLine = 0, endOffset = 0;
    };
    CValueView ValueAt(Value value) const;
    CSpan SpanAt(Value value) const;
    void SetSpanAt(Value value, const CSpan& span);
    // CTextPiece::MatchesPiece of this set's value and the other set's.
    bool ValueMatches(Value value, const CCoordinates& other) const;
    // The value is `piece` in every field a body keeps (text, symbol, language, character mode, text
    // page, place and file): written, the two read back the same.
    bool HoldsExactly(Value value, const CTextPiece& piece) const;

protected:
    // Called before any of the set's values changes (and before a piece is handed out to be changed).
    virtual void BeforeValuesChange() {}

private:
    // Most sets hold four short numbers in one language and file, on one line or a few: they are kept
    // packed (text of up to seven bytes, offsets within 16 bits, lines a few past the set's first, no
    // symbol) instead of as four pieces. A set that does not fit, or whose pieces were asked for, holds
    // the pieces instead.
    static constexpr std::size_t kPackedText = 7;
    // A value's lines as they are packed: its start line this many past the set's base line, its end
    // line this many past its start line.
    static constexpr std::uint32_t kPackedLinesLimit = UINT8_MAX;
    struct CPackedValue {
        char text[kPackedText] = {};
        std::uint8_t length = 0;
        std::uint16_t startOffset = 0;
        std::uint16_t endOffset = 0;
        std::uint8_t startLines = 0; // past m_baseLine
        std::uint8_t endLines = 0;   // past the start line
    };
    // Whether a value's span fits packed beside the base line `base`.
    static bool FitsPacked(std::uint32_t base, const CSpan& span);
    void PackSpan(CPackedValue& out, const CSpan& span) const;
    CSpan PackedSpan(const CPackedValue& v) const;
    // The pieces, made from the packed values on first use (safe against a reader on another thread).
    CTextPiece* Pieces() const;
    CTextPiece* EditPieces() {
        BeforeValuesChange();
        return Pieces();
    }
    CTextPiece* HeldPieces() const { return m_pieces.load(std::memory_order_acquire); }
    CTextPiece Unpacked(Value value) const;
    // Packs the four pieces when they fit; false (nothing changed) when they do not.
    bool Pack(const CTextPiece* const pieces[ValueCount]);
    void TakeValues(const CTextPiece* const pieces[ValueCount]);

    mutable std::atomic<CTextPiece*> m_pieces{nullptr}; // four pieces, or null while packed
    CPackedValue m_packed[ValueCount];
    std::uint32_t m_baseLine = 0; // the start line of the packed values' first, x
    LCID m_language = 0;
    DWORD m_fileKey = 0;
    bool m_characterMode = false;
};

class CTransCoord : public CCoordinates {
public:
    CTransCoord() = default;
    CTransCoord(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width, const CTextPiece& height)
        : CCoordinates(x, y, width, height) {}
    // Both sets, the state bytes and the x-and-y-only flag. A translated set of its own is copied into
    // the arena in force (see CArenaScope), else on the heap: a copy never shares it.
    CTransCoord(const CTransCoord& other);
    CTransCoord& operator=(const CTransCoord& other);
    ~CTransCoord() override = default;

    static std::unique_ptr<CTransCoord> CreateObject();
    const char* GetClassName() const override { return "CTransCoord"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;
    void Copy(const CTransCoord& other) { *this = other; }

    virtual void SetFinalized(bool on) { m_finalized = on; }
    virtual bool HasTranslated() const { return m_translatedPresent; }
    virtual bool IsFinalized() const { return m_finalized; }
    virtual bool IsTranslatedEqualSource() const { return m_translatedEqualsSource; }

    const CCoordinates& GetSource() const { return *this; }
    CCoordinates& GetSource() { return *this; }
    // The translated set: the source set itself while the two are the same (see m_translatedIsSource),
    // else the set held apart; absent, an empty set. Being this object then, its WriteBody is this
    // object's: a caller that writes the set alone calls CCoordinates::WriteBody.
    const CCoordinates& GetTranslated() const {
        if (m_translatedIsSource) return *this;
        return m_translated ? m_translated->set : NoSet();
    }
    // True when translated coordinates are set, not all 0, and differ from the source ones.
    bool IsMoved() const;
    bool IsXYOnly() const { return m_xyOnly; }
    void SetXYOnly(bool on) { m_xyOnly = on; }

    // The translated set becomes the source set with every value whose source text is not empty taken
    // from `set`; translated-equals-source is decided by comparing.
    void SetTranslated(const CCoordinates& set);
    void SetSourceEqualsTarget() { SetTranslated(GetSource()); }
    // SetTranslated, then the list counts the changes between the source and the set.
    void ApplyUpdate(const CCoordinates& set, CUpdateList& list);
    // Takes the counterpart's translated set when it has one, else its source set.
    void AlignFrom(const CTransCoord& counterpart, CUpdateList& list);
    void Untranslate();
    // A control's coordinates from its counterpart in the previous version.
    void UpdateFrom(const CTransCoord& previous, CUpdate& update);
    // A dialog's own coordinates from the previous version (never x and y).
    void UpdateDialogFrom(const CTransCoord& previous, CUpdate& update);
    // Lets the memory raise width and height to those of the last matched unit.
    void LeverageSize(const CRunContext& run, ILeverageMemory& memory);
    void PseudoTranslate(IPseudoTranslator& translator);
    // The checker's coordinate hook has nothing to check.
    void QualityCheck(CQA& checker);
    // Registers "x,y,w,h" (or "x,y" for an x-and-y-only set) over the span from x to height.
    bool AddReplacement(IReplacementSet& set);
    // When the script gave only x and y, the height's end becomes y's end and only x and y are written.
    void NormalizeSpan();
    // On the rectangles in use: the translated set unless all its values are 0, else the source set.
    using CCoordinates::Contains;
    using CCoordinates::Intersects;
    bool Intersects(const CTransCoord& other) const;
    bool Contains(const CTransCoord& other) const;

protected:
    // A change of the source set leaves a translated set that was the source as it was.
    void BeforeValuesChange() override;

private:
    const CCoordinates& InUse() const;
    static const CCoordinates& NoSet();
    // Whether the translated set reads as anything: the source's, or a set of its own.
    bool IsTranslatedMade() const { return m_translatedIsSource || m_translated; }
    // The translated set of its own, made when there is none yet (empty, or a copy of the source while
    // the translated set is the source); once made it stays for the object's lifetime.
    CCoordinates& EditTranslated();
    // The translated set becomes these values: the source itself when each is the source's exactly,
    // else a set of its own.
    void TakeTranslated(const CTextPiece* const values[ValueCount]);

    // The state flags share a byte, which sits in the source set's last word.
    bool m_finalized : 1 = false;
    bool m_translatedEqualsSource : 1 = false;
    bool m_translatedPresent : 1 = false;
    bool m_xyOnly : 1 = false;
    // Most controls are given translated coordinates that are their source ones, value for value: the
    // translated set then is the source set itself, and no set is made for it. A change of the source
    // gives the translated set its own copy first.
    bool m_translatedIsSource : 1 = false;
    // The translated set when it is not the source's, held apart: most sets are never moved. Made in the
    // arena in force (see CArenaScope), else on the heap.
    struct CTranslatedSet : CArenaMade<CTranslatedSet> {
        CTranslatedSet() = default;
        // The contents only: where the set is kept is its own.
        CTranslatedSet(const CTranslatedSet& other) : set(other.set) {}
        CTranslatedSet& operator=(const CTranslatedSet&) = delete;

        CCoordinates set;
        bool inArena = false;
    };
    std::unique_ptr<CTranslatedSet> m_translated;
};
