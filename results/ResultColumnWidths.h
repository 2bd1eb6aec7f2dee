// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QTableView;
class QWidget;

namespace plimtok {

// Makes every column of the results table as wide as its title and the
// widest text it usually holds, so all show whole when the window opens.
// Returns the columns' total width.
int fitResultColumns(QTableView& table);

// The size of a window around `table` that shows columns this wide whole,
// and about twenty rows.
QSize windowSizeForColumns(const QWidget& window, const QTableView& table, int columnsWidth);

} // namespace plimtok
