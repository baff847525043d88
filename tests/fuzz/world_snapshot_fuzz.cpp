// Fuzz target: world snapshots. A world map file is read and saved as the world's snapshot; the
// snapshot read and saved again must give the same file, with every record it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "world/world_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmoor::g;
    const std::string& scratch = fuzz_support::begin_input();
    const std::string& folder = fuzz_support::fresh_save_folder();
    fuzz_support::write_input("fuzz.worldmap", data, size);
    velmoor::read_world_file("fuzz.worldmap");
    fuzz_support::require(g.world.switches.loaded_from_snapshot == 0, "a world without a snapshot was read as one");
    const size_t records = g.world.objects.size();
    const bool keeps_none = g.world.switches.map_no_snapshot == 1;
    // The snapshot goes where the game's save puts it, under the world's own name.
    const bool written = velmoor::write_world_file(folder + "fuzz.worldmap");
    fuzz_support::require(written == (records > 0), "a world with records was not saved, or an empty one was");
    if (!written) {
        fuzz_support::end_input();
        return 0;
    }
    const std::string first = fuzz_support::read_whole(folder + "fuzz.worldmap");
    velmoor::unload_world();

    velmoor::read_world_file("fuzz.worldmap");
    // A world that keeps no snapshot (MAP_USE_RESPAWN NO) is always read from its own file.
    if (keeps_none) {
        fuzz_support::require(g.world.switches.loaded_from_snapshot == 0, "a world that keeps none was read from a snapshot");
        fuzz_support::require(g.world.objects.size() == records, "the world file did not give back every record");
        fuzz_support::end_input();
        return 0;
    }
    fuzz_support::require(g.world.switches.loaded_from_snapshot == 1, "the snapshot was not read");
    fuzz_support::require(g.world.objects.size() == records, "the snapshot did not give back every record");
    fuzz_support::require(velmoor::write_world_file(scratch + "again.worldmap"), "the snapshot read was not saved");
    fuzz_support::require(fuzz_support::read_whole(scratch + "again.worldmap") == first,
                          "the snapshot saved again differs from the snapshot read");
    fuzz_support::end_input();
    return 0;
}
