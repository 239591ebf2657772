#pragma once
// CHistoryCombo: a combo box whose list is kept in the application profile under a section of its own:
// "NumObjs" holds the number of entries and "StrObj \<i>" (a space, a backslash and the 0-based position)
// each entry's text. The newest text comes first; a text entered again moves to the top; the list keeps at
// most kMaxEntries texts, dropping the oldest.
#include <QComboBox>
#include <string>

class CHistoryCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 20;

    explicit CHistoryCombo(QWidget* parent = nullptr);
    void SetSection(std::string section) { m_section = std::move(section); }
    const std::string& GetSection() const { return m_section; }

    // Fills the list from the profile (the edit text stays as it is).
    void LoadHistory();
    // Puts the edit text at the top of the list and writes the whole list to the profile. An empty text
    // leaves the list as it is but still writes it.
    void SaveHistory();

    // The profile value name of the entry at `index`.
    static std::string EntryName(int index);

private:
    void AddToTop(const QString& text);

    std::string m_section;
};
