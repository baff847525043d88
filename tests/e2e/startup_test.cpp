// The real binary, headless, from start-up through world loading to the end of the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/pictures.h"
#include "support/test_support.h"

using test_support::read_file;
using test_support::run_velmoor;
using test_support::temp_dir;
using test_support::write_minimal_tree;
using json = nlohmann::json;

namespace {

// Runs the binary headless in the tree and returns the dump (null when none was written).
json run_and_dump(const temp_dir& tree, const std::string& args, test_support::run_result* result = nullptr) {
    std::string dump = tree / "dump.json";
    test_support::run_result r =
        run_velmoor("--headless --frames 3 --dump '" + dump + "' " + args, tree.dir(), tree / "profile");
    if (result) *result = r;
    std::string text = read_file(dump);
    if (text.empty()) return json();
    return json::parse(text);
}

}  // namespace

TEST(Startup, LoadsTheIntroWorldAndRunsTheRequestedPasses) {
    temp_dir tree;
    write_minimal_tree(tree, "BUTTERFLYEFFECT\n7\n");
    test_support::run_result r;
    json dump = run_and_dump(tree, "", &r);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(dump["current_world"], "intro.worldmap");
    EXPECT_EQ(dump["next_world"], "intro.worldmap");
    EXPECT_EQ(dump["game_state"], 3);
    EXPECT_EQ(dump["hud_enabled"], 0);
    EXPECT_EQ(dump["world_ready"], 1);
    EXPECT_EQ(dump["settings"]["engine_internal_screen_w"], 64);
    // The data directory and its key were set up in the profile given to the run.
    EXPECT_FALSE(read_file(tree / "profile/velmoor/KEY").empty());
    EXPECT_GT(dump["scramble_key"].get<double>(), 0.0);
    // No OS warning, no keyboard error and no error notice on a normal start.
    EXPECT_EQ(r.output.find("message box"), std::string::npos) << r.output;
}

TEST(Startup, WorldNamesCompareCaseSensitively) {
    temp_dir tree;
    write_minimal_tree(tree);
    tree.write("data/worlds/town.worldmap", "");
    tree.write("data/worlds/zz_last.worldmap", "");
    struct { const char* world; const char* loaded; int hud; } cases[] = {
        {"town.worldmap", "town.worldmap", 1},
        {"intro.worldmap", "intro.worldmap", 0},
    };
    for (const auto& c : cases) {
        json dump = run_and_dump(tree, std::string("--world ") + c.world);
        ASSERT_FALSE(dump.is_null()) << c.world;
        EXPECT_EQ(dump["current_world"], c.loaded);
        EXPECT_EQ(dump["loaded_world_entry"], c.loaded);
        EXPECT_EQ(dump["hud_enabled"], c.hud);
        EXPECT_EQ(dump["world_list"].size(), 3u);
    }
    // --world with a name the list does not hold (letter case counts) ends the run with exit
    // code 2 and the closest names, rather than showing another world.
    test_support::run_result r;
    run_and_dump(tree, "--world TOWN.worldmap", &r);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("velmoor: error: no world \"TOWN.worldmap\" in the world list (data/worlds/*.worldmap); "
                            "the closest: town.worldmap"),
              std::string::npos)
        << r.output;
}

TEST(Startup, DoubleClickPausesOutsideTheIntroOnly) {
    temp_dir tree;
    write_minimal_tree(tree);
    tree.write("data/worlds/town.worldmap", "");
    tree.write("click.txt", "2 window dblclick\n");
    std::string script = "--input '" + (tree / "click.txt") + "' ";
    EXPECT_EQ(run_and_dump(tree, script)["game_state"], 3);
    EXPECT_EQ(run_and_dump(tree, script + "--world town.worldmap")["game_state"], 2);
}

// Only the boot screen and the required game-over picture are read at start-up; a missing pause
// picture is reported when the pause screen first shows, and the pause question is skipped then.
TEST(Startup, ScreenPicturesAreReadWhenFirstShown) {
    temp_dir tree;
    write_minimal_tree(tree, "GFXPAUSE\ndata/gfx/no_pause.png\nNO_CONTROLLER\ndata/gfx/no_pad.png\n"
                             "GFXLOAD\ndata/gfx/loading.png\nDIALOG_BANNER\ndata/gfx/banner.png\n");
    tree.write("data/worlds/town.worldmap", "");
    test_support::write_picture(tree / "data/gfx/loading.png", 2, 2, test_support::colour{0, 0, 255});
    test_support::write_picture(tree / "data/gfx/banner.png", 2, 2, test_support::colour{0, 0, 255});
    tree.write("click.txt", "2 window dblclick\n");
    const std::string pause_warning = "platform: picture " + (tree / "data/gfx/no_pause.png") + " cannot be loaded";
    for (bool paused : {false, true}) {
        const std::string args = "--world town.worldmap" + (paused ? " --input '" + (tree / "click.txt") + "'" : "");
        SCOPED_TRACE(args);
        test_support::run_result r;
        json dump = run_and_dump(tree, args, &r);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const json& screens = dump["screens"];
        EXPECT_EQ(screens["pause"]["file"], tree / "data/gfx/no_pause.png");
        EXPECT_EQ(screens["pause"]["tried"], paused ? 1 : 0);
        EXPECT_EQ(r.output.find(pause_warning) != std::string::npos, paused) << r.output;
        EXPECT_EQ(dump["run"]["pause_graphic_loaded"], 0);
        EXPECT_EQ(dump["game_state"], paused ? 2 : 3);
        // The loading picture shows at every world load; the banner and the controller picture
        // have not been shown, so neither is read nor reported.
        EXPECT_GT(screens["loading"]["sprite"], 0);
        EXPECT_EQ(dump["run"]["loading_graphic_loaded"], 1);
        EXPECT_EQ(screens["dialog_banner"]["tried"], 0);
        EXPECT_EQ(screens["no_controller"]["tried"], 0);
        EXPECT_EQ(r.output.find("no_pad.png"), std::string::npos) << r.output;
        EXPECT_GT(screens["game_over"]["sprite"], 0);
    }
}

