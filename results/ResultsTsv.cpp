// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsTsv.h"

#include "ResultColumn.h"

namespace plimtok {

namespace {

QString ResultKind() {
    return QStringLiteral("результат");
}
QString OtherKind() {
    return QStringLiteral("другая строка");
}

QString Escaped(const QString& field) {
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

QString TsvHeader() {
    QString line = QStringLiteral("Вид");
    for (int column = 0; column < ResultColumnCount; ++column)
        line += u'\t' + ResultColumnTitle(static_cast<ResultColumn>(column));
    return line + u'\n';
}

QString TsvResultRow(const ResultTable& table, const ResultTable::Result& result) {
    QString line = ResultKind();
    for (int column = 0; column < ResultColumnCount; ++column)
        line += u'\t' + Escaped(ResultCellText(table, result, static_cast<ResultColumn>(column)));
    return line + u'\n';
}

QString TsvOtherLineRow(const ResultTable& table, const ResultTable::OtherLine& line) {
    return OtherKind() + u'\t' + Escaped(table.text(line)) + u'\n';
}

QString ResultsAsTsv(const ResultTable& table) {
    QString tsv = TsvHeader();
    for (const ResultTable::Result& result : table.results())
        tsv += TsvResultRow(table, result);
    for (const ResultTable::OtherLine& line : table.otherLines())
        tsv += TsvOtherLineRow(table, line);
    return tsv;
}

QString ResultRowsAsTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows) {
    QString tsv = TsvHeader();
    for (const std::uint32_t row : rows)
        tsv += TsvResultRow(table, table.results()[row]);
    return tsv;
}

} // namespace plimtok
