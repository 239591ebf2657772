#pragma once
// The layout view of a form: the form view in edit mode with a selection (a current, or key, object and
// a multi-selection whose first member is the key), snapshot undo and redo, object groups, the grid and
// snap switches, and the editing commands of the form (delete, select all, align and size, spacing,
// z-order, groups, keyboard moves, the hotkey check).
//
// Selection model: nothing selected is m_nCurrent == -1 with m_arrSelection empty; a single selection
// is m_nCurrent with m_arrSelection empty; a multi-selection holds the key object first. An object shows
// its state through its tracker's style (not 0 when selected). Locked objects are never selected, and a
// group is selected or deselected as a whole (the group rule, run by NotifySelectionChanged).
//
// The form views' names for the object operations are those of formmodel/hyperob.h (GetGroupInfo is
// FindGroupRecord, IsLocked is IsHiddenOrLocked, SetRect is SetObjectRect ...). The redraw lock and the
// live-control identifiers are the base's (SetRedrawLock, AllocateControlId, RegisterControlObject).
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/groupinfo.h"
#include "formmodel/ui/hyperrunview.h"
#include "formmodel/undorecord.h"
#include "formviews/rulerlink.h"

class QImage;
class QMouseEvent;

class CHyperFrameOb;
struct CRuntimeClass;
class CGridSetupDlg; // the ruler bars block

class CZedavUvez : public CHyperRunView {
    Q_OBJECT
public:
    // View flags of the base (GetFlags).
    static constexpr DWORD kFlagGridShown = 2;
    static constexpr DWORD kFlagSnapToGrid = 4;
    static constexpr DWORD kFlagSnapToCentre = 8;
    static constexpr int kNoCurrent = -1;

    explicit CZedavUvez(QWidget* parent = nullptr);
    ~CZedavUvez() override;

    // ---- Mode ----
    BOOL IsEditMode() const override { return m_bEditMode; }
    // Keeps the grid-shown flag across the base's reset for the mode.
    virtual void SetEditMode(BOOL edit);
    // The frame's mode switch: SetEditMode(TRUE) and the window enabled; TRUE.
    virtual BOOL EnterEditMode(BOOL furtherView);
    BOOL IsLayoutView() const override { return TRUE; }
    // No property window of the form kit is ever attached here.
    virtual BOOL IsKeepActive() const { return FALSE; }
    BOOL IsUndoEnabled() const { return m_bUndoEnabled; }

    // ---- Grid and snapping ----
    BOOL IsGridShown() const { return (GetFlags() & kFlagGridShown) != 0; }
    BOOL IsSnapToGrid() const { return (GetFlags() & kFlagSnapToGrid) != 0; }
    BOOL IsSnapToCentre() const override;
    void SetShowGrid(BOOL show) { SetFlag(kFlagGridShown, show); }
    void SetSnapToGrid(BOOL snap) { SetFlag(kFlagSnapToGrid, snap); }
    // The grid step while the grid is shown (snapping to it), else 1.
    int GetGridStepX() const { return IsGridShown() ? GetGridX() : 1; }
    int GetGridStepY() const { return IsGridShown() ? GetGridY() : 1; }
    int GetSnapStepX() const { return IsSnapToGrid() ? GetGridX() : 1; }
    int GetSnapStepY() const { return IsSnapToGrid() ? GetGridY() : 1; }
    DWORD GetGridSize() const { return DWORD(GetGridX()) | (DWORD(GetGridY()) << 16); }
    BOOL CanResize() const { return m_bAllowResize && !IsSnapToCentre(); }
    BOOL CanMove() const { return m_bAllowMove; }
    HandleColours GetHandleColours() const override { return m_crHandle; }
    void SetHandleColours(const HandleColours& colours) { m_crHandle = colours; }

