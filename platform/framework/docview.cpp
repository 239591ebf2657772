#include "platform/framework/docview.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/framework/menus.h"

// ---- CDocument ----------------------------------------------------------------------------------------------

CDocument::~CDocument() {
    for (CView* v : views_) v->document_ = nullptr;
}

void CDocument::SetTitle(const QString& title) {
    title_ = title;
    for (CView* v : views_)
        if (CMDIChildWnd* f = v->GetParentFrame()) f->SetTitle(title);
}

void CDocument::AddView(CView* view) {
    if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    if (view->document_ && view->document_ != this) view->document_->RemoveView(view);
    views_.push_back(view);
    view->document_ = this;
}

void CDocument::RemoveView(CView* view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    views_.erase(it);
    view->document_ = nullptr;
    if (views_.empty() && !closing_) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject) {
    std::vector<CView*> views = views_;
    for (CView* v : views)
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument() {
    if (closing_) return;
    closing_ = true;
    // Close the frames still showing the document (their views leave quietly).
    std::vector<CMDIChildWnd*> frames;
    for (CView* v : views_)
        if (CMDIChildWnd* f = v->GetParentFrame(); f && std::find(frames.begin(), frames.end(), f) == frames.end())
            frames.push_back(f);
    for (CView* v : views_) v->document_ = nullptr;
    views_.clear();
    for (CMDIChildWnd* f : frames) {
        if (QMdiSubWindow* sub = f->GetSubWindow()) delete sub;
        else delete f;
    }
    DeleteContents();
    if (template_) template_->RemoveDocument(this); // deletes this document
}

bool CDocument::CanCloseFrame(CMDIChildWnd* frame) {
    // Another frame still showing the document lets this one close without asking.
    for (CView* v : views_)
        if (v->GetParentFrame() && v->GetParentFrame() != frame) return true;
    return SaveModified();
}

bool CDocument::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (CCmdTarget::OnCmdMsg(id, code, ui)) return true;
    return template_ && template_->OnCmdMsg(id, code, ui);
}

// ---- CView -----------------------------------------------------------------------------------------------------

CView::CView(QWidget* parent) : CWndT<QWidget>(parent) {}

CView::~CView() {
    if (document_) document_->RemoveView(this); // may delete the document: the last thing done here
}

CMDIChildWnd* CView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(w)) return f;
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, void*) { update(); }

bool CView::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (CCmdTarget::OnCmdMsg(id, code, ui)) return true;
    return document_ && document_->OnCmdMsg(id, code, ui);
}

// ---- CMDIChildWnd ------------------------------------------------------------------------------------------------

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
    layout()->addWidget(view);
    if (context.document) context.document->AddView(view);
    SetActiveView(view);
    return true;
}

void CMDIChildWnd::SetActiveView(CView* view) {
    if (activeView_ == view) return;
    CView* old = activeView_;
    activeView_ = view;
    if (old) old->OnActivateView(false);
    if (view) view->OnActivateView(true);
}

CDocument* CMDIChildWnd::GetActiveDocument() const { return activeView_ ? activeView_->GetDocument() : nullptr; }

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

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
    if (!initialUpdated_) {
        initialUpdated_ = true;
        std::vector<CView*> views;
        for (CView* v : findChildren<CView*>())
            if (v->GetParentFrame() == this) views.push_back(v);
        for (CView* v : views) v->OnInitialUpdate();
    }
    if (makeVisible) MDIActivate();
}

bool CMDIChildWnd::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (activeView_ && activeView_->OnCmdMsg(id, code, ui)) return true;
    return CCmdTarget::OnCmdMsg(id, code, ui);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- CMultiDocTemplate ---------------------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, DocFactory newDocument, FrameFactory newFrame,
                                     ViewFactory newView)
    : resourceId_(resourceId), newDocument_(std::move(newDocument)), newFrame_(std::move(newFrame)),
      newView_(std::move(newView)) {}

