// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerPage.h"

#include "PageTemplate.h"
#include "PlayerKey.h"
#include "ResultRows.h"
#include "ResultStore.h"

#include <QStringList>

namespace plimtok::server {

// Builds the HTML page of one player: the fingerprint is validated, the names and results are read
// from the store, and the filled content goes into the site's layout. Bad text gives a 400 page,
// and a key with neither names nor results a 404 page.
HttpResponse showPlayerPage(const QByteArray& fingerprint, ResultStore& store) {
    const std::optional<QString> read = readFingerprint(fingerprint);
    if (!read)
        return htmlError(400, "Отпечаток игрока — 16 шестнадцатеричных цифр.");
    const QString& key = *read;
    const std::vector<QString> names = store.namesOf(key);
    const std::vector<StoredResult> results = store.resultsOf(key, MostResultsOfAPlayer);
    if (names.empty() && results.empty())
        return htmlError(404, "Такого игрока нет.");

    const std::vector<qint64> ranks = ranksOf(results, store);
    QStringList nameList;
    for (const QString& name : names)
        nameList << name;

    // The names are joined into one QString, so fillTemplate escapes the whole list. A key with
    // results but no names shows a fallback word.
    const Html content =
        fillTemplate(uR"(<p>Имена этого ключа: {{names}}</p>
{{table}})",
                     {{u"names", nameList.isEmpty() ? QString("нет") : nameList.join(", ")},
                      {u"table", resultTable("Результаты игрока, новые первыми", resultColumns(),
                                             results, ranks)}});
    return htmlPage(200, "Игрок " + key, content);
}

} // namespace plimtok::server
