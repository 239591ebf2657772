#pragma once
// The MDI child frame of a form: it keeps the form views registered with it (the first is the primary
// view), owns the form's frame object, opens at the top-left corner of the MDI area, calls ActivateFrame
// at each activation (the first one marked) and answers F1 over a form object with its help id.
#include <functional>
#include <memory>
#include <vector>

#include "formmodel/frameob.h"
#include "platform/framework/docview.h"

class CHyperRunView;

class CHyperRunFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    explicit CHyperRunFrame(QWidget* parent = nullptr);
    ~CHyperRunFrame() override;

    // The first view becomes the primary view, each further one joins the extra views. Every view gets
    // the frame's frame object.
    virtual void RegisterView(CHyperRunView* view);
    CHyperRunView* GetPrimaryView() const { return m_pPrimaryView; }
    const std::vector<CHyperRunView*>& GetExtraViews() const { return m_extraViews; }
    CHyperFrameOb* GetFrameObject() const { return m_frameObject.get(); }

    // The client rectangle (the sub-window's frame lies outside it).
    virtual CRect GetInnerClientRect() const;
    // Places the frame's sub-window at the top-left corner of the MDI area (done when it is first shown).
    void PlaceNewFrame();
    // Called at each activation of the frame's sub-window; `first` at the first one.
    virtual void ActivateFrame(bool first);
    BOOL IsFirstActivation() const { return m_bFirstActivation; }
    virtual void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }

    // F1 at a screen point: the help id of the first object whose body is hit, else the view object's;
    // the help opens on that id (0: the shell's Help). Answers the id used.
    DWORD OnHelpInfo(QPoint screenPoint);
    // The program's help: a context id, 0 for the general Help. Installed by the shell.
    using HelpHandler = std::function<void(DWORD contextId)>;
    static void SetHelpHandler(HelpHandler handler);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSubWindowActivated();

    CHyperRunView* m_pPrimaryView = nullptr;
    BOOL m_bFirstActivation = TRUE;
    BOOL m_bReadOnly = FALSE;
    std::vector<CHyperRunView*> m_extraViews;
    std::unique_ptr<CHyperFrameOb> m_frameObject;
    bool m_activationHooked = false;
};