    // ---- Selection ----
    CHyperOb* GetCurrentObject() const override;
    // The object at m_nCurrent whatever the multi-selection, or null.
    CHyperOb* GetKeyObject() const;
    int GetCurrentIndex() const { return m_nCurrent; }
    void SetCurrentObject(CHyperOb* object) override;
    BOOL HasMultiSelection() const override { return !m_arrSelection.empty(); }
    std::vector<CHyperOb*> GetMultiSelection() const override { return m_arrSelection; }
    const std::vector<CHyperOb*>& GetSelection() const { return m_arrSelection; }
    // Whether the object's tracker shows it selected.
    static BOOL IsSelected(const CHyperOb* object);
    // The index of the object in the object array, or -1.
    int FindObjectIndex(const CHyperOb* object) const;
    // Marks the object and appends it to the multi-selection (the current object first when the selection
    // was single); the first object marked becomes the current (key) object. Reports nothing.
    void AddToSelection(CHyperOb* object);
    void ClearSelection(BOOL keepCurrent) override;
    // Unmarks the object and takes it out of the selection (the next member becomes the key; one member
    // left is a single selection). Reports nothing.
    void DeselectObject(CHyperOb* object);
    // Reports one selection change (running the group rule); TRUE while a batch is open.
    virtual BOOL NotifySelectionChanged(BOOL force);
    virtual void BeginSelectionChange(BOOL force);
    // Closes the batch; TRUE when it changed the selection (the hook then ran once).
    virtual BOOL EndSelectionChange();
    // Recomputes every tracker's marks from the selection and reports it.
    void RefreshSelection();
    // The union of `first` (when null the first member) with every member of the multi-selection;
    // with `snap` while snapping to centres, grown by half a grid step and snapped.
    CRect GetSelectionRect(CHyperOb* first, BOOL snap) const;

    // ---- Groups ----
    // The group id every object of the array shares, or -1.
    static LONG GetCommonGroupId(const std::vector<CHyperOb*>& objects);
    // Each selected record's rectangle becomes the union of the selected members of its group.
    void UpdateGroupRects();
    // The group rule: a group follows its first changed member; the record holder becomes the key.
    void ApplyGroupSelectionRule();
    int GetLastGroupId() const { return m_nLastGroupId; }

    // ---- Undo and redo ----
    // A snapshot of the present state under the action name (a string id).
    std::unique_ptr<CUndoRecord> MakeUndoRecord(UINT actionName) const;
    // Takes a new undo record (null clears every undo record).
    virtual void AddUndoRecord(std::unique_ptr<CUndoRecord> record, BOOL keepRedo);
    // Takes a new redo record (null clears every redo record).
    virtual void SetRedoRecord(std::unique_ptr<CUndoRecord> record);
    virtual BOOL CanMergeUndo(const CUndoRecord* newRecord, const CUndoRecord* pending) const;
    // Brings the form back to the record's state; the record is consumed.
    void ApplyUndoRecord(std::unique_ptr<CUndoRecord> record);
    void OnEditUndo();
    void OnEditRedo();
    BOOL CanUndo() const { return m_bUndoEnabled && m_pUndo != nullptr; }
    BOOL CanRedo() const { return m_bUndoEnabled && m_pRedo != nullptr; }
    // The pending record and the stacked ones.
    std::size_t GetUndoDepth() const { return (m_pUndo ? 1 : 0) + m_arrUndo.size(); }
    std::size_t GetRedoDepth() const { return (m_pRedo ? 1 : 0) + m_arrRedo.size(); }
    const CUndoRecord* GetPendingUndo() const { return m_pUndo.get(); }
    BOOL CanRegroup() const { return !m_arrUngrouped.empty(); }

    // ---- Objects ----
    using CHyperRunView::AddObject;
    // Adds a new object (the view owns it): refused (deleted, FALSE) when smaller than 2 units both ways;
    // with `record` an "Insert" step and the object becomes the key; named after its type; controls
    // lead the array, each run in reverse order of adding.
    virtual BOOL AddObject(std::unique_ptr<CHyperOb> object, BOOL record, BOOL skipFitting);
    // Deletes one object when it (and its group's record) allows it; neither records nor selects.
    virtual BOOL DeleteObjectAt(int index);
    BOOL IsAddingObjects() const { return m_bAddingObjects; }

    // ---- Alignment and sizing ----
    // Aligns, sizes or (mode -1, with an offset) moves the selection as one "Aligning" step.
    void AlignSelection(int mode, const CSize* offset);
    // Moves every member of the multi-selection (all but the key with skipCurrent) as one step.
    virtual void MoveSelection(int dx, int dy, BOOL skipCurrent);
    // Fits the members from the old group rectangle to the new one.
    virtual void ResizeGroup(const std::vector<CHyperOb*>& members, const CRect& oldRect,
                             const CRect& newRect, BOOL update);
    // Pulls a rectangle back into the layout area; TRUE when it changed.
    virtual BOOL KeepRectInForm(CRect& rect, BOOL invertedFlag, BOOL resize, BOOL keepEdge);

