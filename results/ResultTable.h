// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// The lines of a rating file, held compactly: a file at the reader's limits
// has two million of them, so a result is a few numbers, its texts live in
// one block of UTF-8, and each player's name is kept once.
class ResultTable {
  public:
    // One result line. Texts are places in the table's text block.
    struct Result {
        std::int64_t dateKey;   // see DateSortKeys; meaningful when dated
        std::uint32_t nameId;   // index into the distinct names
        std::uint32_t dateAt;   // the date's text
        std::uint32_t fileLine; // where the line stands in the file, from 0
        std::uint16_t dateLength;
        std::int16_t score;
        std::uint8_t level;
        bool passed;
        bool dated; // the date text was read as a date
    };

    // A line that is not a result, kept as it stands.
    struct OtherLine {
        std::uint32_t textAt;
        std::uint32_t textLength;
        std::uint32_t fileLine;
    };

    // Reads every line, in file order (see ResultTableBuilder).
    static ResultTable fromLines(std::vector<std::string>&& lines,
                                 const QLocale& locale = QLocale::system());

    const std::vector<Result>& results() const { return results_; }
    const std::vector<OtherLine>& otherLines() const { return otherLines_; }
    std::size_t nameCount() const { return nameAt_.size(); }
    std::size_t lineCount() const { return results_.size() + otherLines_.size(); }

    QString name(const Result& result) const { return nameText(result.nameId); }
    QString nameText(std::uint32_t nameId) const;
    QString dateText(const Result& result) const;
    QString text(const OtherLine& line) const;

    // The raw UTF-8, for comparisons that need no QString.
    std::string_view nameUtf8(std::uint32_t nameId) const;
    std::string_view dateUtf8(const Result& result) const;
    std::string_view textUtf8(const OtherLine& line) const;

  private:
    friend class ResultTableBuilder;

    std::vector<Result> results_;
    std::vector<OtherLine> otherLines_;
    // Every name once, every date and every other line. A file of at most
    // 128 MiB holds far less than 4 GiB of text, even as UTF-8.
    std::string texts_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nameAt_; // place, length
};

// Builds a table a line at a time, so the lines of a file never need to be
// held all at once. Dates are read in `locale` (see DateSortKeys).
class ResultTableBuilder {
  public:
    explicit ResultTableBuilder(const QLocale& locale = QLocale::system());
    // Goes on from a copy of `table`, with room for this many more lines
    // and bytes of their text: the lines added follow its own.
    ResultTableBuilder(const ResultTable& table, std::size_t moreLines, std::size_t moreTextBytes,
                       const QLocale& locale = QLocale::system());
    ~ResultTableBuilder();
    ResultTableBuilder(const ResultTableBuilder&) = delete;
    ResultTableBuilder& operator=(const ResultTableBuilder&) = delete;

    // Room for this many lines and this many bytes of their text, so the
    // table never grows by copying itself. Room not used costs address
    // space only: memory is taken as it is written.
    void reserve(std::size_t lines, std::size_t textBytes);
    void add(std::string_view line);
    // Adds the lines `later` was given, as if they followed this builder's
    // own: two halves of a file read at once become one table.
    void append(ResultTableBuilder&& later);
    std::size_t lineCount() const;
    ResultTable finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The pass mark as the game writes it.
QString passMarkText(bool passed);

} // namespace plimtok
