// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsFile.h"

#include "FileDescriptor.h"
#include "HugePages.h"
#include "PlatformError.h"
#include "RatingFilePath.h"
#include "RatingText.h"
#include "StorageErrors.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

using Problem = LoadedResults::Problem;

LoadedResults failed(Problem problem, std::string readerError) {
    LoadedResults loaded;
    loaded.problem = problem;
    loaded.readerError = std::move(readerError);
    return loaded;
}

// Rich text may carry any byte in \bin data; plain text with a zero byte is
// a picture, an archive, anything but lines someone wrote.
bool looksBinary(std::string_view bytes) {
    return !bytes.starts_with("{\\rtf") && !bytes.starts_with("\xEF\xBB\xBF{\\rtf") &&
           bytes.find('\0') != std::string_view::npos;
}

// More lines than the bytes can hold, cheaply: every line of plain text ends
// in a line break. Rich text is not counted (a search for "\par" among its
// many backslashes costs a tenth of the whole read): a paragraph takes at
// least the five bytes of "\par ", and room never written costs no memory.
std::size_t linesAtMost(std::string_view bytes) {
    if (bytes.find("{\\rtf") < 4)
        return bytes.size() / 5 + 1;
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                    std::count(bytes.begin(), bytes.end(), '\r')) +
           1;
}

QString sizeText(long long bytes, const QLocale& russian) {
    constexpr long long MiB = 1024LL * 1024;
    if (bytes % MiB == 0)
        return russian.toString(bytes / MiB) + QStringLiteral(" МиБ");
    return russian.toString(bytes) + QStringLiteral(" байт");
}

} // namespace

LoadedResults loadResultsFile(const std::string& path, const RatingLimits& limits,
                              const FirstBlock* firstBlock) {
    // The file a save would extend, its links followed as the save follows
    // them (loadRatingLines reads it the same way, into a vector of lines).
    std::string resolved;
    try {
        resolved = resolveRatingFile(path);
    } catch (const PlatformError& error) {
        return failed(Problem::Unreadable, error.what());
    }
    // Not blocking: a pipe in the file's place is refused below, not waited on.
    const FileDescriptor file(
        ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0)
        return failed(errno == ENOENT ? Problem::Missing : Problem::Unreadable,
                      errors::cannotOpenFile(path));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failed(Problem::Unreadable, errors::cannotOpenFile(path));
    if (!S_ISREG(info.st_mode))
        return failed(Problem::NotARatingDocument, errors::cannotOpenFile(path));
    if (info.st_size > limits.bytes)
        return failed(Problem::OverLimits, errors::FailedToLoadStream);

    // The file may grow while it is read (a program appending to it): read
    // to its end, up to the limit. The buffer is not cleared first: 128 MiB
    // of zeros would cost a pass over memory the read then overwrites.
    const auto most = static_cast<std::size_t>(limits.bytes);
    std::size_t room = std::min(static_cast<std::size_t>(info.st_size), most) + 1;
    std::unique_ptr<char[]> buffer(new char[room]);
    preferHugePages(buffer.get(), room);
    std::size_t filled = 0;
    for (;;) {
        if (filled == room) {
            if (room > most)
                return failed(Problem::OverLimits, errors::FailedToLoadStream);
            const std::size_t larger = std::min(room * 2, most + 1);
            std::unique_ptr<char[]> grown(new char[larger]);
            preferHugePages(grown.get(), larger);
            std::copy_n(buffer.get(), filled, grown.get());
            buffer = std::move(grown);
            room = larger;
        }
        const ssize_t got = ::read(file.get(), buffer.get() + filled, room - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failed(Problem::Unreadable, errors::FailedToLoadStream);
        }
        filled += static_cast<std::size_t>(got);
    }
    const std::string_view bytes(buffer.get(), filled);
    if (looksBinary(bytes))
        return failed(Problem::NotARatingDocument, errors::FailedToLoadStream);

    // Line by line into the table: two million lines as strings would cost
    // more than the file and the table together.
    ResultTableBuilder builder;
    // The names and dates of plain Windows-1251 text can take twice their
    // bytes as UTF-8, but they are less than half of every line.
    builder.reserve(std::min(linesAtMost(bytes), limits.lines), bytes.size());
    // The first lines go to a small table of their own as well, which is
    // shown while the rest is read; reading them twice costs a few percent.
    std::optional<ResultTableBuilder> first;
    std::size_t lineCount = 0;
    if (firstBlock && firstBlock->lines > 0)
        first.emplace();
    try {
        forEachRatingLine(
            bytes,
            [&](std::string&& line) {
                builder.add(line);
                if (!first)
                    return;
                if (lineCount++ == firstBlock->lines) {
                    firstBlock->show(std::make_shared<const ResultTable>(first->finish()));
                    first.reset();
                    return;
                }
                first->add(line);
            },
            limits);
    } catch (const PlatformError& error) {
        // The reader refuses only a document of too many lines.
        return failed(Problem::OverLimits, error.what());
    }
    buffer.reset();
    LoadedResults loaded;
    loaded.table = std::make_shared<const ResultTable>(builder.finish());
    return loaded;
}

QString LoadedResults::sentence(const QString& fileName, const RatingLimits& limits) const {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Missing:
        return QStringLiteral("Файла рейтинга %1 нет: результаты ещё не сохранялись.")
            .arg(fileName);
    case Problem::Unreadable:
        return QStringLiteral("Файл рейтинга %1 не удаётся прочитать.").arg(fileName);
    case Problem::NotARatingDocument:
        return QStringLiteral("%1 — не файл рейтинга.").arg(fileName);
    case Problem::OverLimits:
        return QStringLiteral("Файл рейтинга %1 больше, чем читает игра: до %2 и до %3 строк.")
            .arg(fileName, sizeText(limits.bytes, russian),
                 russian.toString(static_cast<qulonglong>(limits.lines)));
    }
    return {};
}

} // namespace plimtok
