// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsFile.h"

#include "BoundedFile.h"
#include "LongLines.h"
#include "PageBuffer.h"
#include "PlainTextReader.h"
#include "PlatformError.h"
#include "RatingText.h"
#include "StorageErrors.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <thread>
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

Problem problemOf(ReadRefusal why) {
    switch (why) {
    case ReadRefusal::Missing:
        return Problem::Missing;
    case ReadRefusal::Unreadable:
        return Problem::Unreadable;
    case ReadRefusal::NotARegularFile:
        return Problem::NotARatingDocument;
    case ReadRefusal::OverLimit:
        return Problem::OverLimits;
    }
    return Problem::Unreadable;
}

// Smaller files are read in one piece: a thread costs more than it saves.
constexpr std::size_t MinBytesToSplit = std::size_t{1} << 20;

QString sizeText(long long bytes, const QLocale& russian) {
    constexpr long long MiB = 1024LL * 1024;
    if (bytes % MiB == 0)
        return russian.toString(bytes / MiB) + QStringLiteral(" МиБ");
    return russian.toString(bytes) + QStringLiteral(" байт");
}

// Adds each line to `builder`, and the first `firstBlock->lines` lines to a
// small table of their own as well, which is shown while the rest is read;
// reading them twice costs a few percent.
class LineSink {
  public:
    LineSink(ResultTableBuilder& builder, const FirstBlock* firstBlock, std::size_t maxLines)
        : builder_(builder), firstBlock_(firstBlock), maxLines_(maxLines) {
        if (firstBlock_ && firstBlock_->lines > 0)
            first_.emplace();
    }

    void operator()(std::string&& line, bool cut = false) {
        // A file of blank lines holds many more than the limit: stop at once
        // rather than gathering them.
        if (count_ == maxLines_)
            throw TooManyLines();
        // A paragraph of rich text comes whole: cut here what plain text
        // has cut already.
        if (!cut && line.size() > LongestGameLineBytes) {
            std::size_t kept = CutLineBytes;
            while (kept > 0 && (static_cast<unsigned char>(line[kept]) & 0xC0) == 0x80)
                --kept;
            line.resize(kept);
            line += "…";
            line.shrink_to_fit();
            cut = true;
        }
        add(builder_, line, cut);
        if (first_) {
            if (count_ == firstBlock_->lines) {
                firstBlock_->show(std::make_shared<const ResultTable>(first_->finish()));
                first_.reset();
            } else {
                add(*first_, line, cut);
            }
        }
        ++count_;
    }

  private:
    static void add(ResultTableBuilder& builder, std::string_view line, bool cut) {
        if (cut)
            builder.addOtherLine(line);
        else
            builder.add(line);
    }

    ResultTableBuilder& builder_;
    const FirstBlock* firstBlock_;
    std::size_t maxLines_;
    std::optional<ResultTableBuilder> first_;
    std::size_t count_ = 0;
};

ResultTable readRichText(std::string_view bytes, const RatingLimits& limits,
                         const FirstBlock* firstBlock) {
    ResultTableBuilder builder;
    // Most paragraphs take more than the four bytes of "\par"; room never
    // written costs no memory, and a document of more only costs a copy.
    builder.reserve(std::min(bytes.size() / 4 + 1, limits.lines), bytes.size());
    LineSink sink(builder, firstBlock, limits.lines);
    forEachRatingLine(
        bytes, [&sink](std::string&& line) { sink(std::move(line)); }, limits);
    return builder.finish();
}

// The lines of plain text in [begin, end) of the buffer, a part that begins
// a line, a megabyte at a time; the bytes of each are given back once
// its lines are in the table.
void readPlainPart(PageBuffer& buffer, std::size_t begin, std::size_t end,
                   PlainTextEncoding encoding, LineSink& sink) {
    constexpr std::size_t Step = std::size_t{1} << 20;
    const std::string_view bytes(buffer.data(), end);
    const auto handOver = [&sink](std::string&& line, bool cut) { sink(std::move(line), cut); };
    while (begin < end) {
        std::size_t next = end;
        if (end - begin > Step) {
            // Only after a line feed: a part must not begin between the two
            // bytes of a CR LF.
            const std::size_t feed = bytes.find('\n', begin + Step);
            if (feed != std::string_view::npos)
                next = feed + 1;
        }
        forEachPlainTextLine(bytes.substr(begin, next - begin), encoding,
                             std::numeric_limits<std::size_t>::max(), LongestGameLineBytes,
                             CutLineBytes, handOver);
        buffer.release(begin, next);
        begin = next;
    }
}

