// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsTsv.h"

#include "GameTexts.h"
#include "ResultColumn.h"

#include <charconv>

namespace plimtok {

namespace {

// Writes results and other lines as tab-separated rows appended to a caller's string. A row opens
// with one of these two words, so a reader can tell the kinds apart; names, dates and other lines
// go through appendEscaped, numbers through appendNumber. resultRowsAsTsv puts the header and the
// chosen result rows together with the same functions and converts the UTF-8 to a QString once, at
// the end.
constexpr std::string_view ResultKind = "результат";
constexpr std::string_view OtherKind = "другая строка";

// The four characters escaped are ASCII, which never occurs inside a
// multi-byte UTF-8 sequence: the text can be escaped byte by byte, and runs
// without any are copied whole.
void appendEscaped(std::string& out, std::string_view field) {
    // Start of the run not copied yet. For a, tab, b the tab at 1 flushes a, writes its escape and
    // moves this to 2; the append after the loop adds b.
    std::size_t from = 0;
    for (std::size_t at = 0; at < field.size(); ++at) {
        const char* escape = nullptr;
        switch (field[at]) {
        case '\\':
            escape = "\\\\";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        default:
            continue;
        }
        out.append(field.substr(from, at - from));
        out += escape;
        from = at + 1;
    }
    out.append(field.substr(from));
}

void appendNumber(std::string& out, int number) {
    // Long enough for the longest 32-bit int, -2147483648 with its 11 characters, so to_chars does
    // not run out of room.
    char digits[12];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, result.ptr);
}

} // namespace

void appendTsvHeader(std::string& out) {
    out += "Вид";
    for (int column = 0; column < ResultColumnCount; ++column) {
        out += '\t';
        out += resultColumnTitle(static_cast<ResultColumn>(column)).toStdString();
    }
    out += '\n';
}

// The fields must keep the order of the columns in appendTsvHeader.
void appendTsvResultRow(std::string& out, const ResultTable& table,
                        const ResultTable::Result& result) {
    out += ResultKind;
    out += '\t';
    appendEscaped(out, table.nameUtf8(result.nameId));
    out += '\t';
    appendEscaped(out, table.dateUtf8(result));
    out += '\t';
    out += texts::passMark(result.passed);
    out += '\t';
    appendNumber(out, result.score);
    out += '\t';
    appendNumber(out, result.level);
    out += '\n';
}

void appendTsvOtherLineRow(std::string& out, const ResultTable& table,
                           const ResultTable::OtherLine& line) {
    out += OtherKind;
    out += '\t';
    appendEscaped(out, table.textUtf8(line));
    out += '\n';
}

QString resultRowsAsTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows) {
    std::string tsv;
    appendTsvHeader(tsv);
    // The row numbers are not range-checked; an empty list gives the header alone.
    for (const std::uint32_t row : rows)
        appendTsvResultRow(tsv, table, table.results()[row]);
    return QString::fromStdString(tsv);
}

} // namespace plimtok
