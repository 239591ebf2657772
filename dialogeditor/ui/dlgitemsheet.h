#pragma once
// The "Item Properties" sheet of the dialog editor: a modeless tool window with one page, "General",
// that shows the position and size of the selected control, or of the dialog, in dialog units, and
// applies typed numbers to it at once (Enter, or leaving a number field). Caption and identifier are
// shown only: texts are changed in the dialog text editor.
//
// The page follows the view's selection: one object selected (or, with none, the object highlighted for
// the text grid) shows that object with every field enabled; nothing selected shows the dialog with XPos
// and YPos grey at 0; several selected grey every field and fill nothing. Applying reads the numbers with
// their ranges (a value out of range is told once, the field takes the focus back and nothing is
// applied); an apply that changes nothing does nothing.
//
// The view shows the sheet when it is activated and hides it when it is deactivated, unless the other
// view is its frame's lower pane, so that it stays while either pane of the frame is active. Showing and
// hiding are posted (they run from the event loop), and each runs only when the state changes.
#include <QDialog>
#include <memory>

#include "dialogeditor/ui/dlgitemsheetview.h"
#include "platform/core/win32types.h"

class QLabel;
class QLineEdit;
class QTabWidget;

class CDlgEdGeneralPage : public QWidget {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 3089;
    enum ControlId : int {
        kCaptionEdit = 3842,
        kFontNameValue = 3843,
        kFontSizeValue = 3844,
        kHeightEdit = 3845,
        kIdEdit = 3846,
        kWidthEdit = 3847,
        kXPosEdit = 3848,
        kYPosEdit = 3849,
    };
    static constexpr UINT kApplyCommand = 33025; // Enter
    static constexpr int kMaxText = 512;
    static constexpr int kMaxUnits = 4096;

    explicit CDlgEdGeneralPage(QWidget* parent = nullptr);

    QLineEdit* Edit(int id) const;
    QLabel* Value(int id) const;
    // The number fields in the order they are read.
    static constexpr int kNumberFields[] = {kHeightEdit, kWidthEdit, kXPosEdit, kYPosEdit};

    // Members <-> controls; reading checks the ranges, tells the first value out of range, gives its
    // field the focus and answers false.
    bool UpdateData(bool save);
    void EnableFields(bool caption, bool identifier, bool position, bool size);

    QString m_strCaption;
    QString m_strFontName;
    QString m_strFontSize;
    QString m_strId;
    DlgUnitRect m_units;

signals:
    // Enter in the page, or a number field losing the focus.
    void applyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ReadNumber(int id, int low, int high, int& value);
    bool m_bReporting = false; // a range message is up: its focus changes apply nothing
};

class CDlgEdPropertySheet : public QDialog {
    Q_OBJECT
public:
    // The view's private messages to the sheet.
    static constexpr UINT kShowMessage = 0x400;
    static constexpr UINT kHideMessage = 0x401;

    explicit CDlgEdPropertySheet(IDlgItemSheetView& view, QWidget* parentView = nullptr);
    ~CDlgEdPropertySheet() override;

    CDlgEdGeneralPage& GetPage() const { return *m_pPage; }
    // Whether the sheet window was made (the view's Properties command makes it).
    bool IsCreated() const { return m_bCreated; }
    bool IsShownFlag() const { return m_bShown; }

    // The Properties command: brings an existing sheet to the front; else makes it, fills the page,
    // records the lower pane and posts the show.
    void Open(QWidget* lowerPane);
    QWidget* GetLowerPane() const { return m_pLowerPane; }
    // Posts the show (0x400) or the hide (0x401) message; nothing before the window is made.
    void PostShow(bool show);
    // The view's activation: the show on activation, the hide on deactivation, unless `otherView` is the
    // frame's lower pane.
    void OnViewActivation(bool activate, const QWidget* otherView);

    // Fills the page from the view (only once made); the object shown, or null.
    CHyperOb* UpdatePage();
    // Applies the page to the object or the dialog (only once made).
    void ApplyPage();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the sheet like its close button.
    void reject() override;

private:
    void OnShowMessage();
    void OnHideMessage();

    IDlgItemSheetView& m_view;
    QTabWidget* m_pTabs = nullptr;
    CDlgEdGeneralPage* m_pPage = nullptr;
    QWidget* m_pLowerPane = nullptr;
    bool m_bCreated = false;
    bool m_bShown = false;
};
