// Fights: the experience multiplier drops once its time has passed.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/fights.h"

using namespace velmoor;

TEST(Fights, MultiplierExpiresStrictlyAfterItsDeadline) {
    reset_engine_state();
    ASSERT_TRUE(plat::start_headless(8, 8));
    while (plat::clock_ms() < 100) plat::begin_pass();
    const int32_t now = plat::clock_ms();
    struct { int32_t until; float expected; } cases[] = {
        {0, 0},          // the start value goes with the first step
        {now - 1, 0},
        {now, 3},        // a deadline counts as reached only when the clock is later
        {now + 500, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.until);
        g.fight.xp_multiplier.multiplier = 3;
        g.fight.xp_multiplier.multiplier_until = c.until;
        expire_multiplier();
        EXPECT_EQ(g.fight.xp_multiplier.multiplier, c.expected);
    }
    plat::shutdown();
}
