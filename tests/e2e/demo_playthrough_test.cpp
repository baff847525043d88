// The demo played from the title to the end screen on the real data with the recorded script
// tests/e2e/demo_playthrough.txt (tools/record_playthrough.py records it anew after a change of
// the demo's worlds). One run to the end checks the journey: the worlds in order (every world load
// starts its song, and the headless sound log keeps the pass), the finished quest in the profile,
// the numbers at the end and a clean stderr. Short runs to a few passes after each world load
// check that each world shows, with the HUD's health bar where the player core puts it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
    std::vector<std::string> worlds;
    int end_pass = 0;
    int gold = -1;
    int level = -1;
};

recording read_recording() {
    recording r;
    std::istringstream in(read_file(script_path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, tag;
        words >> hash >> tag;
        if (hash != "#") continue;
        if (tag == "worlds:") {
            std::string w;
            while (words >> w) r.worlds.push_back(w.substr(0, w.find('@')));
        } else if (tag == "end:") {
            std::string key;
            words >> key >> r.end_pass >> key >> r.gold >> key >> r.level;
        }
    }
    return r;
}

// The song a world file names (WORLD_GLOBAL_SOUND's value line).
std::string world_song(const std::string& world) {
    std::istringstream in(read_file(source_dir + "/data/worlds/" + world));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "WORLD_GLOBAL_SOUND") {
            std::getline(in, line);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
    }
    return "";
}

std::string file_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

struct run_out {
    test_support::run_result result;
    json dump;
};

// Plays the script up to `frames` passes in a fresh profile, with a dump and a screenshot.
run_out play(const temp_dir& dir, int frames) {
    std::filesystem::create_directories(dir.path() / "profile");
    run_out out;
    out.result = run_velmoor("--headless --data '" + source_dir + "' --frames " + std::to_string(frames) +
                                 " --input '" + script_path + "' --dump '" + (dir / "dump.json") +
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
        "intro.worldmap",        "town.worldmap",     "0.worldmap",
        "swamptown.worldmap",    "swamp_house.worldmap", "swamptown_attack.worldmap",
        "swamptown_win.worldmap", "dark_temple.worldmap", "endofworld.worldmap"};
    ASSERT_EQ(rec.worlds, journey);

    temp_dir dir;
    const run_out end = play(dir, rec.end_pass);
    ASSERT_FALSE(end.dump.is_discarded());
    EXPECT_EQ(end.dump["current_world"], "endofworld.worldmap");
    EXPECT_EQ(end.dump["game_state"], 16);
    EXPECT_EQ(end.dump["player"]["gold"], rec.gold);
    EXPECT_EQ(end.dump["player"]["level"], rec.level);
    EXPECT_EQ(end.result.output.find("does not exist"), std::string::npos) << end.result.output;
    EXPECT_EQ(end.result.output.find("placeholder"), std::string::npos) << end.result.output;

    // The attack's quest is in the finished-quests list of the profile.
    const std::string done = read_file(dir / ("profile/velmoor/" + end.dump["settings"]["questdonelist"].get<std::string>()));
    EXPECT_NE(done.find("swamptown_attack.worldmap"), std::string::npos) << done;

    // Every world load starts the world's song: the songs started, in order, are the journey's.
    std::set<std::string> songs;
    std::vector<std::string> expected;
    for (const std::string& w : journey) {
        songs.insert(world_song(w));
        expected.push_back(world_song(w));
    }
    std::vector<std::pair<std::string, int>> started;  // song, pass
    for (const json& e : end.dump["sound"]["sound_log"]) {
        const std::string song = file_name(e["file"].get<std::string>());
        if (e["action"] == "loop" && songs.count(song)) started.emplace_back(song, e["pass"].get<int>());
    }
    // The title world's song is started at start-up and again at its load; the first load counts.
    std::vector<std::string> loads;
    for (size_t i = 0; i < started.size(); ++i)
        if (!(i > 0 && started[i].second == started[i - 1].second + 1 && started[i].first == started[i - 1].first &&
              started[i].first == expected.front()))
            loads.push_back(started[i].first);
    EXPECT_EQ(loads, expected);

    // A few passes into each playing world: a picture that is not blank, with the HUD's health bar.
    int world_index = 0;
    for (size_t i = 0; i < started.size() && world_index < static_cast<int>(journey.size()); ++i) {
        if (i > 0 && started[i].first == started[i - 1].first && started[i].second == started[i - 1].second + 1)
            continue;
        const std::string& world = journey[world_index++];
        if (world == "intro.worldmap" || world == "endofworld.worldmap") continue;  // the end run covers those
        SCOPED_TRACE(world);
        temp_dir leg_dir;
        const run_out leg = play(leg_dir, started[i].second + 30);
        ASSERT_FALSE(leg.dump.is_discarded());
        EXPECT_EQ(leg.dump["current_world"], world);
        const test_support::rgba_picture shot = read_picture(leg_dir / "shot.png");
        ASSERT_GT(shot.w, 0);
        std::set<int> colours;
        for (int y = 0; y < shot.h; y += 8)
            for (int x = 0; x < shot.w; x += 8)
                colours.insert((shot.at(x, y, 0) << 16) | (shot.at(x, y, 1) << 8) | shot.at(x, y, 2));
        EXPECT_GT(colours.size(), 20u);
        const json& core = leg.dump["player_core"];
        const test_support::rgba_picture bar = read_picture(core["player_health_bar"].get<std::string>());
        ASSERT_GT(bar.w, 4);
        const int bx = core["player_health_bar_position_x"].get<int>() + 2;
        const int by = core["player_health_bar_position_y"].get<int>() + bar.h / 2;
        EXPECT_TRUE(test_support::pixel_is(shot, bx, by, {bar.at(2, bar.h / 2, 0), bar.at(2, bar.h / 2, 1),
                                                          bar.at(2, bar.h / 2, 2)}, 24));
    }
    EXPECT_EQ(world_index, static_cast<int>(journey.size()));
}

}  // namespace
