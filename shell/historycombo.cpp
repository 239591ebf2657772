/*
 * Keeps an editable combo box's list of recent texts in one section of the application profile.
 * LoadHistory fills the list, and SaveHistory puts the edit text on top and writes the list back,
 * so the section must be set before either runs.
 */
#include "shell/historycombo.h"

#include <QLineEdit>

#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "project/profilewriter.h"

namespace {
constexpr char kCountEntry[] = "NumObjs";
} // namespace

CHistoryCombo::CHistoryCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(kMaxEntries);
}

std::string CHistoryCombo::EntryName(int index) {
    return "StrObj \\" + std::to_string(index);
}

void CHistoryCombo::LoadHistory() {
    // clear() empties the edit line too, so its text is kept and put back at the end.
    const QString edit = currentText();
    clear();
    const int count = std::min(int(GetProfileInt(m_section, kCountEntry, 0)), kMaxEntries);
    for (int i = 0; i < count; ++i) {
        const std::string text = GetProfileString(m_section, EntryName(i));
        if (!text.empty() && findText(QString::fromStdString(text), Qt::MatchExactly) < 0)
            addItem(QString::fromStdString(text));
    }
    setEditText(edit);
}

void CHistoryCombo::AddToTop(const QString& text) {
    // An old copy goes first, so moving a text in a full list drops no other; a new one pushes out
    // the last, keeping 20.
    const int existing = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing >= 0) removeItem(existing);
    while (count() >= kMaxEntries)
        removeItem(count() - 1);
    insertItem(0, text);
}

void CHistoryCombo::SaveHistory() {
    const QString text = currentText();
    if (!text.isEmpty()) AddToTop(text);
    setEditText(text);
    // The list goes to the profile in one write of the settings file, not one (with its flush) a value.
    CRegistry& store = GetProfileStore();
    store.BeginBatch();
    CProfileWriter writer;
    writer.WriteInt(m_section, kCountEntry, count());
    for (int i = 0; i < count(); ++i)
        writer.WriteString(m_section, EntryName(i), itemText(i).toStdString());
    store.EndBatch();
}
