// The real binary's --dump carries every group of the engine state with the values of the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::run_velmoor;
using test_support::temp_dir;

// Runs the binary headless for three frames on a one-object world, has it write its state to a
// JSON file, and parses that file back. The checks go from the presence of each group to single
// values that trace back to the command line, the configuration or the world file, and end with
// the one object record.
TEST(StateDumpGroups, TheBinaryDumpsEveryGroupWithTheRunsValues) {
    temp_dir tree;
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nGUI_FONT_SIZE\n14\nTICKS\n50\n");
    tree.write("data/worlds/town.worldmap",
               "WORLD_START:\nMAP_CAN_PAUSE\nNO\n"
               "NEXTELEMENT:\nOBJECTSOURCE:\nrock.def\nOBJECT_X:\n100\nOBJECT_Y:\n20\n");
    std::string dump_path = tree / "dump.json";
    auto r = run_velmoor("--headless --frames 3 --world town.worldmap --dump '" + dump_path + "'", tree.dir(),
                         tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    json dump = json::parse(read_file(dump_path));

    // The dump is a non-const json, so asking for a missing group inserts null instead of failing;
    // is_object() is what turns an absent group into a failure that prints its name.
    for (const char* group : {"options", "settings", "player_core", "screens", "run", "log", "random", "player",
                              "inventory", "spawning", "screen_message", "npc_text", "music", "fight", "transitions", "input",
                              "display", "pass", "snapshot", "world",
                              "frame"})
        EXPECT_TRUE(dump[group].is_object()) << group;
    EXPECT_EQ(dump["options"]["frames"], 3);
    EXPECT_EQ(dump["options"]["dump_path"], dump_path);
    EXPECT_EQ(dump["settings"]["gui_font_size"], 14.0);
    // The configuration says TICKS 50, yet 20 is expected, which matches 1000 / 50.
    EXPECT_EQ(dump["settings"]["ticks"], 20);
    EXPECT_EQ(dump["run"]["base_dir"], tree.dir());
    EXPECT_EQ(dump["run"]["current_world"], "town.worldmap");
    EXPECT_EQ(dump["world"]["switches"]["map_can_pause"], 0);
    EXPECT_EQ(dump["world"]["switches"]["gate_key"], "NOGATE");
    EXPECT_TRUE(dump["pass"].contains("sway"));
    EXPECT_TRUE(dump["snapshot"].contains("weapon_timeout_ms"));
    EXPECT_TRUE(dump["fight"]["xp_multiplier"].contains("multiplier"));

    // Stops here on an empty list, because the const lookups on rock below need a real record.
    ASSERT_EQ(dump["objects"].size(), 1u);
    const json& rock = dump["objects"][0];
    EXPECT_EQ(rock["source"], "data/gfx/rock.def");
    EXPECT_EQ(rock["x"], 100);
    EXPECT_EQ(rock["frames_default"].size(), 24u);
    EXPECT_EQ(rock["procedural_new_object"].size(), 10u);
    EXPECT_EQ(dump["world"]["objects"], 1);
}
