// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultColumnWidths.h"

#include "RatingDateTime.h"
#include "ResultColumn.h"
#include "ResultTable.h"
#include "ResultsTableModel.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace plimtok {

namespace {

// Texts a column must show whole when the window opens, beside its title.
QString widestSample(ResultColumn column) {
    switch (column) {
    case ResultColumn::Name:
        return QStringLiteral("Константин Константинов");
    case ResultColumn::Date:
        // The widest date and time this locale writes: two-digit day and
        // month, and an afternoon hour for a 12-hour clock.
        return QString::fromStdString(ratingDateTimeText(
            QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58)), QLocale::system()));
    case ResultColumn::PassMark:
        return passMarkText(false).length() > passMarkText(true).length() ? passMarkText(false)
                                                                          : passMarkText(true);
    case ResultColumn::Score:
        return QStringLiteral("-32768");
    case ResultColumn::Level:
        return QStringLiteral("255");
    case ResultColumn::Count:
        break;
    }
    return {};
}

} // namespace

int fitResultColumns(QTableView& table) {
    QHeaderView* header = table.horizontalHeader();
    const QFontMetrics titles = header->fontMetrics();
    // Room for the cell's margins, and in the title for the sort arrow.
    const int cellMargin = 2 * table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    const int arrowRoom = titles.height() + 12;
    int total = 0;
    for (int column = 0; column < ResultColumnCount; ++column) {
        const auto which = static_cast<ResultColumn>(column);
        QFont bold = table.font();
        bold.setBold(true); // the newest row
        const int content = QFontMetrics(bold).horizontalAdvance(widestSample(which)) + cellMargin;
        const int title = titles.horizontalAdvance(resultColumnTitle(which)) + arrowRoom;
        const int width = std::max({content, title, header->sectionSizeHint(column)});
        table.setColumnWidth(column, width);
        total += width;
    }
    // The replay's status, after the result's own columns.
    QFont bold = table.font();
    bold.setBold(true);
    const int status = std::max(
        {QFontMetrics(bold).horizontalAdvance(QString::fromUtf8("не сходится")) + cellMargin,
         titles.horizontalAdvance(QStringLiteral("Проверка")) + arrowRoom,
         header->sectionSizeHint(ResultsTableModel::ReplayStatusColumn)});
    table.setColumnWidth(ResultsTableModel::ReplayStatusColumn, status);
    total += status;
    return total;
}

QSize windowSizeForColumns(const QWidget& window, const QTableView& table, int columnsWidth) {
    const int frame = 2 * table.frameWidth();
    const int scrollBar = table.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = window.contentsMargins();
    const int layoutMargins = 2 * window.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    return {columnsWidth + frame + scrollBar + margins.left() + margins.right() + layoutMargins + 2,
            table.verticalHeader()->defaultSectionSize() * 20 + 120};
}

} // namespace plimtok
