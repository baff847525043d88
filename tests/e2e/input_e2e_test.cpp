// The real binary acts on scripted keys and controller buttons: pause and resume, the save chord,
// the attack cool-down, the end keys and a pad pulled out until the next detection.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/game_fixture.h"
#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::temp_dir;

namespace {

// A town with a player that fires "shot.def" with a cool-down of 100 ms, and a title world.
void write_fixture(const temp_dir& tree) {
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nSHOW_GUI_TEXT\n0\nENTRYPOINT\ntown.worldmap\n");
    test_support::write_picture(tree / "data/gfx/hero.png", 8, 8, {255, 0, 0});
    test_support::write_picture(tree / "data/gfx/shot.png", 4, 4, {0, 0, 255});
    tree.write("data/gfx/hero.def",
               "object_file#\nhero\nobject_type#\npng\nobject_internal_name.\n#PLAYER\nobject_is_player.\n1\n"
               "object_use_indexer.\n1\nobject_weapon_create_paths_ai42.\nshot.def\nobject_weapon_timeout.\n100\n");
    tree.write("data/gfx/shot.def", "object_file#\nshot\nobject_type#\npng\nobject_internal_name.\n#SHOT\n");
    tree.write("data/worlds/town.worldmap", "WORLD_START:\nNEXTELEMENT:\nOBJECTSOURCE:\nhero.def\nOBJECT_X:\n20\n"
                                            "OBJECT_Y:\n20\nOBJECT_W:\n8\nOBJECT_H:\n8\n");
}

struct run_case {
    const char* name;
    const char* world;
    const char* script;
    int frames;
    int game_state;
    int keyboard_code;         // the last keyboard read; -1: not checked
    int controller_connected;  // -1: not checked
};

using outcome = test_support::scripted_outcome;

outcome run_script(const temp_dir& tree, const std::string& world, const std::string& script, int frames) {
    return test_support::run_scripted(tree, world, script, frames);
}

}  // namespace

TEST(InputE2e, ScriptedKeysAndButtonsActOnTheGame) {
    temp_dir tree;
    write_fixture(tree);
    const run_case cases[] = {
        {"Space pauses", "town.worldmap", "2 key SPACE down\n3 key SPACE up\n", 4, 2, 20, -1},
        {"A resumes once released", "town.worldmap", "2 key SPACE down\n3 key SPACE up\n5 key A down\n", 6, 2, 20, -1},
        {"pause and resume", "town.worldmap", "2 key SPACE down\n3 key SPACE up\n5 key A down\n6 key A up\n", 7, 3,
         20, -1},
        {"Ctrl+S saves", "town.worldmap", "2 key LCTRL down\n3 key S down\n5 key S up\n", 5, 3, 18, -1},
        {"S alone does nothing", "town.worldmap", "3 key S down\n5 key S up\n", 5, 3, 20, -1},
        {"the pad's D-pad right pauses", "town.worldmap", "3 button 8 down\n", 4, 2, -1, 1},
        {"the pad's Start does nothing", "town.worldmap", "3 button 9 down\n", 4, 3, -1, 1},
        {"the pad's A resumes while held", "town.worldmap", "3 button 8 down\n4 button 8 up\n4 button 1 down\n", 5, 3,
         -1, 1},
        // Pulled out, the pad still counts until the next detection, which a reload brings.
        {"unplugged pad until detection", "town.worldmap", "1 button 1 down\n2 button 1 up\n3 controller disconnect\n",
         6, 3, -1, 1},
        {"unplugged pad after a reload", "town.worldmap",
         "1 button 1 down\n2 button 1 up\n3 controller disconnect\n4 key LCTRL down\n4 key N down\n5 key N up\n", 7, 3,
         -1, 0},
        {"options from the title", "intro.worldmap", "2 key O down\n3 key O up\n", 5, 15, -1, -1},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.name);
        const outcome o = run_script(tree, c.world, c.script, c.frames);
        ASSERT_EQ(o.run.exit_code, 0) << o.run.output;
        ASSERT_FALSE(o.dump.is_null());
        EXPECT_EQ(o.dump["game_state"], c.game_state);
        if (c.keyboard_code >= 0) {
            EXPECT_EQ(o.dump["input"]["keyboard_code"], c.keyboard_code);
        }
        if (c.controller_connected >= 0) {
            EXPECT_EQ(o.dump["input"]["controller_connected"], c.controller_connected);
        }
    }
}

