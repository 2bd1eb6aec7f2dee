// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>

namespace plimtok {

namespace {

using Rows = std::vector<std::uint32_t>;

// The rows (in file order) by score, the best first, and among equal scores
// the newer first: a counting sort over the 65,536 scores, walking the file
// from its end.
Rows orderedByScore(const ResultTable& table, const Rows& rowsInFileOrder) {
    const auto& results = table.results();
    constexpr std::size_t Scores = 65'536;
    const auto bucketOf = [&](std::uint32_t row) {
        return static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max() -
                                        results[row].score);
    };
    std::vector<std::uint32_t> starts(Scores + 1, 0);
    for (const std::uint32_t row : rowsInFileOrder)
        ++starts[bucketOf(row) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    Rows sorted(rowsInFileOrder.size());
    for (auto row = rowsInFileOrder.rbegin(); row != rowsInFileOrder.rend(); ++row)
        sorted[starts[bucketOf(*row)]++] = *row;
    return sorted;
}

// `rows` stably sorted by a small key (0 to keys - 1), so rows of the same
// key keep their order.
template <typename Key>
Rows stablyByKey(const Rows& rows, std::size_t keys, bool descending, Key&& keyOf) {
    std::vector<std::uint32_t> starts(keys + 1, 0);
    const auto bucketOf = [&](std::uint32_t row) {
        const std::size_t key = keyOf(row);
        return descending ? keys - 1 - key : key;
    };
    for (const std::uint32_t row : rows)
        ++starts[bucketOf(row) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    Rows sorted(rows.size());
    for (const std::uint32_t row : rows)
        sorted[starts[bucketOf(row)]++] = row;
    return sorted;
}

// `rows` stably sorted by `values` (one for each row, in the same order).
// Values within 2^32 of each other, as a file's dates are, go by two passes
// of a radix sort on 16 bits; others by comparison.
Rows stablyByValue(const Rows& rows, const std::vector<std::int64_t>& values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    Rows sorted(rows.size());
    if (rows.empty())
        return sorted;
    if (static_cast<std::uint64_t>(*highest - *lowest) > 0xFFFF'FFFFu) {
        std::vector<std::uint32_t> places(rows.size());
        std::iota(places.begin(), places.end(), 0u);
        std::stable_sort(places.begin(), places.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
        for (std::size_t i = 0; i < places.size(); ++i)
            sorted[i] = rows[places[i]];
        return sorted;
    }
    const auto offset = [&](std::uint32_t place) {
        return static_cast<std::uint32_t>(values[place] - *lowest);
    };
    std::vector<std::uint32_t> places(rows.size());
    std::iota(places.begin(), places.end(), 0u);
    std::vector<std::uint32_t> passed(rows.size());
    for (const int shift : {0, 16}) {
        std::vector<std::uint32_t> starts(65'537, 0);
        for (const std::uint32_t place : places)
            ++starts[((offset(place) >> shift) & 0xFFFFu) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const std::uint32_t place : places)
            passed[starts[(offset(place) >> shift) & 0xFFFFu]++] = place;
        places.swap(passed);
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        sorted[i] = rows[places[i]];
    return sorted;
}

// Each distinct name's place in the user's alphabetical order; names the
// collation holds equal share a place.
std::vector<std::uint32_t> NameRanks(const ResultTable& table) {
    std::vector<QString> names;
    names.reserve(table.nameCount());
    for (std::uint32_t id = 0; id < table.nameCount(); ++id)
        names.push_back(table.nameText(id));
    std::vector<std::uint32_t> ids(table.nameCount());
    std::iota(ids.begin(), ids.end(), 0u);
    QCollator collator{QLocale()};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        return collator.compare(names[a], names[b]) < 0;
    });
    std::vector<std::uint32_t> ranks(table.nameCount());
    std::uint32_t rank = 0;
    for (std::size_t place = 0; place < ids.size(); ++place) {
        if (place > 0 && collator.compare(names[ids[place - 1]], names[ids[place]]) != 0)
            ++rank;
        ranks[ids[place]] = rank;
    }
    return ranks;
}

// Dates read as dates by their key; the rest after them, by their text.
// Equal dates keep the order of `rows`.
Rows byDate(const ResultTable& table, const Rows& rows, bool descending) {
    const auto& results = table.results();
    constexpr std::int64_t UndatedFrom = std::int64_t{1} << 62;
    std::vector<std::uint32_t> undated;
    for (const std::uint32_t row : rows) {
        if (!results[row].dated)
            undated.push_back(row);
    }
    std::stable_sort(undated.begin(), undated.end(), [&](std::uint32_t a, std::uint32_t b) {
        return table.dateUtf8(results[a]) < table.dateUtf8(results[b]);
    });
    std::vector<std::int64_t> undatedRank(undated.empty() ? 0 : results.size());
    std::int64_t rank = UndatedFrom;
    for (std::size_t i = 0; i < undated.size(); ++i) {
        if (i > 0 && table.dateUtf8(results[undated[i]]) != table.dateUtf8(results[undated[i - 1]]))
            ++rank;
        undatedRank[undated[i]] = rank;
    }

    std::vector<std::int64_t> values(rows.size());
    for (std::size_t place = 0; place < rows.size(); ++place) {
        const ResultTable::Result& result = results[rows[place]];
        const std::int64_t value = result.dated ? result.dateKey : undatedRank[rows[place]];
        values[place] = descending ? -value : value;
    }
    return stablyByValue(rows, values);
}

// The rows whose names hold the filter, and only each player's best if
// asked, in file order.
Rows shownRows(const ResultTable& table, const ResultView& view) {
    const auto& results = table.results();
    std::vector<char> nameShown(table.nameCount(), 1);
    if (!view.nameFilter.isEmpty()) {
        for (std::uint32_t id = 0; id < table.nameCount(); ++id)
            nameShown[id] =
                table.nameText(id).contains(view.nameFilter, Qt::CaseInsensitive) ? 1 : 0;
    }
    Rows rows;
    if (view.bestOnly) {
        constexpr auto None = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> best(table.nameCount(), None);
        for (std::uint32_t row = 0; row < results.size(); ++row) {
            const auto id = results[row].nameId;
            if (nameShown[id] && (best[id] == None ||
                                  isBetterResult(results[row], row, results[best[id]], best[id])))
                best[id] = row;
        }
        for (const std::uint32_t row : best) {
            if (row != None)
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    rows.reserve(results.size());
    for (std::uint32_t row = 0; row < results.size(); ++row) {
        if (nameShown[results[row].nameId])
            rows.push_back(row);
    }
    return rows;
}

} // namespace

bool isBetterResult(const ResultTable::Result& a, std::uint32_t rowA, const ResultTable::Result& b,
                    std::uint32_t rowB) {
    if (a.score != b.score)
        return a.score > b.score;
    if (a.level != b.level)
        return a.level > b.level;
    return rowA > rowB;
}

std::vector<std::uint32_t> OrderResults(const ResultTable& table, const ResultView& view) {
    const auto& results = table.results();
    // Every order starts from the best score first, the newer first, which
    // then decides between rows equal in the sorted column.
    Rows byScore = orderedByScore(table, shownRows(table, view));
    const bool descending = view.sortOrder == Qt::DescendingOrder;
    switch (view.sortColumn) {
    case ResultColumn::Score:
        if (descending)
            return byScore;
        return stablyByKey(byScore, 65'536, false, [&](std::uint32_t row) {
            return static_cast<std::size_t>(results[row].score + 32'768);
        });
    case ResultColumn::Level:
        return stablyByKey(byScore, 256, descending,
                           [&](std::uint32_t row) { return std::size_t{results[row].level}; });
    case ResultColumn::PassMark:
        return stablyByKey(byScore, 2, descending,
                           [&](std::uint32_t row) { return std::size_t{results[row].passed}; });
    case ResultColumn::Name: {
        const std::vector<std::uint32_t> ranks = NameRanks(table);
        return stablyByKey(
            byScore, std::max<std::size_t>(ranks.size(), 1), descending,
            [&](std::uint32_t row) { return std::size_t{ranks[results[row].nameId]}; });
    }
    case ResultColumn::Date:
        return byDate(table, byScore, descending);
    case ResultColumn::Count:
        break;
    }
    return byScore;
}

} // namespace plimtok
