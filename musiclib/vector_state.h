#pragma once
// libopenmpt's code uses SSE instructions without the AVX encoding. Where AVX
// code left the upper halves of a thread's vector registers in use (some of the
// code the windowing system runs does), each such instruction pays for merging
// them, and a new thread starts with the state of the thread that made it. In
// such a state a module's first load, which fills the engine's tables, took
// 80 ms instead of 12. Clearing the upper halves before the engine's work costs
// one instruction; on a processor without AVX nothing is done.
namespace quiltmark {

void clear_upper_vector_state();

} // namespace quiltmark
