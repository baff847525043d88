// Data that asks too much, through the real binary: an endless turn draws instead of crashing the
// renderer, a picture over the size limit shows as the placeholder with a warning, spawning stops
// at the ceiling with every other limit off, and a signal ends a world that spawns without end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::colour;
using test_support::read_file;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

const colour box_colour{200, 120, 40};
const colour placeholder_colour{40, 160, 220};

class DataBoundsE2e : public ::testing::Test {
protected:
    temp_dir tree;

    void write_tree(const std::string& extra_config) {
        test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nGFX_PLACE_HOLDER\ndata/gfx/placeholder.png\n" +
                                                   extra_config);
        test_support::write_picture(tree / "data/gfx/box.png", 8, 8, box_colour);
        test_support::write_picture(tree / "data/gfx/placeholder.png", 4, 4, placeholder_colour);
    }
    // A world of one object of this definition, 20 x 20 as the world file gives it, clear of the
    // HUD's texts at the top left.
    void write_world(const std::string& definition, int x = 36, int y = 24) {
        tree.write("data/worlds/field.worldmap",
                   "WORLD_START:\r\nOFFSETX:\r\n0\r\nOFFSETY:\r\n0\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + definition +
                       "\r\nOBJECT_X:\r\n" + std::to_string(x) + "\r\nOBJECT_Y:\r\n" + std::to_string(y) +
                       "\r\nOBJECT_W:\r\n20\r\nOBJECT_H:\r\n20\r\n");
    }
    test_support::run_result play(int frames, const std::string& extra = "") {
        return run_velmoor("--headless --world field.worldmap --frames " + std::to_string(frames) + " --dump '" +
                               (tree / "dump.json") + "' --screenshot '" + (tree / "shot.png") + "' " + extra,
                           tree.dir(), tree / "profile");
    }
    json dump() { return json::parse(read_file(tree / "dump.json")); }
};

// Found by the world_run fuzz target: a 40-digit turn per step is infinity as a float, and with
// an empty transparency (intensity 255) the object is drawn: SDL's software renderer crashed.
TEST_F(DataBoundsE2e, AnEndlessTurnDrawsInsteadOfCrashing) {
    write_tree("");
    for (const char* turn : {"1000000000000000000000000000000000000000", "-1e39", "NaN", "1e30"}) {
        SCOPED_TRACE(turn);
        tree.write("data/gfx/spin.def", std::string("object_file#\r\nbox\r\nobject_type#\r\npng\r\n"
                                                    "object_internal_name.\r\n#SPIN\r\nobject_use_indexer.\r\n1\r\n"
                                                    "object_transparency.\r\n\r\nobject_auto_rotate.\r\n") +
                                            turn + "\r\n");
        write_world("spin.def");
        const auto r = play(10);
        ASSERT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
        // A turn that is no finite number leaves the box as it was; 1e30 turns it by what that is
        // on the circle, and its middle stays where it was.
        EXPECT_TRUE(test_support::pixel_is(test_support::read_picture(tree / "shot.png"), 40, 28, box_colour));
    }
}

TEST_F(DataBoundsE2e, APictureOverTheLimitShowsThePlaceholderWithAWarning) {
    // The signature and the header chunk of a PNG of 16384 x 16384, then a megabyte of junk.
    const std::string header_of_16384_squared =
        std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x40\0\0\0\x40\0\x08\x06\0\0\0", 29) +
        std::string(1 << 20, '\x7F');
    struct case_t {
        const char* name;
        std::string config;
        int limit;
        bool real_picture;  // a picture that decodes, else a header of 16384 x 16384 and junk
        std::string warning;
    } cases[] = {
        {"a 16384 x 16384 header at the default limit", "", 8192, false, "16384 x 16384 pixels, more than 8192"},
        {"a real 40 x 40 picture over a limit of 32", "PICTURE_SIZE_LIMIT\n32\n", 32, true,
         "40 x 40 pixels, more than 32"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        write_tree(c.config);
        if (c.real_picture) test_support::write_picture(tree / "data/gfx/huge.png", 40, 40, {255, 0, 255});
        else tree.write("data/gfx/huge.png", header_of_16384_squared);
        tree.write("data/gfx/huge.def", "object_file#\r\nhuge\r\nobject_type#\r\npng\r\nobject_transparency.\r\n0\r\n");
        write_world("huge.def");
        const auto r = play(3);
        ASSERT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find("data/gfx/huge.png is " + c.warning), std::string::npos) << r.output;
        const test_support::rgba_picture shot = test_support::read_picture(tree / "shot.png");
        // The placeholder at the size the world file gave, 20 x 20 from (36, 24).
        EXPECT_TRUE(test_support::pixel_is(shot, 37, 25, placeholder_colour));
        EXPECT_TRUE(test_support::pixel_is(shot, 54, 42, placeholder_colour));
        EXPECT_TRUE(test_support::pixel_is(shot, 57, 45, {0, 0, 0}));
        const json d = dump();
        EXPECT_EQ(d["settings"]["picture_size_limit"], c.limit);
        EXPECT_EQ(d["objects"][0]["definition_loaded"], 1);
    }
}

