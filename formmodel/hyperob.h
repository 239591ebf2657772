#pragma once
// The base of every object placed on a form: its rectangle (kept by its tracker), rotation and outline,
// group and layer, colours and font, tool tip, help identifier, cursor, enable and visible values and its
// event records. The views reach an object only through these virtual operations; the object reaches
// its view only through IFormView.
//
// The form views' names for these operations, and the names used here:
//   Create -> Initialize, SetRect -> SetObjectRect, StoreRects -> SaveRects, Paint -> Draw,
//   Draw -> DrawObject, CreateTracker -> EnsureTracker, SetTrackerCursor -> SetCursorAt,
//   AdjustTrackRect -> ConstrainTrackRect, IsLocked -> IsHiddenOrLocked, IsVisible -> IsShown,
//   IsResizable -> IsFlag2Active, IsTransparent -> IsBackColorDefault, GetGroupInfo -> FindGroupRecord,
//   CreateGroupInfo -> CreateGroupRecord, GetAnchors -> GetAnchorList, GetSnapPoints -> GetAnchorSet,
//   GetOutlinePoints -> GetOutline, GetName/MakeUniqueName -> GetCode/SetCode,
//   SetFont -> SetFontFromLog, CopyLogFont -> GetFont, GetLogFont -> GetEffectiveFont,
//   CollectBitmaps -> CollectValueObjects, FitFrameWindow -> ApplyToWindow, SetFrame -> SetFrameWindow.
// The inverted-rectangle flag is ExtraFlag (no object of this system allows inverted rectangles); the
// no-snap-points flag is ShowsSnapPoints.
#include <memory>
#include <string>
#include <vector>

#include "formmodel/equationvalue.h"
#include "formmodel/fontvalue.h"
#include "formmodel/hyperbaseob.h"
#include "formmodel/objecttracker.h"

class CDC;
class CGroupInfo;
class CSnapPointSet;
class CAnchorFmt;
class CLayerFmt;

// The separator between the figures of a joined outline.
constexpr CPoint kOutlineSeparator{-999, -999};
constexpr int kNoBoundingPoint = 999999;

// Rotates `count` points by `angle` degrees about (cx, cy), rounding with floor(v + 0.5). When `source`
// and `target` are the same array the points are absolute, otherwise relative to the centre.
void RotatePoints(const CPoint* source, CPoint* target, int count, double angle, int cx, int cy);
// The bounding box of the points; with none, (999999, 999999, -999999, -999999).
CRect& PointsBoundingRect(CRect& rect, const CPoint* points, int count);

// A marker drawn at an object, placed by an offset from the object's top-left corner. No part of this
// system adds one: the lists stay empty, and the operations on them do nothing then.
class CHotSpot {
public:
    virtual ~CHotSpot() = default;
    virtual void Reposition(const CRect& objectRect) { area = CRect(objectRect.TopLeft() + offset, size); }
    virtual BOOL Claims(CPoint point) const { return area.PtInRect(point); }
    // A frame of the area in the window-text colour.
    virtual void Draw(CDC& dc) const;

    CSize offset;
    CSize size{7, 7};
    CRect area;
};

class CHyperOb : public CHyperBaseOb {
    DECLARE_SERIAL(CHyperOb)
public:
    static constexpr int kSchema = 8;
    static constexpr int kObjectKind = 24;
    static constexpr LONG kNoGroup = -1;
    static constexpr COLORREF kDefaultColour = COLORREF(-1);
    static constexpr UINT kRotateHandleCursor = 27956;
    static constexpr UINT kRotateCursor = 27957;
    static constexpr UINT kMoveCursor = 30987;
    static constexpr UINT kIBeamCursor = 32513;
    static constexpr UINT kArrowCursor = 32512;

    CHyperOb();
    CHyperOb(const CHyperOb&) = delete;
    CHyperOb& operator=(const CHyperOb&) = delete;
    ~CHyperOb() override;

    // Operations of the bases.
    void Serialize(CArchive& archive) override { SerializeFields(archive); }
    void OnPropertyChanged(LONG propertyId) override;
    void UpdateObject(int flag, BOOL modified) override;
    BOOL GetPropertyRect(CRect& rect) override;
    BOOL GetScreenRect(CRect& rect) override;
    COLORREF GetDefaultBackColor() const override;
    void CopyFrom(const CHyperBaseOb& other) override;
    int FirePumpData(LONG argument) override;
    void ResolveValues() override;
    void ClearData(BOOL all) override;
    int SetCode(const std::string& base, int number) override;
    void SetView(IFormView* view) override;

