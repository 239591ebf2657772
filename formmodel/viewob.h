#pragma once
// The view object: the object that stands for the form itself (its colour, font, scroll size, options,
// layer list and events). Objects without a colour or font of their own use the view object's.
#include <memory>
#include <string>

#include "formmodel/equationvalue.h"
#include "formmodel/fontvalue.h"
#include "formmodel/hyperbaseob.h"
#include "formmodel/layerfmt.h"

class CZedavUvezOb : public CHyperBaseOb {
    DECLARE_SERIAL(CZedavUvezOb)
public:
    static constexpr int kSchema = 4;
    static constexpr DWORD kReservedWordDefault = 0x0000FFFF;
    static constexpr LONG kDefaultScrollWidth = 650;
    static constexpr LONG kDefaultScrollHeight = 800;
    static constexpr LONG kAutoRecordDefault = 2;
    // The kind query: 1 for a view object (2 for the frame object, 0 for form objects).
    static constexpr int kKind = 1;

    CZedavUvezOb();
    CZedavUvezOb(const CZedavUvezOb&) = delete;
    CZedavUvezOb& operator=(const CZedavUvezOb&) = delete;

    void Serialize(CArchive& archive) override { SerializeFields(archive); }
    void UpdateObject(int full, BOOL markModified) override;
    void ResolveValues() override;
    void ClearData(BOOL all) override;
    std::string GetTypeName() const override;
    void SetView(IFormView* view) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    virtual int GetKind() const { return kKind; }

    virtual void SerializeFields(CArchive& archive);
    virtual CZedavUvezOb* Clone() const;
    // Replaces the layer list by a new, empty one (the list it replaces is freed).
    virtual void CreateLayers();
    virtual CLayerFmt* GetLayers() const { return m_layers.get(); }
    // `Color`, or the system button-face colour when it is -1.
    virtual COLORREF GetEffectiveColor() const;

    LONG AutoRecord = kAutoRecordDefault;
    LONG ReportLock = 0;
    double PrintScale = 1.0;
    LONG ScrollBars = 0;
    LONG ScrollWidth = kDefaultScrollWidth;
    LONG ScrollHeight = kDefaultScrollHeight;
    COLORREF Color = COLORREF(-1);
    DWORD ReservedWord = kReservedWordDefault;
    CEquationValue EventInitialize;
    CEquationValue EventTerminate;
    CEquationValue EventClick;
    CEquationValue FourthEvent; // stored and copied; a frame object's legacy event record lands here
    CFontValue Font;
    LONG CursorPointer = 0;
    std::string ToolTipText;
    LONG HelpContextID = 0;
    std::string FormCode;
    std::string TagText;
    CEquationValue EventDblClick;
    CEquationValue EventMouseDown;
    CEquationValue EventMouseMove;
    CEquationValue EventMouseUp;

private:
    void ReadFields(CArchive& archive);
    void ReadUntagged(CArchive& archive);
    std::unique_ptr<CLayerFmt> m_layers;
};
