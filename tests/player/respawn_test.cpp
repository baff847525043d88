// Saving and respawn: the scrambled save file (exact, also from saves of the old scrambling) and
// what bad copies of it load as, world snapshots and respawn switched off, what every save carries
// along, names that are no world's, the respawn marker, a new game, and a data directory that
// cannot be written.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/state_dump.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player_save.h"
#include "player/respawn.h"
#include "support/engine_fixture.h"
#include "world/world_file.h"

using namespace velmoor;
using test_support::read_file;
using test_support::split_crlf;

namespace {

// The nine saved numbers in save-file order.
struct numbers {
    float hp, hp_max, xp, xp_needed, level, shield_max, axe;
    int64_t gold;
    float xp_pending;
};
constexpr numbers new_game{10, 10, 0, 100, 0, 10, 10, 0, 0};

numbers player_numbers() {
    const player_t& p = g.player;
    return {p.hp, p.hp_max, p.xp, p.xp_needed, p.level, p.shield_max, p.axe, p.gold, p.xp_pending};
}

void set_player(const numbers& n) {
    player_t& p = g.player;
    p.hp = n.hp, p.hp_max = n.hp_max, p.xp = n.xp, p.xp_needed = n.xp_needed, p.level = n.level;
    p.shield_max = n.shield_max, p.axe = n.axe, p.gold = n.gold, p.xp_pending = n.xp_pending;
}

void expect_numbers(const numbers& want) {
    const numbers got = player_numbers();
    EXPECT_FLOAT_EQ(got.hp, want.hp);
    EXPECT_FLOAT_EQ(got.hp_max, want.hp_max);
    EXPECT_FLOAT_EQ(got.xp, want.xp);
    EXPECT_FLOAT_EQ(got.xp_needed, want.xp_needed);
    EXPECT_EQ(got.level, want.level);
    EXPECT_FLOAT_EQ(got.shield_max, want.shield_max);
    EXPECT_FLOAT_EQ(got.axe, want.axe);
    EXPECT_EQ(got.gold, want.gold);
    EXPECT_FLOAT_EQ(got.xp_pending, want.xp_pending);
}

class Saving : public test_support::engine_fixture {
protected:
    std::string data;  // the data directory, with its trailing separator

    void SetUp() override {
        engine_fixture::SetUp();
        g.run.home_dir = dir.dir();
        set_up_data_directory("save/");
        ASSERT_TRUE(scrambling_available());
        data = g.settings.engine_snap_shot;
        g.settings.player_save_file = "PLAYER.SAV";
        g.settings.world_source = dir.dir() + "worlds/";
        g.settings.world_map = "*.worldmap";
        g.log.log_path = dir / "engine_log.txt";
    }

    std::string save_file() const { return data + "PLAYER.SAV"; }

    // A save file whose lines are the values given, scrambled as the engine writes them; an empty
    // value stays empty and one starting with '=' is written as it stands.
    void write_save(const std::vector<std::string>& plain, const std::string& tail = "") {
        std::string text;
        for (const std::string& v : plain)
            text += (v.empty() ? v : v[0] == '=' ? v.substr(1) : scramble_value(v)) + "\r\n";
        dir.write("save/PLAYER.SAV", text + tail);
    }

    // Loads the world as the world change does: list entry, file or snapshot.
    void load(const std::string& name) {
        unload_world();
        build_world_list();
        g.run.world_list_current = 0;
        for (size_t i = 0; i < g.run.world_list.size(); ++i)
            if (g.run.world_list[i].file_name == name) g.run.world_list_current = static_cast<long>(i);
        g.run.current_world = name;
        read_world_file(name);
    }

    static void remove_first() {
        g.world.objects.first();
        g.world.objects.remove_current(g.world.draw_list);
    }

