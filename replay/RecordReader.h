// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameRecording.h"
#include "VarintReader.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plimtok {

// One record of a recording, with its time since start-up.
struct Record {
    RecordKind kind = RecordKind::Key;
    std::uint8_t small = 0;
    std::uint32_t timeMs = 0;
    // Key: the key code. Ticks: how many.
    std::uint64_t number = 0;
    // Level entry, name, failure message.
    std::string text;
    char decimalSeparator = '.';
};

// A recording that cannot be read to its end.
class DamagedRecording : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a recording one record at a time.
class RecordReader {
  public:
    explicit RecordReader(std::string_view records);

    bool atEnd() const { return !hasNext_; }
    // The next record; only when not at the end.
    const Record& peek() const { return next_; }
    Record take();

  private:
    void readNext();

    VarintReader in_;
    Record next_;
    bool hasNext_ = false;
    std::uint32_t time_ = 0;
};

} // namespace plimtok
