#pragma once
// A form object for a Windows control: the two style words of a dialog control (group start, tab stop)
// and a live window: a child widget of the view's viewport, held by a QPointer and deleted by the object
// (a viewport destroyed first leaves no dangling pointer). Style words hold the Win32 bits; WS_VISIBLE
// and WS_DISABLED are applied to the widget. In edit mode the object's event filter sees the widget's
// and its children's events first: mouse presses, releases, moves and wheels are swallowed;
// double-clicks and keys (with key, modifiers and repeat count) are re-sent to the view widget; no
// signal of the control is connected.
//
// Derived classes make their widget in CreateCtrlWindow (MakeLiveWindow does the common part) and draw
// their image in DrawControlImage; the base draws a generic control face.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "formmodel/hyperob.h"

class IFormViewWindow;

enum ControlWindowStyle : DWORD {
    WS_TABSTOP = 0x00010000,
    WS_GROUP = 0x00020000,
    WS_DISABLED = 0x08000000,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
};

DWORD ModifyStyleBits(DWORD style, DWORD remove, DWORD add);

class CHyperCtrl;

// The event filter of a live window and its children.
class CLiveWindowFilter : public QObject {
public:
    explicit CLiveWindowFilter(CHyperCtrl& owner) : m_owner(owner) {}
    void Watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CHyperCtrl& m_owner;
};

class CHyperCtrl : public CHyperOb {
    DECLARE_SERIAL(CHyperCtrl)
public:
    static constexpr int kSchema = 0;

    CHyperCtrl();
    ~CHyperCtrl() override;

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    CHyperOb* Clone() const override;
    void UpdateObject(int flag, BOOL modified) override;
    void ResolveValues() override;
    void ClearData(BOOL all) override;
    void DrawObject(CDC& dc) override;
    void SetObjectRect(const CRect& rect) override;
    BOOL HasLiveWindow() const override { return !m_window.isNull(); }
    // Automation: "OnUpdateStyle", "SetFocus", "GetDlgCtrlID", "TabStop" and "Group" after the form
    // object's entries; a change of a style word calls OnUpdateStyle.
    void GetDispatchEntries(std::vector<DispatchEntry>& entries) const override;
    BOOL GetDispatchProperty(LONG id, CVariant& value) override;
    BOOL SetDispatchProperty(LONG id, const CVariant& value) override;
    BOOL InvokeDispatchMethod(LONG id, const std::vector<CVariant>& arguments, CVariant& result) override;

    virtual BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle);
    virtual BOOL CreateControl();
    virtual BOOL CreateDefaultWindow() { return CreateCtrlWindow(0, 0); }
    virtual void DestroyLiveWindow();
    virtual BOOL PaintsItself() const { return TRUE; }
    virtual BOOL SuppressesLiveWindow() const { return FALSE; }
    virtual void DrawControlImage(CDC& dc);
    virtual int GetMnemonic() const { return 0; }
    virtual int CollectMnemonics(std::vector<WORD>& characters) const;
    virtual DWORD GetStyle() const;
    // The first look at an event of the live window or one of its children; TRUE: handled.
    virtual BOOL WindowMessageHook(QObject* watched, QEvent* event);

    void OnUpdateStyle();
    QWidget* GetLiveWindow() const { return m_window; }
    // The style bits the live window has now (WS_VISIBLE and WS_DISABLED from the widget).
    DWORD GetLiveWindowStyle() const;
    // The live window's control identifier; -1 without one.
    int GetDlgCtrlID() const { return m_window ? m_controlId : -1; }

    DWORD Group = 0;
    DWORD TabStop = WS_TABSTOP;
    int DrawnControlId = 0;
    UINT DrawnItemState = 0;

protected:
    // Takes widget as the live window (destroying any other): parented to the view's viewport, given
    // the style and an identifier, hidden unless the style has WS_VISIBLE, and watched by the filter
    // unless it offers its events to the object itself (routesItself: CFilterEdit, CLiveButton).
    BOOL MakeLiveWindow(QWidget* widget, DWORD style, BOOL routesItself = FALSE);
    IFormViewWindow* GetViewWindow() const;

private:
    void PlaceLiveWindow();
    void ApplyStyle(DWORD style);

    QPointer<QWidget> m_window;
    DWORD m_windowStyle = 0;
    int m_controlId = 0;
    CLiveWindowFilter m_filter{*this};
};

// Joins the control classes to the run-time class registry (with the form model's classes).
void RegisterFormControlClasses();
