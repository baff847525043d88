// Crash safety of the saves, through the real binary killed with SIGKILL. A save is one commit of
// several files (world snapshot, player save, inventory snapshot, quest-done list, COMPASS), so
// after every kill the save folder must hold one whole set: each file whole, and the files in
// agreement with each other (the gold saved is the gold of the coins missing from the snapshot,
// every potion is in the world or in the inventory exactly once, the won quest is in the world
// and in the list or in neither). The checks read the folder as the next start does: a commit
// record left by the kill counts with the files it names.
//
// Two ways to kill: at random moments of a long run that saves again and again (Ctrl+S and a save
// point), and exactly before each rename and deletion of a scripted run that makes every kind of
// save (Ctrl+S, a save point, a world exit and the world load after it, a completed quest, a new
// game, the error handler's save), through the preloaded library tests/e2e/preload/save_faults.c.
// VELMOOR_CRASH_KILLS sets the number of random kills (bench/crash_stress.sh runs 1000).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "core/save_set.h"
#include "e2e/save_faults.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/pictures.h"
#include "support/test_support.h"

using test_support::read_file;
using test_support::temp_dir;

namespace {

namespace fs = std::filesystem;

// ----- the fixture game -----

const std::string common_definition = "object_file#\r\nbox\r\nobject_type#\r\npng\r\nobject_collision.\r\n1\r\n";

std::string element(const std::string& source, int x, int y) {
    return "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + source + "\r\nOBJECT_X:\r\n" + std::to_string(x) + "\r\nOBJECT_Y:\r\n" +
           std::to_string(y) + "\r\nOBJECT_W:\r\n8\r\nOBJECT_H:\r\n8\r\n";
}

std::string world(const std::string& head, const std::string& elements) {
    return "WORLD_VIEW_W\r\n640\r\nWORLD_VIEW_H\r\n480\r\nWORLD_START:\r\nOFFSETX:\r\n0\r\nOFFSETY:\r\n0\r\n" + head +
           elements;
}

// How many coins and potions a town holds, for the checks.
struct town_plan {
    int coins = 0;
    int potions = 0;
};

// A data tree with a walking player, coins of 1000 gold, potions, save points and the worlds the
// scripted run passes. The town row: from x 112 every 12 pixels a coin, every fifth place a
// potion; save points lie below the row at every place in rest_every (0: none).
town_plan write_game(const temp_dir& tree, int places, int rest_every, const std::string& town_extra = "") {
    test_support::write_minimal_tree(
        tree, "GRAPHIC_PATH\ndata/gfx/\nPLAYER_SAVE_FILE\nPLAYER.SAV\nPLAYER_INVENTORY_SNAPSHOT\ninventory.txt\n"
              "QUESTDONELIST\nquestdone.txt\nPLAYER_SFX_INI\ndata/ini/player.ini\nPLAYER_SAVE_PAUSE\n0\n"
              "ENTRYPOINT\ntown.worldmap\n");
    tree.write("data/ini/player.ini", "PLAYER_CORE\ndata/core/\nPLAYER_INVENTORY_MAX\n100\n");
    test_support::write_picture(tree / "data/gfx/box.png", 8, 8, {200, 120, 40});
    const std::string enemy = "object_is_enemy.\r\n1\r\nobject_use_indexer.\r\n1\r\n";
    const std::map<std::string, std::string> definitions = {
        {"player.def", "object_internal_name.\r\n#PLAYER\r\nobject_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n"
                       "object_move_x.\r\n4\r\nobject_move_y.\r\n4\r\n"},
        {"coin.def", "object_internal_name.\r\n#COIN\r\nobject_gold_value.\r\n1000\r\n"},
        {"potion.def", "object_internal_name.\r\n#POTION\r\nobject_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\n"
                       "Potion\r\nobject_is_heal_potion.\r\n5\r\n"},
        {"rest.def", "object_internal_name.\r\n#SAVE_POINT\r\n"},
        {"portal.def", "object_internal_name.\r\n#DUNGEON_PORTAL0\r\n"},
        // Axes fly into spiders worth a quest point each; the spiders fall to the first blow.
        {"axe.def", "object_internal_name.\r\n#AXE\r\n" + enemy + "object_move_x.\r\n4\r\nobject_use_ai.\r\n"
                    "#AI_STATIC_MOVE\r\nobject_use_default_direction.\r\n#RIGHT\r\n"},
        {"spider.def", "object_internal_name.\r\n#SPIDER\r\n" + enemy + "object_hp.\r\n0.5\r\nobject_random_xp.\r\n1\r\n"
                       "object_use_ai.\r\n#AI_NO_MOVE\r\nobject_add_to_quest.\r\n1\r\n"},
    };
    for (const auto& [name, text] : definitions) tree.write("data/gfx/" + name, common_definition + text);

    town_plan plan;
    std::string town = element("player.def", 100, 100);
    for (int i = 0; i < places; ++i) {
        const bool potion = i % 5 == 2;
        town += element(potion ? "potion.def" : "coin.def", 112 + 12 * i, 100);
        (potion ? plan.potions : plan.coins)++;
        if (rest_every > 0 && i % rest_every == 0) town += element("rest.def", 112 + 12 * i, 112);
    }
    tree.write("data/worlds/town.worldmap", world("", town + town_extra));
    tree.write("data/worlds/in_town_town.worldmap", world("", element("player.def", 100, 100)));
    const std::string quest = "MAP_USE_QUEST_SYSTEM\r\n1\r\nQUESTBOOK_CHAPTERS\r\n2\r\n";
    tree.write("data/worlds/swamptown_attack.worldmap",
               world(quest, element("player.def", 300, 300) + element("axe.def", 100, 100) +
                                element("spider.def", 120, 100) + element("axe.def", 100, 200) +
                                element("spider.def", 140, 200)));
    tree.write("data/worlds/swamptown_win.worldmap", world("", element("player.def", 300, 300)));
    return plan;
}

// ----- the save folder as the next start reads it -----

// The files of the saved game by name: the plain files, with what a commit record left by a kill
// puts in place (its stored files) or takes away.
using file_set = std::map<std::string, std::string>;

file_set logical_set(const std::string& data) {
    file_set files;
    if (!fs::is_directory(data)) return files;
    for (const std::string& name : plat::list_directory(data, "*"))
        if (!velmoor::save_machinery_name(name)) files[name] = read_file(data + name);
    const std::string record = read_file(data + velmoor::commit_record_name);
    if (record.empty()) return files;
    const std::vector<std::string> lines = test_support::split_crlf(record);
    EXPECT_GE(lines.size(), 4u) << record;
    if (lines.size() < 4 || lines[0] != "SAVE_COMMIT") return files;
    const uint64_t number = std::stoull(lines[1]);
    for (size_t i = 2; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "PUT") {
            const std::string stored = data + velmoor::stored_file_name(lines[i + 1], number);
            if (fs::exists(stored)) files[lines[i + 1]] = read_file(stored);
            EXPECT_TRUE(files.count(lines[i + 1])) << lines[i + 1] << " of the commit is nowhere";
        } else if (lines[i] == "REMOVE") {
            files.erase(lines[i + 1]);
        } else {
            EXPECT_EQ(lines[i], "FILES");
        }
    }
    return files;
}

