/*
 * Builds the General page from a dialog template and keeps it in step with the dialog editor view.
 * Data comes from the view through UpdatePage into the page's members, and UpdateData(false) puts
 * it in the controls. It goes back when Enter or a number field losing the focus emits
 * applyRequested: ApplyPage reads the controls with UpdateData(true) and hands the view only
 * numbers that differ from its own. Open must run first, since filling, applying and posting the
 * show do nothing while m_bCreated is false. Showing and hiding are queued and check the state
 * again when they run.
 */
#include "dialogeditor/ui/dlgitemsheet.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "platform/core/resstrings.h"
#include "platform/core/textformat.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/dialog.h"
#include "platform/framework/prompts.h"
#include "resources/stringids.h"

namespace {
// Shared by the statics that are never looked up by id. The label ids below are negative too, so
// they cannot meet a ControlId.
constexpr int kNoId = -1;
// The labels that name an edit field (their mnemonic moves the focus there).
constexpr int kIdLabel = -2;
constexpr int kCaptionLabel = -3;
constexpr int kXPosLabel = -4;
constexpr int kYPosLabel = -5;
constexpr int kWidthLabel = -6;
constexpr int kHeightLabel = -7;
// Both ids of a pair must be in the template: the constructor uses the label found without testing
// it for null.
constexpr std::pair<int, int> kBuddies[] = {
    {kIdLabel, CDlgEdGeneralPage::kIdEdit},       {kCaptionLabel, CDlgEdGeneralPage::kCaptionEdit},
    {kXPosLabel, CDlgEdGeneralPage::kXPosEdit},   {kYPosLabel, CDlgEdGeneralPage::kYPosEdit},
    {kWidthLabel, CDlgEdGeneralPage::kWidthEdit}, {kHeightLabel, CDlgEdGeneralPage::kHeightEdit}};
constexpr int kSheetMargin = 6;
// A line edit's frame and inner margins around its text, in pixels.
constexpr int kNumberPadding = 10;

// Positions and sizes are x, y, width, height in dialog units. Both the long edits (39 + 182) and
// the right-hand number fields (204 + 17) end at 221, which leaves 8 units to the page's edge at
// 229.
CDlgTemplate GeneralPageTemplate() {
    using Page = CDlgEdGeneralPage;
    CDlgTemplate tmpl;
    tmpl.caption = QString::fromStdString(LoadResString(IDS_ITEM_PAGE_GENERAL));
    tmpl.cx = 229;
    tmpl.cy = 71;
    tmpl.controls = {
        {kIdLabel, CtlKind::Static, QStringLiteral("&ID:"), 8, 3, 10, 8, {}},
        {Page::kIdEdit, CtlKind::Edit, {}, 39, 2, 182, 12, {}},
        {kCaptionLabel, CtlKind::Static, QStringLiteral("&Caption:"), 8, 17, 27, 8, {}},
        {Page::kCaptionEdit, CtlKind::Edit, {}, 39, 16, 182, 14, {}},
        {kNoId, CtlKind::Static, QStringLiteral("Font Name:"), 8, 38, 38, 8, {}},
        {kNoId, CtlKind::Static, QStringLiteral("Font Size:"), 8, 52, 32, 8, {}},
        {Page::kFontNameValue, CtlKind::Static, QStringLiteral("Static"), 50, 38, 62, 8, {}},
        {Page::kFontSizeValue, CtlKind::Static, QStringLiteral("Static"), 50, 52, 60, 8, {}},
        {kXPosLabel, CtlKind::Static, QStringLiteral("&XPos:"), 123, 38, 20, 8, {}},
        {Page::kXPosEdit, CtlKind::Edit, {}, 147, 34, 17, 14, {}},
        {kYPosLabel, CtlKind::Static, QStringLiteral("&YPos:"), 123, 52, 20, 8, {}},
        {Page::kYPosEdit, CtlKind::Edit, {}, 147, 50, 17, 14, {}},
        {kWidthLabel, CtlKind::Static, QStringLiteral("&Width:"), 174, 37, 22, 8, {}},
        {Page::kWidthEdit, CtlKind::Edit, {}, 204, 34, 17, 14, {}},
        {kHeightLabel, CtlKind::Static, QStringLiteral("&Height:"), 174, 52, 24, 8, {}},
        {Page::kHeightEdit, CtlKind::Edit, {}, 204, 50, 17, 14, {}},
    };
    return tmpl;
}

bool IsNumberField(int id) {
    for (int field : CDlgEdGeneralPage::kNumberFields)
        if (field == id) return true;
    return false;
}
} // namespace

