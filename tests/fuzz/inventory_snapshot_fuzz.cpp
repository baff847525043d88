// Fuzz target: the inventory snapshot, carried over two world changes: once with its items still
// lying under the player, once after they were picked up again. The input is the snapshot, and
// after a line "====" the definition file "item.def" that its lines may name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "player/inventory.h"
#include "world/world_file.h"

namespace {

std::vector<std::string> carried() {
    std::vector<std::string> definitions;
    for (const velmoor::inventory_item& item : velmoor::g.inventory.items) definitions.push_back(item.definition);
    return definitions;
}

// What a world change does with the inventory: the world goes, the snapshot is written, and the
// next start reads it.
void change_world() {
    velmoor::unload_world();
    velmoor::write_inventory_snapshot();
    velmoor::load_inventory_snapshot();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmoor::g;
    fuzz_support::begin_input();
    fuzz_support::fresh_save_folder();
    g.settings.player_inventory_snapshot = "inventory.sav";
    g.player_core.player_inventory_max = 6;
    const fuzz_support::two_parts input = fuzz_support::split(fuzz_support::text(data, size));
    fuzz_support::write_text("snap/inventory.sav", input.first);
    fuzz_support::write_text("item.def", input.second);

    velmoor::load_inventory_snapshot();
    const std::vector<std::string> read = carried();
    fuzz_support::require(read.size() <= 6, "more items read than the player has places");

    // Put back under the player and left lying there.
    velmoor::respawn_inventory_items(0, 0);
    change_world();
    fuzz_support::require(carried() == read, "items lying under the player were lost at a world change");

    // Put back and picked up again, in the order they were put back.
    velmoor::respawn_inventory_items(0, 0);
    // The put-back records, matched to the list of put-back definitions in order: what their
    // definitions may add besides is no item of the player's.
    const std::vector<std::string> lying = g.inventory.dropped;
    std::vector<velmoor::object_ref> dropped;
    for (auto it = g.world.objects.items().begin(); it != g.world.objects.items().end(); ++it)
        if (dropped.size() < lying.size() && it->spawned == 1 && it->source.str() == lying[dropped.size()])
            dropped.push_back(it);
    fuzz_support::require(dropped.size() == lying.size(), "an item put back is missing from the world");
    for (const velmoor::object_ref record : dropped) {
        g.world.objects.select(record);
        velmoor::pick_up_item();
    }
    fuzz_support::require(g.inventory.dropped.empty(), "an item picked up again is still counted as lying around");
    change_world();
    fuzz_support::require(carried() == read, "items picked up again were lost at a world change");

    velmoor::clear_inventory();
    fuzz_support::end_input();
    return 0;
}
