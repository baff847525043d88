// World transitions through the real binary: a portal round trip between two worlds, the refusal
// during a fight, the hub's door that leads to the won town once its quest is done, and a world
// extended procedurally the same way for the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/game_fixture.h"

using json = nlohmann::json;
using test_support::definition;
using test_support::placed;
using test_support::read_file;

namespace {

std::string file_name(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

class WorldChanges : public test_support::game_fixture {
protected:
    WorldChanges() : game_fixture("QUESTDONELIST\nquests_done.txt\n") {}

    void SetUp() override {
        game_fixture::SetUp();
        tree.write("data/gfx/wall.def", definition("#WALL"));
        tree.write("data/gfx/coin.def", definition("#COIN", "object_gold_value.\r\n5\r\n"));
        for (int n : {0, 2}) tree.write("data/gfx/portal" + std::to_string(n) + ".def",
                                        definition("#DUNGEON_PORTAL" + std::to_string(n)));
    }

    std::string snapshot(const std::string& world_name) const { return tree / ("profile/velmoor/" + world_name); }

    // A record of the dump by its definition's file name, null when there is none.
    static const json* object(const json& dump, const std::string& definition) {
        for (const json& o : dump["objects"])
            if (file_name(o["source"].get<std::string>()) == definition) return &o;
        return nullptr;
    }
};

TEST_F(WorldChanges, APortalLeadsToTheLinkedWorldAndItsPortalBack) {
    // The town's door 0 leads into the inner town, whose door 0 leads back. In the town the player
    // takes the coin on its left, then walks right into the door; inside, a wall on the right
    // holds it until one step left touches the door back.
    write_world("town.worldmap", {{"coin.def", 84, 100}, {"player.def", 100, 100}, {"portal0.def", 116, 100}});
    write_world("in_town_town.worldmap", {{"portal0.def", 92, 100}, {"player.def", 100, 100}, {"wall.def", 108, 100}});
    const std::string script = "2 key LEFT down\n6 key LEFT up\n8 key RIGHT down\n30 key RIGHT up\n"
                               "32 key LEFT down\n33 key LEFT up\n";

    json inside = play("town.worldmap", script, 28);
    EXPECT_EQ(inside["current_world"], "in_town_town.worldmap");
    EXPECT_EQ(inside["transitions"]["previous_world"], "town.worldmap");
    EXPECT_EQ(inside["world_ready"], 1);
    ASSERT_NE(object(inside, "player.def"), nullptr);
    EXPECT_EQ((*object(inside, "player.def"))["x"], 100);  // the wall held it

    json back = play("town.worldmap", script, 40);
    EXPECT_EQ(back["current_world"], "town.worldmap");
    EXPECT_EQ(back["next_world"], "town.worldmap");
    EXPECT_EQ(back["transitions"]["previous_world"], "in_town_town.worldmap");
    const json* player = object(back, "player.def");
    ASSERT_NE(player, nullptr);
    if (std::filesystem::exists(snapshot("town.worldmap"))) {
        // Saved on the way out: the coin stays taken and the player stands where it left.
        EXPECT_EQ(object(back, "coin.def"), nullptr);
        EXPECT_GT((*player)["x"].get<int>(), 100);
    } else {
        // Without snapshots the town comes back from its world file, coin and all.
        EXPECT_NE(object(back, "coin.def"), nullptr);
        EXPECT_EQ((*player)["x"], 100);
    }
}

TEST_F(WorldChanges, NoPortalIsTakenDuringAFight) {
    // An axe defeats a spider at once, which starts a fight of 10 s; the player then walks into
    // the door.
    tree.write("data/gfx/axe.def",
               definition("#AXE", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_move_x.\r\n4\r\n"
                                  "object_use_ai.\r\n#AI_STATIC_MOVE\r\nobject_use_default_direction.\r\n#RIGHT\r\n"
                                  "object_weapon_timeout.\r\n100\r\n"));
    tree.write("data/gfx/spider.def",
               definition("#SPIDER", "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\nobject_hp.\r\n0.5\r\n"
                                     "object_use_ai.\r\n#AI_NO_MOVE\r\n"));
    write_world("town.worldmap",
                {{"player.def", 100, 100}, {"portal0.def", 112, 100}, {"axe.def", 100, 200}, {"spider.def", 112, 200}});
    write_world("in_town_town.worldmap", {{"player.def", 100, 100}});
    json dump = play("town.worldmap", "20 key RIGHT down\n", 30);
    EXPECT_EQ(dump["player"]["in_fight"], 1);
    EXPECT_EQ(dump["current_world"], "town.worldmap");
    EXPECT_EQ(dump["next_world"], "town.worldmap");
    EXPECT_EQ(dump["transitions"]["previous_world"], "");
    EXPECT_EQ(dump["screen_message"]["text_en"], "Cannot leave the area during a fight");
    EXPECT_EQ((*object(dump, "player.def"))["x"], 104);  // touching the door, not through it
}

TEST_F(WorldChanges, TheHubsDoorLeadsToTheWonTownOnceItsQuestIsDone) {
    write_world("0.worldmap", {{"player.def", 100, 100}, {"portal0.def", 108, 100}});
    write_world("swamptown.worldmap", {{"player.def", 10, 10}});
    write_world("swamptown_win.worldmap", {{"player.def", 20, 20}});
    struct {
        const char* quests_done;  // nullptr: no list
        const char* arrived;
    } cases[] = {
        {nullptr, "swamptown.worldmap"},
        {"dark_temple.worldmap\r\n", "swamptown.worldmap"},
        {"dark_temple.worldmap\r\nswamptown_win.worldmap\r\n", "swamptown_win.worldmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quests_done ? c.quests_done : "no list");
        std::filesystem::remove_all(tree / "profile");
        std::filesystem::create_directories(tree / "profile");
        if (c.quests_done) tree.write("profile/velmoor/quests_done.txt", c.quests_done);
        json dump = play("0.worldmap", "2 key RIGHT down\n3 key RIGHT up\n", 6);
        EXPECT_EQ(dump["current_world"], c.arrived);
        EXPECT_EQ(dump["transitions"]["previous_world"], "0.worldmap");
    }
}

// The generated objects of a run: (definition file name, x, y, layer) in list order.
using generated_list = std::vector<std::tuple<std::string, int, int, int>>;

TEST_F(WorldChanges, AProceduralWorldExtendsTheSameWayForTheSameSeed) {
    // Forty trees, each with an even chance of growing a fern, a mushroom or a stone at its foot.
    tree.write("data/gfx/tree.def",
               definition("#TREE", "object_procedural_new_object_random_seed.\r\n1\r\n"
                                   "object_procedural_new_random_object_max.\r\n2\r\n"
                                   "object_procedural_new_object_0.\r\nfern.def\r\n"
                                   "object_procedural_new_object_1.\r\nmushroom.def\r\n"
                                   "object_procedural_new_object_2.\r\nstone.def\r\n"));
    for (const char* name : {"fern", "mushroom", "stone"})
        tree.write(std::string("data/gfx/") + name + ".def", definition("#DECOR"));
    std::vector<placed> trees;
    for (int k = 0; k < 40; ++k) trees.push_back({"tree.def", 40 * (k % 8), 40 * (k / 8)});
    write_world("forest.worldmap", trees);
    const std::string config = read_file(tree / "data/ini/ini.ini");

    auto extend = [&](int seed) {
        tree.write("data/ini/ini.ini", config + "USE_MAP_EXTENDER\n1\nBUTTERFLYEFFECT\n" + std::to_string(seed) + "\n");
        std::filesystem::remove_all(tree / "profile");  // a first visit every time
        std::filesystem::create_directories(tree / "profile");
        json dump = play("forest.worldmap", "", 4);
        // Extended once, then ready, whether or not the snapshot reload took place.
        EXPECT_EQ(dump["current_world"], "forest.worldmap");
        EXPECT_EQ(dump["world_ready"], 1);
        generated_list made;
        for (const json& o : dump["objects"]) {
            const std::string name = file_name(o["source"].get<std::string>());
            if (name == "tree.def") continue;
            made.emplace_back(name, o["x"].get<int>(), o["y"].get<int>(), o["layer"].get<int>());
            EXPECT_EQ(o["x"].get<int>() % 40, 0) << "at a tree's foot";
        }
        EXPECT_EQ(dump["objects"].size(), 40 + made.size());
        return made;
    };
    const generated_list first = extend(7);
    EXPECT_GT(first.size(), 5u);
    EXPECT_LT(first.size(), 35u);
    EXPECT_EQ(extend(7), first);
    EXPECT_NE(extend(8), first);
}

}  // namespace

namespace {

// A link file of the data tree wires the door of a brand-new world: walking through it leads where
// its row says, with no rebuild; the world before has no row for that door in the built-in table.
class LinkFile : public test_support::game_fixture {
protected:
    LinkFile() : game_fixture("LINK_TABLE\ndata/ini/links.ini\n") {}
};

TEST_F(LinkFile, ADoorOfANewWorldLeadsWhereItsRowSays) {
    tree.write("data/gfx/portal3.def", definition("#DUNGEON_PORTAL3"));
    tree.write("data/ini/links.ini",
               "The garden's door.\r\nNEXTLINK:\r\nLINK_PORTAL:\r\n3\r\nLINK_WORLD:\r\nfield.worldmap\r\n"
               "LINK_TO:\r\ngarden.worldmap\r\nLINK_KIND:\r\nFULL\r\n");
    write_world("field.worldmap", {{"player.def", 100, 100}, {"portal3.def", 116, 100}});
    write_world("garden.worldmap", {{"player.def", 40, 40}});
    const json dump = play("field.worldmap", "2 key RIGHT down\n12 key RIGHT up\n", 20);
    EXPECT_EQ(dump["current_world"], "garden.worldmap");
    EXPECT_EQ(dump["transitions"]["previous_world"], "field.worldmap");
    EXPECT_EQ(dump["transitions"]["links_loaded"], 1);

    // The listing shows the table in effect, and a row that leads out of the world folder is refused.
    tree.write("data/ini/links.ini", "NEXTLINK:\r\nLINK_PORTAL:\r\n3\r\nLINK_TO:\r\n../../victim.txt\r\n");
    const test_support::run_result listing = test_support::run_velmoor("--list links", tree.dir(), tree / "profile");
    EXPECT_EQ(listing.exit_code, 0);
    EXPECT_EQ(listing.output.find("victim.txt\tfull"), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("data/ini/links.ini:5: warning: \"../../victim.txt\" is no plain world file name"),
              std::string::npos)
        << listing.output;
}

}  // namespace
