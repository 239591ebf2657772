/*
 * Holds documents, views, child frames and templates together and routes commands through them. A
 * template owns its documents; opening one creates the document, then a frame with its view, then
 * runs the first update. Teardown can start at either end: the last view to leave closes its
 * document, and a closing document deletes the frames still showing it, with m_closing keeping the
 * two from re-entering each other. Commands try the active view, its document and template, then
 * the child frame, main frame and application. The application refreshes command states whenever
 * the event loop is about to wait.
 */
#include "platform/framework/docview.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/framework/menus.h"

// ---- CDocument
// ----------------------------------------------------------------------------------------------

CDocument::~CDocument() {
    // Views may outlive the document; without this their destructors would call RemoveView on a
    // dead object.
    for (CView* v : m_views)
        v->m_document = nullptr;
}

void CDocument::SetTitle(const QString& title) {
    m_title = title;
    for (CView* v : m_views)
        if (CMDIChildWnd* f = v->GetParentFrame()) f->SetTitle(title);
}

// A null or already attached view is ignored. A view that moves here leaves its old document
// first, and if it was the last one there, that document closes and a template that owns it
// deletes it.
void CDocument::AddView(CView* view) {
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    if (view->m_document && view->m_document != this) view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_document = nullptr;
    // Closing may delete this document, so no member may be touched after this call.
    if (m_views.empty() && !m_closing) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject) {
    // A copy is walked because an OnUpdate may attach or detach views and so change m_views.
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    // Cleared after DeleteContents, so that emptying the document does not leave it marked as
    // modified.
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument() {
    if (m_closing) return;
    // Set before any frame goes, since deleting frames destroys views and can lead back here.
    m_closing = true;
    // Close the frames still showing the document (their views leave quietly).
    std::vector<CMDIChildWnd*> frames;
    // Each frame is collected once; two views in the same frame would otherwise have it deleted
    // twice. When the last view left by itself the list is empty, so the frame it sat in is not
    // deleted here.
    for (CView* v : m_views)
        if (CMDIChildWnd* f = v->GetParentFrame();
            f && std::find(frames.begin(), frames.end(), f) == frames.end())
            frames.push_back(f);
    // Views are detached before their frames are deleted, so their destructors do not call back
    // into RemoveView.
    for (CView* v : m_views)
        v->m_document = nullptr;
    m_views.clear();
    for (CMDIChildWnd* f : frames) {
        // Deleting the MDI sub-window deletes the frame inside it. No close event is sent, so
        // nobody is asked about saving.
        if (QMdiSubWindow* sub = f->GetSubWindow())
            delete sub;
        else
            delete f;
    }
    DeleteContents();
    // The pointer is null when the close began in RemoveDocument, which then does the deleting
    // itself.
    if (m_template) m_template->RemoveDocument(this); // deletes this document
}

bool CDocument::CanCloseFrame(CMDIChildWnd* frame) {
    // Another frame still showing the document lets this one close without asking.
    for (CView* v : m_views)
        if (v->GetParentFrame() && v->GetParentFrame() != frame) return true;
    // This is the last frame with the document, so SaveModified decides; false keeps the frame
    // open.
    return SaveModified();
}

bool CDocument::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (CCmdTarget::OnCmdMsg(id, code, ui)) return true;
    return m_template && m_template->OnCmdMsg(id, code, ui);
}

// ---- CView
// -----------------------------------------------------------------------------------------------------

CView::CView(QWidget* parent) : CWndT<QWidget>(parent) {}

CView::~CView() {
    if (m_document) m_document->RemoveView(this); // may delete the document: the last thing done here
}

// Walks up the parents, as a view may sit inside other widgets of the frame. The result is null
// until the view has been placed in a frame.
CMDIChildWnd* CView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(w)) return f;
    return nullptr;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, void*) {
    update();
}

bool CView::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (CCmdTarget::OnCmdMsg(id, code, ui)) return true;
    return m_document && m_document->OnCmdMsg(id, code, ui);
}

// ---- CMDIChildWnd
// ------------------------------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : CWndT<QWidget>(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

CMDIChildWnd::~CMDIChildWnd() = default;

bool CMDIChildWnd::OnCreateClient(CCreateContext& context) {
    if (!context.newView) return false;
    CView* view = context.newView();
    if (!view) return false;
    // Adding to the layout makes the frame the view's parent, so GetParentFrame already works when
    // the view is attached and activated.
    layout()->addWidget(view);
    if (context.document) context.document->AddView(view);
    SetActiveView(view);
    return true;
}

