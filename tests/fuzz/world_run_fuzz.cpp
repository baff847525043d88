// Fuzz target: a world played for a few passes. The input is a world map file, optionally followed
// by a line "====" and an object definition file that the world can place as "object.def".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "presentation/display.h"
#include "simulation/frame_update.h"
#include "world/world_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::begin_input();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n====\n");
    const std::string_view world = input.substr(0, split);
    const std::string_view definition = split == std::string_view::npos ? std::string_view() : input.substr(split + 6);
    fuzz_support::write_input("fuzz.worldmap", reinterpret_cast<const uint8_t*>(world.data()), world.size());
    fuzz_support::write_input("object.def", reinterpret_cast<const uint8_t*>(definition.data()), definition.size());
    velmoor::read_world_file("fuzz.worldmap");
    velmoor::g.run.world_ready = 1;
    for (int pass = 0; pass < 3; ++pass) {
        plat::begin_pass();
        velmoor::simulation_step();
        velmoor::display_frame();
    }
    fuzz_support::end_input();
    return 0;
}
