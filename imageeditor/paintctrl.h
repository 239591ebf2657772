#pragma once
// The paint control: one raster image at a chosen magnification, edited with sixteen tools, with a short
// history of whole-image snapshots. It tells its owner about changes through signals.
#include <QAbstractScrollArea>
#include <QCursor>
#include <QFont>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imageeditor/dibsection.h"
#include "imageeditor/pnttracker.h"
#include "imageeditor/texttoolbarlink.h"
#include "imageeditor/undohistory.h"
#include "platform/framework/geometry.h"

class CBitmapDimensionDlg;

class CPntCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    // A source of non-negative random numbers for the airbrush.
    using RandomSource = std::function<int()>;
    static constexpr int kAirbrushIntervalMs = 10;

    explicit CPntCtrl(QWidget* parent = nullptr);
    ~CPntCtrl() override;

    // Image.
    BOOL SetImage(const CDibBitmap& bitmap);
    CDibBitmap GetImage() const { return m_image.GetBitmap(); }
    const CDIBSection& GetDib() const { return m_image; }
    CSize GetImageSize() const { return CSize(m_image.GetWidth(), m_image.GetHeight()); }
    BOOL ResizeImage(int cx, int cy);
    // The dimensions dialog: new size and depth, or a crop to the selection; a new image without one.
    BOOL ShowDimensionsDialog();
    // -1 for the default width, height or depth (32, 32, 8 bits).
    BOOL NewImage(int width, int height, int bitsPerPixel);
    // A monochrome bitmap of the image's size (table black, white) in which every pixel of the
    // transparent colour is 1 and every other pixel 0; empty (width 0) without an image.
    CDibBitmap CreateMaskBitmap() const;

    // View settings.
    void SetZoom(UINT percent);
    int GetZoom() const;
    BOOL FitToWindow();
    void SetGrid(BOOL shown, int minimumZoomPercent);
    void SetTransparency(BOOL enabled);
    void SetTransparentColour(COLORREF colour);
    COLORREF GetTransparentColour() const { return m_transparentColour; }
    void SetForeColour(COLORREF colour);
    COLORREF GetForeColour() const { return m_foreColour; }
    void SetFillColour(COLORREF colour) { m_fillColour = colour; }
    COLORREF GetFillColour() const { return m_fillColour; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetEraserWidth(int width) { m_eraserWidth = width; }
    int GetEraserWidth() const { return m_eraserWidth; }
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    BOOL IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(BOOL readOnly) { m_readOnly = readOnly; }
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    void SetTextFormat(UINT format);
    UINT GetTextFormat() const { return m_textFormat; }
    void SetTextFont(const QFont& font);
    const QFont& GetTextFont() const { return m_textFont; }
    // The next left click is reported with hotspotPicked instead of editing.
    BOOL BeginHotspotPick();
    bool IsHotspotPickPending() const { return m_hotspotPick; }
    // The Text Tool bar the text tool drives (owned by the control).
    void SetTextToolBar(std::unique_ptr<CTextToolBarLink> bar);
    void SetRandomSource(RandomSource source) { m_random = std::move(source); }

    // Selection (image pixels, right and bottom exclusive).
    void ResetSelection();
    void SetSelection(const CRect* rect);
    CRect GetSelection() const { return m_selection; }
    void ShowSelection(BOOL shown);
    BOOL IsSelectionShown() const { return m_selectionShown; }
    // Fills `rect` (the selection when null) with the transparent colour, or white when none is set.
    BOOL Clear(const CRect* rect, BOOL undoable);
    // With moveContent the moving pixels (or the text) are redrawn at the new selection.
    void SetSelection(const CRect* rect, BOOL moveContent);

    // Clipboard: the selection area, or the Text Tool bar's edit box in text mode.
    BOOL Cut();
    BOOL Copy();
    BOOL Paste();
    BOOL CanPaste() const;
    // The floating pixels: lifted from the image or pasted, placed in it and still movable.
    BOOL LiftSelection(const CRect& rect);
    BOOL DrawFloat(const CRect& rect);
    BOOL IsFloating() const;
    const CDIBSection& GetFloat() const { return m_float; }
    CRect GetFloatSource() const { return m_floatSource; }
    BOOL IsSelectionTracking() const { return m_selTracker != nullptr; }

    // History.
    virtual BOOL PushUndo();
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const { return !m_readOnly && m_history.CanUndo(); }
    BOOL CanRedo() const { return !m_readOnly && m_history.CanRedo(); }
    BOOL UndoCommand();
    void ClearHistory() { m_history.Clear(); }
    void SetModified(BOOL modified);
    BOOL IsModified() const { return m_modified; }

    // Coordinates (Part of the view side): image pixels and client pixels of the viewport.
    CPoint ImageToClient(CPoint p) const;
    CRect ImageToClient(const CRect& r) const;
    CPoint ClientToImage(CPoint p) const;
    double GetZoomScale() const { return m_zoomScale; }
    CSize GetDisplaySize() const;
    // The next zoom step above or below `percent` (the current zoom when negative); -1 when none.
    int StepZoom(int percent, bool up) const;
    // The client x of every vertical and the client y of every horizontal grid line; false when no grid
    // is drawn at the present zoom.
    bool GetGridLines(std::vector<int>& xs, std::vector<int>& ys) const;
    // The scroll ranges (0: that bar is not shown).
    int GetHorizontalRange() const { return m_horzRange; }
    int GetVerticalRange() const { return m_vertRange; }
    void UpdateScrollBars();
    // The cursor the control shows at a client point.
    QCursor CursorAt(CPoint client) const;
    // Where a client point lies on the shown selection frame: a handle 0 to 7 (corners from the top-left
    // clockwise, then the middles of the top, right, bottom and left edges), inside, or nothing (also
    // whenever the selection is the whole image).
    static constexpr int kHitNothing = -1;
    static constexpr int kHitInside = 8;
    int HitSelection(CPoint client) const;

    static constexpr int kHistoryLimit = CUndoHistory::kDefaultLimit;

signals:
    void imageChanged();
    void magnificationChanged();
    void colourSampled();
    void modeChanged();
    void hotspotPicked(QPoint imagePixel);

protected:
    // Hooks.
    // Runs the dimensions dialog modally; true for OK.
    virtual bool RunDimensionsDialog(CBitmapDimensionDlg& dialog);
    virtual const char* GetModeDescription(int mode) const;
    virtual void OnBeginTrack() {}
    virtual void OnTrack() {}
    virtual void OnEndTrack() {}
    virtual void SetStatusText(const std::string& text);
    void ResetStatusText();
    virtual void OnDrawBackground(QPainter& painter) { (void)painter; }
    virtual void OnDrawOverlay(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tools.
    BOOL DrawShape(CPoint from, CPoint to);
    void Spray(CPoint point, int radius);
    void UpdateText(const QString& text);
    BOOL DrawPlacedText(const CRect& frame);
    BOOL SaveStroke();
    BOOL RestoreStroke(BOOL drop);
    void StartTool(CPoint p);
    void ContinueTool(CPoint p);
    void FinishTool(CPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void SprayTick();
    void StepMagnify(bool up);
    void PickColour(CPoint p);
    // The text frame, tracked without a modal loop: button-down, moves, button-up.
    void BeginTextTrack(CPoint p);
    void MoveTextTrack(CPoint p);
    void EndTextTrack();
    void CancelTextTrack();
    // The select tool: the selection frame tracked as button-down, moves and button-up.
    void BeginSelectionTrack(CPoint client, Qt::KeyboardModifiers modifiers);
    void MoveSelectionTrack(CPoint client);
    void EndSelectionTrack(bool cancelled);
    void MoveContent(const CRect& rect);
    bool UsesTransparentTransfer() const;
    BOOL UndoKeepingSelection();
    void OnEscape();
    void OnDelete();

    // View.
    void DrawImage(QPainter& painter);
    void DrawGrid(QPainter& painter);
    void DrawFrame(QPainter& painter, const CRect& imageRect, bool handles);
    // An image rectangle's frame in client pixels (one pixel outside it), and the handles around a frame.
    CRect ClientFrame(const CRect& imageRect) const;
    static std::array<CRect, 8> FrameHandles(const CRect& frame);
    bool HasImage() const { return m_image.IsValid(); }
    void Redraw();
    int HorzPos() const;
    int VertPos() const;
    QSize FullClientSize() const;

    CDIBSection m_image;
    CUndoHistory m_history;
    std::unique_ptr<CDIBSection> m_strokeSnapshot;
    int m_vertRange = 0;
    int m_horzRange = 0;
    int m_mode = 0;
    int m_previousMode = 0;
    COLORREF m_foreColour = 0x000000;
    COLORREF m_fillColour = 0x000000;
    COLORREF m_transparentColour = graphic::kNoColour;
    int m_eraserWidth = 4;
    int m_lineWidth = 1;
    bool m_selectionShown = false;
    bool m_savedSelectionShown = false;
    bool m_transparencyEnabled = false;
    CSize m_margin{5, 5};
    CPoint m_viewOffset{5, 5};
    CPoint m_dragStart;
    CPoint m_lastPoint;
    CPoint m_lastClient;
    bool m_cancelled = false;
    bool m_drawing = false;
    QString m_text;
    UINT m_textFormat;
    QFont m_textFont;
    bool m_gridShown = true;
    int m_gridMinimumZoom = 600;
    bool m_gridWholeHundreds = true;
    bool m_textOrFloatActive = false;
    QTimer m_airbrushTimer;
    int m_sprayRadiusFactor = 4;
    int m_dotsPerSpray = 10;
    RandomSource m_random;
    std::unique_ptr<CTextToolBarLink> m_textToolBar;
    bool m_readOnly = false;
    bool m_hotspotPick = false;
    double m_zoomScale = 1.0;
    bool m_modified = false;
    CRect m_selection;
    bool m_updatingBars = false;
    // Text frame tracking.
    bool m_textTracking = false;
    bool m_trackRubberBand = false;
    CRect m_trackStart;
    CRect m_trackRect;
    // Selection tracking and the floating pixels.
    std::unique_ptr<CPntTracker> m_selTracker;
    int m_modeBeforeMove = 0;
    CDIBSection m_float;
    CRect m_floatSource;
    bool m_moveClearsSource = false;
};