    // ---- Commands ----
    void OnEditDelete();
    void OnEditSelectAll();
    void OnSpaceAcross() { SpaceSelection(TRUE); }
    void OnSpaceDown() { SpaceSelection(FALSE); }
    void OnGroup();
    void OnUngroup();
    void OnRegroup();
    // Bring to Front (60439) or Send to Back (60440).
    void ArrangeFrontBack(UINT command);
    // Bring Forward (60601) or Send Backward (60602).
    void ArrangeStep(UINT command);
    // Replaces the multi-selection by one combined object when the combine hook makes one.
    BOOL CombineSelection();
    // Shows or hides the grid, snapping with it; the document is marked modified.
    void OnViewGrid();
    // Reports duplicate mnemonics of the controls and offers to select them.
    void OnCheckHotkeys();
    // Names a group record "Group" + id (always when given; with null only an unnamed record of the member
    // at `index` of the multi-selection).
    void NameGroup(CGroupInfo* record, int index);
    // The name a group gets when it is made or copied: "Group" followed by its id.
    static std::string DefaultGroupCode(LONG groupId);
    // One member list per group id of the grouped objects, in the order given.
    static std::vector<std::vector<CHyperOb*>> CollectChangedGroups(const std::vector<CHyperOb*>& objects);

    // ---- Keys ----
    // Tab and the arrow keys in edit mode; FALSE leaves the key to default processing.
    virtual BOOL OnKeyDownEdit(UINT key, UINT count, BOOL shift, BOOL ctrl);
    virtual BOOL OnKeyUpEdit(UINT key, UINT count);
    // Tab (shift: Shift+Tab): the next object in dialog order becomes the single selection; TRUE.
    BOOL SelectNextObject(BOOL shift);

    // ---- Frame and rulers ----
    // The frame's side (null: none); not owned.
    void SetRulerLink(ILayoutRulerLink* link) { m_pRulerLink = link; }
    ILayoutRulerLink* GetRulerLink() const { return m_pRulerLink; }

    // ---- Life ----
    void ResetContents() override;
    // The base's update; a whole update in edit mode repaints the rulers too.
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    // Scrolled away from the origin, the zoom in force is applied again.
    void OnSize(int cx, int cy) override;
    // The end of a scroll snaps the position down to the zoomed grid step.
    void OnHScroll(UINT code, int position) override;
    void OnVScroll(UINT code, int position) override;
    // The code page of the captions, for the hotkey check (the dialog editor gives the target language's).
    virtual UINT GetCaptionCodePage() const { return kDefaultCaptionCodePage; }
    static constexpr UINT kDefaultCaptionCodePage = 1252;

protected:
    // The selection-changed hook: nothing here (the dialog editor refreshes its own panes).
    virtual void OnSelectionChanged() {}
    // The object-added and object-deleted hooks: nothing here (the dialog editor keeps its maps).
    virtual void OnObjectAdded(CHyperOb* /*object*/, BOOL /*skipFitting*/) {}
    virtual void OnObjectDeleted(const std::string& /*name*/) {}
    // The combine hook of Group: a combined object made of the selection, or null (always null here).
    virtual std::unique_ptr<CHyperOb> MakeCombinedObject(const std::vector<CHyperOb*>& /*selection*/) {
        return nullptr;
    }
    void OnKeyEvent(QKeyEvent* event) override;
    // Losing the focus in edit mode clears the rulers' pointer marks.
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab stay in the view while it edits.
    bool focusNextPrevChild(bool next) override;
    void RegisterCommands();
    void SpaceSelection(BOOL across);
    // The selection as a working set: the multi-selection, or the key object alone.
    std::vector<CHyperOb*> SelectionOrKey() const;
    // Puts the objects of the array in a new order (old indexes, front first).
    void ReorderObjects(const std::vector<int>& order);
    // The mnemonics of a control object, lower-cased through the caption code page; empty for others.
    std::vector<int> MnemonicsOf(const CHyperOb* object) const;
    int LowerMnemonic(int code) const;
    std::string ShowMnemonic(int code) const;
    void ScrollEnded(BOOL horizontal, int gridStep);
    // Forgets the last ungrouped group (Regroup is no longer possible).
    void ForgetUngrouped();
    void SetFlag(DWORD flag, BOOL on);
    // The frame object as a base object for the undo snapshots (null without one).
    CHyperBaseOb* GetUndoFrameObject() const;

