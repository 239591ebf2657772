#pragma once
// The dialog editor's view: one dialog resource shown as a form in the target language's 8-point font,
// one form object per control, moved and resized with the layout view's tools. Loading lays the dialog
// out from its translated coordinates (its source ones while those are all 0), makes the object of each
// item by its keyword, window class and style, and pairs items and objects in the document; loading
// moves nothing and cannot be undone. Storing writes every rectangle back as translated coordinates.
#include <memory>
#include <optional>

#include "dialogeditor/core/dialogload.h"
#include "dialogeditor/ui/dlgitemsheetview.h"
#include "editors/dialogeditorpeer.h"
#include "formviews/zedavuvez.h"
#include "host/languagefonts.h"
#include "model/textmeasure.h"

class CCommandActions;
class CContextMenu;
class CDlgEditDoc;
class CDlgEdPropertySheet;
class CDlgFrameTracker;
class CDlgTextEditor;
class CFormObjectLink;
class QImage;
class ITrackWindow;
class QPrinter;

// The face a dialog is measured in when its language has no font.
inline constexpr const char* kDialogFallbackFace = "MS Sans Serif";

class CDlgEditView : public CZedavUvez, public IDialogEditorPeer, public IDlgItemSheetView {
    Q_OBJECT
public:
    explicit CDlgEditView(QWidget* parent = nullptr);
    ~CDlgEditView() override;

    // The frame binds its form object here; the view maps logical units; the language fonts are made
    // for the open project's languages (English when no project is open).
    void OnInitialUpdate() override;

    // Shows the dialog (once; the same dialog again only clears the selection).
    void SetDialogResource(CDialogResource* dialog);
    CDialogResource* GetDialog() const { return m_dialog; }
    CDlgEditDoc* GetDialogDocument() const;

    // ---- Geometry (valid once a dialog is shown) ----
    CSize GetDialogBaseUnits() const;
    BOOL HasCaption() const { return m_layout && m_layout->HasCaption(); }
    // The rectangle of a coordinate set in pixels, relative to the dialog's client origin.
    CRect CoordinatesToRect(const CCoordinates& coordinates) const;
    // Lays the dialog out from a pixel rectangle: its rectangles, the grid origin and the form size.
    void SetDialogRect(const CRect& rect);
    void ClientToView(CRect& rect) const;
    void ViewToClient(CRect& rect) const;
    const CDialogLayout* GetLayout() const { return m_layout ? &*m_layout : nullptr; }
    CRect GetOuterRect() const { return m_layout ? m_layout->GetOuterRect() : CRect(); }
    CPoint GetGridOrigin() const { return m_layout ? m_layout->GetGridOrigin() : CPoint(); }
    static bool IsComboBox(const CDialogItem& item);
    static bool IsIconStatic(const CDialogItem& item);

    // ---- Items and objects ----
    // The item an object shows (null for an object that shows none).
    static CDialogItem* ItemOf(const CHyperOb* object);
    // The item whose object is being made.
    CDialogItem* GetCurrentItem() const { return m_currentItem; }

    // ---- Write-back ----
    // The dialog's and every object's rectangle written back as translated coordinates; true when a
    // value changed (the dialog is then marked modified). Nothing happens before a dialog is shown.
    bool StoreAllCoordinates();
    // The pixel rectangle (relative to the client origin) as the record's target, nothing kept and the
    // modified flag untouched.
    void RectToCoordinates(const CRect& clientRect, CTransCoord& record) const;

    // The fonts the objects are drawn in (empty until OnInitialUpdate).
    const CLanguageFonts& GetSourceFonts() const { return m_sourceFonts; }
    const CLanguageFonts& GetTargetFonts() const { return m_targetFonts; }
    LCID GetSourceLcid() const { return m_sourceLcid; }
    LCID GetTargetLcid() const { return m_targetLcid; }
    // The captions a translator checks for hotkeys are the target language's: its ANSI code page.
    UINT GetCaptionCodePage() const override;

protected:
    // Makes, dresses and adds the object of one loaded item; the object added, or null.
    CHyperOb* CreateItemObject(const CItemLoad& entry);

private:
    void CreateLanguageFonts();
    CFontSpec TargetFontSpec() const;
    LOGFONT LogFontOf(FontSide side) const;

