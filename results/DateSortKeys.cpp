// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateSortKeys.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>

namespace plimtok {

namespace {

// Turns a date text into seconds counted from Julian day 0, trying the cheap reading first. keyOf
// hands the trimmed text to quickKeyOf, which splits a date from a time of digits and colons; when
// that fails, keyOf tries one space after another as the border before a time in the locale's
// form. Both ways get the date from dayOf, which calls readDay only for a text it has not met.
// Lookups fill the two maps, so threads must not share an object without a lock.
constexpr std::int64_t SecondsADay = std::int64_t{24} * 60 * 60;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Two-digit years ("12/3/24") read as 1924 by Qt; results are never that old.
QDate withinOurCentury(QDate date, const QString& format) {
    // A year read as 1969 becomes 2069, one read as 1970 stays. With four digits in the format the
    // century is the text's own and is kept.
    if (date.isValid() && !format.contains(QLatin1String("yyyy")) && date.year() < 1970)
        return date.addYears(100);
    return date;
}

// A time format without its time-zone fields ("t"), which the game leaves
// out of the line; quoted text is kept.
QString withoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote itself is copied too: the format still needs it around its literal text.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u't')
            continue;
        result += c;
    }
    // Dropping the field leaves its space behind: "HH:mm:ss t" is now "HH:mm:ss " and would ask
    // for a space that the trimmed text lacks.
    return result.simplified();
}

} // namespace

DateSortKeys::DateSortKeys(const QLocale& user)
    : user_(user), amText_(user.amText()), pmText_(user.pmText()) {}

std::optional<std::int64_t> DateSortKeys::keyOf(std::string_view dateText) {
    dateText = trimmed(dateText);
    if (const auto key = quickKeyOf(dateText))
        return key;
    // Times written otherwise ("19時08分09秒"): the date is some words before
    // a space, the time the rest, read in the user's own time format.
    for (std::size_t space = dateText.find(' '); space != std::string_view::npos;
         space = dateText.find(' ', space + 1)) {
        const auto day = dayOf(trimmed(dateText.substr(0, space)));
        // A date may hold spaces itself, so a piece that is no date only moves the border to the
        // next space.
        if (!day)
            continue;
        if (const auto seconds = localeSecondsOf(trimmed(dateText.substr(space + 1))))
            return *day * SecondsADay + *seconds;
    }
    return std::nullopt;
}

// A date alone, or a date and a time of digits and colons.
std::optional<std::int64_t> DateSortKeys::quickKeyOf(std::string_view dateText) {
    // The time begins at the digits before its first colon; dates hold none.
    const std::size_t colon = dateText.find(':');
    if (colon == std::string_view::npos) {
        const auto day = dayOf(dateText);
        // Without a time the key is the day's midnight, so it sorts before the later times of that
        // day.
        return day ? std::optional(*day * SecondsADay) : std::nullopt;
    }
    std::size_t timeAt = colon;
    while (timeAt > 0 && isDigit(dateText[timeAt - 1]))
        --timeAt;
    // No digits before the colon, no date before the digits, or no space between them: left to the
    // slower way in keyOf.
    if (timeAt == colon || timeAt == 0 || dateText[timeAt - 1] != ' ')
        return std::nullopt;
    const auto day = dayOf(trimmed(dateText.substr(0, timeAt)));
    const auto seconds = secondsOf(dateText.substr(timeAt));
    if (!day || !seconds)
        return std::nullopt;
    return *day * SecondsADay + *seconds;
}

std::optional<int> DateSortKeys::localeSecondsOf(std::string_view time) {
    const auto known = times_.find(time);
    // A stored empty result counts as known too, so a text that could not be read is not parsed
    // again.
    if (known != times_.end())
        return known->second;
    const QString text = QString::fromUtf8(time.data(), static_cast<qsizetype>(time.size()));
    std::optional<int> seconds;
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QTime read = user_.toTime(text, withoutTimeZone(user_.timeFormat(type)));
        if (read.isValid()) {
            // Milliseconds are cut off, as keys count whole seconds.
            seconds = read.msecsSinceStartOfDay() / 1000;
            break;
        }
    }
    times_.emplace(std::string(time), seconds);
    return seconds;
}

std::optional<std::int64_t> DateSortKeys::dayOf(std::string_view date) {
    const auto known = days_.find(date);
    if (known != days_.end())
        return known->second;
    const auto day = readDay(QString::fromUtf8(date.data(), static_cast<qsizetype>(date.size())));
    days_.emplace(std::string(date), day);
    return day;
}

std::optional<std::int64_t> DateSortKeys::readDay(const QString& date) const {
    const QLocale c = QLocale::c();
    const std::array<std::pair<QLocale, QString>, 6> attempts{{
        {user_, user_.dateFormat(QLocale::ShortFormat)},
        {user_, user_.dateFormat(QLocale::LongFormat)},
        {c, c.dateFormat(QLocale::ShortFormat)},
        {c, QStringLiteral("yyyy-MM-dd")},
        {c, QStringLiteral("dd.MM.yyyy")},
        {c, QStringLiteral("dd.MM.yy")},
    }};
    // The first format that fits wins, so the user's own locale settles whether 03/04 is in March
    // or April before the general forms are tried.
    for (const auto& [locale, format] : attempts) {
        const QDate read = withinOurCentury(locale.toDate(date, format), format);
        if (read.isValid())
            return read.toJulianDay();
    }
    return std::nullopt;
}

// "7:08:09", "07:08:09", "7:08:09 PM" or with the locale's own AM/PM words;
// seconds may be missing ("07:08").
std::optional<int> DateSortKeys::secondsOf(std::string_view time) const {
    std::array<int, 3> parts{0, 0, 0};
    std::size_t at = 0;
    int count = 0;
    while (count < 3) {
        const std::size_t start = at;
        int value = 0;
        // Two digits a part at most: "123:00" stops before the 3, which is no colon, and fails
        // with a single part.
        while (at < time.size() && isDigit(time[at]) && at - start < 2)
            value = value * 10 + (time[at++] - '0');
        if (at == start)
            return std::nullopt;
        parts[static_cast<std::size_t>(count++)] = value;
        // A colon after the third part is not taken; it stays in the rest and is refused there as
        // no AM/PM word.
        if (at < time.size() && time[at] == ':' && count < 3)
            ++at;
        else
            break;
    }
    if (count < 2)
        return std::nullopt;
    int hour = parts[0];
    const std::string_view after = time.substr(at);
    const QString rest =
        QString::fromUtf8(after.data(), static_cast<qsizetype>(after.size())).trimmed();
    if (!rest.isEmpty()) {
        const bool pm = rest.compare(pmText_, Qt::CaseInsensitive) == 0 ||
                        rest.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        const bool am = rest.compare(amText_, Qt::CaseInsensitive) == 0 ||
                        rest.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        if ((!pm && !am) || hour < 1 || hour > 12)
            return std::nullopt;
        // Twelve counts as zero in both halves: 12 AM gives 0, 12 PM gives 12 and 7 PM gives 19.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Second 60 is let through: 23:59:60 gives 86400, the same key as the next midnight.
    if (hour > 23 || parts[1] > 59 || parts[2] > 60)
        return std::nullopt;
    return hour * 3600 + parts[1] * 60 + parts[2];
}

} // namespace plimtok