    BOOL m_bEditMode = TRUE;
    BOOL m_bUndoEnabled = TRUE;
    CPoint m_ptPasteOffset;
    BOOL m_bAllowResize = TRUE;
    BOOL m_bAllowMove = TRUE;
    int m_nCurrent = kNoCurrent;
    std::vector<CHyperOb*> m_arrSelection; // not owned
    std::unique_ptr<CUndoRecord> m_pUndo;
    std::vector<std::unique_ptr<CUndoRecord>> m_arrUndo; // oldest first
    std::unique_ptr<CUndoRecord> m_pRedo;
    std::vector<std::unique_ptr<CUndoRecord>> m_arrRedo;
    int m_nLastGroupId = 0;
    BOOL m_bCheckingGroups = FALSE;
    std::vector<CHyperOb*> m_arrUngrouped; // not owned
    std::unique_ptr<CGroupInfo> m_pUngroupedInfo;
    HandleColours m_crHandle{0x00FF00, 0x000000, 0xFFFF00, 0x000000, 0x0000FF};
    BOOL m_bAddingObjects = FALSE;
    std::map<const CRuntimeClass*, WORD> m_mapNameCounters;
    BOOL m_bInSelectionChange = FALSE;
    int m_nSelectionChanges = 0;
    DWORD m_dwSelectionSignature = 0xFFFF0000;
    ILayoutRulerLink* m_pRulerLink = nullptr;

private:
    void ApplyGroupChange(std::vector<CHyperOb*>& members);
    void PromoteRecordHolder();
    void RemoveFromSelection(CHyperOb* member);

    // ==== Ruler bars and Grid Settings [layout-frame-rulers]: defined in formviews/zedavuvezrulers.cpp ====
public:
    // Called by the layout frame when the view registers: mouse moves over the view and its scroll bars'
    // positions feed the rulers, and the Grid Settings command is offered.
    void ConnectLayoutFrame();
    // The pointer marks at a viewport point (through the ruler link), while the view is its frame's active
    // view.
    void SetRulerMarks(CPoint point);
    // The rulers follow the view's logical client origin (through the ruler link).
    void UpdateRulerOrigins();
    // Command 60433: the Grid Settings dialog; after OK the form is fitted again and marked modified.
    void OnGridSettings();

protected:
    // Runs the Grid Settings dialog modally; its result.
    virtual int RunGridSettings(CGridSetupDlg& dialog);

private:
    QObject* m_rulerFeed = nullptr; // child of the view
    // ==== end of the ruler bars block ====
    // ==== Layout interaction: mouse selection, drag copying, tracks, edit-mode drawing, zoom and the
    // selection picture (formviews/zedavuvezmouse.cpp, zedavuvezdraw.cpp). ====
public:
    // One drag of the view: the tracker being tracked, what the release does, and what it needs.
    struct LayoutTrack;
    struct LayoutTrackDeleter {
        void operator()(LayoutTrack* track) const;
    };
    using LayoutTrackPtr = std::unique_ptr<LayoutTrack, LayoutTrackDeleter>;

    // ---- Mouse rules ----
    // A left press at a client point with the event's keys (Shift, Ctrl held at the press).
    virtual void OnLButtonDown(CPoint clientPoint, Qt::KeyboardModifiers keys);
    virtual BOOL ClickOnSelection(int* index, CPoint logical, Qt::KeyboardModifiers keys);
    virtual BOOL ClickToSelect(int start, CPoint logical, Qt::KeyboardModifiers keys);
    virtual BOOL ClickInMultiSelection(CPoint logical, Qt::KeyboardModifiers keys);
    virtual BOOL ShiftClickToggle(CPoint logical, int member);
    virtual void RubberBandSelect(CPoint logical);
    // A temporary plain object framing the selection, with the source's attributes and tracker style.
    std::unique_ptr<CHyperOb> MakeSelectionFrame(const CHyperOb* source, BOOL snap) const;
    // The cursor over a client point (no button held).
    virtual void OnSetCursor(CPoint clientPoint);
    // Whether a drag runs, and its feedback (client device units) for the paint.
    BOOL IsTrackRunning() const { return m_pTrack != nullptr; }
    const std::vector<CPoint>& GetTrackOutline() const { return m_trackOutline; }
    const CRect& GetTrackBand() const { return m_trackBand; }

