// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace plimtok {

// Memory of a mapping of its own, for the bytes of a large file: it grows
// without a copy where the kernel can move the pages, and the part already
// read can be given back while the rest is still being read, so a file's
// bytes and the table made of them are never both in memory whole.
class PageBuffer {
  public:
    PageBuffer() = default;
    // Throws std::bad_alloc when the system gives no memory.
    explicit PageBuffer(std::size_t size);
    ~PageBuffer();
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

    // To `size` bytes, the old ones kept. Throws std::bad_alloc.
    void grow(std::size_t size);
    // Gives back the whole pages inside [from, to): they read as zeros
    // afterwards. Safe to call from several threads for parts that do not
    // overlap.
    void release(std::size_t from, std::size_t to);
    // Gives back everything.
    void reset();

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace plimtok
