// --watch through the real binary: a world file rewritten while the game runs headless is read
// again at the next pass, a player the new file no longer places stays where it stood, and a
// file that is no world leaves the world on screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_fixture.h"

using json = nlohmann::json;
using test_support::placed;

namespace {

class Watch : public test_support::game_fixture {
protected:
    void SetUp() override {
        game_fixture::SetUp();
        tree.write("data/gfx/coin.def", test_support::definition("#COIN"));
    }

    // Writes the world the way editors save: a new file renamed over the old one.
    void save_world(const std::string& text) const {
        tree.write("data/worlds/field.worldmap.new", text);
        std::filesystem::rename(tree / "data/worlds/field.worldmap.new", tree / "data/worlds/field.worldmap");
    }
};

// Reads the game's stderr line by line until a line holds `wanted`; false at the end of the output.
bool read_until(FILE* out, const std::string& wanted, std::string& seen) {
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        seen += line;
        if (std::string(line).find(wanted) != std::string::npos) return true;
    }
    return false;
}

// The game runs until the test has seen what it waits for; SIGTERM then ends it as quitting does.
// A test that stops early still ends it.
class running_game {
public:
    explicit running_game(const std::string& command) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipe_ends[1], 1);
            dup2(pipe_ends[1], 2);
            close(pipe_ends[0]);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipe_ends[1]);
        out = fdopen(pipe_ends[0], "r");
    }
    ~running_game() {
        if (pid > 0) end();
    }
    running_game(const running_game&) = delete;
    running_game& operator=(const running_game&) = delete;

    // Ends the game with SIGTERM and returns the rest of its output and its wait status.
    int end(std::string* rest = nullptr) {
        kill(pid, SIGTERM);
        char line[4096];
        while (out && std::fgets(line, sizeof line, out))
            if (rest) *rest += line;
        if (out) std::fclose(out);
        out = nullptr;
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

    pid_t pid = -1;
    FILE* out = nullptr;
};

TEST_F(Watch, ARewrittenWorldFileIsReadAgainAndThePlayerStays) {
    write_world("field.worldmap", {{"player.def", 100, 100}, {"coin.def", 140, 100}});
    const std::string command = "cd '" + tree.dir() + "' && XDG_DATA_HOME='" + (tree / "profile") + "' XDG_STATE_HOME='" +
                                (tree / "state") + "' XDG_CONFIG_HOME='" + (tree / "config") + "' exec '" +
                                VELMOOR_BINARY + "' --headless --watch --world field.worldmap --dump '" + dump_path() + "'";
    running_game run(command);
    ASSERT_GT(run.pid, 0);
    FILE* game = run.out;
    std::string seen;
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: watching", seen)) << seen;
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: watching", seen)) << seen;  // the definitions read in view

    // First a file that is no world: the world on screen stays.
    save_world("not a world\r\n");
    ASSERT_TRUE(read_until(game, "cannot be read as a world", seen)) << seen;
    // Then the coin moved, and no player in the file: the player stays where it walked to.
    save_world(test_support::fixture_world({{"coin.def", 200, 120}}));
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: field.worldmap changed: reloaded", seen)) << seen;
    // A definition the world uses counts as one of its files.
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: watching", seen)) << seen;
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: watching", seen)) << seen;
    tree.write("data/gfx/coin.def.new", test_support::definition("#COIN"));
    std::filesystem::rename(tree / "data/gfx/coin.def.new", tree / "data/gfx/coin.def");
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: field.worldmap changed: reloaded", seen)) << seen;
    ASSERT_TRUE(read_until(game, "velmoor: note: watch: watching", seen)) << seen;
    const int status = run.end(&seen);
    EXPECT_TRUE(WIFEXITED(status)) << seen;

    const json dump = json::parse(test_support::read_file(dump_path()));
    EXPECT_EQ(dump["current_world"], "field.worldmap");
    EXPECT_EQ(object(dump, "coin.def")["x"], 200);
    EXPECT_EQ(object(dump, "coin.def")["y"], 120);
    EXPECT_EQ(count(dump, "coin.def"), 1);
    // The new file places no player: the one that stood there stays.
    EXPECT_EQ(count(dump, "player.def"), 1);
    EXPECT_EQ(object(dump, "player.def")["x"], 100);
    EXPECT_EQ(object(dump, "player.def")["y"], 100);
}

}  // namespace
