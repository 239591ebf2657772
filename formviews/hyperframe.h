#pragma once
// The layout frame: the MDI child frame of a form's layout view. Its client is a grid: the horizontal
// ruler bar (19 pixels high, its left end the corner box) across the top, the vertical ruler bar (16
// pixels wide) down the left, and the view area in the rest (the layout view, or a splitter holding it).
//
// The frame keeps the frame object's Width and Height equal to the inner client size (the client less
// the rulers while the ruler setting is on), runs the first activation (the form views enter edit mode,
// the rulers show, the window fits the form), shows and hides the rulers (command 60576), stores the
// rulers' units (message 0x8100, profile "Settings"/"RulerUnits") and writes auto-save copies of a
// modified document on a timer (profile "Settings"/"AutoSave", seconds; 0 is off).
//
// Auto-save copies: a document with a path gets its copy beside it, the file name prefixed with '~'
// (GetAutoSaveName); a document without a path gets a copy of its own in the user's data folder
// ($XDG_DATA_HOME/Ostrel/Tramvik/autosave/, a unique '~' name per frame). Copies are written through a
// temporary file and a rename. The frame deletes only the copy it wrote: when it closes and when the
// document is saved under its own name.
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

#include "formmodel/ui/hyperdoc.h"
#include "formmodel/ui/hyperrunframe.h"
#include "formviews/layoutcommands.h"
#include "formviews/rulerbar.h"
#include "formviews/rulerlink.h"

class CZedavUvez;
class CLayoutFrameWindow;

// Profile values of the layout frame (section "Settings").
namespace layoutprofile {
inline constexpr const char* kSection = "Settings";
inline constexpr const char* kRulerUnits = "RulerUnits";
inline constexpr const char* kAutoSave = "AutoSave";
} // namespace layoutprofile

class CHyperFrame : public CHyperRunFrame, public ILayoutRulerLink {
    Q_OBJECT
public:
    static constexpr UINT kRulerBarsCommand = layoutcmd::kRulerBars;
    static constexpr UINT kSelectionTool = layoutcmd::kSelectionTool;
    static constexpr UINT kFitFlags = 18; // no move, no activation
    static constexpr int kAutoSaveTimerId = 61;
    static constexpr int kMillisecondsPerSecond = 1000;

    explicit CHyperFrame(QWidget* parent = nullptr);
    ~CHyperFrame() override;

    // The view area of the client grid, where the views (or a splitter) go.
    QWidget* GetViewArea() const { return m_viewArea; }
    // Makes the context's view in the view area.
    bool OnCreateClient(CCreateContext& context) override;

    // ---- Ruler bars ----
    virtual CRulerBar* CreateHorzRuler();
    virtual CRulerBar* CreateVertRuler();
    CRulerBar* GetHorzRuler() const { return m_pHorzRuler; }
    CRulerBar* GetVertRuler() const { return m_pVertRuler; }
    // The creation step of a layout frame's owner: both bars made and created with the units of the
    // profile (100 when absent or not 100 or 254), then hidden until the first activation. FALSE when a
    // bar cannot be created.
    BOOL CreateRulerBars();
    BOOL IsShowRulers() const { return m_bShowRulers; }
    // Command 60576: the rulers on or off, the window refitted so that the form area keeps its size.
    void OnRulerBars();

    // The layout view's side (its ruler link): origins after scrolling, pointer marks, repaints.
    void SetRulerOrigin(bool horizontal, int logicalOrigin) override;
    void SetPointerMark(CPoint clientPoint) override;
    void SetRulerZoom(int zoom) override;
    void MarkTrackRect(const CRect& deviceRect) override;
    void InvalidateRulers() override;
    // The form kit's size display is not part of this system: nothing happens.
    void OnViewChanged() override {}

    // ---- Auto-save ----
    // Starts the auto-save timer with the profile's period (seconds); 0 or less: no timer.
    void StartAutoSaveTimer();
    const QTimer& GetAutoSaveTimer() const { return m_autoSaveTimer; }
    // The '~' copy's name of `path` ('/' and '\' are separators); of the active document's path when
    // `path` is null; "" without an active document.
    std::string GetAutoSaveName(const std::string* path = nullptr) const;
    // Where this frame's copy of the active document goes (its own unique name for a document without
    // a path).
    std::string GetAutoSaveTarget() const;
    // The copy this frame wrote last and has not deleted ("" when none).
    const std::string& GetWrittenCopy() const { return m_writtenCopy; }
    // The timer's work: a modified document is copied; it stays modified.
    void OnAutoSave();

    // ---- Views and mode ----
    void RegisterView(CHyperRunView* view) override;
    CZedavUvez* GetLayoutView() const;
    BOOL IsEditMode() const;
    CRect GetInnerClientRect() const override;
    void ActivateFrame(bool first) override;
    virtual void SetEditMode(BOOL edit);
    // The form back from a run: this system never runs a form, so the selection marks are refreshed and
    // the document (which has no path) counts as unmodified; FALSE.
    virtual BOOL RestoreAfterRun(CDocument* document);
    virtual void ShowToolBars(BOOL show);
    BOOL AreToolBarsShown() const { return m_bToolBarsShown; }
    UINT GetCurrentTool() const { return m_nCurrentTool; }
    // Brings the window to the frame object's size (its client plus the rulers while they are on).
    void FitFrameWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnRulerUnits(WPARAM inches);
    void OnDocumentSaved(const std::string* path);
    void OnSubWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void ShowRulerBars(BOOL show);
    void DeleteWrittenCopy();
    void HookSubWindow();
    UINT SizeType() const;

    QWidget* m_viewArea = nullptr;
    CRulerBar* m_pHorzRuler = nullptr; // child widgets of the frame
    CRulerBar* m_pVertRuler = nullptr;
    std::unique_ptr<CLayoutFrameWindow> m_frameWindow;
    UINT m_nCurrentTool = kSelectionTool;
    BOOL m_bToolBarsShown = FALSE;
    BOOL m_bShowRulers = TRUE;
    QTimer m_autoSaveTimer;
    mutable std::string m_pathlessCopy; // this frame's copy name for a document without a path, made once
    std::string m_writtenCopy;
    bool m_subWindowHooked = false;
};