    CLanguageFonts m_sourceFonts;
    CLanguageFonts m_targetFonts;
    LCID m_sourceLcid = 0;
    LCID m_targetLcid = 0;
    CDialogResource* m_dialog = nullptr;
    CDialogItem* m_currentItem = nullptr;
    std::optional<CDialogLayout> m_layout;

    // ---- Drawing and the text-grid hand-over (dlgeditviewdraw.cpp, dlgeditviewgrid.cpp) ----
public:
    // The dialog text editor of the frame's lower pane (not owned; null: the frame's lower pane when it
    // is one). The view becomes the editor's peer.
    void SetTextEditor(CDlgTextEditor* editor);
    CDlgTextEditor* GetTextEditor() const;
    // The frame's lower pane (null outside a dialog editor frame).
    QWidget* GetLowerPane() const;

    // IDialogEditorPeer: what the text grid asks of the view.
    void UpdateCaption() override;
    void SelectItemObject(CDialogItem* item) override;
    void SelectDialogFrame() override;
    void PostSheetUpdate(bool active) override;
    IDialogFormObject* FindObjectForItem(CDialogItem* item) override;
    bool IsDialogView(const CView* view) const override { return view == this; }

    // IDlgItemSheetView: what the item property sheet asks of the view.
    CHyperOb* GetCurrentItemObject(int* selectedCount) override;
    // (Null once the object is gone, as after an Undo that replaced the objects.)
    CHyperOb* GetHighlightedItemObject() const override {
        return m_highlighted && FindObjectIndex(m_highlighted) >= 0 ? m_highlighted : nullptr;
    }
    DlgItemFields DescribeObject(CHyperOb* object) override;
    DlgItemFields DescribeDialog() override;
    void ApplyObjectUnits(CHyperOb* object, const DlgUnitRect& units) override;
    void ApplyDialogUnits(int width, int height) override;

    // The tracker around the dialog's frame (made at the first use once a dialog is shown; null before).
    CDlgFrameTracker* GetFrameTracker();
    // The "Item Properties" sheet (the object is made at the first use; its window by OnProperties).
    CDlgEdPropertySheet& GetPropertySheet();
    // Command 60416: opens the sheet, or brings it to the front.
    static constexpr UINT kPropertiesCommand = 60416;
    void OnProperties();

    // Whether the dialog itself is shown selected from the text grid.
    bool IsDialogSelected() const { return m_dialogSelected; }
    bool IsFocusLost() const { return m_focusLost; }
    bool IsFrameTrackerDrawn() const { return m_frameTrackerDrawn; }
    bool IsScrollNeeded() const { return m_scrollNeeded; }

    // The whole client area as painted (background, dialog frame, grid, frame tracker, objects, the
    // highlight), live control windows not included.
    QImage PaintCanvas();
    // The dialog's frame, caption and grid in the device context's present mapping.
    virtual void DrawDialogFrame(CDC& dc);
    // Inverted dots at the grid steps inside the client area (none for a step under 5 pixels).
    virtual void DrawGrid(CDC& dc);
    // Scrolls a rectangle (view coordinates) into sight; the scroll-needed flag tells whether it moved.
    void ScrollRectIntoSight(const CRect& rect);
    // The background paint: the window colour, the dialog's frame and, when it shows, the frame tracker.
    void EraseBackground(CDC& dc, const CRect& clip);
    void OnDraw(CDC& dc) override;
    void OnActivateView(bool activate) override;

protected:
    bool ViewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The selection shown in the text grid (while the view has the focus).
    void HandOverToTextGrid();
    // The rectangle around which the highlight frame is drawn (all zeros: none).
    CRect HighlightRect();
    void DrawHighlightFrame(CDC& dc, const CRect& rect);
    // The sheet shows with its frame and hides when another frame is activated.
    void FollowFrameActivation();
    void RegisterSheetCommands();
    // The caption's text (quotes removed) and whether it shows the target language: the target when it
    // is translated, for the drawn caption only when it is not also marked source = target.
    std::string CaptionText(bool drawn, bool* target) const;
    DlgUnitRect UnitsOfClientRect(const CRect& clientRect) const;

