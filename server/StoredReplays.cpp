// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredReplays.h"

namespace plimtok::server {

namespace {

// The first 64 bits of the hash; zero marks an empty slot, so a hash that
// begins with 64 zero bits is kept as one that begins with a one.
std::uint64_t tagOf(const QByteArray& hashHex) {
    bool ok = false;
    const std::uint64_t tag = hashHex.left(16).toULongLong(&ok, 16);
    return ok && tag != 0 ? tag : 1;
}

} // namespace

StoredReplays::StoredReplays(std::size_t slotCount)
    : slotCount_(slotCount > 0 ? slotCount : 1),
      slots_(std::make_unique<std::atomic<std::uint64_t>[]>(slotCount_)) {}

std::atomic<std::uint64_t>& StoredReplays::slotOf(std::uint64_t tag) const {
    return slots_[tag % slotCount_];
}

void StoredReplays::remember(const QByteArray& hashHex) {
    const std::uint64_t tag = tagOf(hashHex);
    slotOf(tag).store(tag, std::memory_order_relaxed);
}

bool StoredReplays::mayBeStored(const QByteArray& hashHex) const {
    const std::uint64_t tag = tagOf(hashHex);
    return slotOf(tag).load(std::memory_order_relaxed) == tag;
}

} // namespace plimtok::server
