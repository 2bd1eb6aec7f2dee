// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>

namespace plimtok::server {

// The replays this server has found in the table or committed to it, by
// their hashes: a replay sent again is looked up before it is played, any
// other goes straight to a verifier, which spares every new upload a round
// trip to the database. The memory is bounded and lossy both ways, and
// either loss is harmless: a replay forgotten (another hash took its slot,
// another server stored it, the server restarted) is played again and its
// commit finds the row already there, the same answer a look-up gives; a
// slot that matches wrongly (one chance in 2^64) costs one look-up that
// finds nothing. Safe from any thread.
class StoredReplays {
  public:
    static constexpr std::size_t DefaultSlots = std::size_t{1} << 18;

    explicit StoredReplays(std::size_t slotCount = DefaultSlots);

    // hashHex: the replay's SHA-256 as hex digits (sha256Hex).
    void remember(const QByteArray& hashHex);
    bool mayBeStored(const QByteArray& hashHex) const;

  private:
    std::atomic<std::uint64_t>& slotOf(std::uint64_t tag) const;

    std::size_t slotCount_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> slots_;
};

} // namespace plimtok::server
