// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plimtok {

// One replay file: the rating line it backs and the recording of the game
// from start-up to the save that wrote that line. On disk:
//   "PLIMTOKR"                   8 bytes
//   format version, rules version  2 bytes each, low byte first
//   the line                     a length (variable-length number) and its bytes
//   the records                  format 1: a length and the records as they are;
//                                format 2: their length, then a length and the
//                                records squeezed by zlib
//   hash of the rule state at the save, then hash of all that came before
//                                8 bytes each, low byte first
// The format version comes right after the magic word so that any later
// format can still be told from a damaged file. The records squeeze to a
// third to two thirds of their size: an hour at ten keys a second takes about
// 50 KB below level 70.
struct ReplayFile {
    static constexpr std::string_view Magic = "PLIMTOKR";
    // Files the first release wrote, with the records as they are; still read.
    static constexpr std::uint16_t PlainRecordsVersion = 1;
    static constexpr std::uint16_t CurrentFormatVersion = 2;
    // More records than this is no recording the game made (an hour is a few
    // hundred kilobytes at most, sixty hours fit); a file claiming it is not
    // unpacked.
    static constexpr std::uint64_t MostRecordBytes = 16ULL << 20;
    // The largest file that can hold such records: a megabyte more holds
    // the header, a line of the longest name and what zlib adds to records
    // it cannot squeeze. A larger file is not read.
    static constexpr long long MostFileBytes =
        static_cast<long long>(MostRecordBytes) + (1LL << 20);

    std::uint16_t formatVersion = CurrentFormatVersion;
    std::uint16_t rulesVersion = 0;
    // The rating line as the game wrote it, UTF-8.
    std::string line;
    std::string records;
    std::uint64_t stateHash = 0;
};

// Always in the current format, whatever formatVersion says.
std::string encodeReplay(const ReplayFile& replay);

enum class ReplayReading {
    Read,
    // Not a replay at all, or one cut short or changed on disk.
    Damaged,
    // A replay of a format this program does not know; only the versions
    // were read.
    OtherFormat,
};

ReplayReading decodeReplay(std::string_view bytes, ReplayFile& into);

} // namespace plimtok
