#include "RatingDocument.h"

#include "FileDescriptor.h"
#include "PlatformError.h"
#include "RatingText.h"
#include "StorageErrors.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

QByteArray LocalPath(const std::string& fileName) {
    return QFile::encodeName(QString::fromStdString(fileName));
}

// Reads to the end, even if the file grows meanwhile, up to the size limit.
std::string ReadAll(int fd, long long expectedSize) {
    constexpr auto Limit = static_cast<std::size_t>(MaxDocumentBytes);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(expectedSize) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, Limit + 1));
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw PlatformError(errors::FailedToLoadStream);
        }
        filled += static_cast<std::size_t>(got);
        if (filled > Limit)
            throw PlatformError(errors::FailedToLoadStream);
    }
    bytes.resize(filled);
    return bytes;
}

// Whether the file may be written in place, checked by opening it for
// writing: permission bits alone do not tell, and rename() would happily
// replace a read-only file.
bool ExistingFileRefusesWriting(const QByteArray& path) {
    const FileDescriptor file(
        ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Nothing there yet is no refusal: the save creates the file.
    return file.get() < 0 && errno != ENOENT;
}

} // namespace

namespace {

// The file's bytes; empty when there is no file.
std::string ReadDocumentBytes(const std::string& fileName) {
    const QByteArray path = LocalPath(fileName);
    const FileDescriptor file(
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT)
            return {};
        throw PlatformError(errors::CannotOpenFile(fileName));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw PlatformError(errors::CannotOpenFile(fileName));
    if (info.st_size > MaxDocumentBytes)
        throw PlatformError(errors::FailedToLoadStream);
    return ReadAll(file.get(), info.st_size);
}

void WriteDocumentBytes(const std::string& fileName, const std::string& document) {
    const QByteArray path = LocalPath(fileName);
    if (ExistingFileRefusesWriting(path))
        throw PlatformError(errors::CannotCreateFile(fileName));

    // QSaveFile follows a symbolic link and replaces its target, keeps the
    // file's permissions, and syncs before the rename.
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw PlatformError(errors::CannotCreateFile(fileName));
    const auto size = static_cast<qint64>(document.size());
    if (file.write(document.data(), size) != size) {
        file.cancelWriting();
        throw PlatformError(errors::FailedToSaveStream);
    }
    if (!file.commit())
        throw PlatformError(errors::FailedToSaveStream);
}

} // namespace

std::vector<std::string> AppendToRatingDocument(const std::string& fileName,
                                                const std::string& line) {
    AppendedRating appended = AppendRatingLine(ReadDocumentBytes(fileName), line);
    WriteDocumentBytes(fileName, appended.document);
    return std::move(appended.lines);
}

} // namespace plimtok
