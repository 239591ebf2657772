/*
 * Wraps the file and language dialogs in plain functions that take start values by reference and
 * write the answers back into them. A cancelled dialog returns false before any of the caller's
 * variables is written, so the start values survive. String ids become text here; the two
 * QFileDialog functions also turn the filter text into Qt name filters, while SelectFiles hands it
 * on unchanged.
 */
#include "project/ui/choosers.h"

#include <QApplication>
#include <QFileDialog>

#include "platform/core/resstrings.h"
#include "project/ui/filetypefilter.h"
#include "project/ui/selectfilesdialog.h"
#include "project/ui/selectlanguagesdialog.h"

namespace {

QString LoadText(UINT id) {
    return QString::fromStdString(LoadResString(id));
}

// The name filters of a file dialog: "Description (pattern pattern)"; "*.*" is every file.
QStringList NameFilters(const QString& filterText) {
    QStringList filters;
    for (const CFileTypeFilter& f : CFileTypeFilter::Parse(filterText)) {
        QStringList patterns = f.patterns;
        // As a wildcard "*.*" asks for a dot in the name, which would leave out a file such as
        // README.
        for (QString& p : patterns)
            if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
        // Qt takes the patterns from the parentheses, separated by blanks: the description Text
        // with *.txt and *.log becomes "Text (*.txt *.log)".
        filters << f.description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

} // namespace

bool SelectFiles(std::vector<std::string>& files, std::string& folder, LCID& lcid, BinaryParseMode& parseMode,
                 UINT titleId, UINT filterId) {
    // With no active window the parent is null and the dialog stands on its own.
    CSelectFilesDialog dlg(lcid, QApplication::activeWindow());
    dlg.SetFilter(LoadText(filterId));
    dlg.SetShowNetwork(true);
    dlg.SetTitle(LoadText(titleId));
    // Browse works on this local copy, so `folder` changes only after OK.
    QString start = QString::fromStdString(folder);
    if (dlg.Browse(start) != IDOK) return false;
    QStringList chosen;
    dlg.GetSelectedFiles(chosen);
    // The chosen files replace what the caller had in the list; they are not added to it.
    files.clear();
    for (const QString& path : chosen)
        files.push_back(path.toStdString());
    folder = start.toStdString();
    lcid = dlg.GetLcid();
    parseMode = dlg.GetParseMode();
    return true;
}

bool PromptForFileName(std::string& path, UINT titleId, UINT filterId, int filterIndex,
                       const std::string& defaultExtension) {
    QFileDialog dlg(QApplication::activeWindow(), LoadText(titleId));
    dlg.setObjectName(QStringLiteral("PromptForFileName"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(LoadText(filterId));
    dlg.setNameFilters(filters);
    // An index outside the list is ignored and Qt keeps its own first choice; with three filters
    // 0, 1 and 2 count.
    if (filterIndex >= 0 && filterIndex < filters.size()) dlg.selectNameFilter(filters[filterIndex]);
    dlg.setDefaultSuffix(QString::fromStdString(defaultExtension));
    if (!path.empty()) dlg.selectFile(QString::fromStdString(path));
    // Accepting without a file counts as a cancel, which also keeps front() from being called on
    // an empty list.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    path = dlg.selectedFiles().front().toStdString();
    return true;
}

bool PromptForExistingFile(std::string& path, UINT titleId, UINT filterId,
                           const std::string& defaultExtension) {
    QFileDialog dlg(QApplication::activeWindow(), LoadText(titleId));
    dlg.setObjectName(QStringLiteral("PromptForExistingFile"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(NameFilters(LoadText(filterId)));
    dlg.setDefaultSuffix(QString::fromStdString(defaultExtension));
    const QString start = QString::fromStdString(path);
    // The trailing slash decides: "/work/" is opened as a folder, "/work/a.lev" is preselected as
    // a file. A folder passed without the slash would be taken for a file name.
    if (!start.isEmpty() && start.endsWith(u'/'))
        dlg.setDirectory(start);
    else if (!start.isEmpty())
        dlg.selectFile(start);
    // Same rule as for saving: accepted but empty is a cancel, and `path` stays as it was.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    path = dlg.selectedFiles().front().toStdString();
    return true;
}

bool SelectLanguages(LCID& source, LCID& target, bool sourceFixed, bool targetFixed) {
    CSelectLanguagesDialog dlg(0, QApplication::activeWindow());
    dlg.SetSourceLcid(source);
    dlg.SetTargetLcid(target);
    dlg.LockSource(sourceFixed);
    dlg.LockTarget(targetFixed);
    if (dlg.DoModal() != IDOK) return false;
    source = dlg.GetSourceLcid();
    target = dlg.GetTargetLcid();
    return true;
}
