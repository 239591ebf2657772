#pragma once
// The base of the objects the form draws itself (bordered areas, static texts, pictures): the line and
// fill settings such drawings share, and the larger area of a shadowed object.
#include "formmodel/hyperob.h"

class CHyperDrawOb : public CHyperOb {
    DECLARE_SERIAL(CHyperDrawOb)
public:
    static constexpr int kShadowMargin = 10;
    static constexpr int kNoHatch = 99;

    void CopyFrom(const CHyperBaseOb& other) override;
    CRect& GetBoundingRect(CRect& rect, CDC* dc) override;
    BOOL GetPenWidth(int* width) const override;
    BOOL GetPenStyle(int* style) const override;

    int PenWidth = 1;
    int PenStyle = 0;
    int HatchStyle = kNoHatch;
    int ShadowStyle = 0;
};