    CDlgTextEditor* m_textEditor = nullptr;
    std::unique_ptr<CDlgFrameTracker> m_frameTracker;
    std::unique_ptr<CDlgEdPropertySheet> m_sheet;
    std::unique_ptr<CFormObjectLink> m_formLink;
    CHyperOb* m_highlighted = nullptr;
    bool m_dialogSelected = false;
    bool m_focusLost = false;
    bool m_frameTrackerDrawn = false;
    bool m_sheetFollowsFrames = false;
    bool m_scrollNeeded = false;
    CRect m_lastVisible;
    CPoint m_lastScroll;
    const void* m_lastHandedOver = nullptr;
    // ==== Mouse, keys and commands (dlgeditviewmouse.cpp, dlgeditviewcommands.cpp) ====
public:
    // The context menu, the frame's menu and the editor's accelerator table (program resources).
    static constexpr UINT kContextMenuId = 3141;
    static constexpr UINT kFrameMenuId = 3144;
    static constexpr UINT kAcceleratorTableId = 3144;
    // The commands this view adds or takes over.
    enum DialogCommand : UINT {
        kSizeToContentCommand = 33042,
        kFocusTargetCommand = 33041,
        kFocusSourceCommand = 33040,
        kCopyCommand = 57634,
        kCutCommand = 57635,
        kPasteCommand = 57637,
        kDeleteItemCommand = 33002,
        kDirectPrintCommand = 57608,
        kPrintPreviewCommand = 57609,
    };
    // The insert-tool commands of the layout kit; no menu, tool bar or key offers them.
    static constexpr UINT kFirstToolCommand = 60448;
    static constexpr UINT kLastToolCommand = 60481;

    // The tracker around the dialog's frame; null before a dialog is shown.
    // Whether the view is the active one of its frame (a click or the frame's activation sets it).
    BOOL IsActiveInFrame() const { return IsViewActive(); }
    void SetActiveInFrame(BOOL active) { CHyperRunView::OnActivateView(active); }
    // The frame tracker is shown: a dialog, the view active and focused, no object current.
    BOOL IsFrameTrackerShown() const;
    BOOL IsFrameTracking() const;

    // A left press: a drag of the frame's handles (not the top-left one) while no object is current,
    // else the layout view's click unless Ctrl or Alt is held.
    void OnLButtonDown(CPoint clientPoint, Qt::KeyboardModifiers keys) override;
    // A right press: the context menu at the point; the selection stays.
    void OnRButtonDown(CPoint clientPoint);
    // The frame tracker's cursors while no object is current and the point is off the dialog.
    void OnSetCursor(CPoint clientPoint) override;
    // The context menu of the last right press (null before one).
    CContextMenu* GetContextMenu() const { return m_contextMenu.get(); }
    // The menu and accelerator descriptions of the editor.
    static std::string_view ContextMenuText();
    static std::string_view FrameMenuText();
    static std::string_view AcceleratorText();
    // The view's commands with the keys of the editor's table and of the editors' main table.
    CCommandActions* GetEditorActions() const { return m_editorActions.get(); }

    // Centre in View (60423 across, 60424 down): the selection centred in the dialog's client area.
    void OnCentreInView(BOOL horizontal);
    // Size to Content (33042): every selected object grows to hold its text; one undo step.
    void OnSizeToContent();
    // Undo (57643): the layout view's undo, then every object dressed again from its item.
    void OnDialogUndo();
    // Dresses every object from its item as loading does (caption, font, tracker handle size).
    void RedressObjects();
    // Prints the dialog on the printer's page (a PDF writer works too).
    void PrintTo(QPrinter& printer);
    // The object class an insert-tool command stands for (null for none).
    static const CRuntimeClass* GetToolClass(UINT command);
    static std::size_t GetToolCount();

protected:
    void OnMouseEvent(QMouseEvent* event) override;
    void OnKeyEvent(QKeyEvent* event) override;

private:
    void RegisterDialogCommands();
    void PlaceFrameTracker();
    BOOL BeginFrameDrag(CPoint clientPoint);
    void FinishFrameDrag(BOOL changed);
    void DressObject(CHyperOb& object);
    CFontSpec FontSpecOf(const CLanguageFonts& fonts) const;
    void OnFilePrint(BOOL withDialog);
    void OnFilePrintPreview();

    std::unique_ptr<ITrackWindow> m_frameTrackWindow;
    std::unique_ptr<CContextMenu> m_contextMenu;
    std::unique_ptr<CCommandActions> m_editorActions;
    // ==== end of the mouse, keys and commands block ====
};