    std::vector<std::string> sources() const {
        std::vector<std::string> out;
        for (const map_object& o : g.world.objects.items()) out.push_back(std::string(o.source.view()));
        return out;
    }
};

TEST_F(Saving, TheSaveFileRoundTripsScrambledAndALoadClearsTheQuestReward) {
    const numbers saved{7.5f, 20, 33.25f, 150, 5, 12, 14, 123457, 2};
    set_player(saved);
    ASSERT_TRUE(save_player());
    const std::vector<std::string> lines = split_crlf(read_file(save_file()));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[0], "7.5");  // scrambled, not plain
    EXPECT_EQ(unscramble_value(static_cast<float>(parse_float(lines[0]))), 7.5f);

    set_player(new_game);
    g.world.switches.quest_xp_reward = 40;
    load_player();
    expect_numbers(saved);
    EXPECT_EQ(g.world.switches.quest_xp_reward, 0);
}

// Bit for bit: xp 99 came back as 99.0000076 (a level up at 100 instead of 101) and hp_max 12 as
// 11.999999.
TEST_F(Saving, SavedNumbersComeBackBitForBit) {
    const numbers cases[] = {
        {12, 12, 99, 101, 7, 11, 13, 16777217, 0.25f},
        {7.5f, 20, 33.25f, 150, 5, 12.6000003f, 14, 123457, 2.2f},
        {0.01f, 1e6f, 1234567.8f, 99999, 250, 0, 0, 999999999999, 1e-3f},
    };
    for (const numbers& n : cases) {
        set_player(n);
        ASSERT_TRUE(save_player());
        set_player(new_game);
        load_player();
        const numbers got = player_numbers();
        EXPECT_EQ(std::memcmp(&got.hp, &n.hp, sizeof n.hp), 0) << got.hp;
        for (const auto& [back, saved] : {std::pair{got.hp_max, n.hp_max}, {got.xp, n.xp}, {got.xp_needed, n.xp_needed},
                                          {got.level, n.level}, {got.shield_max, n.shield_max}, {got.axe, n.axe},
                                          {got.xp_pending, n.xp_pending}})
            EXPECT_EQ(std::memcmp(&back, &saved, sizeof back), 0) << back << " saved as " << saved;
        EXPECT_EQ(got.gold, n.gold);
    }
}

// A save file of the old single-precision scrambling loads the numbers that were saved.
TEST_F(Saving, SaveFilesOfTheOldScramblingLoadWhatWasSaved) {
    const numbers saved{7.5f, 12, 99, 150, 5, 12, 14, 123457, 2};
    const float values[] = {saved.hp, saved.hp_max, saved.xp, saved.xp_needed, saved.level,
                            saved.shield_max, saved.axe, static_cast<float>(saved.gold), saved.xp_pending};
    std::string text;
    for (const float v : values) {
        volatile float product = v * g.run.scramble_key;
        product = product * scramble_constant;
        text += format_number(product) + "\r\n";
    }
    dir.write("save/PLAYER.SAV", text);
    load_player();
    expect_numbers(saved);
    EXPECT_EQ(g.player.xp, 99.0f);
}

TEST_F(Saving, ADeadPlayerIsNeverSaved) {
    set_player({4, 10, 1, 100, 1, 10, 10, 50, 0});
    ASSERT_TRUE(save_player());
    const std::string before = read_file(save_file());
    for (float hp : {0.0f, -3.0f}) {
        g.player.hp = hp;
        g.player.gold = 999;
        EXPECT_FALSE(save_player());
        EXPECT_EQ(read_file(save_file()), before);
    }
}

