/*
 * Helpers for building a grid view and for its clipboard, focus and paste handling. The
 * accelerator keys become actions whose commands go to the router, and the column colouring works
 * on a column list taken from the grid and handed back. The functions keep no state between calls.
 * A missing clipboard is shown to the user in a message box, an unencodable paste goes to the Log.
 */
#include "editors/editorcommon.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "editors/celltext.h"
#include "host/languagefonts.h"
#include "model/logging.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/ui/treecolumns.h"
#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

std::unique_ptr<CCommandActions> MakeEditorActions(CCmdTarget* router, QWidget* view) {
    auto actions = std::make_unique<CCommandActions>(router, view);
    ApplyAccelerators(*actions, ParseAcceleratorTable(FindResourceBlob("ACCELERATOR", "128")));
    // Limits each key to the focus inside its own view; with window-wide keys, two open views
    // sharing a key would be ambiguous to Qt, which then triggers neither.
    for (UINT id : actions->Ids())
        actions->Get(id)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return actions;
}

QFont MakeGridFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(LanguageFontPixelHeight());
    font.setWeight(QFont::Normal);
    return font;
}

void ColourFixedGridColumns(CSftTree& grid) {
    std::vector<SftColumn> columns = grid.GetColumns();
    for (std::size_t i = 0; i < columns.size() && i < 2; ++i) {
        columns[i].background = GetPaletteColor(COLOR_INACTIVECAPTION);
        columns[i].text = GetPaletteColor(COLOR_INACTIVECAPTIONTEXT);
    }
    // The tables give the status column the width of the row picture, which cuts its title off.
    if (!columns.empty()) {
        const QHeaderView* header = grid.header();
        const int margin = grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The title plus four header margins: a 40-pixel title with a margin of 4 needs 56 pixels,
        // and a column already wider keeps its width.
        const int titleWidth = QFontMetrics(header->font()).horizontalAdvance(columns[0].title) + 4 * margin;
        columns[0].width = std::max(columns[0].width, titleWidth);
    }
    // `columns` is a local list, so the new colours and width reach the grid only here.
    grid.SetColumns(columns);
}

bool PutTextOnClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        AfxMessageBox(LoadResString(IDS_CLIPBOARD_OPEN_FAILED), MB_OK);
        return false;
    }
    clipboard->setText(text);
    return true;
}

QWidget* NextTabStop(QWidget* from, bool forward) {
    QWidget* w = from;
    // The focus chain is a ring: coming back to `from` means no other stop exists, and the count
    // bounds the walk. TabFocus is tested as a bit because StrongFocus contains it too.
    for (int guard = 0; guard < 64; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window())) return w;
    }
    return nullptr;
}

void LogUnencodablePaste(LCID targetLcid) {
    LogMessage(CRunContext(RunServicesOf(*AfxGetAppContext())),
               resmodel::Format(LoadResString(IDS_PASTE_UNENCODABLE).c_str(), CodePageOf(targetLcid)));
}
