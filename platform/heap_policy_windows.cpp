#include "platform/heap_policy.h"

#include <malloc.h>

namespace quiltmark {

// The Windows heap serves large blocks straight from the system already, and
// has no threshold that moves.
void keep_large_blocks_out_of_the_heap() { }

void release_free_heap_pages() { _heapmin(); }

// Windows has no call that maps pages ready for writing: they fault in as ever.
void prefault_for_writing(void*, std::size_t) { }

} // namespace quiltmark