TEST_F(Saving, BadSaveFilesLoadWhatIsUsableAndNewGameValuesForTheRest) {
    const std::vector<std::string> good = {"7", "20", "30", "150", "3", "12", "14", "500", "2"};
    const numbers good_numbers{7, 20, 30, 150, 3, 12, 14, 500, 2};
    const std::string binary("\x00\xff\x13\x80garbage\x01", 13);
    struct bad_case {
        const char* name;
        std::vector<std::string> lines;  // plain values, scrambled when written; "" stays empty
        std::string tail;                // raw bytes after them
        numbers want;
    };
    const std::vector<bad_case> cases = {
        {"empty file", {}, "", new_game},
        {"truncated after three lines", {"7", "20", "30"}, "", {7, 20, 30, 100, 0, 10, 10, 0, 0}},
        {"last line without a line end", {"7", "20", "30"}, scramble_value("150"), {7, 20, 30, 150, 0, 10, 10, 0, 0}},
        {"binary", {}, binary + "\r\n" + binary, new_game},
        {"empty lines are missing values", {"", "20", "", "150", "3", "", "14", "500", ""},
         "", {10, 20, 0, 150, 3, 10, 14, 500, 0}},
        {"no hit points, no need", {"0", "-5", "30", "0", "3", "12", "14", "500", "2"},
         "", {10, 10, 30, 100, 3, 12, 14, 500, 2}},
        {"numbers beyond float or gold", {"=" + std::string(60, '9'), "20", "30", "150", "=" + std::string(60, '9'),
                                           "12", "14", "100000000000000000000", "2"},
         "", {10, 20, 30, 150, 0, 12, 14, 0, 2}},
        {"hand-edited words", {"=ten", "20", "=lots", "150", "3", "12", "14", "500", "2"}, "",
         {10, 20, 0, 150, 3, 12, 14, 500, 2}},
        // A garbled axe line read as 0 would leave no enemy that can be beaten.
        {"garbled lines take the new-game value, not 0", {"7", "20", "30", "150", "3", "=1x2", "=garbage", "500",
                                                          "=12abc"},
         "", {7, 20, 30, 150, 3, 10, 10, 500, 0}},
        {"extra lines are ignored", good, "1\r\n2\r\n" + std::string(3 << 20, '9'), good_numbers},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_save(c.lines, c.tail);
        set_player({1, 1, 1, 1, 1, 1, 1, 1, 1});
        load_player();
        expect_numbers(c.want);
    }
    // A line that is only a huge run of digits is a number beyond float: new-game value.
    dir.write("save/PLAYER.SAV", std::string(2 << 20, '7') + "\r\n");
    load_player();
    EXPECT_EQ(g.player.hp, 10);
}

TEST_F(Saving, WithoutASaveFileOrAKeyThePlayerGetsNewGameValues) {
    set_player({3, 30, 3, 300, 3, 30, 30, 3, 3});
    load_player();
    expect_numbers(new_game);

    set_player({3, 30, 3, 300, 3, 30, 30, 3, 3});
    ASSERT_TRUE(save_player());
    g.run.scramble_key = 0;  // the key file was lost: the save cannot be read, nor a new one written
    load_player();
    expect_numbers(new_game);
    EXPECT_FALSE(save_player());
}

TEST_F(Saving, ASnapshotKeepsTheWorldAsLeftAndRespawnOffKeepsOnlyThePlayer) {
    dir.write("worlds/town.worldmap",
              "WORLD_VIEW_W\r\n64\r\nWORLD_VIEW_H\r\n48\r\nWORLD_START:\r\nQUESTBOOK_CHAPTERS\r\n5\r\n"
              "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\nOBJECT_X:\r\n10\r\nOBJECT_Y:\r\n10\r\n"
              "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nspider.def\r\nOBJECT_X:\r\n30\r\nOBJECT_Y:\r\n10\r\n");
    load("town.worldmap");
    ASSERT_EQ(g.world.objects.size(), 2u);
    EXPECT_EQ(g.world.switches.loaded_from_snapshot, 0);
    // The spider is defeated, the player moved and two of five quest points earned.
    g.world.objects.items().back().x = 44;
    remove_first();
    g.world.switches.quests_remaining = 3;
    g.player.gold = 77;
    leave_world();
    ASSERT_TRUE(std::filesystem::exists(data + "town.worldmap"));
    EXPECT_TRUE(std::filesystem::exists(save_file()));

    load("town.worldmap");
    EXPECT_EQ(g.world.switches.loaded_from_snapshot, 1);
    EXPECT_EQ(sources(), std::vector<std::string>{"spider.def"});
    EXPECT_EQ(g.world.objects.items().front().x, 44);
    EXPECT_EQ(g.world.switches.quests_remaining, 3);
    EXPECT_EQ(g.world.switches.quests_done, 0);

    // Respawn off: the exit writes only the save file and the world comes back whole.
    new_game_wipe();
    dir.write("worlds/cave.worldmap",
              "WORLD_START:\r\nMAP_USE_RESPAWN\r\nNO\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nspider.def\r\n"
              "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\n");
    load("cave.worldmap");
    ASSERT_EQ(g.world.switches.map_no_snapshot, 1);
    remove_first();
    g.player.gold = 88;
    leave_world();
    EXPECT_FALSE(std::filesystem::exists(data + "cave.worldmap"));
    g.player.gold = 0;
    load_player();
    EXPECT_EQ(g.player.gold, 88);
    load("cave.worldmap");
    EXPECT_EQ(sources(), (std::vector<std::string>{"spider.def", "player.def"}));
}

