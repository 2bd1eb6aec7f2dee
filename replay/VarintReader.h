// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace plimtok {

// Reads what GameRecording and the replay file write, never past the end:
// every read says whether the bytes were there.
class VarintReader {
  public:
    // Keeps a view, not a copy: the bytes must outlive the reader and the texts it hands out.
    explicit VarintReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t position() const { return at_; }

    bool byte(std::uint8_t& value) {
        if (atEnd())
            return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }

    bool varint(std::uint64_t& value) {
        value = 0;
        // Seven bits a byte, lowest group first, the high bit set while more follow: 0xAC 0x02
        // gives 44 + (2 << 7) = 300. Ten bytes at most; a tenth that still has its high bit set
        // fails.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t part = 0;
            if (!byte(part))
                return false;
            value |= std::uint64_t{part & 0x7fu} << shift;
            if ((part & 0x80) == 0)
                return true;
        }
        return false;
    }

    // Lowest byte first: 0x34 0x12 reads as 0x1234. `bytes` must not exceed 8, the width of the
    // value.
    bool fixed(std::uint64_t& value, int bytes) {
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            std::uint8_t part = 0;
            if (!byte(part))
                return false;
            value |= std::uint64_t{part} << (8 * i);
        }
        return true;
    }

    bool text(std::string_view& value) {
        std::uint64_t length = 0;
        // Compared with what is left, not added to at_, so a huge length cannot wrap around.
        if (!varint(length) || length > bytes_.size() - at_)
            return false;
        value = bytes_.substr(at_, length);
        at_ += length;
        return true;
    }

    bool skipLiteral(std::string_view literal) {
        // Near the end substr gives a shorter piece, which differs from the literal; the position
        // then stays put.
        if (bytes_.substr(at_, literal.size()) != literal)
            return false;
        at_ += literal.size();
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace plimtok
