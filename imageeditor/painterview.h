#pragma once
// CPainterView: the image editor's window. It hosts the paint control above the preview (a splitter),
// the dialog bar and the tool bar (docked by the editor's frame, else at the view's own edges), loads
// the images of a bitmap, icon or cursor resource into the control, keeps the bar's magnification,
// image and hotspot controls in step, and writes the edited image back into the resource's target
// image when the editor closes or saves, before another image is chosen and before a reload. A
// write-back the image object refuses is reported and leaves the edits in the control.
#include <QWidget>
#include <string>

#include "imageeditor/editedimage.h"
#include "platform/framework/docview.h"

class CGraphicResource;
class CImageResizeDlg;
class CPainterDialogBar;
class CPaintToolBar;
class CPntCtrl;
class QPainter;
class QSplitter;

// The lower pane: the edited image at its own size.
class CPainterPreView : public QWidget {
    Q_OBJECT

public:
    explicit CPainterPreView(const CPntCtrl& ctrl, QWidget* parent = nullptr);
    void SetSuspended(bool suspended);
    // Returns the previous value.
    bool SetMasked(bool masked);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    const CPntCtrl& m_ctrl;
    bool m_suspended = false;
    bool m_masked = false;
};

class CPainterView : public CView {
    Q_OBJECT

public:
    static constexpr int kIconZoom = 600;
    static constexpr int kBitmapZoom = 100;
    static constexpr int kBitmapGridZoom = 800;
    static constexpr int kZoomStep = 100;
    static constexpr int kMaxListedZoom = 500;

    explicit CPainterView(QWidget* parent = nullptr);
    ~CPainterView() override;

    // Loads the resource's first image. FALSE, after the model's problem text went to a message and the
    // Log pane, when the image is damaged: the editor is then to close without writing anything back.
    BOOL Load(CGraphicResource& resource);
    // Writes a modified image back and marks the resource translated; FALSE, reported, with the edits
    // kept in the control, when the image object refuses it.
    BOOL StoreImage();
    // Reload after the resource's flags were changed: pending edits are written back first, the flags
    // stay as the command set them, the read-only state follows Locked.
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    void OnZoomIn();
    void OnZoomOut();
    void OnZoomSelChange(int index);
    void OnImageSelChange(int index);
    void OnResizeImage();
    void OnHotspot();
    void OnHotspotPicked(QPoint imagePixel);
    // The preview pane became the active pane (every bar control greys) or the image pane did.
    void SetPreviewActive(bool active);
    // Draws the image for printing: stretched six times, transparent pixels left out.
    void PrintImage(QPainter& painter) const;
    void OnFilePrint();

    CPntCtrl& GetPaintCtrl() const { return *m_ctrl; }
    CPainterDialogBar& GetDialogBar() const { return *m_bar; }
    CPaintToolBar& GetToolBar() const { return *m_toolBar; }
    CPainterPreView& GetPreview() const { return *m_preview; }
    const CEditedImage& GetEditedImage() const { return m_edited; }
    int GetZoom() const { return m_zoom; }

protected:
    // Runs the resize dialog modally; true for OK.
    virtual bool RunResizeDialog(CImageResizeDlg& dialog);

private:
    BOOL LoadImage(int number, bool initial);
    BOOL WriteBack(bool markTranslated);
    void Report(const std::string& text);
    bool IsLocked() const;
    void SetReadOnly(bool readOnly);
    void FillImageList();
    void ShowHotspot();
    void UpdateBar();
    void SetZoomControls(int zoom);
    void RegisterCommands();

    CPainterDialogBar* m_bar;
    CPaintToolBar* m_toolBar;
    QSplitter* m_splitter;
    CPntCtrl* m_ctrl;
    CPainterPreView* m_preview;
    CGraphicResource* m_resource = nullptr;
    CEditedImage m_edited;
    int m_zoom = kBitmapZoom;
    bool m_zoomInEnabled = false, m_zoomOutEnabled = false, m_zoomListEnabled = false;
    bool m_resizeEnabled = false, m_imageListEnabled = false, m_hotspotEnabled = false;
    bool m_previewActive = false;
    bool m_hotspotPending = false;
    bool m_filling = false;
};
