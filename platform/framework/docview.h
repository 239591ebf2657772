#pragma once
// Documents, views, document templates, MDI frames and the application object.
//
// Ownership: the application owns its templates; a template owns its open documents; a frame (an MDI
// child window inside the main frame's QMdiArea) owns its views as child widgets. When the last view of
// a document goes (its frame was closed), the document closes and its template deletes it.
//
// Command route (see cmdtarget.h): main frame -> active MDI child frame -> its active view -> the view's
// document -> the document's template; then the child frame itself, the main frame, and the application.
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/cmdtarget.h"

class CDocument;
class CView;
class CMultiDocTemplate;
class CMDIChildWnd;
class CMDIFrameWnd;
class CCommandActions;
class QMdiArea;
class QMdiSubWindow;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;

    const QString& GetTitle() const { return m_title; }
    // Sets the title and shows it in the document's frames.
    virtual void SetTitle(const QString& title);
    CMultiDocTemplate* GetDocTemplate() const { return m_template; }

    const std::vector<CView*>& GetViews() const { return m_views; }
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    void AddView(CView* view);
    // Removes the view; a document left without views closes (OnCloseDocument).
    void RemoveView(CView* view);
    // Calls OnUpdate of every view except `sender`.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Hooks of a new document, and of closing: OnCloseDocument closes the frames (when they are still
    // open), lets DeleteContents run and has the template delete the document.
    virtual bool OnNewDocument();
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asked before a frame of the document closes; the default asks SaveModified when it is the last one.
    virtual bool CanCloseFrame(CMDIChildWnd* frame);
    virtual bool SaveModified() { return true; }

    // Route: the document, then its template.
    bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

private:
    friend class CMultiDocTemplate;
    QString m_title;
    CMultiDocTemplate* m_template = nullptr;
    std::vector<CView*> m_views;
    bool m_modified = false;
    bool m_closing = false;
};

class CView : public CWndT<QWidget> {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }
    // The MDI child frame the view lives in, or null.
    CMDIChildWnd* GetParentFrame() const;

    // Called once by the frame's initial update; the default calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // Called by the document's UpdateAllViews; the default repaints.
    virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
    // The frame made this view active or inactive.
    virtual void OnActivateView(bool activate) { (void)activate; }

    // Route: the view, then its document.
    bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
};

// What a frame gets to create its views.
struct CCreateContext {
    CDocument* document = nullptr;
    CMultiDocTemplate* docTemplate = nullptr;
    std::function<CView*()> newView; // the template's view class
};

class CMDIChildWnd : public CWndT<QWidget> {
    Q_OBJECT
public:
    explicit CMDIChildWnd(QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    // Creates the frame's views; the default makes one view of the context's class filling the frame.
    // A frame with several panes (a splitter) overrides it and adds each view to the document itself.
    virtual bool OnCreateClient(CCreateContext& context);
    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const;

    // The QMdiSubWindow that shows the frame in the main frame (null before it is added).
    QMdiSubWindow* GetSubWindow() const;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIMaximize();
    // Sets the caption of the frame's window.
    void SetTitle(const QString& title);
    // Calls OnInitialUpdate of every view once and shows the frame (maximised when `maximized`).
    void InitialUpdateFrame(CDocument* document, bool makeVisible);

    // Route: the active view (and its document), then the frame.
    bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<CView> m_activeView;
    bool m_initialUpdated = false;
};

class CMultiDocTemplate : public CCmdTarget {
public:
    using DocFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    CMultiDocTemplate(UINT resourceId, DocFactory newDocument, FrameFactory newFrame, ViewFactory newView);
    ~CMultiDocTemplate() override;

    UINT GetResourceId() const { return m_resourceId; }
    // Open documents in creation order.
    std::vector<CDocument*> GetDocuments() const;

    // A new document owned by the template (OnNewDocument not yet called).
    CDocument* CreateNewDocument();
    // A new frame for the document, with its views, added (hidden) to the main frame's MDI area.
    CMDIChildWnd* CreateNewFrame(CDocument* document);
    // The frame's initial update, then shown and activated.
    void InitialUpdateFrame(CMDIChildWnd* frame, CDocument* document, bool makeVisible = true);
    // New document (OnNewDocument), frame and views, initially updated; null on failure.
    CDocument* OpenNewDocument(bool makeVisible = true);
    // Deletes a document (its frames are closed first).
    void RemoveDocument(CDocument* document);
    // Closes every document of the template.
    void CloseAllDocuments();

private:
    UINT m_resourceId;
    DocFactory m_newDocument;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    std::vector<std::unique_ptr<CDocument>> m_documents;
};

class CMDIFrameWnd : public CWndT<QMainWindow> {
    Q_OBJECT
public:
    explicit CMDIFrameWnd(QWidget* parent = nullptr);
    ~CMDIFrameWnd() override;

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    // The active MDI child frame, or null.
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    void AddChildFrame(CMDIChildWnd* frame);

    // One QAction per command id, shared by menus, tool bars and accelerators.
    CCommandActions& GetActions() const { return *m_actions; }
    // Runs the update handlers of every command that has an action (done at idle time).
    void UpdateCommandUI();
    // Runs a command along the route (only when its update says it is enabled).
    bool SendCommand(UINT id) { return ExecuteCommand(id); }

    // Route: the active child frame, then the main frame, then the application.
    bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

private:
    QMdiArea* m_mdiArea;
    std::unique_ptr<CCommandActions> m_actions;
};

// The application object: owns the document templates and knows the main frame. One exists at a time
// (AfxGetApp). At idle time it runs the main frame's update handlers.
class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    void AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& GetDocTemplates() const { return m_templates; }
    void SetMainWnd(CMDIFrameWnd* frame) { m_mainWnd = frame; }
    CMDIFrameWnd* GetMainWnd() const { return m_mainWnd; }

    // Idle processing: updates the main frame's commands. Called by the event loop when it has nothing
    // left to do (after InstallIdleHandler) and directly by tests.
    virtual bool OnIdle(long count);
    // Hooks OnIdle to the event loop of the running QApplication.
    void InstallIdleHandler();

private:
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    QPointer<CMDIFrameWnd> m_mainWnd;
    QMetaObject::Connection m_idleHook;
    bool m_inIdle = false;
};

// The current application object, or null.
CWinApp* AfxGetApp();
