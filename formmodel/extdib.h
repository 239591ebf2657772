#pragma once
// The value of a form object's bitmap property: a DIB with where its picture comes from (kind and
// link) and the colour drawn as transparent.
//
// Kinds: 0 none; 1 and 2 the image belongs to the value and is stored with it; 3 a link, the image is
// loaded from it; any other (5: set by the program) is not stored. Links: "*" and a bitmap number
// ("*27915") or name names a bitmap among the program's data blocks (BITMAP, "<number or name>.bmp");
// any other text is a file, looked for in the form settings' ImageFolder, then as given ("\" read as "/").
//
// Stored form: the class tag (schema 0), the kind as 16 bits, the link (archive string), a reserved 0
// byte, the transparent colour (tagged data only), then for kinds 1 and 2 the image block ("BA").
#include <string>

#include "formmodel/dib.h"

constexpr COLORREF kNoTransparentColour = 0xFFFFFFFF;
// The picture shown for a value whose image cannot be had: 40 x 28, 16 colours, "Not Found".
constexpr unsigned kNotFoundBitmap = 27915;

class CExtDib : public CDib {
    DECLARE_SERIAL(CExtDib)
public:
    static constexpr int kSchema = 0;
    enum Kind : int { KindNone = 0, KindOwned = 1, KindOwnedAlso = 2, KindLinked = 3, KindProgram = 5 };

    CExtDib() = default;

    void Serialize(CArchive& archive) override;
    BOOL HasTransparentColour() const override { return m_transparent != kNoTransparentColour; }
    BOOL ShowsPlaceholder() const override { return TRUE; }

    // Loads the picture the link names and makes this a value of that kind and link. FALSE, changing
    // nothing, when a named bitmap is missing or bad or a file opens under neither name; a file that is no
    // picture still makes the linked value (with an empty image). An icon's transparent colour is taken
    // when it is a standard colour.
    virtual BOOL Load(const std::string& link, int kind);
    virtual void Assign(const CExtDib& other);
    virtual BOOL IsEqual(const CExtDib& other) const;
    virtual BOOL IsDifferent(const CExtDib& other) const { return !IsEqual(other); }

    int GetKind() const { return m_kind; }
    const std::string& GetLink() const { return m_link; }
    COLORREF GetTransparentColour() const { return m_transparent; }
    void SetTransparentColour(COLORREF colour) { m_transparent = colour; }

private:
    BOOL LoadProgramBitmap(const std::string& name);
    BOOL LoadFile(const std::string& name);
    static bool IsStored(int kind) { return kind == KindOwned || kind == KindOwnedAlso; }

    int m_kind = KindNone;
    std::string m_link;
    COLORREF m_transparent = kNoTransparentColour;
};

// The program's bitmap data block "<name>.bmp" (then "<name>"), or empty.
std::vector<BYTE> FindProgramBitmap(const std::string& name);