// Plain text is read in two halves at once, one on a thread of its own: on
// two cores that halves the time, the longest part of reading a large file.
ResultTable readPlainText(PageBuffer& buffer, std::size_t filled, const RatingLimits& limits,
                          const FirstBlock* firstBlock) {
    std::string_view text(buffer.data(), filled);
    const PlainTextEncoding encoding = plainTextEncodingOf(text);
    const std::size_t begin = filled - text.size();
    // The second half begins after the first line feed past the middle.
    std::size_t middle = filled;
    if (text.size() >= MinBytesToSplit) {
        const std::size_t feed = text.find('\n', text.size() / 2);
        if (feed != std::string_view::npos)
            middle = begin + feed + 1;
    }
    // Every line but the last ends in a line break: no more lines than
    // bytes. Room never written costs no memory, so it is not counted.
    const std::size_t mostLines = std::min(text.size() + 1, limits.lines);
    ResultTableBuilder builder;
    builder.reserve(mostLines, filled);
    ResultTableBuilder later;
    if (middle < filled)
        later.reserve(mostLines, filled - middle);

    std::exception_ptr laterFailed;
    std::thread laterHalf;
    if (middle < filled) {
        laterHalf = std::thread([&] {
            try {
                LineSink sink(later, nullptr, limits.lines);
                readPlainPart(buffer, middle, filled, encoding, sink);
            } catch (...) {
                laterFailed = std::current_exception();
            }
        });
    }
    std::exception_ptr failed;
    try {
        LineSink sink(builder, firstBlock, limits.lines);
        readPlainPart(buffer, begin, middle, encoding, sink);
    } catch (...) {
        failed = std::current_exception();
    }
    if (laterHalf.joinable())
        laterHalf.join();
    if (failed)
        std::rethrow_exception(failed);
    if (laterFailed)
        std::rethrow_exception(laterFailed);
    if (builder.lineCount() + later.lineCount() > limits.lines)
        throw TooManyLines();
    builder.append(std::move(later));
    return builder.finish();
}

LoadedResults readResultsFile(const std::string& path, const RatingLimits& limits,
                              const FirstBlock* firstBlock, const LoadedResults* previous) {
    // The file a save would extend, its links followed as the save follows
    // them, read as every reader here reads a file.
    std::optional<BoundedFile> opened;
    try {
        opened.emplace(path, limits.bytes);
    } catch (const FileReadRefused& refused) {
        return failed(problemOf(refused.why()), refused.what());
    }
    BoundedFile& file = *opened;
    const struct stat& info = file.info();

    if (previous && previous->table && previous->plainText &&
        static_cast<std::size_t>(info.st_size) > previous->plainText->size) {
        try {
            LoadedResults loaded;
            loaded.plainText.emplace();
            if (auto table = readAppendedLines(file, *previous->plainText, *previous->table, limits,
                                               *loaded.plainText)) {
                loaded.table = std::make_shared<const ResultTable>(std::move(*table));
                loaded.onlyAddedLinesRead = true;
                return loaded;
            }
        } catch (const TooManyLines&) {
            return failed(Problem::OverLimits, errors::FailedToLoadStream);
        } catch (const FileReadRefused& refused) {
            return failed(problemOf(refused.why()), refused.what());
        }
        if (::lseek(file.fd(), 0, SEEK_SET) != 0)
            return failed(Problem::Unreadable, errors::FailedToLoadStream);
    }

    // The file may grow while it is read (a program appending to it): read
    // to its end, up to the limit.
    PageBuffer buffer;
    std::size_t filled = 0;
    try {
        filled = file.readToEnd(limits.bytes, [&buffer](std::size_t size) {
            buffer.grow(size);
            return buffer.data();
        });
    } catch (const FileReadRefused& refused) {
        return failed(problemOf(refused.why()), refused.what());
    }
    const std::string_view bytes(buffer.data(), filled);
    if (isBinaryNotRating(bytes))
        return failed(Problem::NotARatingDocument, errors::FailedToLoadStream);

    try {
        LoadedResults loaded;
        if (isRichTextRating(bytes)) {
            loaded.table =
                std::make_shared<const ResultTable>(readRichText(bytes, limits, firstBlock));
        } else {
            // Taken before the reading gives the bytes back.
            loaded.plainText = plainTextReadOf(bytes);
            loaded.table = std::make_shared<const ResultTable>(
                readPlainText(buffer, filled, limits, firstBlock));
        }
        return loaded;
    } catch (const PlatformError& error) {
        // The reader refuses only a document of too many lines.
        return failed(Problem::OverLimits, error.what());
    } catch (const TooManyLines&) {
        return failed(Problem::OverLimits, errors::FailedToLoadStream);
    }
}

} // namespace

LoadedResults loadResultsFile(const std::string& path, const RatingLimits& limits,
                              const FirstBlock* firstBlock, const LoadedResults* previous) {
    // A machine short of memory shows a sentence too, never a crash of the
    // reading thread.
    try {
        return readResultsFile(path, limits, firstBlock, previous);
    } catch (const std::bad_alloc&) {
        return failed(Problem::Unreadable, "Out of memory");
    }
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
