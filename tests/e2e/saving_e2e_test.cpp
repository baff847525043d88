// Saving through the real binary: a save made with Ctrl+S survives a restart and is offered as the
// continue world, a new game wipes it, a world with respawn switched off comes back whole, and a
// retry after game over restores the numbers of the last save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/game_fixture.h"

using json = nlohmann::json;
using test_support::definition;
using test_support::read_file;

namespace {

// Ctrl+S released in pass `pass`.
std::string save_keys(int pass) {
    return std::to_string(pass) + " key LCTRL down\n" + std::to_string(pass) + " key S down\n" +
           std::to_string(pass + 1) + " key S up\n" + std::to_string(pass + 2) + " key LCTRL up\n";
}

class SavingE2E : public test_support::game_fixture {
protected:
    SavingE2E() : game_fixture("PLAYER_SAVE_FILE\nPLAYER.SAV\nENTRYPOINT\ntown.worldmap\n") {}

    std::string data;  // the data directory

    void SetUp() override {
        game_fixture::SetUp();
        data = tree / "profile/velmoor/";
        tree.write("data/gfx/coin.def", definition("#COIN", "object_gold_value.\r\n1000\r\n"));
        tree.write("data/gfx/portal.def", definition("#DUNGEON_PORTAL0", ""));
        write_world("town.worldmap", {{"player.def", 100, 100}, {"coin.def", 110, 100}, {"coin.def", 60, 100}}, "");
    }

    std::vector<std::string> data_files() const { return plat::list_directory(data, "*"); }

    // Walks right onto the first coin and saves with Ctrl+S: gold 1000, one coin left.
    json collect_and_save() {
        json dump = play("town.worldmap", "2 key RIGHT down\n5 key RIGHT up\n" + save_keys(7), 12);
        EXPECT_EQ(dump["player"]["gold"], 1000);
        EXPECT_EQ(count(dump, "coin.def"), 1);
        return dump;
    }
};

TEST_F(SavingE2E, ASaveSurvivesARestartAndIsOfferedAsTheContinueWorld) {
    const json saved = collect_and_save();
    EXPECT_EQ(data_files(), (std::vector<std::string>{"COMPASS", "KEY", "PLAYER.SAV", "town.worldmap",
                                                       "validdirectory.pj17"}));
    EXPECT_EQ(read_file(data + "COMPASS"), "town.worldmap");

    // Started again in the same world: the snapshot and the numbers are back, the player stands
    // where it was saved.
    json again = play("town.worldmap", "", 3);
    EXPECT_EQ(again["world"]["switches"]["loaded_from_snapshot"], 1);
    EXPECT_EQ(again["player"]["gold"], 1000);
    EXPECT_EQ(count(again, "coin.def"), 1);
    EXPECT_EQ(object(again, "player.def")["x"], object(saved, "player.def")["x"]);

    // Started on the title: A continues in the saved world with the saved numbers.
    json title = play("", "", 2);
    EXPECT_EQ(title["run"]["continue_available"], 9);
    EXPECT_EQ(title["run"]["continue_world"], "town.worldmap");
    json continued = play("", "2 key A down\n3 key A up\n", 6);
    EXPECT_EQ(continued["current_world"], "town.worldmap");
    EXPECT_EQ(continued["player"]["gold"], 1000);
    EXPECT_EQ(count(continued, "coin.def"), 1);
}

TEST_F(SavingE2E, ANewGameWipesTheSnapshotsAndStartsFromTheWorldFiles) {
    collect_and_save();
    json fresh = play("", "2 key SPACE down\n3 key SPACE up\n", 6);
    EXPECT_EQ(fresh["current_world"], "town.worldmap");
    EXPECT_EQ(fresh["world"]["switches"]["loaded_from_snapshot"], 0);
    EXPECT_EQ(fresh["player"]["gold"], 0);
    EXPECT_EQ(count(fresh, "coin.def"), 2);
    // Only the key, its marker and the respawn marker of the world just entered.
    EXPECT_EQ(data_files(), (std::vector<std::string>{"COMPASS", "KEY", "validdirectory.pj17"}));
}

TEST_F(SavingE2E, ASaveThatCannotBeWrittenIsReportedOnceAndThePlayGoesOn) {
    // A file where the data directory should be: it can be neither created nor written.
    tree.write("profile/velmoor", "in the way");
    auto r = run_game("town.worldmap", "2 key RIGHT down\n5 key RIGHT up\n" + save_keys(7) + save_keys(12), 16);
    EXPECT_EQ(r.exit_code, 0);
    const json dump = json::parse(read_file(dump_path()));
    EXPECT_EQ(dump["player"]["gold"], 1000);
    EXPECT_EQ(dump["run"]["saving_failed"], 1);
    const std::string line = "save: the data directory " + data + " cannot be written; the game goes on without saving";
    const size_t first = r.output.find(line);
    EXPECT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(line, first + 1), std::string::npos) << "reported more than once";
    EXPECT_NE(read_file(tree / "data/LOG/engine_log.txt").find(line), std::string::npos);
}

TEST_F(SavingE2E, AWorldWithRespawnOffIsLeftWithOnlyTheSaveFile) {
    // Portal 0 of the town leads into the inner town and saves what it leaves.
    write_world("town.worldmap", {{"player.def", 100, 100}, {"coin.def", 110, 100}, {"portal.def", 140, 100}},
                "MAP_USE_RESPAWN\r\nNO\r\n");
    write_world("in_town_town.worldmap", {{"player.def", 100, 100}}, "");
    json left = play("town.worldmap", "2 key RIGHT down\n", 20);
    ASSERT_EQ(left["current_world"], "in_town_town.worldmap");
    EXPECT_TRUE(std::filesystem::exists(data + "PLAYER.SAV"));
    EXPECT_FALSE(std::filesystem::exists(data + "town.worldmap"));

    json back = play("town.worldmap", "", 3);
    EXPECT_EQ(back["world"]["switches"]["loaded_from_snapshot"], 0);
    EXPECT_EQ(count(back, "coin.def"), 1);  // it comes back
    EXPECT_EQ(back["player"]["gold"], 1000);
}

TEST_F(SavingE2E, RetryAfterGameOverRestoresTheNumbersOfTheLastSave) {
    // Saved with 1000 gold, then the second coin, then quit through the pause into game over and
    // answer A.
    const std::string script = "2 key RIGHT down\n5 key RIGHT up\n" + save_keys(7) +
                               "12 key LEFT down\n30 key LEFT up\n32 key SPACE down\n33 key SPACE up\n"
                               "35 key Y down\n36 key Y up\n38 key A down\n39 key A up\n";
    json dump = play("town.worldmap", script, 37);
    ASSERT_EQ(dump["player"]["gold"], 2000);
    ASSERT_EQ(dump["game_state"], 12);
    std::filesystem::remove_all(tree / "profile");
    json retried = play("town.worldmap", script, 44);
    EXPECT_EQ(retried["game_state"], 3);
    EXPECT_EQ(retried["player"]["gold"], 1000);
    EXPECT_EQ(count(retried, "coin.def"), 1);  // the snapshot of the save, not the world at death
}

}  // namespace