// The numbers of a save file, unscrambled with the folder's key; each line whole.
std::vector<double> saved_numbers(const file_set& files) {
    std::vector<double> numbers;
    const std::vector<std::string> lines = test_support::split_crlf(files.at("PLAYER.SAV"));
    EXPECT_EQ(lines.size(), 9u) << files.at("PLAYER.SAV");
    velmoor::g.run.scramble_key = static_cast<float>(velmoor::parse_float(files.at("KEY")));
    for (const std::string& line : lines) {
        const std::optional<double> value = velmoor::unscramble_text(line);
        EXPECT_TRUE(value) << line;
        numbers.push_back(value.value_or(0));
    }
    return numbers;
}

// What a snapshot holds: its objects by definition, and its quest points still missing.
struct snapshot_contents {
    std::map<std::string, int> objects;
    long quests_remaining = 0;
};

snapshot_contents read_snapshot(const std::string& text) {
    snapshot_contents s;
    const std::vector<std::string> lines = test_support::split_crlf(text);
    long count = -1, elements = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "MAP OBJECTS: ") count = std::stol(lines[i + 1]);
        if (lines[i] == "NEXTELEMENT:") ++elements;
        if (lines[i] == "OBJECTSOURCE:") s.objects[lines[i + 1]]++;
    }
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) return s;
    // Whole: the closing quest pair, and no more objects than counted.
    EXPECT_EQ(lines[lines.size() - 2], "QUESTBOOK_CHAPTERS");
    EXPECT_GE(count, elements);
    s.quests_remaining = std::stol(lines.back());
    return s;
}