void CMDIChildWnd::SetActiveView(CView* view) {
    if (m_activeView == view) return;
    CView* old = m_activeView;
    // Changed before the notifications, so both views see the new active view; the old one is told
    // first.
    m_activeView = view;
    if (old) old->OnActivateView(false);
    if (view) view->OnActivateView(true);
}

CDocument* CMDIChildWnd::GetActiveDocument() const {
    return m_activeView ? m_activeView->GetDocument() : nullptr;
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const {
    // QMdiArea wraps an added frame in a sub-window that becomes its parent; a free-standing frame
    // gives null.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<CMDIFrameWnd*>(w)) return f;
    return nullptr;
}

void CMDIChildWnd::MDIActivate() {
    if (QMdiSubWindow* sub = GetSubWindow())
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
}

void CMDIChildWnd::MDIMaximize() {
    if (QMdiSubWindow* sub = GetSubWindow()) sub->showMaximized();
}

void CMDIChildWnd::SetTitle(const QString& title) {
    setWindowTitle(title);
    if (QMdiSubWindow* sub = GetSubWindow()) sub->setWindowTitle(title);
}

void CMDIChildWnd::InitialUpdateFrame(CDocument* document, bool makeVisible) {
    if (document) SetTitle(document->GetTitle());
    // Shown first, so that the views have their sizes when their initial update runs.
    if (makeVisible) {
        if (QMdiSubWindow* sub = GetSubWindow()) sub->show();
        show();
        if (layout()) layout()->activate();
    }
    // The views' first update runs once per frame; later calls only set the title and, if asked,
    // show and activate.
    if (!m_initialUpdated) {
        m_initialUpdated = true;
        std::vector<CView*> views;
        for (CView* v : findChildren<CView*>())
            if (v->GetParentFrame() == this) views.push_back(v);
        for (CView* v : views)
            v->OnInitialUpdate();
    }
    if (makeVisible) MDIActivate();
}

bool CMDIChildWnd::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    // The view passes on to its document and template, so a handler in any of them comes before
    // the frame's own for the same id.
    if (m_activeView && m_activeView->OnCmdMsg(id, code, ui)) return true;
    return CCmdTarget::OnCmdMsg(id, code, ui);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* doc = GetActiveDocument();
    // An ignored event also stops the enclosing sub-window from closing. A frame without an active
    // document closes unasked.
    if (doc && !doc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- CMultiDocTemplate
// ---------------------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, DocFactory newDocument, FrameFactory newFrame,
                                     ViewFactory newView)
    : m_resourceId(resourceId), m_newDocument(std::move(newDocument)), m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView)) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Done while the template is still whole, because closing documents calls back into it.
    CloseAllDocuments();
}

// The pointers are not owning; each is good only until its document is removed.
std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const {
    std::vector<CDocument*> out;
    for (auto& d : m_documents)
        out.push_back(d.get());
    return out;
}

CDocument* CMultiDocTemplate::CreateNewDocument() {
    if (!m_newDocument) return nullptr;
    std::unique_ptr<CDocument> doc = m_newDocument();
    if (!doc) return nullptr;
    // Lets the document route commands to this template and hand itself back when it closes.
    // OnNewDocument has not run yet; that is the caller's step.
    doc->m_template = this;
    m_documents.push_back(std::move(doc));
    return m_documents.back().get();
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* document) {
    CMDIChildWnd* frame = m_newFrame ? m_newFrame() : new CMDIChildWnd;
    if (!frame) return nullptr;
    CMDIFrameWnd* main = AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr;
    // Comes before OnCreateClient, so the frame already has its sub-window and main frame while
    // its view is made. Without a main window the frame stays free-standing.
    if (main) main->AddChildFrame(frame);
    CCreateContext context{document, this, m_newView};
    if (!frame->OnCreateClient(context)) {
        if (QMdiSubWindow* sub = frame->GetSubWindow())
            delete sub;
        else
            delete frame;
        return nullptr;
    }
    return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocument* document, bool makeVisible) {
    if (frame) frame->InitialUpdateFrame(document, makeVisible);
}

