// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFile.h"

#include "Fnv1a.h"
#include "GameRecording.h"
#include "VarintReader.h"

#include <zlib.h>

#include <stdexcept>

namespace plimtok {

namespace {

// Turns a replay into the bytes of its file and back. Encoding appends the fields in order and
// closes with a hash of everything before it; decoding walks the same order. The versions are
// judged first, then the layout and the checksum, and only then are the records unpacked. The
// target's versions are set on the way, but its other fields count only when the result is Read.
void appendFixed(std::string& into, std::uint64_t value, int bytes) {
    // Shifts out the lowest byte first: 0x0102 in two bytes becomes 02 01.
    for (int i = 0; i < bytes; ++i)
        into.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string squeezed(std::string_view records) {
    // compressBound gives the largest size the result can have. compress2 then replaces length
    // with the real size, and the string is cut to it below.
    uLongf length = compressBound(records.size());
    std::string out(length, '\0');
    // zlib's default level: its best squeezes an hour's records no smaller
    // and takes half as long again (about 8 ms for an hour at ten keys a second).
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(records.data()), records.size(),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::length_error("the records cannot be squeezed");
    out.resize(length);
    return out;
}

// The records a squeezed block unpacks to, exactly `length` bytes of them and
// nothing left over; false for anything else.
bool unsqueeze(std::string_view block, std::uint64_t length, std::string& records) {
    if (length > ReplayFile::MostRecordBytes)
        return false;
    // One byte more than promised, so a block that unpacks to more shows it.
    records.resize(length + 1);
    uLongf produced = records.size();
    uLong consumed = block.size();
    // Both lengths are written back. If 100 bytes were promised, the buffer holds 101: a block of
    // 101 bytes succeeds but shows produced as 101, and a longer one fails for lack of room. A
    // consumed count below the block's size means bytes were left over after the packed data.
    const int result = uncompress2(reinterpret_cast<Bytef*>(records.data()), &produced,
                                   reinterpret_cast<const Bytef*>(block.data()), &consumed);
    if (result != Z_OK || produced != length || consumed != block.size())
        return false;
    records.resize(length);
    return true;
}

} // namespace

std::string encodeReplay(const ReplayFile& replay) {
    std::string bytes(ReplayFile::Magic);
    appendFixed(bytes, ReplayFile::CurrentFormatVersion, 2);
    appendFixed(bytes, replay.rulesVersion, 2);
    appendText(bytes, replay.line);
    // The unpacked length goes ahead of the squeezed block, because the decoder sizes its buffer
    // from it.
    appendVarint(bytes, replay.records.size());
    appendText(bytes, squeezed(replay.records));
    appendFixed(bytes, replay.stateHash, 8);
    // The hash is worked out before appendFixed runs, so it does not cover itself.
    appendFixed(bytes, hashOf(bytes), 8);
    return bytes;
}

ReplayReading decodeReplay(std::string_view bytes, ReplayFile& into) {
    VarintReader in(bytes);
    if (!in.skipLiteral(ReplayFile::Magic))
        return ReplayReading::Damaged;
    std::uint64_t formatVersion = 0;
    std::uint64_t rulesVersion = 0;
    if (!in.fixed(formatVersion, 2) || !in.fixed(rulesVersion, 2))
        return ReplayReading::Damaged;
    into.formatVersion = static_cast<std::uint16_t>(formatVersion);
    into.rulesVersion = static_cast<std::uint16_t>(rulesVersion);
    const bool squeezedRecords = into.formatVersion == ReplayFile::CurrentFormatVersion;
    if (!squeezedRecords && into.formatVersion != ReplayFile::PlainRecordsVersion)
        return ReplayReading::OtherFormat;

    std::string_view line;
    std::uint64_t recordBytes = 0;
    std::string_view records;
    std::uint64_t stateHash = 0;
    if (!in.text(line) || (squeezedRecords && !in.varint(recordBytes)) || !in.text(records) ||
        !in.fixed(stateHash, 8))
        return ReplayReading::Damaged;
    const std::size_t checkedLength = in.position();
    std::uint64_t checksum = 0;
    if (!in.fixed(checksum, 8) || !in.atEnd() || checksum != hashOf(bytes.substr(0, checkedLength)))
        return ReplayReading::Damaged;
    if (squeezedRecords) {
        if (!unsqueeze(records, recordBytes, into.records))
            return ReplayReading::Damaged;
    } else {
        // The same bound as for squeezed records: the first format's
        // records are no more than any recording the game made.
        if (records.size() > ReplayFile::MostRecordBytes)
            return ReplayReading::Damaged;
        into.records.assign(records);
    }
    into.line.assign(line);
    into.stateHash = stateHash;
    return ReplayReading::Read;
}

} // namespace plimtok
