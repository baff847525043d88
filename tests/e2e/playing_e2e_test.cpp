// Playing through the real binary: a small world written by the test, scripted keys, and the dump
// read back. Walls stop the player, the world scrolls at the margins, transporters carry it until
// a stop, coins pay and crates sell, a key moves the player in the step of its own pass, axes
// defeat spiders and evil spiders bite through or into the shield.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/game_fixture.h"

using json = nlohmann::json;
using test_support::definition;
using test_support::offsets;
using test_support::placed;
using test_support::read_file;
using test_support::temp_dir;

namespace {

class Playing : public test_support::game_fixture {
protected:
    void SetUp() override {
        game_fixture::SetUp();
        tree.write("data/gfx/wall.def", definition("#WALL", ""));
        tree.write("data/gfx/coin.def", definition("#COIN", "object_gold_value.\r\n1000\r\n"));
        tree.write("data/gfx/crate.def", definition("#LOOT_CRATE_ATTACK_UP", "object_need_gold.\r\n3\r\n"));
        tree.write("data/gfx/transporter.def", definition("#TRANSPORTER_RIGHT", ""));
        tree.write("data/gfx/stop.def", definition("#STOP", ""));
    }

    // Runs the field world of these objects for a number of passes with the input script and
    // returns the dump.
    json play(const std::vector<placed>& objects, const std::string& script, int frames, int offset_x = 0) {
        write_world("field.worldmap", objects, offsets(offset_x, 0));
        return game_fixture::play("field.worldmap", script, frames);
    }
};

TEST_F(Playing, ThePlayerMovesInTheStepOfThePassItsKeyWentDownIn) {
    // The world loads in pass 1 and its first world pass fills the draw list, so from pass 2 on
    // every pass moves the player.
    struct { int frames; int x; } cases[] = {{4, 100}, {5, 104}, {6, 108}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        json dump = play({{"player.def", 100, 100}}, "5 key RIGHT down\n", c.frames);
        EXPECT_EQ(object(dump, "player.def")["x"], c.x);
    }
}

TEST_F(Playing, WalkingIntoAWallStops) {
    json dump = play({{"player.def", 100, 100}, {"wall.def", 140, 100}}, "2 key RIGHT down\n", 40);
    EXPECT_EQ(object(dump, "player.def")["x"], 132);  // one more step would overlap the wall at 140
    EXPECT_EQ(dump["frame"]["collision_found"], 1);
    EXPECT_EQ(dump["frame"]["hit_name"], "#WALL");
    EXPECT_EQ(dump["frame"]["mover_name"], "#PLAYER");
}

TEST_F(Playing, AnEnemyWalksItsWayUntilAWallTurnsIt) {
    tree.write("data/gfx/spider.def",
               definition("#SPIDER", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_move_x.\r\n4\r\n"
                                     "object_use_ai.\r\n#AI_STATIC_MOVE\r\nobject_use_default_direction.\r\n#RIGHT\r\n"));
    json dump = play({{"spider.def", 100, 100}, {"wall.def", 140, 100}}, "", 30);
    const json spider = object(dump, "spider.def");
    EXPECT_EQ(spider["x"], 132);
    EXPECT_EQ(spider["direction"], 3);  // the wall turned it; its AI turns it right again next step
    EXPECT_EQ(dump["frame"]["mover_name"], "#SPIDER");
    EXPECT_EQ(dump["frame"]["hit_name"], "#WALL");
}

TEST_F(Playing, TheWorldScrollsAtTheRightMargin) {
    // Screen x 480 + 4 steps of 4: 496 < 500 still walks, then every step scrolls.
    json dump = play({{"player.def", 480, 100}}, "2 key RIGHT down\n", 11);
    const json player = object(dump, "player.def");
    EXPECT_EQ(player["x"], 520);  // ten steps of 4 on the map
    EXPECT_EQ(dump["world"]["offset_x"], -24.0);
    EXPECT_EQ(player["x"].get<double>() + dump["world"]["offset_x"].get<double>(), 496.0);
}

TEST_F(Playing, ATransporterCarriesThePlayerUntilTheStop) {
    json dump = play({{"player.def", 100, 100}, {"transporter.def", 106, 100}, {"stop.def", 160, 100}},
                     "2 key RIGHT down\n3 key RIGHT up\n", 40);
    EXPECT_EQ(object(dump, "player.def")["x"], 156);  // the step onto the stop is the last
    EXPECT_EQ(dump["frame"]["transport_direction"], 0);
}

TEST_F(Playing, ACoinPaysAndACrateSellsOnlyForEnoughGold) {
    // Right into the crate with no gold, then left onto the coin, then right into the crate again.
    const std::vector<placed> world = {{"coin.def", 90, 100}, {"player.def", 100, 100}, {"crate.def", 110, 100}};
    json poor = play(world, "2 key RIGHT down\n3 key RIGHT up\n", 4);
    EXPECT_EQ(poor["player"]["gold"], 0);
    const int price = 3 * poor["player"]["axe"].get<int>();
    EXPECT_EQ(poor["frame"]["price"], price);
    EXPECT_EQ(poor["screen_message"]["text_en"],
              "I have not enough gold coins....need: " + std::to_string(price));

    json paid = play(world, "2 key LEFT down\n3 key LEFT up\n", 4);
    EXPECT_EQ(paid["player"]["gold"], 1000);

    json bought = play(world, "2 key LEFT down\n3 key LEFT up\n4 key RIGHT down\n5 key RIGHT up\n", 6);
    EXPECT_EQ(bought["player"]["gold"], 1000 - price);
}

TEST_F(Playing, AControllersStickWalksAndItsXButtonThrowsTheWeapon) {
    tree.write("data/gfx/player.def",
               definition("#PLAYER", "object_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_move_x.\r\n4\r\n"
                                     "object_move_y.\r\n4\r\nobject_weapon_create_paths_ai42.\r\naxe.def\r\n"));
    tree.write("data/gfx/axe.def",
               definition("#AXE", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_move_x.\r\n8\r\n"
                                  "object_use_ai.\r\n#AI_PARENT_DIRECTION\r\nobject_weapon_timeout.\r\n450\r\n"));
    // Pushed right for passes 2 to 9 (a stick counts from half way), then X held for a while:
    // with a 450 ms cool-down and 17 ms passes one throw is all it gives.
    json dump = play({{"player.def", 100, 100}},
                     "2 axis left 1000 200\n10 axis left 0 0\n12 button 3 down\n30 button 3 up\n", 34);
    const json player = object(dump, "player.def");
    EXPECT_EQ(player["x"], 132);
    EXPECT_EQ(player["y"], 100);
    int axes = 0;
    for (const json& o : dump["objects"])
        if (o["source"] == "data/gfx/axe.def") {
            ++axes;
            EXPECT_GT(o["x"].get<int>(), 132) << "the axe flies the way the player faced";
        }
    EXPECT_EQ(axes, 1);
    EXPECT_EQ(dump["input"]["controller_connected"], 1);
}

TEST_F(Playing, AbsurdSpeedsNeitherCrashNorRunPositionsOutOfRange) {
    const char* const speeds[] = {"1e9", "-1e9", "1e300", "NaN", "-4"};
    for (const char* speed : speeds) {
        SCOPED_TRACE(speed);
        tree.write("data/gfx/player.def",
                   definition("#PLAYER", std::string("object_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n") +
                                             "object_move_x.\r\n" + speed + "\r\nobject_move_y.\r\n" + speed + "\r\n"));
        json dump = play({{"player.def", 100, 100}, {"wall.def", 140, 100}},
                         "2 key RIGHT down\n4 key RIGHT up\n4 key UP down\n6 key UP up\n6 key LEFT down\n", 9);
        const json player = object(dump, "player.def");
        for (const char* axis : {"x", "y"}) {
            EXPECT_GE(player[axis].get<double>(), -2147483648.0);
            EXPECT_LE(player[axis].get<double>(), 2147483647.0);
        }
        EXPECT_TRUE(dump["world"]["offset_x"].is_number());
        EXPECT_TRUE(dump["world"]["offset_y"].is_number());
    }
}

// Fights need the player core's multiplier and shield timers; the tests write their own.
void write_player_core(const temp_dir& tree, const std::string& lines) {
    tree.write("data/ini/ini.ini", read_file(tree / "data/ini/ini.ini") + "PLAYER_SFX_INI\ndata/ini/player.ini\n");
    tree.write("data/ini/player.ini", lines);
}

TEST_F(Playing, AxesDefeatSpidersForExperienceThatTheMultiplierRaises) {
    write_player_core(tree, "XP_MULTIPLICATOR_VALUE_ADD\n50\nXP_MULTIPLICATOR_TIMER\n5000\n");
    tree.write("data/gfx/axe.def",
               definition("#AXE", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_move_x.\r\n4\r\n"
                                  "object_use_ai.\r\n#AI_STATIC_MOVE\r\nobject_use_default_direction.\r\n#RIGHT\r\n"
                                  "object_weapon_timeout.\r\n100\r\n"));
    // Under one hit point: even a missed blow defeats it, so the test does not hang on the rolls.
    tree.write("data/gfx/spider.def",
               definition("#SPIDER", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_hp.\r\n0.5\r\n"
                                     "object_random_xp.\r\n1\r\nobject_use_ai.\r\n#AI_NO_MOVE\r\n"));
    json dump = play({{"player.def", 300, 300}, {"axe.def", 100, 100}, {"spider.def", 120, 100},
                      {"axe.def", 100, 200}, {"spider.def", 140, 200}},
                     "", 30);
    for (const json& o : dump["objects"]) {
        if (o["source"] == "data/gfx/spider.def") {
            EXPECT_EQ(o["is_active"], 0) << "a spider survived";
        }
        if (o["source"] == "data/gfx/axe.def") {
            EXPECT_EQ(o["is_active"], 0) << "an axe was not put away";
        }
    }
    // One point for the first defeat, 1 x 1.5 for the second within the timer; the bar takes the
    // pending experience a whole point per pass.
    const json& player = dump["player"];
    EXPECT_DOUBLE_EQ(player["xp"].get<double>() + player["xp_pending"].get<double>(), 2.5);
    EXPECT_EQ(dump["fight"]["xp_multiplier"]["multiplier"], 100.0);
    EXPECT_EQ(player["in_fight"], 1);
}

TEST_F(Playing, AnEvilSpidersBlowIsTakenByTheShieldOrCostsHitPoints) {
    // The shield recharges from empty at 0.1 a frame and, once struck, not again during the run.
    write_player_core(tree, "PLAYER_DEFENCE_TIMER\n1000000\n");
    struct {
        int attack, spider_x, frames;
        bool absorbed;
    } cases[] = {
        {0, 420, 220, true},    // arrives after the shield is full; a bite of 0 never gets through
        {1000, 112, 60, false},  // bites at once; the empty shield lets the blows through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack);
        tree.write("data/gfx/evil.def",
                   definition("#SPIDER_EVIL", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_hp.\r\n50\r\n"
                                              "object_move_x.\r\n2\r\nobject_use_ai.\r\n#AI_STATIC_MOVE\r\n"
                                              "object_use_default_direction.\r\n#LEFT\r\nobject_does_attack.\r\n1\r\n"
                                              "object_attack.\r\n" + std::to_string(c.attack) + "\r\n"));
        json dump = play({{"player.def", 100, 100}, {"evil.def", c.spider_x, 100}}, "", c.frames);
        const json& player = dump["player"];
        EXPECT_EQ(player["in_fight"], 1);
        if (c.absorbed) {
            EXPECT_EQ(player["hp"], 10.0);
            EXPECT_LT(player["shield"].get<double>(), player["shield_max"].get<double>());
            EXPECT_EQ(dump["game_state"], 3);
        } else {
            EXPECT_EQ(player["hp"], 0.0);
            EXPECT_EQ(dump["game_state"], 12);
        }
    }
}

}  // namespace
