// SPDX-License-Identifier: GPL-3.0-or-later
// The peak memory of saves into the largest rating files, against the size
// of the file: the files that used to be turned into documents the next save
// refused, and the largest files a save still writes. Each save runs in a
// process of its own, so each peak is its own.
//
//   SaveMemory <folder>    prints one row a file; the folder is left empty

#include "PlatformError.h"
#include "RatingLimits.h"
#include "SaveRating.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long long MiB = 1024LL * 1024;

// Written a line at a time, so making the file costs no memory.
void WriteLines(const std::string& path, const std::string& line, long long bytes) {
    std::ofstream out(path, std::ios::binary);
    for (long long written = 0; written + static_cast<long long>(line.size()) <= bytes;
         written += static_cast<long long>(line.size()))
        out << line;
}

// The game's own document of `lines` lines, as its saves write it.
void WriteOurDocument(const std::string& path, long long bytes) {
    std::ofstream out(path, std::ios::binary);
    const std::string header =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss"
        "\\fcharset204 Arial;}}\r\n\\viewkind4\\uc1\r\n";
    // "Имя:Игрок Дата:01.01.2024 не прошел, не жулил! Счет:1 Сложность:51"
    const std::string line =
        "\\pard\\plain\\f0\\uc1 \\'c8\\'ec\\'ff:\\'c8\\'e3\\'f0\\'ee\\'ea \\'c4\\'e0\\'f2\\'e0:"
        "01.01.2024 \\'ed\\'e5 \\'ef\\'f0\\'ee\\'f8\\'e5\\'eb, \\'ed\\'e5 \\'e6\\'f3\\'eb\\'e8"
        "\\'eb! \\'d1\\'f7\\'e5\\'f2:1 \\'d1\\'eb\\'ee\\'e6\\'ed\\'ee\\'f1\\'f2\\'fc:51\\par\r\n";
    out << header;
    for (long long written = static_cast<long long>(header.size()) + 3;
         written + static_cast<long long>(line.size()) <= bytes;
         written += static_cast<long long>(line.size()))
        out << line;
    out << "}\r\n";
}

long long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

void Row(const std::string& folder, const char* name,
         const std::function<void(std::string)>& make) {
    const std::string path = folder + "/Rating.dat";
    make(path);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const double fileMiB = static_cast<double>(in.tellg()) / MiB;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string result = "saved";
        try {
            plimtok::SaveRating(path, "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:400");
        } catch (const plimtok::PlatformError& error) {
            result = error.what();
        }
        std::ifstream after(path, std::ios::binary | std::ios::ate);
        const double peakMiB = static_cast<double>(PeakResidentKiB()) / 1024;
        std::printf("| %-40s | %7.1f MiB | %-21s | %7.1f MiB | %7.1f MiB | %4.1f x |\n", name,
                    fileMiB, result.c_str(), static_cast<double>(after.tellg()) / MiB, peakMiB,
                    peakMiB / fileMiB);
        std::fflush(stdout);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    ::unlink(path.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: SaveMemory <empty folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const plimtok::RatingLimits limits;
    std::printf("limits: %lld MiB, %zu lines\n", limits.bytes / MiB, limits.lines);
    std::printf("| file | size | save | size after | peak memory | peak / file |\n"
                "| --- | --- | --- | --- | --- | --- |\n");
    // "a\n" x 2,000,000: as many lines as the limit.
    Row(folder, "2,000,000 short plain lines",
        [](const std::string& path) { WriteLines(path, "a\n", 4'000'000); });
    // Windows-1251 Cyrillic: each byte is four in the document written.
    const std::string cyrillic = std::string(98, '\xC8') + "\r\n";
    Row(folder, "40 MB of Cyrillic plain text",
        [&](const std::string& path) { WriteLines(path, cyrillic, 40'000'000); });
    Row(folder, "30 MiB of Cyrillic plain text",
        [&](const std::string& path) { WriteLines(path, cyrillic, 30 * MiB); });
    const std::string control = std::string(98, '\x01') + "\r\n";
    Row(folder, "127 MB of control bytes",
        [&](const std::string& path) { WriteLines(path, control, 127'000'000); });
    Row(folder, "the game's own document just under 128 MiB",
        [&](const std::string& path) { WriteOurDocument(path, limits.bytes - 1024); });
    return 0;
}
