// The error handler's save: answered with Yes it saves the world and the player as one commit,
// also when the fault came in the middle of another save, whose half-staged files are dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_directory.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "engine/error_handler.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::read_file;
using test_support::split_crlf;

namespace {

class ErrorHandlerSave : public test_support::engine_fixture {
protected:
    ErrorHandlerSave() : engine_fixture({.screen_w = 0, .screen_h = 0, .input_script = "0 answer yes\n"}) {}
};

}  // namespace

TEST_F(ErrorHandlerSave, TheSaveAfterAFaultInTheMiddleOfASaveIsAWholeOne) {
    const std::string data = dir / "save/";
    auto fault_in_a_save = [this, &data] {
        g.settings.engine_snap_shot = data;
        std::filesystem::create_directories(data);
        g.settings.player_save_file = "PLAYER.SAV";
        g.run.scramble_key = 3.25f;
        g.run.world_list = {{"town.worldmap", 1}};
        g.run.current_world = "town.worldmap";
        place("player.def", 10, 20);
        // The fault came while a save had staged half of its files.
        begin_save();
        put_saved_file("PLAYER.SAV", "half of a save");
        // The new game that the restart starts is this test program running no test.
        char name[] = "velmoor_tests", filter[] = "--gtest_filter=-*";
        char* arguments[] = {name, filter};
        plat::set_program_arguments(2, arguments);
        handle_runtime_error();
    };
    EXPECT_EXIT(fault_in_a_save(), testing::ExitedWithCode(1), "Sorry this should not happen");
    EXPECT_EQ(split_crlf(read_file(data + "PLAYER.SAV")).size(), 9u);
    EXPECT_NE(read_file(data + "town.worldmap").find("OBJECTSOURCE:\r\nplayer.def"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data + commit_record_name));
}
