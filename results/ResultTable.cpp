// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultTable.h"

#include "DateSortKeys.h"
#include "ResultLine.h"

#include <unordered_map>

namespace plimtok {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ResultTable ResultTable::fromLines(std::vector<std::string>&& lines, const QLocale& locale) {
    ResultTable table;
    DateSortKeys dates(locale);
    // Each distinct name once: players save many results under one name.
    std::unordered_map<std::string, std::uint32_t> nameIds;
    table.results_.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = std::move(lines[i]);
        const auto fileLine = static_cast<std::uint32_t>(i);
        const auto parsed = ParseResultLine(line);
        // A date longer than any locale writes is no date the game wrote.
        if (!parsed || parsed->dateText.size() > 0xFFFF) {
            table.otherLines_.push_back({static_cast<std::uint32_t>(table.texts_.size()),
                                         static_cast<std::uint32_t>(line.size()), fileLine});
            table.texts_ += line;
            continue;
        }
        Result result{};
        auto [name, isNew] = nameIds.try_emplace(std::string(parsed->name),
                                                 static_cast<std::uint32_t>(table.nameAt_.size()));
        if (isNew) {
            table.nameAt_.emplace_back(static_cast<std::uint32_t>(table.texts_.size()),
                                       static_cast<std::uint32_t>(parsed->name.size()));
            table.texts_ += parsed->name;
        }
        result.nameId = name->second;
        result.dateAt = static_cast<std::uint32_t>(table.texts_.size());
        const auto key = dates.keyOf(parsed->dateText);
        result.dated = key.has_value();
        result.dateKey = key.value_or(0);
        result.fileLine = fileLine;
        result.dateLength = static_cast<std::uint16_t>(parsed->dateText.size());
        result.score = parsed->score;
        result.level = parsed->level;
        result.passed = parsed->passed;
        table.texts_ += parsed->dateText;
        table.results_.push_back(result);
    }
    lines.clear();
    lines.shrink_to_fit();
    table.results_.shrink_to_fit();
    table.texts_.shrink_to_fit();
    return table;
}

QString ResultTable::nameText(std::uint32_t nameId) const {
    return FromUtf8(nameUtf8(nameId));
}

QString ResultTable::dateText(const Result& result) const {
    return FromUtf8(dateUtf8(result));
}

QString ResultTable::text(const OtherLine& line) const {
    return FromUtf8(std::string_view(texts_).substr(line.textAt, line.textLength));
}

std::string_view ResultTable::nameUtf8(std::uint32_t nameId) const {
    const auto [at, length] = nameAt_[nameId];
    return std::string_view(texts_).substr(at, length);
}

std::string_view ResultTable::dateUtf8(const Result& result) const {
    return std::string_view(texts_).substr(result.dateAt, result.dateLength);
}

QString PassMarkText(bool passed) {
    return passed ? QStringLiteral("Прошел!") : QStringLiteral("не прошел,");
}

} // namespace plimtok
