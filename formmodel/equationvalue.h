#pragma once
// A property value record: a constant (a number held as text), an event (a command to run), a
// reference to a variable of the form, or unbound script text.
#include <string>

#include "formmodel/formviewinterface.h"
#include "platform/core/archive.h"

class CHyperBaseOb;

class CEquationValue : public CObject {
public:
    static constexpr LONG kConstant = 0;
    static constexpr LONG kUnbound = -1;
    static constexpr LONG kNeverLookedUp = -2;
    static constexpr DWORD kEventBase = 0xFFFE0000;
    static constexpr int kSchema = 2;

    CEquationValue() = default;
    CEquationValue(const CEquationValue& other) { *this = other; }
    // Copies kind, text and the handler fields; the binding and the parsed values are not copied.
    CEquationValue& operator=(const CEquationValue& other);

    // kind := `kind`; text := `text`, or "0.0" when null; a constant's text is converted.
    void Set(LONG kind, const char* text);
    void SetEmptyEvent() { m_kind = LONG(kEventBase); }
    void Detach();
    // Binds the record to its owner (the property's string id is not used by the record).
    void Resolve(CHyperBaseOb* owner, UINT propertyNameId, LONG reserved = 0);

    virtual LONG GetLong() const;
    virtual double GetDouble() const;
    virtual std::string GetText(const char* format) const;
    virtual BOOL HasNoAction() const;
    virtual std::string GetDisplayText(const IFormView* view) const;
    virtual BOOL FireEvent();
    virtual BOOL IsEqual(const CEquationValue& other) const;
    virtual BOOL IsNotEqual(const CEquationValue& other) const { return !IsEqual(other); }
    void Serialize(CArchive& archive) override;

    LONG GetKind() const { return m_kind; }
    const std::string& GetTextValue() const { return m_text; }
    BOOL GetHandlerFlag() const { return m_handlerFlag; }
    const std::string& GetHandlerName() const { return m_handlerName; }
    const std::string& GetParameterList() const { return m_parameterList; }
    // The handler fields: stored only when `flag` is not zero.
    void SetHandler(BOOL flag, const std::string& name, const std::string& parameters);
    void SetParameterList(const std::string& parameters) { m_parameterList = parameters; }
    CHyperBaseOb* GetOwner() const { return m_owner; }

private:
    bool IsEvent() const { return (DWORD(m_kind) & 0xFFFF0000) == kEventBase; }
    UINT GetCommand() const { return DWORD(m_kind) & 0xFFFF; }
    bool IsReference() const;
    bool IsNegated() const { return !m_text.empty() && m_text[0] == '-'; }
    IVariableServer* GetServer() const;
    void Assign(LONG kind, std::string text);
    void ConvertConstant();

    CHyperBaseOb* m_owner = nullptr;
    IFormVariable* m_resolvedVariable = nullptr;
    LONG m_kind = kConstant;
    std::string m_text = "0.0";
    BOOL m_handlerFlag = 0;
    std::string m_handlerName;
    std::string m_parameterList;
    double m_doubleValue = 0.0;
    LONG m_longValue = 0;
};
