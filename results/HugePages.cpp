// SPDX-License-Identifier: GPL-3.0-or-later
#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace plimtok {

void PreferHugePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(HugePage - 1);
    if (block == nullptr || last <= first)
        return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace plimtok
