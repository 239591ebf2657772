#pragma once
// The form view: the scroll view that holds one form (its objects in z-order, the view object, the grid,
// snap and guideline settings and the zoom), maps logical units to device units, keeps the registry of
// live control windows, stores and reads its form body, and offers the layout services (the layout
// area, pulling objects back inside it, applying changed rectangles).
//
// The base draws nothing (DrawForm is the layout view's) and is never in edit mode; the layout view
// derives from it, answers IsEditMode and paints. Objects are owned by the view in array order: the
// control objects first, then the others.
//
// Window messages as Qt sees them: the view's commands (OnCommand) absorb the live controls' own
// identifiers in edit mode or while the redraw lock is set; tool tips (QEvent::ToolTip over the
// viewport) search the objects from index 0; a live control's palette takes the object's colours; a tab
// bar's change reaches its object while the redraw lock is 0.
#include <QCursor>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/formfile.h"
#include "formmodel/formviewinterface.h"
#include "formmodel/ui/formviewwindow.h"
#include "formmodel/ui/scrollview.h"

class CHyperCtrl;
class CHyperFrameOb;
class QTabBar;

class CHyperRunView : public CScrollView, public IFormView, public IFormViewWindow {
    Q_OBJECT
public:
    static constexpr UINT kInitialUpdateMessage = 0x8102;
    static constexpr int kFirstLiveControlId = 0x6F00;
    static constexpr int kLiveControlIdCount = 128;
    static constexpr int kDefaultZoom = 100;
    static constexpr int kMaxTipLength = 79;
    static constexpr int kNoTip = -1;
    static constexpr UINT kCopyCommand = 57634;
    static constexpr UINT kPasteCommand = 57637;
    // The program's cursor for moving a selected control.
    static constexpr UINT kLiveMoveCursor = 5004;
    // The property (a cursor resource id) of a live window whose selected object shows that cursor
    // while the mouse is over the window in edit mode.
    static constexpr const char* kSelectedCursorProperty = "selectedCursor";

    // The cursor of a cursor resource: the program's own (data block CURSOR "<id>.cur", with its file's
    // hot spot) or a system cursor; the arrow for an id neither knows.
    static QCursor LoadCursorResource(UINT id);

    explicit CHyperRunView(QWidget* parent = nullptr);
    ~CHyperRunView() override;

    // ---- Form body ----
    // Stores or reads items 3 to 12 of the form file. Storing throws CFormFileError for a form the file
    // cannot hold and the archive's errors; reading never throws for damaged data: it keeps what it read
    // and answers the status (also kept in GetLastReadStatus).
    FormReadStatus Serialize(CArchive& archive);
    const FormReadStatus& GetLastReadStatus() const { return m_lastReadStatus; }
    // TRUE while the body is written or read (objects may skip work of their own meanwhile).
    BOOL IsSerializing() const { return m_bSerializing; }
    FormBodySettings GetBodySettings() const;
    void SetBodySettings(const FormBodySettings& settings);

    // ---- Objects ----
    std::vector<std::unique_ptr<CHyperOb>>& GetObjectArray() { return m_objects; }
    // Appends an object the view then owns, attached to the view with the rectangle.
    CHyperOb* AddObject(std::unique_ptr<CHyperOb> object, const CRect* rect = nullptr);
    virtual void CreateViewObject();
    virtual CHyperFrameOb* GetFrameObject() const { return m_pFrameOb; }
    void SetFrameObject(CHyperFrameOb* frameObject) { m_pFrameOb = frameObject; }
    virtual void ResetContents();
    virtual void ResetForMode(BOOL edit);
    // The last object index hit at the logical point (body hit test), or -1.
    int HitObject(CPoint logical) const;

    // ---- Life ----
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnActivateView(bool activate) override;
    // The activation state last seen by OnActivateView (the layout view shows its handles while active).
    BOOL IsViewActive() const { return m_bActive; }
    // The layout view answers TRUE when it keeps its view active whatever the frame says.
    virtual BOOL KeepsActive() const { return FALSE; }
    // Whether a document counts the view as a layout view (the layout view answers TRUE).
    virtual BOOL IsLayoutView() const { return FALSE; }

