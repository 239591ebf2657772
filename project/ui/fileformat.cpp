/*
 * Derives separators and date order from the short formats of a locale and builds size and time
 * texts with them. What a locale does not supply keeps the default of the structure. The two free
 * functions share one set of formats, made from the system locale at first use.
 */
#include "project/ui/fileformat.h"

#include <QLocale>
#include <ctime>

namespace {

// The first character of a format that is not a field letter, or empty.
QString SeparatorIn(const QString& format) {
    // Letters, blanks and quotes are passed over, so "dd.MM.yyyy" gives "." and a format with
    // nothing else gives an empty text.
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'') return QString(c);
    return QString();
}

} // namespace

CFileFormatLocale CFileFormatLocale::From(const QLocale& locale) {
    CFileFormatLocale f;
    if (!locale.groupSeparator().isEmpty()) f.groupSeparator = locale.groupSeparator();
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = date.indexOf(u'd'), m = date.indexOf(u'M'), y = date.indexOf(u'y');
    // Compares where the parts first appear: "M/d/yy" has M at 0, d at 2 and y at 4, so the month
    // comes first. If one part is missing, the default order stays.
    if (d >= 0 && m >= 0 && y >= 0) f.order = y < m ? YearMonthDay : m < d ? MonthDayYear : DayMonthYear;
    if (QString s = SeparatorIn(date); !s.isEmpty()) f.dateSeparator = s;
    if (QString s = SeparatorIn(locale.timeFormat(QLocale::ShortFormat)); !s.isEmpty()) f.timeSeparator = s;
    return f;
}

QString CFileFormatLocale::Size(qint64 size) const {
    QString digits = QString::number(size);
    // Works from the right so that earlier positions stay valid: 1234567 gets separators at 4 and
    // 1 and becomes "1,234,567". The limit of 1 for negative numbers keeps a separator from
    // following the sign, as in "-123,456".
    for (qsizetype at = digits.size() - 3; at > (size < 0 ? 1 : 0); at -= 3)
        digits.insert(at, groupSeparator);
    return digits;
}

QString CFileFormatLocale::Time(const QDateTime& time) const {
    // The local calendar fields straight from the C library (much faster than QDateTime's own).
    const time_t seconds = time_t(time.toSecsSinceEpoch());
    struct tm local {};
    localtime_r(&seconds, &local);
    // The C structure counts years from 1900 and months from 0.
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0'));
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
    QStringList parts;
    switch (order) {
    case MonthDayYear:
        parts = {month, day, year};
        break;
    case DayMonthYear:
        parts = {day, month, year};
        break;
    case YearMonthDay:
        parts = {year, month, day};
        break;
    }
    const QTime t(local.tm_hour, local.tm_min, local.tm_sec);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    return parts.join(dateSeparator) + u' ' + two(t.hour()) + timeSeparator + two(t.minute()) +
           timeSeparator + two(t.second());
}

namespace {
const CFileFormatLocale& SystemFormats() {
    // Built once, so a later change of the system locale has no effect on a running program.
    static const CFileFormatLocale formats = CFileFormatLocale::From(QLocale::system());
    return formats;
}
} // namespace

QString FormatFileSize(qint64 size) {
    return SystemFormats().Size(size);
}
QString FormatFileTime(const QDateTime& time) {
    return SystemFormats().Time(time);
}