// Every save gives a world with respawn off no snapshot, whichever save it is, and takes away one
// that an older save left; a name outside the world list gets none either, and no file is made
// outside the folder. The player and the inventory are saved all the same.
TEST_F(Saving, NoSaveGivesASnapshotToAWorldWithRespawnOffOrToANameOutsideTheList) {
    g.settings.player_inventory_snapshot = "INVENTORY.SNAP";
    dir.write("worlds/cave.worldmap", "WORLD_START:\r\nMAP_USE_RESPAWN\r\nNO\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nspider.def\r\n");
    dir.write("worlds/town.worldmap", "WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\n");
    load("cave.worldmap");
    ASSERT_EQ(g.world.switches.map_no_snapshot, 1);
    dir.write("save/cave.worldmap", "a snapshot an older save left");
    g.player.gold = 5;
    EXPECT_FALSE(save_world_state("cave.worldmap"));
    EXPECT_FALSE(std::filesystem::exists(data + "cave.worldmap"));
    EXPECT_TRUE(std::filesystem::exists(save_file()));
    EXPECT_TRUE(std::filesystem::exists(data + "INVENTORY.SNAP"));

    load("town.worldmap");
    for (const std::string name : {"../../victim.txt", "/tmp/victim.txt", "gone.worldmap", ""}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(save_world_state(name));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("no snapshot is saved under it"), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "victim.txt"));
    EXPECT_FALSE(std::filesystem::exists(data + "gone.worldmap"));
    EXPECT_TRUE(save_world_state("town.worldmap"));
}

// What the player carries goes into every save with the world it was taken from: picked up and
// saved, it survives an end without a world change; put back under the player (the items of the
// last run) and saved before it is picked up again, it is in the inventory snapshot and not in
// the world's.
TEST_F(Saving, EverySaveCarriesTheInventoryAndPutBackItemsOnlyThere) {
    g.settings.player_inventory_snapshot = "INVENTORY.SNAP";
    g.settings.graphic_path = dir.dir();
    dir.write("potion.def", "object_add_to_inventory.\r\n1\r\n");
    dir.write("worlds/town.worldmap", "WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\n");
    load("town.worldmap");
    g.inventory.items.push_back({});
    g.inventory.items.back().definition = dir / "potion.def";
    ASSERT_TRUE(save_world_state("town.worldmap"));
    EXPECT_EQ(read_file(data + "INVENTORY.SNAP"), dir / "potion.def" + "\r\n");

    // The next start: the item goes back under the player and the game is saved at once.
    g.inventory.respawn_inventory_pending = 1;
    respawn_inventory_items(0, 0);
    ASSERT_EQ(g.world.objects.size(), 2u);
    ASSERT_TRUE(save_world_state("town.worldmap"));
    EXPECT_EQ(read_file(data + "INVENTORY.SNAP"), dir / "potion.def" + "\r\n");
    load("town.worldmap");
    EXPECT_EQ(sources(), std::vector<std::string>{dir / "player.def"});
}

