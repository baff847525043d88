// World map files: the world list, reading a world, unloading it and writing its state.
#pragma once

#include <string>

#include "core/key_table.h"
#include "platform/platform.h"
#include "world/map_object.h"

namespace velmoor {

// Lists the files in WORLD_SOURCE that match WORLD_MAP into the world list (cursor on the first,
// -1 when none). A matching folder switches the debug overlay on.
void build_world_list();
// Reads a world map file, or its snapshot when one exists, into placed objects and world
// switches, which start from their defaults. A missing file leaves the world empty.
void read_world_file(const std::string& file_name);
// True when the data directory holds a snapshot of exactly this name; sets loaded_from_snapshot.
bool saved_world_exists(const std::string& name);
// Gives the world switches and counters their defaults; the world song is freed.
void reset_world_switches();
// Frees every sprite and sound of the world's objects, the world song and the sprite cache, and
// clears the object list and the draw list. Handles shared by several records are freed once.
void unload_world();
// Writes the object list (sorted by layer first) and the world switches to path in the world map
// layout, replacing the file atomically. Writes nothing and returns false when the list is empty
// or the file cannot be written.
bool write_world_file(const std::string& path);

// Where the body's keys are going: the record the last NEXTELEMENT: added.
struct world_body_reading {
    map_object* record = nullptr;
    std::string scratch;  // reused for every source path
};
// The keys of a world file's head (up to WORLD_START:) and of its body.
const key_table<plat::line_reader&>& world_head_keys();
const key_table<world_body_reading&>& world_body_keys();

}  // namespace velmoor
