// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultStore.h"

#include <QString>

namespace plimtok::server {

class HttpRequest;

// What a request asks of the table of results: its order, the text the
// names must hold, and the page. The API and the web page read it alike and
// differ only in how they say what was wrong.
struct TableQuery {
    static constexpr int PageSize = 50;
    // Ten million results; a deeper page would only make the database count.
    static constexpr qint64 MostPages = 200'000;

    const char* orderWord = "score";
    ResultOrder order = ResultOrder::Score;
    QString name;
    qint64 page = 1;
};

enum class TableQueryFault {
    None,
    UnknownOrder, // not score, level or date
    BadPage,      // not a number from 1 to MostPages
    NameNotUtf8,
    NameTooLong, // longer than any name the game writes
};

// Reads `order`, `page` and `name` into `query`; on a fault `query` is not
// to be used.
TableQueryFault readTableQuery(const HttpRequest& request, TableQuery& query);

} // namespace plimtok::server
