/*
 * Asks the user a question in a modal box and returns the answer as an ID code. AfxMessageBox
 * passes the text to the context's prompts, and CautiousAnswer stands in when there are none or
 * when no box can be shown.
 */
#include "platform/framework/prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "platform/core/resstrings.h"

// The low four bits of the style name the button set: MB_YESNO | MB_ICONQUESTION is 0x24, which
// masks to 4 and gives IDNO.
int CQtPrompts::CautiousAnswer(UINT style) {
    switch (style & 0xF) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

int CQtPrompts::MessageBox(const std::string& text, UINT style) {
    // Qt widgets may be used only on the application's thread, and qApp is tested first because it
    // is null before the application exists.
    if (!qApp || QThread::currentThread() != qApp->thread()) return CautiousAnswer(style);
    // The QPointer turns null when the parent widget is destroyed, so the active window takes
    // over.
    QMessageBox box(m_parent ? m_parent.data() : QApplication::activeWindow());
    box.setWindowTitle(m_caption);
    box.setText(QString::fromUtf8(text));
    switch (style & 0xF0) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (style & 0xF) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // exec runs a nested event loop, so other events are handled before it returns.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return CautiousAnswer(style);
    }
}

int AfxMessageBox(const std::string& text, UINT style) {
    CPrompts* prompts = AfxGetAppContext()->GetPrompts();
    return prompts ? prompts->MessageBox(text, style) : CQtPrompts::CautiousAnswer(style);
}

int AfxMessageBox(UINT stringId, UINT style) {
    return AfxMessageBox(LoadResString(stringId), style);
}
