// The one seeded pseudo-random generator behind every random decision of the engine.
#pragma once

#include <cstdint>

namespace velmoor {

struct random_state {
    int32_t i = 0;          // first lag index, 0..16
    int32_t j = 10;         // second lag index, 0..16
    uint32_t a[17] = {};    // first word table
    uint32_t b[17] = {};    // second word table
    bool seeded = false;    // false until the first seeding
};

// Seeds the generator with the low 32 bits of seed. Stored seeds must reproduce the same worlds,
// so the sequence is fixed bit for bit.
void random_seed(uint64_t seed);
// Uniform integer from 0 to max, both ends included. Every call advances the state by one step.
uint64_t random(uint64_t max);
// lo + random(max - lo) with lo the smaller of max and min; with min above max it returns max.
uint64_t random_between(uint64_t max, uint64_t min);
// The generator state, for tests and for saving nothing else needs.
random_state& random_generator();

}  // namespace velmoor
