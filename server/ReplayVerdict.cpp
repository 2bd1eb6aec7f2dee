// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayVerdict.h"

#include "GameTexts.h"
#include "RatingLine.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "RulesVersion.h"

#include <optional>

namespace plimtok::server {

namespace {

// Turns replay bytes into a verdict through checks in a fixed order: decoding, rules version,
// result line, play-through, and last whether the texts can be stored. The first failure returns
// its kind with a sentence for the client and a default result. The fields parsed from the line
// become the proven result only after checkDecodedReplay has accepted that same line.
ReplayVerdict refused(ReplayVerdictKind kind, const QString& sentence) {
    return {kind, sentence, {}};
}

// The reason lands in the middle of a sentence, so it should be a phrase without a full stop.
ReplayVerdict mismatch(const std::string& reason) {
    return refused(ReplayVerdictKind::Mismatch,
                   "Запись не сходится: " + QString::fromStdString(reason) + ".");
}

// Decodes the text and encodes it again: bytes that are not UTF-8 become replacement characters,
// so the copy differs. A lone 0xFF, for example, comes back as EF BF BD. A zero byte survives the
// round trip and needs its own test.
bool storableText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return false;
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return decoded.toUtf8() == QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ReplayVerdict verifyReplay(std::string_view replayBytes) {
    ReplayFile replay;
    switch (decodeReplay(replayBytes, replay)) {
    case ReplayReading::Damaged:
        return refused(ReplayVerdictKind::NotAReplay,
                       "Это не запись игры PLIMTOK, или она повреждена.");
    case ReplayReading::OtherFormat:
        return refused(ReplayVerdictKind::OtherVersion,
                       QString("Запись другого формата (версия %1): сервер читает версии %2 и %3.")
                           .arg(replay.formatVersion)
                           .arg(ReplayFile::PlainRecordsVersion)
                           .arg(ReplayFile::CurrentFormatVersion));
    case ReplayReading::Read:
        break;
    }
    // Settled before any play, since other rules could take the same records to another outcome
    // and look like a mismatch.
    if (replay.rulesVersion != RulesVersion)
        return refused(
            ReplayVerdictKind::OtherVersion,
            QString("Запись других правил (версия %1): сервер играет по правилам версии %2.")
                .arg(replay.rulesVersion)
                .arg(RulesVersion));
    const std::optional<RatingLineFields> fields = parseRatingLine(replay.line);
    if (!fields)
        return mismatch("строка не похожа на результат");

    // The line is the replay's own: the check bounds the records' ticks by
    // their own times and a day of play before it plays a tick, plays them
    // to their save, and compares every field and the state there with it.
    const ReplayCheck check = checkDecodedReplay(replay.line, replay);
    // The status word stands in for an empty reason, so the sentence always names a cause.
    if (check.status != ReplayStatus::Checked)
        return mismatch(check.reason.empty() ? statusWord(check.status) : check.reason);
    // Tested after the play-through, so Unstorable is said only of a result that was borne out.
    if (!storableText(fields->playerName) || !storableText(fields->dateTime))
        return refused(ReplayVerdictKind::Unstorable,
                       "Имя или дата записи — не текст UTF-8 без нулевых байтов: таблица их не "
                       "хранит.");
    return {ReplayVerdictKind::Proven,
            {},
            {utf8(fields->playerName), utf8(texts::passMark(fields->passed)), fields->score,
             fields->level, utf8(fields->dateTime)}};
}

} // namespace plimtok::server
