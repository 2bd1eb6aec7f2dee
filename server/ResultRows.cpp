// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultRows.h"

#include <QDateTime>

#include <map>

namespace plimtok::server {

// Builds the HTML table of results. A caller takes the columns from resultColumns and, if it wants
// places, the ranks from ranksOf, and passes both with the results to resultTable, which makes the
// header cells, then the rows, and sets them into the table. Ranks belong to results by index. The
// columns must keep the order of the cells in the row template, since nothing else ties the two
// together.
std::vector<ResultColumn> resultColumns(const QString& scoreUrl, const QString& levelUrl,
                                        const QString& dateUrl, ResultOrder sortedBy) {
    // The default sortedBy equals Score, so without this check a table with no links would have
    // its score column marked as sorted.
    const bool sorting = !scoreUrl.isEmpty();
    return {
        {"Место", {}, false},
        {"Игрок", {}, false},
        {"Очки", scoreUrl, sorting && sortedBy == ResultOrder::Score},
        {"Уровень", levelUrl, sorting && sortedBy == ResultOrder::Level},
        {"Итог", {}, false},
        {"Дата", dateUrl, sorting && sortedBy == ResultOrder::Date},
    };
}

std::vector<qint64> ranksOf(const std::vector<StoredResult>& results, ResultStore& store) {
    std::map<int, qint64> rankOfScore;
    std::vector<qint64> ranks;
    ranks.reserve(results.size());
    for (const StoredResult& result : results) {
        // The zero is a placeholder, put in only for a score not seen yet and replaced at once by
        // the store's answer. Scores 900, 900 and 700 cost two lookups; if they are the top three,
        // the ranks are 1, 1 and 3.
        auto [at, added] = rankOfScore.try_emplace(result.score, 0);
        if (added)
            at->second = store.rankByScore(result.score);
        ranks.push_back(at->second);
    }
    return ranks;
}

QString receivedText(qint64 receivedAtMs) {
    // Seconds are cut off, not rounded: 02:31:59 shows as 02:31.
    return QDateTime::fromMSecsSinceEpoch(receivedAtMs, Qt::UTC).toString("dd.MM.yyyy HH:mm") +
           " UTC";
}

Html resultTable(const QString& caption, const std::vector<ResultColumn>& columns,
                 const std::vector<StoredResult>& results, const std::vector<qint64>& ranks) {
    Html headers;
    for (const ResultColumn& column : columns) {
        if (column.sortUrl.isEmpty()) {
            headers +=
                fillTemplate(u"<th scope=\"col\">{{title}}</th>", {{u"title", column.title}});
            continue;
        }
        // Score and level sort best first, the date newest first.
        headers += fillTemplate(
            column.sortedNow ? u"<th scope=\"col\" aria-sort=\"descending\"><a href=\"{{url}}\" "
                               u"aria-current=\"true\">{{title}} ▼</a></th>"
                             : u"<th scope=\"col\"><a href=\"{{url}}\">{{title}}</a></th>",
            {{u"url", column.sortUrl}, {u"title", column.title}});
    }

    Html rows;
    // The index pairs a row with its rank. A result past the end of ranks gets a dash, so an empty
    // vector gives dashes throughout.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const StoredResult& result = results[i];
        const QString id = QString::number(result.id);
        // The data-label texts repeat the titles in resultColumns, so a title changed there must
        // change here too.
        rows +=
            fillTemplate(uR"(<tr>
<td data-label="Место" class="number">{{rank}}</td>
<th scope="row" data-label="Игрок"><a href="/results/{{id}}">{{name}}</a> <a class="fingerprint" href="/players/{{fingerprint}}" aria-label="все результаты ключа {{fingerprint}}">{{fingerprint}}</a></th>
<td data-label="Очки" class="number">{{score}}</td>
<td data-label="Уровень" class="number">{{level}}</td>
<td data-label="Итог">{{passMark}}</td>
<td data-label="Дата">{{date}}</td>
</tr>
)",
                         {{u"rank", i < ranks.size() ? QString::number(ranks[i]) : QString("—")},
                          {u"id", id},
                          {u"name", result.name},
                          {u"fingerprint", result.fingerprint},
                          {u"score", QString::number(result.score)},
                          {u"level", QString::number(result.level)},
                          {u"passMark", result.passMark},
                          {u"date", receivedText(result.receivedAtMs)}});
    }
    // The colspan is the number of columns resultColumns returns; a column added there must raise
    // it.
    if (results.empty())
        rows = fillTemplate(u"<tr><td colspan=\"6\">Результатов нет.</td></tr>\n", {});

    return fillTemplate(uR"(<table>
<caption>{{caption}}</caption>
<thead><tr>{{headers}}</tr></thead>
<tbody>
{{rows}}</tbody>
</table>
)",
                        {{u"caption", caption}, {u"headers", headers}, {u"rows", rows}});
}

} // namespace plimtok::server
