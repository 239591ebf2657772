/*
 * Splits a chooser's filter text into descriptions with patterns, and tests file names against a
 * pattern. A Matcher does the testing with an expression compiled once; the static test builds one
 * per call, so loops over many names should keep a Matcher.
 */
#include "project/ui/filetypefilter.h"

#include <QRegularExpression>

std::vector<CFileTypeFilter> CFileTypeFilter::Parse(const QString& text) {
    std::vector<CFileTypeFilter> filters;
    const QStringList parts = text.split(u'|');
    // Steps by pairs, and a last part without a partner is ignored. "Text|*.txt; *.log||" gives
    // one filter with two patterns, then stops at the empty pair.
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
    return Matcher(pattern).Matches(fileName);
}

CFileTypeFilter::Matcher::Matcher(const QString& pattern)
    // "*.*" stands for every file, with an extension or without.
    : m_everything(pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*")),
      m_expression(QRegularExpression::wildcardToRegularExpression(pattern),
                   QRegularExpression::CaseInsensitiveOption),
      m_extension(ExtensionOf(pattern)) {
    // "*.rc" demands the extension "rc", whereas "*.r?" and a pattern without a dot leave the
    // decision to the expression alone.
    m_checkExtension = pattern.contains(u'.') && !m_extension.contains(u'*') && !m_extension.contains(u'?');
    m_expression.optimize();
}

bool CFileTypeFilter::Matcher::Matches(const QString& fileName) const {
    // The expression for "*.*" would demand a dot and so refuse a name like "Makefile".
    if (m_everything) return true;
    if (!m_expression.match(fileName).hasMatch()) return false;
    return !m_checkExtension || ExtensionOf(fileName).compare(m_extension, Qt::CaseInsensitive) == 0;
}
