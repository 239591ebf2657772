#pragma once
// One file of the Select Files dialog's lists.
#include <QDateTime>
#include <QString>

struct CSelectFileEntry {
    QString folder; // with a trailing "/"
    QString name;
    QString shownName; // the name, or the path below the scanned folder
    QDateTime modified;
    qint64 size = 0;
    bool chosen = false;

    QString Path() const { return folder + name; }
};
