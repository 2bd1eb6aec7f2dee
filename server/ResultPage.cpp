// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultPage.h"

#include "PageTemplate.h"
#include "RecordingLength.h"
#include "ResultJson.h"
#include "ResultRows.h"
#include "ResultStore.h"

#include "ReplayFileName.h"

namespace plimtok::server {

namespace {

// Builds the HTML page of one result. showResultPage reads the id, fetches the result and its
// replay, has the recording measured and fills a template with it all; recordingText puts the
// measured length into words. Both the result and its replay must be found, but a recording that
// cannot be measured still gets its page, with a note in place of the length.
QString recordingText(const std::optional<RecordingLength>& length) {
    if (!length)
        return "запись не читается";
    // The divisor is a double, so 90,000 ms make 1.5 minutes and not 1.
    const double minutes = length->milliseconds / 60'000.0;
    return QString("игр: %1, тиков: %2, минут: %3")
        .arg(length->games)
        .arg(length->ticks)
        .arg(QString::number(minutes, 'f', 1).replace('.', ','));
}

} // namespace

HttpResponse showResultPage(const QByteArray& id, ResultStore& store) {
    const std::optional<qint64> number = positiveNumber(id);
    if (!number)
        return htmlError(400, "Номер результата — целое положительное число.");
    // Two separate calls, so a withdrawal may come between them; one of the two is then missing,
    // and the page is a 404 as for an unknown id.
    const std::optional<StoredResult> result = store.find(*number);
    const std::optional<QByteArray> replay = store.replayOf(*number);
    if (!result || !replay)
        return htmlError(404, "Такого результата нет.");
    // The view borrows the bytes of replay, which must outlive the call. The explicit size keeps
    // zero bytes in the recording from ending it early.
    const std::optional<RecordingLength> length = recordingLength(
        std::string_view(replay->constData(), static_cast<std::size_t>(replay->size())));

    // The extension is copied by its length, since its data need not end in a zero byte.
    const QString fileName =
        "plimtok-" + QString::number(result->id) +
        QString::fromLatin1(ReplayExtension.data(), static_cast<qsizetype>(ReplayExtension.size()));
    // The names in double braces must match those in the list below, and one value may fill
    // several places, as the fingerprint does. The rank is looked up while that list is built,
    // after the 404 check, because it needs the result's score.
    const Html content = fillTemplate(uR"(<dl class="result">
<dt>Игрок</dt><dd>{{name}} <a class="fingerprint" href="/players/{{fingerprint}}" aria-label="все результаты ключа {{fingerprint}}">{{fingerprint}}</a></dd>
<dt>Место</dt><dd>{{rank}}</dd>
<dt>Очки</dt><dd>{{score}}</dd>
<dt>Уровень</dt><dd>{{level}}</dd>
<dt>Итог</dt><dd>{{passMark}}</dd>
<dt>Дата в строке игрока</dt><dd>{{playerDate}}</dd>
<dt>Получен сервером</dt><dd>{{received}}</dd>
<dt>Запись</dt><dd>{{recording}}</dd>
</dl>
<p><a href="/api/results/{{id}}/replay" download="{{fileName}}" type="application/x-plimtok-replay">Скачать запись игры ({{fileName}})</a></p>
)",
                                      {{u"name", result->name},
                                       {u"fingerprint", result->fingerprint},
                                       {u"rank", QString::number(store.rankByScore(result->score))},
                                       {u"score", QString::number(result->score)},
                                       {u"level", QString::number(result->level)},
                                       {u"passMark", result->passMark},
                                       {u"playerDate", result->playerDate},
                                       {u"received", receivedText(result->receivedAtMs)},
                                       {u"recording", recordingText(length)},
                                       {u"id", QString::number(result->id)},
                                       {u"fileName", fileName}});
    return htmlPage(200, "Результат " + QString::number(result->id), content);
}

} // namespace plimtok::server
