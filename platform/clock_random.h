// The millisecond tick count since system start, and the random number generator.
#pragma once

#include <cstdint>

namespace zortf {

// Milliseconds since the system started, wrapping at 2^32 like the 32-bit tick count.
uint32_t GetTickCount();
// Re-seeds the generator from the clock.
void Randomize();
// A number from 0 to range - 1 (range > 0).
int32_t Random(int32_t range);

}  // namespace zortf
