#pragma once
// The size and time texts of the file choosers' lists, in the user's locale.
#include <QDateTime>
#include <QString>

// The number with the locale's group separator ("," when it gives none) between groups of three
// digits.
QString FormatFileSize(qint64 size);
// Day, month (two digits) and year (four) in the locale's date order (day-month-year when it gives
// none) joined by its date separator ("/" when none), a blank, and hours (0 to 23), minutes and
// seconds joined by its time separator (":" when none).
QString FormatFileTime(const QDateTime& time);

// The pieces, given for a locale (the functions above read the system's once).
struct CFileFormatLocale {
    enum DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };
    QString groupSeparator = QStringLiteral(",");
    DateOrder order = DayMonthYear;
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");

    static CFileFormatLocale From(const QLocale& locale);
    QString Size(qint64 size) const;
    QString Time(const QDateTime& time) const;
};
