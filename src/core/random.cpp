// Lagged two-table generator: seeding, stepping and range scaling, fixed bit for bit.
#include "core/random.h"

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

uint32_t ror(uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

void step(uint32_t& a, uint32_t& b) {
    random_state& state = g.random;
    a = ror(state.b[state.i], 13) + state.b[state.j];
    b = ror(state.a[state.i], 5) + state.a[state.j];
    state.a[state.i] = a;
    state.b[state.i] = b;
    state.i = state.i == 0 ? 16 : state.i - 1;
    state.j = state.j == 0 ? 16 : state.j - 1;
}

}  // namespace

void random_seed(uint64_t seed) {
    random_state& state = g.random;
    uint32_t s = static_cast<uint32_t>(seed);
    for (int k = 0; k < 17; ++k) {
        state.b[k] = 1u - s * 0x53A9B4FBu;
        s = 1u - state.b[k] * 0x53A9B4FBu;
        state.a[k] = s;
    }
    state.i = 0;
    state.j = 10;
    state.seeded = true;
    uint32_t a, b;
    for (int k = 0; k < 31; ++k) step(a, b);
}

uint64_t random(uint64_t max) {
    // Drawn before any world load seeded it: seeded from the platform clock, as a load would.
    if (!g.random.seeded) random_seed(static_cast<uint32_t>(plat::clock_ms()));
    uint32_t a, b;
    step(a, b);
    uint64_t n = max + 1;
    uint64_t lo = n & 0xFFFFFFFFu;
    uint64_t hi = n >> 32;
    return ((lo * a) >> 32) + ((b * hi) >> 32) + uint64_t(a) * hi;
}

uint64_t random_between(uint64_t max, uint64_t min) {
    uint64_t lo = max < min ? max : min;
    return lo + random(max - lo);
}

uint64_t random_upto_rounded(double range) {
    const int64_t max = round_even(range);
    // The generator takes no negative bound; the draw still advances it.
    return random(max > 0 ? static_cast<uint64_t>(max) : 0);
}

uint64_t random_roll(int64_t range) { return random(range > 0 ? static_cast<uint64_t>(range) : 0); }

}  // namespace velmoor
