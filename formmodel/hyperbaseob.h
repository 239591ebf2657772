#pragma once
// The automation base of every object of a form: the owning view, the object's code name and a
// placeholder switch, with the virtual operations that the form views call on any form object.
#include <string>
#include <vector>

#include "formmodel/dispatch.h"
#include "formmodel/formviewinterface.h"
#include "platform/core/archive.h"
#include "platform/framework/geometry.h"

class CObjectArray;

class CPluginHyperBaseOb : public CObject {
    DECLARE_SERIAL(CPluginHyperBaseOb)
public:
    // Carried for the object's owner; the form model never reads it.
    void* ClientData = nullptr;
};

class CHyperVBPSOb : public CPluginHyperBaseOb {
    DECLARE_SERIAL(CHyperVBPSOb)
public:
    virtual std::string GetCode() const { return {}; }
    virtual void SetPlaceholder(LONG) {}
    virtual void OnPropertyChanged(LONG /*propertyId*/) {}
    virtual void UpdateObject(int /*flag*/, BOOL /*modified*/) {}
    virtual BOOL GetPropertyRect(CRect&) { return FALSE; }
    virtual BOOL GetScreenRect(CRect&) { return FALSE; }
    virtual COLORREF GetDefaultBackColor() const { return 0xFFFFFF; }
};

class CHyperBaseOb : public CHyperVBPSOb {
    DECLARE_SERIAL(CHyperBaseOb)
public:
    LONG Placeholder = 0;
    IFormView* View = nullptr; // the owning form view, not owned
    std::string Code;          // the object's name within its form

    std::string GetCode() const override { return Code; }
    void SetPlaceholder(LONG value) override { Placeholder = value; }

    virtual void CopyFrom(const CHyperBaseOb&) {}
    virtual int FirePumpData(LONG) { return 0; }
    virtual void ResolveValues() {}
    virtual void ClearData(BOOL /*all*/) {}
    // String `stringId` up to its first line feed; string 60446 when `stringId` has none; empty when
    // neither exists.
    virtual std::string LoadTypeName(std::string& text, UINT stringId) const;
    virtual std::string GetTypeName() const;
    // Code := base, followed by `number` in decimal when it is not negative. Returns `number`.
    virtual int SetCode(const std::string& base, int number);
    // Classes that own bitmap values add them to the array.
    virtual void CollectValueObjects(std::vector<CObject*>&) {}
    virtual BOOL IsInteractive() const { return FALSE; }
    virtual IFormView* GetView() const { return View; }
    virtual void SetView(IFormView* view) { View = view; }
    // The view's document-level object; the object must have a view.
    virtual CHyperBaseOb* GetViewDocument() const;
    // The frame object of the view's frame, or null; the object must have a view.
    virtual CHyperBaseOb* GetViewFrameObject() const;

    // The automation dispatch table (formmodel/dispatch.h), the base's entries first: here "Code" (-100,
    // string, the Code member). The operations answer FALSE for an identifier the class does not know
    // (or a read-only property set).
    virtual void GetDispatchEntries(std::vector<DispatchEntry>& entries) const;
    virtual BOOL GetDispatchProperty(LONG id, CVariant& value);
    virtual BOOL SetDispatchProperty(LONG id, const CVariant& value);
    virtual BOOL InvokeDispatchMethod(LONG id, const std::vector<CVariant>& arguments, CVariant& result);
    // The whole table of the object's class.
    std::vector<DispatchEntry> GetDispatchTable() const;
};
