#include "excel_dates.h"

#include <cmath>
#include <QDate>
#include <QDateTime>

bool IsBuiltInDateFormat(int formatId)
{
    return (formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36) ||
           (formatId >= 45 && formatId <= 47) || (formatId >= 50 && formatId <= 58);
}

bool IsDateFormatCode(QStringView formatCode)
{
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i);
        if (c == u';')
            break; // the first section decides
        if (c == u'"') {
            const qsizetype close = formatCode.indexOf(u'"', i + 1);
            if (close < 0)
                break;
            i = close;
        } else if (c == u'[') {
            const qsizetype close = formatCode.indexOf(u']', i + 1);
            if (close < 0)
                break;
            const QStringView inside = formatCode.mid(i + 1, close - i - 1);
            // Elapsed time ([h], [mm], [ss]) is a time; colours, conditions and locales are not.
            if (!inside.isEmpty() &&
                std::all_of(inside.begin(), inside.end(),
                            [&](QChar x) { return x.toLower() == inside.at(0).toLower(); }) &&
                QStringView(u"hms").contains(inside.at(0).toLower()))
                return true;
            i = close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped character, the width of a character, a fill character
        } else {
            switch (c.toLower().unicode()) {
            case u'd':
            case u'm':
            case u'y':
            case u'h':
            case u's':
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

QVariant ExcelSerialToDate(double serial, bool date1904)
{
    if (!std::isfinite(serial))
        return serial;
    // Whole seconds, rounded once: a time of day stored as a binary fraction lands on its second.
    const double totalMs = std::round(serial * 86400.0) * 1000.0;
    double days = std::floor(totalMs / 86400000.0);
    const qint64 ms = qint64(totalMs - days * 86400000.0);
    QDate date;
    if (date1904) {
        if (days < 0)
            return serial;
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else {
        if (days < 1 && ms == 0)
            return serial; // serial 0 is the "0 January 1900" of an empty date, no day
        if (days < 0)
            return serial;
        if (days == 60)
            days = 59; // the 29 February 1900 that never was
        date =
            days < 60 ? QDate(1899, 12, 31).addDays(qint64(days)) : QDate(1899, 12, 30).addDays(qint64(days));
    }
    if (!date.isValid() || date > QDate(9999, 12, 31))
        return serial;
    if (ms == 0)
        return date;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}
