// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTemplate.h"

#include "HtmlEscape.h"

#include <stdexcept>

namespace plimtok::server {

namespace {

// No script, no frame, nothing from another site; the form sends only here.
constexpr const char* PagePolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "base-uri 'none'; frame-ancestors 'none'";

// The placeholder names must match the values htmlPage passes, or every page throws. The title
// stands in two places and both are filled from the one value.
constexpr char16_t Layout[] = uR"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{title}} — ПЛИМТОК</title>
<link rel="stylesheet" href="/style.css">
</head>
<body>
<header><a href="/" class="home">ПЛИМТОК: общий рейтинг</a></header>
<main>
<h1>{{title}}</h1>
{{content}}
</main>
</body>
</html>
)";

} // namespace

// Walks the template once, copying the text between placeholders and appending each value to the
// output. Inserted values are not scanned again, so braces in a player's text stay plain text. In
// "ab{{x}}c" open is 2 and close is 5, so the name is the 1 character at 4 and the scan goes on
// from 7.
Html fillTemplate(QStringView pageTemplate, std::initializer_list<TemplateValue> values) {
    QString out;
    out.reserve(pageTemplate.size() * 2);
    qsizetype from = 0;
    while (true) {
        const qsizetype open = pageTemplate.indexOf(u"{{", from);
        if (open < 0)
            break;
        const qsizetype close = pageTemplate.indexOf(u"}}", open + 2);
        if (close < 0)
            throw std::logic_error("A page template has {{ with no }}.");
        out += pageTemplate.mid(from, open - from);
        const QStringView name = pageTemplate.mid(open + 2, close - open - 2);
        const TemplateValue* found = nullptr;
        // The loop has no early exit, so of two values with the same name the last one wins.
        for (const TemplateValue& value : values)
            if (name == QStringView(value.name))
                found = &value;
        if (!found)
            throw std::logic_error("A page template names a value it was not given: " +
                                   name.toString().toStdString());
        // The type held by the variant alone decides the escaping: markup passed as a QString
        // would show its tags as text.
        if (const auto* text = std::get_if<QString>(&found->value))
            out += htmlEscape(*text);
        else
            out += std::get<Html>(found->value).markup();
        from = close + 2;
    }
    out += pageTemplate.mid(from);
    return Html(std::move(out));
}

HttpResponse htmlPage(int status, const QString& title, const Html& content) {
    const Html page = fillTemplate(Layout, {{u"title", title}, {u"content", content}});
    return HttpResponse::bytes(status, page.markup().toUtf8(), "text/html; charset=utf-8")
        .withHeader("Content-Security-Policy", PagePolicy)
        .withHeader("X-Content-Type-Options", "nosniff")
        .withHeader("Referrer-Policy", "no-referrer");
}

// The inner call escapes the sentence and returns Html, which htmlPage then inserts without
// escaping it a second time. Any status but 404 gets the general error title.
HttpResponse htmlError(int status, const QString& sentence) {
    return htmlPage(
        status, status == 404 ? "Не найдено" : "Ошибка",
        fillTemplate(u"<p class=\"sentence\">{{sentence}}</p>\n", {{u"sentence", sentence}}));
}

} // namespace plimtok::server
