// The demo played from the title to the end screen on the real data with the recorded script
// tests/e2e/demo_playthrough.txt (python3 -m tools.checks.record_playthrough records it anew after
// a change of the demo's worlds). One run to the end checks the end screen, the finished quests in the profile,
// the numbers at the end (five minutes of game time at least, level 3 or more) and a clean stderr; a dump and
// a screenshot a few passes after each recorded world entry (output lines added to a copy of the script) check
// the world there and that it shows, with the HUD's health bar where the player core puts it; a dump on the
// last pass of each leg checks that the leg did what the way on needs (the fight won, the gate open).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <filesystem>
#include <vector>

#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::read_picture;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

const std::string source_dir = VELMOOR_SOURCE_DIR;
const std::string script_path = source_dir + "/tests/e2e/demo_playthrough.txt";

// What the recorder wrote at the end of the script: the worlds passed, the last pass and the
// player's gold and level there.
struct recording {
    std::vector<std::pair<std::string, int>> worlds;  // world, pass at which it was seen first
    std::vector<int> last_steps;  // per world but the last: the pass before the last key pressed in it
    int end_pass = 0;
    int gold = -1;
    int level = -1;
};

recording read_recording() {
    recording r;
    std::istringstream in(read_file(script_path));
    std::string line;
    int last_down = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, tag;
        words >> hash >> tag;
        if (!hash.empty() && std::isdigit(static_cast<unsigned char>(hash[0])) && line.find(" down") != std::string::npos)
            last_down = std::stoi(hash);
        if (hash == "#" && tag == "in") r.last_steps.push_back(last_down - 1);
        if (hash != "#") continue;
        if (tag == "worlds:") {
            std::string w;
            while (words >> w) {
                if (w.back() == ',') w.pop_back();
                const size_t at = w.find('@');
                if (at != std::string::npos) r.worlds.emplace_back(w.substr(0, at), std::stoi(w.substr(at + 1)));
            }
        } else if (tag == "end:") {
            std::string key;
            words >> key >> r.end_pass >> key >> r.gold >> key >> r.level;
        }
    }
    return r;
}

// How many colours a grid of every 8th pixel shows: a blank or single-picture frame shows few.
size_t colours(const test_support::rgba_picture& shot) {
    std::set<int> seen;
    for (int y = 0; y < shot.h; y += 8)
        for (int x = 0; x < shot.w; x += 8) seen.insert((shot.at(x, y, 0) << 16) | (shot.at(x, y, 1) << 8) | shot.at(x, y, 2));
    return seen.size();
}

struct run_out {
    test_support::run_result result;
    json dump;
};

// The demo's data as a tree of its own: links to the repository's folders, but an empty log folder,
// so that the run's engine log is this run's alone.
std::string demo_tree(const temp_dir& dir) {
    namespace fs = std::filesystem;
    const fs::path root = dir.path() / "demo";
    fs::create_directories(root / "data" / "LOG");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(source_dir) / "data"))
        if (entry.path().filename() != "LOG") fs::create_directory_symlink(entry.path(), root / "data" / entry.path().filename());
    fs::create_symlink(fs::path(source_dir) / "velmoor.html", root / "velmoor.html");
    return root.string();
}

// Plays a copy of the script, with `extra` lines added, up to `frames` passes in a fresh profile,
// with a dump and a screenshot at the end.
run_out play(const temp_dir& dir, int frames, const std::string& extra) {
    std::filesystem::create_directories(dir.path() / "profile");
    dir.write("script.txt", read_file(script_path) + extra);
    run_out out;
    out.result = run_velmoor("--headless --data '" + demo_tree(dir) + "' --frames " + std::to_string(frames) +
                                 " --input '" + dir.file("script.txt") + "' --dump '" + (dir / "dump.json") +
                                 "' --screenshot '" + (dir / "shot.png") + "'",
                             dir.path().string(), dir / "profile");
    EXPECT_EQ(out.result.exit_code, 0) << out.result.output;
    out.dump = json::parse(read_file(dir / "dump.json"), nullptr, false);
    return out;
}

