#pragma once
// The frame object: the object that stands for the window around a form (its caption, client size,
// border and box styles and the form's local variables); it can bring the frame window in line with
// them.
#include <memory>
#include <string>

#include "formmodel/equationvalue.h"
#include "formmodel/framewindow.h"
#include "formmodel/hyperbaseob.h"
#include "formmodel/localfmt.h"

class CHyperFrameOb : public CHyperBaseOb {
    DECLARE_SERIAL(CHyperFrameOb)
public:
    static constexpr int kSchema = 2;
    static constexpr int kKind = 2;
    static constexpr LONG kDefaultSize = 100;
    static constexpr DWORD kNoContextHelp = DWORD(-1025);

    CHyperFrameOb();
    CHyperFrameOb(const CHyperFrameOb&) = delete;
    CHyperFrameOb& operator=(const CHyperFrameOb&) = delete;

    void Serialize(CArchive& archive) override { SerializeFields(archive); }
    void UpdateObject(int applyToWindow, BOOL reserved) override;
    std::string GetTypeName() const override;
    // Also hands a legacy event record read from old data to the view object's fourth event record.
    void SetView(IFormView* view) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    virtual int GetKind() const { return kKind; }
    // The target's local-variable list becomes a copy of this one's.
    virtual BOOL CopyLocalsTo(CHyperFrameOb& target) const;

    virtual void SerializeFields(CArchive& archive);
    virtual CHyperFrameOb* Clone() const;
    virtual void SetFrameWindow(IFormFrameWindow* window) { m_frameWindow = window; }
    virtual void ApplyToWindow(UINT positionFlags);
    virtual IFormFrameWindow* GetFrameWindow() const { return m_frameWindow; }

    const CEquationValue* GetLegacyEvent() const { return m_legacyEvent.get(); }
    CLocalFmt& GetLocals() { return m_locals; }

    std::string Title;
    LONG Width = kDefaultSize;
    LONG Height = kDefaultSize;
    DWORD MinimizeBox = WS_MINIMIZEBOX;
    DWORD MaximizeBox = WS_MAXIMIZEBOX;
    DWORD BorderStyle = WS_THICKFRAME;
    DWORD WhatsThisHelp = kNoContextHelp;
    LONG LocalBase = 0;

private:
    void ReadFields(CArchive& archive);
    void ApplyLegacyCommand(DWORD command);

    CLocalFmt m_locals;
    std::unique_ptr<CEquationValue> m_legacyEvent;
    IFormFrameWindow* m_frameWindow = nullptr; // not owned
};
