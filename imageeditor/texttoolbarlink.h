#pragma once
// What the paint control's text tool needs of the Text Tool bar: the image editor implements it with the
// bar itself; the control owns it and drives it only through these calls.
class QKeyEvent;

class CTextToolBarLink {
public:
    virtual ~CTextToolBarLink() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // Empties the bar's edit boxes.
    virtual void Clear() = 0;
    // Gives the bar's edit box the focus.
    virtual void Focus() = 0;
    // A key typed while the control had the focus, for the bar's edit box.
    virtual void ForwardKey(const QKeyEvent& event) = 0;
    // The clipboard commands on the bar's edit box; false when the bar has no edit box to work on.
    virtual bool CutText() { return false; }
    virtual bool CopyText() { return false; }
    virtual bool PasteText() { return false; }
};
