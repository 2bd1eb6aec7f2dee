// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageTemplate.h"
#include "ResultStore.h"

#include <vector>

namespace plimtok::server {

// A column header of a results table: a link when the table can be sorted
// by it (with the order it is sorted by now marked for screen readers).
struct ResultColumn {
    QString title;
    // The header's link; none for a column that does not sort.
    QString sortUrl;
    bool sortedNow = false;
};

// The headers of the results tables: rank, name and fingerprint, score,
// level, pass mark, date. The sort links, when given, go on score, level
// and date.
std::vector<ResultColumn> resultColumns(const QString& scoreUrl = {}, const QString& levelUrl = {},
                                        const QString& dateUrl = {}, ResultOrder sortedBy = {});

// A <table> of results with its caption; each name links to its result and
// each fingerprint to its player. ranks: one a result, or none for no ranks.
Html resultTable(const QString& caption, const std::vector<ResultColumn>& columns,
                 const std::vector<StoredResult>& results, const std::vector<qint64>& ranks);

// Each result's place by score; results of one score share one lookup.
std::vector<qint64> ranksOf(const std::vector<StoredResult>& results, ResultStore& store);

// When the server received a result, as the pages write it (UTC).
QString receivedText(qint64 receivedAtMs);

} // namespace plimtok::server