    // Geometry, drawing and selection.
    virtual BOOL ConstrainTrackRect(int handle, CRect& rect);
    virtual void InvalidateSaved(CRect* rectOut);
    virtual void Initialize(IFormView* view, const CRect* rect, BOOL isNew);
    virtual void SerializeFields(CArchive& archive);
    virtual CHyperOb* Clone() const;
    virtual int HitTest(int x, int y);
    virtual void ClipToObject(CDC& dc);
    virtual void Draw(CDC& dc);
    virtual void DrawObject(CDC&) {}
    virtual void DrawTracker(CDC& dc);
    virtual void InitDefaults() {}
    virtual void Invalidate(CRect* rectOut);
    virtual void Update(int flag) { UpdateObject(flag, 0); }
    virtual void UpdateOverlaps();
    virtual void Refresh() { UpdateObject(TRUE, 0); }
    virtual void SetObjectRect(const CRect& rect);
    virtual void SaveRects();
    virtual CObjectTracker* EnsureTracker();
    virtual void RecalcRect();
    virtual CObjectTracker* GetTracker() const { return Tracker.get(); }
    virtual BOOL IsInteractiveControl() const { return IsControl && IsInteractive(); }
    virtual CRect& GetBoundingRect(CRect& rect, CDC* dc);
    virtual CRect& GetDrawRect(CRect& rect, CDC* dc) { return GetRect(rect, dc); }
    virtual CRect& GetStatusRect(CRect& rect, BOOL flag);
    virtual BOOL IntersectsRect(const CRect& rect);
    virtual LOGFONT GetEffectiveFont(const LOGFONT& logFont) const;
    virtual BOOL ResetLinks();
    virtual BOOL SetEditCursor(int x, int y);
    virtual BOOL SetCursorAt(int x, int y, int hitCode);
    virtual void Deselect(BOOL invalidate);
    virtual void Select(BOOL primary);
    virtual BOOL RefreshLinks();
    virtual BOOL ShowsSnapPoints() const;
    virtual CSnapPointSet* GetAnchorSet(BOOL own) { return ChooseAnchorSet(own, nullptr); }
    virtual CAnchorFmt* GetAnchorList(BOOL own);
    virtual CRect& GetGroupOrOwnRect(CRect& rect, CDC* dc);
    virtual CSnapPointSet* ChooseAnchorSet(BOOL own, CSnapPointSet* set);
    virtual int GetObjectKind() const { return kObjectKind; }
    virtual CGroupInfo* CreateGroupRecord() const;
    virtual CGroupInfo* FindGroupRecord() const;
    virtual void SetUnrotatedRect(const CRect& rect);
    virtual void BuildOutline();
    virtual void UpdateOutline();
    virtual int GetSelectionOutline(std::vector<CPoint>& points);
    // The outline relative to the centre; with `points` null and a multi-selection, the joined outline of
    // the selection. Returns the count.
    virtual int GetOutline(std::vector<CPoint>* points);
    virtual void SetRotateAngle(double angle);
    virtual void SetFrameRect(const CRect& rect);
    virtual void AfterRectChange(const CRect& oldRect);
    virtual void BuildRotatedOutline();
    virtual void DrawOutline(CDC& dc);
    virtual BOOL ResizeRotates() const { return FALSE; }
    virtual double AngleForRect(const CRect&) const { return 0.0; }
    virtual BOOL IsRotated() const;
    virtual BOOL CanResize() const;
    virtual BOOL HasSpecialKind() const { return GetObjectKind() != kObjectKind; }
    virtual BOOL IsEnabled() const;
    virtual BOOL IsShown() const;
    virtual BOOL IsHiddenOrLocked() const;
    virtual BOOL IsDisplayable() const { return !IsHiddenOrLocked(); }
    virtual BOOL GetFlag1() const { return Flag1; }
    virtual BOOL IsFlag2Active() const;
    virtual BOOL CanRotate() const { return FALSE; }
    virtual BOOL CanEditText() const { return Flag4; }
    virtual int FireClick();
    virtual int FireDblClick();
    virtual void SetText(const std::string&) {}
    virtual void SetFontFromLog(const LOGFONT& logFont);
    virtual void SetForeColor(COLORREF colour) { ForeColor = colour; }
    virtual void SetBackColor(COLORREF colour) { BackColor = colour; }
    virtual BOOL GetText(std::string&) const { return FALSE; }
    virtual BOOL GetFont(LOGFONT& logFont, BOOL withFallback) const;
    virtual BOOL GetForeColor(COLORREF& colour) const;
    virtual BOOL GetBackColor(COLORREF& colour) const;
    virtual BOOL IsBackColorDefault() const { return BackColor == kDefaultColour; }
    virtual BOOL GetPenWidth(int*) const { return FALSE; }
    virtual BOOL GetPenStyle(int*) const { return FALSE; }
    virtual BOOL GetHatchStyle(int*) const { return FALSE; }
    virtual BOOL GetShadowStyle(int*) const { return FALSE; }
    // No class of this system has line links: nothing is stored for them.
    virtual void SerializeLinks(CArchive&) {}