// A save that fails tells the player, in both languages, what stopped it.
TEST_F(Saving, AFailedSaveRaisesThePlayerMessage) {
    dir.write("worlds/town.worldmap", "WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\n");
    load("town.worldmap");
    std::filesystem::remove_all(data);
    EXPECT_FALSE(save_world_state("town.worldmap"));
    EXPECT_EQ(g.screen_message.text_en, "Saving failed: save folder missing");
    EXPECT_EQ(g.screen_message.text_de, "Speichern fehlgeschlagen: Speicherordner fehlt");
}

TEST_F(Saving, AnEmptyWorldSavesNothingNotEvenThePlayer) {
    g.run.current_world = "town.worldmap";
    EXPECT_FALSE(save_world_state("town.worldmap"));
    EXPECT_FALSE(std::filesystem::exists(data + "town.worldmap"));
    EXPECT_FALSE(std::filesystem::exists(save_file()));
}

TEST_F(Saving, TheRespawnMarkerOffersToContinue) {
    struct marker_case {
        const char* name;
        bool exists;
        std::string text;
        int available;
        std::string world;
    };
    const std::vector<marker_case> cases = {
        {"no marker", false, "", 8, ""},
        {"one character", true, "x", 8, ""},
        {"a world", true, "town.worldmap", 9, "town.worldmap"},
        {"a world and a line end", true, "town.worldmap\r\n", 9, "town.worldmap"},
        {"dummy_reload leads to the intro", true, "dummy_reload", 9, "intro.worldmap"},
        {"binary", true, std::string("\x01\x02\x00zz", 5), 8, ""},
        {"too long for a file name", true, std::string(300, 'a'), 8, ""},
        // A save folder from someone else must not lead the saves out of it.
        {"a path out of the folder", true, "../../victim.txt", 8, ""},
        {"an absolute path", true, "/home/user/.bashrc", 8, ""},
        {"a folder part", true, "worlds/town.worldmap", 8, ""},
    };
    for (const marker_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(data + "COMPASS");
        if (c.exists) dir.write("save/COMPASS", c.text);
        g.run.continue_world.clear();
        read_compass();
        EXPECT_EQ(g.run.continue_available, c.available);
        EXPECT_EQ(g.run.continue_world, c.world);
    }

    // Written without a line end, except for the worlds that are no place to continue at (the end
    // screen among them: a finished game continues in the world before it).
    std::filesystem::remove(data + "COMPASS");
    for (const char* world : {"intro.worldmap", "reload_final_map", "options.worldmap", "endofworld.worldmap"}) {
        g.run.current_world = world;
        write_compass();
        EXPECT_FALSE(std::filesystem::exists(data + "COMPASS")) << world;
    }
    g.run.current_world = "town.worldmap";
    write_compass();
    EXPECT_EQ(read_file(data + "COMPASS"), "town.worldmap");
}

TEST_F(Saving, ANewGameEmptiesTheDirectoryButKeepsTheKey) {
    const std::string key = read_file(data + "KEY");
    for (const char* name : {"PLAYER.SAV", "INVENTORY.SNAP", "QUESTS.DONE", "COMPASS", "town.worldmap",
                             "town.worldmap.tmp-9999999"})
        dir.write(std::string("save/") + name, "x");
    std::filesystem::create_directory(data + "folder");
    new_game_wipe();
    EXPECT_EQ(plat::list_directory(data, "*"), (std::vector<std::string>{"KEY", "LOCK", "validdirectory.pj17"}));
    EXPECT_TRUE(std::filesystem::is_directory(data + "folder"));
    EXPECT_EQ(read_file(data + "KEY"), key);
}

