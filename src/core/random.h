// The one seeded pseudo-random generator behind every random decision of the engine.
#pragma once

#include <cstdint>

#include "core/core_state.h"

namespace velmoor {

// Seeds the generator with the low 32 bits of seed. Stored seeds must reproduce the same worlds,
// so the sequence is fixed bit for bit.
void random_seed(uint64_t seed);
// Uniform integer from 0 to max, both ends included. Every call advances the state by one step.
uint64_t random(uint64_t max);
// lo + random(max - lo) with lo the smaller of max and min; with min above max it returns max.
uint64_t random_between(uint64_t max, uint64_t min);
// A random whole number from 0 to round(range), ties to even; a range below 0 draws from 0 to 0.
uint64_t random_upto_rounded(double range);
// A roll of 0..range for a definition's chance value, drawn even for a range of 0 or below (from
// 0 to 0), so that the generator's sequence stays the same whatever the data says.
uint64_t random_roll(int64_t range);

}  // namespace velmoor
