// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFile.h"

#include "Fnv1a.h"
#include "GameRecording.h"
#include "VarintReader.h"

namespace plimtok {

namespace {

void appendFixed(std::string& into, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        into.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

std::string encodeReplay(const ReplayFile& replay) {
    std::string bytes(ReplayFile::Magic);
    appendFixed(bytes, replay.formatVersion, 2);
    appendFixed(bytes, replay.rulesVersion, 2);
    appendText(bytes, replay.line);
    appendText(bytes, replay.records);
    appendFixed(bytes, replay.stateHash, 8);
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
    if (into.formatVersion != ReplayFile::CurrentFormatVersion)
        return ReplayReading::OtherFormat;

    std::string_view line;
    std::string_view records;
    std::uint64_t stateHash = 0;
    if (!in.text(line) || !in.text(records) || !in.fixed(stateHash, 8))
        return ReplayReading::Damaged;
    const std::size_t checkedLength = in.position();
    std::uint64_t checksum = 0;
    if (!in.fixed(checksum, 8) || !in.atEnd() || checksum != hashOf(bytes.substr(0, checkedLength)))
        return ReplayReading::Damaged;
    into.line.assign(line);
    into.records.assign(records);
    into.stateHash = stateHash;
    return ReplayReading::Read;
}

} // namespace plimtok
