/*
 * Builds the split window of an open dialog and keeps its two panes working together.
 * OnCreateClient makes the splitter, then both views, then ties them to the document; the other
 * methods rely on the pointers it sets. The lower pane comes from a factory shared by all frames,
 * which must be installed before a frame is created.
 */
#include "dialogeditor/ui/dlgeditframe.h"

#include <QLayout>
#include <algorithm>

#include "dialogeditor/ui/dlgeditview.h"
#include "platform/framework/dialog.h"

namespace {

CDlgEditFrame::PaneFactory& LowerPaneFactory() {
    static CDlgEditFrame::PaneFactory factory;
    return factory;
}

} // namespace

CDlgEditFrame::CDlgEditFrame(QWidget* parent) : CHyperFrame(parent) {
    m_created = CreateRulerBars();
    StartAutoSaveTimer();
}

CDlgEditFrame::~CDlgEditFrame() = default;

void CDlgEditFrame::SetLowerPaneFactory(PaneFactory factory) {
    LowerPaneFactory() = std::move(factory);
}

bool CDlgEditFrame::OnCreateClient(CCreateContext& context) {
    // The client area is built once; a second call fails and leaves the existing panes alone.
    if (m_splitter) return false;
    m_splitter = new QSplitter(Qt::Vertical, GetViewArea());
    m_splitter->setChildrenCollapsible(false);
    GetViewArea()->layout()->addWidget(m_splitter);
    m_dialogView = new CDlgEditView(m_splitter);
    // The pane is made without a parent; addWidget below hands it to the splitter, which then owns
    // it.
    m_lowerPane = LowerPaneFactory() ? LowerPaneFactory()() : new CView;
    if (!m_lowerPane) return false;
    m_splitter->addWidget(m_dialogView);
    m_splitter->addWidget(m_lowerPane);
    // The lower pane opens tall enough for its whole form; the dialog view takes what is left and
    // every later change of the frame's height.
    const auto* form = dynamic_cast<const CFormView*>(m_lowerPane);
    // The default height is a lower limit: a form 220 pixels high opens at 220, one of 90 pixels
    // at 150.
    const int lowerHeight =
        form ? std::max(kLowerPaneHeight, form->GetFormSize().height()) : kLowerPaneHeight;
    m_splitter->setSizes({kUpperPaneHeight, lowerHeight});
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    if (context.document) {
        context.document->AddView(m_dialogView);
        context.document->AddView(m_lowerPane);
    }
    SetActiveView(m_dialogView);
    RegisterView(m_dialogView);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { OnSplitterMoved(); });
    // A pane with no focus policy would not take the focus by click or Tab.
    if (m_lowerPane->focusPolicy() == Qt::NoFocus) m_lowerPane->setFocusPolicy(Qt::StrongFocus);
    m_lowerPane->setFocus();
    return true;
}

void CDlgEditFrame::ActivateFrame(bool first) {
    CHyperFrame::ActivateFrame(first);
    // The text grid takes the keys when the frame first opens.
    if (first && m_lowerPane) m_lowerPane->setFocus();
}

void CDlgEditFrame::OnSplitterMoved() {
    SendMessage(m_lowerPane, kPaneLayoutMessage);
    m_lowerPane->update();
}

void CDlgEditFrame::resizeEvent(QResizeEvent* event) {
    // A resize can arrive before the client area exists, when there is no view and so no document.
    CDocument* document = m_dialogView ? m_dialogView->GetDocument() : nullptr;
    // The flag is put back to its earlier value rather than cleared, so changes that were already
    // unsaved stay marked.
    const bool wasModified = document && document->IsModified();
    CHyperFrame::resizeEvent(event);
    if (document) document->SetModifiedFlag(wasModified);
}