    // ---- Settings and zoom ----
    void SetFormSize(int cx, int cy);
    CRect GetLayoutRect(BOOL useFormSize);
    CRect GetGuides() const { return m_rcGuides; }
    void SetGuides(const CRect& guides) { m_rcGuides = guides; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }
    void SetGridSize(DWORD gridSize) { m_dwGridSize = gridSize; }
    virtual void SetZoom(int, BOOL) {}
    void SetZoomSteps(std::vector<DWORD> steps) { m_zoomSteps = std::move(steps); }
    int GetNextZoom(int zoom) const;
    int GetPreviousZoom(int zoom) const;
    int GetMinZoom() const;
    int GetMaxZoom() const;
    virtual BOOL FillBackground(CDC& dc, const CRect& rect);
    virtual void ApplyObjectChanges(const std::vector<CHyperOb*>& objects, int first);
    BOOL IsCopyDrag() const;

    // ---- Conversions (null dc: the view's own mapping) ----
    void DPtoLP(CPoint& point, CDC* dc = nullptr) const;
    void LPtoDPPoint(CPoint& point, CDC* dc) const;

    // ---- Live controls ----
    virtual BOOL IsLiveControlCommand(UINT id, UINT code) const;
    using CCmdTarget::OnCommand;
    // A command of a live control or of the menus: absorbed (TRUE, nothing run) or routed.
    BOOL OnCommand(UINT id, UINT code);
    int GetNextControlId() const { return m_nNextControlId; }
    void SetNextControlId(int id) { m_nNextControlId = id; }
    CHyperOb* FindControlObject(UINT id) const;
    // The control object whose live window is `window`, or null.
    CHyperCtrl* FindLiveWindowOwner(const QWidget* window) const;
    int GetRedrawLock() const { return m_nRedrawLock; }
    // Sets the live control's palette from the object's colours; FALSE when it keeps the default.
    BOOL OnCtlColor(QWidget* control);
    // The tab bar's selection change of control `id`; TRUE.
    BOOL OnTabSelChange(UINT id);
    // Connects a live tab bar's changes to OnTabSelChange.
    void WatchTabBar(QTabBar* tabBar, UINT id);

    // ---- Tool tips ----
    // The search at a device point of the viewport: TRUE when a tip shows (its text in GetTipText).
    BOOL FindToolTip(CPoint devicePoint);
    const std::string& GetTipText() const { return m_strTip; }
    int GetTipTarget() const { return m_nTipTarget; }
    // The tip text as shown: cut at 79 characters.
    std::string GetShownTipText() const;

    // ---- Printing ----
    void OnDraw(CDC& dc) override;
    void OnPrepareDC(CDC& dc) override;
    void OnSize(int cx, int cy) override;
    // The print scale in force for the next print (null: the view object's PrintScale).
    void SetPrintScale(const double* scale) { m_printScale = scale; }

