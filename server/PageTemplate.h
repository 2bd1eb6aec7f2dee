// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <variant>

namespace plimtok::server {

struct TemplateValue;

// Markup that is safe to put in a page as it is: made only from a template's
// own text and values it escaped, so no player's text reaches a page raw.
class Html {
  public:
    Html() = default;
    const QString& markup() const { return markup_; }
    Html& operator+=(const Html& more) {
        markup_ += more.markup_;
        return *this;
    }

  private:
    friend Html fillTemplate(QStringView, std::initializer_list<TemplateValue>);
    explicit Html(QString markup) : markup_(std::move(markup)) {}
    QString markup_;
};

// One {{name}} of a template: a text, escaped where it goes, or markup made
// by another template, put in as it is.
struct TemplateValue {
    const char16_t* name;
    std::variant<QString, Html> value;
};

// The template with each {{name}} replaced by its value. A name the template
// uses and the values lack is a fault of the page's own code: it throws.
Html fillTemplate(QStringView pageTemplate, std::initializer_list<TemplateValue> values);

// A whole page in the site's layout (its title, the style sheet, the link
// back to the table), sent with a Content-Security-Policy that lets no
// script run and loads nothing from elsewhere.
HttpResponse htmlPage(int status, const QString& title, const Html& content);

// A page that says one sentence: an unknown address, a bad query.
HttpResponse htmlError(int status, const QString& sentence);

} // namespace plimtok::server