TEST_F(Saving, AnUnwritableDataDirectoryKeepsTheGamePlayableWithoutSaving) {
    // The parent folder is missing, so the data directory could not be created.
    g.settings.engine_snap_shot = dir.dir() + "missing/save/";
    dir.write("worlds/town.worldmap", "WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\n");
    load("town.worldmap");
    g.run.current_world = "town.worldmap";

    set_player({6, 20, 5, 150, 2, 12, 14, 321, 0});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save_world_state("town.worldmap"));
    EXPECT_FALSE(save_player());
    write_compass();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.run.saving_failed, 1);
    // One line, once: on stderr and in the engine log.
    const std::string line = "velmoor: warning: save: the data directory " + g.settings.engine_snap_shot +
                             " cannot be written; the game goes on without saving\n";
    EXPECT_EQ(err, line);
    EXPECT_EQ(split_crlf(read_file(g.log.log_path)), std::vector<std::string>{line.substr(0, line.size() - 1)});
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "missing"));

    // The run goes on with the numbers of the last save, kept in memory: a world change or a retry
    // after game over does not take the player's progress away.
    g.player.gold = 0;
    g.player.hp = 0;
    load_player();
    expect_numbers({6, 20, 5, 150, 2, 12, 14, 321, 0});
}

}  // namespace

// ----- large worlds and the extender's reload -----

namespace {

// A world file of n records that the writer would not write as they are: sources in a folder,
// hex numbers, no sizes.
std::string many_records(int n) {
    std::string text = "MAP OBJECTS: \r\n" + std::to_string(n) + "\r\nWORLD_VIEW_W\r\n64\r\nWORLD_VIEW_H\r\n48\r\n"
                       "WORLD_START:\r\nWORLD_GLOBAL_SOUND\r\nno_such_song.ogg\r\nUSE_AUTO_LAYER\r\nYES\r\n"
                       "MAP_FIGHT\r\nNO\r\nQUESTBOOK_CHAPTERS\r\n4\r\n";
    for (int k = 0; k < n; ++k)
        text += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + std::string(k % 3 ? "trees/oak.def" : "grass.def") +
                "\r\nOBJECT_X:\r\n$" + std::to_string(k) + "\r\nOBJECT_Y:\r\n" + std::to_string(-k) + "\r\nOBJECTLAYER:\r\n" +
                std::to_string(k % 7 - 3) + "\r\n";
    return text;
}

// What an extension leaves in a world: records made after their sources, not shown, with a
// definition part and a source as written; sizes a snapshot rounds, or (odd_sizes) writes as no
// whole number; a record that is not saved; the scroll offset between two whole numbers.
void grow_as_the_extender_does(bool odd_sizes) {
    int k = 0;
    for (auto it = g.world.objects.items().begin(); it != g.world.objects.items().end(); ++it, ++k) {
        if (k % 50 == 0) {
            it->d().procedural_roll = 1;
            it->d().procedural_new_object[0] = "flower.def";
            g.world.objects.select(it);
            map_object& made = g.world.objects.add_after_current();
            made.source = "flowers/flower.def";
            made.x = it->x;
            made.y = it->y;
            made.layer = it->layer;
            made.w = made.h = 64;
            made.d().auto_layer = 3;
            made.shown = 0;
            ++it;
        }
    }
    auto& items = g.world.objects.items();
    auto it = items.begin();
    it->w = 63.5f;
    (++it)->h = odd_sizes ? 1e30f : -2.5f;
    (++it)->w = odd_sizes ? std::nanf("") : 1e9f;
    (++it)->x = INT64_MIN;
    (++it)->d().do_not_save = 1;
    (++it)->full_screen = 1;
    g.world.offset_x = 12.5f;
    g.world.switches.quests_remaining = 3;
    g.world.resort_objects = true;
}

}  // namespace

// A large world's snapshot is written straight from its records, in pieces, whether the save
// commits it with other files or alone; its bytes are the text a small save stages.
TEST_F(Saving, ALargeWorldIsSavedFromItsRecordsAsTheTextItWouldStage) {
    dir.write("worlds/meadow.worldmap", many_records(6000));
    load("meadow.worldmap");
    ASSERT_EQ(g.world.objects.size(), 6000u);
    grow_as_the_extender_does(false);
    g.player.gold = 5;  // the save file is new too: a commit of several files
    ASSERT_TRUE(save_world_state("meadow.worldmap"));
    EXPECT_EQ(read_file(data + "meadow.worldmap"), world_file_text());
    // Only the snapshot changes now: a commit of that file alone.
    g.world.objects.items().back().x = 99;
    ASSERT_TRUE(save_world_state("meadow.worldmap"));
    EXPECT_EQ(read_file(data + "meadow.worldmap"), world_file_text());
    EXPECT_TRUE(g.run.save_set.staged.empty());
}

