// SPDX-License-Identifier: GPL-3.0-or-later
// The rating file against its targets: appending one line to a file of
// 10,000 lines under 30 ms, reading at 100 MB/s or more. The append includes
// syncing the file to disk; BM_DiskSyncFloor shows what the disk alone
// costs for a document of that size.

#include "PlainTextReader.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "RtfWriter.h"
#include "SaveRating.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <iconv.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using plimtok::writeRtfDocument;

constexpr int Lines = 10'000;

std::vector<std::string> ratingLines() {
    std::vector<std::string> lines;
    lines.reserve(Lines);
    for (int i = 0; i < Lines; ++i)
        lines.push_back(plimtok::formatRatingLine(
            {"Игрок " + std::to_string(i), "05.03.2024 07:08:09", i % 2 != 0,
             static_cast<std::int16_t>(200 + i % 5000), static_cast<std::uint8_t>(51 + i % 200)}));
    return lines;
}

std::string toCp1251(const std::string& utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("not Windows-1251 text");
    out.resize(out.size() - outLeft);
    return out;
}

std::string plainTextDocument() {
    std::string text;
    for (const std::string& line : ratingLines())
        text += line + "\r\n";
    return toCp1251(text);
}

// The same lines as a word processor writes them: every run in a group of
// its own, with the formatting repeated.
std::string wordStyleDocument() {
    const std::string rtf = writeRtfDocument(ratingLines());
    std::string body = rtf.substr(rtf.find("\\fs20 ") + 6);
    std::string document =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New "
        "Roman;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n\\pard\\plain ";
    std::size_t start = 0;
    for (std::size_t end; (end = body.find("\\par\r\n", start)) != std::string::npos;
         start = end + 6) {
        document += "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f0\\lang1049\\insrsid7091286 ";
        document += body.substr(start, end - start);
        document += "\\par }\r\n";
    }
    return document + "}\r\n";
}

// The same lines as LibreOffice and AbiWord write Cyrillic: each letter a
// Unicode escape with a Windows-1251 fallback, every run in a group of its
// own with the formatting repeated.
std::string unicodeEscapedDocument() {
    std::string document =
        "{\\rtf1\\ansi\\deff3\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
        "Roman;}{\\f3\\fswiss\\fprq2\\fcharset204 Liberation "
        "Sans;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "\r\n\\uc1\r\n";
    for (const std::string& line : ratingLines()) {
        document += "\\pard\\plain \\s0\\widctlpar\\ltrpar\\loch\\f3\\fs24\\lang1049{\\rtlch "
                    "\\ltrch\\loch\\f3\\fs24\\lang1049 ";
        const std::string cp1251 = toCp1251(line);
        for (const unsigned char byte : cp1251) {
            if (byte < 0x80) {
                document += static_cast<char>(byte);
                continue;
            }
            // The lines' letters are all Windows-1251 0xC0..0xFF, U+0410..U+044F.
            if (byte < 0xC0)
                throw std::runtime_error("a letter this benchmark does not write");
            const int code = 0x410 + (byte - 0xC0);
            static constexpr char Hex[] = "0123456789abcdef";
            document += "\\u" + std::to_string(code) + "\\'" + Hex[byte >> 4] + Hex[byte & 0xF];
        }
        document += "}\r\n\\par ";
    }
    return document + "}\r\n";
}

// Written and synced, as a rating file is between games: a file left dirty
// would have its flush charged to the next save's sync.
void writeSyncedFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        throw std::runtime_error("cannot write " + path);
    ::close(fd);
}

void BM_AppendOneLineToTenThousand(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Rating.dat").toStdString();
    const std::string document = writeRtfDocument(ratingLines());
    const std::string line =
        "Имя:Вася Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:400 Сложность:60";
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        writeSyncedFile(path, document);
        state.ResumeTiming();
        plimtok::SaveRating(path, line);
    }
    state.SetLabel(std::to_string(document.size() / 1024) + " KiB file");
}
BENCHMARK(BM_AppendOneLineToTenThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing the same number of bytes beside the file, syncing and renaming:
// the part of an append that belongs to the disk.
void BM_DiskSyncFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Rating.dat").toStdString();
    const std::string temporary = path + ".new";
    const std::string document = writeRtfDocument(ratingLines());
    for ([[maybe_unused]] auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            state.SkipWithError("cannot create the copy");
            break;
        }
        benchmark::DoNotOptimize(::write(fd, document.data(), document.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), path.c_str());
    }
}
BENCHMARK(BM_DiskSyncFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void readBench(benchmark::State& state, const std::string& document) {
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(plimtok::readRatingLines(document));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

void BM_ReadOurRtf(benchmark::State& state) {
    readBench(state, writeRtfDocument(ratingLines()));
}
BENCHMARK(BM_ReadOurRtf)->Unit(benchmark::kMillisecond);

void BM_ReadWordStyleRtf(benchmark::State& state) {
    readBench(state, wordStyleDocument());
}
BENCHMARK(BM_ReadWordStyleRtf)->Unit(benchmark::kMillisecond);

// At least half as fast as our own document, in lines a second: the same
// lines, as word processors write them.
void BM_ReadUnicodeEscapedRtf(benchmark::State& state) {
    readBench(state, unicodeEscapedDocument());
}
BENCHMARK(BM_ReadUnicodeEscapedRtf)->Unit(benchmark::kMillisecond);

void BM_ReadPlainText(benchmark::State& state) {
    readBench(state, plainTextDocument());
}
BENCHMARK(BM_ReadPlainText)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state) {
    const std::vector<std::string> lines = ratingLines();
    std::size_t bytes = 0;
    for ([[maybe_unused]] auto _ : state) {
        const std::string document = writeRtfDocument(lines);
        bytes += document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
