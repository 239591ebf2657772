#pragma once
// What the dialog text editor needs of the dialog editor above it in the same frame: the dialog view's
// repaint of the caption, its selection of a control or of the dialog itself, the item property sheet's
// update, and the form object that shows a control's text. The dialog editor implements it; the text
// editor holds no other way to it.
#include <string>

#include "platform/core/logfont.h"
#include "platform/core/win32types.h"

class CDialogItem;
class CView;

// The form object of one control, as the text editor changes it.
class IDialogFormObject {
public:
    virtual ~IDialogFormObject() = default;
    // The text to show: bytes in the code page of `lcid`, escapes already converted.
    virtual void SetText(const std::string& text, LCID lcid) = 0;
    virtual void SetFont(const LOGFONT& font) = 0;
    // Repaints the object.
    virtual void Invalidate() = 0;
};

class IDialogEditorPeer {
public:
    virtual ~IDialogEditorPeer() = default;
    // Recomputes the dialog's caption (target when translated, else source) and repaints the view.
    virtual void UpdateCaption() = 0;
    // Selects the control's form object in the view.
    virtual void SelectItemObject(CDialogItem* item) = 0;
    // Selects the dialog itself in the view.
    virtual void SelectDialogFrame() = 0;
    // Tells the open item property sheet that the text editor became active (true) or inactive.
    virtual void PostSheetUpdate(bool active) = 0;
    // The control's form object in the view, or null when it has none.
    virtual IDialogFormObject* FindObjectForItem(CDialogItem* item) = 0;
    // Whether the view is the dialog view of this pair (activation between the two panes is no change).
    virtual bool IsDialogView(const CView* view) const = 0;
};
