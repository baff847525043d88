// Fuzz target: the respawn marker COMPASS, read as the world to continue in, written back for
// that world and read again. The input is the marker file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "player/respawn.h"
#include "world/world_file.h"

namespace {

// A name that data_path joins to the save folder without leaving it, and that the world folder
// can hold: no folder part, no "." or "..", nothing absolute.
bool plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmoor::g;
    const std::string& scratch = fuzz_support::begin_input();
    const std::string& folder = fuzz_support::fresh_save_folder();
    // A world list of two worlds, as the game has one when it reads the marker.
    fuzz_support::write_text("worlds/town.worldmap", "");
    fuzz_support::write_text("worlds/0.worldmap", "");
    g.settings.world_source = scratch + "worlds/";
    g.settings.world_map = "*.worldmap";
    velmoor::build_world_list();
    fuzz_support::write_text("snap/COMPASS", fuzz_support::text(data, size));

    velmoor::read_compass();
    if (g.run.continue_available == 9) {
        const std::string name = g.run.continue_world;
        fuzz_support::require(plain_file_name(name), "the marker offers to continue at a name that is no plain file name");
        // Continuing there writes the marker for that world; it must name the same world again.
        plat::delete_file(folder + "COMPASS");
        g.run.current_world = name;
        velmoor::write_compass();
        if (plat::file_exists(folder + "COMPASS")) {
            velmoor::read_compass();
            fuzz_support::require(g.run.continue_available == 9 && g.run.continue_world == name,
                                  "the marker written for a world does not name it again");
        }
    }
    fuzz_support::end_input();
    return 0;
}