// A definition that spawns itself, on about every second step of every copy.
void write_breeder(const temp_dir& tree) {
    tree.write("data/gfx/breeder.def",
               "object_file#\r\nbox\r\nobject_type#\r\npng\r\nobject_internal_name.\r\n#BREEDER\r\n"
               "object_use_indexer.\r\n1\r\nobject_transparency.\r\n0\r\nobject_create_child.\r\n0\r\n"
               "object_child0_gfx_ai42.\r\nbreeder.def\r\nobject_create_child_random.\r\n1\r\n");
}

TEST_F(DataBoundsE2e, SpawningStopsAtTheCeilingWithEveryOtherLimitOff) {
    write_tree("OBJECT_LIMIT\n0\nSPAWN_CEILING\n300\n");
    write_breeder(tree);
    write_world("breeder.def");
    const auto r = play(60);
    ASSERT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
    const json d = dump();
    EXPECT_EQ(d["objects"].size(), 300u);
    EXPECT_EQ(d["settings"]["spawn_ceiling"], 300);
    EXPECT_EQ(d["spawning"]["ceiling_reached"], 1);
    // Said once, with the world and the setting.
    const std::string said = "world: field.worldmap holds 300 objects (SPAWN_CEILING)";
    EXPECT_NE(r.output.find(said), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find(said), r.output.rfind(said));

    write_tree("OBJECT_LIMIT\n0\n");
    EXPECT_EQ(play(1).exit_code, 0);
    EXPECT_EQ(dump()["settings"]["spawn_ceiling"], 20000);
}

// With the ceiling out of the way the world grows by half every step; SIGTERM still ends it, with
// the status of a signal and nothing else said. The state dump of pass 16 written to stdout tells
// when the run is under way.
TEST_F(DataBoundsE2e, ASignalEndsAWorldThatSpawnsWithoutEnd) {
    write_tree("OBJECT_LIMIT\n0\nSPAWN_CEILING\n1000000000\n");
    write_breeder(tree);
    write_world("breeder.def");
    tree.write("input.txt", "16 dump /dev/stdout\n");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string work = tree.dir(), profile = tree / "profile", script = tree / "input.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(work.c_str()) != 0) _exit(126);
        setenv("XDG_DATA_HOME", profile.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(VELMOOR_BINARY, VELMOOR_BINARY, "--headless", "--world", "field.worldmap", "--frames", "100000",
              "--input", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Reads what the run prints until the end of its output, or until `until` appears in it;
    // false when nothing came for a minute (a run that no longer ends).
    std::string output;
    auto read_until = [&](const std::string& until) {
        for (;;) {
            if (!until.empty() && output.find(until) != std::string::npos) return true;
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 60000) != 1) return false;
            char buffer[65536];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) return until.empty();
            output.append(buffer, static_cast<size_t>(n));
        }
    };
    const bool started = read_until("\n ]\n}\n");  // the dump's last line
    EXPECT_TRUE(started) << output.substr(0, 2000);
    kill(pid, SIGTERM);
    const bool ended = read_until("");
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    ASSERT_TRUE(ended) << "the run did not end after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::string said = output.substr(output.find("\n ]\n}\n") + 6);
    EXPECT_EQ(said, "") << said.substr(0, 2000);
}

}  // namespace
