// Music through the real binary: a world with its song, an axe that starts a fight, and the
// headless sound log in the dump showing the songs swap and swap back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::definition;
using test_support::placed;
using test_support::read_file;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

class SoundE2e : public ::testing::Test {
protected:
    temp_dir tree;

    void SetUp() override {
        test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nSOUNDPATH\ndata/sfx/\n"
                                               "GLOBAL_SOUND_VOLUME\n30\nPLAYER_SFX_INI\ndata/ini/player.ini\n");
        tree.write("data/ini/player.ini", "PLAYER_SOUND_ON_FIGHT\nfight.wav\n");
        tree.write("data/sfx/song.wav", test_support::wav_bytes(300));
        tree.write("data/sfx/fight.wav", test_support::wav_bytes(200));
        test_support::write_picture(tree / "data/gfx/box.png", 8, 8, {200, 120, 40});
        tree.write("data/gfx/player.def", definition("#PLAYER", "object_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n"));
        tree.write("data/gfx/axe.def",
                   definition("#AXE", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_move_x.\r\n4\r\n"
                                      "object_use_ai.\r\n#AI_STATIC_MOVE\r\nobject_use_default_direction.\r\n#RIGHT\r\n"));
        // Under one hit point, so the first blow ends it whatever the rolls.
        tree.write("data/gfx/spider.def",
                   definition("#SPIDER", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_hp.\r\n0.5\r\n"
                                         "object_use_ai.\r\n#AI_NO_MOVE\r\n"));
    }

    // A world file with the song line (may be empty) and the objects.
    void world(const std::string& name, const std::string& song_line, const std::vector<placed>& objects) {
        std::string text = "WORLD_VIEW_W\r\n640\r\nWORLD_VIEW_H\r\n480\r\nWORLD_START:\r\n" + song_line;
        for (const placed& o : objects)
            text += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + std::string(o.definition) + "\r\nOBJECT_X:\r\n" +
                    std::to_string(o.x) + "\r\nOBJECT_Y:\r\n" + std::to_string(o.y) +
                    "\r\nOBJECT_W:\r\n8\r\nOBJECT_H:\r\n8\r\n";
        tree.write("data/worlds/" + name, text);
    }

    json run(const std::string& start_world, const std::string& script, int frames) {
        tree.write("input.txt", script);
        const std::string dump_path = tree / "dump.json";
        auto r = run_velmoor("--headless --world " + start_world + " --frames " + std::to_string(frames) +
                                 " --input '" + (tree / "input.txt") + "' --dump '" + dump_path + "'",
                             tree.dir(), tree / "profile");
        EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
        return json::parse(read_file(dump_path));
    }

    // The axe meets the spider within the first passes and starts a fight.
    json play(const std::string& song_line, const std::string& script, int frames) {
        world("field.worldmap", song_line, {{"player.def", 300, 300}, {"axe.def", 100, 100}, {"spider.def", 120, 100}});
        return run("field.worldmap", script, frames);
    }

    // The log as "action file volume", with the virtual time of each entry beside it.
    static std::vector<std::string> actions(const json& sound, std::vector<int64_t>* ms = nullptr) {
        std::vector<std::string> out;
        for (const json& e : sound["sound_log"]) {
            const std::string file = e["file"];
            out.push_back(e["action"].get<std::string>() + " " + file.substr(file.rfind('/') + 1) + " " +
                          std::to_string(e["volume"].get<int>()));
            if (ms) ms->push_back(e["ms"]);
        }
        return out;
    }
};

using lines = std::vector<std::string>;

// The axe meets the spider within the first passes; the fight lasts 10000 ms after that blow,
// about 590 passes of 17 ms.
constexpr int past_the_fight = 700;

