// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerPage.h"

#include "PageTemplate.h"
#include "ResultRows.h"
#include "ResultStore.h"

#include <QStringList>

namespace plimtok::server {

namespace {
constexpr qsizetype FingerprintDigits = 16;
// The newest results of a player; older ones are in the table.
constexpr int MostResults = 500;
} // namespace

HttpResponse showPlayerPage(const QByteArray& fingerprint, ResultStore& store) {
    const QByteArray lower = fingerprint.toLower();
    bool hex = lower.size() == FingerprintDigits;
    for (const char c : lower)
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!hex)
        return htmlError(400, "Отпечаток игрока — 16 шестнадцатеричных цифр.");
    const QString key = QString::fromLatin1(lower);
    const std::vector<QString> names = store.namesOf(key);
    const std::vector<StoredResult> results = store.resultsOf(key, MostResults);
    if (names.empty() && results.empty())
        return htmlError(404, "Такого игрока нет.");

    const std::vector<qint64> ranks = ranksOf(results, store);
    QStringList nameList;
    for (const QString& name : names)
        nameList << name;

    const Html content =
        fillTemplate(uR"(<p>Имена этого ключа: {{names}}</p>
{{table}})",
                     {{u"names", nameList.isEmpty() ? QString("нет") : nameList.join(", ")},
                      {u"table", resultTable("Результаты игрока, новые первыми", resultColumns(),
                                             results, ranks)}});
    return htmlPage(200, "Игрок " + key, content);
}

} // namespace plimtok::server
