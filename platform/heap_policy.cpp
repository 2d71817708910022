#include "platform/heap_policy.h"

#include <malloc.h>

namespace {
constexpr int kLargeBlockBytes = 128 * 1024; // the C library's own starting value
}

void keep_large_blocks_out_of_the_heap()
{
    // Setting the threshold at all is what keeps it from moving.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void release_free_heap_pages() { malloc_trim(0); }
