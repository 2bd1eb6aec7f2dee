// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultListHandler.h"

#include "HttpRequest.h"
#include "JsonWriter.h"
#include "ResultJson.h"
#include "TableQuery.h"

namespace plimtok::server {

// Answers the list of results as JSON. listResults reads the request into a TableQuery, answers
// 400 for a fault in it, and otherwise takes one page from the store; resultListJson then writes
// the query's own values back beside the rows.
QByteArray resultListJson(const TableQuery& query, const std::vector<StoredResult>& results) {
    // A row of the game's own names takes about 300 bytes.
    constexpr qsizetype BytesARow = 320;
    // An estimate of the size: three bytes are the most UTF-8 needs for one UTF-16 unit of the
    // name. Fifty rows and no name give 128 + 50 * 320 = 16128.
    JsonWriter json(128 + query.name.size() * 3 +
                    static_cast<qsizetype>(results.size()) * BytesARow);
    // The members in the order Qt writes an object's, by name.
    json.beginObject()
        .key("name")
        .value(query.name)
        .key("order")
        .asciiValue(query.orderWord)
        .key("page")
        .value(query.page)
        .key("pageSize")
        .value(TableQuery::PageSize)
        .key("results")
        .beginArray();
    for (const StoredResult& result : results)
        writeResultJson(json, result);
    json.endArray().endObject();
    return json.take();
}

HttpResponse listResults(const HttpRequest& request, ResultStore& store) {
    TableQuery query;
    // Every fault listed returns, so only None goes on. A fault added to the enum needs its case
    // here, or it would be answered as a good query.
    switch (readTableQuery(request, query)) {
    case TableQueryFault::None:
        break;
    case TableQueryFault::UnknownOrder:
        return HttpResponse::error(400, "order — одно из score, level, date.");
    case TableQueryFault::BadPage:
        return HttpResponse::error(
            400, QString("page — номер страницы от 1 до %1.").arg(TableQuery::MostPages));
    case TableQueryFault::NameNotUtf8:
        return HttpResponse::error(400, "name — не текст в UTF-8.");
    case TableQueryFault::NameTooLong:
        return HttpResponse::error(400, "name длиннее любого имени, которое пишет игра.");
    }
    // Stays empty for a name with a zero byte: the answer is then 200 with no rows, and the store
    // is not asked.
    std::vector<StoredResult> results;
    // No name the table holds has a zero byte in it.
    if (!query.name.contains(QChar(0)))
        results = store.page(query.order, query.name, query.page, TableQuery::PageSize);
    return HttpResponse::writtenJson(200, resultListJson(query, results));
}

} // namespace plimtok::server
