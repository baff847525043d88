// Start values that the player core file gives and start-up then replaces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_support.h"

using json = nlohmann::json;

// PLAYER_START_XP and the multiplier's start value last only until the new-game values and the
// first step replace them; the core file's effect must not leak into the game.
TEST(StartValues, CoreFileStartValuesDoNotLast) {
    test_support::temp_dir tree;
    test_support::write_minimal_tree(tree, "PLAYER_SFX_INI\ndata/ini/player.ini\n");
    tree.write("data/ini/player.ini", "PLAYER_START_XP\n250\nXP_MULTIPLICATOR_START_VALUE\n4\n");
    const std::string dump = tree / "dump.json";
    test_support::run_result r =
        test_support::run_velmoor("--headless --frames 3 --dump '" + dump + "'", tree.dir(), tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    json d = json::parse(test_support::read_file(dump));
    EXPECT_EQ(d["player"]["xp_needed"], 100);
    EXPECT_EQ(d["player"]["hp"], 10);
}