TEST(InputE2e, HoldingXStartsOneCooldownAtATime) {
    temp_dir tree;
    write_fixture(tree);
    // X held from pass 3 (51 ms) to the end at pass 20 (340 ms). With 100 ms between attacks and a
    // pass every 17 ms, attacks start at 51, 153 and 255 ms: the last cool-down ends at 355 ms.
    const outcome o = run_script(tree, "town.worldmap", "1 key RIGHT down\n3 key X down\n", 20);
    ASSERT_EQ(o.run.exit_code, 0) << o.run.output;
    EXPECT_EQ(o.dump["input"]["weapon_ready_at"], 355);
    int shots = 0;
    for (const json& object : o.dump["objects"])
        if (object["source"] == "data/gfx/shot.def") ++shots;
    // At most one shot per cool-down (none while the player faces no direction).
    EXPECT_LE(shots, 3);
}

TEST(InputE2e, EndKeysEndTheRunAtOnceAndQuittingShowsTheDonationPage) {
    temp_dir tree;
    write_fixture(tree);
    // Ctrl+E ends at pass 4; the pause at pass 8 never comes.
    outcome o = run_script(tree, "town.worldmap", "2 key LCTRL down\n3 key E down\n4 key E up\n7 key SPACE down\n"
                                                  "8 key SPACE up\n", 50);
    ASSERT_EQ(o.run.exit_code, 0) << o.run.output;
    EXPECT_EQ(o.dump["game_state"], 3);
    EXPECT_EQ(o.dump["input"]["end_request"], 1);
    EXPECT_EQ(o.run.output.find("open document:"), std::string::npos);

    // Y on the title screen quits through the donation page.
    o = run_script(tree, "intro.worldmap", "2 key Y down\n3 key Y up\n7 key SPACE down\n8 key SPACE up\n", 50);
    ASSERT_EQ(o.run.exit_code, 0) << o.run.output;
    EXPECT_EQ(o.dump["input"]["end_request"], 2);
    const size_t opened = o.run.output.find("open document: ");
    ASSERT_NE(opened, std::string::npos) << o.run.output;
    EXPECT_EQ(o.run.output.substr(opened, o.run.output.find('\n', opened) - opened).ends_with("/velmoor.html"), true)
        << o.run.output;
    EXPECT_EQ(o.dump["current_world"], "intro.worldmap");
}

TEST(InputE2e, ScriptOutputLinesWriteBesideTheScriptAfterTheirPass) {
    temp_dir tree;
    write_fixture(tree);
    // The last pass has its outputs too, the same as the run's own; a line past the end writes nothing.
    tree.write("input.txt", "2 dump out/two.json\n6 screenshot six.png\n6 dump six.json\n9 dump nine.json\n");
    const test_support::run_result run = test_support::run_velmoor(
        "--headless --frames 6 --world town.worldmap --input '" + tree.file("input.txt") + "' --dump '" +
            (tree / "end.json") + "' --screenshot '" + (tree / "end.png") + "'",
        tree.dir(), tree / "profile");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("cannot write the dump"), std::string::npos) << "out/ does not exist";
    EXPECT_EQ(read_file(tree / "six.json"), read_file(tree / "end.json"));
    EXPECT_EQ(read_file(tree / "six.png"), read_file(tree / "end.png"));
    EXPECT_FALSE(std::filesystem::exists(tree / "nine.json"));

    std::filesystem::create_directories(tree / "out");
    run_script(tree, "town.worldmap", "2 dump out/two.json\n", 6);
    EXPECT_EQ(json::parse(read_file(tree / "out/two.json"))["frame"]["next_step_at"], 2 * 17 + 16);
}
