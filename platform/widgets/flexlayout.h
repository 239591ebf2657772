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
#include <memory>
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/framework/geometry.h"

class QWidget;

// Anchors of the resizable dialogs (X and Y) and of the form views (X and Y): the same content, each
// its own type.
template <int Kind>
class CFlexAnchorOf {
public:
    constexpr CFlexAnchorOf(float first, float second) : first_(first), second_(second) {}
    virtual CFlexAnchorOf* Clone() const { return new CFlexAnchorOf(*this); }
    virtual ~CFlexAnchorOf() = default;
    // Called when the layout measures the control; does nothing here.
    virtual void Attach(QWidget* window, int initialExtent) { (void)window, (void)initialExtent; }
    float First() const { return first_; }
    float Second() const { return second_; }
    static const CFlexAnchorOf Fixed, Move, Stretch;

private:
    float first_, second_;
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

// ---- Resizable dialog --------------------------------------------------------------------------------------

class CNSFlexLayoutItem {
public:
    CNSFlexLayoutItem(int id, const CNSFlexAnchorX& h, const CNSFlexAnchorY& v)
        : id_(id), h_(h.Clone()), v_(v.Clone()) {}
    // Reads the control's rectangle in the dialog's client coordinates; false when there is no control.
    bool Measure(QWidget* dialog, int initialWidth, int initialHeight);
    int GetId() const { return id_; }
    const CRect& GetRect() const { return rect_; }
    CRect Place(int dx, int dy) const;

private:
    int id_;
    CRect rect_;
    std::unique_ptr<CNSFlexAnchorX> h_;
    std::unique_ptr<CNSFlexAnchorY> v_;
};

class CNSFlexLayout {
public:
    explicit CNSFlexLayout(QWidget* owner) : owner_(owner) {}
    void AddItem(std::unique_ptr<CNSFlexLayoutItem> item) { items_.push_back(std::move(item)); }
    void SetInitialSize(int cx, int cy) { initialWidth_ = cx, initialHeight_ = cy; }
    bool IsMeasured() const { return measured_; }
    bool Measure();
    // Lays the controls out for a client area of cx by cy. All controls move together: when one of them
    // is gone, none moves.
    void Resize(int cx, int cy);

private:
    QWidget* owner_;
    int initialWidth_ = 0, initialHeight_ = 0;
    std::vector<std::unique_ptr<CNSFlexLayoutItem>> items_;
    bool measured_ = false;
};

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
    std::unique_ptr<CNSFlexLayout> layout_;
    int minWidth_ = 0, minHeight_ = 0;
    bool modified_ = false;
    DWORD userValue_;
};

// ---- Resizable form view ---------------------------------------------------------------------------------------

class CFlexLayoutItem {
public:
    CFlexLayoutItem(int id, const CFlexAnchorX& h, const CFlexAnchorY& v) : id_(id), h_(h.Clone()), v_(v.Clone()) {}
    bool Measure(QWidget* form);
    int GetId() const { return id_; }
    const CRect& GetRect() const { return rect_; }
    CRect Place(int dx, int dy) const;

private:
    int id_;
    CRect rect_;
    std::unique_ptr<CFlexAnchorX> h_;
    std::unique_ptr<CFlexAnchorY> v_;
};

class CFlexLayout {
public:
    explicit CFlexLayout(QWidget* form) : form_(form) {}
    void AddItem(std::unique_ptr<CFlexLayoutItem> item) { items_.push_back(std::move(item)); }
    void SetInitialSize(int cx, int cy) { initialWidth_ = cx, initialHeight_ = cy; }
    bool IsMeasured() const { return measured_; }
    bool Measure();
    // Moves the controls one by one; a control that is gone stops the pass there. Plain inner windows of
    // a moved control fill it inside a one-pixel border (header controls keep their size; Qt widgets
    // that lay out their own children are left to do so).
    void Resize(int cx, int cy);

private:
    QWidget* form_;
    int initialWidth_ = 0, initialHeight_ = 0;
    std::vector<std::unique_ptr<CFlexLayoutItem>> items_;
    bool measured_ = false;
};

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
