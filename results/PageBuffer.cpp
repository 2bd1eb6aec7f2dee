// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageBuffer.h"

#include "HugePages.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace plimtok {

// Holds one private anonymous mapping, with size_ as the mapped length that mremap and munmap
// need. Growing may move the block, so pointers taken from data() must be fetched again.
PageBuffer::PageBuffer(std::size_t size) {
    grow(size);
}

PageBuffer::~PageBuffer() {
    reset();
}

void PageBuffer::grow(std::size_t size) {
    if (size <= size_)
        return;
    void* block = data_ == nullptr ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                   : ::mremap(data_, size_, size, MREMAP_MAYMOVE);
    // Thrown before the members change: a failed mremap leaves the old block mapped and still
    // owned here.
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(block);
    size_ = size;
    preferHugePages(data_, size_);
}

void PageBuffer::release(std::size_t from, std::size_t to) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down: with 4096-byte pages, [100, 9000) gives back [4096,
    // 8192).
    from = (from + page - 1) / page * page;
    to = to / page * page;
    if (data_ != nullptr && from < to && to <= size_)
        ::madvise(data_ + from, to - from, MADV_DONTNEED);
}

void PageBuffer::reset() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace plimtok
