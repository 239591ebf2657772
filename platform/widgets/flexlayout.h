#pragma once
// Resizable dialogs and form views: registered controls move and stretch by fixed fractions of the
// growth of the window beyond its design size.
//
// An anchor is a pair of fractions for one axis: the first is added (times the growth) to the
// control's leading edge (left or top), the second to its trailing edge (right or bottom). (0, 0) keeps
// a control in place, (1, 1) moves it, (0, 1) stretches it; (0, 0.5) and (0.5, 1) let two controls share
// the growth. Every size change starts again from the rectangles measured at the first size change, so
// truncation never accumulates; a window smaller than its design size counts as no growth.
//
// CNSFlexDialog is the base of the resizable dialogs (it cannot be made smaller than it opened);
// CFlexFormView the base of the editors' form views (it fits its frame to the form once).
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/framework/geometry.h"

class QWidget;

// One axis of a control's anchor (see above).
class CFlexAnchor {
public:
    constexpr CFlexAnchor(float first, float second) : m_first(first), m_second(second) {}
    virtual ~CFlexAnchor() = default;
    virtual CFlexAnchor* Clone() const = 0;
    // Called when the layout measures the control; does nothing here.
    virtual void Attach(QWidget* window, int initialExtent) { (void)window, (void)initialExtent; }
    float First() const { return m_first; }
    float Second() const { return m_second; }

private:
    float m_first, m_second;
};

// Anchors of the resizable dialogs (X and Y) and of the form views (X and Y): the same content, each
// its own type.
template <int Kind> class CFlexAnchorOf : public CFlexAnchor {
public:
    using CFlexAnchor::CFlexAnchor;
    CFlexAnchorOf* Clone() const override { return new CFlexAnchorOf(*this); }
    static const CFlexAnchorOf Fixed, Move, Stretch;
};
template <int Kind> const CFlexAnchorOf<Kind> CFlexAnchorOf<Kind>::Fixed(0.0f, 0.0f);
template <int Kind> const CFlexAnchorOf<Kind> CFlexAnchorOf<Kind>::Move(1.0f, 1.0f);
template <int Kind> const CFlexAnchorOf<Kind> CFlexAnchorOf<Kind>::Stretch(0.0f, 1.0f);

using CNSFlexAnchorX = CFlexAnchorOf<0>;
using CNSFlexAnchorY = CFlexAnchorOf<1>;
using CFlexAnchorX = CFlexAnchorOf<2>;
using CFlexAnchorY = CFlexAnchorOf<3>;

// trunc(change × fraction): the fraction of the floating-point product dropped toward zero.
int FlexShare(int change, float fraction);

// ---- The layout both use ---------------------------------------------------------------------------------

// What sets the dialogs' layout apart from the form views'.
struct CFlexRules {
    // When a registered control is gone: true, no control moves; false, the pass stops at that control.
    bool allOrNone = true;
    // The anchors are attached with the layout's initial width and height (else with 0).
    bool attachInitialSize = true;
    // Runs after each control is placed at its new rectangle (in the owner's coordinates).
    std::function<void(QWidget* control, const CRect& placed)> afterPlace;
};

class CFlexLayoutItem {
public:
    CFlexLayoutItem(int id, const CFlexAnchor& h, const CFlexAnchor& v)
        : m_id(id), m_h(h.Clone()), m_v(v.Clone()) {}
    // Reads the control's rectangle in the owner's client coordinates; false when there is no control.
    bool Measure(QWidget* owner, int attachWidth, int attachHeight);
    int GetId() const { return m_id; }
    const CRect& GetRect() const { return m_rect; }
    CRect Place(int dx, int dy) const;

private:
    int m_id;
    CRect m_rect;
    std::unique_ptr<CFlexAnchor> m_h;
    std::unique_ptr<CFlexAnchor> m_v;
};

class CFlexLayout {
public:
    CFlexLayout(QWidget* owner, CFlexRules rules) : m_owner(owner), m_rules(std::move(rules)) {}
    void AddItem(std::unique_ptr<CFlexLayoutItem> item) { m_items.push_back(std::move(item)); }
    void SetInitialSize(int cx, int cy) { m_initialWidth = cx, m_initialHeight = cy; }
    bool IsMeasured() const { return m_measured; }
    bool Measure();
    // Lays the controls out for a client area of cx by cy, by the rules.
    void Resize(int cx, int cy);

private:
    // The controls to place, in order: all of them, or (all-or-none) none when one is gone, or (else)
    // those before the first one that is gone.
    std::vector<QWidget*> FindControls() const;

    QWidget* m_owner;
    CFlexRules m_rules;
    int m_initialWidth = 0, m_initialHeight = 0;
    std::vector<std::unique_ptr<CFlexLayoutItem>> m_items;
    bool m_measured = false;
};

// ---- Resizable dialog
// --------------------------------------------------------------------------------------

class CNSFlexDialog : public CDialog {
    Q_OBJECT
public:
    // The id of the optional Apply button (the class library's Apply Now).
    static constexpr int ID_APPLY_NOW = 12321;

    CNSFlexDialog(UINT templateId, QWidget* parent = nullptr, DWORD userValue = 0);
    ~CNSFlexDialog() override;

    // Registers a control (after the base OnInitDialog); the anchors are copied.
    void AddControl(int id, const CNSFlexAnchorX& horizontal, const CNSFlexAnchorY& vertical);
    // Records the minimum (window) size and the layout's initial (client) size; Apply disabled.
    bool OnInitDialog() override;
    // Data exchange, then Apply; the dialog ends with OK only when both succeed.
    void OnOK() override;
    // Command 12321: data exchange, then Apply; on success the modified flag is cleared.
    void OnApply();
    virtual bool Apply(DWORD userValue) {
        (void)userValue;
        return true;
    }
    virtual void SetUserData(DWORD value) { m_userValue = value; }
    DWORD GetUserData() const { return m_userValue; }
    // Stores the flag; an Apply button (child 12321), when the dialog has one, is enabled by it.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    int GetMinWidth() const { return m_minWidth; }
    int GetMinHeight() const { return m_minHeight; }
    void OnSize(UINT type, int cx, int cy) override;

private:
    std::unique_ptr<CFlexLayout> m_layout;
    int m_minWidth = 0, m_minHeight = 0;
    bool m_modified = false;
    DWORD m_userValue;
};

// ---- Resizable form view
// ---------------------------------------------------------------------------------------

class CFlexFormView : public CFormView {
    Q_OBJECT
public:
    explicit CFlexFormView(UINT templateId, QWidget* parent = nullptr);
    ~CFlexFormView() override;

    void AddControl(int id, const CFlexAnchorX& horizontal, const CFlexAnchorY& vertical);
    // The form's design size becomes the layout's initial size.
    void OnCreateForm(int cx, int cy) override;
    // First call only: fits the parent frame to the form; then the view's own initial update.
    void OnInitialUpdate() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool IsFirstUpdatePending() const { return m_firstUpdate; }

private:
    std::unique_ptr<CFlexLayout> m_layout;
    bool m_firstUpdate = true;
};
