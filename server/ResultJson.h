// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultStore.h"

#include <QJsonObject>

#include <optional>

namespace plimtok::server {

class JsonWriter;

QString resultUrl(qint64 id);
QJsonObject resultJson(const StoredResult& result);
// The same members as resultJson, written straight into a writer: the
// list's path, fifty rows an answer.
void writeResultJson(JsonWriter& json, const StoredResult& result);

// A positive whole number of at most 18 digits, as the ids and pages are
// written; nothing for any other text.
std::optional<qint64> positiveNumber(const QByteArray& text);

} // namespace plimtok::server
