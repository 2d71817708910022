#include "platform/heap_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quiltmark {

namespace {
constexpr int kLargeBlockBytes = 128 * 1024; // the C library's own starting value
}

void keep_large_blocks_out_of_the_heap()
{
    // Setting the threshold at all is what keeps it from moving.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void release_free_heap_pages() { malloc_trim(0); }

void prefault_for_writing(void* data, std::size_t bytes)
{
    if (data == nullptr || bytes == 0)
        return;
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    // The pages at either end may hold neighbouring blocks: mapping them in
    // changes nothing for those. A failure only leaves the faults to come.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

} // namespace quiltmark