TEST(DemoPlaythrough, TheScriptPlaysFromTheTitleToTheEndScreen) {
    const recording rec = read_recording();
    ASSERT_GT(rec.end_pass, 0) << "no end line in " << script_path;
    const std::vector<std::string> journey = {
        "intro.worldmap",         "town.worldmap",         "0.worldmap",
        "dungeon_0_2.worldmap",   "dungeon_0_2_01.worldmap", "fen_road.worldmap",
        "swamptown.worldmap",     "swamp_power_up_house.worldmap", "swamptown_attack.worldmap",
        "swamptown_win.worldmap", "dark_temple.worldmap",  "temple_fire.worldmap",
        "temple_seals.worldmap",  "temple_brood.worldmap", "temple_roach.worldmap",
        "endofworld.worldmap"};
    std::vector<std::string> passed;
    for (const auto& w : rec.worlds) passed.push_back(w.first);
    ASSERT_EQ(passed, journey);

    // At least five minutes of game time (a pass is 16 ms of the headless clock).
    EXPECT_GE(rec.end_pass, 18000);
    EXPECT_GE(rec.level, 3);

    // A few passes into each playing world: its dump and its picture; on the last pass of each leg a dump.
    std::string legs;
    for (size_t k = 0; k < rec.worlds.size(); ++k) {
        const auto& [world, entered] = rec.worlds[k];
        legs += std::to_string(entered + 20) + " dump " + world + ".json\n" + std::to_string(entered + 20) +
                " screenshot " + world + ".png\n";
        // the step into the next world's door (or the last throw of a quest) is the leg's last key
        if (k + 1 < rec.worlds.size() && k + 1 < rec.last_steps.size())
            legs += std::to_string(rec.last_steps[k + 1]) + " dump leave_" + world + ".json\n";
    }
    temp_dir dir;
    const run_out end = play(dir, rec.end_pass, legs);
    ASSERT_FALSE(end.dump.is_discarded());
    EXPECT_EQ(end.dump["current_world"], "endofworld.worldmap");
    EXPECT_EQ(end.dump["game_state"], 16);
    EXPECT_EQ(end.dump["player"]["gold"], rec.gold);
    EXPECT_EQ(end.dump["player"]["level"], rec.level);
    EXPECT_EQ(end.result.output.find("does not exist"), std::string::npos) << end.result.output;
    EXPECT_EQ(end.result.output.find("placeholder"), std::string::npos) << end.result.output;
    EXPECT_EQ(end.result.output, "") << "a clean run prints nothing: no engine log entry, no platform warning";
    EXPECT_FALSE(std::filesystem::exists(dir / "demo/data/LOG/engine_log.txt"))
        << read_file(dir / "demo/data/LOG/engine_log.txt");
    EXPECT_GT(colours(read_picture(dir / "shot.png")), 20u);  // the end screen's picture

    // The attack's quest is done: its completion world is in the profile's finished-quests list.
    const std::string done =
        read_file(dir / ("profile/velmoor/" + end.dump["settings"]["questdonelist"].get<std::string>()));
    EXPECT_NE(done.find("swamptown_win.worldmap"), std::string::npos) << done;

    // Each leg on its last pass: still in its world, alive, and what blocks the way on is beaten or open.
    struct leg_check {
        const char* world;
        const char* definition;  // data/gfx/ file name of objects that must all be beaten or open (inactive)
    };
    const std::vector<leg_check> cleared = {
        {"0.worldmap", "spider_meadow.def"},          {"dungeon_0_2.worldmap", "iron_gate.def"},
        {"dungeon_0_2.worldmap", "spider_mother.def"}, {"fen_road.worldmap", "spider_mother_fen.def"},
        {"dark_temple.worldmap", "temple_spider.def"}, {"temple_seals.worldmap", "temple_gate_west.def"},
        {"temple_seals.worldmap", "temple_gate_east.def"}, {"temple_seals.worldmap", "temple_seal_key.def"},
        {"temple_brood.worldmap", "spider_mother_red.def"}, {"temple_roach.worldmap", "cockroach.def"},
        {"temple_roach.worldmap", "temple_gate_stairs.def"}, {"temple_roach.worldmap", "roach_key.def"}};
    ASSERT_EQ(rec.last_steps.size(), rec.worlds.size());
    for (size_t k = 1; k + 1 < rec.worlds.size(); ++k) {
        const std::string& world = rec.worlds[k].first;
        SCOPED_TRACE("leaving " + world);
        const json leave = json::parse(read_file(dir / ("leave_" + world + ".json")), nullptr, false);
        ASSERT_FALSE(leave.is_discarded());
        EXPECT_EQ(leave["current_world"], world);
        EXPECT_EQ(leave["game_state"], 3);
        EXPECT_GT(leave["player"]["hp"].get<double>(), 0.0);
        for (const leg_check& c : cleared) {
            if (world != c.world) continue;
            int placed = 0, standing = 0;
            for (const json& o : leave["objects"]) {
                if (o["source"] != std::string("data/gfx/") + c.definition) continue;
                ++placed;
                if (o["is_active"] == 1 && o["remove"] == 0) ++standing;
            }
            EXPECT_EQ(standing, 0) << c.definition << " (" << placed << " records)";
        }
        if (world == "temple_roach.worldmap") {
            EXPECT_LE(leave["quests"]["quests_remaining"].get<int>(), 0) << "the roach's quest is done";
        }
    }

    // Each playing world: that world, a picture that is not blank, the health bar.
    for (const auto& [world, entered] : rec.worlds) {
        if (world == "intro.worldmap" || world == "endofworld.worldmap") continue;  // no HUD there
        SCOPED_TRACE(world);
        const json leg = json::parse(read_file(dir / (world + ".json")), nullptr, false);
        ASSERT_FALSE(leg.is_discarded());
        EXPECT_EQ(leg["current_world"], world);
        const test_support::rgba_picture shot = read_picture(dir / (world + ".png"));
        ASSERT_GT(shot.w, 0);
        EXPECT_GT(colours(shot), 20u);
        const json& core = leg["player_core"];
        const test_support::rgba_picture bar = read_picture(core["player_health_bar"].get<std::string>());
        ASSERT_GT(bar.w, 4);
        // The bar is its picture squeezed to the share of hit points left; the picture keeps a clear
        // band at its top for the HP text: sample the middle of its painted rows, where the bar
        // reaches that far, at the texel drawn there.
        const int sample_x = 120;
        int top = 0, bottom = bar.h - 1;
        while (top < bar.h - 1 && bar.at(bar.w / 2, top, 3) == 0) ++top;
        while (bottom > top && bar.at(bar.w / 2, bottom, 3) == 0) --bottom;
        const int row = (top + bottom) / 2;
        const double ratio = leg["player"]["hp_ratio"].get<double>();
        if (ratio * bar.w > sample_x + 4) {
            const int x = core["player_health_bar_position_x"].get<int>() + sample_x;
            const int y = core["player_health_bar_position_y"].get<int>() + row;
            const int texel = std::min(bar.w - 1, static_cast<int>((sample_x + 0.5) / ratio));
            EXPECT_TRUE(test_support::pixel_is(
                shot, x, y, {bar.at(texel, row, 0), bar.at(texel, row, 1), bar.at(texel, row, 2)}, 8))
                << "hit points " << ratio;
        }
    }
}

}  // namespace
