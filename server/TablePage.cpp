// SPDX-License-Identifier: GPL-3.0-or-later
#include "TablePage.h"

#include "HttpRequest.h"
#include "PageTemplate.h"
#include "ResultJson.h"
#include "ResultRows.h"
#include "TableQuery.h"

#include <QStringList>
#include <QUrl>

namespace plimtok::server {

namespace {

// Answers a request for the table of results with an HTML page. The query is read and checked
// first, and a fault becomes a 400 page before the store is touched. Otherwise the rows and their
// ranks are fetched and put into a template with the search form and the page links. tableUrl
// builds the links, so the order and the searched name survive a move from page to page.
constexpr int PageSize = TableQuery::PageSize;

// The page's address with these values; the defaults are left out so the
// first page of the table by score is plain "/".
QString tableUrl(const char* order, const QString& name, qint64 page) {
    QStringList parts;
    // Comparing through QByteArray compares the text; two plain pointers would be compared by
    // address. Order "level", name "a b" and page 3 give "/?order=level&name=a%20b&page=3".
    if (QByteArray(order) != "score")
        parts << QString("order=") + order;
    if (!name.isEmpty())
        parts << "name=" + QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (page > 1)
        parts << "page=" + QString::number(page);
    return parts.isEmpty() ? QString("/") : "/?" + parts.join('&');
}

} // namespace

HttpResponse showTablePage(const HttpRequest& request, ResultStore& store) {
    TableQuery query;
    switch (readTableQuery(request, query)) {
    case TableQueryFault::None:
        break;
    case TableQueryFault::UnknownOrder:
        return htmlError(400, "Таблицу можно упорядочить только по очкам, уровню или дате.");
    case TableQueryFault::BadPage:
        return htmlError(400, QString("Номер страницы — от 1 до %1.").arg(TableQuery::MostPages));
    case TableQueryFault::NameNotUtf8:
        return htmlError(400, "Искомое имя — не текст в UTF-8.");
    case TableQueryFault::NameTooLong:
        return htmlError(400, "Искомое имя длиннее любого имени, которое пишет игра.");
    }
    const QString& name = query.name;
    const qint64 page = query.page;

    std::vector<StoredResult> results;
    bool more = false;
    // No name the table holds has a zero byte in it.
    if (!name.contains(QChar(0))) {
        // The page's rows and one more, which says whether a next page has any.
        results = store.rows(query.order, name, (page - 1) * PageSize, PageSize + 1);
        // Page 3 skips 100 rows and asks for 51. If 51 come, the last is dropped and a next link
        // is shown; exactly 50 mean that this is the last page.
        more = results.size() > PageSize;
        if (more)
            results.pop_back();
    }
    // Ranks are worked out after the extra row is gone, so they cover just the rows shown.
    const std::vector<qint64> ranks = ranksOf(results, store);

    // The header links keep the search but return to page 1, because a page number points at other
    // rows once the order changes.
    const auto columns = resultColumns(tableUrl("score", name, 1), tableUrl("level", name, 1),
                                       tableUrl("date", name, 1), query.order);
    const QString caption =
        name.isEmpty() ? QString("Результаты, страница %1").arg(page)
                       : QString("Результаты с «%1» в имени, страница %2").arg(name).arg(page);

    Html pages;
    if (page > 1)
        pages += fillTemplate(u"<a href=\"{{url}}\" rel=\"prev\">← Предыдущая страница</a>",
                              {{u"url", tableUrl(query.orderWord, name, page - 1)}});
    if (more)
        pages += fillTemplate(u"<a href=\"{{url}}\" rel=\"next\">Следующая страница →</a>",
                              {{u"url", tableUrl(query.orderWord, name, page + 1)}});

    // The hidden field carries the current order into a new search. No page is sent, so the search
    // starts at the first one.
    const Html content =
        fillTemplate(uR"(<form class="search" method="get" action="/" role="search">
<label for="name">Имя содержит</label>
<input id="name" name="name" type="search" value="{{name}}" maxlength="32767">
<input type="hidden" name="order" value="{{order}}">
<button type="submit">Найти</button>
</form>
{{table}}<nav class="pages" aria-label="Страницы таблицы">{{pages}}</nav>
)",
                     {{u"name", name},
                      {u"order", QString::fromLatin1(query.orderWord)},
                      {u"table", resultTable(caption, columns, results, ranks)},
                      {u"pages", pages}});
    return htmlPage(200, "Общий рейтинг", content);
}

} // namespace plimtok::server
