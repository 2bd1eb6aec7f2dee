// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordReader.h"

#include <iterator>

namespace plimtok {

// Decodes a recording one record ahead of its caller. The constructor and each take() read the
// following record into next_, so atEnd() and peek() only look at what is already decoded. Damage
// therefore throws from the constructor or from the take() of the record before it, and that
// earlier record is then not handed over. Times are stored as differences and summed up in time_.
RecordReader::RecordReader(std::string_view records) : in_(records) {
    readNext();
}

Record RecordReader::take() {
    Record taken = std::move(next_);
    readNext();
    return taken;
}

void RecordReader::readNext() {
    // Field by field: a fresh Record a record costs a tenth of a replay's reading.
    next_.number = 0;
    next_.text.clear();
    next_.decimalSeparator = '.';
    if (in_.atEnd()) {
        hasNext_ = false;
        return;
    }
    hasNext_ = true;
    std::uint8_t header = 0;
    std::uint64_t delta = 0;
    if (!in_.byte(header) || !in_.varint(delta))
        throw DamagedRecording("a record is cut short");
    // The top three bits of the header are the kind and the low five are the small value: 0x45
    // gives kind 2 and small 5.
    next_.kind = static_cast<RecordKind>(header >> 5);
    next_.small = header & 0x1f;
    time_ += static_cast<std::uint32_t>(delta) * TimeStepMs;
    next_.timeMs = time_;

    std::string_view text;
    bool whole = true;
    switch (next_.kind) {
    case RecordKind::Key:
        if (next_.small < std::size(RecordedKeys))
            next_.number = static_cast<std::uint64_t>(RecordedKeys[next_.small]);
        else if (next_.small == OtherKeySmall)
            whole = in_.varint(next_.number);
        else
            whole = false;
        break;
    case RecordKind::Ticks:
        // Short runs store the count less one, so small 0 is one tick. A count written out in full
        // must be one the short form cannot hold. No run is empty, which ReplayRun::step relies on
        // when it subtracts one.
        if (next_.small == LongRunSmall)
            whole = in_.varint(next_.number) && next_.number > LongRunSmall;
        else
            next_.number = next_.small + 1u;
        break;
    case RecordKind::Command:
        whole = next_.small <= static_cast<std::uint8_t>(RecordedCommand::ShowHelp);
        break;
    case RecordKind::LevelEntry: {
        std::uint8_t separator = 0;
        whole = in_.byte(separator) && in_.text(text);
        next_.decimalSeparator = static_cast<char>(separator);
        break;
    }
    case RecordKind::Answer:
        whole = next_.small <= static_cast<std::uint8_t>(BoxAnswer::Saved);
        break;
    case RecordKind::Name:
        whole = in_.text(text);
        break;
    case RecordKind::Failure:
        whole = next_.small <= static_cast<std::uint8_t>(HostCall::SaveRating) && in_.text(text);
        break;
    case RecordKind::PictureSet:
        whole = next_.small < PictureSets;
        break;
    default:
        whole = false;
        break;
    }
    if (!whole)
        throw DamagedRecording("a record cannot be read");
    next_.text.assign(text);
}

} // namespace plimtok