CMultiDocTemplate::~CMultiDocTemplate() { CloseAllDocuments(); }

std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const {
    std::vector<CDocument*> out;
    for (auto& d : documents_) out.push_back(d.get());
    return out;
}

CDocument* CMultiDocTemplate::CreateNewDocument() {
    if (!newDocument_) return nullptr;
    std::unique_ptr<CDocument> doc = newDocument_();
    if (!doc) return nullptr;
    doc->template_ = this;
    documents_.push_back(std::move(doc));
    return documents_.back().get();
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* document) {
    CMDIChildWnd* frame = newFrame_ ? newFrame_() : new CMDIChildWnd;
    if (!frame) return nullptr;
    CMDIFrameWnd* main = AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr;
    if (main) main->AddChildFrame(frame);
    CCreateContext context{document, this, newView_};
    if (!frame->OnCreateClient(context)) {
        if (QMdiSubWindow* sub = frame->GetSubWindow()) delete sub;
        else delete frame;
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
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == document; });
    if (it == documents_.end()) return;
    std::unique_ptr<CDocument> doc = std::move(*it);
    documents_.erase(it);
    doc->template_ = nullptr;
    if (!doc->closing_) doc->OnCloseDocument(); // closes its frames
}

void CMultiDocTemplate::CloseAllDocuments() {
    while (!documents_.empty()) RemoveDocument(documents_.back().get());
}

// ---- CMDIFrameWnd -----------------------------------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent)
    : CWndT<QMainWindow>(parent), mdiArea_(new QMdiArea(this)),
      actions_(std::make_unique<CCommandActions>(this, this)) {
    setCentralWidget(mdiArea_);
    // The focused view becomes the active view of its frame.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* w = now; w; w = w->parentWidget()) {
            if (auto* view = dynamic_cast<CView*>(w)) {
                if (CMDIChildWnd* f = view->GetParentFrame(); f && f->GetMDIFrame() == this) f->SetActiveView(view);
                return;
            }
        }
    });
}

CMDIFrameWnd::~CMDIFrameWnd() {
    if (AfxGetApp() && AfxGetApp()->GetMainWnd() == this) AfxGetApp()->SetMainWnd(nullptr);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    QMdiSubWindow* sub = mdiArea_->activeSubWindow();
    if (!sub) sub = mdiArea_->currentSubWindow();
    return sub ? dynamic_cast<CMDIChildWnd*>(sub->widget()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const {
    std::vector<CMDIChildWnd*> out;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(sub->widget())) out.push_back(f);
    return out;
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* frame) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
}

void CMDIFrameWnd::UpdateCommandUI() { actions_->UpdateAll(); }

bool CMDIFrameWnd::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, ui)) return true;
    if (CCmdTarget::OnCmdMsg(id, code, ui)) return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, ui);
}

// ---- CWinApp ------------------------------------------------------------------------------------------------------------

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp() {
    g_app = this;
    SetApplicationRoute([this](UINT id, CmdCode code, CCmdUI* ui) {
        if (mainWnd_) return mainWnd_->OnCmdMsg(id, code, ui);
        return OnCmdMsg(id, code, ui);
    });
}

CWinApp::~CWinApp() {
    if (idleHook_) QObject::disconnect(idleHook_);
    for (auto& t : templates_) t->CloseAllDocuments();
    templates_.clear();
    if (g_app == this) {
        g_app = nullptr;
        SetApplicationRoute(nullptr);
    }
}

void CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate) {
    templates_.push_back(std::move(docTemplate));
}

bool CWinApp::OnIdle(long) {
    if (inIdle_) return false;
    inIdle_ = true;
    if (mainWnd_) mainWnd_->UpdateCommandUI();
    inIdle_ = false;
    return false;
}

void CWinApp::InstallIdleHandler() {
    if (idleHook_) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    idleHook_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { OnIdle(0); });
}