CDocument* CMultiDocTemplate::OpenNewDocument(bool makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    if (!doc->OnNewDocument()) {
        // Each failure path removes the document again, so a failed open leaves none in the list.
        RemoveDocument(doc);
        return nullptr;
    }
    CMDIChildWnd* frame = CreateNewFrame(doc);
    if (!frame) {
        RemoveDocument(doc);
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CMultiDocTemplate::RemoveDocument(CDocument* document) {
    // Only addresses are compared, so a document that is already gone from the list is not touched
    // and the call returns.
    auto it =
        std::find_if(m_documents.begin(), m_documents.end(), [&](auto& d) { return d.get() == document; });
    if (it == m_documents.end()) return;
    // Ownership moves to a local and the entry is erased before closing, so a nested call for the
    // same document finds nothing. The document is destroyed when this method returns.
    std::unique_ptr<CDocument> doc = std::move(*it);
    m_documents.erase(it);
    // Keeps OnCloseDocument from calling back here. If the close began there, m_closing is already
    // set and only the deletion remains.
    doc->m_template = nullptr;
    if (!doc->m_closing) doc->OnCloseDocument(); // closes its frames
}

void CMultiDocTemplate::CloseAllDocuments() {
    // Looks at the list afresh each time, since closing one document may remove others as well.
    // Each pass erases at least one entry, so the loop ends.
    while (!m_documents.empty())
        RemoveDocument(m_documents.back().get());
}

// ---- CMDIFrameWnd
// -----------------------------------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent)
    : CWndT<QMainWindow>(parent), m_mdiArea(new QMdiArea(this)),
      m_actions(std::make_unique<CCommandActions>(this, this)) {
    setCentralWidget(m_mdiArea);
    // The focused view becomes the active view of its frame.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The innermost view around the focus widget wins. Focus on something outside any view,
        // such as a tool bar, leaves the active view alone, so commands still reach it.
        for (QWidget* w = now; w; w = w->parentWidget()) {
            if (auto* view = dynamic_cast<CView*>(w)) {
                if (CMDIChildWnd* f = view->GetParentFrame(); f && f->GetMDIFrame() == this)
                    f->SetActiveView(view);
                return;
            }
        }
    });
}

CMDIFrameWnd::~CMDIFrameWnd() {
    // Idle updates and the application route use this pointer and must not find a destroyed frame.
    if (AfxGetApp() && AfxGetApp()->GetMainWnd() == this) AfxGetApp()->SetMainWnd(nullptr);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    QMdiSubWindow* sub = m_mdiArea->activeSubWindow();
    // No sub-window counts as active while the main window itself is inactive; the current one is
    // then used, so commands still have a target.
    if (!sub) sub = m_mdiArea->currentSubWindow();
    return sub ? dynamic_cast<CMDIChildWnd*>(sub->widget()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const {
    std::vector<CMDIChildWnd*> out;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(sub->widget())) out.push_back(f);
    return out;
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* frame) {
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(frame);
    // Closing the sub-window destroys the frame and its views, which in turn closes a document
    // left without views.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Stays hidden until InitialUpdateFrame shows it; opening with makeVisible false leaves it so.
    sub->hide();
}

void CMDIFrameWnd::UpdateCommandUI() {
    m_actions->UpdateAll();
}

bool CMDIFrameWnd::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, ui)) return true;
    if (CCmdTarget::OnCmdMsg(id, code, ui)) return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, ui);
}

// ---- CWinApp
// ------------------------------------------------------------------------------------------------------------

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWinApp::CWinApp() {
    g_app = this;
    SetApplicationRoute([this](UINT id, CmdCode code, CCmdUI* ui) {
        // The main frame's route ends at the application, so the application is asked directly
        // only when there is no main frame.
        if (m_mainWnd) return m_mainWnd->OnCmdMsg(id, code, ui);
        return OnCmdMsg(id, code, ui);
    });
}

CWinApp::~CWinApp() {
    // The connection has no receiver object to end it and its lambda uses this, so it must be cut
    // by hand.
    if (m_idleHook) QObject::disconnect(m_idleHook);
    // All documents close while every template still exists; only then are the templates
    // destroyed.
    for (auto& t : m_templates)
        t->CloseAllDocuments();
    m_templates.clear();
    // An application object created later may have taken over the pointer and the route, which
    // must then stay.
    if (g_app == this) {
        g_app = nullptr;
        SetApplicationRoute(nullptr);
    }
}

void CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate) {
    m_templates.push_back(std::move(docTemplate));
}

bool CWinApp::OnIdle(long) {
    // An update handler that runs a nested event loop would bring the idle signal back here in the
    // middle of an update.
    if (m_inIdle) return false;
    m_inIdle = true;
    if (m_mainWnd) m_mainWnd->UpdateCommandUI();
    m_inIdle = false;
    return false;
}

void CWinApp::InstallIdleHandler() {
    if (m_idleHook) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // There is no dispatcher before the Qt application object exists; nothing is hooked then and a
    // later call can still succeed.
    if (!dispatcher) return;
    m_idleHook = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { OnIdle(0); });
}
