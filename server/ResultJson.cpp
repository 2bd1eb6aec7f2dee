// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultJson.h"

#include "JsonWriter.h"

#include <QDateTime>

#include <array>
#include <charconv>
#include <chrono>
#include <string_view>

namespace plimtok::server {

// Turns a stored result into JSON in two ways, and reads the positive numbers that requests carry
// as text. resultJson builds a QJsonObject, while writeResultJson hands the same members to a
// JsonWriter and formats the addresses and the time in stack buffers. The two must stay in step: a
// member or format changed in one needs the same change in the other, at its place by name in the
// writer's chain.
QString resultUrl(qint64 id) {
    return "/api/results/" + QString::number(id);
}

QJsonObject resultJson(const StoredResult& result) {
    return {
        {"id", result.id},
        {"name", result.name},
        {"passMark", result.passMark},
        {"score", result.score},
        {"level", result.level},
        // The player's clock wrote it; nothing proves it.
        {"playerDate", result.playerDate},
        {"receivedAt",
         QDateTime::fromMSecsSinceEpoch(result.receivedAtMs, Qt::UTC).toString(Qt::ISODateWithMs)},
        {"fingerprint", result.fingerprint},
        {"url", resultUrl(result.id)},
        {"replayUrl", resultUrl(result.id) + "/replay"},
    };
}

namespace {

// Digits of a number in a fixed width, leading zeros and all.
char* digits(char* out, int number, int width) {
    // Fills from the right, so 7 in width 2 becomes "07". Digits beyond the width are dropped, and
    // a negative number would not give digits at all.
    for (int i = width - 1; i >= 0; --i, number /= 10)
        out[i] = static_cast<char>('0' + number % 10);
    return out + width;
}

// "2026-01-01T02:31:09.620Z", as QDateTime writes ISODateWithMs in UTC, but
// without building one for each row; years outside 0 to 9999 are written by
// QDateTime itself.
void writeReceivedAt(JsonWriter& json, qint64 msSinceEpoch) {
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds(msSinceEpoch)};
    // floor goes to the earlier day even before 1970: -1 ms falls on 1969-12-31 with 23:59:59.999
    // left over, where truncation would leave a negative time of day.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const int yearNumber = static_cast<int>(date.year());
    if (yearNumber < 0 || yearNumber > 9999) {
        json.asciiValue(QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC)
                            .toString(Qt::ISODateWithMs)
                            .toLatin1()
                            .toStdString());
        return;
    }
    const hh_mm_ss clock{time - day};
    // Exactly 17 digits and 7 separators, with no room for a closing zero, so the length is passed
    // along with the text.
    std::array<char, 24> text{};
    char* out = digits(text.data(), yearNumber, 4);
    *out++ = '-';
    out = digits(out, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    *out++ = '-';
    out = digits(out, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    *out++ = 'T';
    out = digits(out, static_cast<int>(clock.hours().count()), 2);
    *out++ = ':';
    out = digits(out, static_cast<int>(clock.minutes().count()), 2);
    *out++ = ':';
    out = digits(out, static_cast<int>(clock.seconds().count()), 2);
    *out++ = '.';
    out = digits(out, static_cast<int>(clock.subseconds().count()), 3);
    *out++ = 'Z';
    json.asciiValue({text.data(), static_cast<std::size_t>(out - text.data())});
}

} // namespace

void writeResultJson(JsonWriter& json, const StoredResult& result) {
    // "/api/results/" and the id, with and without "/replay".
    std::array<char, 48> url{};
    constexpr std::string_view Prefix = "/api/results/";
    Prefix.copy(url.data(), Prefix.size());
    // The prefix takes 13 characters, a qint64 at most 20 and "/replay" 7: 40 of the 48, so
    // to_chars cannot run out of room.
    char* const idEnd =
        std::to_chars(url.data() + Prefix.size(), url.data() + url.size(), result.id).ptr;
    constexpr std::string_view Replay = "/replay";
    Replay.copy(idEnd, Replay.size());
    const auto addressSize = static_cast<std::size_t>(idEnd - url.data());
    const std::string_view address(url.data(), addressSize);
    // Both views look into the one buffer, the shorter ending before "/replay", so they are good
    // only while url lives.
    const std::string_view replayAddress(url.data(), addressSize + Replay.size());
    // In the order Qt writes an object's members, by name.
    json.beginObject()
        .key("fingerprint")
        .value(result.fingerprint)
        .key("id")
        .value(result.id)
        .key("level")
        .value(result.level)
        .key("name")
        .value(result.name)
        .key("passMark")
        .value(result.passMark)
        .key("playerDate")
        .value(result.playerDate)
        .key("receivedAt");
    // The chain breaks off here because this call writes the value of the key just given.
    writeReceivedAt(json, result.receivedAtMs);
    json.key("replayUrl")
        .asciiValue(replayAddress)
        .key("score")
        .value(result.score)
        .key("url")
        .asciiValue(address)
        .endObject();
}

std::optional<qint64> positiveNumber(const QByteArray& text) {
    constexpr qsizetype MostDigits = 18;
    // Barring a leading zero refuses "0" itself and leaves each number one spelling: "42" passes,
    // "042" does not. Eighteen nines still fit a qint64, so the conversion below cannot overflow.
    if (text.isEmpty() || text.size() > MostDigits || text.front() == '0')
        return std::nullopt;
    // toLongLong alone would also take a sign or surrounding spaces, as in "+5".
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toLongLong();
}

} // namespace plimtok::server
