#include "editors/menupreview.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <algorithm>

#include "editors/celltext.h"
#include "editors/menurows.h"
#include "model/menu.h"

CMenuPreview::CMenuPreview(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("menuPreview"));
    setNativeMenuBar(false);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QMenuBar::hovered, this, &CMenuPreview::OnHovered);
    m_shortcutMark = grabShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F35));
    releaseShortcut(m_shortcutMark);
}

CMenuPreview::~CMenuPreview() {
    clear();
}

void CMenuPreview::SetLanguages(LCID source, LCID target, const QFont& sourceFont, const QFont& targetFont) {
    m_sourceLcid = source;
    m_targetLcid = target;
    m_sourceFont = sourceFont;
    m_targetFont = targetFont;
}

void CMenuPreview::Rebuild(const CMenuPopup* root) {
    clear();
    m_entries.clear();
    m_menus.clear();
    if (root) AddEntries(*this, *root, 0);
    ReleaseMnemonics();
}

void CMenuPreview::AddEntries(QWidget& menu, const CMenuPopup& popup, int depth) {
    for (const auto& child : popup.Children) {
        QAction* action = nullptr;
        if (child->isPopup) {
            auto submenu = std::make_unique<QMenu>();
            AddEntries(*submenu, static_cast<const CMenuPopup&>(*child), depth + 1);
            connect(submenu.get(), &QMenu::hovered, this, &CMenuPreview::OnHovered);
            action = submenu->menuAction();
            m_menus.push_back(std::move(submenu));
        } else {
            action = new QAction(&menu);
        }
        action->setData(QVariant::fromValue(static_cast<void*>(child.get())));
        StyleAction(*action, *child, depth);
        menu.addAction(action);
        m_entries[child.get()] = {action, depth};
    }
}

void CMenuPreview::StyleAction(QAction& action, const CMenuPart& part, int depth) {
    const MenuPreviewEntry entry = PreviewEntryOf(part, depth, m_sourceLcid, m_targetLcid);
    action.setSeparator(entry.kind == MenuEntryKind::Separator);
    action.setText(FromCodePage(entry.text, entry.lcid, entry.page));
    action.setFont(entry.targetMode ? m_targetFont : m_sourceFont);
}

void CMenuPreview::UpdateEntry(const CMenuPart& part) {
    const auto found = m_entries.find(&part);
    if (found == m_entries.end()) return;
    StyleAction(*found->second.action, part, found->second.depth);
    ReleaseMnemonics();
}

QAction* CMenuPreview::ActionOf(const CMenuPart* part) const {
    const auto found = m_entries.find(part);
    return found == m_entries.end() ? nullptr : found->second.action;
}

CMenuPart* CMenuPreview::PartOf(const QAction* action) {
    return action ? static_cast<CMenuPart*>(action->data().value<void*>()) : nullptr;
}

void CMenuPreview::OnHovered(QAction* action) {
    if (CMenuPart* part = PartOf(action)) emit partHovered(part);
}

void CMenuPreview::ReleaseMnemonics() const {
    // The bar grabs one window shortcut per entry (Alt and the underlined letter) whenever it lays its
    // entries out. Shortcut ids move one step with every grab in the program (Qt counts them down): a
    // probe gives the newest, and every id between the last probe and this one that belongs to this bar
    // is released (another owner's id is left alone by the release).
    auto* self = const_cast<CMenuPreview*>(this);
    const int probe = self->grabShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F35));
    const int first = std::min(probe, m_shortcutMark + 1), last = std::max(probe, m_shortcutMark - 1);
    for (int id = first; id <= last; ++id) // the probe itself included
        if (id != m_shortcutMark) self->releaseShortcut(id);
    m_shortcutMark = probe;
}

QSize CMenuPreview::sizeHint() const {
    const QSize size = QMenuBar::sizeHint();
    ReleaseMnemonics();
    return size;
}

QSize CMenuPreview::minimumSizeHint() const {
    const QSize size = QMenuBar::minimumSizeHint();
    ReleaseMnemonics();
    return size;
}

int CMenuPreview::heightForWidth(int width) const {
    const int height = QMenuBar::heightForWidth(width);
    ReleaseMnemonics();
    return height;
}

bool CMenuPreview::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        event->ignore();
        return false;
    default:
        break;
    }
    const bool handled = QMenuBar::event(event);
    ReleaseMnemonics();
    return handled;
}

bool CMenuPreview::eventFilter(QObject* watched, QEvent* event) {
    // The bar watches its window for the Alt key to highlight itself; the preview never does.
    (void)watched, (void)event;
    return false;
}
