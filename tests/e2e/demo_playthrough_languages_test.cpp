// Every screen of the demo that shows words, played in English and in German (LANGUAGE DE): the title,
// the options, the pause, game-over, controller-lost and end screens and a world's name banner each
// look different in the two languages where their words stand, because the German twin of each
// picture ("pause.de.png" beside "pause.png") is shown, and the HUD's labels are German too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::read_picture;
using test_support::rgba_picture;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

namespace fs = std::filesystem;

const std::string source_dir = VELMOOR_SOURCE_DIR;

// Sets the value line after `key` in the configuration's text (key and value lines end in CR LF or LF).
std::string with_setting(std::string config, const std::string& key, const std::string& value) {
    const size_t at = config.find(key + "\r\n") != std::string::npos ? config.find(key + "\r\n") : config.find(key + "\n");
    if (at == std::string::npos) return config + key + "\r\n" + value + "\r\n";
    const size_t value_at = config.find('\n', at) + 1;
    const size_t value_end = config.find_first_of("\r\n", value_at);
    return config.replace(value_at, value_end - value_at, value);
}

// A world in which eight hunting spiders stand around the player: the game is soon over.
const char* const deadly_world =
    "A test world: the player among hunting spiders.\r\nMAP OBJECTS: \r\n9\r\nWORLD_START:\r\n"
    "OFFSETX:\r\n0\r\nOFFSETY:\r\n0\r\nMAP_CAN_PAUSE\r\nYES\r\nMAP_USE_RESPAWN\r\nNO\r\nMAP_FIGHT\r\nYES\r\n";

std::string deadly_world_file() {
    std::string text = deadly_world;
    auto record = [&](const std::string& def, int x, int y, int layer, int w, int h) {
        text += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + def + "\r\nOBJECT_X:\r\n" + std::to_string(x) +
                "\r\nOBJECT_Y:\r\n" + std::to_string(y) + "\r\nOBJECTLAYER:\r\n" + std::to_string(layer) +
                "\r\nOBJECT_W:\r\n" + std::to_string(w) + "\r\nOBJECT_H:\r\n" + std::to_string(h) + "\r\n";
    };
    record("player.def", 600, 320, 20, 48, 64);
    for (int k = 0; k < 8; ++k) record("spider_evil.def", 520 + 60 * (k % 4), k < 4 ? 240 : 400, 10, 48, 48);
    return text;
}

// The demo's data as a tree of its own, in a language, with the configuration's `extra` settings and
// the deadly world beside the demo's worlds.
std::string demo_tree(const temp_dir& dir, const std::string& tag, const std::string& language,
                      const std::vector<std::pair<std::string, std::string>>& extra) {
    const fs::path root = dir.path() / ("demo_" + tag);
    const fs::path data = root / "data";
    fs::create_directories(data / "LOG");
    fs::create_directories(data / "ini");
    fs::create_directories(data / "worlds");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(source_dir) / "data")) {
        const std::string name = entry.path().filename().string();
        if (name != "LOG" && name != "ini" && name != "worlds") fs::create_directory_symlink(entry.path(), data / name);
    }
    for (const char* folder : {"ini", "worlds"})
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(source_dir) / "data" / folder))
            if (entry.path().filename() != "ini.ini") fs::create_symlink(entry.path(), data / folder / entry.path().filename());
    std::string config = with_setting(read_file(source_dir + "/data/ini/ini.ini"), "LANGUAGE", language);
    for (const auto& [key, value] : extra) config = with_setting(config, key, value);
    dir.write("demo_" + tag + "/data/ini/ini.ini", config);
    dir.write("demo_" + tag + "/data/worlds/deadly.worldmap", deadly_world_file());
    fs::create_symlink(fs::path(source_dir) / "velmoor.html", root / "velmoor.html");
    return root.string();
}

struct screen_case {
    const char* name;
    std::string world;                                       // --world, or "" for the title
    std::string script;                                      // the input
    int frames;
    int game_state;                                          // the state the screen is shown in
    std::vector<std::pair<std::string, std::string>> extra;  // settings
    int x0, y0, x1, y1;                                      // where its words stand
};

struct shown {
    rgba_picture shot;
    json dump;
    std::string output;
};

shown play(const temp_dir& dir, const screen_case& c, const std::string& language) {
    const std::string tag = std::string(c.name) + "_" + language;
    const std::string tree = demo_tree(dir, tag, language, c.extra);
    fs::create_directories(dir.path() / ("profile_" + tag));
    dir.write(tag + ".txt", c.script);
    const test_support::run_result run =
        run_velmoor("--headless --data '" + tree + "' --frames " + std::to_string(c.frames) +
                        (c.world.empty() ? "" : " --world " + c.world) + " --input '" + dir.file(tag + ".txt") +
                        "' --dump '" + (dir / (tag + ".json")) + "' --screenshot '" + (dir / (tag + ".png")) + "'",
                    dir.path().string(), dir / ("profile_" + tag));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return {read_picture(dir / (tag + ".png")), json::parse(read_file(dir / (tag + ".json")), nullptr, false), run.output};
}

