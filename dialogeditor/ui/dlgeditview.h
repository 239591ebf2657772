#pragma once
// The dialog editor's view: one dialog resource shown as a form in the target language's 8-point font,
// one form object per control, moved and resized with the layout view's tools. Loading lays the dialog
// out from its translated coordinates (its source ones while those are all 0), makes the object of each
// item by its keyword, window class and style, and pairs items and objects in the document; loading
// moves nothing and cannot be undone. Storing writes every rectangle back as translated coordinates.
#include <memory>
#include <optional>

#include "dialogeditor/core/dialogload.h"
#include "formviews/zedavuvez.h"
#include "model/textmeasure.h"
#include "shell/languagefonts.h"

class CDlgEditDoc;

class CDlgEditView : public CZedavUvez {
    Q_OBJECT
public:
    explicit CDlgEditView(QWidget* parent = nullptr);
    ~CDlgEditView() override;

    // The frame binds its form object here; the view maps logical units; the language fonts are made
    // for the open project's languages (English when no project is open).
    void OnInitialUpdate() override;

    // Shows the dialog (once; the same dialog again only clears the selection).
    void SetDialogResource(CDialogResource* dialog);
    CDialogResource* GetDialog() const { return m_dialog; }
    CDlgEditDoc* GetDialogDocument() const;

    // ---- Geometry (valid once a dialog is shown) ----
    CSize GetDialogBaseUnits() const;
    BOOL HasCaption() const { return m_layout && m_layout->HasCaption(); }
    // The rectangle of a coordinate set in pixels, relative to the dialog's client origin.
    CRect CoordinatesToRect(const CCoordinates& coordinates) const;
    // Lays the dialog out from a pixel rectangle: its rectangles, the grid origin and the form size.
    void SetDialogRect(const CRect& rect);
    void ClientToView(CRect& rect) const;
    void ViewToClient(CRect& rect) const;
    const CDialogLayout* GetLayout() const { return m_layout ? &*m_layout : nullptr; }
    CRect GetOuterRect() const { return m_layout ? m_layout->GetOuterRect() : CRect(); }
    CPoint GetGridOrigin() const { return m_layout ? m_layout->GetGridOrigin() : CPoint(); }
    static bool IsComboBox(const CDialogItem& item);
    static bool IsIconStatic(const CDialogItem& item);

    // ---- Items and objects ----
    // The item an object shows (null for an object that shows none).
    static CDialogItem* ItemOf(const CHyperOb* object);
    // The item whose object is being made.
    CDialogItem* GetCurrentItem() const { return m_currentItem; }

    // ---- Write-back ----
    // The dialog's and every object's rectangle written back as translated coordinates; true when a
    // value changed (the dialog is then marked modified). Nothing happens before a dialog is shown.
    bool StoreAllCoordinates();
    // The pixel rectangle (relative to the client origin) as the record's target, nothing kept and the
    // modified flag untouched.
    void RectToCoordinates(const CRect& clientRect, CTransCoord& record) const;

    // The fonts the objects are drawn in (empty until OnInitialUpdate).
    const CLanguageFonts& GetSourceFonts() const { return m_sourceFonts; }
    const CLanguageFonts& GetTargetFonts() const { return m_targetFonts; }
    LCID GetSourceLcid() const { return m_sourceLcid; }
    LCID GetTargetLcid() const { return m_targetLcid; }

protected:
    // Makes, dresses and adds the object of one loaded item; the object added, or null.
    CHyperOb* CreateItemObject(const CItemLoad& entry);

private:
    void CreateLanguageFonts();
    CFontSpec TargetFontSpec() const;
    LOGFONT LogFontOf(FontSide side) const;

    CLanguageFonts m_sourceFonts;
    CLanguageFonts m_targetFonts;
    LCID m_sourceLcid = 0;
    LCID m_targetLcid = 0;
    CDialogResource* m_dialog = nullptr;
    CDialogItem* m_currentItem = nullptr;
    std::optional<CDialogLayout> m_layout;
};