// Every check of one set, for the town of this plan. Returns the gold saved.
double check_set(const file_set& files, const town_plan& plan, const std::string& context) {
    SCOPED_TRACE(context);
    static const std::set<std::string> known = {"KEY",           "validdirectory.pj17",       "PLAYER.SAV",
                                                "COMPASS",       "inventory.txt",             "questdone.txt",
                                                "town.worldmap", "in_town_town.worldmap",     "swamptown_attack.worldmap",
                                                "swamptown_win.worldmap"};
    for (const auto& [name, text] : files) EXPECT_TRUE(known.count(name)) << name;
    if (files.count("COMPASS")) {
        EXPECT_TRUE(known.count(files.at("COMPASS"))) << files.at("COMPASS");
    }
    double gold = 0;
    if (files.count("PLAYER.SAV")) gold = saved_numbers(files)[7];
    std::vector<std::string> carried;
    if (files.count("inventory.txt")) carried = test_support::split_crlf(files.at("inventory.txt"));
    for (const std::string& item : carried) EXPECT_EQ(item, "data/gfx/potion.def");

    // The town as saved: the coins gone are the gold saved, the potions gone are carried.
    if (files.count("town.worldmap")) {
        const snapshot_contents town = read_snapshot(files.at("town.worldmap"));
        EXPECT_EQ(town.objects.count("player.def") ? town.objects.at("player.def") : 0, 1);
        const int coins = town.objects.count("coin.def") ? town.objects.at("coin.def") : 0;
        const int potions = town.objects.count("potion.def") ? town.objects.at("potion.def") : 0;
        EXPECT_EQ(gold, 1000.0 * (plan.coins - coins)) << "coins gone and gold saved disagree";
        EXPECT_EQ(static_cast<int>(carried.size()), plan.potions - potions) << "potions in the world and carried";
    } else {
        EXPECT_EQ(gold, 0) << "gold saved without the town it came from";
        EXPECT_TRUE(carried.empty()) << "potions carried without the town they came from";
    }
    // The won quest: in the attacked town's snapshot and in the list, or in neither.
    bool won_in_world = false;
    if (files.count("swamptown_attack.worldmap"))
        won_in_world = read_snapshot(files.at("swamptown_attack.worldmap")).quests_remaining <= 0;
    const bool listed = files.count("questdone.txt") &&
                        files.at("questdone.txt").find("swamptown_win.worldmap\r\n") != std::string::npos;
    EXPECT_EQ(won_in_world, listed) << "the quest is done in the world but not in the list, or the other way";
    return gold;
}

// ----- running the game -----

