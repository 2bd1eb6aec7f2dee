// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultColumn.h"

namespace plimtok {

// Gives the texts a table view shows: a heading for each column, and a cell text for a result and
// a column. Name and date texts are decoded from the table's UTF-8, and numbers are written in
// plain decimal without the locale's digit grouping.
QString resultColumnTitle(ResultColumn column) {
    switch (column) {
    case ResultColumn::Name:
        return QStringLiteral("Имя");
    case ResultColumn::Date:
        return QStringLiteral("Дата");
    case ResultColumn::PassMark:
        return QStringLiteral("Итог");
    case ResultColumn::Score:
        return QStringLiteral("Счёт");
    case ResultColumn::Level:
        return QStringLiteral("Сложность");
    // Count is listed instead of a default, so a compiler that warns about unhandled enumerators
    // can point at a new column missing here.
    case ResultColumn::Count:
        break;
    }
    return {};
}

QString resultCellText(const ResultTable& table, const ResultTable::Result& result,
                       ResultColumn column) {
    switch (column) {
    case ResultColumn::Name:
        return table.name(result);
    case ResultColumn::Date:
        return table.dateText(result);
    case ResultColumn::PassMark:
        return passMarkText(result.passed);
    case ResultColumn::Score:
        return QString::number(result.score);
    case ResultColumn::Level:
        return QString::number(result.level);
    case ResultColumn::Count:
        break;
    }
    return {};
}

bool isNumberColumn(ResultColumn column) {
    return column == ResultColumn::Score || column == ResultColumn::Level;
}

} // namespace plimtok
