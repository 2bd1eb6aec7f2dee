// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace plimtok {

// Asks the kernel to back the whole 2 MiB pages inside a large, not yet
// written block with huge pages: filling 128 MiB then takes 64 page faults
// instead of 32,768, which in a virtual machine cost more than the copying.
// A hint only; where the kernel has none to give, nothing changes.
void preferHugePages(void* block, std::size_t bytes);

} // namespace plimtok
