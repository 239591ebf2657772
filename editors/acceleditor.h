#pragma once
// CAccelEditor: the editor of one accelerator table. A grid lists the table's entries (status picture,
// command identifier, source key, target key); above it the caret entry's source key, and its current
// key in a key list, four modifier boxes and a type choice. The key list and the six buttons change the
// caret entry's key (ApplyAccelKeyHandler); the four flag commands of the text editors act on the
// caret row, or on every selected row when more than one is selected.
//
// The controls always show the caret entry as stored: after every change (or a refused one) they are
// reloaded from it, its row is restyled and the key map of the duplicate tests is rebuilt.
#include <QFont>
#include <QPixmap>
#include <array>
#include <memory>
#include <vector>

#include "editors/acceleditorrules.h"
#include "host/languagefonts.h"
#include "platform/widgets/flexlayout.h"

class CAccelItem;
class CAccelResource;
class CCommandActions;
class CContextMenu;
class CSftTree;
class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLineEdit;

// The form and the controls of the accelerator editor.
enum : UINT {
    IDD_ACCEL_EDITOR = 3090,
    IDC_ACCEL_GRID = 3695,
    IDC_ACCEL_SOURCE = 3577,
    IDC_ACCEL_KEY_LIST = 3995,
    IDC_ACCEL_CTRL = 3994,
    IDC_ACCEL_ALT = 3992,
    IDC_ACCEL_SHIFT = 3996,
    IDC_ACCEL_NOINVERT = 3910,
    IDC_ACCEL_ASCII = 3993,
    IDC_ACCEL_VIRTKEY = 3997,
    IDC_ACCEL_MODIFIERS = 3905,
    IDC_ACCEL_TYPE = 4021,
};

class CAccelEditor : public CFlexFormView {
    Q_OBJECT
public:
    explicit CAccelEditor(QWidget* parent = nullptr);
    ~CAccelEditor() override;

    // Fills the editor with the table (null: no rows) and shows row 0 in the controls.
    void ShowAccelerators(CAccelResource* resource);
    CAccelResource* GetResource() const { return m_resource; }
    // The row's entry; null for no row.
    CAccelItem* GetRowItem(int row) const;

    // The key of an entry as the grid shows it (GetAccelKeyText).
    static QString GetKeyText(const CAccelItem& entry, bool useTarget);
    // The row's entry into the control values (nothing for a row without an entry).
    void LoadEntry(int row);
    // The picture and colours of the row by its entry's two pieces.
    void StyleRow(int row);
    void SetupFonts();
    void RebuildKeyMap();
    const AccelKeyMap& GetKeyMap() const { return m_keyMap; }
    bool HasModifiedEntries() const;
    // Reloads the controls from the caret entry, restyles its row, rebuilds the key map and passes the
    // entries' modified flags on to the table.
    void OnCaretRowChanged();

    // ---- flag commands ----
    void ToggleFinalized();
    void ToggleLocked();
    void Untranslate();
    void SetSourceEqualsTarget();
    // The rows a flag command acts on: the caret row, or every selected row when more are selected.
    std::vector<int> CommandRows() const;
    bool CanToggleFinalized() const;
    bool CanToggleLocked() const;

    // ---- key editing: runs a handler on the caret entry ----
    void RunKeyHandler(AccelKeyHandler handler);

    std::unique_ptr<CContextMenu> MakeContextMenu();
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    CSftTree& Grid() const { return *m_grid; }
    QLineEdit& SourceBox() const { return *m_sourceBox; }
    QComboBox& KeyList() const { return *m_keyList; }
    // The check box or radio button of a handler (null for the key list).
    QAbstractButton* Button(AccelKeyHandler handler) const;
    CCommandActions& Actions() const { return *m_actions; }
    const AccelControlValues& Values() const { return m_values; }

protected:
    // A character typed while the view itself has the focus: after the default handling, the caret row's
    // target cell shows the key list's text (the entry itself does not change).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void ConnectControls();
    void RegisterCommands();
    // The members into the controls, and the controls into the members.
    void PushControls();
    void ReadControls();
    void SelectKeyListText(const std::string& text);
    void FillKeyList();
    void AddEntryRow(CAccelItem& entry);
    // The row's controls, target cell and look from its entry (the per-row refresh of a multi-row
    // command).
    void RefreshRow(int row);
    // The entry's row afterwards: column 3 and the row's look.
    void RewriteRow(int row);
    // Untranslate and Source = Target: asks before a row that would take another entry's key.
    template <class Fn> void ForRowsAskingDuplicates(Fn&& change);
    void ShowContextMenu(const QPoint& globalPos);
    const QPixmap& Picture(editorrules::RowPicture picture) const;

    CAccelResource* m_resource = nullptr;
    AccelKeyMap m_keyMap;
    AccelControlValues m_values;
    CSftTree* m_grid = nullptr;
    QLineEdit* m_sourceBox = nullptr;
    QComboBox* m_keyList = nullptr;
    std::array<QAbstractButton*, 7> m_buttons{}; // by AccelKeyHandler; KeyChange has none
    std::array<QPixmap, 6> m_pictures;
    QFont m_gridFont;
    CLanguageFonts m_sourceFonts;
    CLanguageFonts m_targetFonts;
    QFont m_sourceFont;
    QFont m_targetFont;
    std::unique_ptr<CCommandActions> m_actions;
    int m_loading = 0; // > 0 while the view writes its controls itself
};
