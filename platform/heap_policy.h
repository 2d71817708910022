#pragma once
// How the C library's allocator serves this program over hours of use, and how
// its large blocks are brought into memory. What follows is glibc's and Linux's;
// on Windows, whose heap serves large blocks from the system anyway, only the
// release of free pages does something (the C runtime's heap compaction).
#include <cstddef>

namespace quiltmark {

// Large blocks (skin pictures are hundreds of kB each, and every skin switch
// frees one set and allocates another) always come straight from the system
// and go back to it when freed. The C library otherwise raises its threshold
// for that after the first such block is freed; from then on pictures are
// carved from the main heap, which fragments and keeps growing. Call first
// thing in main().
void keep_large_blocks_out_of_the_heap();

// Gives the pages of freed memory inside the heap back to the system. A skin
// switch frees and allocates many small blocks; what it leaves free between
// blocks still in use would otherwise stay resident. Cheap (a walk over the
// free lists); call after such a burst, not in a loop.
void release_free_heap_pages();

// Maps every page of [data, data + bytes) ready for writing in one system call,
// rather than one page fault at each page's first touch. Meant for large blocks
// about to be filled at once (decoded pictures, files read whole): on a virtual
// machine a page fault can cost 10 to 20 microseconds, a few milliseconds for
// one window's skin. The contents stay as they are; where the kernel cannot do
// it (before Linux 5.14), nothing happens.
void prefault_for_writing(void* data, std::size_t bytes);

} // namespace quiltmark