TEST_F(SoundE2e, TheFightSongReplacesTheWorldSongAndTheWorldSongComesBack) {
    const json dump = play("WORLD_GLOBAL_SOUND\r\nmusic\\song.wav\r\n", "", past_the_fight);
    const json& sound = dump["sound"];
    EXPECT_EQ(sound["world_song_name"], "music\\song.wav");  // as written; the file part is loaded
    EXPECT_EQ(sound["world_song_loaded"], 1);
    EXPECT_EQ(sound["sound_on"], 1);
    EXPECT_EQ(sound["world_song_playing"], 1);
    EXPECT_EQ(sound["fight_song_playing"], 0);
    EXPECT_EQ(dump["player"]["in_fight"], 0);

    std::vector<int64_t> ms;
    EXPECT_EQ(actions(sound, &ms), (lines{"loop song.wav 30", "stop song.wav 30", "loop fight.wav 30",
                                          "loop song.wav 30", "stop fight.wav 30"}));
    EXPECT_EQ(sound["sound_log_total"], 5);
    ASSERT_EQ(ms.size(), 5u);
    EXPECT_EQ(ms[0], 17) << "the song starts with the world, in pass 1";
    EXPECT_LT(ms[2], 200) << "the axe reaches the spider in the first passes";
    EXPECT_GT(ms[3] - ms[2], 10000);
    EXPECT_LE(ms[3] - ms[2], 10000 + 17) << "the fight ends in the first pass after its 10 s";
}

TEST_F(SoundE2e, SoundSwitchedOffInTheFightKeepsTheFightSongAndTheWorldSilentAfterIt) {
    const json dump = play("WORLD_GLOBAL_SOUND\r\nsong.wav\r\n", "20 key M down\n21 key M up\n", past_the_fight);
    const json& sound = dump["sound"];
    EXPECT_EQ(sound["sound_on"], 0);
    EXPECT_EQ(sound["world_song_playing"], 0);
    std::vector<int64_t> ms;
    EXPECT_EQ(actions(sound, &ms),
              (lines{"loop song.wav 30", "stop song.wav 30", "loop fight.wav 30", "stop fight.wav 30"}));
    ASSERT_EQ(ms.size(), 4u);
    EXPECT_GT(ms[3] - ms[2], 10000) << "the switch at pass 21 did not stop the fight song";
}

TEST_F(SoundE2e, AWorldWithoutASongStillPlaysTheFightSong) {
    const json dump = play("", "", 100);
    const json& sound = dump["sound"];
    EXPECT_EQ(sound["world_song_name"], "");
    EXPECT_EQ(sound["world_song_loaded"], 0);
    EXPECT_EQ(sound["fight_song_playing"], 1);
    EXPECT_EQ(actions(sound), lines{"loop fight.wav 30"});
}

// Each world brings its own song: the world change stops the old one before the new one loops,
// and a world entered again gets its song back.
TEST_F(SoundE2e, EveryWorldPlaysItsOwnSongAfterAPortal) {
    tree.write("data/sfx/inner.wav", test_support::wav_bytes(300));
    tree.write("data/gfx/portal0.def", definition("#DUNGEON_PORTAL0"));
    tree.write("data/gfx/wall.def", definition("#WALL"));
    tree.write("data/gfx/walker.def", definition("#PLAYER", "object_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n"
                                                            "object_move_x.\r\n4\r\nobject_move_y.\r\n4\r\n"));
    // The player walks right into the town's door; inside, a wall holds it until one step left
    // touches the door back.
    world("town.worldmap", "WORLD_GLOBAL_SOUND\r\nsong.wav\r\n", {{"walker.def", 100, 100}, {"portal0.def", 116, 100}});
    world("in_town_town.worldmap", "WORLD_GLOBAL_SOUND\r\ninner.wav\r\n",
          {{"portal0.def", 92, 100}, {"walker.def", 100, 100}, {"wall.def", 108, 100}});
    const json dump = run("town.worldmap", "2 key RIGHT down\n30 key RIGHT up\n32 key LEFT down\n33 key LEFT up\n", 40);
    ASSERT_EQ(dump["current_world"], "town.worldmap");
    EXPECT_EQ(dump["sound"]["world_song_name"], "song.wav");
    EXPECT_EQ(dump["sound"]["world_song_playing"], 1);
    EXPECT_EQ(actions(dump["sound"]), (lines{"loop song.wav 30", "stop song.wav 30", "loop inner.wav 30",
                                             "stop inner.wav 30", "loop song.wav 30"}));
}

}  // namespace
