#pragma once
// The layers of a form, held by its view object: each with an id, a name and visible and locked flags,
// one of them the insertion layer that receives new objects.
#include <string>

#include "formmodel/listfmt.h"

class CLayer : public CListElement {
public:
    LONG id = 0; // stored as 16 bits
    std::string name;
    BOOL visible = TRUE;
    BOOL locked = FALSE;

    void CopyFrom(const CListElement& other) override;
    // Name (exactly), visible and locked; not the id.
    BOOL IsEqual(const CListElement& other) const override;
    void Serialize(CArchive& archive) override;
};

class CLayerFmt : public CHyperListOf<CLayer> {
    DECLARE_SERIAL(CLayerFmt)
public:
    static constexpr int kSchema = 1;

    BOOL lockOthers = FALSE; // every layer but the insertion layer counts as locked
    LONG insertionIndex = 0;
    LONG nextId = 0;

    CHyperListFmt& CopyFrom(const CHyperListFmt& other) override;
    // Loading mends what the rest of the form relies on: an empty list gets the default layer and an
    // insertion index outside the list becomes 0.
    void Serialize(CArchive& archive) override;

    // Appends the layer "Default" (string 27456), visible and not locked, with the next id.
    virtual void AddDefaultLayer();
    virtual BOOL IsLayerVisible(LONG id) const;
    virtual BOOL IsLayerLocked(LONG id) const;

    // The id of the insertion layer; -1 when the list is empty.
    LONG GetInsertionLayerId() const;
    int FindLayerIndex(LONG id) const;
    // A negative id stands for the insertion layer and 0 for the first layer of the list.
    CLayer* GetLayer(LONG id) const;
};
