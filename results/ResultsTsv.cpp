// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsTsv.h"

#include "ResultColumn.h"

namespace plimtok {

namespace {

// Builds the tab-separated text of a result table, as single rows for a caller that writes them
// out one at a time, or as one string for the whole table or chosen rows. Each row opens with a
// word for its kind, and text taken from the table passes through escaped, so a tab or line break
// in it cannot split a row.
QString resultKind() {
    return QStringLiteral("результат");
}
QString otherKind() {
    return QStringLiteral("другая строка");
}

// The backslash is doubled as well, so a real tab (written \t) stays distinct from a backslash
// followed by the letter t (written \\t).
QString escaped(const QString& field) {
    QString escaped;
    escaped.reserve(field.size());
    for (const QChar c : field) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString tsvHeader() {
    QString line = QStringLiteral("Вид");
    for (int column = 0; column < ResultColumnCount; ++column)
        line += u'\t' + resultColumnTitle(static_cast<ResultColumn>(column));
    return line + u'\n';
}

QString tsvResultRow(const ResultTable& table, const ResultTable::Result& result) {
    QString line = resultKind();
    for (int column = 0; column < ResultColumnCount; ++column)
        line += u'\t' + escaped(resultCellText(table, result, static_cast<ResultColumn>(column)));
    return line + u'\n';
}

QString tsvOtherLineRow(const ResultTable& table, const ResultTable::OtherLine& line) {
    // Two fields only, the kind and the whole line, where a result row has one more than
    // ResultColumnCount.
    return otherKind() + u'\t' + escaped(table.text(line)) + u'\n';
}

QString resultsAsTsv(const ResultTable& table) {
    QString tsv = tsvHeader();
    for (const ResultTable::Result& result : table.results())
        tsv += tsvResultRow(table, result);
    for (const ResultTable::OtherLine& line : table.otherLines())
        tsv += tsvOtherLineRow(table, line);
    return tsv;
}

// Each index must be below table.results().size(). A repeated index repeats its row, and an empty
// list gives the header alone.
QString resultRowsAsTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows) {
    QString tsv = tsvHeader();
    for (const std::uint32_t row : rows)
        tsv += tsvResultRow(table, table.results()[row]);
    return tsv;
}

} // namespace plimtok
