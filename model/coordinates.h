#pragma once
// A control's position and size exactly as the resource script wrote them: four texts (x, y, width,
// height in dialog units), each a text piece with its place in the file, so that a translated size can
// be written back over exactly those characters. CTransCoord pairs the source set with a translated
// set and a few state bytes.
#include <memory>

#include "model/engines.h"
#include "model/raretext.h"
#include "model/textpiece.h"

class CArchive;

class CUpdate;
class CUpdateList;

class CCoordinates {
public:
    CCoordinates() = default;
    CCoordinates(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width, const CTextPiece& height)
        : m_x(x), m_y(y), m_width(width), m_height(height) {}
    CCoordinates(const CCoordinates&) = default;
    CCoordinates& operator=(const CCoordinates&) = default;
    virtual ~CCoordinates() = default;

    static std::unique_ptr<CCoordinates> CreateObject();
    virtual const char* GetClassName() const { return "CCoordinates"; }
    // The stored body of the project file: every field, read back in the same order.
    virtual void WriteBody(CArchive& ar) const;
    virtual void ReadBody(CArchive& ar);

    void Copy(const CCoordinates& other) { *this = other; }
    void SetValues(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width,
                   const CTextPiece& height);
    void Clear();

    const CTextPiece& GetX() const { return m_x; }
    const CTextPiece& GetY() const { return m_y; }
    const CTextPiece& GetWidth() const { return m_width; }
    const CTextPiece& GetHeight() const { return m_height; }
    CTextPiece& GetX() { return m_x; }
    CTextPiece& GetY() { return m_y; }
    CTextPiece& GetWidth() { return m_width; }
    CTextPiece& GetHeight() { return m_height; }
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

private:
    CTextPiece m_x, m_y, m_width, m_height;
};

class CTransCoord : public CCoordinates {
public:
    CTransCoord() = default;
    CTransCoord(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width, const CTextPiece& height)
        : CCoordinates(x, y, width, height) {}
    // Both sets, the state bytes and the x-and-y-only flag.
    CTransCoord(const CTransCoord&) = default;
    CTransCoord& operator=(const CTransCoord&) = default;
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
    const CCoordinates& GetTranslated() const { return m_translated.Get(); }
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
    void LeverageSize(ILeverageMemory& memory);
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

private:
    const CCoordinates& InUse() const;

    bool m_finalized = false;
    bool m_translatedEqualsSource = false;
    bool m_translatedPresent = false;
    bool m_xyOnly = false;
    // The translated set, held apart: most sets are never translated. Absent, it reads as an empty set.
    CRarePart<CCoordinates> m_translated;
};
