#include "project/ui/filetypefilter.h"

#include <QRegularExpression>

std::vector<CFileTypeFilter> CFileTypeFilter::Parse(const QString& text) {
    std::vector<CFileTypeFilter> filters;
    const QStringList parts = text.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() || parts[i + 1].isEmpty()) break;
        CFileTypeFilter filter;
        filter.description = parts[i];
        for (const QString& piece : parts[i + 1].split(u';')) {
            const QString pattern = piece.trimmed();
            if (pattern.isEmpty()) break;
            filter.patterns << pattern;
        }
        filters.push_back(filter);
    }
    return filters;
}

namespace {

QString ExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

bool CFileTypeFilter::Matches(const QString& pattern, const QString& fileName) {
    // "*.*" stands for every file, with an extension or without.
    if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*")) return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    if (!re.match(fileName).hasMatch()) return false;
    const QString extension = ExtensionOf(pattern);
    if (pattern.contains(u'.') && !extension.contains(u'*') && !extension.contains(u'?'))
        return ExtensionOf(fileName).compare(extension, Qt::CaseInsensitive) == 0;
    return true;
}
