// The inventory and quests through the real binary: a potion picked up, kept over a restart, used
// up by the automatic healing and then gone for good; the full-inventory refusal; quest objects
// defeated for the reward and the attacked swamp town leading on to its won version.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/pictures.h"

using json = nlohmann::json;
using test_support::definition;
using test_support::offsets;
using test_support::placed;
using test_support::read_file;

namespace {

const std::string enemy = "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\n";

class InventoryQuest : public test_support::game_fixture {
protected:
    InventoryQuest()
        : game_fixture("PLAYER_SFX_INI\ndata/ini/player.ini\nPLAYER_INVENTORY_SNAPSHOT\ninventory.txt\n"
                       "QUESTDONELIST\nquestdone.txt\n") {}

    void SetUp() override {
        game_fixture::SetUp();
        player_core("1");
        test_support::write_picture(tree / "data/core/potion.png", 10, 10, {255, 0, 0});
        tree.write("data/gfx/potion.def",
                   definition("#POTION", "object_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\nPotion\r\n"
                                         "object_inventory_object_path.\r\npotion.png\r\n"
                                         "object_is_heal_potion.\r\n100\r\n"));
    }

    // The player core file: the inventory's places, and a shield that never recharges.
    void player_core(const std::string& places) {
        tree.write("data/ini/player.ini", "PLAYER_CORE\ndata/core/\nPLAYER_INVENTORY_MAX\n" + places +
                                              "\nPLAYER_DEFENCE_TIMER\n1000000\n");
    }

    std::string profile_file(const std::string& name) { return read_file(tree / ("profile/velmoor/" + name)); }

    static std::vector<std::string> item_names(const json& dump) {
        std::vector<std::string> names;
        for (const json& item : dump["inventory"]["items"]) names.push_back(item["name"]);
        return names;
    }
};

// Walk right onto the potion, reload the world (which writes the snapshot), then quit with the
// end key.
const std::string pick_up_and_quit =
    "2 key RIGHT down\n6 key RIGHT up\n8 key LCTRL down\n8 key N down\n9 key N up\n9 key LCTRL up\n"
    "14 key LCTRL down\n14 key E down\n15 key E up\n";

}  // namespace

// With LANGUAGE DE the banner and the pick-up message name the potion by its German name, and so
// does the item rebuilt from the snapshot at the next start.
TEST_F(InventoryQuest, AGermanGameNamesItemsInGerman) {
    tree.write("data/ini/ini.ini", read_file(tree / "data/ini/ini.ini") + "LANGUAGE\nDE\n");
    tree.write("data/gfx/potion.def",
               definition("#POTION", "object_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\nHealing potion\r\n"
                                     "object_ingame_name_de.\r\nHeiltrank\r\n"
                                     "object_inventory_object_path.\r\npotion.png\r\n"));
    write_world("shop.worldmap", {{"player.def", 100, 100}, {"potion.def", 112, 100}});
    const json picked = play("shop.worldmap", pick_up_and_quit, 100);
    EXPECT_EQ(item_names(picked), std::vector<std::string>{"Heiltrank"});
    // Put back under the player at the next start, it is picked up again with the first step.
    const json again = play("shop.worldmap", "3 key LEFT down\n4 key LEFT up\n", 6);
    EXPECT_EQ(item_names(again), std::vector<std::string>{"Heiltrank"});
    EXPECT_EQ(again["screen_message"]["text_de"], "Heiltrank wurde im Inventar verstaut!");
    EXPECT_EQ(again["screen_message"]["text_en"], "Healing potion placed in inventory!");
}

