// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace plimtok {

// The results as tab-separated values, for scripts and for pasting:
//   Вид<TAB>Имя<TAB>Дата<TAB>Итог<TAB>Счёт<TAB>Сложность
//   результат<TAB>Вася<TAB>05.03.2024 07:08:09<TAB>Прошел!<TAB>400<TAB>60
//   другая строка<TAB>Рекорды нашего класса
// A tab, a line break or a backslash inside a field is written \t, \n, \r
// or \\, so every row stays one line of the right number of fields.
//
// Rows are UTF-8, appended to `out` straight from the table's own bytes:
// printing two million rows builds no text of its own per row.

// The header line, ending in a line break.
void appendTsvHeader(std::string& out);
// One result row, ending in a line break.
void appendTsvResultRow(std::string& out, const ResultTable& table,
                        const ResultTable::Result& result);
// One line that is not a result, ending in a line break.
void appendTsvOtherLineRow(std::string& out, const ResultTable& table,
                           const ResultTable::OtherLine& line);

// The header and the given results (indexes into table.results()), in that order.
QString resultRowsAsTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows);

} // namespace plimtok
