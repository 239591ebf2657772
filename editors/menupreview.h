#pragma once
// CMenuPreview: the live preview of a translated menu, a menu bar inside the menu editor's banner. One
// QMenu per popup; every entry is a QAction carrying its CMenuPart as data, with the text
// "label\tshortcut" (the part after the tab shows in the shortcut column, '&' underlines) in the
// target font in target mode, else the source font. Choosing an entry does nothing, and the bar takes
// no keys: its mnemonics are released, so Alt keys stay with the editor and the main window. Hovering
// an entry (mouse or keyboard inside an open menu) reports its part.
#include <QFont>
#include <QMenuBar>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/win32types.h"

class CMenuPart;
class CMenuPopup;
class QMenu;

class CMenuPreview : public QMenuBar {
    Q_OBJECT
public:
    explicit CMenuPreview(QWidget* parent = nullptr);
    ~CMenuPreview() override;

    // The fonts and languages of the entries.
    void SetLanguages(LCID source, LCID target, const QFont& sourceFont, const QFont& targetFont);
    // Builds the bar anew from the menu below `root` (null: an empty bar).
    void Rebuild(const CMenuPopup* root);
    // Brings one part's entry up to date (text, font, separator) after its texts or flags changed.
    void UpdateEntry(const CMenuPart& part);
    // The entry of a part, or null.
    QAction* ActionOf(const CMenuPart* part) const;
    // The part an entry carries, or null.
    static CMenuPart* PartOf(const QAction* action);

signals:
    void partHovered(CMenuPart* part);

public:
    // The bar measures itself (and takes its mnemonics anew) in these too.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddEntries(QWidget& menu, const CMenuPopup& popup, int depth);
    void StyleAction(QAction& action, const CMenuPart& part, int depth);
    void OnHovered(QAction* action);
    // Releases the mnemonic shortcuts the bar grabbed since the last call.
    void ReleaseMnemonics() const;

    LCID m_sourceLcid = 0, m_targetLcid = 0;
    QFont m_sourceFont, m_targetFont;
    std::vector<std::unique_ptr<QMenu>> m_menus;
    struct Entry {
        QAction* action = nullptr;
        int depth = 0;
    };
    std::unordered_map<const CMenuPart*, Entry> m_entries;
    mutable int m_shortcutMark = 0; // the last shortcut id seen
};
