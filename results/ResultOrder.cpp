// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>

namespace plimtok {

namespace {

struct SortEntry {
    std::int64_t primary;    // the sorted column's value, negated when descending
    std::uint64_t secondary; // best score first, then the newer row
    bool operator<(const SortEntry& other) const {
        return primary != other.primary ? primary < other.primary : secondary < other.secondary;
    }
};

std::uint64_t Secondary(const ResultTable::Result& result, std::uint32_t row) {
    const auto worseness = static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max() -
                                                      static_cast<int>(result.score));
    return worseness << 32 | (std::numeric_limits<std::uint32_t>::max() - row);
}

std::uint32_t RowOf(const SortEntry& entry) {
    return std::numeric_limits<std::uint32_t>::max() -
           static_cast<std::uint32_t>(entry.secondary & 0xFFFFFFFFu);
}

// Each distinct name's place in the user's alphabetical order.
std::vector<std::int64_t> NameRanks(const ResultTable& table) {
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
    std::vector<std::int64_t> ranks(table.nameCount());
    for (std::size_t place = 0; place < ids.size(); ++place)
        ranks[ids[place]] = static_cast<std::int64_t>(place);
    return ranks;
}

// Dates read as dates by their key; the rest after them, by their text.
constexpr std::int64_t UndatedFrom = std::int64_t{1} << 62;

std::vector<std::int64_t> DateValues(const ResultTable& table,
                                     const std::vector<std::uint32_t>& rows) {
    const auto& results = table.results();
    std::vector<std::int64_t> values(results.size());
    std::vector<std::uint32_t> undated;
    for (const std::uint32_t row : rows) {
        if (results[row].dated)
            values[row] = results[row].dateKey;
        else
            undated.push_back(row);
    }
    std::stable_sort(undated.begin(), undated.end(), [&](std::uint32_t a, std::uint32_t b) {
        return table.dateUtf8(results[a]) < table.dateUtf8(results[b]);
    });
    std::int64_t rank = UndatedFrom;
    for (std::size_t i = 0; i < undated.size(); ++i) {
        if (i > 0 && table.dateUtf8(results[undated[i]]) != table.dateUtf8(results[undated[i - 1]]))
            ++rank;
        values[undated[i]] = rank;
    }
    return values;
}

// The rows whose names hold the filter, and only each player's best if asked.
std::vector<std::uint32_t> ShownRows(const ResultTable& table, const ResultView& view) {
    const auto& results = table.results();
    std::vector<char> nameShown(table.nameCount(), 1);
    if (!view.nameFilter.isEmpty()) {
        for (std::uint32_t id = 0; id < table.nameCount(); ++id)
            nameShown[id] = table.nameText(id).contains(view.nameFilter, Qt::CaseInsensitive);
    }
    std::vector<std::uint32_t> rows;
    if (view.bestOnly) {
        constexpr auto None = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> best(table.nameCount(), None);
        for (std::uint32_t row = 0; row < results.size(); ++row) {
            const auto id = results[row].nameId;
            if (nameShown[id] && (best[id] == None ||
                                  IsBetterResult(results[row], row, results[best[id]], best[id])))
                best[id] = row;
        }
        for (const std::uint32_t row : best) {
            if (row != None)
                rows.push_back(row);
        }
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

bool IsBetterResult(const ResultTable::Result& a, std::uint32_t rowA, const ResultTable::Result& b,
                    std::uint32_t rowB) {
    if (a.score != b.score)
        return a.score > b.score;
    if (a.level != b.level)
        return a.level > b.level;
    return rowA > rowB;
}

std::vector<std::uint32_t> OrderResults(const ResultTable& table, const ResultView& view) {
    std::vector<std::uint32_t> rows = ShownRows(table, view);
    const auto& results = table.results();

    std::vector<std::int64_t> names;
    std::vector<std::int64_t> dates;
    if (view.sortColumn == ResultColumn::Name)
        names = NameRanks(table);
    if (view.sortColumn == ResultColumn::Date)
        dates = DateValues(table, rows);
    const auto primaryOf = [&](std::uint32_t row) -> std::int64_t {
        const ResultTable::Result& result = results[row];
        switch (view.sortColumn) {
        case ResultColumn::Name:
            return names[result.nameId];
        case ResultColumn::Date:
            return dates[row];
        case ResultColumn::PassMark:
            return result.passed ? 1 : 0;
        case ResultColumn::Score:
            return result.score;
        case ResultColumn::Level:
            return result.level;
        case ResultColumn::Count:
            break;
        }
        return 0;
    };

    const bool descending = view.sortOrder == Qt::DescendingOrder;
    std::vector<SortEntry> entries;
    entries.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        const std::int64_t primary = primaryOf(row);
        entries.push_back({descending ? -primary : primary, Secondary(results[row], row)});
    }
    std::sort(entries.begin(), entries.end());
    for (std::size_t i = 0; i < entries.size(); ++i)
        rows[i] = RowOf(entries[i]);
    return rows;
}

} // namespace plimtok
