// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultListHandler.h"

#include "HttpRequest.h"
#include "ResultJson.h"
#include "ResultStore.h"

#include <QJsonArray>

namespace plimtok::server {

namespace {

constexpr int PageSize = 50;
// Ten million results; a deeper page would only make the database count.
constexpr qint64 MostPages = 200'000;
// The longest name the game writes.
constexpr qsizetype LongestName = 32'767;

struct Order {
    const char* word;
    ResultOrder order;
};
constexpr Order Orders[] = {
    {"score", ResultOrder::Score}, {"level", ResultOrder::Level}, {"date", ResultOrder::Date}};

} // namespace

HttpResponse listResults(const HttpRequest& request, ResultStore& store) {
    const QByteArray orderWord = request.query("order").value_or("score");
    const Order* order = nullptr;
    for (const Order& known : Orders)
        if (orderWord == known.word)
            order = &known;
    if (!order)
        return HttpResponse::error(400, "order — одно из score, level, date.");

    qint64 page = 1;
    if (const std::optional<QByteArray> pageText = request.query("page")) {
        const std::optional<qint64> number = positiveNumber(*pageText);
        if (!number || *number > MostPages)
            return HttpResponse::error(400,
                                       QString("page — номер страницы от 1 до %1.").arg(MostPages));
        page = *number;
    }

    const QByteArray nameBytes = request.query("name").value_or(QByteArray());
    const QString name = QString::fromUtf8(nameBytes);
    if (name.toUtf8() != nameBytes)
        return HttpResponse::error(400, "name — не текст в UTF-8.");
    if (name.size() > LongestName)
        return HttpResponse::error(400, "name длиннее любого имени, которое пишет игра.");

    QJsonArray results;
    // No name the table holds has a zero byte in it.
    if (!name.contains(QChar(0)))
        for (const StoredResult& result : store.page(order->order, name, page, PageSize))
            results.append(resultJson(result));
    return HttpResponse::json(200, {{"order", order->word},
                                    {"name", name},
                                    {"page", page},
                                    {"pageSize", PageSize},
                                    {"results", results}});
}

} // namespace plimtok::server
