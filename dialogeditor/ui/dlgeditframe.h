#pragma once
// The frame of an open dialog: a layout frame whose view area is split in two, the dialog editor view
// above and the dialog's text grid below, with the layout frame's two ruler bars (units from the
// profile) and its auto-save timer (period from the profile; none when 0). The keyboard focus starts in
// the lower pane. After every move of the split bar the lower pane gets message 0x40A and lays itself
// out again at its new size.
#include <QSplitter>
#include <functional>

#include "formviews/hyperframe.h"

class CDlgEditView;

class CDlgEditFrame : public CHyperFrame {
    Q_OBJECT
public:
    static constexpr UINT kPaneLayoutMessage = 0x40A;
    // Initial pane heights in pixels.
    static constexpr int kUpperPaneHeight = 300;
    static constexpr int kLowerPaneHeight = 150;

    explicit CDlgEditFrame(QWidget* parent = nullptr);
    ~CDlgEditFrame() override;

    // Whether both ruler bars could be made.
    BOOL IsCreated() const { return m_created; }

    // The splitter with the dialog editor view above and the lower pane below; FALSE when a pane cannot
    // be made.
    bool OnCreateClient(CCreateContext& context) override;

    // The layout frame's activation; the first one puts the focus in the lower pane.
    void ActivateFrame(bool first) override;

    QSplitter* GetSplitter() const { return m_splitter; }
    CDlgEditView* GetDialogView() const { return m_dialogView; }

    CView* GetLowerPane() const { return m_lowerPane; }

    // What makes the lower pane (the program installs the dialog text editor); an empty view when none.
    using PaneFactory = std::function<CView*()>;
    static void SetLowerPaneFactory(PaneFactory factory);

protected:
    // The window's size is not the dialog's: resizing the frame leaves nothing new to save.
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSplitterMoved();

    QSplitter* m_splitter = nullptr;
    CDlgEditView* m_dialogView = nullptr;
    CView* m_lowerPane = nullptr;
    BOOL m_created = FALSE;
};
