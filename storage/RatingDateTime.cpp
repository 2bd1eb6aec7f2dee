// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingDateTime.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace plimtok {

namespace {

// A Qt time format without its time-zone fields ("t", "tt"...), and without
// the blanks that separated them. Quoted literal text is kept as it is.
QString withoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && c == u't') {
            while (i + 1 < format.size() && format[i + 1] == u't')
                ++i;
            while (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

} // namespace

std::string ratingDateTimeText(const QDateTime& when, const QLocale& locale) {
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text +=
            u' ' + locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return text.toStdString();
}

} // namespace plimtok
