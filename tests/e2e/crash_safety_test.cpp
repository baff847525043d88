// Crash safety of the saves: the real binary saves again and again (Ctrl+S every ten passes while
// the player walks along a row of coins) and is killed with SIGKILL at random points of its work.
// After every kill each file of the data directory is whole, the old save or the new one, and the
// next run continues from it: the saved gold and position never go back.
// VELMOOR_CRASH_KILLS sets the number of kills (bench/crash_stress.sh runs 1000).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/pictures.h"
#include "support/test_support.h"

using test_support::read_file;
using test_support::split_crlf;
using test_support::temp_dir;

namespace {

// Write system calls the process has made so far (-1 once it is gone).
long write_calls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

pid_t start_game(const temp_dir& tree) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(tree.dir().c_str()) != 0) _exit(120);
    setenv("XDG_DATA_HOME", (tree / "profile").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string script = tree / "input.txt";
    execl(VELMOOR_BINARY, VELMOOR_BINARY, "--headless", "--world", "town.worldmap", "--frames", "1000000", "--input",
          script.c_str(), static_cast<char*>(nullptr));
    _exit(121);
}

// What the last good check found, to hold the next one against.
struct progress {
    std::string key;
    double gold = 0;
    long player_x = 0;
    std::set<std::string> seen;  // files that appeared once and must never vanish
    int kills_with_leftover = 0;
    int saves_seen = 0;
};

// The save file: nine scrambled numbers, each a whole line. Returns the gold.
double check_save_file(const std::string& text) {
    const std::vector<std::string> lines = split_crlf(text);
    EXPECT_EQ(lines.size(), 9u) << text;
    if (lines.size() != 9) return 0;
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_TRUE(std::isfinite(velmoor::parse_float(line))) << line;
    }
    const float gold = velmoor::unscramble_value(static_cast<float>(velmoor::parse_float(lines[7])));
    EXPECT_NEAR(std::fmod(gold + 0.5, 1000.0), 0.5, 0.5) << "gold " << gold;
    return gold;
}

// The snapshot: the whole world map file layout, one element per counted object, the quest points
// last. Returns the player's x.
long check_snapshot(const std::string& text) {
    const std::vector<std::string> lines = split_crlf(text);
    long count = -1, elements = 0, player_x = -1;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "MAP OBJECTS: ") count = std::stol(lines[i + 1]);
        if (lines[i] == "NEXTELEMENT:") ++elements;
        if (lines[i] == "OBJECTSOURCE:" && lines[i + 1] == "player.def" && i + 3 < lines.size())
            player_x = std::stol(lines[i + 3]);
    }
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) return -1;
    EXPECT_EQ(lines[lines.size() - 2], "QUESTBOOK_CHAPTERS");
    EXPECT_EQ(count, elements);
    EXPECT_GE(player_x, 100);
    return player_x;
}

void check_data_directory(const std::string& data, progress& last) {
    // A kill during the first start-up may come before the folder exists.
    const std::vector<std::string> files =
        plat::directory_exists(data) ? plat::list_directory(data, "*") : std::vector<std::string>{};
    int leftovers = 0;
    for (const std::string& name : files) {
        if (name.find(".tmp-") != std::string::npos) {
            ++leftovers;
            continue;
        }
        last.seen.insert(name);
        EXPECT_TRUE(name == "KEY" || name == "validdirectory.pj17" || name == "PLAYER.SAV" || name == "COMPASS" ||
                    name == "town.worldmap")
            << name;
    }
    // A run removes what the killed one before it left, so one kill leaves at most one.
    EXPECT_LE(leftovers, 1);
    last.kills_with_leftover += leftovers;
    for (const std::string& name : last.seen)
        EXPECT_TRUE(std::filesystem::exists(data + name)) << name << " vanished";

    if (last.seen.count("KEY")) {
        const std::string key = read_file(data + "KEY");
        if (last.key.empty()) last.key = key;
        EXPECT_EQ(key, last.key);
        velmoor::g.run.scramble_key = static_cast<float>(velmoor::parse_float(key));
    }
    if (last.seen.count("COMPASS")) {
        EXPECT_EQ(read_file(data + "COMPASS"), "town.worldmap");
    }
    if (last.seen.count("PLAYER.SAV")) {
        const double gold = check_save_file(read_file(data + "PLAYER.SAV"));
        EXPECT_GE(gold, last.gold);
        if (gold > last.gold) ++last.saves_seen;
        last.gold = gold;
    }
    if (last.seen.count("town.worldmap")) {
        const long x = check_snapshot(read_file(data + "town.worldmap"));
        EXPECT_GE(x, last.player_x);
        last.player_x = x;
    }
}

