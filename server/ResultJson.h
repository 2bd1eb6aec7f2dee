// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultStore.h"

#include <QJsonObject>

#include <optional>

namespace plimtok::server {

QString resultUrl(qint64 id);
QJsonObject resultJson(const StoredResult& result);

// A positive whole number of at most 18 digits, as the ids and pages are
// written; nothing for any other text.
std::optional<qint64> positiveNumber(const QByteArray& text);

} // namespace plimtok::server
