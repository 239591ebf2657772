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
    constexpr CFlexAnchor(float first, float second) : first_(first), second_(second) {}
    virtual ~CFlexAnchor() = default;
    virtual CFlexAnchor* Clone() const = 0;
    // Called when the layout measures the control; does nothing here.
    virtual void Attach(QWidget* window, int initialExtent) { (void)window, (void)initialExtent; }
    float First() const { return first_; }
    float Second() const { return second_; }

private:
    float first_, second_;
};

// Anchors of the resizable dialogs (X and Y) and of the form views (X and Y): the same content, each
// its own type.
template <int Kind>
class CFlexAnchorOf : public CFlexAnchor {
public:
    using CFlexAnchor::CFlexAnchor;
    CFlexAnchorOf* Clone() const override { return new CFlexAnchorOf(*this); }
    static const CFlexAnchorOf Fixed, Move, Stretch;
};
template <int Kind>
const CFlexAnchorOf<Kind> CFlexAnchorOf<Kind>::Fixed(0.0f, 0.0f);
template <int Kind>
const CFlexAnchorOf<Kind> CFlexAnchorOf<Kind>::Move(1.0f, 1.0f);
template <int Kind>
const CFlexAnchorOf<Kind> CFlexAnchorOf<Kind>::Stretch(0.0f, 1.0f);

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
    CFlexLayoutItem(int id, const CFlexAnchor& h, const CFlexAnchor& v) : id_(id), h_(h.Clone()), v_(v.Clone()) {}
    // Reads the control's rectangle in the owner's client coordinates; false when there is no control.
    bool Measure(QWidget* owner, int attachWidth, int attachHeight);
    int GetId() const { return id_; }
    const CRect& GetRect() const { return rect_; }
    CRect Place(int dx, int dy) const;

private:
    int id_;
    CRect rect_;
    std::unique_ptr<CFlexAnchor> h_;
    std::unique_ptr<CFlexAnchor> v_;
};

class CFlexLayout {
public:
    CFlexLayout(QWidget* owner, CFlexRules rules) : owner_(owner), rules_(std::move(rules)) {}
    void AddItem(std::unique_ptr<CFlexLayoutItem> item) { items_.push_back(std::move(item)); }
    void SetInitialSize(int cx, int cy) { initialWidth_ = cx, initialHeight_ = cy; }
    bool IsMeasured() const { return measured_; }
    bool Measure();
    // Lays the controls out for a client area of cx by cy, by the rules.
    void Resize(int cx, int cy);

private:
    // The controls to place, in order: all of them, or (all-or-none) none when one is gone, or (else)
    // those before the first one that is gone.
    std::vector<QWidget*> FindControls() const;

    QWidget* owner_;
    CFlexRules rules_;
    int initialWidth_ = 0, initialHeight_ = 0;
    std::vector<std::unique_ptr<CFlexLayoutItem>> items_;
    bool measured_ = false;
};

// ---- Resizable dialog --------------------------------------------------------------------------------------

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
    virtual void SetUserData(DWORD value) { userValue_ = value; }
    DWORD GetUserData() const { return userValue_; }
    // Stores the flag; an Apply button (child 12321), when the dialog has one, is enabled by it.
    void SetModified(bool modified);
    bool IsModified() const { return modified_; }
    int GetMinWidth() const { return minWidth_; }
    int GetMinHeight() const { return minHeight_; }
    void OnSize(UINT type, int cx, int cy) override;

private:
    std::unique_ptr<CFlexLayout> layout_;
    int minWidth_ = 0, minHeight_ = 0;
    bool modified_ = false;
    DWORD userValue_;
};

// ---- Resizable form view ---------------------------------------------------------------------------------------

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
    bool IsFirstUpdatePending() const { return firstUpdate_; }

private:
    std::unique_ptr<CFlexLayout> layout_;
    bool firstUpdate_ = true;
};