TEST(CrashSafety, EveryKillLeavesTheOldOrTheNewFilesAndTheGameContinuesFromThem) {
    const char* wanted = std::getenv("VELMOOR_CRASH_KILLS");
    const int kills = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 200;

    temp_dir tree;
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nPLAYER_SAVE_FILE\nPLAYER.SAV\n");
    test_support::write_picture(tree / "data/gfx/box.png", 8, 8, {200, 120, 40});
    const std::string common = "object_file#\r\nbox\r\nobject_type#\r\npng\r\nobject_collision.\r\n1\r\n";
    tree.write("data/gfx/player.def", common + "object_internal_name.\r\n#PLAYER\r\nobject_is_player.\r\n1\r\n"
                                               "object_use_indexer.\r\n1\r\nobject_move_x.\r\n1\r\n");
    tree.write("data/gfx/coin.def", common + "object_internal_name.\r\n#COIN\r\nobject_gold_value.\r\n1000\r\n");
    std::string world = "WORLD_VIEW_W\r\n640\r\nWORLD_VIEW_H\r\n480\r\nWORLD_START:\r\n";
    auto add = [&world](const char* source, int x) {
        world += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + std::string(source) + "\r\nOBJECT_X:\r\n" + std::to_string(x) +
                 "\r\nOBJECT_Y:\r\n100\r\nOBJECT_W:\r\n8\r\nOBJECT_H:\r\n8\r\n";
    };
    add("player.def", 100);
    for (int i = 0; i < 400; ++i) add("coin.def", 112 + 12 * i);
    tree.write("data/worlds/town.worldmap", world);
    // Cycles of ten passes: five steps to the right, then Ctrl+S (a held arrow key would take
    // the step's input before the save keys).
    std::string script;
    for (int pass = 2; pass < 10000; pass += 10) {
        auto line = [&script, pass](int later, const char* event) {
            script += std::to_string(pass + later) + " key " + event + "\n";
        };
        line(0, "RIGHT down"), line(5, "RIGHT up"), line(6, "LCTRL down"), line(6, "S down");
        line(7, "S up"), line(8, "LCTRL up");
    }
    tree.write("input.txt", script);
    const std::string data = tree / "profile/velmoor/";

    std::mt19937 random(20261215);
    progress last;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Anywhere from start-up to about four saves in: write calls measure how far it got.
        const long target = std::uniform_int_distribution<long>(0, 16)(random);
        const pid_t pid = start_game(tree);
        ASSERT_GT(pid, 0);
        int status = 0;
        bool ended = false;
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            const long calls = write_calls(pid);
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
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended by itself: " << status;
        check_data_directory(data, last);
        if (testing::Test::HasFailure()) break;
    }
    std::printf("crash safety: %d kills, %d with a temporary file left, saved gold rose %d times to %.0f, player x %ld\n",
                kills, last.kills_with_leftover, last.saves_seen, last.gold, last.player_x);
    EXPECT_GT(last.saves_seen, 0);

    // A last run that ends by itself starts from the files the kills left.
    const std::string dump = tree / "dump.json";
    tree.write("input.txt", "");
    auto r = test_support::run_velmoor("--headless --world town.worldmap --frames 3 --input '" + (tree / "input.txt") +
                                           "' --dump '" + dump + "'",
                                       tree.dir(), tree / "profile");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const nlohmann::json state = nlohmann::json::parse(read_file(dump));
    EXPECT_NEAR(state["player"]["gold"].get<double>(), last.gold, 0.5);
    EXPECT_EQ(state["world"]["switches"]["loaded_from_snapshot"], 1);
    for (const nlohmann::json& o : state["objects"]) {
        if (o["source"] == "data/gfx/player.def") {
            EXPECT_EQ(o["x"].get<long>(), last.player_x);
        }
    }
    EXPECT_TRUE(plat::list_directory(data, "*.tmp-*").empty());
}

}  // namespace
