#pragma once
// One file of the Select Files dialog's lists.
#include <QDateTime>
#include <QString>

struct CSelectFileEntry {
    QString folder; // with a trailing "/"
    QString name;
    QString path;      // folder followed by name
    QString shownName; // the name, or the path below the scanned folder
    QDateTime modified;
    qint64 modifiedKey = 0; // milliseconds since the epoch: the sort key of the modified time
    qint64 size = 0;
    bool chosen = false;

    const QString& Path() const { return path; }
};
