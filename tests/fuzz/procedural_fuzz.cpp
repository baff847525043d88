// Fuzz target: the procedural extension of a world, its snapshot, and the snapshot read back. The
// input is a world map file, optionally followed by a line "====" and the definition file that
// the world can place as "object.def" (the demo's tall grass shows the keys it may carry).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "world/procedural.h"
#include "world/world_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmoor::g;
    fuzz_support::begin_input();
    const std::string& folder = fuzz_support::fresh_save_folder();
    const fuzz_support::two_parts input = fuzz_support::split(fuzz_support::text(data, size));
    fuzz_support::write_text("fuzz.worldmap", input.first);
    fuzz_support::write_text("object.def", input.second);
    g.settings.use_map_extender = 1;
    velmoor::random_seed(1);

    velmoor::read_world_file("fuzz.worldmap");
    const size_t read = g.world.objects.size();
    const bool extended = velmoor::extend_world();
    fuzz_support::require(extended == (read > 0), "a world with records was not extended, or an empty one was");
    const size_t grown = g.world.objects.size();
    // Every record read adds one more at most; generated ones add none.
    fuzz_support::require(grown >= read && grown <= 2 * read, "the extension added more than one object per record");
    if (!extended) {
        fuzz_support::require(g.run.world_ready == 1, "a world that was not extended is not ready");
        fuzz_support::end_input();
        return 0;
    }
    fuzz_support::require(g.run.world_ready == 0, "an extended world counts as ready before its reload");

    // The game saves the extended world and reads it again from the snapshot, which is final.
    fuzz_support::require(velmoor::write_world_file(folder + "fuzz.worldmap"), "the extended world was not saved");
    velmoor::unload_world();
    velmoor::read_world_file("fuzz.worldmap");
    fuzz_support::require(g.world.switches.loaded_from_snapshot == 1, "the extended world's snapshot was not read");
    fuzz_support::require(g.world.objects.size() == grown, "the snapshot lost generated or read objects");
    fuzz_support::require(!velmoor::extend_world() && g.run.world_ready == 1 && g.world.objects.size() == grown,
                          "a world read from its snapshot was extended again");
    fuzz_support::end_input();
    return 0;
}
