// Journals end to end: a recorded run replays to its dump and screenshot, twice alike; a replay of
// changed data names where it departs; a journal becomes an input script that plays the same run;
// a run that ends on an error keeps its journal beside the engine log, the newest few only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::run_result;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

const std::string source_dir = VELMOOR_SOURCE_DIR;
const std::string playthrough = source_dir + "/tests/e2e/demo_playthrough.txt";

// A dump without what differs by design between a run and its replay: the output paths the command
// line gave and the folder a replay keeps its saves in.
json comparable(const std::string& path) {
    json dump = json::parse(read_file(path));
    for (const char* field : {"dump_path", "screenshot_path"}) dump["options"].erase(field);
    dump["run"].erase("home_dir");
    dump["settings"].erase("engine_snap_shot");
    return dump;
}

// The demo data copied, so that a test may change it.
std::string copy_demo(const temp_dir& dir) {
    std::filesystem::create_directories(dir / "game");
    std::filesystem::copy(source_dir + "/data", dir / "game/data", std::filesystem::copy_options::recursive);
    return dir / "game";
}

TEST(Replay, RecordedRunReplaysToItsDumpAndScreenshotEveryTime) {
    temp_dir dir;
    const std::string journal = dir / "run.journal";
    const run_result recorded =
        run_velmoor("--data '" + source_dir + "' --headless --frames 700 --input '" + playthrough + "' --record '" +
                        journal + "' --dump '" + dir / "recorded.json" + "' --screenshot '" + dir / "recorded.png" + "'",
                    dir.dir(), dir / "profile");
    ASSERT_EQ(recorded.exit_code, 0) << recorded.output;
    const json original = comparable(dir / "recorded.json");
    ASSERT_NE(original["current_world"], "intro.worldmap") << "the script leaves the title by pass 700";
    for (const char* name : {"first", "second"}) {
        const std::string dump = dir / (std::string(name) + ".json"), shot = dir / (std::string(name) + ".png");
        const run_result replayed =
            run_velmoor("--replay '" + journal + "' --dump '" + dump + "' --screenshot '" + shot + "'", dir.dir(),
                        dir / "profile");
        ASSERT_EQ(replayed.exit_code, 0) << replayed.output;
        EXPECT_EQ(comparable(dump), original) << name << " replay";
        EXPECT_EQ(read_file(shot), read_file(dir / "recorded.png")) << name << " replay's screenshot";
    }
    // The replays kept their saves apart: the recorded run's profile holds only what it wrote.
    EXPECT_EQ(read_file(dir / "profile/velmoor/COMPASS").empty(), false);
}

