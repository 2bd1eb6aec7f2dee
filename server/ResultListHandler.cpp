// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultListHandler.h"

#include "HttpRequest.h"
#include "ResultJson.h"
#include "ResultStore.h"
#include "TableQuery.h"

#include <QJsonArray>

namespace plimtok::server {

HttpResponse listResults(const HttpRequest& request, ResultStore& store) {
    TableQuery query;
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
    const QString& name = query.name;

    QJsonArray results;
    // No name the table holds has a zero byte in it.
    if (!name.contains(QChar(0)))
        for (const StoredResult& result :
             store.page(query.order, name, query.page, TableQuery::PageSize))
            results.append(resultJson(result));
    return HttpResponse::json(200, {{"order", query.orderWord},
                                    {"name", name},
                                    {"page", query.page},
                                    {"pageSize", TableQuery::PageSize},
                                    {"results", results}});
}

} // namespace plimtok::server
