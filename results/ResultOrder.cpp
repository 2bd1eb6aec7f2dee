// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <bit>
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
// Values within 2^32 of each other, as a file's dates are, go by a radix
// sort over 64-bit words holding the value's offset above the place in
// `rows`: each pass reads its words in order, with no look-up into other
// arrays, which on two million rows is what keeps the sort within the
// caches' reach. Others go by comparison.
Rows stablyByValue(const Rows& rows, std::vector<std::int64_t>&& values) {
    Rows sorted(rows.size());
    if (rows.empty())
        return sorted;
    const auto [lowestAt, highestAt] = std::minmax_element(values.begin(), values.end());
    const std::int64_t lowest = *lowestAt;
    const auto range = static_cast<std::uint64_t>(*highestAt - lowest);
    if (range > 0xFFFF'FFFFu) {
        std::vector<std::uint32_t> places(rows.size());
        std::iota(places.begin(), places.end(), 0u);
        std::stable_sort(places.begin(), places.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
        for (std::size_t i = 0; i < places.size(); ++i)
            sorted[i] = rows[places[i]];
        return sorted;
    }
    // The values' own storage becomes the words, so no more memory is asked
    // for than one more array of them.
    std::vector<std::int64_t>& words = values;
    for (std::size_t place = 0; place < rows.size(); ++place)
        words[place] = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(values[place] - lowest) << 32) | place);
    // Digits of at most 11 bits: the pass's 2,048 running places stay in the
    // first-level cache, where 65,536 of them would miss on most rows.
    const int bits = static_cast<int>(std::bit_width(range));
    const int passes = std::max((bits + 10) / 11, 1);
    const int digitBits = (bits + passes - 1) / passes;
    const std::uint64_t digitMask = (std::uint64_t{1} << digitBits) - 1;
    const auto digitOf = [&](std::int64_t word, int shift) {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(word) >> shift) & digitMask);
    };
    std::vector<std::int64_t> passed(rows.size());
    std::vector<std::uint32_t> starts((std::size_t{1} << digitBits) + 1);
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = 32 + pass * digitBits;
        std::fill(starts.begin(), starts.end(), 0u);
        for (const std::int64_t word : words)
            ++starts[digitOf(word, shift) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const std::int64_t word : words)
            passed[starts[digitOf(word, shift)]++] = word;
        words.swap(passed);
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        sorted[i] = rows[static_cast<std::uint32_t>(words[i])];
    return sorted;
}

// Each distinct name's place in the user's alphabetical order; names the
// collation holds equal share a place.
std::vector<std::uint32_t> nameRanks(const ResultTable& table) {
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
    // One pass over the rows takes the dates' keys and finds the undated
    // rows: in `rows`' order each row's result is a read from far away.
    std::vector<std::int64_t> values(rows.size());
    std::vector<std::uint32_t> undatedPlaces;
    for (std::size_t place = 0; place < rows.size(); ++place) {
        const ResultTable::Result& result = results[rows[place]];
        if (result.dated)
            values[place] = result.dateKey;
        else
            undatedPlaces.push_back(static_cast<std::uint32_t>(place));
    }
    const auto dateOfPlace = [&](std::uint32_t place) {
        return table.dateUtf8(results[rows[place]]);
    };
    std::stable_sort(
        undatedPlaces.begin(), undatedPlaces.end(),
        [&](std::uint32_t a, std::uint32_t b) { return dateOfPlace(a) < dateOfPlace(b); });
    constexpr std::int64_t UndatedFrom = std::int64_t{1} << 62;
    std::int64_t rank = UndatedFrom;
    for (std::size_t i = 0; i < undatedPlaces.size(); ++i) {
        if (i > 0 && dateOfPlace(undatedPlaces[i]) != dateOfPlace(undatedPlaces[i - 1]))
            ++rank;
        values[undatedPlaces[i]] = rank;
    }
    if (descending) {
        for (std::int64_t& value : values)
            value = -value;
    }
    return stablyByValue(rows, std::move(values));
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

std::vector<std::uint32_t> orderResults(const ResultTable& table, const ResultView& view) {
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
        const std::vector<std::uint32_t> ranks = nameRanks(table);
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