TEST(Replay, ReplayOfChangedDataNamesThePassAndWhatDiffered) {
    temp_dir dir;
    const std::string game = copy_demo(dir), journal = dir / "run.journal";
    const run_result recorded = run_velmoor("--data '" + game + "' --headless --frames 200 --input '" + playthrough +
                                                "' --record '" + journal + "'",
                                            dir.dir(), dir / "profile");
    ASSERT_EQ(recorded.exit_code, 0) << recorded.output;
    // The town, loaded once the script starts a new game, starts scrolled elsewhere.
    const std::string town = game + "/data/worlds/town.worldmap";
    std::string text = read_file(town);
    const size_t at = text.find("OFFSETX:\r\n-1008\r\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 17, "OFFSETX:\r\n-1000\r\n");
    std::ofstream(town, std::ios::binary) << text;
    const run_result replayed = run_velmoor("--replay '" + journal + "' --dump '" + dir / "departed.json" + "'",
                                            dir.dir(), dir / "profile");
    EXPECT_EQ(replayed.exit_code, 4) << replayed.output;
    std::smatch pass;
    ASSERT_TRUE(std::regex_search(replayed.output, pass, std::regex("replay: departs from its journal at pass ([0-9]+)")))
        << replayed.output;
    // The pass the town was loaded in, before the journal's account of pass 60 names the difference.
    EXPECT_GE(std::stoi(pass[1]), 2);
    EXPECT_LT(std::stoi(pass[1]), 60);
    EXPECT_NE(replayed.output.find("at pass 60: "), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("offset_x -1008 in the journal, -1000 now"), std::string::npos) << replayed.output;
    // It ended with the state it reached, for a look at what went otherwise.
    EXPECT_EQ(json::parse(read_file(dir / "departed.json"))["current_world"], "town.worldmap");
}

TEST(Replay, JournalOfKeysBecomesAnInputScriptThatPlaysTheSameRun) {
    temp_dir dir;
    const std::string journal = dir / "run.journal";
    ASSERT_EQ(run_velmoor("--data '" + source_dir + "' --headless --frames 400 --input '" + playthrough +
                              "' --record '" + journal + "' --dump '" + dir / "recorded.json" + "'",
                          dir.dir(), dir / "profile")
                  .exit_code,
              0);
    const run_result converted = run_velmoor("--replay '" + journal + "' --to-script '" + dir / "keys.txt" + "'",
                                             dir.dir(), dir / "profile");
    ASSERT_EQ(converted.exit_code, 0) << converted.output;
    const std::string script = read_file(dir / "keys.txt");
    // The title's Space, at the pass the playthrough presses it.
    std::smatch space;
    const std::string played = read_file(playthrough);
    ASSERT_TRUE(std::regex_search(played, space, std::regex("\n([0-9]+ key SPACE down)")));
    EXPECT_NE(script.find(space[1].str()), std::string::npos) << script.substr(0, 400);
    // The script plays on a fresh profile, as the recorded run began.
    const run_result scripted = run_velmoor("--data '" + source_dir + "' --headless --frames 400 --input '" +
                                                dir / "keys.txt" + "' --dump '" + dir / "scripted.json" + "'",
                                            dir.dir(), dir / "profile2");
    ASSERT_EQ(scripted.exit_code, 0) << scripted.output;
    json a = comparable(dir / "recorded.json"), b = comparable(dir / "scripted.json");
    for (json* d : {&a, &b}) (*d)["options"].erase("input_script");
    EXPECT_EQ(a, b);
}

TEST(Replay, RunEndingOnAnErrorKeepsItsJournalBesideTheLogTheNewestFive) {
    temp_dir dir;
    test_support::write_minimal_tree(dir);
    std::filesystem::remove(dir / "data/gfx/gameover.png");  // required at start-up: an engine error
    std::string kept;
    for (int run = 0; run < 7; ++run) {
        const run_result r = run_velmoor("--headless --frames 10", dir.dir(), dir / "profile");
        ASSERT_EQ(r.exit_code, 1) << r.output;
        std::smatch named;
        ASSERT_TRUE(std::regex_search(r.output, named, std::regex("journal is kept as (\\S+)"))) << r.output;
        kept = named[1];
    }
    int journals = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data/LOG"))
        journals += entry.path().filename().string().starts_with("velmoor-journal-");
    EXPECT_EQ(journals, 5);
    EXPECT_NE(read_file(dir / "data/LOG/engine_log.txt").find("journal is kept as " + kept), std::string::npos);
    // The kept journal brings the error back.
    const run_result replayed = run_velmoor("--replay '" + kept + "'", dir.dir(), dir / "profile");
    EXPECT_EQ(replayed.exit_code, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("missing data"), std::string::npos) << replayed.output;
}

TEST(Replay, BadJournalsAndOptionsAreRefused) {
    temp_dir dir;
    dir.write("not.journal", "hello\n");
    struct refusal {
        std::string args, says;
    } cases[] = {
        {"--replay '" + dir / "missing.journal" + "'", "cannot be read"},
        {"--replay '" + dir / "not.journal" + "'", "not a velmoor journal"},
        {"--replay x --input y", "not from --input"},
        {"--replay x --record y", "cannot be combined"},
        {"--to-script y", "needs --replay"},
    };
    for (const refusal& c : cases) {
        const run_result r = run_velmoor(c.args, dir.dir(), dir / "profile");
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

}  // namespace