TEST_F(InventoryQuest, APotionIsKeptOverARestartAndOnceUsedUpNeverComesBack) {
    write_world("shop.worldmap", {{"player.def", 100, 100}, {"potion.def", 112, 100}});
    json picked = play("shop.worldmap", pick_up_and_quit, 100);
    EXPECT_EQ(item_names(picked), std::vector<std::string>{"Potion"});
    EXPECT_NE(picked["input"]["end_request"], 0) << "the end key did not end the run";
    EXPECT_EQ(profile_file("inventory.txt"), "data/gfx/potion.def\r\n");

    // In a fight: the potion comes back under the player, is picked up again with the player's
    // first step and heals when a spider's bites bring the hit points below a quarter.
    tree.write("data/gfx/evil.def",
               definition("#SPIDER_EVIL", enemy + "object_hp.\r\n50\r\nobject_move_x.\r\n2\r\n"
                                                  "object_use_ai.\r\n#AI_STATIC_MOVE\r\nobject_use_default_direction.\r\n"
                                                  "#LEFT\r\nobject_does_attack.\r\n1\r\nobject_attack.\r\n1\r\n"));
    write_world("arena.worldmap", {{"player.def", 100, 100}, {"evil.def", 112, 100}});
    const std::string step_aside = "3 key LEFT down\n4 key LEFT up\n";
    json early = play("arena.worldmap", step_aside, 6);
    EXPECT_EQ(item_names(early), std::vector<std::string>{"Potion"});
    EXPECT_EQ(early["screen_message"]["text_en"], "Potion placed in inventory!");
    EXPECT_EQ(early["inventory"]["respawn_inventory_pending"], 0);

    const int fight_frames = 30;  // the bites have brought the hit points to 2 once, not yet to 0
    json healed = play("arena.worldmap", step_aside, fight_frames);
    EXPECT_TRUE(item_names(healed).empty());
    EXPECT_EQ(profile_file("inventory.txt"), "");

    // The same fight again, without the potion: the bites are the same, only the healing is gone.
    json unhealed = play("arena.worldmap", step_aside, fight_frames);
    EXPECT_TRUE(item_names(unhealed).empty());
    EXPECT_EQ(unhealed["game_state"], 3);
    EXPECT_GT(healed["player"]["hp"].get<double>(), unhealed["player"]["hp"].get<double>());
}

TEST_F(InventoryQuest, AFullInventoryLeavesTheNextItemInTheWorld) {
    write_world("shop.worldmap", {{"player.def", 100, 100}, {"potion.def", 112, 100}, {"potion.def", 124, 100}});
    json dump = play("shop.worldmap", "2 key RIGHT down\n", 20);
    EXPECT_EQ(item_names(dump), std::vector<std::string>{"Potion"});
    EXPECT_EQ(object(dump, "potion.def", 0)["is_active"], 0);
    EXPECT_EQ(object(dump, "potion.def", 1)["is_active"], 1);
    EXPECT_EQ(dump["screen_message"]["text_en"], "Can not carry more items. ");
}

TEST_F(InventoryQuest, DefeatedQuestObjectsCompleteTheQuestForTheReward) {
    // Axes fly into spiders worth a quest point each; the spiders fall to the first blow.
    tree.write("data/gfx/axe.def",
               definition("#AXE", enemy + "object_move_x.\r\n4\r\nobject_use_ai.\r\n#AI_STATIC_MOVE\r\n"
                                          "object_use_default_direction.\r\n#RIGHT\r\nobject_weapon_timeout.\r\n100\r\n"));
    tree.write("data/gfx/spider.def",
               definition("#SPIDER", enemy + "object_hp.\r\n0.5\r\nobject_random_xp.\r\n1\r\n"
                                             "object_use_ai.\r\n#AI_NO_MOVE\r\nobject_add_to_quest.\r\n1\r\n"));
    const std::vector<placed> objects = {{"player.def", 300, 300}, {"axe.def", 100, 100}, {"spider.def", 120, 100},
                                         {"axe.def", 100, 200}, {"spider.def", 140, 200}};
    const auto experience = [](const json& dump) {
        return dump["player"]["xp"].get<double>() + dump["player"]["xp_pending"].get<double>();
    };

    const std::string quest_head = "MAP_USE_QUEST_SYSTEM\r\n1\r\nQUESTBOOK_CHAPTERS\r\n2\r\n" + offsets(0, 0);
    write_world("0.worldmap", objects);
    const double without_quest = experience(play("0.worldmap", "", 30));
    write_world("0.worldmap", objects, quest_head);
    json quest = play("0.worldmap", "", 30);
    EXPECT_EQ(quest["quests"]["quests_done"], 2);
    EXPECT_EQ(quest["quests"]["quests_remaining"], 0);
    EXPECT_FLOAT_EQ(quest["player"]["quest_ratio"].get<float>(), 1.0f);
    // The experience collected while the quest ran comes again as the reward.
    const double reward = quest["quests"]["quest_xp_reward"].get<double>();
    EXPECT_GT(reward, 0);
    EXPECT_GE(experience(quest), without_quest + reward);
    EXPECT_EQ(quest["current_world"], "0.worldmap");

    // In the attacked swamp town the quest leads on to the won town, which is remembered.
    write_world("swamptown_attack.worldmap", objects, quest_head);
    write_world("swamptown_win.worldmap", {{"player.def", 300, 300}});
    json won = play("swamptown_attack.worldmap", "", 30);
    EXPECT_EQ(won["current_world"], "swamptown_win.worldmap");
    EXPECT_EQ(profile_file("questdone.txt"), "swamptown_win.worldmap\r\n");
}

