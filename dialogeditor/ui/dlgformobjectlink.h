#pragma once
// The form object of one control as the dialog text editor changes it: a thin link to the view's object,
// bound anew at each look-up (the text editor uses it at once and keeps no pointer).
#include "editors/dialogeditorpeer.h"

class CHyperOb;

class CFormObjectLink : public IDialogFormObject {
public:
    void Bind(CHyperOb* object) { m_object = object; }
    CHyperOb* GetObject() const { return m_object; }

    // The bytes as the loader gives them (the object draws them in its own code page).
    void SetText(const std::string& text, LCID lcid) override;
    void SetFont(const LOGFONT& font) override;
    void Invalidate() override;

private:
    CHyperOb* m_object = nullptr;
};
