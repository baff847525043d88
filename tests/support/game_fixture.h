// The fixture game of the end-to-end suites: a data tree with the fixture picture and a walking
// player, fixture worlds placed from a list, and one run of the velmoor binary read back through
// its dump.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace test_support {

// The world's scroll offset as a world file's head sets it.
std::string offsets(int x, int y);

// A world map file of a 640 x 480 view: the head lines (switches, offsets) after WORLD_START:,
// then each object as an 8 x 8 element.
std::string fixture_world(const std::vector<placed>& objects, const std::string& head = offsets(0, 0));

// A headless run of the binary in `world` with an input script, and the dump it wrote at its end
// (null when it wrote none).
struct scripted_outcome {
    run_result run;
    nlohmann::json dump;
};
scripted_outcome run_scripted(const temp_dir& tree, const std::string& world, const std::string& script, int frames);

class game_fixture : public ::testing::Test {
protected:
    // Configuration lines added after the minimal tree's and GRAPHIC_PATH.
    explicit game_fixture(std::string extra_config = "") : extra_config_(std::move(extra_config)) {}

    // The minimal tree with GRAPHIC_PATH data/gfx/, the picture "box" and player.def, a #PLAYER
    // that walks 4 pixels a step.
    void SetUp() override;

    // Writes data/worlds/<name> (see fixture_world).
    void write_world(const std::string& name, const std::vector<placed>& objects,
                     const std::string& head = offsets(0, 0)) const;

    // Runs the binary headless for `frames` passes in world `world` (the title world when empty)
    // with the input script, the profile kept in the tree between runs.
    run_result run_game(const std::string& world, const std::string& script, int frames) const;
    // The same, expecting a clean end, and the dump it wrote.
    nlohmann::json play(const std::string& world, const std::string& script, int frames) const;
    std::string dump_path() const { return tree / "dump.json"; }

    // The nth record of the dump created from data/gfx/<definition>; a test failure when missing.
    static nlohmann::json object(const nlohmann::json& dump, const std::string& definition, int nth = 0);
    // How many records of the dump come from data/gfx/<definition>.
    static int count(const nlohmann::json& dump, const std::string& definition);

    temp_dir tree;

private:
    std::string extra_config_;
};

}  // namespace test_support
