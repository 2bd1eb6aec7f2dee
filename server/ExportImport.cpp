// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportImport.h"

#include "PlayerKey.h"
#include "ReplayVerdict.h"
#include "ResultStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>
#include <string_view>

namespace plimtok::server {

namespace {

constexpr int FormatVersion = 1;
const char* const FormatName = "plimtok-server-export";

[[noreturn]] void refuse(const QString& sentence) {
    throw std::runtime_error(sentence.toStdString());
}

QByteArray lineOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject exportedLine(const StoredResult& result, const QByteArray& key,
                         const QByteArray& replay) {
    return {{"id", result.id},
            {"key", QString::fromLatin1(key.toBase64())},
            {"fingerprint", result.fingerprint},
            {"name", result.name},
            {"passMark", result.passMark},
            {"score", result.score},
            {"level", result.level},
            {"playerDate", result.playerDate},
            {"receivedAt", result.receivedAtMs},
            {"replay", QString::fromLatin1(replay.toBase64())}};
}

std::optional<QByteArray> base64Field(const QJsonObject& line, const char* name) {
    const QByteArray text = line.value(name).toString().toLatin1();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (text.isEmpty() || !decoded)
        return std::nullopt;
    return *decoded;
}

// The result the line holds, or the sentence that says why it is refused.
struct CheckedLine {
    std::optional<NewResult> result;
    QString refusal;
};

CheckedLine checkedLine(const QJsonObject& line) {
    const std::optional<QByteArray> key = base64Field(line, "key");
    if (!key || key->size() != PlayerKey::KeyBytes)
        return {std::nullopt, "its key is not a 32-byte key in base64"};
    const QString fingerprint = PlayerKey{*key}.fingerprint();
    if (line.value("fingerprint").toString() != fingerprint)
        return {std::nullopt, "its fingerprint is not its key's"};
    const std::optional<QByteArray> replay = base64Field(line, "replay");
    if (!replay)
        return {std::nullopt, "its replay is not base64"};
    const ReplayVerdict verdict = verifyReplay(
        std::string_view(replay->constData(), static_cast<std::size_t>(replay->size())));
    if (verdict.kind != ReplayVerdictKind::Proven)
        return {std::nullopt, "its replay does not prove it: " + verdict.sentence};
    const ProvenResult& proven = verdict.result;
    // Every field the table shows must be what the replay played to; the
    // id is the old table's and is not kept.
    if (line.value("name").toString() != proven.name ||
        line.value("passMark").toString() != proven.passMark ||
        line.value("score").toInteger(-1) != proven.score ||
        line.value("level").toInteger(-1) != proven.level ||
        line.value("playerDate").toString() != proven.playerDate)
        return {std::nullopt, "its name, mark, score, level or date is not what its replay "
                              "plays to"};
    const qint64 receivedAt = line.value("receivedAt").toInteger(-1);
    if (receivedAt < 0)
        return {std::nullopt, "its time of receipt is not a number"};
    return {NewResult{*key, fingerprint, proven.name, proven.passMark, proven.score, proven.level,
                      proven.playerDate, receivedAt, sha256Hex(*replay), *replay},
            {}};
}

std::optional<QJsonObject> objectOf(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

qint64 exportResults(ResultStore& store, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuse("Cannot write the export " + path + ": " + file.errorString() + ".");
    qint64 count = 0;
    bool written =
        file.write(lineOf({{FormatName, FormatVersion}, {"schema", ResultStore::SchemaVersion}})) >
        0;
    store.forEachResult(
        [&](const StoredResult& result, const QByteArray& key, const QByteArray& replay) {
            written = written && file.write(lineOf(exportedLine(result, key, replay))) > 0;
            ++count;
        });
    written = written && file.write(lineOf({{"results", count}})) > 0;
    if (!written || !file.commit())
        refuse("Cannot write the export " + path + ": " + file.errorString() + ".");
    return count;
}

ImportCounts importResults(ResultStore& store, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse("Cannot read the export " + path + ": " + file.errorString() + ".");
    const std::optional<QJsonObject> header = objectOf(file.readLine());
    if (!header || header->value(FormatName).toInt() != FormatVersion)
        refuse(path + " is not an export of this server's format " +
               QString::number(FormatVersion) + ".");
    ImportCounts counts;
    qint64 lineNumber = 1;
    while (!file.atEnd()) {
        const QByteArray text = file.readLine();
        ++lineNumber;
        const std::optional<QJsonObject> line = objectOf(text);
        if (line && line->contains("results") && line->size() == 1) {
            counts.whole = file.atEnd() && line->value("results").toInteger(-1) == counts.inFile;
            break;
        }
        ++counts.inFile;
        const CheckedLine checked =
            line ? checkedLine(*line) : CheckedLine{std::nullopt, "it is not a JSON object"};
        if (!checked.result) {
            ++counts.refused;
            counts.refusals << QString("Line %1 refused: %2.").arg(lineNumber).arg(checked.refusal);
            continue;
        }
        const Added added = store.add(*checked.result);
        switch (added.outcome) {
        case Added::Outcome::Added:
            ++counts.added;
            break;
        case Added::Outcome::AlreadyThere:
            if (added.ownerKey == checked.result->publicKey) {
                ++counts.alreadyThere;
                break;
            }
            [[fallthrough]];
        case Added::Outcome::NameTaken:
            ++counts.refused;
            counts.refusals << QString("Line %1 refused: the name \"%2\" belongs to another key.")
                                   .arg(lineNumber)
                                   .arg(checked.result->name);
            break;
        }
    }
    return counts;
}

QString countsLine(const ImportCounts& counts) {
    return QString("Imported %1 of %2 results: %3 added, %4 already there, %5 refused%6.")
        .arg(counts.added + counts.alreadyThere)
        .arg(counts.inFile)
        .arg(counts.added)
        .arg(counts.alreadyThere)
        .arg(counts.refused)
        .arg(counts.whole ? "" : "; the file was cut short");
}

} // namespace plimtok::server
