// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableQuery.h"

#include "HttpRequest.h"
#include "ResultJson.h"

namespace plimtok::server {

namespace {

// The longest name the game writes.
constexpr qsizetype LongestName = 32'767;

struct Order {
    const char* word;
    ResultOrder order;
};
constexpr Order Orders[] = {
    {"score", ResultOrder::Score}, {"level", ResultOrder::Level}, {"date", ResultOrder::Date}};

} // namespace

// The page is written only when the request has one, so the caller must pass a fresh query for the
// default of 1 to hold.
TableQueryFault readTableQuery(const HttpRequest& request, TableQuery& query) {
    const QByteArray orderWord = request.query("order").value_or("score");
    const Order* order = nullptr;
    for (const Order& known : Orders)
        if (orderWord == known.word)
            order = &known;
    if (!order)
        return TableQueryFault::UnknownOrder;
    // This points at the literal in Orders, not at the request's bytes, so it stays valid after
    // the request is gone.
    query.orderWord = order->word;
    query.order = order->order;

    if (const std::optional<QByteArray> pageText = request.query("page")) {
        const std::optional<qint64> number = positiveNumber(*pageText);
        if (!number || *number > TableQuery::MostPages)
            return TableQueryFault::BadPage;
        query.page = *number;
    }

    const QByteArray nameBytes = request.query("name").value_or(QByteArray());
    query.name = QString::fromUtf8(nameBytes);
    // Decoding replaces invalid bytes with U+FFFD, so encoding again gives different bytes: FF
    // comes back as EF BF BD.
    if (query.name.toUtf8() != nameBytes)
        return TableQueryFault::NameNotUtf8;
    // The size counts UTF-16 units, not bytes.
    if (query.name.size() > LongestName)
        return TableQueryFault::NameTooLong;
    return TableQueryFault::None;
}

} // namespace plimtok::server
