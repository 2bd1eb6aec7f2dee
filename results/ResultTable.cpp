// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultTable.h"

#include "DateSortKeys.h"
#include "GameTexts.h"
#include "HugePages.h"
#include "RatingLine.h"
#include "TextHash.h"

#include <unordered_map>
#include <utility>

namespace plimtok {

namespace {

// Packs the lines of a rating file into a table whose names, dates and unparsed lines lie in one
// block of text, with small records pointing into it by offset and length. A builder takes lines
// in file order through add(), may take over a builder of the lines that follow through append(),
// and gives the table away in finish(). Names are stored once per table and known by an id, the
// index into nameAt_. The table's readers cut views out of the block, so these last only as long
// as the table's text stays in place.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The table being built, with what only the building needs: the date reader, the ids by name and
// the line counter, which finish() leaves behind.
struct ResultTableBuilder::State {
    explicit State(const QLocale& locale) : dates(locale) {}

    ResultTable table;
    DateSortKeys dates;
    // Each distinct name once: players save many results under one name.
    TextMap<std::uint32_t> nameIds;
    // The number the next line gets, from 0. Results and other lines both advance it, so it is
    // also the count of lines so far.
    std::uint32_t fileLine = 0;
};

ResultTableBuilder::ResultTableBuilder(const QLocale& locale)
    : state_(std::make_unique<State>(locale)) {}

ResultTableBuilder::ResultTableBuilder(const ResultTable& table, std::size_t moreLines,
                                       std::size_t moreTextBytes, const QLocale& locale)
    : state_(std::make_unique<State>(locale)) {
    // Room first, so the copy goes into huge pages and adding to it never
    // copies it again.
    reserve(table.results_.size() + moreLines, table.texts_.size() + moreTextBytes);
    ResultTable& copy = state_->table;
    copy.results_.insert(copy.results_.end(), table.results_.begin(), table.results_.end());
    // The block lands at offset 0 of an empty text, so the copied offsets hold without a shift.
    copy.texts_ += table.texts_;
    copy.otherLines_.reserve(table.otherLines_.size() + moreLines);
    copy.otherLines_.insert(copy.otherLines_.end(), table.otherLines_.begin(),
                            table.otherLines_.end());
    copy.nameAt_ = table.nameAt_;
    // The ids stay the same, so the copied results need no new ones, and a name added later finds
    // its old id.
    for (std::uint32_t id = 0; id < table.nameAt_.size(); ++id)
        state_->nameIds.emplace(std::string(table.nameUtf8(id)), id);
    state_->fileLine = static_cast<std::uint32_t>(table.lineCount());
}

ResultTableBuilder::~ResultTableBuilder() = default;

void ResultTableBuilder::reserve(std::size_t lines, std::size_t textBytes) {
    state_->table.results_.reserve(lines);
    state_->table.texts_.reserve(textBytes);
    // The advice is for the memory just reserved, so it must come after the reserve; growing
    // beyond that would move the data elsewhere.
    preferHugePages(state_->table.results_.data(),
                    state_->table.results_.capacity() * sizeof(ResultTable::Result));
    preferHugePages(state_->table.texts_.data(), state_->table.texts_.capacity());
}

void ResultTableBuilder::add(std::string_view line) {
    ResultTable& table = state_->table;
    const std::uint32_t fileLine = state_->fileLine++;
    const auto parsed = parseRatingLine(line);
    // A date longer than any locale writes is no date the game wrote.
    if (!parsed || parsed->dateTime.size() > 0xFFFF) {
        // The date limit is also what fits the 16 bits of dateLength. Such a line is kept whole
        // with its number, so its place in the file stays known.
        table.otherLines_.push_back({static_cast<std::uint32_t>(table.texts_.size()),
                                     static_cast<std::uint32_t>(line.size()), fileLine});
        table.texts_ += line;
        return;
    }
    ResultTable::Result result{};
    // Looked up first, so a new key string is made only for a new name. Its id is the size of
    // nameAt_ before the name goes in: the third distinct name gets 2.
    auto name = state_->nameIds.find(parsed->playerName);
    if (name == state_->nameIds.end()) {
        name = state_->nameIds
                   .emplace(std::string(parsed->playerName),
                            static_cast<std::uint32_t>(table.nameAt_.size()))
                   .first;
        table.nameAt_.emplace_back(static_cast<std::uint32_t>(table.texts_.size()),
                                   static_cast<std::uint32_t>(parsed->playerName.size()));
        table.texts_ += parsed->playerName;
    }
    result.nameId = name->second;
    result.fileLine = fileLine;
    const auto key = state_->dates.keyOf(parsed->dateTime);
    result.dated = key.has_value();
    // The 0 only fills the field; `dated` must be asked before the key is used, as the sorting by
    // date does.
    result.dateKey = key.value_or(0);
    // Taken after a new name went into the text and before the date does. With 100 bytes there, a
    // new name of 4 bytes stands at 100 and the date at 104; for a known name the date stands at
    // 100.
    result.dateAt = static_cast<std::uint32_t>(table.texts_.size());
    result.dateLength = static_cast<std::uint16_t>(parsed->dateTime.size());
    result.score = parsed->score;
    result.level = parsed->level;
    result.passed = parsed->passed;
    table.texts_ += parsed->dateTime;
    table.results_.push_back(result);
}

// The other builder's lines must follow this one's in the file, as they are numbered on from here.
void ResultTableBuilder::append(ResultTableBuilder&& later) {
    ResultTable& table = state_->table;
    ResultTable& added = later.state_->table;
    const auto textShift = static_cast<std::uint32_t>(table.texts_.size());
    const std::uint32_t lineShift = state_->fileLine;
    table.texts_ += added.texts_;
    // Swapping with an empty string gives the memory back at once, where clear() would usually
    // keep it.
    std::string().swap(added.texts_);
    // The later names by this table's ids, new ones added; their texts came
    // along with the block of texts.
    std::vector<std::uint32_t> nameIdOf(added.nameAt_.size());
    for (auto& [name, laterId] : later.state_->nameIds) {
        auto [found, isNew] =
            state_->nameIds.try_emplace(name, static_cast<std::uint32_t>(table.nameAt_.size()));
        // Only a new name needs a place of its own; for a known one the text already here serves,
        // and the joined copy goes unused.
        if (isNew) {
            const auto [at, length] = added.nameAt_[laterId];
            table.nameAt_.emplace_back(at + textShift, length);
        }
        nameIdOf[laterId] = found->second;
    }
    for (ResultTable::Result result : added.results_) {
        result.nameId = nameIdOf[result.nameId];
        result.dateAt += textShift;
        result.fileLine += lineShift;
        table.results_.push_back(result);
    }
    for (ResultTable::OtherLine line : added.otherLines_) {
        line.textAt += textShift;
        line.fileLine += lineShift;
        table.otherLines_.push_back(line);
    }
    state_->fileLine += later.state_->fileLine;
    // Leaves the other builder empty but usable, now reading dates by the system's locale rather
    // than the one it was made with.
    later.state_ = std::make_unique<State>(QLocale::system());
}

std::size_t ResultTableBuilder::lineCount() const {
    return state_->fileLine;
}

ResultTable ResultTableBuilder::finish() {
    ResultTable table = std::move(state_->table);
    state_ = std::make_unique<State>(QLocale::system());
    // No shrinking: a copy of two million results, just to give back what
    // the reserve overestimated, would briefly cost both.
    return table;
}

ResultTable ResultTable::fromLines(std::vector<std::string>&& lines, const QLocale& locale) {
    ResultTableBuilder builder(locale);
    // Each line is moved into a temporary that lives until add() returns and is then freed, so the
    // lines shrink away while the table grows.
    for (std::string& line : lines)
        builder.add(std::exchange(line, {}));
    lines.clear();
    return builder.finish();
}

QString ResultTable::nameText(std::uint32_t nameId) const {
    return fromUtf8(nameUtf8(nameId));
}

QString ResultTable::dateText(const Result& result) const {
    return fromUtf8(dateUtf8(result));
}

QString ResultTable::text(const OtherLine& line) const {
    return fromUtf8(textUtf8(line));
}

std::string_view ResultTable::textUtf8(const OtherLine& line) const {
    return std::string_view(texts_).substr(line.textAt, line.textLength);
}

std::string_view ResultTable::nameUtf8(std::uint32_t nameId) const {
    // An id means something only in the table that gave it out, and it is not checked against the
    // number of names.
    const auto [at, length] = nameAt_[nameId];
    return std::string_view(texts_).substr(at, length);
}

std::string_view ResultTable::dateUtf8(const Result& result) const {
    return std::string_view(texts_).substr(result.dateAt, result.dateLength);
}

QString passMarkText(bool passed) {
    const std::string_view mark = texts::passMark(passed);
    return QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
}

} // namespace plimtok
