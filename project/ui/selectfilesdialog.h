#pragma once
// "Select Files...": the file chooser. The user browses the folder tree, sees the files of the
// selected folder (or of it and all its subfolders) that match a chosen file type, collects files from
// several folders into the list of chosen files, and may choose the language of binary modules to
// parse.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "parsing/binary/binaryparsemode.h"
#include "platform/core/win32types.h"
#include "platform/widgets/flexlayout.h"
#include "project/ui/filetypefilter.h"
#include "project/ui/selectfileentry.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

class CSelectFilesDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3127,
        IDC_FILE_LIST = 3630,
        IDC_CHOSEN_LIST = 3631,
        IDC_TYPE = 3140,
        IDC_FOLDER_TREE = 3703,
        IDC_TYPE_LABEL = 3141,
        IDC_SCAN_SUBFOLDERS = 3142,
        IDC_SELECT_ALL = 3143,
        IDC_ADD_TO_LIST = 3144,
        IDC_REMOVE_FROM_LIST = 3145,
        IDC_PARSE_LCID = 3146,
    };
    // The file list's columns, and the chosen list's.
    enum FileColumn { FileChosen = 0, FileName = 1, FileSize = 2, FileModified = 3 };
    enum ChosenColumn { ChosenFolder = 0, ChosenName = 1, ChosenSize = 2, ChosenModified = 3 };

    explicit CSelectFilesDialog(LCID lcid, QWidget* parent = nullptr);
    ~CSelectFilesDialog() override;

    void SetFilter(const QString& filterText);
    // There is no network here: accepted, and nothing changes.
    void SetShowNetwork(bool show) { m_showNetwork = show; }
    void SetTitle(const QString& caption) { m_caption = caption; }
    // Runs the dialog from `folder` (empty: the home folder); on OK `folder` becomes the last folder.
    int Browse(QString& folder);
    // The chosen files as full paths, sorted by folder, then name.
    void GetSelectedFiles(QStringList& files) const;
    QString GetFolder() const { return m_folder; }
    LCID GetLcid() const { return m_lcid; }
    BinaryParseMode GetParseMode() const { return m_parseMode; }
    void SetFolder(const QString& folder) { m_folder = folder; }

    const std::vector<CFileTypeFilter>& GetFilters() const { return m_typeFilters; }
    // The files listed, in row order, and the chosen files, in row order.
    std::vector<const CSelectFileEntry*> FileRows() const;
    std::vector<const CSelectFileEntry*> ChosenRows() const;
    // The listed files in the order they were found.
    std::vector<const CSelectFileEntry*> FoundOrder() const;
    // How often the dialog beeped (a file added a second time).
    int GetBeepCount() const { return m_beeps; }
    bool IsScanning() const { return m_scanning; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The base moves the controls; then the type box is repainted.
    void OnSize(UINT type, int cx, int cy) override;

    QTreeWidget* GetTree() const;
    QTreeWidget* GetFileList() const;
    QTreeWidget* GetChosenList() const;
    QComboBox* GetTypeBox() const;

    void RefreshFileList();
    void OnScanSubfolders();
    void OnAddToList();
    void OnRemoveFromList();
    void OnSelectAll();
    void OnParseLcid();
    // A left click on a header: sort by that column, toggling the direction on the same column.
    void OnFileHeaderClicked(int column);
    void OnChosenHeaderClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct SortState {
        bool ascending;
        int column;
    };
    QStringList SelectedPatterns() const;
    // The selected type's patterns, ready for a listing.
    void PrepareMatchers();
    void ListFolderFiles(const QString& base, const QString& folder);
    void ScanFolder(const QString& base, const QString& folder, int depth,
                    QSet<QPair<quint64, quint64>>& visited);
    void AddFileRow(CSelectFileEntry* entry);
    void AddChosenRow(CSelectFileEntry* entry);
    void SortFileList();
    void SortChosenList();
    void MarkChosenFiles();
    void UpdateButtons();
    void ClearFileList();
    void SetScanning(bool scanning);
    bool IsChosen(const QString& path) const { return m_chosenPaths.contains(path); }

    LCID m_lcid;
    BinaryParseMode m_parseMode = BinaryParseMode::AnyLanguage;
    QString m_folder;
    bool m_initialising = false;
    bool m_showNetwork = false;
    bool m_refreshing = false;
    bool m_scanning = false;
    bool m_scanCancelled = false;
    int m_beeps = 0;
    std::vector<CFileTypeFilter> m_typeFilters;
    std::vector<std::unique_ptr<CSelectFileEntry>> m_fileEntries;
    std::vector<std::unique_ptr<CSelectFileEntry>> m_chosenEntries;
    QSet<QString> m_chosenPaths;
    // File rows made by a listing that have not joined the list yet (they join it sorted).
    QList<QTreeWidgetItem*> m_pendingRows;
    std::vector<CFileTypeFilter::Matcher> m_matchers;
    SortState m_fileSort{true, FileName};
    SortState m_chosenSort{true, ChosenFolder};
    QString m_caption;
};
