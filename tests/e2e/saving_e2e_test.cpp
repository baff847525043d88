// Saving through the real binary: a save made with Ctrl+S survives a restart and is offered as the
// continue world, a new game wipes it, a world with respawn switched off comes back whole and is
// never given a snapshot, a retry after game over restores the numbers of the last save, what the
// player carries is saved with every save and only once, world names that lead out of the world
// list are refused, a second game on the folder stops, and a failed save is shown on screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/save_faults.h"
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
    explicit SavingE2E(const std::string& extra = "")
        : game_fixture("PLAYER_SAVE_FILE\nPLAYER.SAV\nENTRYPOINT\ntown.worldmap\n" + extra) {}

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
    EXPECT_EQ(data_files(), (std::vector<std::string>{"COMPASS", "KEY", "LOCK", "PLAYER.SAV", "town.worldmap",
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
    // Only the key, its marker, the lock and the respawn marker of the world just entered.
    EXPECT_EQ(data_files(), (std::vector<std::string>{"COMPASS", "KEY", "LOCK", "validdirectory.pj17"}));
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

namespace {

// With the inventory: potions to pick up, and a place to rest.
class CarryingE2E : public SavingE2E {
protected:
    CarryingE2E()
        : SavingE2E("PLAYER_SFX_INI\ndata/ini/player.ini\nPLAYER_INVENTORY_SNAPSHOT\ninventory.txt\n"
                    "PLAYER_SAVE_PAUSE\n0\n") {}

    void SetUp() override {
        SavingE2E::SetUp();
        tree.write("data/ini/player.ini", "PLAYER_CORE\ndata/core/\nPLAYER_INVENTORY_MAX\n4\n");
        tree.write("data/gfx/potion.def",
                   definition("#POTION", "object_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\nPotion\r\n"
                                         "object_is_heal_potion.\r\n5\r\n"));
        tree.write("data/gfx/rest.def", definition("#SAVE_POINT", ""));
    }

    static int active(const json& dump, const std::string& definition) {
        int n = 0;
        for (const json& o : dump["objects"]) n += o["source"] == "data/gfx/" + definition && o["is_active"] == 1;
        return n;
    }
    static int carried(const json& dump) { return static_cast<int>(dump["inventory"]["items"].size()); }

    // The first step picks up what was put back under the player.
    const std::string step_aside = "3 key LEFT down\n4 key LEFT up\n";
};

}  // namespace

// Picked up, saved, and the game ended without a world change (the end key): the item is in the
// inventory next time, and not in the world, whether Ctrl+S or a save point saved it.
TEST_F(CarryingE2E, AnItemPickedUpBeforeASaveIsKeptWhenTheGameEndsWithoutAWorldChange) {
    struct save_case {
        const char* name;
        std::vector<test_support::placed> world;
        std::string script;
    };
    const std::string walk = "2 key RIGHT down\n5 key RIGHT up\n";
    const std::string end = "14 key LCTRL down\n14 key E down\n";
    const save_case cases[] = {
        {"Ctrl+S", {{"player.def", 100, 100}, {"potion.def", 110, 100}}, walk + save_keys(8) + end},
        {"a save point", {{"player.def", 100, 100}, {"potion.def", 110, 100}, {"rest.def", 112, 130}},
         walk + "6 key DOWN down\n12 key DOWN up\n" + end},
    };
    for (const save_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(tree / "profile");
        write_world("town.worldmap", c.world, "");
        const test_support::run_result ended = run_game("town.worldmap", c.script, 100);
        ASSERT_EQ(ended.exit_code, 0) << ended.output;
        ASSERT_TRUE(std::filesystem::exists(data + "town.worldmap")) << "no save was made";

        // Put back under the player, and picked up again with its first step.
        const json again = play("town.worldmap", step_aside, 6);
        EXPECT_EQ(again["world"]["switches"]["loaded_from_snapshot"], 1);
        EXPECT_EQ(carried(again), 1);
        EXPECT_EQ(active(again, "potion.def"), 0);
    }
}

// Items carried over from the last run lie under the player until it picks them up again; a save
// made before that keeps them in the inventory only, so the next start puts back as many.
TEST_F(CarryingE2E, ItemsPutBackUnderThePlayerAreSavedOnceNotAlsoAsWorldObjects) {
    write_world("town.worldmap", {{"player.def", 100, 100}}, "");
    tree.write("profile/velmoor/inventory.txt", "data/gfx/potion.def\r\ndata/gfx/potion.def\r\n");
    // Saved while the two potions lie under the player (they are put back in the first step).
    const json saved = play("town.worldmap", save_keys(3), 6);
    ASSERT_EQ(count(saved, "potion.def"), 2);
    EXPECT_EQ(read_file(data + "inventory.txt"), "data/gfx/potion.def\r\ndata/gfx/potion.def\r\n");
    EXPECT_EQ(read_file(data + "town.worldmap").find("potion.def"), std::string::npos);

    // One is picked up at each of two steps.
    const json again = play("town.worldmap", "3 key LEFT down\n5 key LEFT up\n", 7);
    EXPECT_EQ(count(again, "potion.def"), 2);
    EXPECT_EQ(carried(again), 2);
}

// A world that keeps no snapshot (MAP_USE_RESPAWN NO), the title included, is given none by Ctrl+S
// or a save point, and one that an older save left is not played: the world comes back whole.
TEST_F(CarryingE2E, AWorldWithRespawnOffGetsNoSnapshotFromAnySave) {
    const std::string no_respawn = "MAP_USE_RESPAWN\r\nNO\r\n";
    write_world("town.worldmap", {{"player.def", 100, 100}, {"coin.def", 110, 100}, {"rest.def", 100, 140}},
                no_respawn);
    tree.write("data/worlds/intro.worldmap", test_support::fixture_world({{"player.def", 100, 100}}, no_respawn));
    const json title = play("", save_keys(2), 8);
    ASSERT_EQ(title["current_world"], "intro.worldmap");
    const json saved = play("town.worldmap", "2 key RIGHT down\n5 key RIGHT up\n" + save_keys(7) +
                                                 "12 key DOWN down\n18 key DOWN up\n", 24);
    EXPECT_EQ(saved["player"]["gold"], 1000);
    EXPECT_FALSE(std::filesystem::exists(data + "intro.worldmap"));
    EXPECT_FALSE(std::filesystem::exists(data + "town.worldmap"));
    EXPECT_TRUE(std::filesystem::exists(data + "PLAYER.SAV"));

    // A snapshot of the town as an older save wrote it, without the coin.
    tree.write("profile/velmoor/town.worldmap",
               "MAP OBJECTS: \r\n1\r\nWORLD_START:\r\n" + no_respawn +
                   "NEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\nQUESTBOOK_CHAPTERS\r\n0\r\n");
    const test_support::run_result r = run_game("town.worldmap", save_keys(2), 6);
    ASSERT_EQ(r.exit_code, 0);
    const json back = json::parse(read_file(dump_path()));
    EXPECT_EQ(back["world"]["switches"]["loaded_from_snapshot"], 0);
    EXPECT_EQ(count(back, "coin.def"), 1);
    EXPECT_NE(r.output.find("belongs to a world that keeps no snapshot"), std::string::npos) << r.output;
    // The save that followed took the stale snapshot away.
    EXPECT_FALSE(std::filesystem::exists(data + "town.worldmap"));
}

// The respawn marker names the world to continue in. A path there (a save folder from someone
// else) is refused with a log line and nothing outside the folder is touched; a world the list
// lacks is an error the player sees, the title stays, and nothing is saved under the name.
TEST_F(SavingE2E, TheRespawnMarkerMustNameAWorldOfTheList) {
    collect_and_save();
    tree.write("victim.txt", "the user's own file");
    struct marker_case {
        const char* marker;
        int continue_available;
        const char* said;
    };
    const marker_case cases[] = {
        {"../../victim.txt", 8, "names \"../../victim.txt\", which is no world file name"},
        {"/etc/passwd", 8, "which is no world file name"},
        {"gone.worldmap", 9, "world: gone.worldmap is not in the world list"},
    };
    for (const marker_case& c : cases) {
        SCOPED_TRACE(c.marker);
        tree.write("profile/velmoor/COMPASS", c.marker);
        // Continue with A, then Ctrl+S wherever that led.
        const test_support::run_result r = run_game("", "2 key A down\n3 key A up\n" + save_keys(6), 10);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const json dump = json::parse(read_file(dump_path()));
        EXPECT_EQ(dump["run"]["continue_available"], c.continue_available);
        EXPECT_EQ(dump["current_world"], "intro.worldmap");
        EXPECT_EQ(dump["loaded_world_entry"], "intro.worldmap");
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_EQ(read_file(tree / "victim.txt"), "the user's own file");
        EXPECT_FALSE(std::filesystem::exists(data + "gone.worldmap"));
        if (c.continue_available == 9) {
            EXPECT_NE(r.output.find("WORLD NOT FOUND"), std::string::npos) << r.output;
        }
    }
}

// A portal whose world file is gone leads nowhere: the player is told and stays, and the world is
// not saved on the way.
TEST_F(SavingE2E, APortalToAMissingWorldLeadsNowhere) {
    write_world("town.worldmap", {{"player.def", 100, 100}, {"portal.def", 112, 100}}, "");
    const test_support::run_result r = run_game("town.worldmap", "2 key RIGHT down\n", 12);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const json dump = json::parse(read_file(dump_path()));
    EXPECT_EQ(dump["current_world"], "town.worldmap");
    EXPECT_EQ(dump["next_world"], "town.worldmap");
    EXPECT_EQ(dump["screen_message"]["text_en"], "This way leads nowhere: in_town_town.worldmap is missing");
    EXPECT_EQ(dump["screen_message"]["text_de"], "Dieser Weg führt nirgendwohin: in_town_town.worldmap fehlt");
    EXPECT_NE(r.output.find("leads to in_town_town.worldmap, which is not in the world list"), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(data + "town.worldmap"));
    EXPECT_FALSE(std::filesystem::exists(data + "in_town_town.worldmap"));
}

// A second game on the same save folder says so and ends at once, before it reads or writes a
// save; once the first is gone (killed: the kernel drops its lock) a game starts again.
TEST_F(SavingE2E, ASecondGameOnTheSameSaveFolderEndsAtOnce) {
    collect_and_save();
    const std::string before = read_file(data + "PLAYER.SAV");
    tree.write("input.txt", "");
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        if (chdir(tree.dir().c_str()) != 0) _exit(120);
        setenv("XDG_DATA_HOME", (tree / "profile").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(VELMOOR_BINARY, VELMOOR_BINARY, "--headless", "--world", "town.worldmap", "--frames", "100000000",
              static_cast<char*>(nullptr));
        _exit(121);
    }
    // Ended however the test ends.
    struct ender {
        pid_t pid;
        ~ender() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    } first_game{first};
    // Wait until the first game holds the lock: a lock of our own on the file fails then.
    bool held = false;
    for (int tries = 0; tries < 20000 && !held; ++tries) {
        const int fd = open((data + "LOCK").c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            close(fd);
        }
        if (!held) {
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }
    ASSERT_TRUE(held) << "the first game never locked its save folder";

    const test_support::run_result second = run_game("town.worldmap", save_keys(2), 10);
    EXPECT_EQ(second.exit_code, 3) << second.output;
    EXPECT_NE(second.output.find("velmoor: error: another game is running on the save folder " + data), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("Another game is running on the save folder"), std::string::npos)  // the box
        << second.output;
    EXPECT_EQ(read_file(data + "PLAYER.SAV"), before);

    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    first_game.pid = 0;
    const json next = play("town.worldmap", "", 3);
    EXPECT_EQ(next["player"]["gold"], 1000);
}

// A save that fails is shown on screen in both languages, with the reason; the save before stays.
TEST_F(SavingE2E, AFailedSaveIsShownOnScreenInBothLanguages) {
    collect_and_save();
    const std::string before = read_file(data + "PLAYER.SAV");
    struct failure_case {
        const char* error;  // the error number every fsync fails with
        const char* en;
        const char* de;
    };
    const failure_case cases[] = {
        {"28", "Saving failed: disk full", "Speichern fehlgeschlagen: Datenträger voll"},     // ENOSPC
        {"30", "Saving failed: read-only", "Speichern fehlgeschlagen: schreibgeschützt"},     // EROFS
        {"5", "Saving failed: Input/output error", "Speichern fehlgeschlagen: Input/output error"},  // EIO
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.en);
        test_support::run_result r;
        {
            const save_faults::preloaded faults({{std::string("VELMOOR_FSYNC_ERROR"), std::string(c.error)}});
            r = run_game("town.worldmap", "2 key LEFT down\n16 key LEFT up\n" + save_keys(18), 22);
        }
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const json dump = json::parse(read_file(dump_path()));
        EXPECT_EQ(dump["screen_message"]["text_en"], c.en);
        EXPECT_EQ(dump["screen_message"]["text_de"], c.de);
        EXPECT_EQ(dump["player"]["gold"], 2000);  // the second coin, not saved
        EXPECT_EQ(read_file(data + "PLAYER.SAV"), before);
        EXPECT_TRUE(plat::list_directory(data, "*.tmp-*").empty());
        EXPECT_TRUE(plat::list_directory(data, "*.commit-*").empty());
    }
    // Without a folder to write, the message names that.
    std::filesystem::remove_all(tree / "profile/velmoor");
    tree.write("profile/velmoor", "in the way");
    const json dump = play("town.worldmap", save_keys(2), 6);
    EXPECT_EQ(dump["screen_message"]["text_en"], "Saving failed: save folder missing");
    EXPECT_EQ(dump["screen_message"]["text_de"], "Speichern fehlgeschlagen: Speicherordner fehlt");
}

// The numbers of a save come back exactly through a run and a save: xp 99 stays 99 (not
// 99.0000076, which levels up at 100 instead of 101), hp_max 12 stays 12, also from a save file of
// the old single-precision scrambling; a garbled line takes the new-game value (axe 10, not 0).
TEST_F(SavingE2E, SavedNumbersComeBackExactlyAndAGarbledOneAsANewGamesValue) {
    collect_and_save();
    const float key = 3.25f;
    tree.write("profile/velmoor/KEY", "3.25");
    // The old scrambling: the product rounded to a float twice, written with ten decimals.
    auto old_line = [key](float value) {
        volatile float product = value * key;
        product = product * 7.3137f;
        char text[64];
        std::snprintf(text, sizeof text, "%.10f", static_cast<double>(product));
        return std::string(text);
    };
    std::string save;
    for (const float v : {12.0f, 12.0f, 99.0f, 101.0f, 3.0f, 11.0f}) save += old_line(v) + "\r\n";
    save += "12abc\r\n" + old_line(4321) + "\r\n" + old_line(0) + "\r\n";
    tree.write("profile/velmoor/PLAYER.SAV", save);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "from the old save" : "saved again");
        const json dump = play("town.worldmap", save_keys(2), 6);
        const json& p = dump["player"];
        EXPECT_EQ(p["hp"].get<double>(), 12.0);
        EXPECT_EQ(p["hp_max"].get<double>(), 12.0);
        EXPECT_EQ(p["xp"].get<double>(), 99.0);
        EXPECT_EQ(p["xp_needed"].get<double>(), 101.0);
        EXPECT_EQ(p["level"].get<double>(), 3.0);
        EXPECT_EQ(p["shield_max"].get<double>(), 11.0);
        EXPECT_EQ(p["axe"].get<double>(), 10.0);
        EXPECT_EQ(p["gold"], 4321);
        EXPECT_EQ(p["xp_pending"].get<double>(), 0.0);
    }
}

// A snapshot cut in half (912 of 1 795 objects and no player, before) is not played: the world
// comes from its world file, and the log and the load's error box say why.
TEST_F(SavingE2E, ASnapshotCutInHalfIsRefusedForTheWorldFile) {
    std::vector<test_support::placed> town = {{"player.def", 100, 100}};
    for (int i = 0; i < 40; ++i) town.push_back({"coin.def", 1000 + 12 * i, 100});
    write_world("town.worldmap", town, "");
    play("town.worldmap", save_keys(2), 5);
    const std::string snapshot = read_file(data + "town.worldmap");
    tree.write("profile/velmoor/town.worldmap", snapshot.substr(0, snapshot.size() / 2));
    const test_support::run_result r = run_game("town.worldmap", "", 3);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const json dump = json::parse(read_file(dump_path()));
    EXPECT_EQ(dump["world"]["switches"]["loaded_from_snapshot"], 0);
    EXPECT_EQ(count(dump, "coin.def"), 40);
    EXPECT_EQ(count(dump, "player.def"), 1);
    EXPECT_NE(r.output.find("world: the snapshot " + data + "town.worldmap is cut short"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("ERRORS DETECTED"), std::string::npos) << r.output;
    EXPECT_NE(read_file(tree / "data/LOG/engine_log.txt").find("is cut short"), std::string::npos);
}