    // ---- IFormView ----
    IVariableServer* GetVariableServer() const override { return nullptr; }
    CHyperBaseOb* GetViewDocumentObject() const override { return nullptr; }
    CHyperBaseOb* GetViewFrameObject() const override;
    LONG GetLocalVariableBase() const override;
    BOOL IsEditMode() const override { return FALSE; }
    BOOL IsTracking() const override { return FALSE; }
    BOOL IsTextEditing() const override { return FALSE; }
    BOOL IsPassThrough() const override { return FALSE; }
    BOOL IsFreeRotate() const override { return FALSE; }
    BOOL IsRotationEditing(const CHyperOb*) const override { return FALSE; }
    BOOL IsSnapPointDisplay() const override { return FALSE; }
    BOOL IsSnapToCentre() const override { return FALSE; }
    int GetGridX() const override { return int(m_dwGridSize & 0xFFFF); }
    int GetGridY() const override { return int(m_dwGridSize >> 16); }
    BOOL HasMultiSelection() const override { return FALSE; }
    std::vector<CHyperOb*> GetMultiSelection() const override { return {}; }
    int GetZoom() const override { return m_nZoom; }
    BOOL DrawsTrackers() const override { return FALSE; }
    HandleColours GetHandleColours() const override;
    DWORD* GetFormValues() override { return m_dwReserved; }
    BOOL IsMapping() const override;
    void LPtoDP(CPoint& point) const override { LPtoDPPoint(point, nullptr); }
    void LPtoDPRect(CRect& rect, CDC* dc) const override;
    void DPtoLPRect(CRect& rect, CDC* dc) const override;
    CPoint GetDeviceScrollPosition() const override { return GetDeviceScrollPos(); }
    CPoint GetScreenOrigin() const override;
    BOOL IsDirectDraw() const override { return FALSE; }
    BOOL DeclinesDirectDraw() const override { return FALSE; }
    void SetUpdating(BOOL) override {}
    void InvalidateArea(const CRect& deviceRect) override;
    void DrawAreaNow(const CRect& deviceRect) override;
    void DrawForm(CDC&, const CRect&) override {}
    // Sets the viewport's cursor.
    void SetCursorResource(UINT cursorId) override;
    CZedavUvezOb* GetViewObject() const override { return m_pViewOb.get(); }
    std::vector<CHyperOb*> GetObjects() const override;
    CHyperOb* FindObjectByCode(const std::string& code, const CRuntimeClass* runtimeClass) const override;
    std::vector<CHyperOb*> GetObjectsInRect(const CRect& rect) const override;
    CHyperOb* GetCurrentObject() const override { return nullptr; }
    void SetCurrentObject(CHyperOb*) override {}
    int RegisterControlObject(CHyperOb* object) override;
    void SetMnemonicObject(char, CHyperOb*) override {}
    void ClearSelection(BOOL) override {}
    void ApplyZoomLimit() override {}
    void CheckObjectExtent() override {}
    void InvalidateAll() override;
    BOOL KeepObjectsInside(const std::vector<CHyperOb*>& objects) override;
    void SetModified(BOOL modified) override;
    void PostOverlapCheck(CHyperOb*) override {}
    void ShowStatusRect(const CRect&) override {}
    void OnObjectChanged(CHyperOb*) override {}
    void OnObjectSelected(CHyperOb*) override {}
    void OnObjectDeselected(CHyperOb*) override {}
    void OnObjectMoved(CHyperOb*) override {}
    void OnObjectResized(CHyperOb*) override {}
    LONG FireEvent(CEquationValue&, LONG) override { return 0; }

    // ---- IFormViewWindow ----
    QWidget* GetViewport() const override { return GetViewportWidget(); }
    QWidget* GetViewWidget() const override { return const_cast<CHyperRunView*>(this); }
    UINT AllocateControlId() override { return UINT(RegisterControlObject(nullptr)); }
    int SetRedrawLock(int lock) override;

protected:
    bool ViewportEvent(QEvent* event) override;
    // The bulk-operation flag, also set while the layout view places a batch of objects.
    void SetSerializing(BOOL serializing) { m_bSerializing = serializing; }
    // The zoom in force (the layout view's SetZoom stores it).
    void StoreZoom(int zoom) { m_nZoom = zoom; }
    // The view object's slot (the layout view's undo replaces the view object).
    std::unique_ptr<CZedavUvezOb>& GetViewObjectSlot() { return m_pViewOb; }

private:
    class CMappingDC;
    void PrepareMapping(CDC& dc) const;
    void ConvertPoint(CPoint& point, CDC* dc, bool toDevice) const;
    // Over the live window of a selected object that names a cursor: that cursor (edit mode).
    void ApplyLiveWindowCursor(QPoint devicePoint);
    void MoveObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect& area, BOOL& stillOut);
    BOOL MoveEachInside(const std::vector<CHyperOb*>& objects, const CRect& area);

    CHyperFrameOb* m_pFrameOb = nullptr; // not owned
    std::unique_ptr<CZedavUvezOb> m_pViewOb;
    bool m_bActive = true;
    int m_nTipTarget = kNoTip;
    std::string m_strTip;
    DWORD m_dwFlags = FormBodySettings::kDefaultFlags;
    DWORD m_dwGridSize = FormBodySettings::kDefaultGridSize;
    int m_nRedrawLock = 0;
    int m_nNextControlId = 0;
    std::map<WORD, CHyperOb*> m_controlMap;
    std::vector<std::unique_ptr<CHyperOb>> m_objects;
    DWORD m_dwReserved[FormBodySettings::kReservedCount] = {};
    BOOL m_bSerializing = FALSE;
    CRect m_rcGuides{FormBodySettings::kDefaultGuide, FormBodySettings::kDefaultGuide,
                     FormBodySettings::kDefaultGuide, FormBodySettings::kDefaultGuide};
    int m_nZoom = kDefaultZoom;
    std::vector<DWORD> m_zoomSteps;
    FormReadStatus m_lastReadStatus;
    const double* m_printScale = nullptr;
    bool m_initialized = false;
};