// Starts the game headless in tree; its output goes to /dev/null.
pid_t start_game(const temp_dir& tree, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(tree.dir().c_str()) != 0) _exit(120);
    setenv("XDG_DATA_HOME", (tree / "profile").c_str(), 1);
    // The run's journal and its other user files stay in the scratch tree too.
    setenv("XDG_STATE_HOME", (tree / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tree / "config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string me = std::to_string(getpid());
    setenv("VELMOOR_FIRST_PID", me.c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv = {const_cast<char*>(VELMOOR_BINARY), const_cast<char*>("--headless")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VELMOOR_BINARY, argv.data());
    _exit(121);
}

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Copies a folder's files over another, which is emptied first.
void copy_folder(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    if (fs::is_directory(from))
        for (const fs::directory_entry& e : fs::directory_iterator(from)) fs::copy(e.path(), to + e.path().filename().string());
}

// Ctrl+S pressed at pass p.
std::string save_keys(int p) {
    return std::to_string(p) + " key LCTRL down\n" + std::to_string(p) + " key S down\n" + std::to_string(p + 1) +
           " key S up\n" + std::to_string(p + 2) + " key LCTRL up\n";
}

// One scripted run of the game, its renames and deletions counted by the fault library.
struct scripted_run {
    const char* name;
    std::vector<std::string> args;  // after --headless
    std::string script;             // written to input.txt ("" for none)
    bool fault = false;             // the script's dump to fault_point.json raises a hardware fault
};

std::vector<std::string> with_script(const temp_dir& tree, const scripted_run& run) {
    std::vector<std::string> args = run.args;
    tree.write("input.txt", run.script);
    args.push_back("--input");
    args.push_back(tree / "input.txt");
    return args;
}

// Runs it once with the fault library and these settings of it; returns the exit status (of the
// first process: the new game that the error handler starts ends at once).
int run_once(const temp_dir& tree, const scripted_run& run, std::vector<std::pair<std::string, std::string>> faults) {
    if (run.fault) faults.emplace_back("VELMOOR_FAULT_ON_OPEN", "fault_point.json");
    // Only the save folder's renames and deletions are the steps of a save; the run's journal and
    // log come and go on their own.
    faults.emplace_back("VELMOOR_STEP_FOLDER", tree / "profile/velmoor/");
    const save_faults::preloaded preload(faults);
    return wait_for(start_game(tree, with_script(tree, run)));
}

}  // namespace

// A kill exactly before each rename or deletion of every kind of save leaves one whole set, which
// the next start puts in place; the game then goes on from it.
TEST(CrashSafety, AKillBetweenAnyTwoFilesOfASaveLeavesOneWholeSet) {
    temp_dir tree;
    const town_plan plan = write_game(tree, 8, 0, element("rest.def", 140, 112) + element("portal.def", 240, 100));
    const std::string data = tree / "profile/velmoor/";
    const scripted_run runs[] = {
        // Coins and a potion, Ctrl+S, more coins and a potion, a rest, and on through the portal.
        {"Ctrl+S, a save point and a world exit", {"--world", "town.worldmap", "--frames", "90"},
         "2 key RIGHT down\n14 key RIGHT up\n" + save_keys(16) + "20 key DOWN down\n22 key DOWN up\n23 key UP down\n25 key UP up\n26 key RIGHT down\n"},
        {"a completed quest and the world it leads to", {"--world", "swamptown_attack.worldmap", "--frames", "40"}, ""},
        {"the error handler's save", {"--world", "town.worldmap", "--frames", "30"},
         "3 key LEFT down\n6 key LEFT up\n8 dump fault_point.json\n8 answer yes\n", true},
        {"a new game", {"--frames", "8"}, "2 key SPACE down\n3 key SPACE up\n"},
    };
    const std::string baseline = tree / "baseline/";
    copy_folder(data, baseline);
    int kills = 0;
    for (const scripted_run& run : runs) {
        SCOPED_TRACE(run.name);
        // The whole run once, with its renames and deletions listed.
        copy_folder(baseline, data);
        const std::string log = tree / "steps.txt";
        fs::remove(log);
        const int status = run_once(tree, run, {{"VELMOOR_RENAME_LOG", log}});
        ASSERT_TRUE(WIFEXITED(status)) << status;
        const file_set after = logical_set(data);
        check_set(after, plan, "after the whole run");
        const std::string after_folder = tree / "after/";
        copy_folder(data, after_folder);
        std::vector<std::string> steps;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) steps.push_back(line);
        ASSERT_FALSE(steps.empty());

        // Killed before each of them in turn, from the same folder.
        for (size_t i = 1; i <= steps.size(); ++i) {
            const std::string context = "killed before " + steps[i - 1];
            SCOPED_TRACE(context);
            copy_folder(baseline, data);
            const int status = run_once(tree, run, {{"VELMOOR_KILL_AT_STEP", std::to_string(i)}});
            ASSERT_TRUE(killed(status)) << "the run ended by itself: " << status;
            ++kills;
            const file_set left = logical_set(data);
            const double gold = check_set(left, plan, context);

            // The next start puts the set in place, and leaves nothing of the commit behind.
            velmoor::reset_engine_state();
            velmoor::g.settings.engine_snap_shot = data;
            EXPECT_TRUE(velmoor::recover_save_folder());
            EXPECT_EQ(logical_set(data), left);
            for (const std::string& name : plat::list_directory(data, "*"))
                EXPECT_TRUE(!velmoor::save_machinery_name(name) || name == "LOCK") << name << " left behind";
            velmoor::reset_engine_state();

            // And the game goes on from it.
            const pid_t pid = start_game(tree, {"--world", "town.worldmap", "--frames", "2", "--dump", tree / "dump.json"});
            ASSERT_TRUE(WIFEXITED(wait_for(pid)));
            const nlohmann::json dump = nlohmann::json::parse(read_file(tree / "dump.json"));
            EXPECT_EQ(dump["player"]["gold"].get<double>(), gold);
            if (testing::Test::HasFailure()) return;
        }
        copy_folder(after_folder, baseline);
    }
    std::printf("crash safety: %d kills, one before each rename and deletion of %zu scripted runs\n", kills,
                std::size(runs));
}

