// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace plimtok::server {

// Text as HTML shows it, in an element or inside a quoted attribute: the five
// characters that could end either are written as entities. Every value a
// page shows goes through here (the page templates call it).
QString htmlEscape(QStringView text);

} // namespace plimtok::server
