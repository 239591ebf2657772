/*
 * Lets form objects run without a window. Queries return the public fields as the test left them,
 * while requests to repaint, report a change or fire an event are mostly just noted in one shared
 * list and have no further effect. The object pointers are borrowed, so whatever a test puts in
 * them must outlive the calls that use them. Coordinates pass through unchanged until mapping is
 * switched on, after which zoom and scroll take part.
 */
#pragma once
// A form view that records the calls the form objects make ("Name" or "Name:detail", in order) and
// answers from public fields the test sets.
#include <map>
#include <string>
#include <vector>

#include "formmodel/formviewinterface.h"

class CFakeFormView : public IFormView {
public:
    // Entries pile up until TakeCalls empties the list. SetCurrentObject, RegisterControlObject,
    // SetMnemonicObject, KeepObjectsInside and OnPrepareDC leave no entry, so their use cannot be
    // seen here.
    std::vector<std::string> calls;
    BOOL editMode = TRUE;
    BOOL tracking = FALSE;
    BOOL textEditing = FALSE;
    BOOL passThrough = FALSE;
    BOOL freeRotate = FALSE;
    BOOL rotationEditing = FALSE;
    BOOL snapPointDisplay = FALSE;
    BOOL snapToCentre = FALSE;
    int gridX = 10;
    int gridY = 10;
    // One entry is enough for HasMultiSelection to answer TRUE.
    std::vector<CHyperOb*> selection;
    // In percent. GetZoom reports it even while mapping is off, but the conversions then ignore
    // it.
    int zoom = 100;
    BOOL drawsTrackers = TRUE;
    BOOL mapping = FALSE;
    BOOL directDraw = FALSE;
    CPoint scroll;
    HandleColours handleColours = {RGB(0, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                                   RGB(255, 0, 0)};
    // GetFormValues hands out this array itself, so what an object writes stays here for the test
    // to read. Valid indexes are 0 to 15.
    DWORD formValues[16] = {};
    CZedavUvezOb* viewObject = nullptr;
    CHyperBaseOb* frameObject = nullptr;
    std::vector<CHyperOb*> objects; // not owned
    CHyperOb* current = nullptr;
    int nextControlId = 0;
    IVariableServer* server = nullptr;

    // Clears the record.
    std::vector<std::string> TakeCalls();

    IVariableServer* GetVariableServer() const override { return server; }
    CHyperBaseOb* GetViewDocumentObject() const override { return nullptr; }
    CHyperBaseOb* GetViewFrameObject() const override { return frameObject; }
    LONG GetLocalVariableBase() const override { return 0; }
    BOOL IsEditMode() const override { return editMode; }
    BOOL IsTracking() const override { return tracking; }
    BOOL IsTextEditing() const override { return textEditing; }
    BOOL IsPassThrough() const override { return passThrough; }
    BOOL IsFreeRotate() const override { return freeRotate; }
    // The object asked about is ignored: one flag answers for all of them.
    BOOL IsRotationEditing(const CHyperOb*) const override { return rotationEditing; }
    BOOL IsSnapPointDisplay() const override { return snapPointDisplay; }
    BOOL IsSnapToCentre() const override { return snapToCentre; }
    int GetGridX() const override { return gridX; }
    int GetGridY() const override { return gridY; }
    BOOL HasMultiSelection() const override { return !selection.empty(); }
    std::vector<CHyperOb*> GetMultiSelection() const override { return selection; }
    int GetZoom() const override { return zoom; }
    BOOL DrawsTrackers() const override { return drawsTrackers; }
    HandleColours GetHandleColours() const override { return handleColours; }
    DWORD* GetFormValues() override { return formValues; }
    BOOL IsMapping() const override { return mapping; }
    // Zoom and scroll when mapping: device = logical x zoom / 100 - scroll.
    void LPtoDP(CPoint& point) const override;
    // The device context is not used in either rectangle conversion; the result depends on the
    // fields alone.
    void LPtoDPRect(CRect& rect, CDC* dc) const override;
    void DPtoLPRect(CRect& rect, CDC* dc) const override;
    CPoint GetDeviceScrollPosition() const override { return scroll; }
    // Fixed, not zero and different in x and y, so a result that leaves the origin out or swaps
    // the axes shows up.
    CPoint GetScreenOrigin() const override { return {1000, 2000}; }
    BOOL IsDirectDraw() const override { return directDraw; }
    BOOL DeclinesDirectDraw() const override { return FALSE; }
    void SetUpdating(BOOL updating) override;
    void InvalidateArea(const CRect& deviceRect) override;
    void DrawAreaNow(const CRect& deviceRect) override;
    void OnPrepareDC(CDC& dc) override;
    void DrawForm(CDC&, const CRect&) override { calls.push_back("DrawForm"); }
    void SetCursorResource(UINT cursorId) override;
    CZedavUvezOb* GetViewObject() const override { return viewObject; }
    // Returned by value, so a caller may walk its copy while the test's list changes.
    std::vector<CHyperOb*> GetObjects() const override { return objects; }
    CHyperOb* FindObjectByCode(const std::string& code, const CRuntimeClass* runtimeClass) const override;
    std::vector<CHyperOb*> GetObjectsInRect(const CRect& rect) const override;
    CHyperOb* GetCurrentObject() const override { return current; }
    // Only stores the pointer; OnObjectSelected is not called from here.
    void SetCurrentObject(CHyperOb* object) override { current = object; }
    // Numbers run 0, 1, 2 and so on for each view. The object is not looked at, so registering it
    // twice uses up two numbers.
    int RegisterControlObject(CHyperOb*) override { return nextControlId++; }
    void SetMnemonicObject(char, CHyperOb*) override {}
    void ClearSelection(BOOL) override { calls.push_back("ClearSelection"); }
    void ApplyZoomLimit() override { calls.push_back("ApplyZoomLimit"); }
    void CheckObjectExtent() override { calls.push_back("CheckObjectExtent"); }
    void InvalidateAll() override { calls.push_back("InvalidateAll"); }
    BOOL KeepObjectsInside(const std::vector<CHyperOb*>&) override { return FALSE; }
    void SetModified(BOOL modified) override;
    void PostOverlapCheck(CHyperOb*) override { calls.push_back("PostOverlapCheck"); }
    void ShowStatusRect(const CRect& rect) override;
    void OnObjectChanged(CHyperOb*) override { calls.push_back("OnObjectChanged"); }
    void OnObjectSelected(CHyperOb*) override { calls.push_back("OnObjectSelected"); }
    void OnObjectDeselected(CHyperOb*) override { calls.push_back("OnObjectDeselected"); }
    void OnObjectMoved(CHyperOb*) override { calls.push_back("OnObjectMoved"); }
    void OnObjectResized(CHyperOb*) override { calls.push_back("OnObjectResized"); }
    // The entry shows that an event was fired but not which one, and the result is 0 for every
    // event.
    LONG FireEvent(CEquationValue&, LONG) override {
        calls.push_back("FireEvent");
        return 0;
    }
};

// Gives left, top, right and bottom with commas between, such as 0,0,100,50. Tests can build an
// expected entry with the same function the fake uses.
std::string RectText(const CRect& rect);