// Pixels of the box whose colour differs clearly between the two frames.
int differing(const rgba_picture& a, const rgba_picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d += std::abs(a.at(x, y, ch) - b.at(x, y, ch));
            if (d > 60) ++n;
        }
    return n;
}

TEST(DemoPlaythroughLanguages, EveryScreenWithWordsIsGermanWithLanguageDe) {
    const std::string new_game = "6 key SPACE down\n7 key SPACE up\n";
    const screen_case cases[] = {
        {"title", "", "", 30, 3, {}, 200, 600, 1080, 700},
        {"options", "", "10 key O down\n11 key O up\n", 40, 15, {}, 120, 100, 1160, 620},
        {"pause", "", new_game + "200 key SPACE down\n201 key SPACE up\n", 215, 2, {}, 340, 300, 940, 420},
        {"game_over", "deadly.worldmap", "", 1500, 12, {}, 300, 240, 980, 480},
        {"controller_lost", "town.worldmap", "", 30, 17, {{"CONTROLLER_ONLY_MODE", "1"}}, 260, 240, 1020, 480},
        {"end", "endofworld.worldmap", "", 30, 16, {}, 260, 140, 1020, 700},
        {"world_banner", "", new_game, 40, 3, {}, 420, 40, 860, 136},
        {"hud_labels", "", new_game, 300, 3, {}, 80, 20, 380, 120},
    };
    temp_dir dir;
    for (const screen_case& c : cases) {
        SCOPED_TRACE(c.name);
        const shown english = play(dir, c, "EN");
        const shown german = play(dir, c, "DE");
        ASSERT_FALSE(english.dump.is_discarded());
        ASSERT_FALSE(german.dump.is_discarded());
        EXPECT_EQ(english.dump["game_state"], c.game_state);
        EXPECT_EQ(german.dump["game_state"], c.game_state);
        ASSERT_EQ(english.shot.w, 1280);
        ASSERT_EQ(german.shot.w, 1280);
        // Words in another language change a good share of their box; the rest of the frame is the same
        // game (the same world, the same moment).
        const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
        EXPECT_GT(differing(english.shot, german.shot, c.x0, c.y0, c.x1, c.y1), area / 200) << c.name;
        EXPECT_EQ(german.output.find("does not exist"), std::string::npos) << german.output;
    }
}

}  // namespace

// The options screen writes the controls in effect over its picture: a controls file that rebinds the
// axe shows its key and button in the axe's row, in both languages, and leaves the other controls' rows
// as they were.
TEST(DemoPlaythroughLanguages, TheOptionsScreenShowsThePlayersOwnControls) {
    const screen_case defaults = {"options", "", "10 key O down\n11 key O up\n", 40, 15, {}, 0, 0, 0, 0};
    screen_case rebound = defaults;
    rebound.name = "options_rebound";
    // Rows of options_screen.def: 24 pixels each from y 211; the keyboard column from x 520, the
    // controller column from x 840.
    const auto row = [](int r) { return 211 + 24 * r; };
    temp_dir dir;
    for (const std::string language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        dir.write("profile_options_rebound_" + language + "/config/velmoor/controls.conf",
                  "[keyboard]\nattack = Z\n[controller]\nattack = RIGHTSHOULDER\n");
        const shown before = play(dir, defaults, language);
        const shown after = play(dir, rebound, language);
        ASSERT_FALSE(after.dump.is_discarded());
        EXPECT_EQ(after.dump["game_state"], 15);
        EXPECT_NE(after.dump["input"]["controls_file"].get<std::string>().find("velmoor/controls.conf"),
                  std::string::npos);
        EXPECT_EQ(after.output.find("warning"), std::string::npos) << after.output;
        // The axe's row (the second), keyboard and controller column, and the controls file's row.
        EXPECT_GT(differing(before.shot, after.shot, 520, row(1), 830, row(2)), 10);
        EXPECT_GT(differing(before.shot, after.shot, 840, row(1), 1140, row(2)), 10);
        EXPECT_GT(differing(before.shot, after.shot, 520, row(15), 1140, row(16)), 10);
        // Walking, pausing and the rest of the controls are drawn as before.
        EXPECT_EQ(differing(before.shot, after.shot, 0, 0, 1280, row(1)), 0);
        EXPECT_EQ(differing(before.shot, after.shot, 0, row(2), 1280, row(15)), 0);
    }
}