// ---- The General page

CDlgEdGeneralPage::CDlgEdGeneralPage(QWidget* parent) : QWidget(parent) {
    // The controls exist only from here on; every Edit() call below depends on it.
    QSize size = CreateDialogControls(this, GeneralPageTemplate(), nullptr);
    // The number fields are made wide enough for their widest value in the page's font (the template's
    // width holds it only in narrow fonts); the page grows with them when it must.
    const int needed = fontMetrics().horizontalAdvance(QStringLiteral("-4096")) + kNumberPadding;
    for (int id : kNumberFields) {
        QLineEdit* edit = Edit(id);
        if (edit->width() < needed) edit->resize(needed, edit->height());
        // Only the width can grow, as the height passed is 0. A field whose right edge is at 339
        // asks for a page at least 349 pixels wide.
        size = size.expandedTo(QSize(edit->geometry().right() + kNumberPadding, 0));
    }
    // Fixed after the loop, so that the widened fields are counted in the size.
    setFixedSize(size);
    for (const auto& [label, edit] : kBuddies)
        qobject_cast<QLabel*>(GetDlgItem(this, label))->setBuddy(Edit(edit));
    for (int id : {kIdEdit, kCaptionEdit, kXPosEdit, kYPosEdit, kWidthEdit, kHeightEdit}) {
        QLineEdit* edit = Edit(id);
        edit->setMaxLength(kMaxText);
        connect(edit, &QLineEdit::returnPressed, this, &CDlgEdGeneralPage::applyRequested);
        // Caption and identifier get no filter: leaving them applies nothing, while Enter works in
        // all six fields.
        if (IsNumberField(id)) edit->installEventFilter(this);
    }
}

// Null when the id is missing or is not a line edit. The callers here use the result unchecked, so
// pass only the edit ids of the template.
QLineEdit* CDlgEdGeneralPage::Edit(int id) const {
    return qobject_cast<QLineEdit*>(GetDlgItem(this, id));
}

QLabel* CDlgEdGeneralPage::Value(int id) const {
    return qobject_cast<QLabel*>(GetDlgItem(this, id));
}

void CDlgEdGeneralPage::EnableFields(bool caption, bool identifier, bool position, bool size) {
    Edit(kCaptionEdit)->setEnabled(caption);
    Edit(kIdEdit)->setEnabled(identifier);
    Edit(kXPosEdit)->setEnabled(position);
    Edit(kYPosEdit)->setEnabled(position);
    Edit(kWidthEdit)->setEnabled(size);
    Edit(kHeightEdit)->setEnabled(size);
}

bool CDlgEdGeneralPage::eventFilter(QObject* watched, QEvent* event) {
    // The signal goes out before the field itself handles the focus loss. The event is then passed
    // on, so the field still gets it.
    if (event->type() == QEvent::FocusOut && !m_bReporting) emit applyRequested();
    return QWidget::eventFilter(watched, event);
}

