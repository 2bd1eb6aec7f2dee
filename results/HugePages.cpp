// SPDX-License-Identifier: GPL-3.0-or-later
#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace plimtok {

void preferHugePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} * 1024 * 1024;
    if (block == nullptr)
        return;
    // Whole huge pages only: the part of the block from its first 2 MiB
    // boundary to its last.
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t skip = (HugePage - begin % HugePage) % HugePage;
    if (bytes <= skip)
        return;
    const std::size_t whole = (bytes - skip) / HugePage * HugePage;
    if (whole > 0)
        ::madvise(static_cast<char*>(block) + skip, whole, MADV_HUGEPAGE);
}

} // namespace plimtok