// Kills at random moments of a long run that saves again and again: Ctrl+S and a save point in
// turn while the player walks along a row of coins and potions. After every kill the set is whole,
// and the next run goes on from it, so the saved gold never goes back.
TEST(CrashSafety, EveryKillAtARandomMomentLeavesOneWholeSetAndTheGameGoesOnFromIt) {
    const char* wanted = std::getenv("VELMOOR_CRASH_KILLS");
    const int kills = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 200;

    temp_dir tree;
    const town_plan plan = write_game(tree, 400, 2);
    // Cycles of ten passes: five steps to the right, then Ctrl+S or a step down onto a save point
    // and back (a held arrow key would take the step's input before the save keys).
    std::string script;
    for (int pass = 2, cycle = 0; pass < 10000; pass += 10, ++cycle) {
        auto line = [&script, pass](int later, const char* event) {
            script += std::to_string(pass + later) + " key " + event + "\n";
        };
        line(0, "RIGHT down"), line(5, "RIGHT up");
        if (cycle % 2 == 0) line(6, "LCTRL down"), line(6, "S down"), line(7, "S up"), line(8, "LCTRL up");
        else line(6, "DOWN down"), line(7, "DOWN up"), line(8, "UP down"), line(9, "UP up");
    }
    tree.write("input.txt", script);
    const std::string data = tree / "profile/velmoor/";
    const std::vector<std::string> args = {"--world", "town.worldmap", "--frames", "1000000", "--input", tree / "input.txt"};

    std::mt19937 random(20261215);
    double last_gold = 0;
    int rises = 0, with_record = 0;
    std::set<std::string> seen;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Anywhere from start-up to a few saves in: write calls measure how far it got.
        const long target = std::uniform_int_distribution<long>(0, 60)(random);
        const pid_t pid = start_game(tree, args);
        ASSERT_GT(pid, 0);
        int status = 0;
        bool ended = false;
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::ifstream io("/proc/" + std::to_string(pid) + "/io");
            std::string key;
            long value = 0, calls = -1;
            while (io >> key >> value)
                if (key == "syscw:") calls = value;
            if (calls < 0 || calls >= target) break;
            // A short pause between two looks, so that the game keeps the processor; where the
            // kill lands is set by the game's own progress, not by this pause.
            const timespec pause{0, 200000};
            nanosleep(&pause, nullptr);
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(killed(status)) << "the game ended by itself: " << status;
        with_record += fs::exists(data + velmoor::commit_record_name);
        const file_set files = logical_set(data);
        for (const auto& [name, text] : files) seen.insert(name);
        for (const std::string& name : seen) EXPECT_TRUE(files.count(name)) << name << " vanished";
        const double gold = check_set(files, plan, "after the kill");
        EXPECT_GE(gold, last_gold);
        rises += gold > last_gold;
        last_gold = gold;
        if (testing::Test::HasFailure()) break;
    }
    std::printf("crash safety: %d random kills, %d with a commit record left, saved gold rose %d times to %.0f\n",
                kills, with_record, rises, last_gold);
    EXPECT_GT(rises, 0);

    // A last run that ends by itself starts from the set the kills left.
    const pid_t pid = start_game(tree, {"--world", "town.worldmap", "--frames", "3", "--dump", tree / "dump.json"});
    ASSERT_TRUE(WIFEXITED(wait_for(pid)));
    const nlohmann::json state = nlohmann::json::parse(read_file(tree / "dump.json"));
    EXPECT_EQ(state["player"]["gold"].get<double>(), last_gold);
    EXPECT_EQ(state["world"]["switches"]["loaded_from_snapshot"], last_gold > 0 ? 1 : 0);
    for (const std::string& name : plat::list_directory(data, "*"))
        EXPECT_TRUE(!velmoor::save_machinery_name(name) || name == "LOCK") << name << " left behind";
}