// Writes `value` only on success. Empty text or letters fail in toInt and are reported like a
// number out of range: with 1 to 4096, "4096" is taken, while "0", "4097" and "" are refused.
bool CDlgEdGeneralPage::ReadNumber(int id, int low, int high, int& value) {
    QLineEdit* edit = Edit(id);
    bool ok = false;
    const int read = edit->text().trimmed().toInt(&ok);
    if (ok && read >= low && read <= high) {
        value = read;
        return true;
    }
    // The message and the focus coming back are one report: the focus changes they cause apply nothing.
    m_bReporting = true;
    AfxMessageBox(FormatText(LoadResString(IDS_ITEM_UNITS_RANGE).c_str(), low, high),
                  MB_OK | MB_ICONEXCLAMATION);
    // Done after the message box has closed, with the text selected so that typing replaces the
    // refused number.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    m_bReporting = false;
    return false;
}

// Saving answers false at the first bad number; filling cannot fail.
bool CDlgEdGeneralPage::UpdateData(bool save) {
    const std::pair<int, QString*> texts[] = {{kCaptionEdit, &m_strCaption}, {kIdEdit, &m_strId}};
    // The number fields in the order they are read, with their lowest values (a control may lie left of
    // or above the dialog).
    const std::tuple<int, int, int DlgUnitRect::*> numbers[] = {{kHeightEdit, 1, &DlgUnitRect::height},
                                                                {kWidthEdit, 1, &DlgUnitRect::width},
                                                                {kXPosEdit, -kMaxUnits, &DlgUnitRect::x},
                                                                {kYPosEdit, -kMaxUnits, &DlgUnitRect::y}};
    if (save) {
        for (const auto& [id, text] : texts)
            *text = Edit(id)->text();
        // Read into a copy, so that the rectangle changes as a whole or not at all: with a good
        // height and a width of 0, m_units keeps its old height too.
        DlgUnitRect units = m_units;
        for (const auto& [id, low, field] : numbers)
            if (!ReadNumber(id, low, kMaxUnits, units.*field)) return false;
        m_units = units;
        // The typed text is now in the members, so the next fill may overwrite even the field that
        // has the focus.
        for (int id : {kIdEdit, kCaptionEdit, kXPosEdit, kYPosEdit, kWidthEdit, kHeightEdit})
            Edit(id)->setModified(false);
        return true;
    }
    // A field the user is typing in keeps its text: the view fills the page at each of its paints.
    const auto fill = [](QLineEdit* edit, const QString& text) {
        // Both conditions are needed: a focused field nobody has typed in still follows the view,
        // and a modified field that lost the focus is refilled.
        if (edit->hasFocus() && edit->isModified()) return;
        edit->setText(text);
        edit->setModified(false);
    };
    for (const auto& [id, text] : texts)
        fill(Edit(id), *text);
    for (const auto& [id, low, field] : numbers)
        fill(Edit(id), QString::number(m_units.*field));
    Value(kFontNameValue)->setText(m_strFontName);
    Value(kFontSizeValue)->setText(m_strFontSize);
    return true;
}

// ---- The sheet

CDlgEdPropertySheet::CDlgEdPropertySheet(IDlgItemSheetView& view, QWidget* parentView)
    : QDialog(parentView, Qt::Tool), m_view(view) {
    setWindowTitle(QString::fromStdString(LoadResString(IDS_ITEM_PROPERTIES_TITLE)));
    m_pTabs = new QTabWidget(this);
    // Made without a parent; addTab gives it to the tab widget, which then owns it.
    m_pPage = new CDlgEdGeneralPage;
    m_pTabs->addTab(m_pPage, QString::fromStdString(LoadResString(IDS_ITEM_PAGE_GENERAL)));
    m_pTabs->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    layout->addWidget(m_pTabs);
    // The sheet takes the size its content asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_pPage, &CDlgEdGeneralPage::applyRequested, this, &CDlgEdPropertySheet::ApplyPage);
}

// The child widgets are destroyed in the base destructor, after this class's own part is gone, so
// a late signal must not reach ApplyPage.
CDlgEdPropertySheet::~CDlgEdPropertySheet() {
    // The page's fields lose the focus while the window goes: that applies nothing any more.
    disconnect(m_pPage, nullptr, this, nullptr);
}