// The reload after the extender's save takes the records it kept instead of the snapshot's object
// lines (which it then need not read: here they are spoilt after the save), and the engine's state
// is the state that reading the snapshot back gives, byte for byte in the dump, the reports of the
// snapshot's song included. Records changed after the save are not taken: the snapshot is read;
// so is a world whose sizes the snapshot writes as no whole number (the reader names those lines).
TEST_F(Saving, TheReloadOfAnExtendedWorldIsTheSnapshotReadBack) {
    dir.write("worlds/meadow.worldmap", many_records(300));
    enum class after_save { nothing, spoil_objects, move_one, mark_one_in_view, remove_one };
    // Extends and saves the world as a first entry does, keeps its records or not, does what it
    // is told and reloads. Returns the dump after the reload.
    const auto reload = [&](bool odd_sizes, bool keep, after_save then) {
        std::filesystem::remove(data + "meadow.worldmap");
        g.diagnostics = {};
        g.diagnostics.collect = 1;
        load("meadow.worldmap");
        grow_as_the_extender_does(odd_sizes);
        EXPECT_TRUE(save_world_state("meadow.worldmap"));
        if (keep) keep_extended_world("meadow.worldmap");
        switch (then) {
        case after_save::nothing: break;
        case after_save::spoil_objects: {
            std::string text = read_file(data + "meadow.worldmap");
            const size_t from = text.find("NEXTELEMENT:"), to = text.rfind("QUESTBOOK_CHAPTERS");
            for (size_t k = from; k < to; ++k)
                if (text[k] >= '0' && text[k] <= '8') ++text[k];
            dir.write("save/meadow.worldmap", text);
            break;
        }
        case after_save::move_one: g.world.objects.items().back().x += 1; break;
        case after_save::mark_one_in_view: g.world.objects.items().front().in_view = 1; break;
        case after_save::remove_one:
            g.world.objects.first();
            g.world.objects.remove_current(g.world.draw_list);
            break;
        }
        load("meadow.worldmap");
        EXPECT_TRUE(g.world.kept.name.empty());
        EXPECT_EQ(g.world.kept.objects.size(), 0u);
        EXPECT_TRUE(write_state_dump(dir / "dump.json"));
        return read_file(dir / "dump.json");
    };
    for (const bool odd_sizes : {false, true}) {
        SCOPED_TRACE(odd_sizes ? "sizes written as no whole number" : "whole sizes");
        const std::string read_back = reload(odd_sizes, false, after_save::nothing);
        ASSERT_NE(read_back.find("no_such_song.ogg"), std::string::npos);
        EXPECT_EQ(reload(odd_sizes, true, after_save::nothing), read_back);
        for (const after_save change : {after_save::move_one, after_save::mark_one_in_view, after_save::remove_one})
            EXPECT_EQ(reload(odd_sizes, true, change), read_back) << static_cast<int>(change);
        // The kept records are what comes back, not the object lines of the file.
        const bool taken = reload(odd_sizes, true, after_save::spoil_objects) == read_back;
        EXPECT_EQ(taken, !odd_sizes);
    }
    // Another world read in between: nothing kept is taken, nothing is left behind.
    dir.write("worlds/other.worldmap", many_records(2));
    std::filesystem::remove(data + "meadow.worldmap");
    load("meadow.worldmap");
    grow_as_the_extender_does(false);
    ASSERT_TRUE(save_world_state("meadow.worldmap"));
    keep_extended_world("meadow.worldmap");
    load("other.worldmap");
    EXPECT_EQ(g.world.objects.size(), 2u);
    EXPECT_TRUE(g.world.kept.name.empty());
    EXPECT_EQ(g.world.kept.objects.size(), 0u);
}
