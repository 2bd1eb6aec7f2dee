// SPDX-License-Identifier: GPL-3.0-or-later
// The results window on the largest rating files the reader takes, for
// bench/run.sh (under Xvfb):
//
//   ResultsDriver --write-rtf FILE     the game's own rich text, just under 128 MiB
//   ResultsDriver --write-plain FILE   Windows-1251 plain text, just under
//                                      2,000,000 lines and 128 MiB
//   ResultsDriver --started NS --change save|append FILE
//       opens the window on FILE and prints, as "name=value" words: the
//       milliseconds from NS (CLOCK_MONOTONIC nanoseconds, taken just before
//       this program was started) to the first rows painted (those of the
//       file's first lines) and to all rows painted; the sort by
//       each column, from the header's change to the rows painted; the
//       reload after one more line is added by the game's own save (in a
//       process of its own, so its memory is not counted here) or appended
//       in place as another program would; and the peak resident memory.
#include "ProcessMemory.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "ResultColumn.h"
#include "ResultsViewModel.h"
#include "ResultsWindow.h"
#include "RtfWriter.h"
#include "SaveRating.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QTableView>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace plimtok;

namespace {

constexpr long long MiB = 1024LL * 1024;
constexpr long long ByteLimit = 128 * MiB;
constexpr std::size_t LineLimit = 2'000'000;
// Room for the lines the reload measurement adds.
constexpr long long Headroom = 64LL * 1024;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// A family's or a class's results over two years: 1,000 players, the dates
// and times of the Russian locale, scores around the final victory's 200.
class ResultMaker {
  public:
    std::string next(bool withTime) {
        const int player = static_cast<int>(random_() % 1000);
        const QDate day = QDate(2024, 1, 1).addDays(static_cast<qint64>(random_() % 730));
        QString when = day.toString("dd.MM.yyyy");
        if (withTime)
            when += QTime::fromMSecsSinceStartOfDay(static_cast<int>(random_() % 86'400) * 1000)
                        .toString(" HH:mm:ss");
        const std::string name = (withTime ? "Игрок " : "") + std::to_string(player);
        const std::string date = when.toStdString();
        const bool passed = random_() % 3 != 0;
        const auto score = static_cast<std::int16_t>(static_cast<int>(random_() % 500) - 100);
        const auto level = static_cast<std::uint8_t>(51 + random_() % 30);
        return formatRatingLine({name, date, passed, score, level});
    }

  private:
    // NOLINTNEXTLINE(bugprone-random-generator-seed): the same files in every run
    std::mt19937 random_{20261215};
};

void writeRtf(const char* file) {
    ResultMaker maker;
    std::vector<std::string> lines;
    lines.reserve(10'000);
    // A sample tells the size of a line; then the last lines are trimmed
    // until the document fits.
    for (int i = 0; i < 10'000; ++i)
        lines.push_back(maker.next(true));
    const double perLine = static_cast<double>(rtfDocumentSize(lines)) / 10'000.0;
    const auto count =
        static_cast<std::size_t>(static_cast<double>(ByteLimit - Headroom) / perLine);
    while (lines.size() < count)
        lines.push_back(maker.next(true));
    while (static_cast<long long>(rtfDocumentSize(lines)) > ByteLimit - Headroom)
        lines.resize(lines.size() - 1000);
    std::ofstream out(file, std::ios::binary);
    writeRtfDocumentTo(lines, [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    std::printf("lines=%zu bytes=%lld\n", lines.size(), static_cast<long long>(out.tellp()));
}

// Windows-1251: ASCII as it is, the Cyrillic letters from 0xC0 on.
std::string cp1251(const std::string& utf8) {
    std::string bytes;
    for (const QChar c : QString::fromStdString(utf8)) {
        if (c.unicode() < 0x80)
            bytes += static_cast<char>(c.unicode());
        else if (c.unicode() >= 0x410 && c.unicode() <= 0x44F)
            bytes += static_cast<char>(0xC0 + (c.unicode() - 0x410));
        else if (c.unicode() == 0x401)
            bytes += '\xA8';
        else if (c.unicode() == 0x451)
            bytes += '\xB8';
        else
            bytes += '?';
    }
    return bytes;
}

// Two million short lines do not fit 128 MiB with the time of day: most go
// without it, as a result saved at exactly midnight does.
void writePlain(const char* file) {
    ResultMaker maker;
    std::ofstream out(file, std::ios::binary);
    long long bytes = 0;
    std::size_t lines = 0;
    while (lines < LineLimit - 1000) {
        const std::string line = cp1251(maker.next(lines % 8 == 0)) + "\n";
        if (bytes + static_cast<long long>(line.size()) > ByteLimit - Headroom)
            break;
        out << line;
        bytes += static_cast<long long>(line.size());
        ++lines;
    }
    std::printf("lines=%zu bytes=%lld\n", lines, bytes);
}

std::string addedLine() {
    return formatRatingLine({"Новенький", "15.12.2026 23:59:59", true, 399, 70});
}

void appendInPlace(const char* file) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << cp1251(addedLine()) << "\n";
}

// Until `done` holds, and then until everything it asked for is painted.
template <typename Done> void runUntil(QWidget& window, Done&& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    QCoreApplication::processEvents();
}

int measure(std::int64_t started, const QString& change, const char* file, int argc, char* argv[]) {
    QApplication application(argc, argv);
    ResultsWindow window(QString::fromLocal8Bit(file));
    int reloads = 0;
    QObject::connect(&window, &ResultsWindow::reloaded, [&reloads] { ++reloads; });
    window.show();
    // The first rows: those of the file's first lines, shown while the rest
    // is read.
    runUntil(window, [&] { return window.shownResults().rowCount() > 0 || reloads > 0; });
    const double firstRowsMs = static_cast<double>(monotonicNs() - started) / 1e6;
    const int firstRows = window.shownResults().rowCount();
    runUntil(window, [&] { return reloads > 0; });
    const double allRowsMs = static_cast<double>(monotonicNs() - started) / 1e6;
    const int rows = window.shownResults().rowCount();
    if (rows == 0) {
        std::fprintf(stderr, "no rows: %s\n", qPrintable(window.message()->text()));
        return 1;
    }
    std::printf("first_rows_ms=%.1f first_rows=%d all_rows_ms=%.1f rows=%d", firstRowsMs, firstRows,
                allRowsMs, rows);

    QHeaderView* header = window.table()->horizontalHeader();
    for (int column = 0; column < ResultColumnCount; ++column) {
        const std::int64_t before = monotonicNs();
        header->setSortIndicator(column, Qt::AscendingOrder);
        window.table()->viewport()->repaint();
        QCoreApplication::processEvents();
        std::printf(" sort_ms_%d=%.1f", column, static_cast<double>(monotonicNs() - before) / 1e6);
    }

    const std::int64_t changeStarted = monotonicNs();
    QProcess changer;
    changer.start(QCoreApplication::applicationFilePath(),
                  {change == "save" ? "--save-one" : "--append-one", file});
    if (!changer.waitForFinished(120'000) || changer.exitCode() != 0) {
        std::fprintf(stderr, "the %s failed: %s\n", qPrintable(change),
                     changer.readAllStandardError().constData());
        return 1;
    }
    const std::int64_t changed = monotonicNs();
    const int reloadsBefore = reloads;
    runUntil(window, [&] { return reloads > reloadsBefore; });
    if (window.fileResults().rowCount() != rows + 1) {
        std::fprintf(stderr, "the reload shows %d results, not %d\n",
                     window.fileResults().rowCount(), rows + 1);
        return 1;
    }
    struct stat info {};
    ::stat(file, &info);
    std::printf(" change_ms=%.1f reload_ms=%.1f peak_rss_kb=%ld file_bytes=%lld\n",
                static_cast<double>(changed - changeStarted) / 1e6,
                static_cast<double>(monotonicNs() - changed) / 1e6, bench::peakResidentKilobytes(),
                static_cast<long long>(info.st_size));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--write-rtf") == 0) {
        writeRtf(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-plain") == 0) {
        writePlain(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--save-one") == 0) {
        SaveRating(argv[2], addedLine());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--append-one") == 0) {
        appendInPlace(argv[2]);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "--started") == 0 &&
        std::strcmp(argv[3], "--change") == 0)
        return measure(std::stoll(argv[2]), argv[4], argv[5], argc, argv);
    std::fprintf(stderr, "usage: see the top of ResultsDriver.cpp\n");
    return 2;
}
