/*
 * Runs one instruction on the calling thread, guarded by a processor check made once.
 */
#include "musiclib/vector_state.h"

namespace quiltmark {

void clear_upper_vector_state()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx)
        asm volatile("vzeroupper");
#endif
}

} // namespace quiltmark