void CDlgEdPropertySheet::Open(QWidget* lowerPane) {
    if (m_bCreated) {
        raise();
        activateWindow();
        return;
    }
    // Set before the two calls below, which both depend on it.
    m_bCreated = true;
    UpdatePage();
    // The first pane given is kept; later calls do not replace it.
    if (!m_pLowerPane) m_pLowerPane = lowerPane;
    PostShow(true);
}

void CDlgEdPropertySheet::PostShow(bool show) {
    if (!m_bCreated) return;
    // With `this` as the context object, a call still queued when the sheet is destroyed is
    // dropped.
    QMetaObject::invokeMethod(
        this, [this, show] { show ? OnShowMessage() : OnHideMessage(); }, Qt::QueuedConnection);
}

// A null `otherView` never counts as the lower pane, so the message is posted.
void CDlgEdPropertySheet::OnViewActivation(bool activate, const QWidget* otherView) {
    if (otherView && otherView == m_pLowerPane) return;
    PostShow(activate);
}

void CDlgEdPropertySheet::OnShowMessage() {
    // m_bCreated is tested again because it may have changed between the post and this call. Two
    // shows in a row act once.
    if (!m_bCreated || m_bShown) return;
    show();
    // Paints at once instead of waiting for the next paint event.
    repaint();
    m_bShown = true;
}

void CDlgEdPropertySheet::OnHideMessage() {
    if (!m_bShown) return;
    hide();
    m_bShown = false;
}

void CDlgEdPropertySheet::closeEvent(QCloseEvent* event) {
    // Closing the window ends it: the next Properties command makes it again.
    m_bCreated = false;
    m_bShown = false;
    QDialog::closeEvent(event);
}

void CDlgEdPropertySheet::reject() {
    close();
}

CHyperOb* CDlgEdPropertySheet::UpdatePage() {
    if (!m_bCreated) return nullptr;
    CDlgEdGeneralPage& page = *m_pPage;
    int selected = 0;
    CHyperOb* object = m_view.GetCurrentItemObject(&selected);
    // The members are left alone, so the grey fields go on showing the last values.
    if (selected > 1) {
        page.EnableFields(false, false, false, false);
        page.UpdateData(false);
        return nullptr;
    }
    // Reached with one object selected or none; the highlighted object counts only when there is
    // no selected one. ApplyPage must choose in the same way, or the numbers would go to another
    // object than the one shown.
    if (!object) object = m_view.GetHighlightedItemObject();
    const DlgItemFields fields = object ? m_view.DescribeObject(object) : m_view.DescribeDialog();
    page.EnableFields(true, true, object != nullptr, true);
    page.m_strCaption = fields.caption;
    page.m_strId = fields.identifier;
    page.m_units = fields.units;
    if (!object) page.m_units.x = page.m_units.y = 0;
    page.Edit(CDlgEdGeneralPage::kCaptionEdit)->setFont(fields.captionFont);
    page.UpdateData(false);
    return object;
}

void CDlgEdPropertySheet::ApplyPage() {
    if (!m_bCreated) return;
    CDlgEdGeneralPage& page = *m_pPage;
    int selected = 0;
    CHyperOb* object = m_view.GetCurrentItemObject(&selected);
    // This also ends the apply that is raised when UpdatePage greys a number field that has the
    // focus.
    if (selected > 1) return;
    if (!object) object = m_view.GetHighlightedItemObject();
    if (!page.UpdateData(true)) return;
    // A copy, because the view can refill the page's members while it applies the change.
    const DlgUnitRect units = page.m_units;
    if (object) {
        // Compared with the view's present values, so that merely leaving a field makes no undo
        // step.
        if (units != m_view.DescribeObject(object).units) m_view.ApplyObjectUnits(object, units);
        return;
    }
    const DlgUnitRect shown = m_view.DescribeDialog().units;
    // The position is not compared, as the dialog's stays. With 200 by 100 shown, typing 220 as
    // the width calls ApplyDialogUnits(220, 100).
    if (units.width != shown.width || units.height != shown.height)
        m_view.ApplyDialogUnits(units.width, units.height);
}
