// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerKeyFile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// The key's seed as one line of base64: 44 characters and a line feed.
constexpr qsizetype MostKeyFileBytes = 128;

// Every refusal leaves as a std::runtime_error, the type loadOrCreatePlayerKey catches to look for
// a key once more.
[[noreturn]] void refuse(const QString& sentence) {
    throw std::runtime_error(sentence.toStdString());
}

// Takes errno as it stands, so it belongs right after the call that failed, before another one can
// overwrite it.
QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes the folder, and its parents, for the player alone.
void makePrivateFolder(const QString& folder) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        refuse(QStringLiteral("Не удалось создать папку %1 для ключа игрока.").arg(folder));
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    // lstat does not follow a link, so a link in the folder's place is refused even when it leads
    // to a folder.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        refuse(QStringLiteral("%1 — не папка: ключ игрока там не хранится.").arg(folder));
    // The mask picks the bits of group and others: 0755 leaves 055 and the folder is closed to
    // 0700, while 0700 leaves 0 and is not touched.
    if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0 &&
        ::chmod(path.constData(), 0700) != 0)
        refuse(QStringLiteral("Не удалось закрыть папку %1 от других: %2.")
                   .arg(folder, systemReason()));
}

// Checks the open descriptor rather than the name, so the file checked is the file read even if
// the name is replaced meanwhile. The caller keeps `fd` and closes it, also when this throws.
SigningKey readKey(int fd, const QString& fileName) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refuse(QStringLiteral("%1 — не файл ключа.").arg(fileName));
    if (info.st_uid != ::geteuid())
        refuse(QStringLiteral("Файл ключа %1 принадлежит другому пользователю: ключ не "
                              "используется.")
                   .arg(fileName));
    // One bit for group or others is enough to refuse: 0640 leaves 040, 0600 leaves 0.
    if ((info.st_mode & 077) != 0)
        refuse(QStringLiteral("Файл ключа %1 могут читать другие пользователи: ключ не "
                              "используется, оставьте файл доступным только себе (chmod 600).")
                   .arg(fileName));
    QByteArray text(MostKeyFileBytes, '\0');
    const ssize_t read = ::read(fd, text.data(), static_cast<std::size_t>(text.size()));
    if (read < 0)
        refuse(QStringLiteral("Не удалось прочитать ключ %1: %2.").arg(fileName, systemReason()));
    // Drops the zero bytes the buffer was filled with beyond what was read.
    text.truncate(static_cast<qsizetype>(read));
    // The decoding stops at any character outside base64, so the line feed writeNewKey adds has to
    // be trimmed first.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    const std::optional<SigningKey> key =
        decoded ? SigningKey::fromSeed({decoded.decoded.constData(),
                                        static_cast<std::size_t>(decoded.decoded.size())})
                : std::nullopt;
    if (!key)
        refuse(QStringLiteral("Файл ключа %1 повреждён.").arg(fileName));
    return *key;
}

SigningKey writeNewKey(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    // O_EXCL: two windows making a key at once keep the first one's.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A file already there fails here too, before a key is generated; loadOrCreatePlayerKey then
    // reads that file.
    if (fd < 0)
        refuse(QStringLiteral("Не удалось записать ключ игрока в %1: %2.")
                   .arg(fileName, systemReason()));
    const SigningKey key = SigningKey::generate();
    const std::string seed = key.seed();
    const QByteArray text =
        QByteArray(seed.data(), static_cast<qsizetype>(seed.size())).toBase64() + '\n';
    // Counts as written only when the whole line went out in one call and fsync reported no error.
    const bool written =
        ::write(fd, text.constData(), static_cast<std::size_t>(text.size())) == text.size() &&
        ::fsync(fd) == 0;
    ::close(fd);
    // Removes the incomplete file, which the next start would otherwise find and take for the
    // player's key.
    if (!written) {
        ::unlink(path.constData());
        refuse(QStringLiteral("Не удалось записать ключ игрока в %1.").arg(fileName));
    }
    return key;
}

} // namespace

QString playerConfigFolder() {
    // An unset variable reads as empty and a relative path is passed over, so both end in
    // ~/.config; "/data/cfg" gives "/data/cfg/plimtok".
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.startsWith(u'/'))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/plimtok");
}

QString playerKeyFileName() {
    return playerConfigFolder() + QStringLiteral("/player-key");
}

namespace {

std::optional<SigningKey> readPlayerKey(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; this way it opens and
    // readKey refuses it as no regular file.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a missing file means there is no key yet; the other failures throw, so that no new
        // key is made because of them.
        if (errno == ENOENT)
            return std::nullopt;
        // O_NOFOLLOW makes open fail with ELOOP when the name itself is a link.
        if (errno == ELOOP)
            refuse(QStringLiteral("Файл ключа %1 — ссылка: ключ не используется.").arg(fileName));
        refuse(QStringLiteral("Не удалось открыть ключ %1: %2.").arg(fileName, systemReason()));
    }
    try {
        SigningKey key = readKey(fd, fileName);
        ::close(fd);
        return key;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

} // namespace

SigningKey loadOrCreatePlayerKey(const QString& fileName) {
    makePrivateFolder(QFileInfo(fileName).absolutePath());
    if (std::optional<SigningKey> key = readPlayerKey(fileName))
        return *key;
    try {
        return writeNewKey(fileName);
    } catch (const std::runtime_error&) {
        // Another window made the key meanwhile: that one is the player's.
        if (std::optional<SigningKey> key = readPlayerKey(fileName))
            return *key;
        // Still no file, so the failure to write is what the player is told.
        throw;
    }
}

// Unlike loadOrCreatePlayerKey, leaves the folder as it is, neither making it nor changing its
// mode.
std::optional<SigningKey> existingPlayerKey(const QString& fileName) {
    return readPlayerKey(fileName);
}

} // namespace plimtok