// A whole game's past: beat a spider, pick up a coin and a potion, leave the town through its gate
// and quit; started again, the title's A continues in the world entered last, and walking back
// into the town finds it as it was left. A new game then starts from the world files.
TEST_F(InventoryQuest, AGameLeftThroughAPortalContinuesFromTheTitleWithItsPast) {
    tree.write("data/ini/ini.ini", read_file(tree / "data/ini/ini.ini") +
                                       "ENTRYPOINT\ntown.worldmap\nPLAYER_SAVE_FILE\nPLAYER.SAV\n");
    tree.write("data/gfx/coin.def", definition("#COIN", "object_gold_value.\r\n1000\r\n"));
    tree.write("data/gfx/portal.def", definition("#DUNGEON_PORTAL0", ""));
    tree.write("data/gfx/axe.def",
               definition("#AXE", enemy + "object_move_x.\r\n4\r\nobject_use_ai.\r\n#AI_STATIC_MOVE\r\n"
                                          "object_use_default_direction.\r\n#RIGHT\r\n"));
    tree.write("data/gfx/spider.def", definition("#SPIDER", enemy + "object_hp.\r\n0.5\r\nobject_random_xp.\r\n1\r\n"
                                                                  "object_use_ai.\r\n#AI_NO_MOVE\r\n"));
    write_world("town.worldmap", {{"player.def", 100, 100}, {"potion.def", 112, 100}, {"coin.def", 124, 100},
                                  {"portal.def", 150, 100}, {"axe.def", 100, 200}, {"spider.def", 120, 200}});
    write_world("in_town_town.worldmap", {{"player.def", 100, 100}, {"portal.def", 60, 100}});
    const auto active = [](const json& dump, const std::string& definition) {
        int n = 0;
        for (const json& o : dump["objects"])
            n += o["source"] == "data/gfx/" + definition && o["is_active"] == 1;
        return n;
    };

    // The gate refuses while the fight with the spider lasts (ten seconds, about 590 passes).
    const json left = play("town.worldmap", "2 key RIGHT down\n700 key RIGHT up\n"
                                            "702 key LCTRL down\n702 key E down\n703 key E up\n", 800);
    ASSERT_EQ(left["current_world"], "in_town_town.worldmap");
    EXPECT_NE(left["input"]["end_request"], 0) << "the end key did not end the run";
    EXPECT_GT(left["player"]["xp"].get<double>() + left["player"]["xp_pending"].get<double>(), 0);

    const json back = play("", "2 key A down\n3 key A up\n6 key LEFT down\n", 30);
    ASSERT_EQ(back["current_world"], "town.worldmap");
    EXPECT_EQ(back["world"]["switches"]["loaded_from_snapshot"], 1);
    EXPECT_EQ(active(back, "spider.def"), 0);
    EXPECT_EQ(active(back, "coin.def"), 0);
    EXPECT_EQ(active(back, "potion.def"), 0);
    EXPECT_EQ(back["player"]["gold"], 1000);
    EXPECT_EQ(back["player"]["xp"], left["player"]["xp"]);
    EXPECT_EQ(back["player"]["level"], left["player"]["level"]);
    EXPECT_EQ(item_names(back), std::vector<std::string>{"Potion"});

    const json fresh = play("", "2 key SPACE down\n3 key SPACE up\n", 6);
    ASSERT_EQ(fresh["current_world"], "town.worldmap");
    EXPECT_EQ(fresh["world"]["switches"]["loaded_from_snapshot"], 0);
    EXPECT_EQ(active(fresh, "spider.def"), 1);
    EXPECT_EQ(active(fresh, "coin.def"), 1);
    EXPECT_EQ(fresh["player"]["gold"], 0);
    EXPECT_TRUE(item_names(fresh).empty());
}
