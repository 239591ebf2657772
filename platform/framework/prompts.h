#pragma once
// Message boxes. Every part of the program asks through the application context's prompts (CPrompts),
// so tests answer with scripted prompts; the program installs CQtPrompts.
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/core/appcontext.h"

// Message boxes with Qt. Shown only from the user-interface thread: asked from another thread, nothing
// is shown and the cautious answer comes back (OK for MB_OK, Cancel where offered, else No).
class CQtPrompts : public CPrompts {
public:
    explicit CQtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    int MessageBox(const std::string& text, UINT style) override;
    void SetParent(QWidget* parent) { m_parent = parent; }
    // The caption of every box (the product name).
    void SetCaption(const QString& caption) { m_caption = caption; }
    // The answer given when the box cannot be shown.
    static int CautiousAnswer(UINT style);

private:
    QPointer<QWidget> m_parent;
    QString m_caption = QStringLiteral("Tramvik");
};

// A message box through the current application context's prompts; `text` is UTF-8.
int AfxMessageBox(const std::string& text, UINT style = MB_OK);
// The same with the text of a string-table entry.
int AfxMessageBox(UINT stringId, UINT style = MB_OK);
