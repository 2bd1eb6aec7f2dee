// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace plimtok {

// The results as tab-separated values, for scripts and for pasting:
//   Вид<TAB>Имя<TAB>Дата<TAB>Итог<TAB>Счёт<TAB>Сложность
//   результат<TAB>Вася<TAB>05.03.2024 07:08:09<TAB>Прошел!<TAB>400<TAB>60
//   другая строка<TAB>Рекорды нашего класса
// A tab, a line break or a backslash inside a field is written \t, \n, \r
// or \\, so every row stays one line of the right number of fields.

// The header line, ending in a line break.
QString tsvHeader();
// One result row, ending in a line break.
QString tsvResultRow(const ResultTable& table, const ResultTable::Result& result);
// One line that is not a result, ending in a line break.
QString tsvOtherLineRow(const ResultTable& table, const ResultTable::OtherLine& line);

// The whole table: the header, every result in file order, then the other lines.
QString resultsAsTsv(const ResultTable& table);

// The header and the given results (indexes into table.results()), in that order.
QString resultRowsAsTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows);

} // namespace plimtok