// The question alone does not say what is missing: stderr names it, and the run fails.
TEST(Startup, MissingDataIsNamedAndEndsWithAFailure) {
    struct { const char* config; const char* named; } cases[] = {
        {"GFXGAMEOVER\ndata/gfx/none.png\n", "missing data: @data/gfx/none.png\n"},
        {"WORLD_MAP\n*.nothing\n", "missing data: @data/worlds/*.nothing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        temp_dir tree;
        write_minimal_tree(tree, c.config);
        test_support::run_result r;
        json dump = run_and_dump(tree, "", &r);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.output.find("MISSING DATA"), std::string::npos) << r.output;
        std::string named = c.named;
        named.replace(named.find('@'), 1, tree.dir());
        EXPECT_NE(r.output.find(named), std::string::npos) << r.output;
    }
    // Without any configuration file the screen is 1 x 1, nothing loads, and the file is named.
    temp_dir empty;
    test_support::run_result r = run_velmoor("--headless --frames 2 --data '" + empty.dir() + "'", empty.dir(),
                                             empty / "profile");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("MISSING DATA"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("missing data: " + empty.dir() + "data/ini/ini.ini\n"), std::string::npos) << r.output;
}

TEST(Startup, AbsurdConfigurationFilesNeverCrash) {
    std::string binary;
    for (int k = 0; k < 20000; ++k) binary.push_back(static_cast<char>((k * 131 + 7) & 0xFF));
    const std::string huge(100000, 'Z');
    const std::string cases[] = {
        "",
        binary,
        "\xEF\xBB\xBF" "ENGINE_INTERNAL_SCREEN_W\n64\n",
        "\n\n\n\nENGINE_INTERNAL_SCREEN_W\n\n64\n",
        huge + "\n" + huge + "\nTICKS\n" + std::string(300, '9') + "\n",
        "ENGINE_INTERNAL_SCREEN_W\n99999999999999999999999999999\nENGINE_INTERNAL_SCREEN_H\n-5\n",
        "OSVERSION\nWIN10\nSHOW_DEBUG\nYES\nBUTTERFLYEFFECT\n-1\nOBJECT_LIMIT\n$FFFFFFFFFFFFFFFFFFFF\n",
    };
    for (const std::string& config : cases) {
        temp_dir tree;
        write_minimal_tree(tree);
        tree.write("data/ini/ini.ini", config + "\nGFXGAMEOVER\ndata/gfx/gameover.png\nWORLD_SOURCE\ndata/worlds/\n"
                                                "WORLD_MAP\n*.worldmap\n");
        test_support::run_result r = run_velmoor("--headless --frames 2", tree.dir(), tree / "profile");
        // A shifted pair can hide the required picture: a missing-data end is fine, a crash is not.
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.exit_code << "\n" << r.output.substr(0, 500);
    }
}

TEST(Startup, CommandLineErrorsPrintUsageAndExitTwo) {
    temp_dir tree;
    write_minimal_tree(tree);
    tree.write("bad_script.txt", "1 key NOSUCHKEY down\n");
    const std::string cases[] = {
        "--frames", "--frames abc", "--frames -3", "--bogus", "--data", "--world",
        "--data /no/such/folder/anywhere", "--headless --input '" + (tree / "bad_script.txt") + "'",
        "--headless --input /no/such/script.txt",
    };
    for (const std::string& args : cases) {
        test_support::run_result r = run_velmoor(args, tree.dir(), tree / "profile");
        EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: velmoor"), std::string::npos) << args << "\n" << r.output;
    }
}

TEST(Startup, ScreenshotShowsTheBootScreen) {
    temp_dir tree;
    write_minimal_tree(tree, "BOOTSCREEN\ndata/gfx/boot.png\nQUALITY\nFAST\n");
    // A 2 x 2 picture zoomed to the 64 x 48 screen with point sampling: four solid quarters.
    std::vector<uint8_t> boot = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    test_support::write_picture_rgba(tree / "data/gfx/boot.png", 2, 2, boot);
    std::string shot = tree / "shot.png";
    test_support::run_result r =
        run_velmoor("--headless --frames 0 --screenshot '" + shot + "'", tree.dir(), tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const test_support::rgba_picture pic = test_support::read_picture(shot);
    ASSERT_EQ(pic.w, 64);
    ASSERT_EQ(pic.h, 48);
    EXPECT_TRUE(test_support::pixel_is(pic, 5, 5, {255, 0, 0}));
    EXPECT_TRUE(test_support::pixel_is(pic, 60, 5, {0, 255, 0}));
    EXPECT_TRUE(test_support::pixel_is(pic, 5, 44, {0, 0, 255}));
    EXPECT_TRUE(test_support::pixel_is(pic, 60, 44, {255, 255, 255}));
}
