// The seeded generator reproduces its sequences bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

using namespace velmoor;

namespace {
std::vector<uint64_t> draws(uint64_t seed, int count, uint64_t max) {
    // The generator is one shared state, so seeding here makes each list start at the first draw.
    // It also leaves that state moved on by count draws.
    random_seed(seed);
    std::vector<uint64_t> out;
    for (int k = 0; k < count; ++k) out.push_back(random(max));
    return out;
}
}  // namespace

TEST(Random, KnownSequences) {
    // A max is inclusive: 1 gives both 0 and 1. Seed 1's first draw over the full 32-bit range
    // fits its 72 by scaling: 3099668639 * 100 / 2^32 is 72.17.
    struct { uint64_t seed; uint64_t max; std::vector<uint64_t> expected; } cases[] = {
        {1, 99, {72, 18, 60, 91, 0, 12, 50, 29}},
        {2, 99, {89, 51, 52, 41, 70, 61}},
        {1000, 99, {33, 52, 79, 56, 34, 43}},
        {7, 1, {1, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
        {1, 4294967295ull, {3099668639ull}},
        // Only the low 32 bits of the seed count.
        {(1ull << 32) + 1, 99, {72, 18, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draws(c.seed, static_cast<int>(c.expected.size()), c.max), c.expected) << "seed " << c.seed;
}

TEST(Random, ADrawWithMaxZeroStillAdvances) {
    random_seed(1);
    EXPECT_EQ(random(0), 0u);
    // 18 is seed 1's second number, so the draw above used up the 72.
    EXPECT_EQ(random(99), 18u);
}

TEST(Random, BetweenUsesTheSmallerBound) {
    random_seed(1);
    EXPECT_EQ(random_between(10, 20), 10u);  // a draw with max 0 is still made
    EXPECT_EQ(random(99), 18u);
    random_seed(1);
    uint64_t expected = 10 + draws(1, 1, 10)[0];
    // draws() has reseeded and taken a number, so the seed must be set again.
    random_seed(1);
    EXPECT_EQ(random_between(20, 10), expected);
}

TEST(Random, LargeRangesStayInBounds) {
    random_seed(99);
    for (uint64_t max : {uint64_t(1) << 40, ~uint64_t(0) >> 1, uint64_t(12345678901ull)})
        for (int k = 0; k < 1000; ++k) ASSERT_LE(random(max), max);
}