    // The operations the form views call that keep their base answers here.
    virtual BOOL IsDeletable() const { return TRUE; }
    virtual void PrepareDelete() {}
    virtual BOOL UsesCustomColors() const { return TRUE; }
    virtual int GetTextAlign() const { return 1; }
    virtual CRect& GetControlRect(CRect& rect, CDC* dc) { return GetRect(rect, dc); }
    virtual void OnControlCommand(UINT) {}
    virtual BOOL HasLiveWindow() const { return FALSE; }

    // Automation (formmodel/dispatch.h): the form object's properties and methods after "Code".
    static constexpr UINT kHotSpotCursor = 27913;
    void GetDispatchEntries(std::vector<DispatchEntry>& entries) const override;
    BOOL GetDispatchProperty(LONG id, CVariant& value) override;
    BOOL SetDispatchProperty(LONG id, const CVariant& value) override;
    BOOL InvokeDispatchMethod(LONG id, const std::vector<CVariant>& arguments, CVariant& result) override;
    // "Tag": a copy of Tag when it is not empty, else TagText as a string.
    CVariant GetTag() const;
    // A string also becomes TagText; the value is copied into Tag, a reference replaced by the value it
    // refers to (an array by reference clears Tag).
    void SetTag(const CVariant& value);
    // The hot-spot markers: repositioned on the object (when there are any) and returned.
    virtual std::vector<std::unique_ptr<CHotSpot>>& GetPointData();
    // kHotSpotCursor when a marker claims the logical point, else 0.
    virtual UINT GetHotSpotCursor(int x, int y);
    virtual std::vector<std::unique_ptr<CHotSpot>>& GetHotSpots() { return HotSpots; }

    // The tracker rectangle; in device units when `dc` is given, is not printing and the view maps.
    CRect& GetRect(CRect& rect, CDC* dc) const;
    // The layer list of the form's view object, or null.
    CLayerFmt* GetFormLayers() const;

    CEquationValue EventPumpData;
    CEquationValue EventClick;
    CEquationValue EventInitialize;
    int CursorPointer = 0;
    std::string ToolTipText;
    int HelpContextID = 0;
    CEquationValue Enable;
    CEquationValue Visible;
    COLORREF BackColor = kDefaultColour;
    COLORREF ForeColor = kDefaultColour;
    CFontValue Font;
    LONG GroupID = kNoGroup;
    std::unique_ptr<CGroupInfo> GroupRecord;
    BOOL SelectionChanged = FALSE;
    LONG LayerID = 0;
    std::vector<CPoint> Outline;
    int OutlineCount = 0;
    std::vector<CPoint> RotatedOutline;
    std::string TagText;
    CVariant Tag;
    std::vector<std::unique_ptr<CHotSpot>> HotSpots;
    CEquationValue EventDblClick;
    CEquationValue EventMouseDown;
    CEquationValue EventMouseMove;
    CEquationValue EventMouseUp;
    CRect TextRect;
    CRect ExtraRect;
    BOOL IsControl = FALSE;
    BOOL ExtraFlag = FALSE;
    std::unique_ptr<CObjectTracker> Tracker;
    CRect SavedRect;
    CRect SavedBoundingRect;
    BOOL Locked = FALSE;
    BOOL Flag1 = TRUE;
    BOOL Flag2 = TRUE;
    BOOL Flag3 = TRUE;
    BOOL Flag4 = TRUE;
    BOOL Flag5 = TRUE;

private:
    CObjectTracker* EnsureTrackerKeepingStyle();
    BOOL PointInRotatedOutline(CPoint point) const;
    void ReadFields(CArchive& archive);
    void ReadGroupAndRotation(CArchive& archive, int schema);
    void WriteFields(CArchive& archive);
    void ShowStatus();
    void NotifySelection(UINT oldStyle, BOOL selected);
    int FireThroughView(CEquationValue& record);
    CRect DeviceArea(CRect area) const;
};
