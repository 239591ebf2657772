#pragma once
// What the form model asks of the form view that holds its objects, and of the view's variable server.
// The form views implement the view side; nothing in this system provides a variable server.
#include <array>
#include <string>
#include <vector>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

class CDC;
class CEquationValue;
class CHyperBaseOb;
class CHyperOb;
class CZedavUvezOb;
struct CRuntimeClass;

// One variable of a form's variable server.
class IFormVariable {
public:
    virtual ~IFormVariable() = default;
    // One type bit: 1 bool, 2 double, 4 dword, 8 long, 16 string.
    virtual DWORD GetTypeCode() const = 0;
    // The value read out as an integer by the variable's own type (asked for types 1, 4 and 8 only).
    virtual LONG GetInteger() const = 0;
    virtual double GetDouble() const = 0;
    virtual std::string GetText(const char* format) const = 0;
};

// The run-time side of a form: its variables and commands.
class IVariableServer {
public:
    virtual ~IVariableServer() = default;
    // The variable with that identifier (form-local identifiers counted from `localBase`), or null.
    virtual IFormVariable* FindVariable(LONG identifier, LONG localBase) = 0;
    virtual std::string GetVariableName(LONG identifier) = 0;
    // The name of a command from the server's command-name map; FALSE when the map does not hold it.
    virtual BOOL FindCommandName(UINT command, std::string& name) = 0;
    virtual void RunCommand(UINT command, CHyperBaseOb* owner) = 0;
};

// The handle colours of the object trackers: (pen, brush) of the key object, (pen, brush) of the
// other selected objects, and the fill of a marked handle.
using HandleColours = std::array<COLORREF, 5>;

// The form view as the objects of a form see it. Every service is the view's; the form model holds no
// view state of its own. Run-mode services answer "none" in this system.
class IFormView {
public:
    virtual ~IFormView() = default;
    // The variable server attached to the view, or null (always null in this system).
    virtual IVariableServer* GetVariableServer() const = 0;
    virtual CHyperBaseOb* GetViewDocumentObject() const = 0;
    // The frame object of the view's frame, or null when the view has no frame.
    virtual CHyperBaseOb* GetViewFrameObject() const = 0;
    // The base number of the form's local variables (held by the form's frame object).
    virtual LONG GetLocalVariableBase() const = 0;

    // The view's state.
    virtual BOOL IsEditMode() const = 0;
    virtual BOOL IsTracking() const = 0;
    virtual BOOL IsTextEditing() const = 0;
    virtual BOOL IsPassThrough() const = 0;
    virtual BOOL IsFreeRotate() const = 0;
    virtual BOOL IsRotationEditing(const CHyperOb* object) const = 0;
    virtual BOOL IsSnapPointDisplay() const = 0;
    // Grid flags 4 and 8 both set.
    virtual BOOL IsSnapToCentre() const = 0;
    virtual int GetGridX() const = 0;
    virtual int GetGridY() const = 0;
    virtual BOOL HasMultiSelection() const = 0;
    virtual std::vector<CHyperOb*> GetMultiSelection() const = 0;
    // The zoom in percent (100: actual size).
    virtual int GetZoom() const = 0;
    // The tracker-drawing switch.
    virtual BOOL DrawsTrackers() const = 0;
    virtual HandleColours GetHandleColours() const = 0;
    // The array of sixteen 32-bit form values.
    virtual DWORD* GetFormValues() = 0;

    // Coordinates: the conversions change nothing when the view does not map.
    virtual BOOL IsMapping() const = 0;
    virtual void LPtoDP(CPoint& point) const = 0;
    // Through the view's client device context when `dc` is null.
    virtual void LPtoDPRect(CRect& rect, CDC* dc) const = 0;
    virtual void DPtoLPRect(CRect& rect, CDC* dc) const = 0;
    // The scroll position in device units.
    virtual CPoint GetDeviceScrollPosition() const = 0;
    // The view window's position on the screen.
    virtual CPoint GetScreenOrigin() const = 0;

    // Drawing and invalidation.
    virtual BOOL IsDirectDraw() const = 0;
    virtual BOOL DeclinesDirectDraw() const = 0;
    virtual void SetUpdating(BOOL updating) = 0;
    // Invalidates a device rectangle of the view window.
    virtual void InvalidateArea(const CRect& deviceRect) = 0;
    // Draws the objects in the device rectangle at once on a client device context prepared for the
    // form (the view's OnPrepareDC and DrawArea).
    virtual void DrawAreaNow(const CRect& deviceRect) = 0;
    virtual void OnPrepareDC(CDC& dc) = 0;
    virtual void DrawForm(CDC& dc, const CRect& clipBox) = 0;
    // Sets the cursor: a system cursor or a cursor resource by identifier (0: the arrow).
    virtual void SetCursorResource(UINT cursorId) = 0;

    // The objects of the form.
    virtual CZedavUvezOb* GetViewObject() const = 0;
    virtual std::vector<CHyperOb*> GetObjects() const = 0;
    virtual CHyperOb* FindObjectByCode(const std::string& code, const CRuntimeClass* runtimeClass) const = 0;
    virtual std::vector<CHyperOb*> GetObjectsInRect(const CRect& rect) const = 0;
    virtual CHyperOb* GetCurrentObject() const = 0;
    virtual void SetCurrentObject(CHyperOb* object) = 0;
    virtual int RegisterControlObject(CHyperOb* object) = 0;
    virtual void SetMnemonicObject(char character, CHyperOb* object) = 0;
    virtual void ClearSelection(BOOL reselectCurrent) = 0;
    // Brings the zoom down to the largest the form's scroll size allows and applies it again.
    virtual void ApplyZoomLimit() = 0;
    // Recomputes the scroll extent from the objects.
    virtual void CheckObjectExtent() = 0;
    // Invalidates and erases the whole view window.
    virtual void InvalidateAll() = 0;
    virtual BOOL KeepObjectsInside(const std::vector<CHyperOb*>& objects) = 0;
    virtual void SetModified(BOOL modified) = 0;
    // The overlap request of an object on a snapping view (posted, handled later by the view).
    virtual void PostOverlapCheck(CHyperOb* object) = 0;
    // The status-bar hook: the view shows a rectangle of the key object (no status display here).
    virtual void ShowStatusRect(const CRect& rect) = 0;

    // Notification hooks.
    virtual void OnObjectChanged(CHyperOb* object) = 0;
    virtual void OnObjectSelected(CHyperOb* object) = 0;
    virtual void OnObjectDeselected(CHyperOb* object) = 0;
    virtual void OnObjectMoved(CHyperOb* object) = 0;
    virtual void OnObjectResized(CHyperOb* object) = 0;

    // Run mode: runs an event record (with a mouse record for mouse events); 0 when nothing ran.
    virtual LONG FireEvent(CEquationValue& record, LONG argument) = 0;

    // What an object's tracker asks during a track. The layout view answers; these defaults snap to no
    // grid, keep nothing in the form and mark no ruler.
    // The snapping steps: the grid steps while snapping to the grid, else 1.
    virtual int GetTrackSnapStepX() const { return 1; }
    virtual int GetTrackSnapStepY() const { return 1; }
    // Pulls a tracked logical rectangle back into the form's layout area (a resize moves only edges).
    virtual void KeepTrackRectInForm(CRect& /*rect*/, BOOL /*resize*/) {}
    // Marks a tracked device rectangle on the rulers of the view's frame.
    virtual void MarkTrackOnRulers(const CRect& /*deviceRect*/) {}
};
