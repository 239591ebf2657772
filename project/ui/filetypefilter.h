#pragma once
// A file type of a file chooser: its description and its name patterns ("*.rc", "*.*").
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

class CFileTypeFilter {
public:
    QString description;
    QStringList patterns;

    // Parses "description|patterns|description|patterns||": an empty description ends the text, an
    // empty pattern text drops its filter and ends the text; patterns are split at ";" and trimmed, an
    // empty piece ends the filter's patterns.
    static std::vector<CFileTypeFilter> Parse(const QString& text);
    // The file name matches the pattern ("*" and "?" wildcards, without regard to case), and, when
    // the pattern's extension holds no wildcard, the file's extension is exactly that one.
    static bool Matches(const QString& pattern, const QString& fileName);

    // One pattern made ready for matching many names.
    class Matcher {
    public:
        explicit Matcher(const QString& pattern);
        bool Matches(const QString& fileName) const;

    private:
        bool m_everything = false;
        QRegularExpression m_expression;
        QString m_extension; // to be equal, when the pattern's extension holds no wildcard
        bool m_checkExtension = false;
    };
};