    // ---- Drawing ----
    void DrawForm(CDC& dc, const CRect& clip) override;
    virtual void DrawObjects(CDC& dc, const CRect& clip);
    // The painting order of the object array (indexes): the other objects from the last to the first,
    // then the controls from the first to the last.
    static std::vector<int> PaintOrder(const std::vector<bool>& isControl);
    BOOL DrawsTrackers() const override { return m_bDrawTrackers; }

    // ---- Zoom and the selection picture ----
    void SetZoom(int zoom, BOOL) override { SetZoom(zoom, nullptr); }
    virtual void SetZoom(int zoom, const CPoint* position);
    // Puts the picture of the objects on the clipboard; FALSE when there is none.
    virtual BOOL CopySelectionPicture(const std::vector<CHyperOb*>& objects);
    // The picture of the objects: one logical unit a pixel, the union's top-left at the origin.
    QImage MakeSelectionPicture(const std::vector<CHyperOb*>& objects);
    void DrawObjectsToPicture(CDC& dc, const std::vector<CHyperOb*>& objects, const CSize& size,
                              const CRect& united);

    // ---- What the object trackers ask during a track ----
    int GetTrackSnapStepX() const override { return GetSnapStepX(); }
    int GetTrackSnapStepY() const override { return GetSnapStepY(); }
    void KeepTrackRectInForm(CRect& rect, BOOL resize) override {
        KeepRectInForm(rect, FALSE, resize, FALSE);
    }
    // The tracked rectangle marked on the frame's rulers (through the ruler link).
    void MarkTrackOnRulers(const CRect& deviceRect) override {
        if (m_pRulerLink) m_pRulerLink->MarkTrackRect(deviceRect);
    }

    // The base's activation; in edit mode the live control windows repaint.
    void OnActivateView(bool activate) override;

protected:
    void OnMouseEvent(QMouseEvent* event) override;

private:
    friend class CLayoutTrackFilter;
    friend class CLayoutTrackWindow;
    // The press of a drag: TRUE when the track began. `finish` runs at the release with the result.
    BOOL BeginTrack(LayoutTrackPtr track, CPoint clientPoint);
    void StepTrack(QMouseEvent* event);
    void EndTrack(QMouseEvent* event);
    void CancelTrack();
    void FinishTrack(BOOL changed, BOOL ctrl);
    void FinishSingleDrag(LayoutTrack& track, BOOL changed, BOOL ctrl);
    void FinishFrameDrag(LayoutTrack& track, BOOL changed, BOOL ctrl);
    void FinishRubberBand(LayoutTrack& track, BOOL changed);
    // Clone of the object at R1, the source back at R0; added as the current object with one "Insert".
    void CopyDraggedObject(CHyperOb* source, const CRect& r0, const CRect& r1);
    // Copies of the selection placed at an offset, becoming the selection.
    void CopySelectionTo(CSize offset);
    BOOL IsLockedForClicks(const CHyperOb* object) const;
    // Whether a press on a hit code (a handle or the body) of the object (null: not asked) may drag it.
    BOOL CanDragHit(int hit, const CHyperOb* object) const;
    void InvalidateTrackFeedback();
    // The tracker of the object a running drag moves (null for none) and the object's rectangle before.
    CObjectTracker* DraggedObjectTracker() const;
    CRect DraggedObjectStart() const;

    LayoutTrackPtr m_pTrack;
    std::unique_ptr<QObject> m_pTrackFilter;
    std::vector<CPoint> m_trackOutline;
    CRect m_trackBand;
    BOOL m_bDrawTrackers = TRUE;
    CPoint m_pressPoint;
};
